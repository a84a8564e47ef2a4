#include "world/amoeba/behaviour/generic_behaviors.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>

#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"
#include "world/care/soap_item.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/ball_items.h"
#include "world/playground/flying_playground_item.h"
#include "world/playground/zork_item.h"

using engine::Vector2;
using engine::Vector3;
using Locomotion = AmoebaSphere::LocomotionStyle;
using Movement = AmoebaSphere::LocalMovement;

namespace {

using Entry = AmoebaStateDynamics::SelectionWeightEntry;
using Graph = AmoebaStateDynamics::GraphType;

BaseBehavior::SelectionWeights LinearTable(std::initializer_list<std::pair<const char*, float>> rows) {
    BaseBehavior::SelectionWeights table;
    for (const auto& [key, weight] : rows) table.emplace(key, Entry(weight, Graph::Linear, 1));
    return table;
}

// The vector in the x-y plane, made unit length; zero for a zero or not finite one.
Vector3 PlaneUnit(Vector3 v) {
    v.z = 0;
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(m > 0) || !std::isfinite(m)) return Vector3(0.0f);
    return v / m;
}
float PlaneDistSqr(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
Vector3 PositionOf(const engine::Component& c) {
    return c.transform().position();
}

AmoebaSounds* SoundsOf(AmoebaMaker* maker) {
    return maker ? maker->Sounds() : nullptr;
}
void PlayShortEffort(AmoebaMaker* maker) {
    if (AmoebaSounds* sounds = SoundsOf(maker)) sounds->PlayShortEffortSound();
}

}  // namespace

// ---- Shared helpers

int GenericBehavior::DrawIndex(int count) const {
    if (count < 1) return 0;
    const float r = Draw(0, float(count));
    const int i = std::isfinite(r) ? int(std::floor(r)) : 0;
    return std::clamp(i, 0, count - 1);
}

void GenericBehavior::StartTimedRun(float seconds) {
    runLength = seconds;
    endTime = CalculateEndTimeFromNow(seconds);
}

bool GenericBehavior::TimedRunOver() const {
    return engine::DateTime::Now() > endTime || CurrentBehaviorElapsed() > runLength;
}

float ChildSelectionWeightFactor(int numberOfSpheres) {
    const float start = float(ExploreAmoebaBehavior::childSpheresStart);
    const float end = float(ExploreAmoebaBehavior::childSpheresEnd);
    const float t = std::clamp((end - float(numberOfSpheres)) / (end - start), 0.0f, 1.0f);
    return 1 + (ExploreAmoebaBehavior::childSelectionWeightMul - 1) * t;
}

// ---- Explore item

const BaseBehavior::SelectionWeights& ExploreItemBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"cre", 1}, {"bor", 1}});
    return table;
}
const BaseBehavior::StateUnits& ExploreItemBehavior::classAwardUnits() {
    static const StateUnits table{{"cre", 1}, {"moo", 0.5f}, {"bor", -0.5f}};
    return table;
}

ExploreItemBehavior::ExploreItemBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Explore Item");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    IgnoreEscapeIfMinimalMovementExceeds();
    if (Enclosure* own = enclosure()) {
        own->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded);
        own->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
    }
    FillCandidates();
}

void ExploreItemBehavior::FillCandidates() {
    allItems.clear();
    if (Enclosure* own = enclosure())
        for (PlaygroundItem* item : own->GetAllItemsInEnclosure())
            if (item && IsCandidate(*item)) allItems.emplace_back(item);
}

void ExploreItemBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    if (!item) return;
    if (type == Enclosure::ChangeListenerType::ItemRemoved) {
        std::erase_if(allItems, [&](const auto& ref) { return ref.get() == item || !ref.get(); });
    } else if (IsCandidate(*item)) {
        allItems.emplace_back(item);
    }
}

int ExploreItemBehavior::LiveCandidateCount() const {
    int n = 0;
    for (const auto& ref : allItems)
        if (ref.get()) ++n;
    return n;
}

float ExploreItemBehavior::TargetRadius() const {
    if (PlaygroundItem* item = targetItem.get()) return item->initialContainingRadius();
    return nonPlaygroundItemRadius;
}

Vector3 ExploreItemBehavior::TargetPosition() const {
    engine::Transform* t = targetTransform.get();
    return t ? t->position() : Vector3(0.0f);
}

void ExploreItemBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(std::move(sessionInfo));
    StartExploring();
}

void ExploreItemBehavior::StartExploring() {
    hasHadFirstInteraction = false;
    BehaviorSessionInfo* session = currentSessionInfo();
    targetItem = session ? session->parameters.playgroundItemParam.get() : nullptr;
    targetTransform = nullptr;
    if (!targetItem.get() && session)
        if (engine::GameObject* obj = session->parameters.gameObjectParam.get())
            targetTransform = &obj->transform();
    AmoebaMaker* maker = amoebaMaker();
    if (!targetItem.get() && !targetTransform.get()) {
        const int count = int(allItems.size());
        int i = DrawIndex(count);
        for (int k = 0; k < count && maker; ++k) {
            i = (i + 1) % count;
            PlaygroundItem* candidate = allItems[size_t(i)].get();
            if (candidate && candidate->CanUse(*maker) && candidate->IsExplorable()) {
                targetItem = candidate;
                break;
            }
        }
        // Nothing to explore (also with no candidates at all).
        if (!targetItem.get()) {
            EndBehavior();
            return;
        }
    }
    if (PlaygroundItem* item = targetItem.get()) {
        targetTransform = &item->transform();
        if (maker) {
            maker->AddExploredPlaygroundItem(*item);
            if (addToInUseList) item->AddInUse(*maker);
        }
    }
    restartSniffRemain = -1;
    jumpBackForce = startingJumpBackForce;
    jumpBackRemain = -1;
    exploreDuration = Draw(exploreDurationRange);
    currentDistanceStep = startingDistance;
    const float reach = startingDistance + TargetRadius();
    if (SqrMagnitudeToPosition(TargetPosition()) <= reach * reach)
        CircleTarget();
    else
        MoveToTarget(false);
}

