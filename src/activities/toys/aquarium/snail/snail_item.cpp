/*
 * Moves and animates a snail. Each frame Update picks a target point, measures the signed angle
 * from the snail's heading to it, and derives from that angle the bend of tail, head segments and
 * shell and the torque; FixedUpdate then applies the torque and a forward push to the body. The
 * target comes from a fixed override, a watched object, the master snail or the path finder. A
 * master snail lists the enclosure's other snails and, when following is on, sets itself as their
 * masterSnail. Start chooses the shell first, since the path finder setup needs it. A tap sends
 * the closest amoeba into SnailBehavior.
 */
#include "activities/toys/aquarium/snail/snail_item.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/glm.hpp>

#include "activities/toys/aquarium/snail/snail_behavior.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/amoeba_playground.h"

using engine::Vector3;

namespace {

// The clamp keeps a long frame from overshooting: at speed 5 and a step of 0.3 seconds t would be
// 1.5, and the result is exactly the target.
float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

// Reads the angle through FixEulerAngle, the same form in which UpdateHeadSegments computes its
// target, so the two can be blended.
float LocalZ(const engine::Transform& t) {
    return PlaygroundItem::FixEulerAngle(t.localEulerAngles().z);
}

void SetLocalZ(engine::Transform& t, float z) {
    const Vector3 e = t.localEulerAngles();
    t.setLocalEulerAngles(Vector3(e.x, e.y, z));
}

void SetLocalDepth(engine::Transform& t, float z) {
    Vector3 p = t.localPosition();
    p.z = z;
    t.setLocalPosition(p);
}

// A snail heads along its local left axis.
Vector3 LeftOf(const engine::Transform& t) {
    return -t.right();
}

}  // namespace

// ---- Master and children

void SnailItem::setIsMasterSnail(bool master) {
    // Children are released while the old flag still holds, and before it changes. Taking the role
    // claims only snails already in childSnails; the list is not rebuilt here.
    if (!master && _isMasterSnail)
        for (const auto& child : childSnails)
            if (SnailItem* c = child.get()) c->ClearMasterSnail(this);
    _isMasterSnail = master;
    if (master && childSnailsFollowing)
        for (const auto& child : childSnails)
            if (SnailItem* c = child.get()) c->masterSnail = this;
}

// Compares first, so a snail that has since been claimed by another master keeps that one.
void SnailItem::ClearMasterSnail(SnailItem* master) {
    if (masterSnail.get() == master) masterSnail.reset();
}

// Only the object being watched can end the gaze; a call for any other leaves it alone.
void SnailItem::StopLookingAt(engine::GameObject* obj) {
    if (lookAtObject.get() == obj) lookAtObject.reset();
}

// Segments run from the neck at the front of the list to the head at its back. Null comes back for
// an empty list and for a last segment that is gone.
engine::Transform* SnailItem::GetHead() const {
    return headSegments.empty() ? nullptr : headSegments.back().get();
}

Vector3 SnailItem::HeadForwardDirection() const {
    if (const engine::Transform* head = GetHead()) return LeftOf(*head);
    return LeftOf(transform());
}

// Gives the point behind this snail: it heads along its left axis, so right is backwards. The
// point does not depend on which child asks. An unlisted snail is logged but still gets an answer,
// and null is accepted.
Vector3 SnailItem::GetChildFollowPosition(SnailItem* snail) {
    const bool known = std::any_of(childSnails.begin(), childSnails.end(),
                                   [&](const auto& child) { return child.get() == snail; });
    if (!known)
        engine::Log::Error("Snail not recognized " + (snail ? snail->gameObject().name() : std::string()));
    Vector3 point = transform().position() + transform().right() * childFollowSeparation;
    point.z = 0;
    return point;
}

// Rebuilds the list from nothing, so it ends up empty outside a playground or for a snail that is
// not a master. Since this snail is a master, the filter also leaves it out.
void SnailItem::CollectChildSnails() {
    childSnails.clear();
    if (!amoebaPlayground()) return;
    if (!isMasterSnail()) return;
    if (Enclosure* home = enclosure())
        for (SnailItem* snail : home->GetItemsInEnclosure<SnailItem>())
            if (!snail->isMasterSnail()) childSnails.emplace_back(snail);
}

void SnailItem::MakeChildSnailsFollow() {
    if (!isMasterSnail() || !childSnailsFollowing) return;
    // Checked again because a child may have become a master since it was listed.
    for (const auto& child : childSnails)
        if (SnailItem* c = child.get(); c && c != this && !c->isMasterSnail()) c->masterSnail = this;
}

