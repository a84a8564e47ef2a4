/*
 * Runs a creature that changes at random between resting, turning, wandering and chasing, and
 * moves by forces and torques on its rigid body. Update counts down the current state's time and
 * picks the next state, while FixedUpdate applies that state's forces through Move. StartState is
 * the common entry to a state: it sets the timer, the target, the eye and the fins. Enclosure
 * events keep the lists of balls and aquariums current, and a chase whose target is gone ends at
 * the next physics step. The body colour is kept in the owned instance's config string and read
 * once, in Start.
 */
#include "activities/toys/aquarium/zork/zork_item.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "activities/toys/aquarium/aquarium/fish_aquarium_item.h"
#include "activities/toys/aquarium/aquarium/pet_fish.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/ball_items.h"
#include "world/playground/item_behaviors.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Marks forceTargetAngle as "do not push". It must be caught before any smoothing: blended into
// forceAngle it would leave an infinite angle that no later step could bring back.
constexpr float noForce = std::numeric_limits<float>::infinity();

Vector2 Planar(const Vector3& v) {
    return Vector2(v.x, v.y);
}

// The unit direction from `from` to `to` in the plane; none when they meet.
std::optional<Vector2> Towards(const Vector3& from, const Vector3& to) {
    const Vector2 d = Planar(to) - Planar(from);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Guards the division below. Callers skip their push or torque, or keep the previous target
    // angle, when no direction comes back.
    if (length <= 1e-6f) return std::nullopt;
    return d / length;
}

float DistanceSqr(const Vector3& a, const Vector3& b) {
    const Vector2 d = Planar(a) - Planar(b);
    return d.x * d.x + d.y * d.y;
}

// Empty pieces are kept, and text without the separator comes back as one piece, so ParseSettings
// can check the format by counting: "1,,0" splits into three pieces, the middle one empty.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Falls back to the maker's own position while the controller or its head is absent, so a chase
// still has a point to aim at.
engine::Vector3 HeadPosition(AmoebaMaker& amoeba) {
    if (AmoebaController* controller = amoeba.amoebaController())
        if (AmoebaSphere* head = controller->head.get()) return head->transform().position();
    return amoeba.transform().position();
}

}  // namespace

const std::array<engine::Color, 6> ZorkItem::colors = {
    engine::Color(1, 0, 0, 1),       engine::Color(0, 1, 0, 1),       engine::Color(0.5f, 0.5f, 1, 1),
    engine::Color(0.5f, 0.5f, 0, 1), engine::Color(0, 0.5f, 0.5f, 1), engine::Color(0.5f, 0, 0.5f, 1),
};

// ---- Settings

std::optional<engine::Color> ZorkItem::ParseSettings(const std::string& configString) {
    // The format is strict: one equals sign, the expected key before it, and exactly three numbers
    // after it. Anything else yields no colour, which makes LoadSettings write a new string. Alpha
    // is not stored and comes back as 1.
    const std::vector<std::string> pair = Split(configString, '=');
    if (pair.size() != 2 || pair[0] != configBodyColor) return std::nullopt;
    const std::vector<std::string> parts = Split(pair[1], ',');
    if (parts.size() != 3) return std::nullopt;
    float rgb[3];
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<float> value = engine::ParseFloat(parts[i]);
        if (!value) return std::nullopt;
        rgb[i] = *value;
    }
    return engine::Color(rgb[0], rgb[1], rgb[2], 1);
}

std::string ZorkItem::SettingsString(const engine::Color& color) {
    return std::string(configBodyColor) + "=" + engine::FormatFloat(color.r) + "," +
           engine::FormatFloat(color.g) + "," + engine::FormatFloat(color.b);
}

void ZorkItem::CreateInitialSettings() {
    // With six colours a draw of 0.5 gives index 3. A draw of exactly 1 would give 6, past the
    // end, so it is held to 5.
    const int pick = std::min(int(Unit() * float(colors.size())), int(colors.size()) - 1);
    if (ownedInstance) ownedInstance->SetConfigString(SettingsString(colors[size_t(pick)]));
}