void ExploreItemBehavior::MoveToTarget(bool advanceStep) {
    if (advanceStep) currentDistanceStep = std::max(currentDistanceStep - stepDelta, finalDistance);
    FixAnchors(false);
    currentState = State::MovingToward;
    engine::Transform* t = targetTransform.get();
    if (AmoebaSphere* h = head(); h && t)
        h->MoveToTargetObject(&t->gameObject(), Vector3(0.0f), true, -1, Locomotion::InchWorm, true);
}

void ExploreItemBehavior::CircleTarget() {
    FixAnchors(false);
    FirstInteraction();
    currentState = State::Circling;
    circleDuration = stepRemain = Draw(circleDurationRange);
    circleClockwise = BestToCircleClockwise(TargetPosition());
}

void ExploreItemBehavior::StartSniffing() {
    FirstInteraction();
    currentState = State::Sniffing;
    if (AmoebaSphere* h = head()) {
        h->EndMoveTo(false);
        engine::Transform* t = targetTransform.get();
        h->StartLocalMovement(Movement::SniffAir, nullptr, t ? &t->gameObject() : nullptr);
    }
    stepRemain = Draw(stepDurationRange);
    FixAnchors(true);
}

void ExploreItemBehavior::FirstInteraction() {
    if (hasHadFirstInteraction) return;
    hasHadFirstInteraction = true;
    StartAwardingStateUnits();
    UseDefaultPlayerInteractionMultipliers();
}

void ExploreItemBehavior::Update() {
    engine::Transform* t = targetTransform.get();
    if (CurrentBehaviorElapsed() > exploreDuration || !t || !t->gameObject().activeInHierarchy()) {
        EndBehavior();
        return;
    }
    const float dt = engine::Time::deltaTime();
    const Vector3 target = t->position();
    if (restartSniffRemain >= 0) {
        restartSniffRemain -= dt;
        if (restartSniffRemain < 0) StartSniffing();
    } else {
        switch (currentState) {
            case State::Circling:
                stepRemain -= dt;
                if (stepRemain < 0)
                    MoveToTarget(false);
                else
                    UpdateCircleTarget(target, circleClockwise,
                                       circleDuration > 0 ? 1 - stepRemain / circleDuration : 1);
                break;
            case State::MovingToward: {
                const float reach = TargetRadius() + currentDistanceStep;
                if (SqrMagnitudeToPosition(target) < reach * reach) StartSniffing();
                break;
            }
            case State::Sniffing: {
                stepRemain -= dt;
                if (stepRemain < 0) {
                    if (currentDistanceStep > 0 && Draw01() < closeInProbability)
                        MoveToTarget(true);
                    else
                        CircleTarget();
                } else {
                    const float drift = TargetRadius() + currentDistanceStep + maxExtraDistance;
                    if (SqrMagnitudeToPosition(target) > drift * drift) MoveToTarget(false);
                }
                break;
            }
        }
    }
    if (jumpBackRemain >= 0) {
        jumpBackRemain -= dt;
        AmoebaSphere* h = head();
        AmoebaController* controller = amoebaController();
        if (h && controller) {
            const Vector3 d = PlaneUnit(PositionOf(*h) - target);
            if (d != Vector3(0.0f))
                h->AddLocalMovementForce(Vector2(d.x, d.y) * controller->movementToTargetForce() *
                                         jumpBackForce);
        }
    }
}

void ExploreItemBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                                const engine::Collision2D& collision, bool, bool) {
    if (&originatingSphere != head() || jumpBackRemain >= 0) return;
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    PlaygroundItem* item = targetItem.get();
    engine::Transform* t = targetTransform.get();
    const bool ofTarget = (item && item->OwnsObject(*other)) || (t && &t->gameObject() == other);
    if (!ofTarget) return;
    jumpBackForce -= jumpBackForceDelta;
    if (jumpBackForce < endingJumpBackForce) return;
    jumpBackRemain = jumpBackDuration;
    PlayShortEffort(amoebaMaker());
    restartSniffRemain = Draw(restartSniffRange);
    if (AmoebaSphere* h = head()) {
        h->EndMoveTo(false);
        h->EndLocalMovement(Movement::SniffAir);
    }
}

void ExploreItemBehavior::EndBehavior() {
    PlaygroundItem* item = targetItem.get();
    AmoebaSphere* h = head();
    GenericBehavior::EndBehavior();
    if (h) h->EndLocalMovement(Movement::SniffAir);
    if (addToInUseList && item)
        if (AmoebaMaker* maker = amoebaMaker()) item->RemoveInUse(*maker);
    targetItem = nullptr;
    targetTransform = nullptr;
}

float ExploreItemBehavior::GetSelectionWeight() {
    if (LiveCandidateCount() == 0) return 0;
    return CalculateCurrentSelectionWeight();
}

void ExploreItemBehavior::Shutdown() {
    GenericBehavior::Shutdown();
    if (Enclosure* own = enclosure()) own->RemoveChangeListener(*this);
}

// ---- Explore amoeba

const BaseBehavior::SelectionWeights& ExploreAmoebaBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"fri", 1}, {"moo", 1}});
    return table;
}
const BaseBehavior::StateUnits& ExploreAmoebaBehavior::classAwardUnits() {
    static const StateUnits table{{"fri", 1}, {"moo", 1}, {"str", -1}};
    return table;
}

ExploreAmoebaBehavior::ExploreAmoebaBehavior(BehaviorManager& manager) : ExploreItemBehavior(manager) {
    SetBehaviorName("Explore Amoeba");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    wallLayer = engine::Layers::NameToLayer(GlobalLayers::Wall);
}

void ExploreAmoebaBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(sessionInfo);
    AmoebaController* other = nullptr;
    if (engine::GameObject* obj = sessionInfo ? sessionInfo->parameters.gameObjectParam.get() : nullptr)
        other = obj->GetComponent<AmoebaController>();
    if (!other) other = GetRandomOtherAmoebaController(false);
    AmoebaSphere* otherHead = other ? other->head.get() : nullptr;
    if (!otherHead || !sessionInfo) {
        otherAmoeba = nullptr;
        EndBehavior();
        return;
    }
    otherAmoeba = other;
    sessionInfo->parameters.playgroundItemParam = nullptr;
    sessionInfo->parameters.gameObjectParam = &otherHead->gameObject();
    StartExploring();
    if (!IsRunning()) return;
    AmoebaStateDynamics* dynamics = stateDynamics();
    const float friendliness = dynamics ? std::clamp(dynamics->GetStateValue("fri"), 0.0f, 1.0f) : 0.0f;
    startingJumpBackForce = defaultStartingJumpBackForce * (1 - friendlinessWeightForJumpBack * friendliness);
    jumpBackForce = startingJumpBackForce;
    if (Draw01() < reciprocateProbability) {
        BehaviorManager* theirs = other->behaviorManager();
        AmoebaController* own = amoebaController();
        if (theirs && own && !theirs->IsActiveBehaviorOfType<ExploreAmoebaBehavior>() &&
            !theirs->IsActiveBehaviorHighPriority())
            theirs->ReplaceActiveBehaviors<ExploreAmoebaBehavior>(sessionInfo->parameters.userInitiated,
                                                                  &own->gameObject(), true);
    }
}

void ExploreAmoebaBehavior::Update() {
    ExploreItemBehavior::Update();
    if (!IsRunning()) return;
    AmoebaController* other = otherAmoeba.get();
    AmoebaSphere* otherHead = other ? other->head.get() : nullptr;
    if (AmoebaSphere* h = head(); h && otherHead) nonPlaygroundItemRadius = h->Radius() + otherHead->Radius();
}

void ExploreAmoebaBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                                  const engine::Collision2D& collision, bool onMainBody,
                                                  bool collisionEnter) {
    engine::GameObject* obj = collision.gameObject();
    if (&originatingSphere == head() && obj && wallLayer >= 0 && obj->layer() == wallLayer) {
        AmoebaController* other = otherAmoeba.get();
        BehaviorManager* theirs = other ? other->behaviorManager() : nullptr;
        if (theirs && theirs->IsActiveBehaviorOfType<ExploreAmoebaBehavior>()) {
            EndBehavior();
            return;
        }
    }
    ExploreItemBehavior::HandleSphereCollision(originatingSphere, collision, onMainBody, collisionEnter);
}

void ExploreAmoebaBehavior::EndBehavior() {
    ExploreItemBehavior::EndBehavior();
    otherAmoeba = nullptr;
}

float ExploreAmoebaBehavior::GetSelectionWeight() {
    float w = ExploreItemBehavior::GetSelectionWeight();
    AmoebaMaker* maker = amoebaMaker();
    if (maker && maker->HasParents()) w *= ChildSelectionWeightFactor(maker->numberOfSpheres());
    return w;
}

// ---- Explore zork

ExploreZorkBehavior::ExploreZorkBehavior(BehaviorManager& manager) : ExploreItemBehavior(manager) {
    SetBehaviorName("Explore Zork");
    addToInUseList = true;
    // The base's constructor filled the list by the base's rule; zorks only from here on.
    FillCandidates();
}

bool ExploreZorkBehavior::IsCandidate(PlaygroundItem& item) const {
    return dynamic_cast<ZorkItem*>(&item) != nullptr;
}

// ---- Follow amoeba

const BaseBehavior::SelectionWeights& FollowAmoebaBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"cur", 1}, {"fri", 2}, {"moo", 1}, {"bor", 1}});
    return table;
}
const BaseBehavior::StateUnits& FollowAmoebaBehavior::classAwardUnits() {
    static const StateUnits table{{"moo", 1}, {"str", -1}, {"bor", -1}};
    return table;
}

FollowAmoebaBehavior::FollowAmoebaBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Follow Amoeba");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    IgnoreEscapeIfMinimalMovementExceeds();
}

void FollowAmoebaBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(sessionInfo);
    currentState = FollowState::None;
    otherAmoeba = nullptr;
    if (engine::GameObject* obj = sessionInfo ? sessionInfo->parameters.gameObjectParam.get() : nullptr)
        otherAmoeba = obj->GetComponent<AmoebaMaker>();
    AmoebaController* own = amoebaController();
    AmoebaSphere* ownHead = head();
    if (!otherAmoeba.get()) {
        AmoebaMaster* master = amoebaMaster();
        float best = 0;
        for (AmoebaMaster::AmoebaControllerInfo* info :
             master ? master->allControllers : std::vector<AmoebaMaster::AmoebaControllerInfo*>{}) {
            auto* c = info ? dynamic_cast<AmoebaController*>(info->amoebaController) : nullptr;
            if (!c || c == own) continue;
            AmoebaSphere* theirHead = c->head.get();
            if (!theirHead || !ownHead) continue;
            const float d = PlaneDistSqr(PositionOf(*theirHead), PositionOf(*ownHead));
            if (!otherAmoeba.get() || d < best) {
                AmoebaMaker* maker = c->amoebaMaker();
                if (!maker) continue;
                otherAmoeba = maker;
                best = d;
            }
        }
    }
    AmoebaMaker* other = otherAmoeba.get();
    if (!other) {
        EndBehavior();
        return;
    }
    const bool userInitiated = sessionInfo && sessionInfo->parameters.userInitiated;
    if (userInitiated) UseDefaultPlayerInteractionMultipliers();
    if (Draw01() < reciprocateProbability) {
        BehaviorManager* theirs = other->behaviorManager();
        if (theirs && own && !theirs->IsActiveBehaviorOfType<FollowAmoebaBehavior>() &&
            !theirs->IsActiveBehaviorHighPriority())
            theirs->ReplaceActiveBehaviors<FollowAmoebaBehavior>(userInitiated, &own->gameObject(), true);
    }
    StartAutoEndBehavior(Draw(totalDuration));
    StartAwardingStateUnits();
    StartState(FollowState::Follow);
}

