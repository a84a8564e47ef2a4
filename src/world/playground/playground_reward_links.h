#pragma once
// What the playground's rewards ask of the layers above the world tier: the player's coin
// balance and the coin value of the economy, and the bonus pachinko screen of the mini games.
// Filled at program start; tests install their own. Empty entries: no coins are paid, a coin is
// worth 5, no screen opens (logged).

#include <cstdint>
#include <functional>
#include <string>

class PlaygroundItemContainer;

struct PlaygroundRewardLinks {
    // IAPManager.AwardFreeCoins(coins, reason, no callback).
    static inline std::function<void(int64_t coins, const std::string& reason)> awardFreeCoins;
    // ScoreManager.PlaygroundCoinsValue.
    static inline std::function<int()> playgroundCoinsValue;
    // Pushes a BonusPachinkoScreen (group Normal, screens below disabled) with its initiating item
    // and occurrence number.
    static inline std::function<void(PlaygroundItemContainer* initiatingItem, int64_t occurrence)>
        openBonusPachinko;

    static constexpr int defaultPlaygroundCoinsValue = 5;

    static void AwardFreeCoins(int64_t coins, const std::string& reason) {
        if (awardFreeCoins) awardFreeCoins(coins, reason);
    }
    static int PlaygroundCoinsValue() {
        return playgroundCoinsValue ? playgroundCoinsValue() : defaultPlaygroundCoinsValue;
    }
    static void Reset() {
        awardFreeCoins = {};
        playgroundCoinsValue = {};
        openBonusPachinko = {};
    }
};
