#pragma once
// "Care Egg": the amoeba tends an egg that lies in an egg nest. It approaches the egg and then
// does a random series of short actions: pushing the egg with its head, rubbing its head against
// the egg's sides, poking it gently, or sitting on it (backing its body over the egg, wagging its
// tail, often dozing off). An egg out of its nest is first pushed back; an egg ready to hatch
// sends the amoeba away.

#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/enclosure/enclosure.h"

class CareForEggBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    enum class CareState {
        None = 0,
        Approach = 1,
        LeaveUntilNoIgnoreAmoeba = 2,
        RepositionForAction = 3,
        PushEgg = 4,
        RubHead = 5,
        GentlePoke = 6,
        RubSide = 7,
        Cuddle = 8,
        ApproachToSitOnEgg = 9,
        TurnToSitOnEgg = 10,
        BackupToSitOnEgg = 11,
        SitOnEgg = 12,
        SleepOnEgg = 13
    };
    using FloatRange = Range::FloatRange;

    explicit CareForEggBehavior(BehaviorManager& manager);

    static constexpr float sleepMassMultiplier = 20, sleepDragMultiplier = 20;
    static constexpr float selectionWeightMultiplier = 3;
    engine::Ref<EggItem> currentEgg;
    std::vector<engine::Ref<EggNestItem>> allNests;
    std::vector<engine::Ref<EggItem>> allEggs;
    static constexpr float sqrDistanceToTarget = 25;
    engine::Ref<BackupMovement> backupMovement;
    engine::Ref<ShiftCenterMovement> shiftCenterMovement;
    float totalRemain = 0;
    std::vector<CareState> actionStates{CareState::PushEgg,           CareState::RubHead,
                                        CareState::RubHead,           CareState::RubHead,
                                        CareState::GentlePoke,        CareState::GentlePoke,
                                        CareState::GentlePoke,        CareState::ApproachToSitOnEgg,
                                        CareState::ApproachToSitOnEgg};
    CareState currentState = CareState::None;
    float currentRemain = -1, subCurrentRemain = -1;
    float movementForce = 0;
    static constexpr float maxBackupDuration = 4;
    FloatRange rubHeadDirectionDuration{0.25f, 0.5f}, rubHeadForceRange{0.5f, 1};
    bool rubHeadToRight = false;
    FloatRange pokeDirectionDuration{0.25f, 0.5f}, pokeForceRange{0.5f, 1};
    bool pokeForward = false;
    FloatRange actionDuration{3, 5}, totalDuration{15, 30}, sitOnEggDuration{8, 15},
        sitOnEggWagTailWait{0, 8}, sitOnEggWagTailDuration{1, 2}, sleepOnEggDuration{10, 25};
    static constexpr float sitOnEggSleepProb = 0.75f;
    float timeToSleepRemain = -1;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    EggNestItem* CurrentEggNest() const;
    bool IsEggCanShake() const;

    // The random action: never sitting on an egg that can shake.
    CareState RandomAction(int index) const;
    void SelectRandomAction();
    void EnterState(CareState state);

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return false; }
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

private:
    void HandOver();
    void MoveToEgg();
    bool HandleLeaveUntilNoIgnoreAmoeba();
    bool SetBackupTarget();
    bool ActionTimer(float dt);
    void DistanceCheck();
    void ResetHeadAndTail(float mass, float drag);
};
