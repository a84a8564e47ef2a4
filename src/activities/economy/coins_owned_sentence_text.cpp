/*
 * Polls the coin balance through Refresh, shared by Start, OnEnable and Update, and rewrites the
 * sentence only when the figure differs from the last one shown.
 */
#include "activities/economy/coins_owned_sentence_text.h"

#include "activities/economy/iap_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"

void CoinsOwnedSentenceText::Awake() {
    if (auto* own = gameObject().GetComponent<engine::ui::Text>()) text = engine::Ref<engine::ui::Text>(own);
}

std::string CoinsOwnedSentenceText::Sentence(int32_t coins) {
    return engine::StringFormat("You Have {0:#,##0} Coin{1}", coins, coins == 1 ? "" : "s");
}

void CoinsOwnedSentenceText::Refresh() {
    IAPManager* iap = IAPManager::Manager();
    engine::ui::Text* shown = text.get();
    // lastValue starts at -1, so a balance of 0 is still written the first time.
    if (!iap || !shown || iap->NumberOfCoins() == lastValue) return;
    lastValue = iap->NumberOfCoins();
    shown->setText(Sentence(lastValue));
}
