/*
 * Runs a loop of fetching, carrying and dropping nest material as a small state machine.
 * BeginBehavior settles on a nest and a first piece, EnterState does the one-time work of a state,
 * and Update polls for the condition that leads to the next one. Each drop selects a new piece;
 * when none can be had, SleepOnNestBehavior takes over. The lists of nests and pieces are filled
 * in the constructor and kept current by EnclosureChanged. A chosen piece can carry an in-use
 * mark, a pathfinder ignore entry and ignored nest collisions, which ReleaseCurrentMaterial undoes
 * together.
 */
#include "world/care/build_nest_behavior.h"

#include <algorithm>
#include <limits>

#include "engine/core/random.h"
#include "engine/physics/circle_collider2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/amoeba_nest_item.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/nest_material_item.h"
#include "world/care/sleep_on_nest_behavior.h"
#include "world/playground/picked_up_items.h"

using engine::Vector2;
using engine::Vector3;
using State = BuildNestBehavior::NestState;

// Only "cur", "fri" and "moo" get a weight. The table is a function-local static, so the pointer
// given to SetSelectionWeights stays valid for every instance.
const BuildNestBehavior::SelectionWeights& BuildNestBehavior::selectionWeightsTable() {
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 1, 0, 1, 0, 1, 0, 0, 0});
    return table;
}
const BuildNestBehavior::StateUnits& BuildNestBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"moo", 1.0f}, {"bor", -0.5f}};
    return table;
}

BuildNestBehavior::BuildNestBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Build Nest");
    escapeIfMinimalMovementExceeds = -1;
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    Enclosure* home = enclosure();
    if (!home) return;
    home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded);
    home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
    // Seeds the lists with what already stands in the enclosure. Later changes come through
    // EnclosureChanged, whose none_of checks keep an item from being listed twice.
    for (AmoebaNestItem* nest : home->GetItemsInEnclosure<AmoebaNestItem>()) allNests.emplace_back(nest);
    for (NestMaterialItem* piece : home->GetItemsInEnclosure<NestMaterialItem>())
        allMaterial.emplace_back(piece);
}

// Changing to another piece or to null first takes back the pathfinder entry made at pickup, while
// the old pointer is still at hand. Setting the same piece again leaves the entry alone. The
// in-use mark is not touched here; ReleaseCurrentMaterial removes it.
void BuildNestBehavior::setCurrentMaterial(NestMaterialItem* material) {
    NestMaterialItem* old = _currentMaterial.get();
    if (old && old != material)
        if (AmoebaController* controller = amoebaController())
            if (PathFinder* finder = controller->pathFinder()) finder->RemoveIgnoreTarget(&old->gameObject());
    _currentMaterial = engine::Ref<NestMaterialItem>(material);
}

