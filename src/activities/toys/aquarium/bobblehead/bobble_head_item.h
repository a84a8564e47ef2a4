#pragma once
// The bobble head: a figure whose head, arms and legs are bodies of their own on the figure's
// hinges, so that they wobble when poked. A finger grabs the head or a limb and turns it towards
// itself; a tap on the figure's body makes it giggle and fling its limbs and sends an amoeba to
// play with it. While its giggle sounds loudly the limbs are pushed outwards in time with it. Two
// amoebas play at once, one on each side; the item gives each its side and the points that
// BobbleHeadBehavior steers to.

#include <functional>
#include <vector>

#include "base/geometry/float_range.h"
#include "base/shell/managers/audio_source_processor.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/playground/playground_item.h"

class BobbleHeadItem : public PlaygroundItem {
public:
    static constexpr float dragMass = 5;
    static constexpr int blankTouchId = -1000;
    static constexpr float bobblePrepareMulPadding = 0;
    static constexpr float bobbleApproachWorldPadding = 15;

    struct BobbleAmoeba {
        engine::Ref<AmoebaMaker> amoeba;
        int positionNumber = 0;  // 0 the left side, 1 the right side
    };

    // One movable part: where it sat on the figure and who holds it.
    class ObjectConfig {
    public:
        ObjectConfig(engine::Rigidbody2D& body, bool flip);
        engine::Ref<engine::Transform> objTransform;
        engine::Ref<engine::Rigidbody2D> rb;
        float initialMass = 1;
        engine::Vector3 initialPosition{0.0f};
        engine::Quaternion initialRotation{1, 0, 0, 0};
        bool canDrag = false;
        bool flipRotations = false;

        int draggingTouchId() const { return draggingTouchId_; }
        // Holding a part makes it heavy; letting go gives it back its own mass.
        void setDraggingTouchId(int id);
        bool BeginDragging(const engine::Collider2D* collider, int touchId);
        void ContinueDragging(int touchId, engine::Vector2 touchPos);
        void EndDragging(int touchId);
        void RestoreInitialConfig();
        // The body angle, in degrees, that turns the part's reference direction towards `d`.
        static float AngleTowards(engine::Vector2 d, bool flipRotations);

    private:
        int draggingTouchId_ = blankTouchId;
    };

    // Template settings.
    engine::Ref<engine::Rigidbody2D> head, leftLeg, rightLeg, leftArm, rightArm;
    float audioForce = 1000;
    float audioForceVolumeThreshold = 0.2f;
    float immediateLimbForceVolume = 1;
    bool randomizeForceDirections = true;
    engine::Ref<engine::CapsuleCollider2D> headCapsuleCollider;
    engine::Ref<engine::CapsuleCollider2D> roughBoundsCollider;
    std::vector<Clip> hitClips;

    bool addImmediateLimbForce = false;
    Range::FloatRange limbForceMultiplier{0.8f, 1.2f};
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<AudioSourceProcessor> audioProcessor;
    engine::Vector3 localHeadCenterPosition{0.0f};
    int lastGiggleClip = -1;
    std::vector<BobbleAmoeba> bobbleAmoebas;
    std::vector<ObjectConfig> objectConfigs;
    float leftLegMul = 1, rightLegMul = 1, leftArmMul = 1, rightArmMul = 1;
    bool wasAboveThreshold = false;
    // The uniform draw in 0..1 of the giggles and the push directions (the engine's by default).
    std::function<float()> randomValue;

    void ActivateWithClosestAmoeba(bool userInitiated);
    void ApplyOutwardForce(engine::Rigidbody2D& body, engine::Vector2 localOutDirection, float forceMul);
    void PlayRandomHitClip();

    // ---- Sides and points for the behaviour
    BobbleAmoeba* BobbleForAmoeba(const AmoebaMaker& amoeba);
    int AmoebaPositionNumber(const AmoebaMaker& amoeba);
    engine::Vector3 OutwardDirection(int positionNumber) const;
    engine::Vector3 OutwardDirection(const AmoebaMaker& amoeba);
    engine::Vector3 HeadCenter() const;
    float RoughHalfWidth() const;
    engine::Vector3 OffsetPosition(AmoebaMaker* amoeba, int positionNumber, float worldPadding,
                                   float headMulPadding) const;
    engine::Vector3 ApproachPosition(AmoebaMaker& amoeba);
    engine::Vector3 ApproachPosition(int positionNumber) const;
    engine::Vector3 PrepareHeadPosition(AmoebaMaker& amoeba);
    engine::Vector3 PrepareHeadPosition(int positionNumber) const;
    engine::Vector3 PokePosition(AmoebaMaker& amoeba) const;
    engine::Vector3 PokePosition(int positionNumber) const;
    engine::Vector3 BackupPosition(AmoebaMaker& amoeba);
    bool IsSufficientDistanceForPullBack(AmoebaMaker& amoeba);

    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    bool HandleTouchDown(TouchInfo& info) override;
    void HandleTouchMove(TouchInfo& info) override;
    void HandleTouchUp(TouchInfo& info) override;
    void HandleTouchCancel(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo& info) override;
    void SetupForPlacement() override;
    void AddInUse(AmoebaMaker& amoeba) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;

    void Awake() override;
    void FixedUpdate() override;

private:
    float Draw();
    void ReleaseParts(int touchId);
};