void FollowAmoebaBehavior::StartState(FollowState state) {
    currentState = state;
    AmoebaSphere* h = head();
    if (state == FollowState::Follow) {
        FixAnchors(false);
        if (h) h->EndAllLocalMovements();
        StartEscapeIfMinimalMovementExceeds(-1);
        followAngleSpeed = Draw(followAngleSpeedRange);
        if (DrawIndex(2) == 0) followAngleSpeed = -followAngleSpeed;
        followAngle = 0;
        currentRemain = Draw(followDuration);
    } else if (state == FollowState::Watch) {
        if (h) h->EndMoveTo(false);
        IgnoreEscapeIfMinimalMovementExceeds();
        FixAnchors(true);
        AmoebaMaker* other = otherAmoeba.get();
        AmoebaController* theirs = other ? other->amoebaController() : nullptr;
        AmoebaSphere* theirHead = theirs ? theirs->head.get() : nullptr;
        if (h) {
            h->StartLocalMovement(Movement::LookAt, nullptr, theirHead ? &theirHead->gameObject() : nullptr);
            if (Draw01() < curiousHeadProb) h->StartLocalMovement(Movement::CuriousHead);
        }
        currentRemain = Draw(watchDuration);
    }
}

Vector3 FollowAmoebaBehavior::FollowTarget() const {
    AmoebaMaker* other = otherAmoeba.get();
    AmoebaController* theirs = other ? other->amoebaController() : nullptr;
    AmoebaSphere* theirTail = theirs ? theirs->tail.get() : nullptr;
    AmoebaController* own = amoebaController();
    AmoebaSphere* ownTail = own ? own->tail.get() : nullptr;
    if (!theirTail) return Vector3(0.0f);
    const Vector3 rear = theirTail->RearDirection();
    // Turned by the angle about (0, 0, -1): clockwise seen from the front.
    const float a = followAngle * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const Vector3 turned(rear.x * c + rear.y * s, -rear.x * s + rear.y * c, 0.0f);
    const float distance = 2 * theirTail->Radius() + 2 * (ownTail ? ownTail->Radius() : 0.0f);
    return PositionOf(*theirTail) + turned * distance;
}

void FollowAmoebaBehavior::Update() {
    AmoebaMaker* other = otherAmoeba.get();
    if (!other) {
        EndBehavior();
        return;
    }
    const float dt = engine::Time::deltaTime();
    AmoebaSphere* h = head();
    if (currentState == FollowState::Follow) {
        currentRemain -= dt;
        if (currentRemain <= 0) {
            StartState(FollowState::Watch);
            return;
        }
        followAngle += followAngleSpeed * dt;
        if (followAngleSpeed > 0 && followAngle > maxFollowAngle) {
            followAngle = maxFollowAngle;
            followAngleSpeed = -followAngleSpeed;
        } else if (followAngleSpeed < 0 && followAngle < -maxFollowAngle) {
            followAngle = -maxFollowAngle;
            followAngleSpeed = -followAngleSpeed;
        }
        const Vector3 target = FollowTarget();
        if (h) h->MoveToTargetPosition(target, true, -1, Locomotion::InchWorm, true);
        if (SqrMagnitudeToPosition(target) < closeBehindDistanceSqr) StartEscapeIfMinimalMovementExceeds(-1);
    } else if (currentState == FollowState::Watch) {
        currentRemain -= dt;
        if (currentRemain <= 0) {
            StartState(FollowState::Follow);
            return;
        }
        AmoebaController* theirs = other->amoebaController();
        AmoebaSphere* theirHead = theirs ? theirs->head.get() : nullptr;
        AmoebaController* own = amoebaController();
        if (h && theirHead && own) {
            const Vector3 d = PlaneUnit(PositionOf(*theirHead) - PositionOf(*h));
            if (d != Vector3(0.0f))
                h->AddLocalMovementForce(Vector2(d.x, d.y) * own->defaultMovementToTargetForce() * watchPull);
        }
    }
}

void FollowAmoebaBehavior::EndBehavior() {
    GenericBehavior::EndBehavior();
    if (AmoebaSphere* h = head()) h->EndAllLocalMovements();
    otherAmoeba = nullptr;
}

float FollowAmoebaBehavior::GetSelectionWeight() {
    AmoebaMaker* maker = amoebaMaker();
    if (!maker || !maker->HasParents()) return 0;
    return CalculateCurrentSelectionWeight() * ChildSelectionWeightFactor(maker->numberOfSpheres());
}

// ---- Head to head and poke

HeadToHeadBehavior::HeadToHeadBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Poke Other Head");
}

AmoebaSphere* HeadToHeadBehavior::OtherHead() const {
    AmoebaController* other = otherAmoeba.get();
    return other ? other->head.get() : nullptr;
}

void HeadToHeadBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    if (IsRunning()) return;
    GenericBehavior::BeginBehavior(sessionInfo);
    hasFirstHit = false;
    nextPokeTime = -1;
    stopSeekingRemain = -1;
    StartTimedRun(Draw(minDuration, maxDuration));
    AmoebaController* partner = GetRandomOtherAmoebaController(true, std::type_index(typeid(*this)));
    otherAmoeba = partner;
    BehaviorManager* theirs = partner ? partner->behaviorManager() : nullptr;
    const bool userInitiated = sessionInfo && sessionInfo->parameters.userInitiated;
    if (!theirs ||
        !theirs->ReplaceActiveBehaviors(std::type_index(typeid(*this)), userInitiated, nullptr, true) ||
        !OtherHead()) {
        EndBehavior();
        return;
    }
    SeekObjectWithHead(&OtherHead()->gameObject(), Vector3(0.0f), true);
}

void HeadToHeadBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                               const engine::Collision2D& collision, bool onMainBody, bool) {
    AmoebaController* partner = otherAmoeba.get();
    if (nextPokeTime >= 0 || !onMainBody || !partner || &originatingSphere != head()) return;
    engine::GameObject* obj = collision.gameObject();
    if (!obj || partner->amoebaSphereTag.empty() || obj->tag() != partner->amoebaSphereTag) return;
    if (!hasFirstHit) {
        HandleFirstCollisionWithOtherAmoeba();
        EndSeekingWithHead(nullptr, false);
    }
    PlayShortEffort(amoebaMaker());
    stopSeekingRemain = Draw(minStopSeekingDuration, maxStopSeekingDuration);
    hasFirstHit = true;
    timeSinceLastSuccessful = 0;
    nextPokeTime = CurrentBehaviorElapsed() + std::max(stopSeekingRemain, 0.0f) +
                   Draw(minTimeToNextPoke, maxTimeToNextPoke);
    if (AmoebaController* own = amoebaController())
        own->setMovementToTargetForce(own->totalMass * pokeForceMultiplier);
    ClearAllVelocities();
    FixAnchors(true);
    if (stopSeekingRemain < 0 && usePullbackForce) MoveHeadBackwards();
}

