#pragma once
// A whirlpool that comes into the dish now and then and pulls the microbes near it towards its
// middle until the player touches it away. The screen keeps three of them in a pool.

#include <memory>
#include <vector>

#include "base/shell/input/touch_handler.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"

class Microbe;
class MicrobeMarker;
class MicroscopeScreen;

class MicrobeSucker : public engine::Component, public TouchHandler::Listener {
public:
    enum class ScaleType { None = 0, In = 1, Out = 2 };

    static constexpr float scaleInSpeed = 10;
    static constexpr float scaleOutSpeed = 22;

    // Template values.
    engine::Ref<engine::CircleCollider2D> circleCollider;
    std::shared_ptr<engine::AudioClip> scaleOutAudio;
    float inRangeDistanceFrac = 2;
    float pullForce = 1500;
    bool suckMainBodySegmentsOnly = true;

    // Run-time state.
    float targetWorldRadius = 12.5f;
    ScaleType scaleType = ScaleType::None;
    std::vector<engine::Ref<Microbe>> microbesInRange;
    engine::Vector3 scaleInTarget{1, 1, 1};
    engine::Vector3 scaleOutTarget{0.01f, 0.01f, 0.01f};
    engine::Ref<MicrobeMarker> microbeMarker;

    MicroscopeScreen* microscopeScreen() const { return screen_.get(); }
    // Makes the sucker appear at the place with the disc's radius in world units.
    void Regenerate(engine::Vector2 position, float radius);
    void ShowMicrobeSuckerTutorial();
    // The microbes this frame's pull reaches: heads closer than three disc radii (by default).
    void FindMicrobesInRange();
    // One physics step: the growing or shrinking, else the pull.
    void StepPhysics(float deltaTime);
    // Starts the removal, as a touch does.
    void StartScaleOut();

    bool HandleTouchDown(TouchHandler::TouchInfo& touch) override;
    bool HandleLongPress(TouchHandler::TouchInfo&) override { return false; }
    void HandleTouchMove(TouchHandler::TouchInfo&) override {}
    void HandleTouchUp(TouchHandler::TouchInfo&) override {}
    void HandleTouchCancel(TouchHandler::TouchInfo&) override {}
    void HandleSingleTap(TouchHandler::TouchInfo&) override {}
    void HandleDoubleTap(TouchHandler::TouchInfo&) override {}

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<MicroscopeScreen> screen_;
};