void SnailItem::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* snail = dynamic_cast<SnailItem*>(item);
    if (!snail || snail == this || snail->isMasterSnail()) return;
    // Removing the snail first prevents a double entry when it is added and clears out dead
    // references on the way.
    std::erase_if(childSnails, [&](const auto& child) { return !child.get() || child.get() == snail; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) {
        // On the bar the newcomer is listed but not claimed; SetupForPlayground claims it later.
        if (childSnailsFollowing && isMasterSnail() && !IsOnBar()) snail->masterSnail = this;
        childSnails.emplace_back(snail);
    }
}

// ---- Shell

SnailItem::ShellChoice SnailItem::ChooseShellIndex(const std::string* configString, int shellCount,
                                                   const std::function<int(int)>& draw) {
    // Reads the shell number from the configuration text. "2" gives 2; "2x", an empty text or a
    // number too large for an int counts as unread, which gives 0 and asks for a write-back. With
    // four shells a readable "7" is out of range and is replaced by a draw. With no shells nothing
    // is drawn, so the caller must check the index.
    ShellChoice choice;
    const ConfigDictionary pairs = ParseConfigString(configString);
    if (const std::optional<std::string>* value = pairs.Find(std::string(shellKey));
        value && value->has_value()) {
        const std::string& text = **value;
        int parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        const bool read = error == std::errc() && end == text.data() + text.size() && !text.empty();
        choice.index = read ? parsed : 0;
        choice.writeBack = !read;
    }
    if ((choice.index < 0 || choice.index >= shellCount) && shellCount > 0) choice.index = draw(shellCount);
    return choice;
}

void SnailItem::ChooseShell() {
    // Dead entries go first, so that the index counts only shells that exist.
    std::erase_if(shells, [](const auto& s) { return !s.get(); });
    const int count = int(shells.size());
    if (count == 0) {
        engine::Log::Error("Snail " + gameObject().name() + " has no shells to wear");
        return;
    }
    const std::string* config = ownedInstance ? &ownedInstance->ConfigString() : nullptr;
    const ShellChoice choice =
        ChooseShellIndex(config, count, [](int n) { return engine::Random::Range(0, n); });
    if (choice.index < 0 || choice.index >= count) return;
    // Saves the repaired number, so the next load reads it cleanly.
    if (choice.writeBack && ownedInstance)
        ownedInstance->SetConfigString(
            CreateConfigString(std::string(shellKey), std::to_string(choice.index)));
    shellIndex = choice.index;
    for (int i = 0; i < count; ++i) {
        engine::Transform* s = shells[size_t(i)].get();
        if (i == choice.index) {
            s->gameObject().SetActive(true);
            shell = s;
        } else {
            // Destroyed at once rather than later, so the unworn shells are gone before
            // UpdateChildObjects runs.
            engine::DestroyImmediate(s->gameObject());
        }
    }
    shells = {shell};
    UpdateChildObjects();
}

// ---- Steps

void SnailItem::Awake() {
    PlaygroundItem::Awake();
    // The depths are noted before MovePositionOnBar can shift them, as it restores these values.
    if (engine::Transform* t = tail.get()) initialTailZ = t->localPosition().z;
    if (!headSegments.empty())
        if (engine::Transform* neck = headSegments.front().get()) initialNeckZ = neck->localPosition().z;
    // The worn shell is not chosen until Start, so the first one's depth stands for them all; the
    // shells need to share one depth.
    if (!shells.empty())
        if (engine::Transform* s = shells.front().get()) initialShellZ = s->localPosition().z;
}

