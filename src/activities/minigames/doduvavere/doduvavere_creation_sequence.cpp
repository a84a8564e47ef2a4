/*
 * Works out when the next item is due and asks the controller to create it. Update gets the due
 * time from NextCreationTime, compares it with the elapsed time, creates the item and calls
 * ItemCreated, repeating until nothing is due or the frame's allowance is spent. The base schedule
 * derives the due time from the count of items made, while the coin schedule overrides both hooks
 * and keeps a drawn time in nextTime. That first time is drawn in Reset, which therefore has to
 * run before a coin schedule's first Update.
 */
#include "activities/minigames/doduvavere/doduvavere_creation_sequence.h"

#include <algorithm>
#include <limits>

#include "activities/minigames/mini_game_coin_levels.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"

namespace DoduvavereGame {

DoduvavereCreationSequence::DoduvavereCreationSequence(
    DoduvavereController* controller, float initialSeparation, float finalSeparation, float duration,
    float start, const std::vector<DoduvavereController::ItemType>& order)
    : finalTimeSeparation(finalSeparation),
      durationToFinalTimeSeparation(duration),
      startTime(start),
      creationOrder(order) {
    if (controller) gameController = *controller;
    // A separation of zero would never move the due time on, so every Update would create its full
    // allowance. The final value is checked after this correction: -1 and 0 become 1 and 1.
    if (initialSeparation <= 0) {
        engine::Log::Warning(
            engine::StringFormat("Initial time separation in DoduvavereCreationSequence must be "
                                 "positive (value={0})! Defaulting to 1 second",
                                 initialSeparation));
        initialSeparation = 1;
    }
    initialTimeSeparation = initialSeparation;
    if (finalTimeSeparation <= 0) finalTimeSeparation = initialTimeSeparation;
}

void DoduvavereCreationSequence::Reset() {
    lastCreationIndex = -1;
    _itemsCreated = 0;
    lastCreationTime = 0;
}

// The separation follows the number of items made, not the clock. Going from 2 to 1 with a
// duration of 10, it is 1.5 after five items and stays at 1 from the tenth on.
float DoduvavereCreationSequence::NextCreationTime(double) {
    float separation = finalTimeSeparation;
    if (durationToFinalTimeSeparation > 0)
        separation =
            std::max(finalTimeSeparation,
                     initialTimeSeparation - (initialTimeSeparation - finalTimeSeparation) /
                                                 durationToFinalTimeSeparation * float(_itemsCreated));
    return lastCreationTime + separation;
}

void DoduvavereCreationSequence::ItemCreated(double) {}

void DoduvavereCreationSequence::Update(double elapsed) {
    if (creationOrder.empty()) return;
    for (int made = 0; made < maxItemsPerFrame; ++made) {
        const float t = NextCreationTime(elapsed);
        if (!(double(t) <= double(startTime) + elapsed)) return;
        // Storing the due time rather than the elapsed time keeps a late frame from delaying the
        // items after it.
        lastCreationTime = t;
        lastCreationIndex = (lastCreationIndex + 1) % int(creationOrder.size());
        if (DoduvavereController* controller = gameController.get())
            controller->CreateItem(creationOrder[size_t(lastCreationIndex)], _itemsCreated);
        // Counted before the hook runs, because CalculateNextTime takes a count of zero to mean
        // the first coin.
        ++_itemsCreated;
        ItemCreated(elapsed);
    }
}

// ---- Coins

DoduvavereCoinSequence::DoduvavereCoinSequence(DoduvavereController* controller, Range::FloatRange firstCoin,
                                               Range::FloatRange startCoin, Range::FloatRange endCoin,
                                               float endCoinTime)
    : DoduvavereCreationSequence(controller, 1, 1, 0, 0, {DoduvavereController::ItemType::Coin}),
      levelFirstCoin(firstCoin),
      levelStartCoin(startCoin),
      levelEndCoin(endCoin),
      levelEndCoinTime(endCoinTime) {}

void DoduvavereCoinSequence::Reset() {
    DoduvavereCreationSequence::Reset();
    CalculateNextTime(0);
}

float DoduvavereCoinSequence::NextCreationTime(double) {
    return nextTime;
}

void DoduvavereCoinSequence::ItemCreated(double elapsed) {
    CalculateNextTime(elapsed);
}

void DoduvavereCoinSequence::CalculateNextTime(double elapsed) {
    if (_itemsCreated == 0) {
        nextTime = levelFirstCoin.RandomValueInRange();
        return;
    }
    DoduvavereController* controller = gameController.get();
    if (controller && controller->HasReachedMaxCoins()) {
        // Infinity never comes due, so Update makes no more coins until a Reset.
        nextTime = std::numeric_limits<float>::infinity();
        return;
    }
    currentCoin = MiniGame::CoinGapAt(levelStartCoin, levelEndCoin, levelEndCoinTime, elapsed);
    nextTime = lastCreationTime + currentCoin.RandomValueInRange();
}

}  // namespace DoduvavereGame
