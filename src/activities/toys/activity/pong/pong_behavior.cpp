/*
 * Takes an amoeba through a game of pong as a state machine that Update advances frame by frame:
 * walk to its end of the table, move in close, grip the paddle, follow the ball, then dance or
 * show defeat and leave. BeginBehavior finds a table and an opponent; EndBehavior gives back the
 * paddle and the slot at the table. The PongItem runs the game itself: this code polls it to learn
 * whether a round is on and who won, while the table polls this state and waits for ReadyToStart.
 * StartState relies on pongItem and a slot being set first.
 */
#include "activities/toys/activity/pong/pong_behavior.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "activities/toys/activity/pong/pong_item.h"
#include "activities/toys/activity/pong/pong_paddle.h"
#include "base/ui/helpers/random_number.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/picked_up_items.h"

using State = PongBehavior::PongState;
using Movement = AmoebaSphere::LocalMovement;
using Style = AmoebaSphere::LocomotionStyle;
using Entry = AmoebaStateDynamics::SelectionWeightEntry;
using Graph = AmoebaStateDynamics::GraphType;

namespace {

constexpr float paddleHoldForce = 300;

// AddSkill gets this one set for two of its arguments, so a change here alters both.
AmoebaSkills::Weights SkillWeights() {
    AmoebaSkills::Weights weights;
    weights.rawValues = {{"int", 0.1f}, {"cur", 0}, {"phy", 1}, {"fri", 0.1f}, {"cre", 0},
                         {"moo", 0},    {"hun", 0}, {"str", 0}, {"bor", 0}};
    return weights;
}

}  // namespace

// The base is given a pointer to this table, so it has to stay static and outlive the call; the
// same goes for the next one.
const PongBehavior::SelectionWeights& PongBehavior::selectionWeightsTable() {
    static const SelectionWeights table{
        {"int", Entry(0, Graph::Linear, 1)},   {"cur", Entry(0, Graph::Linear, 1)},
        {"phy", Entry(4, Graph::Linear, 1)},   {"fri", Entry(1, Graph::Linear, 1)},
        {"cre", Entry(0, Graph::Linear, 1)},   {"moo", Entry(1, Graph::Linear, 1)},
        {"hun", Entry(0, Graph::Linear, 1)},   {"str", Entry(-0.3f, Graph::Linear, 1)},
        {"bor", Entry(0.1f, Graph::Linear, 1)}};
    return table;
}

// Units per second of play, before multipliers: 60 seconds add 0.5 * 60 = 30 to phy and take 0.6 *
// 60 = 36 from bor.
const PongBehavior::StateUnits& PongBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"int", 0.25f}, {"cur", 0}, {"phy", 0.5f},  {"fri", 0.25f}, {"cre", 0},
                                  {"moo", 0.6f},  {"hun", 0}, {"str", -0.5f}, {"bor", -0.6f}};
    return table;
}

const PongBehavior::StateUnits& PongBehavior::awardUnitsForChampionshipTable() {
    static const StateUnits table{{"int", 0},  {"cur", 0}, {"phy", 5},  {"fri", 0}, {"cre", 0},
                                  {"moo", 10}, {"hun", 0}, {"str", -5}, {"bor", 0}};
    return table;
}

PongBehavior::PongBehavior(BehaviorManager& manager)
    : BaseBehavior(manager), gaussian(RandomNumber::RandomGaussian) {
    SetBehaviorName("Pong");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    const AmoebaSkills::Weights values = SkillWeights();
    AddSkill(skillID, values, 0.3f, values, 1080, 86400, 8, FloatRange(0.05f, 0.15f));
    // The listeners report changes, so tables already standing in the enclosure are gathered here
    // by hand.
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<PongItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<PongItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (PongItem* table : home->GetItemsInEnclosure<PongItem>()) allPongItems.emplace_back(table);
    }
}

void PongBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    if (!item || typeid(*item) != typeid(PongItem)) return;
    auto* table = static_cast<PongItem*>(item);
    // The table is taken out whatever the event, together with refs to destroyed ones, and put
    // back only for ItemAdded. One that is announced twice thus stands in the list once.
    std::erase_if(allPongItems, [&](const auto& r) { return !r.get() || r.get() == table; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allPongItems.emplace_back(table);
}

void PongBehavior::Shutdown() {
    // The base takes the behaviour off the enclosure's listeners.
    BaseBehavior::Shutdown();
    allPongItems.clear();
}

float PongBehavior::GetSelectionWeight() {
    // Without a live table the weight is 0; otherwise it is half the base's, so 3 becomes 1.5.
    std::erase_if(allPongItems, [](const auto& r) { return !r.get(); });
    if (allPongItems.empty()) return 0;
    return BaseBehavior::GetSelectionWeight() / 2;
}

// Only the pickup in StartState passes create as true. Queries and drops pass false, so they add
// no component to a head that has never held anything.
PickedUpItems* PongBehavior::HeadHolds(bool create) const {
    AmoebaSphere* head = headSphere();
    if (!head) return nullptr;
    PickedUpItems* holds = head->gameObject().GetComponent<PickedUpItems>();
    if (!holds && create) holds = &head->gameObject().AddComponent<PickedUpItems>();
    return holds;
}

bool PongBehavior::HasPickedUpPaddle(const engine::Rigidbody2D* paddleRB) const {
    const PickedUpItems* holds = HeadHolds(false);
    return holds && holds->HasStartedPickup(paddleRB);
}

// The paddle is found through the amoeba's slot, so this works only between AddInUse and
// RemoveInUse; without a slot the table logs an error and the result is null.
engine::Rigidbody2D* PongBehavior::PaddleBody() const {
    PongItem* table = pongItem.get();
    PongPaddle* paddle = table ? table->GetPaddleForAmoeba(amoebaMaker()) : nullptr;
    return paddle ? paddle->rb.get() : nullptr;
}

// ---- Begin and end

void PongBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    totalPlayTime = 0;
    BehaviorSessionInfo* session = currentSessionInfo();
    AmoebaMaker* self = amoebaMaker();
    pongItem = session ? dynamic_cast<PongItem*>(session->parameters.playgroundItemParam.get()) : nullptr;
    std::erase_if(allPongItems, [](const auto& r) { return !r.get(); });
    if (!pongItem.get() && self && !allPongItems.empty()) {
        const int count = int(allPongItems.size());
        // The search starts at a random table and wraps round, trying each at most once: with 3
        // tables and start 2 the order is 2, 0, 1.
        const int start = engine::Random::Range(0, count);
        for (int n = 0; n < count && !pongItem.get(); ++n) {
            PongItem* candidate = allPongItems[size_t((start + n) % count)].get();
            if (candidate && candidate->CanUse(*self)) pongItem = candidate;
        }
    }
    PongItem* table = pongItem.get();
    if (!table || !self) {
        EndBehavior();
        return;
    }
    // AddInUse takes no slot when both ends are occupied, hence the test after it. It must come
    // before ChooseOpponent, which counts the table's users with this amoeba among them.
    table->AddInUse(*self);
    if (!table->IsInUseByAmoeba(*self) || !ChooseOpponent(*table)) {
        EndBehavior();
        return;
    }
    table->SetUseUserNameForEmptyPaddle(!isAgainstOtherAmoeba);
    table->ResetScore();
    if (isAgainstOtherAmoeba)
        ResetAwardUnitsPerSecondMultipliers();
    else
        UseDefaultPlayerInteractionMultipliers();
    StartAutoEndBehavior(-1);
    adjustSkillRemain = -1;
    escapeIfMinimalMovementExceeds = 2;
    StartState(State::Approaching);
    table->StartState(PongItem::State::WaitingForReady);
}

bool PongBehavior::ChooseOpponent(PongItem& table) {
    BehaviorSessionInfo* session = currentSessionInfo();
    const bool userInitiated = session && session->parameters.userInitiated;
    const bool invited = session && session->parameters.boolParam;
    if (userInitiated) {
        // This amoeba is already counted, so a second user means another amoeba at the far end;
        // with one user the opponent is the player.
        isAgainstOtherAmoeba = table.NumberInUse() > 1;
        return true;
    }
    // An invited amoeba accepts without looking for a partner, or each invitation would lead to
    // another.
    if (invited) {
        isAgainstOtherAmoeba = true;
        return true;
    }
    AmoebaMaker* other = GetRandomOtherAmoeba(true);
    BehaviorManager* otherManager = other ? other->behaviorManager() : nullptr;
    if (!otherManager || !otherManager->ReplaceActiveBehaviors<PongBehavior>(false, true, &table, true))
        return false;
    isAgainstOtherAmoeba = true;
    return true;
}