void SnailItem::Start() {
    PlaygroundItem::Start();
    ChooseShell();
    // Kept in the antenna's own space, so UpdateAntenna can put the tip back on the stalk's end
    // after turning and stretching it.
    if (leftAntenna.get() && leftAntennaTip.get())
        leftAntennaTipPosition = leftAntenna.get()->InverseTransformPoint(leftAntennaTip.get()->position());
    if (rightAntenna.get() && rightAntennaTip.get())
        rightAntennaTipPosition =
            rightAntenna.get()->InverseTransformPoint(rightAntennaTip.get()->position());
    Enclosure* home = enclosure();
    const bool inPlayground = amoebaPlayground() != nullptr;
    if (inPlayground && home)
        if (EnclosureMaker* walls = home->enclosureMaker()) {
            // Random targets stay clear of the walls: an inner minimum of -50 with a shrink of 5
            // gives -45, and a maximum of 50 gives 45.
            bottomLeftBounds = walls->GetMinimumInnerBoundary() + engine::Vector2(boundsShrink, boundsShrink);
            topRightBounds = walls->GetMaximumInnerBoundary() - engine::Vector2(boundsShrink, boundsShrink);
        }
    NewAntennaTarget(true);
    NewAntennaTarget(false);
    NewTargetPosition();
    NewHeadAngle();
    SetDraggable(true, true, false, true);
    if (PathFinder* finder = pathFinder()) {
        hasPathFinder = true;
        if (engine::Transform* head = GetHead()) finder->setOriginObject(&head->gameObject());
        for (const auto& segment : headSegments)
            if (segment.get()) finder->AddIgnoreTarget(&segment.get()->gameObject());
        if (shell.get()) finder->AddIgnoreTarget(&shell.get()->gameObject());
        if (tail.get()) finder->AddIgnoreTarget(&tail.get()->gameObject());
        // The snail's own body is no obstacle on its way either.
        finder->AddIgnoreTarget(&gameObject());
        // Repeated because NewTargetPosition hands over a target only once hasPathFinder is set.
        NewTargetPosition();
    } else {
        hasPathFinder = false;
    }
    if (isMasterSnail() && inPlayground && home) {
        home->AddChangeListener<SnailItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<SnailItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        // Remembers that the listeners were added, so OnDestroy removes them even if the snail has
        // stopped being a master by then.
        listening = true;
    }
    CollectChildSnails();
}

void SnailItem::OnDestroy() {
    PlaygroundItem::OnDestroy();
    if (isMasterSnail())
        for (const auto& child : childSnails)
            if (SnailItem* c = child.get()) c->ClearMasterSnail(this);
    if (listening)
        if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
    listening = false;
}

float SnailItem::Unit() {
    return drawUnit ? drawUnit() : engine::Random::value();
}

// Swaps sides only when the new angle falls on the side of the old one: after 10, a drawn 6 may
// become -6, while a drawn -6 stays. Zero counts as the negative side. Unit is called first in the
// condition, so each call uses one draw whatever the sides.
void SnailItem::NewHeadAngle() {
    newTargetHeadAngleRemain = newTargetHeadAngleDuration.RandomValueInRange();
    const float previous = targetHeadAngle;
    float next = targetHeadAngleRange.RandomValueInRange();
    const bool sameSide = (next > 0) == (previous > 0);
    if (Unit() < swapHeadAngleSignProbability && sameSide) next = -next;
    targetHeadAngle = next;
}

void SnailItem::NewAntennaTarget(bool left) {
    const float remain = newAntennaTargetDuration.RandomValueInRange();
    const float angle = antennaAngleRange.RandomValueInRange();
    const float stretch = antennaXScaleRange.RandomValueInRange();
    if (left) {
        leftAntennaRemain = remain;
        leftAntennaTargetAngle = angle;
        leftAntennaTargetXScale = stretch;
    } else {
        rightAntennaRemain = remain;
        // The right antenna mirrors the left: a drawn 15 is stored as -15. The stretch needs no
        // mirroring.
        rightAntennaTargetAngle = -angle;
        rightAntennaTargetXScale = stretch;
    }
}

void SnailItem::NewTargetPosition() {
    // The timer restarts even without a path finder; otherwise Update would call this again on
    // every frame.
    targetPositionRemain = targetPositionDuration.RandomValueInRange();
    if (!hasPathFinder) return;
    if (PathFinder* finder = pathFinder())
        finder->setTarget(Vector3(engine::Random::Range(bottomLeftBounds.x, topRightBounds.x),
                                  engine::Random::Range(bottomLeftBounds.y, topRightBounds.y), 0));
}

// Sources are tried by rank: fixed direction, fixed position, watched object, master, path. A
// master is followed only when this snail has a path finder. If nothing applies, the error is
// logged and the world origin returned.
Vector3 SnailItem::CalculateTargetPosition() {
    const Vector3 here = transform().position();
    // Measured from the current position, so the target moves along with the snail and is never
    // reached.
    if (constantTargetDirection) return here + *constantTargetDirection * 100.0f;
    if (constantTargetPosition) return *constantTargetPosition;
    if (engine::GameObject* look = lookAtObject.get()) return look->transform().position();
    if (hasPathFinder) {
        if (SnailItem* master = masterSnail.get()) return master->GetChildFollowPosition(this);
        if (PathFinder* finder = pathFinder()) return finder->CalculatedPathPoint();
    }
    engine::Log::Error("Not enough data to calculate snail target position");
    return Vector3(0.0f);
}

