/*
 * Moves a displayed coin figure towards the real balance. Start and OnEnable jump straight to the
 * balance, so a text that was hidden does not count up from an old figure; after that Update
 * advances a float by Step and shows its rounded value.
 */
#include "activities/economy/coin_text_updater.h"

#include <cmath>

#include "activities/economy/iap_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/time.h"

void CoinTextUpdater::Awake() {
    if (auto* own = gameObject().GetComponent<engine::ui::Text>()) text = engine::Ref<engine::ui::Text>(own);
}

void CoinTextUpdater::Start() {
    ShowBalanceAtOnce();
}

void CoinTextUpdater::OnEnable() {
    ShowBalanceAtOnce();
}

void CoinTextUpdater::ShowBalanceAtOnce() {
    IAPManager* iap = IAPManager::Manager();
    if (!iap) return;
    lastNumberDisplayed = iap->NumberOfCoins();
    lastLerpedNumber = float(lastNumberDisplayed);
    Show(lastNumberDisplayed);
}

void CoinTextUpdater::Show(int32_t number) {
    if (engine::ui::Text* shown = text.get()) shown->setText(engine::StringFormat("{0:n0}", number));
}

// From 0 to 250 the value climbs 13.7 a frame for 11 frames to 150.7, then 3.8 a frame for 13
// frames to 200.1, and covers the rest at 30 a second. The fixed steps are smaller than the
// distance that selects them, so they cannot overshoot.
float CoinTextUpdater::Step(float current, float target, float frameTime) {
    if (current == target) return current;
    const float distance = std::fabs(target - current);
    const float direction = target > current ? 1.0f : -1.0f;
    if (distance > 100000.0f) return current + 11323.4f * direction;
    if (distance > 10000.0f) return current + 1233.5f * direction;
    if (distance > 1000.0f) return current + 113.6f * direction;
    if (distance > 100.0f) return current + 13.7f * direction;
    if (distance > 50.0f) return current + 3.8f * direction;
    const float move = frameTime * numberSpeed;
    // The last move lands exactly on the target, so the equality test at the top then holds.
    return move >= distance ? target : current + move * direction;
}

void CoinTextUpdater::Update() {
    IAPManager* iap = IAPManager::Manager();
    if (!iap) return;
    lastLerpedNumber = Step(lastLerpedNumber, float(iap->NumberOfCoins()), engine::Time::deltaTime());
    const int32_t rounded = int32_t(std::lround(lastLerpedNumber));
    if (rounded == lastNumberDisplayed) return;
    lastNumberDisplayed = rounded;
    Show(rounded);
}
