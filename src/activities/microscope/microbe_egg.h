#pragma once
// The shell a new microbe starts in: the young microbe swims inside it until the player touches
// the egg (or the microbe in it), when a burst of bubbles plays and the microbe is born.

#include <memory>
#include <string>
#include <vector>

#include "base/records/microscope_records.h"
#include "base/shell/input/touch_handler.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/particle_system.h"

class Microbe;
class MicrobeSegment;
class MicroscopeScreen;

class MicrobeEgg : public engine::Component, public TouchHandler::Listener {
public:
    static constexpr float eggSpriteAnimationSpeed = 10;
    static constexpr float shellTargetRadiusFraction = 0.67f;

    std::string popSystemPrefab;
    std::vector<std::shared_ptr<engine::AudioClip>> popClips;
    engine::Ref<engine::GameObject> eggSprite;
    engine::Ref<engine::CircleCollider2D> eggCollider;
    engine::Ref<Microbe> microbe;
    bool isPopped = false;
    float eggSpriteTargetScale = 1;

    float Radius() const;
    MicroscopeScreen* microscopeScreen() const;
    void CreateMicrobe(const MicrobeData* data);
    void PopEgg();
    void UpdateTargetParameters(bool calculateNewTarget);
    void SegmentAdded(Microbe& microbe, MicrobeSegment& segment);

    bool HandleTouchDown(TouchHandler::TouchInfo& touch) override;
    bool HandleLongPress(TouchHandler::TouchInfo&) override { return false; }
    void HandleTouchMove(TouchHandler::TouchInfo&) override {}
    void HandleTouchUp(TouchHandler::TouchInfo&) override {}
    void HandleTouchCancel(TouchHandler::TouchInfo&) override {}
    void HandleSingleTap(TouchHandler::TouchInfo&) override {}
    void HandleDoubleTap(TouchHandler::TouchInfo&) override {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The shell's centre and its horizontal half extent.
    engine::Vector2 ShellCenter() const;
    float ShellHalfWidth() const;
    mutable engine::Ref<MicroscopeScreen> screen_;
};

// The burst of bubbles of a hatching egg: plays once and removes itself when it has finished.
class MicrobeBubblePop : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particles;
    bool playing = false;

    void Play();
    void Awake() override;
    void Update() override;
};
