/*
 * Makes an amoeba feed the fish: it picks up a loose pellet or presses the feeder for one, carries
 * it to the tank, drops it in, backs away, watches, and may start again. StartState does the work
 * of entering a state, and UpdateCurrentState checks distances and timers each frame. Touching the
 * feeder and touching the pellet are instead reported by the two contact handlers, which move the
 * states on. The states share one timer and one backup movement, so each sets its own on entry.
 * EndBehavior undoes the joints and ignored collisions, whatever state it is called from.
 */
#include "activities/toys/aquarium/aquarium/aquarium_behavior.h"

#include <limits>

#include "base/shell/constants/global_layers.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"
#include "world/playground/picked_up_items.h"

using engine::Vector2;
using engine::Vector3;
using State = AquariumBehavior::AquariumState;
using Movement = AmoebaSphere::LocalMovement;

// The values follow the order of the names below: cur, fri, moo and str weigh 1, bor 0.5 and the
// rest 0. The table is static, so the pointer handed over in the constructor stays valid.
const AquariumBehavior::SelectionWeights& AquariumBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 1, 0, 1, 0, 1, 0, 1, 0.5f});
    return table;
}

const AquariumBehavior::StateUnits& AquariumBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{
        {"cur", 1.0f}, {"fri", 1.0f}, {"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

AquariumBehavior::AquariumBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Aquarium");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    // The listeners report tanks that come and go later; the loop adds those already standing in
    // the enclosure.
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<FishAquariumItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<FishAquariumItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (FishAquariumItem* tank : home->GetItemsInEnclosure<FishAquariumItem>())
            allAquariums.emplace_back(tank);
    }
}

void AquariumBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void AquariumBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    // Compares the exact type, so an item of a derived class is passed over. The static cast below
    // relies on this test.
    if (!item || typeid(*item) != typeid(FishAquariumItem)) return;
    auto* tank = static_cast<FishAquariumItem*>(item);
    // The tank is taken out even when it is being added, so it can never be listed twice.
    // References to destroyed tanks go at the same time.
    std::erase_if(allAquariums, [&](const auto& r) { return !r.get() || r.get() == tank; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allAquariums.emplace_back(tank);
}

float AquariumBehavior::GetSelectionWeight() {
    std::erase_if(allAquariums, [](const auto& r) { return !r.get(); });
    // With no tank left the weight is zero, whatever the amoeba's needs.
    if (allAquariums.empty()) return 0;
    return CalculateCurrentSelectionWeight();
}

// ---- Begin and end

void AquariumBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    AmoebaMaker* self = amoebaMaker();
    BehaviorSessionInfo* session = currentSessionInfo();
    // A tank named by the session comes first. Another kind of item, or none, gives null here and
    // leads to the random choice below.
    aquarium =
        dynamic_cast<FishAquariumItem*>(session ? session->parameters.playgroundItemParam.get() : nullptr);
    std::erase_if(allAquariums, [](const auto& r) { return !r.get(); });
    FishAquariumItem* tank = aquarium.get();
    if ((!tank || !self || !tank->CanUse(*self)) && !allAquariums.empty()) {
        // Only one random tank is tried. If that one cannot be used either, the behaviour ends,
        // even if a third tank is free.
        aquarium = allAquariums[size_t(engine::Random::Range(0, int(allAquariums.size())))].get();
        tank = aquarium.get();
    }
    if (!tank || !self || !tank->CanUse(*self)) {
        // Cleared before EndBehavior, which would otherwise call RemoveInUse on a tank this amoeba
        // never marked as in use.
        aquarium = {};
        EndBehavior();
        return;
    }
    // Pellets remembered from an earlier session must not be taken for this one's.
    lastDispensedFood = {};
    pickupFood = {};
    // EndBehavior makes the matching RemoveInUse call, for as long as the aquarium reference is
    // set.
    tank->AddInUse(*self);
    tank->AddFeedingAmoeba(*self);
    if (session && session->parameters.userInitiated)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
    InitiateToPickupFood();
}