// The order matters: the paddle is looked up through the slot, so it is dropped before RemoveInUse
// frees that slot, and both steps need pongItem, which is cleared after them. BeginBehavior also
// ends here when it found no table, so a missing head, table or paddle is allowed for.
void PongBehavior::EndBehavior() {
    if (AmoebaSphere* head = headSphere()) {
        head->EndAllLocalMovements();
        head->EndMoveTo(false);
    }
    if (PongItem* table = pongItem.get()) {
        if (engine::Rigidbody2D* paddle = PaddleBody())
            if (PickedUpItems* holds = HeadHolds(false)) holds->DropItem(paddle);
        if (AmoebaMaker* self = amoebaMaker()) table->RemoveInUse(*self);
    }
    pongItem = {};
    FixAnchors(false);
    // Experience is the time spent in Playing. Zeroing it keeps a second call from paying for the
    // same seconds again.
    if (totalPlayTime > 0) {
        AddSkillExperience(skillID, totalPlayTime);
        totalPlayTime = 0;
    }
    BaseBehavior::EndBehavior();
}

// ---- Each frame

void PongBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    PongItem* table = pongItem.get();
    // Approaching is left out because the second amoeba may not have its slot yet. The closing
    // dances are included, so the first amoeba to leave also ends the other's dance.
    if (isAgainstOtherAmoeba && currentState != State::Approaching && (!table || table->NumberInUse() <= 1)) {
        // The opponent has left: this game is over too.
        EndBehavior();
        behaviorManager.StartBlankBehavior(false, waitAfterOtherAmoebaLeavesRange.RandomValueInRange());
        return;
    }
    UpdateCurrentState();
}

void PongBehavior::UpdateCurrentState() {
    PongItem* table = pongItem.get();
    AmoebaSphere* head = headSphere();
    AmoebaMaker* self = amoebaMaker();
    if (!table || !self) {
        EndBehavior();
        return;
    }
    const float deltaTime = engine::Time::deltaTime();
    switch (currentState) {
        case State::Approaching: {
            const engine::Vector3 approach = table->GetApproachPositionForAmoeba(self);
            if (head) head->MoveToTargetPosition(approach, true, -1, Style::InchWorm, true);
            // The limits are squared distances: 100 means 10 units here and 36 means 6 units
            // below. At 8 units the square is 64, which ends the approach but not PositionToPlay.
            if (SqrMagnitudeToPosition(approach) < maxSqrDistanceForApproach)
                StartState(State::PositionToPlay);
            break;
        }
        case State::PositionToPlay: {
            const engine::Vector3 play = table->GetPlayPositionForAmoeba(self);
            if (head) head->MoveToTargetPosition(play, true, -1, Style::InchWorm, true);
            if (SqrMagnitudeToPosition(play) < maxSqrDistanceForPlay) {
                StartState(State::ReadyToStart);
                // This is done here and not in StartState because ReadyToStart is entered again
                // between rounds, while the skill session starts once a game. The level must be
                // known before the parameters are drawn from it.
                skillLevel = MarkStartOfSkillSessionWithNewSkillLevel(skillID);
                AdjustSkillParametersWithError();
                StartAwardingStateUnits();
                adjustSkillRemain = adjustSkillDuration.RandomValueInRange();
            }
            break;
        }
        case State::ReadyToStart:
            if (table->IsGameInProgress()) StartState(State::Playing);
            break;
        case State::Playing:
            UpdatePlaying(*table, deltaTime);
            break;
        case State::CelebratingDance:
        case State::DefeatDance:
            gameOverRemain -= deltaTime;
            if (gameOverRemain < 0) EndBehavior();
            break;
        default:
            engine::Log::Error("Missing case statement for state: " + std::to_string(int(currentState)));
            break;
    }
}

void PongBehavior::UpdatePlaying(PongItem& table, float deltaTime) {
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    if (adjustSkillRemain >= 0) {
        adjustSkillRemain -= deltaTime;
        if (adjustSkillRemain <= 0) {
            AdjustSkillParametersWithError();
            adjustSkillRemain = adjustSkillDuration.RandomValueInRange();
        }
    }
    totalPlayTime += deltaTime;
    const float w = currentTargetYWeight;
    // The aim goes a part w of the way to the ball's height each frame. With w = 0.3, an aim at 0
    // and a ball at 10 give 3, then 5.1, then 6.57; with w = 1 the aim is on the ball at once.
    target = table.GetTargetPositionForAmoeba(self) * w + target * (1 - w);
    const float f = table.GetBallHorzFracDistance(self);
    // The distance f is 0 at the amoeba's own line and 1 at the far one. With limits of 0.8 toward
    // and 0.3 away, a ball at 0.6 is followed when it comes and left alone when it goes.
    const float threshold =
        table.IsBallMovingToward(self) ? beginMovementHorzDistanceToward : beginMovementHorzDistanceAway;
    if (f <= threshold && head) {
        AmoebaController* controller = amoebaController();
        const float force = controller ? controller->movementToTargetForce() * playMovementMultiplier : -1;
        head->MoveToTargetPosition(target, false, force, Style::Direct, true);
    }
    if (table.IsGameInProgress()) return;
    // The champion is tested first because the last point is a won round too; otherwise the amoeba
    // would wag and grip the paddle for a further round.
    if (table.HasChampion()) {
        StartState(table.AmoebaIsChampion(self) ? State::CelebratingDance : State::DefeatDance);
        return;
    }
    if (table.AmoebaWonRound(self) && head)
        if (AmoebaSphereMovement* wag = head->StartLocalMovement(Movement::WagTail))
            wag->SetAutoEndDuration(wagTailDurationRange.RandomValueInRange());
    StartState(State::ReadyToStart);
}

