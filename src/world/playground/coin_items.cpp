/*
 * A coin moves through a small state machine driven by the base item's scaling. Regenerate starts
 * the zoom in, whose completion brings the rest state; a tap starts the zoom out, whose completion
 * pays the coins and hands the coin back to its pool. The spin runs beside this in Update,
 * whatever the state. The gift box keeps a single number in its owned instance's config string and
 * passes it to the bonus pachinko link when tapped.
 */
#include "world/playground/coin_items.h"

#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/life/life_links.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_templates.h"
#include "world/playground/playground_reward_links.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector3;

namespace {

// Wraps an angle in degrees once into [0, 360].
float WrapDegrees(float angle) {
    // One correction is enough while a step stays below a full turn. At 400 degrees per second and
    // a step of 0.02 s the angle moves by 8, so 356 becomes 364 and then 4.
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < 0.0f) angle += 360.0f;
    return angle;
}

}  // namespace

// ---- Coin

Vector3 CoinItem::RandomAxis() {
    Vector3 axis{0.0f};
    for (int i = 0; i < 3; ++i) {
        // The lower bound of 0.1 keeps the vector away from zero length, which could not be
        // normalised.
        const float magnitude = engine::Random::Range(0.1f, 1.0f);
        axis[i] = engine::Random::Range(0, 2) == 1 ? magnitude : -magnitude;
    }
    return glm::normalize(axis);
}

void CoinItem::Awake() {
    PlaygroundItem::Awake();
    doNotSerialize = true;
    axis1 = RandomAxis();
    axis2 = RandomAxis();
    setZScaleToOneWhenScalingInOrOut = false;
    // A model that is already set wins over the child. If neither exists the reference stays empty
    // and Update skips the turning.
    if (!coinTransform.get())
        if (engine::Transform* look = transform().Find("Look")) coinTransform = look;
}

void CoinItem::Start() {
    PlaygroundItem::Start();
    SetDraggable(true, true, false, true);
    Regenerate();
}

void CoinItem::Regenerate() {
    PlaygroundItem::Regenerate();
    SetRelativeScale({1.0f, 1.0f, 1.0f});
    // The near-zero size is the last scale written before the zoom in begins, so the coin grows
    // from a speck.
    transform().setLocalScale({minScaleComp, minScaleComp, minScaleComp});
    StartState(CoinState::ZoomingIn);
}

void CoinItem::Update() {
    PlaygroundItem::Update();
    // The spin follows the fixed physics step, not the frame time.
    const float step = engine::Time::fixedDeltaTime();
    angle1 = WrapDegrees(angle1 + angle1Speed * step);
    angle2 = WrapDegrees(angle2 + angle2Speed * step);
    // The rotation is rebuilt from both angles each time, so no rounding error builds up in it.
    // The right-hand factor acts first: the model turns about axis2, and the result then turns
    // about axis1.
    if (engine::Transform* look = coinTransform.get())
        look->setRotation(engine::QuaternionAngleAxis(angle1, axis1) *
                          engine::QuaternionAngleAxis(angle2, axis2));
}

void CoinItem::StartState(CoinState state) {
    // Stored before the scaling begins, so that a completion called from within it would have the
    // last word on the state.
    currentState = state;
    switch (state) {
        case CoinState::ZoomingIn:
            BeginScalingIn(true);
            break;
        case CoinState::ZoomingOut:
            BeginScalingOut(true);
            break;
        case CoinState::Rest:
            break;
        default:
            engine::Log::Error("Missing case for StartState: " + std::to_string(int(state)));
            break;
    }
}

void CoinItem::ScalingInComplete() {
    PlaygroundItem::ScalingInComplete();
    StartState(CoinState::Rest);
}

void CoinItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    // However often it is tapped while shrinking, a coin pays once.
    if (currentState != CoinState::ZoomingOut) StartState(CoinState::ZoomingOut);
}

void CoinItem::ScalingOutComplete() {
    PlaygroundItem::ScalingOutComplete();
    StartState(CoinState::Rest);
    // The payment comes before the return to the pool, and nothing touches the coin after that.
    // Without pools the coin is still paid for.
    AwardCoins();
    if (TransientPlaygroundItems* pools = transientItems()) pools->InactivateItem(*this, true);
}

void CoinItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    PlaygroundItemContainer* box = container.get();
    // Only a coin directly under its container takes the in-container scale; one with another
    // parent or no container takes the overall scale.
    const bool inContainer = box && transform().parent() == &box->transform();
    transform().setLocalScale(inContainer ? naturalInContainerScale() : naturalOverallScale());
    StartState(CoinState::Rest);
}

void CoinItem::AwardCoins() {
    // Read once, so that the coins paid and the score added are the same amount.
    const int coins = PlaygroundRewardLinks::PlaygroundCoinsValue();
    PlaygroundRewardLinks::AwardFreeCoins(coins, "Playground Coin");
    LifeLinks::AddScoreWithID("collectcoin", coins);
}

void CoinItem::PlayDropAudio() {
    if (AmoebaPlayground* owner = amoebaPlayground()) owner->PlayGeneralAudio(dropAudio, -1.0f, false);
}

// ---- Gift

void GiftItem::Awake() {
    PlaygroundItem::Awake();
    SetDraggable(true, true, false, true);
}

void GiftItem::OwnedInstanceInitialized() {
    PlaygroundItem::OwnedInstanceInitialized();
    // Reset first, so that each early return below leaves 0 and not the number of an earlier
    // instance.
    dailyGiftNumber = 0;
    if (!ownedInstance) return;
    const std::optional<std::string> value =
        GetConfigStringValue(&ownedInstance->ConfigString(), dailyGiftKey);
    if (!value) return;
    int64_t number = 0;
    const char* first = value->data();
    const char* last = first + value->size();
    const auto [end, error] = std::from_chars(first, last, number);
    // The whole text has to be a number: "12" gives 12, while "12x" stops early and an empty text
    // fails to parse, and both leave 0. A value such as "-3" parses and is raised to 0.
    if (error != std::errc() || end != last) return;
    dailyGiftNumber = number < 0 ? 0 : number;
}

void GiftItem::SetDailyGiftNumber(int64_t number) {
    if (ownedInstance)
        ownedInstance->SetConfigString(CreateConfigString(dailyGiftKey, std::to_string(number)));
    dailyGiftNumber = number;
}

void GiftItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    // Calling an empty std::function throws, so an unfilled link ends in a warning here.
    if (!PlaygroundRewardLinks::openBonusPachinko) {
        engine::Log::Warning("No bonus pachinko screen to open for the gift");
        return;
    }
    PlaygroundRewardLinks::openBonusPachinko(container.get(), dailyGiftNumber);
}

namespace CoinItems {

void RegisterTemplates() {
    using PlaygroundItemTemplates::ItemLook;
    using PlaygroundItemTemplates::Shape;
    PlaygroundItemTemplates::RegisterItem(
        "item_gift",
        ItemLook{Shape::Box, 14.0f, 14.0f, engine::Color(0.85f, 0.25f, 0.45f, 1.0f), "items/gift"},
        [](engine::GameObject& o) -> PlaygroundItem& { return o.AddComponent<GiftItem>(); });
}

}  // namespace CoinItems