void AquariumBehavior::EndBehavior() {
    AmoebaMaker* self = amoebaMaker();
    if (FishAquariumItem* tank = aquarium.get(); tank && self) tank->RemoveInUse(*self);
    aquarium = {};
    // The pellet is let go while pickupFood still points to it; clearing that reference first
    // would leave it in the head's hold.
    DropFood();
    PassOwnBody(false);
    pickupFood = {};
    if (AmoebaController* controller = amoebaController())
        if (PathFinder* finder = controller->pathFinder()) finder->useDirectPath = false;
    if (AmoebaSphere* head = headSphere()) {
        head->headLookObject = {};
        head->EndAllLocalMovements();
        head->EndMoveTo(false);
    }
    backupMovement = {};
    DetachJoints();
    BaseBehavior::EndBehavior();
}

void AquariumBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    // The tank can disappear in the middle of a session, and EndBehavior accepts an empty
    // reference.
    if (!aquarium.get()) {
        EndBehavior();
        return;
    }
    UpdateCurrentState();
}

// ---- Pellets

void AquariumBehavior::InitiateToPickupFood() {
    foodAlreadyInPlayground = false;
    FishAquariumItem* tank = aquarium.get();
    FishFoodItem* nearest = nullptr;
    // Starts at infinity so that the first pellet that qualifies is taken, and a later one
    // replaces it only if it is nearer. Squared distances are enough for comparing.
    float best = std::numeric_limits<float>::infinity();
    if (tank)
        for (const auto& ref : tank->GetAllExistingFood()) {
            FishFoodItem* pellet = ref.get();
            if (!pellet || !pellet->gameObject().activeInHierarchy()) continue;
            // Pellets already in the water, or held by an amoeba, are not up for collection.
            if (pellet->IsContainedInAquarium() || pellet->IsPickedUp()) continue;
            const float d = SqrMagnitudeToPosition(pellet->transform().position());
            if (d < best) {
                best = d;
                nearest = pellet;
            }
        }
    if (nearest) {
        // Must be set before the state starts: it tells PickUpFood to keep this pellet and not
        // replace it with the tank's last dispensed one.
        foodAlreadyInPlayground = true;
        pickupFood = nearest;
        StartState(State::PickUpFood);
    } else {
        StartState(State::PrepareFeeder);
    }
}

void AquariumBehavior::DropFood() {
    // Lets go of the pellet but leaves pickupFood set, because FeedFish hands the same pellet to
    // the tank afterwards and WatchFeed looks at it. With no pellet nothing happens, not even the
    // sound.
    FishFoodItem* pellet = pickupFood.get();
    if (!pellet) return;
    if (AmoebaSphere* head = headSphere())
        if (PickedUpItems* holds = head->gameObject().GetComponent<PickedUpItems>())
            holds->DropItem(pellet->rb.get());
    pellet->SetIsPickedUp(false);
    PassOwnBody(false);
    if (AmoebaMaker* self = amoebaMaker()) self->PlayShortEffortSound();
}

void AquariumBehavior::PassOwnBody(bool pass) {
    // Each call first undoes the previous one, from the stored pellet and list, so repeated calls
    // leave no pair ignored by mistake. It does not use pickupFood for this, as that may already
    // point to another pellet.
    if (engine::Collider2D* pellet = carriedPellet.get())
        for (const auto& ref : passedBodyColliders)
            if (engine::Collider2D* outline = ref.get())
                engine::Physics2D::IgnoreCollision(*pellet, *outline, false);
    carriedPellet.reset();
    passedBodyColliders.clear();
    FishFoodItem* food = pickupFood.get();
    engine::Collider2D* pellet = food ? food->collider.get() : nullptr;
    AmoebaController* controller = amoebaController();
    if (!pass || !pellet || !controller) return;
    // From here the held pellet and the amoeba's own outline no longer push on each other.
    carriedPellet = pellet;
    for (engine::Collider2D* outline : controller->gameObject().GetComponents<engine::Collider2D>()) {
        // Only the pairs that met: those already ignored stay as they were.
        if (outline->isTrigger() || engine::Physics2D::GetIgnoreCollision(*pellet, *outline)) continue;
        engine::Physics2D::IgnoreCollision(*pellet, *outline, true);
        passedBodyColliders.emplace_back(outline);
    }
}

