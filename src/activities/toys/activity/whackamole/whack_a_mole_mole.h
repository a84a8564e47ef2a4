#pragma once
// One mole of the whack-a-mole board: it waits in its hole, rises under its flipped-open lid,
// wobbles for about a second and sinks again, on its own random timers while the board's game
// runs. A touch on it, or an amoeba's poke through the board, hits it once per rise.

#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "base/shell/input/touch_handler.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_object.h"

class WhackAMoleItem;

class WhackAMoleMole : public AmoebaObject, public TouchHandler::Listener {
public:
    using FloatRange = Range::FloatRange;
    using TouchInfo = TouchHandler::TouchInfo;
    enum class State : int {
        BlankStart = 0,
        WaitForHit = 1,
        ScaleIn = 2,
        ScaleOut = 3,
        WaitingToScaleIn = 4,
        Hidden = 5
    };

    static constexpr float scaleInSpeed = 20.0f;
    static constexpr float scaleOutSpeed = 10.0f;
    static constexpr float lidOpenAngle = 180.0f;
    static constexpr float lidClosedAngle = 0.0f;
    static constexpr float lidIncreaseSpeed = 12.0f;
    static constexpr float lidDecreaseSpeed = 20.0f;

    // Template settings.
    engine::Ref<engine::SpriteRenderer> moleSprite;
    engine::Ref<engine::Transform> lid;
    std::vector<std::shared_ptr<engine::AudioClip>> hitClips;

    // Found when the mole is created.
    engine::Ref<engine::CircleCollider2D> moleCollider;
    std::vector<engine::Ref<engine::Collider2D>> colliders;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<WhackAMoleItem> whackAMoleItem;

    State currentState = State::BlankStart;
    float currentRemain = 0;
    bool hit = false;
    engine::Vector3 moleInitialScale{1.0f};
    engine::Vector3 scaleOutTarget{0.0f, 0.0f, 1.0f};
    float startingRotation = 0;
    float rotateTargetDeviation = 0, currentRotateDeviation = 0;
    float rotateSpeed = 0;
    float delayToRotateRemain = 0;
    float lidTargetAngle = 0, lidCurrentAngle = 0;
    FloatRange waitToScaleInDuration{0.75f, 3.0f};
    FloatRange firstWaitToScaleInDuration{0.0f, 2.0f};
    FloatRange waitToScaleOutDuration{0.7f, 1.1f};
    FloatRange delayToRotateDuration{0.05f, 0.1f};
    FloatRange rotateSpeedRange{10.0f, 20.0f};
    FloatRange rotateDeviationRange{-30.0f, 30.0f};

    bool CanHit() const;
    float CanHitScore() const;
    void TriggerHit();
    void StartState(State state);
    void UpdateCurrentState();

    bool HandleTouchDown(TouchInfo& info) override;
    bool HandleLongPress(TouchInfo&) override { return false; }
    void HandleTouchMove(TouchInfo&) override {}
    void HandleTouchUp(TouchInfo&) override {}
    void HandleTouchCancel(TouchInfo&) override {}
    void HandleSingleTap(TouchInfo&) override {}
    void HandleDoubleTap(TouchInfo&) override {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool BoardIsPlaying() const;
    // True once the sprite's scale reached the target.
    bool ScaleToTarget(engine::Vector3 target, float speed);
    void UpdateLid();
    void UpdateWobble();
    engine::Ref<TouchHandler> listeningTo_;
};