void ZorkItem::LoadSettings() {
    const auto current = [&]() -> std::string { return ownedInstance ? ownedInstance->ConfigString() : ""; };
    if (current().empty()) CreateInitialSettings();
    std::optional<engine::Color> color = ParseSettings(current());
    // Covers a string that is present but unreadable: it is overwritten with a fresh colour and
    // parsed again. Without an owned instance nothing can be stored, both attempts read an empty
    // string, and the body turns white.
    if (!color) {
        CreateInitialSettings();
        color = ParseSettings(current());
    }
    SetBodyColor(color.value_or(engine::Color(1, 1, 1, 1)));
}

void ZorkItem::SetBodyColor(const engine::Color& color) {
    bodyColor = color;
    if (engine::SpriteRenderer* sprite = body.get()) sprite->color = color;
    // The fins take a scaled copy of the body colour, alpha included, so the factor affects their
    // opacity as well as their brightness.
    const engine::Color fin(color.r * finDarkenFactor, color.g * finDarkenFactor, color.b * finDarkenFactor,
                            color.a * finDarkenFactor);
    for (const auto& f : fins)
        if (ZorkFin* zorkFin = f.get())
            if (auto* sprite = zorkFin->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true))
                sprite->color = fin;
    for (const auto& e : eyes)
        if (EyeScript* eye = e.get()) eye->setBaseEyelidColor(color);
}

// ---- States

bool ZorkItem::NextIsMovement(ZorkStates from, float r, ZorkStates& next) {
    // Returns true when a movement state should follow, leaving `next` untouched for
    // RandomMovementState to decide. Turning leads to movement in 90% of draws and to sleep in the
    // rest; sleep leads to turning in 85% and otherwise to movement; any movement state ends in
    // turning 97% of the time, else in sleep.
    switch (from) {
        case ZorkStates::SitAndRotate:
            if (r < 0.9f) return true;
            next = ZorkStates::Sleep;
            return false;
        case ZorkStates::Sleep:
            if (r < 0.85f) {
                next = ZorkStates::SitAndRotate;
                return false;
            }
            return true;
        default:
            next = r < 0.97f ? ZorkStates::SitAndRotate : ZorkStates::Sleep;
            return false;
    }
}

ZorkItem::ZorkStates ZorkItem::RandomMovementState(float r, bool hasBalls, bool hasAquariums, bool hasUsers) {
    // One draw is tested against rising limits, so a missing kind of target passes its share on to
    // the next test. With r = 0.1 and no balls, an aquarium gives ChaseFish; with no aquarium
    // either, a user gives ChaseAmoeba. From 0.5 up the result is RandomForward.
    if (r < 0.17f && hasBalls) return ZorkStates::ChaseBall;
    if (r < 0.34f && hasAquariums) return ZorkStates::ChaseFish;
    if (hasUsers && r < 0.5f) return ZorkStates::ChaseAmoeba;
    return ZorkStates::RandomForward;
}

void ZorkItem::PickNewRandomState() {
    ZorkStates next = ZorkStates::SitAndRotate;
    if (NextIsMovement(currentState, Unit(), next))
        StartRandomMovementState();
    else
        StartState(next);
}

void ZorkItem::StartRandomMovementState() {
    // Dead references are dropped first, so that a non-empty list means there is something left to
    // chase.
    std::erase_if(zorkBalls, [](const auto& b) { return !b.get(); });
    std::erase_if(aquariumItems, [](const auto& a) { return !a.get(); });
    StartState(RandomMovementState(Unit(), !zorkBalls.empty(), !aquariumItems.empty(), IsInUse()));
}

