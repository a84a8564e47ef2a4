#pragma once
// The pachinko board: an upright frame with pins, flippers and lamps, and one ball. The player
// touches the board to put the ball under the finger and drag it; dropped inside the frame, the
// ball falls towards the board's bottom edge through the pins and leaves the board there, where an
// amoeba waits to catch it with its head. A caught ball comes back at the top two seconds later.
// The board runs while amoebas use it and switches itself off once nobody does and the ball has
// left it.

#include <functional>

#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/playground/playground_item.h"

class PachinkoBallItem;

class PachinkoItem : public PlaygroundItem {
public:
    // Template settings.
    engine::Ref<PachinkoBallItem> ball;
    engine::Ref<engine::BoxCollider2D> innerArea;
    std::vector<engine::Ref<engine::Rigidbody2D>> flippers;

    static constexpr float startBallHorzPad = 0.5f;
    static constexpr float startBallVertPad = 0.0f;
    static constexpr float invisibleDuration = 2.0f;
    static constexpr float exitPositionVertPad = 0.25f;
    static constexpr float amoebaBottomPositionHorzPad = 0.15f;

    // Run-time state.
    engine::Ref<engine::BoxCollider2D> boxCollider;
    float invisibleElapsed = -1;
    engine::Vector3 innerBottomLeft{0.0f};
    engine::Vector3 innerTopRight{0.0f};
    float ballRadius = 0;
    float withoutUseToShutDownRemain = 0;
    float withoutUseToShotDownDuration = 4;
    // The uniform draws in 0..1 of the ball's start and of the amoeba a touch calls (the engine's
    // by default).
    std::function<float()> randomValue;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) {
        if (value != isOn) SetOnState(value);
    }
    void SetOnState(bool on);
    bool IsBallShown() const;

    void RestartBall();
    void BallLifetimeExpired();
    void PlaceBallAtRandomStart();

    // Positions for the amoebas (world points).
    float Width() const;
    float Height() const;
    engine::Vector3 GetBottomLeft() const;
    engine::Vector3 GetBottomRight() const;
    engine::Vector3 UpDirection() const;
    engine::Vector3 GetPositionNearBottom(const AmoebaMaker& amoeba, float vertPad) const;
    engine::Vector3 ApproachPosition(const AmoebaMaker& amoeba) const {
        return GetPositionNearBottom(amoeba, 0.6f);
    }
    engine::Vector3 WaitPosition(const AmoebaMaker& amoeba) const {
        return GetPositionNearBottom(amoeba, 0.5f);
    }
    engine::Vector3 BallExitPosition() const;
    // The world point `screenPosition` as a ball position on the board: in local units, kept one
    // ball radius inside the inner area.
    engine::Vector2 ClampedBallPosition(engine::Vector2 localPoint) const;

    bool HandleTouchDown(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void AddInUse(AmoebaMaker& amoeba) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float Draw();
    void ShowBall(bool shown);
    void UpdateShutDown();
    void UpdateInvisibleBall();

    bool isOn = false;
};
