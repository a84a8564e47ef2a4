#pragma once
// The coin pacing of the mini games that pace their coins by level. Each level has three gap
// ranges and a time: the delay before the round's first coin, the gap between coins as the round
// begins, the gap once the level's end time has passed, and that time; in between the gap narrows
// linearly from the one range to the other. A game's settings record keeps the four values of
// each level in fields of their own, named as the backend's reply names them ("level0FirstCoin",
// "level0StartCoin", "level0EndCoin", "level0EndCoinTime", then level 1 and on), and hands them
// here as a list of references: they are stored, read and drawn from alike for every such game.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "activities/minigames/mini_game_settings.h"
#include "base/geometry/float_range.h"

namespace MiniGame {

// One level's coin pacing, in the fields of a settings record.
struct CoinLevel {
    Range::FloatRange& first;
    Range::FloatRange& start;
    Range::FloatRange& end;
    float& endTime;
};

// The names of a level's four fields, in the record file and in the backend's reply.
struct CoinLevelKeys {
    std::string_view first, start, end, endTime;
};

inline constexpr CoinLevelKeys coinLevelKeys[] = {
    {"level0FirstCoin", "level0StartCoin", "level0EndCoin", "level0EndCoinTime"},
    {"level1FirstCoin", "level1StartCoin", "level1EndCoin", "level1EndCoinTime"},
    {"level2FirstCoin", "level2StartCoin", "level2EndCoin", "level2EndCoinTime"},
    {"level3FirstCoin", "level3StartCoin", "level3EndCoin", "level3EndCoinTime"},
};

// The shortest gap a reply may set: a range ending under it would pour coins out frame by frame.
inline constexpr float minimumCoinGap = 0.05f;

// Visits the levels' fields in level order, each level's four in the order of its keys.
template <class Visitor, std::size_t Levels>
void VisitCoinLevels(Visitor& v, const std::array<CoinLevel, Levels>& levels) {
    static_assert(Levels <= std::size(coinLevelKeys));
    for (std::size_t n = 0; n < Levels; ++n) {
        v.Field(coinLevelKeys[n].first, levels[n].first);
        v.Field(coinLevelKeys[n].start, levels[n].start);
        v.Field(coinLevelKeys[n].end, levels[n].end);
        v.Field(coinLevelKeys[n].endTime, levels[n].endTime);
    }
}

// Whether a reply's end time may be negative (it then reads as 0: the end gap from the start).
enum class CoinEndTime { AnyNumber, NotNegative };

// Reads the levels' keys in level order, then "coinValue" and "maxCoins", and stops with false at
// the first key that is missing or unusable, keeping what was read before it. Unusable are a gap
// range with an end under minimumCoinGap, a negative count and, as `endTime` says, a negative end
// time.
bool ReadCoinPacing(const nlohmann::json& data, std::span<const CoinLevel> levels, CoinEndTime endTime,
                    int32_t& coinValue, int32_t& maxCoins);

// The level of that number; a number with no level logs and gives the last level.
const CoinLevel& CoinLevelFor(std::span<const CoinLevel> levels, int number);

// The gap range `elapsed` seconds into a round: the start range at 0 s, the end range from
// `endTime` on and the straight way between; the end range throughout when `endTime` is 0 or less.
Range::FloatRange CoinGapAt(const Range::FloatRange& start, const Range::FloatRange& end, float endTime,
                            double elapsed);

// A level's coin pacing as values: a record's defaults.
struct CoinPacing {
    Range::FloatRange first, start, end;
    float endTime = 0;
};

// The settings record of a game whose coins are paced by level: the version code, the coin pacing
// of levels 0 to 2, the worth of a coin and the most coins a round gives, in that order in the
// file. Self names its `endTimeRule`; a game with a further level adds its fields and answers
// CoinLevels with all its levels.
template <class Self>
class CoinLevelSettingsOf : public MiniGameSettingsOf<Self> {
public:
    int32_t versionCode = 1;
    Range::FloatRange level0FirstCoin, level0StartCoin, level0EndCoin;
    float level0EndCoinTime = 0;
    Range::FloatRange level1FirstCoin, level1StartCoin, level1EndCoin;
    float level1EndCoinTime = 0;
    Range::FloatRange level2FirstCoin, level2StartCoin, level2EndCoin;
    float level2EndCoinTime = 0;
    int32_t coinValue = 1;
    int32_t maxCoins = 200;

    // The levels' coin pacing, level 0 first.
    std::array<CoinLevel, 3> CoinLevels() {
        return {{{level0FirstCoin, level0StartCoin, level0EndCoin, level0EndCoinTime},
                 {level1FirstCoin, level1StartCoin, level1EndCoin, level1EndCoinTime},
                 {level2FirstCoin, level2StartCoin, level2EndCoin, level2EndCoinTime}}};
    }

    // False, keeping what was read before the failing key, when a key is missing or unusable
    // (see ReadCoinPacing).
    bool ProcessData(const nlohmann::json& data) override {
        return MiniGameSettings::ProcessData(data) &&
               ReadCoinPacing(data, Levels(), Self::endTimeRule, coinValue, maxCoins);
    }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        this->VisitBaseFields(v);
        v.Field("versionCode", versionCode);
        VisitCoinLevels(v, Levels());
        v.Field("coinValue", coinValue);
        v.Field("maxCoins", maxCoins);
    }

protected:
    explicit CoinLevelSettingsOf(const std::array<CoinPacing, 3>& defaults) {
        const std::array<CoinLevel, 3> levels = CoinLevels();
        for (std::size_t n = 0; n < levels.size(); ++n) {
            levels[n].first = defaults[n].first;
            levels[n].start = defaults[n].start;
            levels[n].end = defaults[n].end;
            levels[n].endTime = defaults[n].endTime;
        }
    }

private:
    auto Levels() { return static_cast<Self&>(*this).CoinLevels(); }
};

}  // namespace MiniGame