// Only nests are checked. With a nest but no free material the base weight still stands, and
// BeginBehavior then ends the behaviour at once.
float BuildNestBehavior::GetSelectionWeight() {
    CareBehavior::DropDead(allNests);
    if (allNests.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

// Only the pickup passes create as true. The other callers treat a missing component as "nothing
// held", so asking never adds one.
PickedUpItems* BuildNestBehavior::HeadHolds(bool create) {
    AmoebaSphere* head = headSphere();
    if (!head) return nullptr;
    PickedUpItems* holds = head->gameObject().GetComponent<PickedUpItems>();
    if (!holds && create) holds = &head->gameObject().AddComponent<PickedUpItems>();
    return holds;
}

void BuildNestBehavior::CancelIgnoreCollisionsWithNest() {
    NestMaterialItem* piece = currentMaterial();
    AmoebaNestItem* nest = amoebaNest.get();
    if (piece && nest) piece->CancelIgnoreCollisionsWithNest(*nest);
}

// The order matters: cancelling the ignored collisions needs both the current piece and
// amoebaNest, so it comes before the piece is cleared, and callers must reset amoebaNest only
// afterwards.
void BuildNestBehavior::ReleaseCurrentMaterial() {
    CancelIgnoreCollisionsWithNest();
    if (NestMaterialItem* piece = currentMaterial())
        if (AmoebaMaker* maker = amoebaMaker()) piece->RemoveInUse(*maker);
    setCurrentMaterial(nullptr);
}

// Lets go of the old piece before any check, so a false return always means there is no current
// piece. A true return means the new piece is set and marked in use by this amoeba.
bool BuildNestBehavior::SelectNewMaterial() {
    ReleaseCurrentMaterial();
    AmoebaMaker* maker = amoebaMaker();
    AmoebaNestItem* nest = amoebaNest.get();
    AmoebaSphere* head = headSphere();
    if (!maker || !nest || !nest->CanAcceptMaterial() || !head) return false;
    CareBehavior::DropDead(allMaterial);
    NestMaterialItem* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const Vector3 at = head->transform().position();
    for (const auto& ref : allMaterial) {
        NestMaterialItem* piece = ref.get();
        if (!piece || piece->BelongsToNest() || !piece->CanUse(*maker)) continue;
        const float d = CareMath::PlanarSqrDistance(piece->transform().position(), at);
        // Squared distances are enough for comparing. Of pieces at 9 and 4 the second wins, and on
        // a tie the one listed first stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = piece;
        }
    }
    if (!best) return false;
    setCurrentMaterial(best);
    best->AddInUse(*maker);
    return true;
}

// Serves both after a drop and after a lost piece. A full nest and a lack of free pieces end the
// same way, with the amoeba going to sleep on amoebaNest.
void BuildNestBehavior::SelectNewMaterialAndState() {
    if (SelectNewMaterial()) {
        EnterState(State::MoveToMaterial);
        return;
    }
    behaviorManager.ReplaceActiveBehaviors<SleepOnNestBehavior>(
        false, static_cast<PlaygroundItem*>(amoebaNest.get()), true);
}

// Having no piece counts as dropped, so a piece removed from the enclosure and one torn from the
// grip are recovered from alike. A false result guarantees that currentMaterial() is not null,
// which the carrying branch of Update relies on.
bool BuildNestBehavior::HasDroppedMaterial() {
    NestMaterialItem* piece = currentMaterial();
    if (!piece) return true;
    PickedUpItems* holds = HeadHolds(false);
    return !holds || !holds->IsPickedUp(piece->rb.get());
}

void BuildNestBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    AmoebaMaker* maker = amoebaMaker();
    BehaviorSessionInfo* session = currentSessionInfo();
    PlaygroundItem* param = session ? session->parameters.playgroundItemParam.get() : nullptr;
    amoebaNest = engine::Ref<AmoebaNestItem>(dynamic_cast<AmoebaNestItem*>(param));
    // The parameter may be a nest, a piece of material or nothing. Without a nest that accepts
    // material, the search starts at a random index and wraps round, so the first nest is not
    // always favoured: with 3 nests and start 2 the order is 2, 0, 1.
    if (maker && (!amoebaNest.get() || !amoebaNest->CanAcceptMaterial())) {
        amoebaNest.reset();
        CareBehavior::DropDead(allNests);
        const int count = int(allNests.size());
        const int start = count > 0 ? engine::Random::Range(0, count) : 0;
        for (int i = 0; i < count; ++i) {
            AmoebaNestItem* nest = allNests[size_t((start + i) % count)].get();
            if (nest && nest->CanUse(*maker) && nest->CanAcceptMaterial()) {
                amoebaNest = engine::Ref<AmoebaNestItem>(nest);
                break;
            }
        }
    }
    if (!maker || !amoebaNest.get()) {
        EndBehavior();
        return;
    }
    // The same parameter is now tried as material. A free piece named by the caller is taken even
    // if a nearer one exists; otherwise the nearest is selected.
    auto* piece = dynamic_cast<NestMaterialItem*>(param);
    if (!piece || piece->BelongsToNest() || !piece->CanUse(*maker)) {
        SelectNewMaterial();
    } else {
        setCurrentMaterial(piece);
        piece->AddInUse(*maker);
    }
    if (currentMaterial())
        EnterState(State::MoveToMaterial);
    else
        EndBehavior();
}