void SnailItem::UpdateHeadSegments() {
    const bool inPlay = IsInPlaygroundMode();
    const int n = int(headSegments.size());
    if (n == 0) return;
    float target = 0;
    if (inPlay) {
        // The idle swing shrinks as the turn gets sharper. With an extreme angle of 90 and a
        // multiplier of 0.2, the factor is 1 when facing the target, 0.6 at 45 degrees and 0.2 at
        // 90.
        const float swing =
            (1 - std::abs(toTargetAngle) / extremeTurnHeadAngle) * (1 - extremeTurnHeadAngleMultiplier) +
            extremeTurnHeadAngleMultiplier;
        // One segment takes the whole turn: it divides by one.
        const float share = toTargetAngle / float(std::max(n - 1, 1));
        target = std::clamp(FixEulerAngle(swing * targetHeadAngle + share), -maxHeadSegmentAngle,
                            maxHeadSegmentAngle);
    }
    // Outside playground mode the target angle is 0, so the head straightens at its own speed.
    float speed = inPlay ? headRotationSpeed : headRotationSpeedInPlacementMode;
    const float dt = engine::Time::deltaTime();
    float first = 0;
    for (int i = 0; i < n; ++i) {
        engine::Transform* segment = headSegments[size_t(i)].get();
        if (!segment) continue;
        const float angle = Lerp(LocalZ(*segment), target, speed * dt);
        SetLocalZ(*segment, angle);
        if (i == 0) first = angle;
        // The change of speed from one segment to the next lets the bend travel along the neck
        // instead of turning it as one piece.
        speed *= headRotationSpeedFrac;
    }
    // The neck's angle over its maximum drives the shell. With a resting tilt of 10 and a maximum
    // of 30, half the full bend tilts the shell to 20 and rolls it by half of shellMaxRotate.
    if (engine::Transform* s = shell.get()) {
        const Vector3 e = s->localEulerAngles();
        s->setLocalEulerAngles(Vector3(
            shellRestingTiltAngle + (shellMaxTiltAngle - shellRestingTiltAngle) * first / maxHeadSegmentAngle,
            e.y, first / maxHeadSegmentAngle * shellMaxRotate));
    }
}

void SnailItem::UpdateAntenna(bool left) {
    float& remain = left ? leftAntennaRemain : rightAntennaRemain;
    remain -= engine::Time::deltaTime();
    if (remain <= 0) NewAntennaTarget(left);
    engine::Transform* antenna = (left ? leftAntenna : rightAntenna).get();
    if (!antenna) return;
    const float dt = engine::Time::deltaTime();
    SetLocalZ(*antenna, Lerp(LocalZ(*antenna), left ? leftAntennaTargetAngle : rightAntennaTargetAngle,
                             antennaAngleSpeed * dt));
    Vector3 scale = antenna->localScale();
    scale.x =
        Lerp(scale.x, left ? leftAntennaTargetXScale : rightAntennaTargetXScale, antennaScaleSpeed * dt);
    antenna->setLocalScale(scale);
    // Placed last, after the stalk has turned and stretched, or the tip would trail by a frame.
    if (engine::Transform* tip = (left ? leftAntennaTip : rightAntennaTip).get())
        tip->setPosition(antenna->TransformPoint(left ? leftAntennaTipPosition : rightAntennaTipPosition));
}