void ZorkItem::StartState(ZorkStates state) {
    // Set before the switch because NewTargetAngle chooses its behaviour by currentState. For the
    // same reason the jerky flag is drawn before that call.
    currentState = state;
    switch (state) {
        case ZorkStates::RandomForward:
            currentRemain = randomForwardDuration.RandomValueInRange();
            jerkyRandomForward = Unit() < 0.25f;
            NewTargetAngle();
            break;
        case ZorkStates::SitAndRotate:
            currentRemain = sitAndRotateDuration.RandomValueInRange();
            NewTargetAngle();
            break;
        case ZorkStates::Sleep:
            currentRemain = sleepDuration.RandomValueInRange();
            break;
        case ZorkStates::ChaseBall:
            currentRemain = chaseItemDuration.RandomValueInRange();
            // May be null when no ball is near enough; Move then picks another state on its next
            // step.
            chaseBall = NearestZorkBall();
            break;
        case ZorkStates::ChaseAmoeba: {
            currentRemain = chaseItemDuration.RandomValueInRange();
            // An amoeba already using the zork is preferred; otherwise the closest one found is
            // chased.
            AmoebaMaker* amoeba = GetClosestInUseAmoeba(nullptr);
            if (!amoeba) amoeba = GetClosestAmoeba(nullptr, nullptr, false);
            chaseAmoeba = amoeba;
            break;
        }
        case ZorkStates::ChaseFish: {
            currentRemain = chaseItemDuration.RandomValueInRange();
            FishAquariumItem* aquarium = NearestAquarium();
            // An aquarium without fish gives none: the next physics step picks a new state.
            chaseFish = aquarium ? aquarium->GetRandomFish() : nullptr;
            break;
        }
    }
    const bool asleep = state == ZorkStates::Sleep;
    // Called on every state change, so leaving sleep also lifts the forced closing.
    if (EyeScript* eye = masterEye.get()) eye->ForceClose(asleep);
    for (const auto& f : fins)
        if (ZorkFin* fin = f.get()) {
            if (asleep)
                fin->StopFlapping();
            else
                fin->isFlapping = true;
        }
}

void ZorkItem::NewTargetAngle() {
    float interval = 0;
    if (currentState == ZorkStates::RandomForward) {
        const float a = forceTargetAngleRange.RandomValueInRange();
        const float before = forceTargetAngle;
        // The new angle takes the other sign from the last one, which makes the path weave. In
        // jerky mode a finite angle is followed by noForce, so pushes alternate with stretches of
        // coasting.
        forceTargetAngle = before < 0 ? a : -a;
        if (jerkyRandomForward && before != noForce) forceTargetAngle = noForce;
        interval = jerkyRandomForward ? newTargetAngleJerkyDuration.RandomValueInRange()
                                      : newTargetAngleDuration.RandomValueInRange();
    } else if (currentState == ZorkStates::SitAndRotate) {
        // Turning alternates with rest: a nonzero angle is followed by 0, and the next turn goes
        // to the opposite side of the previous one. This also clears a noForce left over from
        // wandering, so the torque in Move stays finite.
        if (forceTargetAngle != 0) {
            forceTargetAngle = 0;
        } else {
            const float a = forceTargetAngleSitAndRotateRange.RandomValueInRange();
            forceTargetAngle = lastRotationWasPositive ? -a : a;
            lastRotationWasPositive = !lastRotationWasPositive;
        }
        // Stops the spin left by the previous phase, which would otherwise carry on into the rest
        // or work against the new turn.
        if (engine::Rigidbody2D* body2d = rb.get()) body2d->setAngularVelocity(0);
        interval = newTargetAngleSitAndRotateDuration.RandomValueInRange();
    } else {
        return;
    }
    newTargetAngleRemain = interval;
}

Vector2 ZorkItem::Up() const {
    return Planar(transform().up());
}

float ZorkItem::SignedAngle(Vector2 from, Vector2 to) {
    // Cross product over dot product gives degrees from -180 to 180, anticlockwise positive, and
    // the inputs need not be unit vectors. From (0, 1) to (1, 0) the cross is -1 and the dot 0,
    // giving -90; Rotate uses the same sign, so it turns (0, 1) by -90 back into (1, 0).
    return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * 180.0f / 3.14159265f;
}