void HeadToHeadBehavior::MoveHeadBackwards() {
    AmoebaSphere* h = head();
    AmoebaSphere* theirs = OtherHead();
    if (!h || !theirs) return;
    const Vector3 d = PlaneUnit(PositionOf(*h) - PositionOf(*theirs));
    if (d == Vector3(0.0f)) return;
    h->MoveToTargetDirection(d, false, pullbackForce, Locomotion::Direct, true);
}

void HeadToHeadBehavior::Update() {
    // A partner (or its head) that is gone ends the run, as does the end of its time.
    if (TimedRunOver() || !OtherHead()) {
        EndBehavior();
        return;
    }
    if (stopSeekingRemain >= 0) {
        stopSeekingRemain -= engine::Time::deltaTime();
        if (stopSeekingRemain <= 0) {
            EndSeekingWithHead(nullptr, true);
            stopSeekingRemain = -1;
            if (usePullbackForce) MoveHeadBackwards();
        }
    }
    if (hasFirstHit && CurrentBehaviorElapsed() > nextPokeTime) {
        nextPokeTime = -1;
        if (AmoebaSphere* h = head())
            h->MoveToTargetObject(&OtherHead()->gameObject(), GetTargetOffset(), true, -1, Locomotion::Direct,
                                  true);
        timeSinceLastSuccessful = 0;
    }
}

void HeadToHeadBehavior::EndBehavior() {
    GenericBehavior::EndBehavior();
    hasFirstHit = false;
    if (AmoebaController* own = amoebaController()) own->setMovementToTargetForce(-1);
    otherAmoeba = nullptr;
    EndSeekingWithHead(nullptr, true);
}

float HeadToHeadBehavior::GetSelectionWeight() {
    AmoebaMaker* maker = amoebaMaker();
    AmoebaMaster* master = amoebaMaster();
    if (!maker || maker->numberOfSpheres() < minSpheresForPoking) return 0;
    if (!master || master->allControllers.size() < 2) return 0;
    return CalculateCurrentSelectionWeight();
}

const BaseBehavior::SelectionWeights& PokeAmoebaBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"fri", 5}, {"moo", 1}, {"str", 1}, {"bor", 2}});
    return table;
}
const BaseBehavior::StateUnits& PokeAmoebaBehavior::classAwardUnits() {
    static const StateUnits table{{"fri", 2}, {"moo", 1}, {"hun", 0.25f}, {"str", -1}, {"bor", -1}};
    return table;
}

PokeAmoebaBehavior::PokeAmoebaBehavior(BehaviorManager& manager) : HeadToHeadBehavior(manager) {
    SetBehaviorName("Poke Amoeba");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    minStopSeekingDuration = 0.01f;
    maxStopSeekingDuration = 0.02f;
    minDuration = 4;
    maxDuration = 8;
    pokeForceMultiplier = 1;
    minTimeToNextPoke = 0.2f;
    maxTimeToNextPoke = 0.7f;
    usePullbackForce = true;
    pullbackForce = 150;
}

float PokeAmoebaBehavior::GetSelectionWeight() {
    AmoebaMaster* master = amoebaMaster();
    if (!master) return 0;
    bool oneIdle = false;
    for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers) {
        auto* c = info ? dynamic_cast<AmoebaController*>(info->amoebaController) : nullptr;
        BehaviorManager* m = c ? c->behaviorManager() : nullptr;
        if (m && !m->HasActiveBehavior()) oneIdle = true;
    }
    return oneIdle ? HeadToHeadBehavior::GetSelectionWeight() : 0.0f;
}

// ---- Lunge escape

const BaseBehavior::StateUnits& LungeEscapeBehavior::classAwardUnits() {
    static const StateUnits table{{"fri", -1}, {"moo", -2}, {"str", 2}};
    return table;
}

LungeEscapeBehavior::LungeEscapeBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Lunge Escape");
    SetAwardUnitsPerSecond(&classAwardUnits());
    IgnoreEscapeIfMinimalMovementExceeds();
}

float LungeEscapeBehavior::GetSelectionWeight() {
    AmoebaMaker* maker = amoebaMaker();
    AmoebaController* controller = amoebaController();
    AmoebaSphere* h = head();
    if (h && controller && h->HasMovementTargetMode()) {
        const Vector3 look = h->headLookDirection, forward = controller->HeadUnitForward();
        if (look.x * forward.x + look.y * forward.y + look.z * forward.z < 0) return 0;
    }
    if (!maker || maker->numberOfSpheres() < minimumNumberOfSpheres) return 0;
    return BehaviorWeights::EscapeLikely;
}

void LungeEscapeBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(std::move(sessionInfo));
    StartAwardingStateUnits();
    numberOfLunges = 0;
    overshootRemain = -1;
    timeRemainToGiveUp = Draw(minDuration, maxDuration);
    movingSpheres.clear();
    movingSpheres.reserve(3);  // the head and its two neighbours, room made once
    AmoebaController* controller = amoebaController();
    AmoebaSphere* h = head();
    AmoebaMaker* maker = amoebaMaker();
    if (h) {
        movingSpheres.emplace_back(h);
        if (maker && maker->numberOfSpheres() > 3) {
            if (AmoebaSphere* p = h->previousBodySphere.get()) movingSpheres.emplace_back(p);
            if (AmoebaSphere* n = h->nextBodySphere.get()) movingSpheres.emplace_back(n);
        }
    }
    // Towards the last target; with none known, the head's front; with neither there is no way to go.
    lungeDirection = controller ? PlaneUnit(controller->GetLastTargetHeadDirectionVector()) : Vector3(0.0f);
    if (lungeDirection == Vector3(0.0f) && controller)
        lungeDirection = PlaneUnit(controller->HeadUnitForward());
    if (lungeDirection == Vector3(0.0f) || !h) {
        EndBehavior();
        return;
    }
    Lunge(false);
}