void AquariumBehavior::HoldPelletTowards(Vector3 target) {
    FishFoodItem* pellet = pickupFood.get();
    AmoebaSphere* head = headSphere();
    PickedUpItems* holds = head ? head->gameObject().GetComponent<PickedUpItems>() : nullptr;
    if (!pellet || !holds || !head->circleCollider()) return;
    // The anchor is set in the head's own axes, so the direction to the target is turned into them
    // first.
    const Vector3 toward = head->transform().InverseTransformDirection(target - head->transform().position());
    const Vector2 planar(toward.x, toward.y);
    const float length = std::sqrt(planar.x * planar.x + planar.y * planar.y);
    // A target exactly at the head's centre gives no direction, and the division below would be by
    // zero. Otherwise the direction is scaled to the rim: (3, 4) has length 5, and with a radius
    // of 0.5 the anchor becomes (0.3, 0.4).
    if (length <= 0) return;
    // The hold eases the pellet round to its new place on the rim.
    for (const auto& hold : holds->pickedUpItems)
        if (hold->pickedUpRB.get() == pellet->rb.get() && hold->UsingFixedJoint())
            hold->anchorTarget = planar / length * head->circleCollider()->radius();
}

// ---- Joints

void AquariumBehavior::AttachJoints() {
    // Removes any earlier set first, so the lists below describe just one set of joints and walls.
    DetachJoints();
    FishAquariumItem* tank = aquarium.get();
    engine::BoxCollider2D* box = tank ? tank->fullCollider.get() : nullptr;
    engine::Rigidbody2D* body = box ? box->gameObject().GetComponent<engine::Rigidbody2D>() : nullptr;
    AmoebaSphere* head = headSphere();
    // The head gets its joint here in either case, which is why the loop over the spheres at the
    // end leaves it out.
    if (head) AttachJoint(head->gameObject(), body);
    // The carried pellet, ahead of the head, goes in over the edge with it: held against the
    // tank's walls it would stay outside, and be pushed off when let go.
    if (FishFoodItem* pellet = pickupFood.get(); pellet && pellet->collider.get() && tank) {
        // Kept apart from pickupFood because EndBehavior clears that reference before it calls
        // DetachJoints, which still needs the collider to restore the collisions.
        passingPellet = pellet->collider.get();
        for (engine::Collider2D* wall :
             tank->gameObject().GetComponentsInChildren<engine::Collider2D>(true)) {
            engine::Physics2D::IgnoreCollision(*pellet->collider.get(), *wall, true);
            passedTankColliders.emplace_back(wall);
        }
    }
    AmoebaController* controller = amoebaController();
    if (!controller) return;
    // The amoeba's body: its controller's object when that has a body of its own, and else (as in
    // this game, where the body is its chain of spheres) every sphere behind the head.
    if (controller->gameObject().GetComponent<engine::Rigidbody2D>()) {
        // One joint on the controller's own body is enough, so the spheres are not joined one by
        // one.
        AttachJoint(controller->gameObject(), body);
        return;
    }
    for (const auto& ref : controller->spheres())
        if (AmoebaSphere* sphere = ref.get(); sphere && sphere != head)
            AttachJoint(sphere->gameObject(), body);
}

void AquariumBehavior::AttachJoint(engine::GameObject& obj, engine::Rigidbody2D* connectedBody) {
    auto& joint = obj.AddComponent<engine::SpringJoint2D>();
    // With collision off, the two joined bodies do not collide, so the amoeba can reach in over
    // the tank's edge. Frequency and damping shape the spring that comes with it.
    joint.setEnableCollision(false);
    joint.setConnectedBody(connectedBody);
    joint.setFrequency(jointFrequency);
    joint.setDampingRatio(jointDampingRatio);
    collisionJoints.emplace_back(&joint);
}

void AquariumBehavior::DetachJoints() {
    // Joints, pellet or walls may have been destroyed since they were listed, so each reference is
    // tested. With nothing attached the whole method has no effect.
    for (const auto& ref : collisionJoints)
        if (engine::SpringJoint2D* joint = ref.get()) engine::Destroy(*joint);
    collisionJoints.clear();
    if (engine::Collider2D* pellet = passingPellet.get())
        for (const auto& ref : passedTankColliders)
            if (engine::Collider2D* wall = ref.get())
                engine::Physics2D::IgnoreCollision(*pellet, *wall, false);
    passingPellet.reset();
    passedTankColliders.clear();
}

// ---- Contacts