Vector2 ZorkItem::Rotate(Vector2 v, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

Vector2 ZorkItem::FixMoveDirection(Vector2 direction) const {
    const Vector2 up = Up();
    // The zork is not pushed backwards: a direction behind it is replaced by the full sideways
    // direction nearest to it. With up at (0, 1), a direction of (0.6, -0.8) becomes (1, 0).
    // Directly behind, the clockwise side is taken.
    if (up.x * direction.x + up.y * direction.y >= 0) return direction;
    // The side anticlockwise of up: up x (0, 0, -1).
    const Vector2 side(-up.y, up.x);
    return side.x * direction.x + side.y * direction.y > 0 ? side : -side;
}

void ZorkItem::PushAlong(Vector2 direction) {
    const Vector2 d = FixMoveDirection(direction);
    // The force acts at a point offset along up from the zork's position, so a sideways push can
    // turn the body as well as move it.
    if (engine::Rigidbody2D* body2d = rb.get())
        body2d->AddForceAtPosition(d * forwardForce,
                                   Planar(transform().position()) + Up() * forcePositionDistance);
    if (EyeScript* eye = masterEye.get()) eye->SetLookDirection(Vector3(d.x, d.y, 0));
}

void ZorkItem::SteeredPush(float step) {
    if (forceTargetAngle == noForce) return;
    // Closes a fraction of the remaining gap on each step. The cap at 1 stops a long step from
    // overshooting the target angle.
    forceAngle += (forceTargetAngle - forceAngle) * std::min(1.0f, step * forceAngleSpeed);
    PushAlong(Rotate(Up(), forceAngle));
}

void ZorkItem::Move(float step) {
    switch (currentState) {
        case ZorkStates::RandomForward:
            newTargetAngleRemain -= step;
            if (newTargetAngleRemain <= 0) NewTargetAngle();
            SteeredPush(step);
            break;
        case ZorkStates::ChaseAmoeba: {
            AmoebaMaker* amoeba = chaseAmoeba.get();
            if (!amoeba) {
                PickNewRandomState();
                break;
            }
            // The angle is measured from the zork's current heading and recomputed on each step,
            // then smoothed by SteeredPush. Ball and fish chases push straight at the target
            // instead.
            if (const auto d = Towards(transform().position(), HeadPosition(*amoeba)))
                forceTargetAngle = SignedAngle(Up(), *d);
            SteeredPush(step);
            break;
        }
        case ZorkStates::ChaseBall:
        case ZorkStates::ChaseFish: {
            const engine::Component* target = currentState == ZorkStates::ChaseBall
                                                  ? static_cast<engine::Component*>(chaseBall.get())
                                                  : static_cast<engine::Component*>(chaseFish.get());
            // The target can be null from the start or vanish during the chase. Picking a new
            // state here ends the chase without waiting for its timer; the new state's forces
            // begin with the next step.
            if (!target) {
                PickNewRandomState();
                break;
            }
            if (const auto d = Towards(transform().position(), target->transform().position())) PushAlong(*d);
            break;
        }
        case ZorkStates::SitAndRotate: {
            engine::Rigidbody2D* body2d = rb.get();
            AmoebaMaker* user = GetClosestInUseAmoeba(nullptr);
            // With no user it turns and rests by the timer. With one, the torque grows with the
            // angle to the user's head, so it turns to face them, and the turn timer stands still
            // meanwhile.
            if (!user) {
                newTargetAngleRemain -= step;
                if (newTargetAngleRemain <= 0) NewTargetAngle();
                if (body2d) body2d->AddTorque(forceTargetAngle * sitAndRotateTorquePerDegree);
            } else if (const auto d = Towards(transform().position(), HeadPosition(*user))) {
                if (body2d) body2d->AddTorque(SignedAngle(Up(), *d) * faceExplorerTorquePerDegree);
            }
            break;
        }
        case ZorkStates::Sleep:
            break;
    }
}

// ---- Finding things

bool ZorkItem::IsZorkBall(const PlaygroundItem& item) const {
    // Matches the exact type, so classes derived from BallItem do not count. The container's sku
    // then tells zork balls from other plain balls.
    if (typeid(item) != typeid(BallItem)) return false;
    const PlaygroundItemContainer* box = item.container.get();
    return box && box->sku() == zorkBallTemplate;
}

BallItem* ZorkItem::NearestZorkBall() const {
    BallItem* nearest = nullptr;
    // The starting value is an upper limit on squared distance: a ball at or beyond it is not
    // chosen, even if it is the only one. NearestAquarium uses the same limit.
    float best = minDistSqrForZorkBall;
    for (const auto& b : zorkBalls)
        if (BallItem* ball = b.get()) {
            const float d = DistanceSqr(ball->transform().position(), transform().position());
            if (d < best) {
                best = d;
                nearest = ball;
            }
        }
    return nearest;
}

FishAquariumItem* ZorkItem::NearestAquarium() const {
    FishAquariumItem* nearest = nullptr;
    float best = minDistSqrForZorkBall;
    for (const auto& a : aquariumItems)
        if (FishAquariumItem* aquarium = a.get()) {
            const float d = DistanceSqr(aquarium->transform().position(), transform().position());
            if (d < best) {
                best = d;
                nearest = aquarium;
            }
        }
    return nearest;
}

// ---- Playground item

void ZorkItem::ListenToEnclosure() {
    if (listening_) return;
    Enclosure* home = enclosure();
    // Leaves the flag unset when there is no enclosure yet, so a later call can still register.
    if (!home) return;
    home->AddChangeListener<BallItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
    home->AddChangeListener<BallItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
    home->AddChangeListener<FishAquariumItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
    home->AddChangeListener<FishAquariumItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
    listening_ = true;
}

void ZorkItem::SetupForPlayground() {
    ZorkCreature::SetupForPlayground();
    // The zork swims and turns by the forces and torques on its body: in play its body turns
    // freely, whatever the placement left of its rotation frozen.
    if (engine::Rigidbody2D* body2d = rb.get()) body2d->setFreezeRotation(false);
    ListenToEnclosure();
    // Both lists are rebuilt from the enclosure's present contents, so repeated setup adds no
    // duplicates.
    zorkBalls.clear();
    aquariumItems.clear();
    if (Enclosure* home = enclosure()) {
        for (BallItem* ball : home->GetItemsInEnclosure<BallItem>())
            if (IsZorkBall(*ball)) zorkBalls.emplace_back(ball);
        for (FishAquariumItem* aquarium : home->GetItemsInEnclosure<FishAquariumItem>())
            aquariumItems.emplace_back(aquarium);
    }
    const float r = Unit();
    // Starts with wandering, turning or sleeping at about one third each; chases come later,
    // through PickNewRandomState or a collision.
    StartState(r <= 0.33f   ? ZorkStates::RandomForward
               : r <= 0.67f ? ZorkStates::SitAndRotate
                            : ZorkStates::Sleep);
}

void ZorkItem::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    if (!item) return;
    const bool added = type == Enclosure::ChangeListenerType::ItemAdded;
    if (IsZorkBall(*item)) {
        auto* ball = static_cast<BallItem*>(item);
        // Removing the ball before adding it keeps one entry per ball even if its arrival is
        // reported twice, and clears dead entries on the way.
        std::erase_if(zorkBalls, [&](const auto& b) { return !b.get() || b.get() == ball; });
        if (added) {
            zorkBalls.emplace_back(ball);
        } else if (chaseBall.get() == ball) {
            chaseBall.reset();
        }
    } else if (typeid(*item) == typeid(FishAquariumItem)) {
        auto* aquarium = static_cast<FishAquariumItem*>(item);
        std::erase_if(aquariumItems, [&](const auto& a) { return !a.get() || a.get() == aquarium; });
        if (added) {
            // A fish leaves along with its aquarium, so a chase after one of its fish is dropped
            // and Move picks a new state.
            aquariumItems.emplace_back(aquarium);
        } else if (PetFish* fish = chaseFish.get(); fish && fish->Aquarium() == aquarium) {
            chaseFish.reset();
        }
    }
}