void LungeEscapeBehavior::Lunge(bool forward) {
    movingForward = forward;
    FixAnchors(!forward);
    timeUntilSwitchDirections = forward ? lungeForwardDuration : pullBackDuration;
    const float force =
        forward ? std::min(maxLungeForce, firstLungeForce + additionalLungeForce * float(numberOfLunges))
                : pullBackForce;
    const Vector3 direction = forward ? lungeDirection : -lungeDirection;
    for (const auto& ref : movingSpheres)
        if (AmoebaSphere* s = ref.get())
            s->MoveToTargetDirection(direction, false, force, Locomotion::Direct, true);
    if (forward) ++numberOfLunges;
}

void LungeEscapeBehavior::Update() {
    const float dt = engine::Time::deltaTime();
    timeRemainToGiveUp -= dt;
    timeUntilSwitchDirections -= dt;
    if (overshootRemain >= 0) {
        overshootRemain -= dt;
        if (overshootRemain <= 0) EndBehavior();
        return;
    }
    if (timeRemainToGiveUp <= 0) {
        EndBehavior();
        behaviorManager.BeginRandomEscapeBehavior(false, this);
        return;
    }
    AmoebaController* controller = amoebaController();
    AmoebaSphere* tail = controller ? controller->tail.get() : nullptr;
    engine::Rigidbody2D* body = tail ? tail->rb.get() : nullptr;
    if (body && movingForward &&
        lungeForwardDuration - timeUntilSwitchDirections >= minLungeDurationForStuck) {
        const Vector2 v = body->velocity();
        if (v.x * v.x + v.y * v.y > maxSqrVelocityForStuck) {
            overshootRemain = Draw(overshootMinDuration, overshootMaxDuration);
            return;
        }
    }
    if (timeUntilSwitchDirections <= 0) Lunge(!movingForward);
}

void LungeEscapeBehavior::EndBehavior() {
    for (const auto& ref : movingSpheres)
        if (AmoebaSphere* s = ref.get()) s->EndMoveTo(false);
    GenericBehavior::EndBehavior();
}

// ---- Backup escape

const BaseBehavior::StateUnits& BackupEscapeBehavior::classAwardUnits() {
    static const StateUnits table{{"fri", -1}, {"moo", -2}, {"str", 2}};
    return table;
}

BackupEscapeBehavior::BackupEscapeBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Backup Escape");
    SetAwardUnitsPerSecond(&classAwardUnits());
    IgnoreEscapeIfMinimalMovementExceeds();
}

std::optional<Vector3> BackupEscapeBehavior::BackupTarget(float u) const {
    AmoebaController* controller = amoebaController();
    AmoebaSphere* h = head();
    if (!controller || !h) return std::nullopt;
    // Away from the last target; with none known, out of the head's rear.
    Vector3 d = PlaneUnit(-controller->GetLastTargetHeadDirectionVector());
    if (d == Vector3(0.0f)) d = PlaneUnit(-controller->HeadUnitForward());
    if (d == Vector3(0.0f)) return std::nullopt;
    const Vector3 p(-d.y, d.x, 0.0f);  // d × (0, 0, -1)
    d = PlaneUnit(d + p * (u * directionPerpendicularOffset));
    if (d == Vector3(0.0f)) return std::nullopt;
    return PositionOf(*h) + d * backupDistance;
}

void BackupEscapeBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(std::move(sessionInfo));
    StartAwardingStateUnits();
    FixAnchors(false);
    StartTimedRun(Draw(minDuration, maxDuration));
    const std::optional<Vector3> target = BackupTarget(Draw(-1, 1));
    if (!target) {
        EndBehavior();
        return;
    }
    head()->MoveToTargetPosition(*target, true, -1, Locomotion::Direct, true);
}

void BackupEscapeBehavior::Update() {
    if (TimedRunOver()) EndBehavior();
}

void BackupEscapeBehavior::EndBehavior() {
    if (AmoebaSphere* h = head()) h->EndMoveTo(false);
    GenericBehavior::EndBehavior();
}

// ---- Puff

const BaseBehavior::SelectionWeights& PuffBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"phy", 3}, {"moo", -1}, {"str", 5}});
    return table;
}
const BaseBehavior::StateUnits& PuffBehavior::classAwardUnits() {
    static const StateUnits table{{"phy", 1}, {"hun", 1}, {"str", -3}};
    return table;
}

PuffBehavior::PuffBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Puff");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
}

void PuffBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(std::move(sessionInfo));
    StartTimedRun(Draw(minDuration, maxDuration));
    BeginPuff(true);
    StartAwardingStateUnits();
}

void PuffBehavior::BeginPuff(bool puff) {
    FixAnchors(!puff);
    if (AmoebaSounds* sounds = SoundsOf(amoebaMaker())) {
        if (puff)
            sounds->StartAmoebaSound(AmoebaSounds::Sounds::Angry);
        else
            sounds->StopAmoebaSound(AmoebaSounds::Sounds::Angry);
    }
    AmoebaController* controller = amoebaController();
    if (!controller) return;
    for (AmoebaAnchor* anchor : controller->LiveAnchors()) anchor->BeginPuff(puff);
    for (AmoebaSphere* sphere : controller->LiveSpheres()) sphere->BeginPuff(puff);
}

void PuffBehavior::Update() {
    if (TimedRunOver()) EndBehavior();
}

void PuffBehavior::EndBehavior() {
    BeginPuff(false);
    GenericBehavior::EndBehavior();
}

// ---- Chase ball

const BaseBehavior::SelectionWeights& ChaseBallBehavior::classSelectionWeights() {
    static const SelectionWeights table =
        LinearTable({{"phy", 4}, {"fri", 0.2f}, {"moo", 1}, {"str", 1}, {"bor", 1}});
    return table;
}
const BaseBehavior::StateUnits& ChaseBallBehavior::classAwardUnits() {
    static const StateUnits table{{"phy", 1}, {"fri", 1}, {"moo", 1}, {"hun", 1}, {"str", -1}, {"bor", -1}};
    return table;
}

