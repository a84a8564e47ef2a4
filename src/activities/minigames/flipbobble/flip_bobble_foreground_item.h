#pragma once
// A pickup of Veri vad Uveduz: a pooled item placed just above camera A's view that rides with
// camera A sideways and keeps a copy at the same place relative to camera B, so that it wraps
// around with the view. The figure collects it by touching it (or its copy); what collecting
// gives comes from the flags of its template.

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"

namespace FlipBobbleGame {

class FlipBobbleController;

class FlipBobbleForegroundItem : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Camera> matchCam;
    engine::Ref<engine::BoxCollider2D> collider;
    std::shared_ptr<engine::AudioClip> collectAudio;
    std::string bobbleHeadTag;
    float boostUpForce = 0;
    bool refillBoosts = false;
    bool coins = false;
    int points = 0;
    bool handleCollisions = true;
    bool createMatchItem = true;
    float cameraDeltaX = 0;
    engine::Vector3 rotateSpeed{0.0f};
    float camWidth = 0, camHeight = 0;
    engine::Ref<FlipBobbleForegroundItem> matchItem;
    engine::Ref<FlipBobbleForegroundItem> parentItem;
    engine::Ref<FlipBobbleController> controller;
    engine::Vector3 eulerAngles{0.0f};

    virtual void Regenerate(std::optional<float> overrideX, std::optional<float> overrideY);
    virtual void Inactivate();
    void DoPosition();
    bool IsBelowY(float y) const;
    void Show(bool show);
    void UpdateCamDimensions();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    engine::Vector2 BoxSize() const;
};

}  // namespace FlipBobbleGame