bool ZorkItem::HandleTouchDown(TouchInfo& info) {
    // A touch wakes the zork before the base class handles it, so the eye opens and the fins beat
    // from the start of the touch.
    if (currentState == ZorkStates::Sleep) StartState(ZorkStates::SitAndRotate);
    return ZorkCreature::HandleTouchDown(info);
}

void ZorkItem::HandleSingleTap(TouchInfo& info) {
    ZorkCreature::HandleSingleTap(info);
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false)) ActivateBehavior(*closest, true);
}

bool ZorkItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    if (!CanUse(amoeba)) return false;
    BehaviorManager* manager = amoeba.behaviorManager();
    // Reports false when there is no behaviour manager, as it does when the amoeba may not use the
    // zork.
    return manager && manager->ReplaceActiveBehaviors<ExploreZorkBehavior>(userInitiated, this, true);
}

// ---- Steps

void ZorkItem::Awake() {
    ZorkCreature::Awake();
    SetDraggable(true, true, false, true);
    // Gathered here because Start colours the fins and eyelids through these lists when it loads
    // the settings.
    fins.clear();
    for (ZorkFin* fin : gameObject().GetComponentsInChildren<ZorkFin>(true)) fins.emplace_back(fin);
    eyes.clear();
    for (EyeScript* eye : gameObject().GetComponentsInChildren<EyeScript>(true)) eyes.emplace_back(eye);
}