void SnailItem::Update() {
    PlaygroundItem::Update();
    UpdateCurrentState();
    const float dt = engine::Time::deltaTime();
    newTargetHeadAngleRemain -= dt;
    if (newTargetHeadAngleRemain <= 0) NewHeadAngle();

    currentTargetPosition = CalculateTargetPosition();
    // Stays 0 outside playground mode, which brings the tail back to straight and leaves no
    // torque.
    toTargetAngle = 0;
    if (IsInPlaygroundMode()) {
        const Vector3 heading = LeftOf(transform());
        Vector3 toTarget = currentTargetPosition - transform().position();
        toTarget.z = 0;
        const glm::vec2 h(heading.x, heading.y), d(toTarget.x, toTarget.y);
        if (glm::length(h) > 0 && glm::length(d) > 0) {
            const glm::vec2 hn = glm::normalize(h), dn = glm::normalize(d);
            // acos gives only the size of the angle; the sign of the cross product on the next
            // line gives the side, positive for counter-clockwise. Heading (-1, 0) with the target
            // straight below, (0, -1), gives +90. The clamp matters because rounding can push the
            // dot product just past 1, where acos yields NaN.
            toTargetAngle = glm::degrees(std::acos(std::clamp(glm::dot(hn, dn), -1.0f, 1.0f)));
            if (hn.x * dn.y - hn.y * dn.x < 0) toTargetAngle = -toTargetAngle;
        }
    }
    if (engine::Transform* t = tail.get())
        SetLocalZ(*t,
                  Lerp(LocalZ(*t),
                       std::clamp(toTargetAngle / -maxTailRotationForTarget, -1.0f, 1.0f) * maxTailRotation,
                       tailRotationSpeed * dt));
    UpdateHeadSegments();
    UpdateAntenna(true);
    UpdateAntenna(false);
    targetPositionRemain -= dt;
    if (targetPositionRemain <= 0) NewTargetPosition();
    // Grows evenly with the angle and levels off: with a limit angle of 60, a target at 30 gives
    // half the torque. FixedUpdate applies it on the physics step.
    torqueForce = maxTorqueForce * std::clamp(toTargetAngle / maxTorqueForceAtAngle, -1.0f, 1.0f);
    if (engine::Transform* marker = targetMarker.get()) marker->setPosition(currentTargetPosition);
}

void SnailItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    engine::Rigidbody2D* body = rb.get();
    if (!body || IsDragging() || ScalingIn() || ScalingOut() || pauseLocomotion) return;
    // A snail that is watching something stops pushing forward but still turns, since the torque
    // below is applied either way.
    if (!lookAtObject.get()) {
        // Half the push follows the body and half the neck, so a bent neck curves the path.
        // Multiplying by mass gives heavy and light snails the same acceleration.
        Vector3 push = LeftOf(transform()) * 0.5f;
        if (!headSegments.empty())
            if (engine::Transform* neck = headSegments.front().get()) push += LeftOf(*neck) * 0.5f;
        body->AddForce(engine::Vector2(push.x, push.y) * moveForce * body->mass());
    }
    body->AddTorque(torqueForce * body->mass());
}

// ---- The state the snail declares (nothing changes it)

void SnailItem::StartState(SnailState state) {
    // The state is stored even when it is not handled, so UpdateCurrentState then logs it on every
    // frame as well.
    currentState = state;
    if (state != SnailState::RandomTarget && state != SnailState::LookAtAmoeba)
        engine::Log::Error("Missing case statement for state " + std::to_string(int(state)));
}

void SnailItem::UpdateCurrentState() {
    if (currentState != SnailState::RandomTarget && currentState != SnailState::LookAtAmoeba)
        engine::Log::Error("Missing case statement for state " + std::to_string(int(currentState)));
}

// ---- Play and modes

bool SnailItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<SnailBehavior>(userInitiated, this, true);
}

void SnailItem::HandleSingleTap(TouchInfo&) {
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false)) ActivateBehavior(*closest, true);
}

void SnailItem::MovePositionOnBar(bool onBar) {
    PlaygroundItem::MovePositionOnBar(onBar);
    engine::Transform* neck = headSegments.empty() ? nullptr : headSegments.front().get();
    if (onBar) {
        // Shifts the parts by the same amount, which keeps their order and brings the largest
        // starting depth to 0: shell 3, tail 1 and neck 2 become 0, -2 and -1. The shift starts
        // from the present depth, while leaving the bar restores the depths noted in Awake.
        const float m = std::max({initialShellZ, initialTailZ, initialNeckZ});
        if (engine::Transform* s = shell.get()) SetLocalDepth(*s, s->localPosition().z - m);
        if (engine::Transform* t = tail.get()) SetLocalDepth(*t, t->localPosition().z - m);
        if (neck) SetLocalDepth(*neck, neck->localPosition().z - m);
    } else {
        if (engine::Transform* s = shell.get()) SetLocalDepth(*s, initialShellZ);
        if (engine::Transform* t = tail.get()) SetLocalDepth(*t, initialTailZ);
        if (neck) SetLocalDepth(*neck, initialNeckZ);
    }
}

void SnailItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    if (isMasterSnail() && childSnailsFollowing) {
        // Collected afresh, because the list made in Start is empty if the snail was not yet in a
        // playground; only then can the children be claimed.
        CollectChildSnails();
        MakeChildSnailsFollow();
    }
}

void SnailItem::ScalingOutComplete() {
    PlaygroundItem::ScalingOutComplete();
    gameObject().SetActive(false);
}