void PongBehavior::AdjustSkillParametersWithError() {
    const float s = skillLevel;
    // The spread range runs downward, from 0.15 to 0.03, so errors shrink as the level rises. Each
    // parameter gets its own draw, so an early reaction can come with slow movement.
    const float sigma = skillErrorStdDev.ValueInRange(s, true);
    // Fractions of the table and blend weights must stay within 0 and 1. The force multiplier is
    // drawn without this clamp, since its range of 2.2 to 2.8 would be cut to 1.
    const auto draw = [&](const FloatRange& range) {
        return std::clamp(range.ValueInRange(s + gaussian(0, sigma), true), 0.0f, 1.0f);
    };
    playMovementMultiplier = playMovementMultiplierRange.ValueInRange(s + gaussian(0, sigma), true);
    beginMovementHorzDistanceToward = draw(beginMovementHorzDistanceTowardRange);
    beginMovementHorzDistanceAway = draw(beginMovementHorzDistanceAwayRange);
    currentTargetYWeight = draw(currentTargetYWeightRange);
}

// ---- States

void PongBehavior::StartState(State state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    PongItem* table = pongItem.get();
    switch (state) {
        case State::Approaching:
            FixAnchors(false);
            break;
        case State::PositionToPlay:
            if (head) head->EndMoveTo(false);
            break;
        case State::ReadyToStart: {
            IgnoreAutoEndBehavior();
            escapeIfMinimalMovementExceeds = -1;
            if (head) head->EndMoveTo(false);
            engine::Rigidbody2D* paddle = PaddleBody();
            // The head faces the field from either end: the right paddle is held turned half round.
            const float angularOffset = table && table->GetAmoebaIndex(amoebaMaker()) == 1 ? 180.0f : 0.0f;
            PickedUpItems* holds = HeadHolds(true);
            PickedUpItem* hold = holds && paddle
                                     ? holds->PickupItemRelative(nullptr, paddle, engine::Vector2(0.5f, 0),
                                                                 angularOffset, true, -1, -1, false, false)
                                     : nullptr;
            // A soft hold: strong enough to carry the paddle along, weak enough for the table to keep
            // it on its axis.
            if (engine::RelativeJoint2D* joint = hold ? hold->relativeJoint() : nullptr)
                joint->setMaxForce(paddleHoldForce);
            if (table) table->AmoebaPickedUpPaddle(amoebaMaker());
            break;
        }
        case State::Playing:
            // Puts the aim straight on the ball's height; the blend in UpdatePlaying would
            // otherwise start from where the last round left it.
            if (table) target = table->GetTargetPositionForAmoeba(amoebaMaker());
            break;
        case State::CelebratingDance:
            FixAnchors(true);
            StopAwardingStateUnits(true);
            if (AmoebaStateDynamics* states = stateDynamics())
                states->AddStateUnits(awardUnitsForChampionshipTable(), 1, 1);
            StartClosingSteps(int(Movement::Dance));
            break;
        case State::DefeatDance:
            StopAwardingStateUnits(true);
            StartClosingSteps(int(Movement::CuriousHead));
            break;
        default:
            engine::Log::Error("Missing case statement for state: " + std::to_string(int(state)));
            break;
    }
}

void PongBehavior::StartClosingSteps(int movement) {
    AmoebaSphere* head = headSphere();
    if (engine::Rigidbody2D* paddle = PaddleBody())
        if (PickedUpItems* holds = HeadHolds(false)) holds->DropItem(paddle);
    // Set before the head is tested: without a head there is no dance, yet this timer must still
    // run out for the behaviour to end.
    gameOverRemain = gameOverDuration.RandomValueInRange();
    if (!head) return;
    head->EndMoveTo(false);
    head->StartLocalMovement(Movement(movement));
}
