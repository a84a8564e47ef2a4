#pragma once
// "Aquarium": an amoeba feeds the fish. It fetches a free pellet lying in the playground, or
// crawls to the feeder, pokes it with its head, backs off and waits for the pellet it pushes out;
// it picks the pellet up on the rim of its head, crawls to a spot outside one side of the tank,
// pushes its head in over the edge (weak springs to the tank switch off the contact between head,
// body and tank), lets the pellet go in the water, backs out and watches the fish eat. Then it
// usually feeds again.

#include <memory>
#include <vector>

#include "activities/toys/aquarium/aquarium/fish_aquarium_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/physics/spring_joint2d.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class AquariumBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class AquariumState : int {
        PrepareFeeder = 0,
        PokeFeeder = 1,
        BackupAfterPokeFeeder = 2,
        WaitForFeeder = 3,
        PickUpFood = 4,
        BackupAfterPickupFood = 5,
        PrepareToFeed = 6,
        FeedFish = 7,
        BackupAfterFeeding = 8,
        WatchFeed = 9
    };

    static constexpr float maxSqrDistanceToTarget = 16;
    static constexpr float feedAgainProbability = 0.7f;
    static constexpr float jointFrequency = 0.0001f;
    static constexpr float jointDampingRatio = 0.0001f;

    explicit AquariumBehavior(BehaviorManager& manager);

    engine::Ref<FishAquariumItem> aquarium;
    std::vector<engine::Ref<FishAquariumItem>> allAquariums;
    std::vector<engine::Ref<engine::SpringJoint2D>> collisionJoints;
    // While the head pushes in over the edge, the carried pellet passes the tank's colliders too:
    // the pellet's collider and the tank colliders it ignores until the joints go.
    engine::Ref<engine::Collider2D> passingPellet;
    std::vector<engine::Ref<engine::Collider2D>> passedTankColliders;
    // The carried pellet rides on the rim of the head, inside the outline of the amoeba's own body:
    // it passes that outline (the pellet's collider and the outline colliders it ignores until it
    // is let go), or it would push against its carrier, and the head with it.
    engine::Ref<engine::Collider2D> carriedPellet;
    std::vector<engine::Ref<engine::Collider2D>> passedBodyColliders;
    AquariumState currentState = AquariumState::PrepareFeeder;
    float currentRemain = 0;
    engine::Ref<FishFoodItem> lastDispensedFood;
    engine::Ref<FishFoodItem> pickupFood;
    engine::Ref<BackupMovement> backupMovement;
    engine::Vector3 backupAfterFeedingDirection{0.0f};
    bool foodAlreadyInPlayground = false;
    FloatRange backupAfterPokeDuration{0.6f, 0.9f};
    FloatRange waitForFeederDuration{1.5f, 2};
    FloatRange backupAfterPickupFoodDuration{0, 0};
    FloatRange dropFoodDuration{2, 2.5f};
    FloatRange backupAfterFeedingDuration{0.25f, 0.7f};
    FloatRange watchFeedDuration{6, 10};
    float reattemptPokeProbability = 0.7f;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    void HandleSphereTrigger(AmoebaSphere& originatingSphere, engine::Collider2D& collider,
                             bool onMainBody) override;

    void InitiateToPickupFood();
    void StartState(AquariumState state);
    void UpdateCurrentState();
    void DropFood();
    void AttachJoints();
    void AttachJoint(engine::GameObject& obj, engine::Rigidbody2D* connectedBody);
    void DetachJoints();

private:
    void Crawl(engine::Vector3 target);
    // Keeps the carried pellet on the head's rim on the side towards `target`: the head that
    // pushes in over the tank's edge carries the pellet in ahead of it, also when it came to the
    // tank facing away from it and backs in.
    void HoldPelletTowards(engine::Vector3 target);
    // The carried pellet passes the outline of the amoeba's body (`pass`), or meets it again.
    void PassOwnBody(bool pass);
    void AwardingOn();
    void WatchdogsOn();
    void BackupStart(const FloatRange& duration);
    void EndBackup();
};