ChaseBallBehavior::ChaseBallBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Chase Ball");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    nextMoveToBall = -1;
    if (Enclosure* own = enclosure()) {
        // The enclosure tells of every item; the balls (soap and rolling balls too) are picked here.
        own->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded);
        own->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (BallItem* ball : own->GetItemsInEnclosure<BallItem>()) balls.emplace_back(ball);
    }
}

void ChaseBallBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    // The enclosure's notices come by exact class: plain balls, rolling balls and soap, not the
    // kinds made from them (an egg is a rolling ball, but a new egg is not a ball to chase).
    if (!item) return;
    const std::type_index kind(typeid(*item));
    if (kind != typeid(BallItem) && kind != typeid(RollingBallItem) && kind != typeid(SoapItem)) return;
    auto* ball = static_cast<BallItem*>(item);
    if (type == Enclosure::ChangeListenerType::ItemAdded) {
        if (std::none_of(balls.begin(), balls.end(), [&](const auto& ref) { return ref.get() == ball; }))
            balls.emplace_back(ball);
        return;
    }
    std::erase_if(balls, [&](const auto& ref) { return ref.get() == ball || !ref.get(); });
    if (ball == currentBall.get() && IsRunning()) EndBehavior();
}

void ChaseBallBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(sessionInfo);
    StartTimedRun(maxDuration);
    currentBall = nullptr;
    numBallPokes = 0;
    std::erase_if(balls, [](const auto& ref) { return !ref.get(); });
    if (engine::GameObject* obj = sessionInfo ? sessionInfo->parameters.gameObjectParam.get() : nullptr)
        for (const auto& ref : balls)
            if (BallItem* ball = ref.get(); ball && &ball->gameObject() == obj) {
                currentBall = ball;
                break;
            }
    if (!currentBall.get() && !balls.empty()) currentBall = balls[size_t(DrawIndex(int(balls.size())))].get();
    BallItem* ball = currentBall.get();
    if (!ball) {
        EndBehavior();
        return;
    }
    if (sessionInfo) sessionInfo->parameters.gameObjectParam = &ball->gameObject();
    nextMoveToBall = -1;
    SeekObjectWithHead(&ball->gameObject(), Vector3(0.0f), true);
    StartAwardingStateUnits();
}

void ChaseBallBehavior::HandleSphereCollision(AmoebaSphere&, const engine::Collision2D& collision,
                                              bool onMainBody, bool) {
    BallItem* ball = currentBall.get();
    if (!onMainBody || !ball || nextMoveToBall >= 0 || collision.gameObject() != &ball->gameObject()) return;
    EndSeekingWithHead(nullptr, true);
    timeSinceLastSuccessful = 0;
    ++numBallPokes;
    if (numBallPokes >= minBallPokes && Draw01() < stopProbability && !ball->IsTouchTracking()) {
        EndBehavior();
        return;
    }
    FixAnchors(true);
    if (AmoebaSphere* h = head()) {
        const Vector3 back = PlaneUnit(-h->lastMovementDirection);
        if (back != Vector3(0.0f))
            h->MoveToTargetDirection(back, false, pullbackForce, Locomotion::Direct, true);
    }
    nextMoveToBall = CurrentBehaviorElapsed() + Draw(minNextMoveToBall, maxNextMoveToBall);
    PlayShortEffort(amoebaMaker());
}

void ChaseBallBehavior::Update() {
    BallItem* ball = currentBall.get();
    if (!ball) {
        EndBehavior();
        return;
    }
    if (nextMoveToBall >= 0) timeSinceLastSuccessful = 0;
    const bool touched = ball->IsTouchTracking();
    if (!TimedRunOver() || touched) {
        if (nextMoveToBall >= 0 && CurrentBehaviorElapsed() >= nextMoveToBall) {
            nextMoveToBall = -1;
            SeekObjectWithHead(&ball->gameObject(), Vector3(0.0f), true);
        }
    } else {
        EndBehavior();
        return;
    }
    if (ball->TimeSinceLastUserInteraction() < applyMultiplierIfLastInteractionBelow)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
}

bool ChaseBallBehavior::IsHighPriority() {
    BallItem* ball = currentBall.get();
    return ball && ball->IsTouchTracking();
}

void ChaseBallBehavior::EndBehavior() {
    EndSeekingWithHead(nullptr, true);
    currentBall = nullptr;
    GenericBehavior::EndBehavior();
}

float ChaseBallBehavior::GetSelectionWeight() {
    if (std::none_of(balls.begin(), balls.end(), [](const auto& ref) { return ref.get() != nullptr; }))
        return 0;
    return CalculateCurrentSelectionWeight();
}

void ChaseBallBehavior::Shutdown() {
    GenericBehavior::Shutdown();
    if (Enclosure* own = enclosure()) own->RemoveChangeListener(*this);
}

// ---- Chase flying

const BaseBehavior::SelectionWeights& ChaseFlyingBehavior::classSelectionWeights() {
    static const SelectionWeights table = LinearTable({{"cur", 2}, {"fri", 1}, {"moo", 1}});
    return table;
}
const BaseBehavior::StateUnits& ChaseFlyingBehavior::classAwardUnits() {
    static const StateUnits table{{"phy", 1}, {"fri", 1}, {"moo", 1}, {"hun", 1}, {"str", -1}, {"bor", -1}};
    return table;
}

ChaseFlyingBehavior::ChaseFlyingBehavior(BehaviorManager& manager) : GenericBehavior(manager) {
    SetBehaviorName("Chase Flying");
    SetSelectionWeights(&classSelectionWeights());
    SetAwardUnitsPerSecond(&classAwardUnits());
    rotation = engine::QuaternionAngleAxis(targetRotationPerFrame, Vector3(0, 0, 1));
    if (AmoebaMaker* maker = amoebaMaker()) {
        flyingItems = maker->flyingItemsManager();
        if (FlyingPlaygroundItemManager* m = flyingItems.get()) m->AddChangeListener(*this);
    }
    if (Enclosure* own = enclosure())
        if (auto* walls = own->gameObject().GetComponentInChildren<EnclosureMaker>(true)) {
            bottomLeft = walls->GetMinimumInnerBoundary() + Vector2(targetEdgePadding);
            topRight = walls->GetMaximumInnerBoundary() - Vector2(targetEdgePadding);
        }
}