void ZorkItem::Start() {
    ZorkCreature::Start();
    if (!settingsLoaded_) {
        LoadSettings();
        settingsLoaded_ = true;
    }
}

bool ZorkItem::Moving() const {
    return IsInPlaygroundMode() && !IsDragging();
}

void ZorkItem::Update() {
    ZorkCreature::Update();
    if (!Moving()) return;
    // The state timer runs only while moving, so a drag or placement pauses the current state
    // instead of using up its time.
    currentRemain -= engine::Time::deltaTime();
    if (currentRemain <= 0) PickNewRandomState();
}

void ZorkItem::FixedUpdate() {
    ZorkCreature::FixedUpdate();
    if (!Moving()) return;
    Move(engine::Time::fixedDeltaTime());
}

void ZorkItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // A ball chase ignores collisions, so bumping into the ball it pursues does not restart the
    // chase or its timer.
    if (currentState == ZorkStates::ChaseBall) return;
    if (currentState == ZorkStates::Sleep) {
        StartState(ZorkStates::SitAndRotate);
        return;
    }
    engine::GameObject* other = collision.gameObject();
    if (other)
        for (const auto& b : zorkBalls)
            if (BallItem* ball = b.get(); ball && &ball->gameObject() == other) {
                // The chase goes to the nearest listed ball, which need not be the one just
                // touched.
                StartState(ZorkStates::ChaseBall);
                return;
            }
    if (currentState == ZorkStates::ChaseFish) {
        PetFish* fish = chaseFish.get();
        FishAquariumItem* aquarium = fish ? fish->Aquarium() : nullptr;
        if (aquarium && aquarium->IsPartOfAquarium(other) && Unit() < stopMovingWhenAquariumHitProb)
            StartState(ZorkStates::SitAndRotate);
        // Returns even when the zork swims on, so the wall reaction below is left to random
        // wandering.
        return;
    }
    // The contact count is checked before the first contact is read, and the random draw comes
    // last, so it is spent only when a change of course is possible.
    if (currentState == ZorkStates::RandomForward && collision.contactCount > 0 &&
        Unit() < reverseDirectionWhenRandomForwardHitProb)
        forceTargetAngle = SignedAngle(Vector2(0, 1), collision.GetContact(0).normal);
}

void ZorkItem::OnDestroy() {
    ZorkCreature::OnDestroy();
    if (listening_)
        if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
    listening_ = false;
}

float ZorkItem::Unit() {
    // drawUnit, when set, replaces the engine's generator for draws made through here; durations
    // and angles taken with RandomValueInRange do not pass through it.
    return drawUnit ? drawUnit() : engine::Random::value();
}
