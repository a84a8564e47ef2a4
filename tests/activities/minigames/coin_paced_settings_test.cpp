// The settings of the three games that pace their coins by level read the backend's member by one
// rule: every gap range must begin and end at 0.05 s or later, and a refused key leaves the keys
// after it unread.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/insectsquasher/insect_squasher_controller.h"
#include "activities/minigames/stupidfish/stupid_fish_controller.h"

namespace {

struct Game {
    const char* name;
    int levels;
    // Reads the member into fresh settings: whether it was taken, and the maxCoins it left.
    std::function<bool(const nlohmann::json&, int&)> read;
};

template <class Settings>
bool ReadInto(const nlohmann::json& member, int& maxCoins) {
    Settings settings;
    const bool taken = settings.ProcessData(member);
    maxCoins = settings.maxCoins;
    return taken;
}

const Game games[] = {
    {"Doduvavere", 3, ReadInto<DoduvavereGame::DoduvavereController::DoduvavereSettings>},
    {"Dovora Rarezava", 3, ReadInto<InsectSquasherGame::InsectSquasherController::InsectSquasherSettings>},
    {"Vevidi Zaru", 4, ReadInto<StupidFishGame::StupidFishController::StupidFishSettings>},
};

nlohmann::json Member(int levels) {
    nlohmann::json member = {{"coinValue", 1}, {"maxCoins", 7}};
    for (int level = 0; level < levels; ++level) {
        const std::string n = "level" + std::to_string(level);
        member[n + "FirstCoin"] = {2, 3};
        member[n + "StartCoin"] = {1, 1.5};
        member[n + "EndCoin"] = {0.5, 0.75};
        member[n + "EndCoinTime"] = 30;
    }
    return member;
}

TEST(CoinPacedSettings, EveryGameRefusesAGapBeginningOrEndingUnderAFiftiethOfASecond) {
    struct Case {
        const char* what;
        const char* key;
        nlohmann::json value;
        bool taken;
    };
    const Case cases[] = {
        {"gaps of exactly 0.05 s", "level1EndCoin", {0.05, 0.05}, true},
        {"a first coin beginning under 0.05 s", "level0FirstCoin", {0.04, 2}, false},
        {"a start gap beginning at 0", "level2StartCoin", {0, 1}, false},
        {"an end gap ending under 0.05 s", "level1EndCoin", {0.5, 0.04}, false},
        {"a negative start gap", "level0StartCoin", {-1, 1}, false},
    };
    for (const Game& game : games) {
        int maxCoins = 0;
        ASSERT_TRUE(game.read(Member(game.levels), maxCoins)) << game.name;
        EXPECT_EQ(maxCoins, 7) << game.name;
        for (const Case& c : cases) {
            nlohmann::json member = Member(game.levels);
            member[c.key] = c.value;
            EXPECT_EQ(game.read(member, maxCoins), c.taken) << game.name << ": " << c.what;
            EXPECT_EQ(maxCoins, c.taken ? 7 : 200) << game.name << ": " << c.what << ", maxCoins";
        }
    }
}

}  // namespace