void AquariumBehavior::HandleSphereTrigger(AmoebaSphere& originatingSphere, engine::Collider2D& collider,
                                           bool) {
    // This contact is the way out of PokeFeeder, since the update there only keeps crawling. The
    // state changes at once, so further contacts during the same press are turned away by this
    // test.
    if (currentState != State::PokeFeeder || !IsRunning()) return;
    FishAquariumItem* tank = aquarium.get();
    // Only the head's touch on this tank's feeder counts; the spheres behind it may brush past
    // without pressing.
    if (!tank || &collider != tank->feeder.get() || &originatingSphere != headSphere()) return;
    StartState(State::BackupAfterPokeFeeder);
    if (AmoebaMaker* self = amoebaMaker()) self->PlayShortEffortSound();
}

void AquariumBehavior::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                             const engine::Collision2D& collision, bool, bool) {
    if (currentState != State::PickUpFood || !IsRunning()) return;
    FishFoodItem* pellet = pickupFood.get();
    AmoebaSphere* head = headSphere();
    // Only the chosen pellet is picked up. Bumping into another one, or touching this one with a
    // body sphere, changes nothing.
    if (!pellet || &originatingSphere != head || collision.gameObject() != &pellet->gameObject()) return;
    PickedUpItems* holds = head->gameObject().GetComponent<PickedUpItems>();
    // Added at the first pickup and found again at later ones.
    if (!holds) holds = &head->gameObject().AddComponent<PickedUpItems>();
    const float radius = head->circleCollider() ? head->circleCollider()->radius() : 0.0f;
    // On the rim, straight ahead of the head.
    holds->PickupItem(pellet, pellet->rb.get(), Vector2(radius, 0), Vector2(0.0f), true,
                      engine::Layers::NameToLayer(GlobalLayers::Inert), -1, false, true);
    // Marks the pellet as taken, so InitiateToPickupFood passes over it when other amoebas search.
    pellet->SetIsPickedUp(true);
    PassOwnBody(true);
    if (FishAquariumItem* tank = aquarium.get())
        if (AmoebaMaker* self = amoebaMaker()) tank->ResetFeedingAmoeba(*self);
    StartState(State::BackupAfterPickupFood);
}

// ---- States

void AquariumBehavior::Crawl(Vector3 target) {
    // The walking states call this every frame with a freshly computed target, so the head follows
    // if the tank's position for it changes.
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(target, true, -1, AmoebaSphere::LocomotionStyle::InchWorm, true);
}

void AquariumBehavior::AwardingOn() {
    // Used by states in which the amoeba may rightly stay in one place, so neither the time limit
    // nor the check for too little movement may cut them short.
    StartAwardingStateUnits();
    IgnoreAutoEndBehavior();
    IgnoreEscapeIfMinimalMovementExceeds();
}

void AquariumBehavior::WatchdogsOn() {
    // The counterpart for PrepareFeeder and PrepareToFeed, where the amoeba walks and could get
    // stuck. PickUpFood mixes the two: no time limit, but the movement check stays on.
    StartAutoEndBehavior(defaultAutoEndBehaviorDuration);
    StartEscapeIfMinimalMovementExceeds(-1);
}

void AquariumBehavior::BackupStart(const FloatRange& duration) {
    FixAnchors(false);
    currentRemain = duration.RandomValueInRange();
    backupMovement = {};
    if (AmoebaSphere* head = headSphere()) {
        // Ends the crawl first, so that it does not pull the head against the backup movement. If
        // the started movement is of another type the reference stays empty, and the timer alone
        // ends the state.
        head->EndMoveTo(false);
        backupMovement = dynamic_cast<BackupMovement*>(head->StartLocalMovement(Movement::BackupMovement));
    }
}

void AquariumBehavior::EndBackup() {
    if (AmoebaSphere* head = headSphere()) head->EndLocalMovement(Movement::BackupMovement);
    backupMovement = {};
}

