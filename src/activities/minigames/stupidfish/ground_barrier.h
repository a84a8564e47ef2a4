#pragma once
// A barrier raised by a tap on Vevidi Zaru's platform: it grows in quickly, stands for a while,
// shrinks away and tells its owner, which keeps it for the next tap.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace StupidFishGame {

class GroundBarrier : public engine::Component {
public:
    using BarrierAutoInactivated = std::function<void(GroundBarrier*)>;
    using BarrierAutoScalingOut = std::function<void(GroundBarrier*)>;

    float aliveDuration = 1;
    std::vector<std::shared_ptr<engine::AudioClip>> beginSounds;
    BarrierAutoInactivated autoInactivatedCallback;
    BarrierAutoScalingOut autoScalingOutCallback;
    engine::Vector3 initialScale{1.0f};
    float scaleInSpeed = 10;
    float scaleOutSpeed = 20;
    float targetScaleMul = 1;
    float aliveRemain = 0;
    bool scalingOut = false;
    engine::Ref<engine::AudioSource> audioSource;

    void Restart(engine::Vector2 worldPos);
    void BeginScaleOut();
    void InactivateWithoutCallback();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool restarted_ = false;
};

}  // namespace StupidFishGame
