#pragma once
// "Lay Egg": a grown amoeba walks to an egg nest, turns its body along the line from the nest
// outwards, backs up until its tail is over the egg spot and strains. When the player has petted
// it long enough while it strains (summed over the run) and its egg-laying skill is complete, it
// lays an egg into the nest and turns to caring for it. Every second of the activity trains the
// skill "layegg".

#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/enclosure/enclosure.h"

class LayEggBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    enum class LayState {
        None = 0,
        Approach = 1,
        RotateToLay = 2,
        CorrectAfterRotateToLay = 3,
        BackupToLay = 4,
        FailedBackupToLayPosition = 5,
        StrainToLay = 6,
        WaitToRedoStrain = 7,
        FailedToLay = 8,
        LayEgg = 9,
        WaitToEnd = 10
    };
    using FloatRange = Range::FloatRange;

    explicit LayEggBehavior(BehaviorManager& manager);

    static constexpr int minAmoebaSpheresToLayEgg = 9;
    static constexpr float updateSkillDuration = 1.0f;
    float updateSkillRemain = 1;
    static constexpr float skillDurationForEgg = 120.0f;
    engine::Ref<EggItem> layedEgg;
    float stopPurrRemain = -1;
    FloatRange stopPurrDuration{0.4f, 1.0f};
    std::vector<engine::Ref<EggNestItem>> allNests;
    std::vector<engine::Ref<EggItem>> allEggs;
    engine::Ref<EggNestItem> currentNest;
    LayState currentState = LayState::None;
    float petDurationDuringStrain = 0;
    static constexpr float minPetDurationToLayEgg = 1.5f;
    bool isPetting = false;
    bool wasPetting = false;
    static constexpr float skillPetMul = 1.5f;
    float currentRemain = 0;
    engine::Ref<AlignAxisMovement> alignAxisMovement;
    engine::Ref<BackupMovement> backupMovement;
    static constexpr float maxBackupToLayDuration = 2.0f;
    static constexpr float sqrDistanceToTarget = 25.0f;
    float strainRemain = -1;
    FloatRange strainDuration{2, 5};
    FloatRange layEggStrainDuration{0.3f, 0.4f};
    FloatRange redoStrainDuration{0.2f, 1.0f};
    static constexpr float redoStrainProb = 0.6f;
    FloatRange waitToEndDuration{1, 2};
    static constexpr const char* skillID = "layegg";

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    bool CanRunBehavior();
    float SkillLevel() const { return GetSkillLevel(skillID); }
    void SetSkillLevel(float level) { BaseBehavior::SetSkillLevel(skillID, level); }
    void StartPetting();
    void StopPetting();
    void StartState(LayState state);
    void BeginStrain(const FloatRange* range);
    void EndAllStrain();
    bool UpdateStrainRemain();
    bool IsPositionGoodForBackingUp();
    void CreateEgg();
    void AdjustSkill();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override { return CanRunBehavior() ? BaseBehavior::GetSelectionWeight() : 0; }
    bool IsHighPriority() override { return false; }
    bool AllowPetting() override {
        return currentState != LayState::StrainToLay && currentState != LayState::WaitToRedoStrain;
    }
    bool HandleTouchDown(TouchHandler::TouchInfo& info) override;
    void HandleTouchUp(TouchHandler::TouchInfo& info) override;
    void HandleTouchCancel(TouchHandler::TouchInfo& info) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
};
