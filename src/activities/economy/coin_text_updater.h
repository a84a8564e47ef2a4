#pragma once
// Shows the coin balance on a text element and counts towards a new figure instead of jumping:
// big steps per frame while far away, then 30 coins per second for the last 50.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class CoinTextUpdater : public engine::Component {
public:
    static constexpr float numberSpeed = 30.0f;

    engine::Ref<engine::ui::Text> text;
    int32_t lastNumberDisplayed = 0;
    float lastLerpedNumber = 0.0f;

    // One frame's move of the counting value towards `target` over `frameTime` seconds.
    static float Step(float current, float target, float frameTime);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowBalanceAtOnce();
    void Show(int32_t number);
};
