#pragma once
// The egg nest with its lamp. Amoebas lay their egg into it; it holds the egg on a spring while
// the egg develops, lights its lamp while an egg lies in it, shows a small help canvas, opens the
// egg details or the lay-egg details, prepares the hidden amoeba for hatching and, when its egg
// hatches, replaces itself by a bird nest that takes over its lamp. In a full playground it is a
// place to sleep instead.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/render/particle_system.h"
#include "world/care/bird_nest_item.h"
#include "world/care/egg_item.h"
#include "world/care/sleep_playground_item.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item.h"

class EggCrackedItem;

class EggNestItem : public PlaygroundItem, public SleepPlaygroundItem, public Enclosure::ChangeListener {
public:
    static constexpr const char* SKU = "item_eggnest";
    enum class CanvasScale { None = 0, ScaleIn = 1, ScaleOut = 2 };

    // The details screens live with the amoeba screens; the screens' owner connects them.
    static inline std::function<void(EggItem*)> showEggDetails;
    static inline std::function<void(AmoebaMaker* left, AmoebaMaker* right)> showLayEggDetails;

    EggNestItem() = default;
    EggNestItem(const EggNestItem&) = default;

    Clip lightOnAudio, lightOffAudio;
    engine::Ref<engine::ParticleSystem> lightSystem;
    engine::Ref<engine::CircleCollider2D> circleCollider;
    engine::Ref<engine::CircleCollider2D> lampCollider;
    engine::Ref<engine::CircleCollider2D> eggPositionCollider;
    engine::Ref<engine::GameObject> lampOn, lampOff;
    engine::Ref<engine::GameObject> helpCanvas;
    engine::Ref<BirdNestItem> replacedBirdNest;
    CanvasScale canvasScale = CanvasScale::None;
    static constexpr float helpCanvasDuration = 5.0f;
    float helpCanvasRemain = -1;
    static constexpr float canvasScaleSpeed = 20.0f;
    engine::Vector3 fullCanvasScale{1, 1, 1};
    bool loadedWithEggInNest = false;
    bool hasDisabled = false;
    static constexpr const char* eggKey = "egg";
    static constexpr const char* eggInNestTag = "1";
    static constexpr float retryEggInNestDuration = 1.0f;
    float retryEggInNestRemain = -1;
    std::vector<engine::Ref<EggCrackedItem>> crackedItems;
    static constexpr float zPosition = 50.0f;
    engine::Ref<engine::SpringJoint2D> eggInNestJoint;
    engine::Vector3 eggInNestOffset{0.0f};
    static constexpr float changeLightsDuration = 0.5f;
    float changeLightsRemain = -1;
    SleepingAmoebas sleepers;
    int lightChanges = 0;  // how often the lamp switched

    EggItem* eggItem() const { return eggItem_.get(); }
    void setEggItem(EggItem* egg);
    bool eggInNest() const { return eggInNest_; }
    void setEggInNest(bool inNest);
    bool HasEggInNest() const { return eggItem() && eggItem()->eggInNest(); }
    float EggPositionRadius() const;
    float Reach() const;
    bool LampLit() const;

    void IgnoreCollisionsWithEgg();
    void TryToPutEggInNest(bool forceIfInside);
    void StartUnsimulatedEgg(bool start);
    void UpdateConfigString();
    void ProcessConfigString();
    void AdjustLights(bool immediate);
    void DoLights();
    void ToggleCanvas();
    void ScaleInCanvas(bool onlyIfHidden);
    void ScaleOutCanvas();
    void ImmediateHideCanvas();
    void ShowDetailsScreen();
    void EggCracked(EggItem* egg, const std::vector<EggCrackedItem*>& items);
    void ReplaceWithBirdNest();

    // Lay positions.
    engine::Vector3 GetAlignmentAxis(AmoebaMaker& amoeba);
    engine::Vector3 GetApproachPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetBeyondNestPosition(AmoebaMaker& amoeba);
    engine::Vector3 BackupToLayPosition(AmoebaMaker&) { return transform().position(); }
    bool AmoebaTailAtEggPosition(AmoebaMaker& amoeba);

    // Sleep place.
    float Radius() override;
    bool CanSleepOnNest() override;
    void RemoveSleeping(AmoebaMaker& amoeba) override;
    void AddSleeping(AmoebaMaker& amoeba) override;
    PlaygroundItem* playgroundItem() override { return this; }
    engine::Vector3 GetSleepPosition(AmoebaMaker& amoeba) override {
        return SleepingAmoebas::SleepPosition(transform().position(), amoeba);
    }
    int NumSleeping() override { return sleepers.Count(); }
    AmoebaMaker* GetOtherSleepingAmoeba(AmoebaMaker* amoeba) override { return sleepers.Other(amoeba); }

    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    void SetupForPlacement() override;
    void FinalizedForPlacement() override;
    void SetupForPlayground() override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;

protected:
    void OwnedInstanceInitialized() override;

private:
    bool InPlaygroundMode() const;
    bool IsPlacedInEnclosure();
    void StepCanvas(float dt);
    void DestroyJoint();

    engine::Ref<EggItem> eggItem_;
    bool eggInNest_ = false;
    bool listening = false;
    // The loaded egg waits for its joint: the saved "egg" pair stays until the egg really leaves.
    bool retakingEgg = false;
};