void ChaseFlyingBehavior::Shutdown() {
    GenericBehavior::Shutdown();
    if (FlyingPlaygroundItemManager* m = flyingItems.get()) m->RemoveChangeListener(*this);
}

Vector3 ChaseFlyingBehavior::AmoebaCentre() const {
    AmoebaMaker* maker = amoebaMaker();
    return maker ? maker->GetAmoebaBounds().center : Vector3(0.0f);
}

void ChaseFlyingBehavior::FlyingItemRemoved(FlyingPlaygroundItem* item) {
    if (!item || item != currentItem.get()) return;
    currentItem = nullptr;
    if (IsRunning()) StartState(ChaseState::ItemDisappeared);
}

void ChaseFlyingBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    GenericBehavior::BeginBehavior(sessionInfo);
    currentItem = sessionInfo ? sessionInfo->parameters.flyingPlaygroundItemParam.get() : nullptr;
    const bool named = currentItem.get() != nullptr;
    excitedAudioRemain = -1;
    if (!named)
        if (FlyingPlaygroundItemManager* m = flyingItems.get()) {
            const Vector3 centre = AmoebaCentre();
            float best = 0;
            for (const auto& ref : m->GetAllFlyingItems())
                if (FlyingPlaygroundItem* item = ref.get()) {
                    const float d = PlaneDistSqr(PositionOf(*item), centre);
                    if (!currentItem.get() || d < best) {
                        currentItem = item;
                        best = d;
                    }
                }
        }
    FlyingPlaygroundItem* item = currentItem.get();
    if (!item) {
        EndBehavior();
        return;
    }
    if (Draw01() < startExcitedAudioProb) {
        excitedAudioRemain = Draw(excitedAudioDuration);
        if (AmoebaSounds* sounds = SoundsOf(amoebaMaker()))
            sounds->StartAmoebaSound(AmoebaSounds::Sounds::Excited);
    }
    if (named)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
    StartAwardingStateUnits();
    chaseRemain = Draw(chaseDuration);
    if (AmoebaSphere* h = head()) h->StartLocalMovement(Movement::LookAt, item, nullptr);
    StartState(ChaseState::ChasingItem);
}

Vector3 ChaseFlyingBehavior::CurrentTargetPosition() const {
    FlyingPlaygroundItem* item = currentItem.get();
    Vector3 p = (item ? PositionOf(*item) : Vector3(0.0f)) + targetOffset * targetOffsetDistance;
    p.x = std::clamp(p.x, std::min(bottomLeft.x, topRight.x), std::max(bottomLeft.x, topRight.x));
    p.y = std::clamp(p.y, std::min(bottomLeft.y, topRight.y), std::max(bottomLeft.y, topRight.y));
    return p;
}

void ChaseFlyingBehavior::StartState(ChaseState state) {
    currentState = state;
    AmoebaSphere* h = head();
    switch (state) {
        case ChaseState::ChasingItem:
            FixAnchors(false);
            break;
        case ChaseState::StationaryNearItem:
            if (h) {
                h->EndMoveTo(true);
                h->StartLocalMovement(Draw01() <= 0.5f ? Movement::HeadBob : Movement::WagTail);
            }
            FixAnchors(true);
            break;
        case ChaseState::ItemDisappeared:
            if (h) {
                h->EndMoveTo(true);
                h->EndAllLocalMovements();
            }
            currentRemain = Draw(itemDisappearedWaitDuration);
            StopAwardingStateUnits(true);
            break;
    }
}

void ChaseFlyingBehavior::Update() {
    const float dt = engine::Time::deltaTime();
    if (excitedAudioRemain >= 0) {
        excitedAudioRemain -= dt;
        if (excitedAudioRemain < 0)
            if (AmoebaSounds* sounds = SoundsOf(amoebaMaker()))
                sounds->StopAmoebaSound(AmoebaSounds::Sounds::Excited);
    }
    chaseRemain -= dt;
    if (chaseRemain <= 0) {
        EndBehavior();
        return;
    }
    FlyingPlaygroundItem* item = currentItem.get();
    if (currentState != ChaseState::ItemDisappeared && !item) StartState(ChaseState::ItemDisappeared);
    const float oSqr = item ? PlaneDistSqr(PositionOf(*item), AmoebaCentre()) : 0.0f;
    switch (currentState) {
        case ChaseState::ChasingItem:
            if (stationaryWhenNear && oSqr < distSqrToStopNearItem) {
                StartState(ChaseState::StationaryNearItem);
            } else {
                targetOffset = rotation * targetOffset;
                if (AmoebaSphere* h = head())
                    h->MoveToTargetPosition(CurrentTargetPosition(), true, -1, Locomotion::InchWorm, true);
            }
            break;
        case ChaseState::StationaryNearItem:
            if (oSqr > distSqrToStopNearItem) StartState(ChaseState::ChasingItem);
            break;
        case ChaseState::ItemDisappeared:
            currentRemain -= dt;
            if (currentRemain <= 0) EndBehavior();
            break;
    }
}

void ChaseFlyingBehavior::EndBehavior() {
    GenericBehavior::EndBehavior();
    if (AmoebaSphere* h = head()) {
        h->EndAllLocalMovements();
        h->EndMoveTo(true);
    }
    if (AmoebaSounds* sounds = SoundsOf(amoebaMaker()))
        sounds->StopAmoebaSound(AmoebaSounds::Sounds::Excited);
    FixAnchors(false);
    currentItem = nullptr;
}

float ChaseFlyingBehavior::GetSelectionWeight() {
    FlyingPlaygroundItemManager* m = flyingItems.get();
    if (!m) {
        if (AmoebaMaker* maker = amoebaMaker()) flyingItems = maker->flyingItemsManager();
        m = flyingItems.get();
        if (m) m->AddChangeListener(*this);
    }
    if (!m || !m->HasItems()) return 0;
    return CalculateCurrentSelectionWeight();
}