void AquariumBehavior::StartState(AquariumState state) {
    currentState = state;
    // Put back on every change of state, before the switch, where some states start the movement
    // check with a value of their own.
    escapeIfMinimalMovementExceeds = 2;
    FishAquariumItem* tank = aquarium.get();
    AmoebaSphere* head = headSphere();
    AmoebaMaker* self = amoebaMaker();
    switch (state) {
        case State::PrepareFeeder:
            WatchdogsOn();
            foodAlreadyInPlayground = false;
            FixAnchors(false);
            break;
        case State::PokeFeeder:
            AwardingOn();
            foodAlreadyInPlayground = false;
            FixAnchors(false);
            break;
        case State::BackupAfterPokeFeeder:
            AwardingOn();
            // Noted before the request, because WaitForFeeder recognises the new pellet by its
            // being different from this one. Read afterwards, a pellet dispensed at once would
            // look like the old one.
            lastDispensedFood = tank ? tank->LastDispensedFood() : nullptr;
            if (tank) tank->RequestDispenseFood();
            BackupStart(backupAfterPokeDuration);
            break;
        case State::WaitForFeeder:
            AwardingOn();
            // Anchored, so the amoeba stays where it is while it waits.
            FixAnchors(true);
            if (head) head->EndMoveTo(false);
            currentRemain = waitForFeederDuration.RandomValueInRange();
            break;
        case State::PickUpFood:
            IgnoreAutoEndBehavior();
            StartEscapeIfMinimalMovementExceeds(2);
            FixAnchors(false);
            // A loose pellet was already chosen by InitiateToPickupFood; otherwise the one the
            // feeder has just given is taken. If there is none, the next update ends the
            // behaviour.
            if (!foodAlreadyInPlayground) pickupFood = tank ? tank->LastDispensedFood() : nullptr;
            if (FishFoodItem* pellet = pickupFood.get(); pellet && head)
                head->MoveToTargetObject(&pellet->gameObject(), Vector3(0.0f), true, -1,
                                         AmoebaSphere::LocomotionStyle::InchWorm, true);
            break;
        case State::BackupAfterPickupFood:
            AwardingOn();
            BackupStart(backupAfterPickupFoodDuration);
            break;
        case State::PrepareToFeed:
            WatchdogsOn();
            FixAnchors(false);
            if (head) head->EndMoveTo(false);
            break;
        case State::FeedFish:
            AwardingOn();
            // A limit on the reaching: when it runs out, the pellet is dropped wherever the head
            // has got to.
            currentRemain = dropFoodDuration.RandomValueInRange();
            if (AmoebaController* controller = amoebaController())
                if (PathFinder* finder = controller->pathFinder()) finder->useDirectPath = true;
            FixAnchors(false);
            if (head) head->EndMoveTo(false);
            // The joints stay through BackupAfterFeeding too, so the amoeba can also get back out
            // over the edge.
            AttachJoints();
            break;
        case State::BackupAfterFeeding:
            AwardingOn();
            FixAnchors(false);
            if (head) head->EndMoveTo(false);
            backupMovement =
                head ? dynamic_cast<BackupMovement*>(head->StartLocalMovement(Movement::BackupMovement))
                     : nullptr;
            // Read once and kept for the whole backup, whereas the other two backups ask the tank
            // for a direction every frame.
            backupAfterFeedingDirection =
                tank && self ? tank->GetOutwardDirectionForFeedingAmoeba(*self) : Vector3(0.0f);
            currentRemain = backupAfterFeedingDuration.RandomValueInRange();
            break;
        case State::WatchFeed:
            AwardingOn();
            // Done only now that the amoeba has backed away; earlier, the collisions would come
            // back while it still lay across the tank's edge.
            DetachJoints();
            FixAnchors(true);
            currentRemain = watchFeedDuration.RandomValueInRange();
            if (head) {
                if (FishFoodItem* pellet = pickupFood.get()) {
                    head->StartLocalMovement(Movement::LookAt, pellet, &pellet->gameObject());
                    head->headLookObject = &pellet->gameObject();
                }
                // Adds one of three idle movements at nearly equal odds: 0.2 gives CuriousHead,
                // 0.5 HeadBob and 0.9 WagTail.
                const float r = engine::Random::value();
                head->StartLocalMovement(r < 0.33f   ? Movement::CuriousHead
                                         : r < 0.66f ? Movement::HeadBob
                                                     : Movement::WagTail);
            }
            break;
    }
}