void BuildNestBehavior::EnterState(State state) {
    currentState = state;
    AmoebaMaker* maker = amoebaMaker();
    AmoebaSphere* head = headSphere();
    AmoebaController* controller = amoebaController();
    PathFinder* finder = controller ? controller->pathFinder() : nullptr;
    switch (state) {
        case State::MoveToMaterial:
            StartAutoEndBehavior(-1);
            if (!currentMaterial()) SelectNewMaterial();
            if (!currentMaterial()) EndBehavior();
            break;
        case State::PickUpMaterial: {
            BehaviorSessionInfo* session = currentSessionInfo();
            if (session && session->parameters.userInitiated)
                UseDefaultPlayerInteractionMultipliers();
            else
                ResetAwardUnitsPerSecondMultipliers();
            // Awarding is started at the pickup, after the multipliers for a player's request or
            // the ordinary ones have been chosen.
            StartAwardingStateUnits();
            if (head) head->EndMoveTo(false);
            NestMaterialItem* piece = currentMaterial();
            PickedUpItems* holds = HeadHolds(true);
            if (piece && maker && piece->IsInUseByAmoeba(*maker) && holds && head) {
                // The held piece travels right at the head, so the pathfinder must not treat it as
                // an obstacle. setCurrentMaterial takes the entry back when the piece changes.
                if (finder) finder->AddIgnoreTarget(&piece->gameObject());
                // The head's grip point lies one collider radius out along x, for example (5, 0)
                // for radius 5. Without a collider it falls back to (0, 0).
                const float headRadius = head->circleCollider() ? head->circleCollider()->radius() : 0.0f;
                const Vector3 grip = piece->PickupTargetPosition(*maker, true);
                holds->PickupItem(piece, piece->rb.get(), Vector2(headRadius, 0), Vector2(grip.x, grip.y),
                                  true, -1, breakForce, false, true);
            } else {
                EndBehavior();
            }
            break;
        }
        case State::MoveToNestWhileCarrying: {
            // Only the carry gets a drawn duration, 10 to 15; walking to the material and
            // positioning pass -1.
            StartAutoEndBehavior(moveToNestWhileCarryingDuration.RandomValueInRange());
            AmoebaNestItem* nest = amoebaNest.get();
            // The drop distance is a random 0.25 to 0.6 of the nest radius, kept squared for the
            // test in Update. With radius 100 and a draw of 0.5, d is 50 and 2500 is stored.
            const float d = distanceFromCenterToDrop.RandomValueInRange() * (nest ? nest->Radius() : 0.0f);
            distanceSqrFromCenterToDrop = d * d;
            // The drop point lies inside the nest radius, so the piece must be able to pass over
            // the nest instead of bumping into it.
            if (NestMaterialItem* piece = currentMaterial(); piece && nest)
                piece->IgnoreCollisionsWithNest(*nest);
            if (nest) CareBehavior::HeadToObject(head, &nest->gameObject());
            break;
        }
        case State::PositionOnNest:
            StartAutoEndBehavior(-1);
            if (head) head->EndMoveTo(false);
            break;
        case State::DropOnNest: {
            if (head) head->EndMoveTo(false);
            if (PickedUpItems* holds = HeadHolds(false)) holds->DropAllItems();
            CareBehavior::PlayShortEffortSound(maker);
            NestMaterialItem* piece = currentMaterial();
            AmoebaNestItem* nest = amoebaNest.get();
            if (nest && piece) {
                if (finder) finder->RemoveIgnoreTarget(&piece->gameObject());
                // Taken off the list before joining the nest, so that it cannot be selected again;
                // it is put back below if the nest did not take it.
                std::erase_if(allMaterial,
                              [&](const engine::Ref<NestMaterialItem>& r) { return r.get() == piece; });
                // The count tells whether the piece was accepted: going from 7 to 8 means it
                // joined, staying at 7 means it did not.
                const int before = nest->numberOfMaterials;
                nest->MakePartOfNest(*piece);
                if (nest->numberOfMaterials == before) {
                    // Another amoeba filled the nest meanwhile: the piece stays where it fell.
                    piece->CancelIgnoreCollisionsWithNest(*nest);
                    if (maker) piece->RemoveInUse(*maker);
                    allMaterial.emplace_back(piece);
                }
                setCurrentMaterial(nullptr);
            } else if (piece) {
                // There is no nest left to join, so the piece is just freed for use again.
                ReleaseCurrentMaterial();
            }
            // This leaves the state straight away, either through a nested
            // EnterState(MoveToMaterial) or by handing over to sleep, which is why Update has
            // nothing to do for DropOnNest.
            SelectNewMaterialAndState();
            break;
        }
    }
}

void BuildNestBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    AmoebaMaker* maker = amoebaMaker();
    AmoebaSphere* head = headSphere();
    if (!maker || !head) return;
    switch (currentState) {
        case State::MoveToMaterial: {
            NestMaterialItem* piece = currentMaterial();
            if (!piece) {
                SelectNewMaterialAndState();
                break;
            }
            // The target is worked out anew on each call because the piece can move meanwhile. The
            // limit of 16 is squared, so the pickup starts within 4 units.
            const Vector3 target = piece->PickupTargetPosition(*maker, false);
            CareBehavior::HeadToPosition(head, target);
            if (CareMath::PlanarSqrDistance(head->transform().position(), target) < sqrDistanceAtTarget)
                EnterState(State::PickUpMaterial);
            break;
        }
        case State::PickUpMaterial: {
            if (HasDroppedMaterial()) {
                SelectNewMaterialAndState();
                break;
            }
            NestMaterialItem* material = currentMaterial();
            PickedUpItems* holds = HeadHolds(false);
            if (holds && material && holds->HasFinishedPickup(material->rb.get()))
                EnterState(State::MoveToNestWhileCarrying);
            break;
        }
        case State::MoveToNestWhileCarrying: {
            if (HasDroppedMaterial()) {
                SelectNewMaterialAndState();
                break;
            }
            AmoebaNestItem* nest = amoebaNest.get();
            // Measured from the piece and not from the head, since it is the piece that has to end
            // up within the drop distance.
            if (nest &&
                CareMath::PlanarSqrDistance(currentMaterial()->transform().position(),
                                            nest->transform().position()) < distanceSqrFromCenterToDrop)
                EnterState(State::PositionOnNest);
            break;
        }
        case State::PositionOnNest:
            // The head's move was ended on entering this state, so the drop comes one Update
            // later, and only if the piece is still held.
            if (HasDroppedMaterial())
                SelectNewMaterialAndState();
            else
                EnterState(State::DropOnNest);
            break;
        case State::DropOnNest:
            break;
    }
}

void BuildNestBehavior::EndBehavior() {
    BaseBehavior::EndBehavior();
    // The cleanup waits until the base class no longer reports the behaviour as running.
    if (IsRunning()) return;
    ReleaseCurrentMaterial();
    amoebaNest.reset();
    if (PickedUpItems* holds = HeadHolds(false)) holds->DropAllItems();
}

void BuildNestBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    const bool removed = type == Enclosure::ChangeListenerType::ItemRemoved;
    if (auto* nest = dynamic_cast<AmoebaNestItem*>(item)) {
        CareBehavior::DropDead(allNests);
        if (removed) {
            std::erase_if(allNests, [&](const engine::Ref<AmoebaNestItem>& r) { return r.get() == nest; });
            if (nest == amoebaNest.get()) {
                // Has to happen before the reset: once amoebaNest is empty, EndBehavior can no
                // longer find the nest to cancel the collisions with.
                CancelIgnoreCollisionsWithNest();
                amoebaNest.reset();
                if (IsRunning()) EndBehavior();
            }
        } else if (std::none_of(allNests.begin(), allNests.end(),
                                [&](const auto& r) { return r.get() == nest; })) {
            allNests.emplace_back(nest);
        }
    } else if (auto* piece = dynamic_cast<NestMaterialItem*>(item)) {
        CareBehavior::DropDead(allMaterial);
        if (removed) {
            std::erase_if(allMaterial,
                          [&](const engine::Ref<NestMaterialItem>& r) { return r.get() == piece; });
            // The behaviour carries on. The next Update finds no piece and selects another one or
            // goes to sleep.
            if (piece == currentMaterial()) setCurrentMaterial(nullptr);
        } else if (std::none_of(allMaterial.begin(), allMaterial.end(),
                                [&](const auto& r) { return r.get() == piece; })) {
            allMaterial.emplace_back(piece);
        }
    }
}
