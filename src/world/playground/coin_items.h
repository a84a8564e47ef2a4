#pragma once
// Two small item kinds that turn playground events into rewards. A coin (a temporary item of the
// pool "item_coin") zooms in, spins in place about two axes of its own, and when tapped zooms
// out, pays the playground coin value and goes back to its pool. A gift box ("item_gift", owned
// by the inventory) holds the occurrence number of the daily gift that placed it; a tap opens the
// bonus pachinko screen, which removes the gift once its ball starts to fall.

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/playground/playground_item.h"

class CoinItem : public PlaygroundItem {
public:
    enum class CoinState { ZoomingIn = 0, Rest = 1, ZoomingOut = 2 };

    CoinItem() = default;
    CoinItem(const CoinItem&) = default;

    Clip dropAudio;
    // The visible model, which spins; the item's own transform does not turn. Without one the
    // child named "Look" is taken.
    engine::Ref<engine::Transform> coinTransform;
    engine::Vector3 axis1{0.0f, 0.0f, 1.0f};
    engine::Vector3 axis2{0.0f, 1.0f, 0.0f};
    float angle1 = 0;
    float angle2 = 0;
    static constexpr float angle1Speed = 400.0f;
    static constexpr float angle2Speed = 123.0f;
    static constexpr float minScaleComp = 0.01f;
    CoinState currentState = CoinState::ZoomingIn;

    void StartState(CoinState state);
    void AwardCoins();
    // Played by the droppers right after a coin is taken from the pool.
    void PlayDropAudio();

    void ScalingOutComplete() override;
    void ScalingInComplete() override;
    void SetupForPlacement() override;
    void HandleSingleTap(TouchInfo& info) override;
    void Regenerate() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    // One spin axis: each component a magnitude in [0.1, 1] with a random sign, normalised.
    static engine::Vector3 RandomAxis();
};

class GiftItem : public PlaygroundItem {
public:
    static constexpr const char* dailyGiftKey = "daily";

    GiftItem() = default;
    GiftItem(const GiftItem&) = default;

    // The occurrence number of the daily gift this box holds; never negative.
    int64_t dailyGiftNumber = 0;

    // Replaces the owned instance's config string with the one pair "daily" = number.
    void SetDailyGiftNumber(int64_t number);
    void HandleSingleTap(TouchInfo& info) override;
    void Awake() override;

protected:
    void OwnedInstanceInitialized() override;
};

namespace CoinItems {
// The gift box's template "item_gift" (the coin's is among the playground's item templates).
void RegisterTemplates();
}  // namespace CoinItems