void AquariumBehavior::UpdateCurrentState() {
    FishAquariumItem* tank = aquarium.get();
    AmoebaMaker* self = amoebaMaker();
    AmoebaSphere* head = headSphere();
    if (!tank || !self) return;
    const float dt = engine::Time::deltaTime();
    switch (currentState) {
        case State::PrepareFeeder: {
            const Vector3 target = tank->GetPrepareFeederPosition(*self);
            // Both sides are squared distances, so no root is needed.
            if (SqrMagnitudeToPosition(target) < maxSqrDistanceToTarget)
                StartState(State::PokeFeeder);
            else
                Crawl(target);
            break;
        }
        case State::PokeFeeder:
            // Goes on pressing towards the feeder until HandleSphereTrigger reports the touch.
            Crawl(tank->GetPressFeederPosition(*self));
            break;
        case State::BackupAfterPokeFeeder:
            // The target is set 100 units ahead of the head again each frame, so it keeps moving
            // away and only the timer stops the backup.
            if (BackupMovement* backup = backupMovement.get(); backup && head)
                backup->setTargetPosition(head->transform().position() +
                                          tank->GetOutwardDirectionFromFeeder() * 100.0f);
            currentRemain -= dt;
            if (currentRemain <= 0) {
                EndBackup();
                StartState(State::WaitForFeeder);
            }
            break;
        case State::WaitForFeeder:
            // A different last pellet means that the feeder has delivered since the poke.
            if (tank->LastDispensedFood() != lastDispensedFood.get()) {
                StartState(State::PickUpFood);
                break;
            }
            currentRemain -= dt;
            if (currentRemain <= 0) {
                // If nothing came, chance decides between another poke, straight from here without
                // walking to the preparing position first, and giving up.
                if (engine::Random::value() < reattemptPokeProbability)
                    StartState(State::PokeFeeder);
                else
                    EndBehavior();
            }
            break;
        case State::PickUpFood: {
            FishFoodItem* pellet = pickupFood.get();
            // While the pellet is there the head is still on its way to it. If it goes, a loose
            // one is replaced by a new search, while a dispensed one ends the behaviour.
            if (pellet && pellet->gameObject().activeInHierarchy()) break;
            if (foodAlreadyInPlayground)
                InitiateToPickupFood();
            else
                EndBehavior();
            break;
        }
        case State::BackupAfterPickupFood:
            if (BackupMovement* backup = backupMovement.get(); backup && head)
                backup->setTargetPosition(head->transform().position() +
                                          tank->GetOutwardDirectionForFeedingAmoeba(*self) * 100.0f);
            currentRemain -= dt;
            if (currentRemain <= 0) {
                EndBackup();
                StartState(State::PrepareToFeed);
            }
            break;
        case State::PrepareToFeed: {
            const Vector3 target = tank->GetPrepareToFeedPosition(*self);
            if (SqrMagnitudeToPosition(target) < maxSqrDistanceToTarget)
                StartState(State::FeedFish);
            else
                Crawl(target);
            break;
        }
        case State::FeedFish:
            currentRemain -= dt;
            // Repeated each frame, because the direction changes as the head moves and turns; the
            // pellet thus stays on the side facing the feeding point.
            HoldPelletTowards(tank->GetFeedFishPosition(*self));
            if (tank->HasReachedFeedingPosition(*self, pickupFood.get()) || currentRemain <= 0) {
                if (FishFoodItem* pellet = pickupFood.get()) {
                    // The head's hold is released first, and only then is the pellet handed to the
                    // tank. The state still moves on if the pellet has vanished.
                    DropFood();
                    tank->DropFood(*pellet);
                }
                StartState(State::BackupAfterFeeding);
            } else {
                Crawl(tank->GetFeedFishPosition(*self));
            }
            break;
        case State::BackupAfterFeeding: {
            AmoebaController* controller = amoebaController();
            AmoebaSphere* tail = controller ? controller->tail.get() : nullptr;
            // Measured from the tail and not from the head as in the other backups, 10 units along
            // the direction stored on entry.
            if (BackupMovement* backup = backupMovement.get(); backup && tail)
                backup->setTargetPosition(tail->transform().position() + backupAfterFeedingDirection * 10.0f);
            currentRemain -= dt;
            if (currentRemain <= 0) {
                EndBackup();
                StartState(State::WatchFeed);
            }
            break;
        }
        case State::WatchFeed: {
            FishFoodItem* pellet = pickupFood.get();
            currentRemain -= dt;
            // Watching ends when the pellet is gone or switched off, or when the time is up,
            // whichever comes first.
            if (!pellet || !pellet->gameObject().activeInHierarchy() || currentRemain <= 0) {
                if (engine::Random::value() < feedAgainProbability) {
                    // The old pellet and the head's gaze are cleared before the next round, or the
                    // head would go on looking at it. The new round takes a loose pellet if there
                    // is one and otherwise returns to the feeder.
                    pickupFood = {};
                    if (head) {
                        head->headLookObject = {};
                        head->EndAllLocalMovements();
                    }
                    InitiateToPickupFood();
                } else {
                    EndBehavior();
                }
            }
            break;
        }
    }
}
