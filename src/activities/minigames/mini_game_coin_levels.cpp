/*
 * Reads the coin settings that the mini games share from JSON, picks a level's set and blends the
 * gap between coins as a round goes on. Each reader works on a copy and writes it back only once
 * it has passed its check, so a refused value leaves the old one standing.
 */
#include "activities/minigames/mini_game_coin_levels.h"

#include <algorithm>
#include <string>

#include "activities/minigames/mini_game_settings.h"
#include "engine/core/log.h"

namespace MiniGame {

namespace {

bool ReadGap(const nlohmann::json& data, std::string_view key, Range::FloatRange& range) {
    float a = range.a, b = range.b;
    if (!MiniGameSettings::GetFloatRange(data, key, a, b)) return false;
    // Both ends are checked, since either one may be the smaller.
    if (a < minimumCoinGap || b < minimumCoinGap) {
        engine::Log::Warning("The mini game setting " + std::string(key) + " has a coin gap under " +
                             std::to_string(minimumCoinGap) + " s");
        return false;
    }
    range = Range::FloatRange(a, b);
    return true;
}

bool ReadTime(const nlohmann::json& data, std::string_view key, CoinEndTime rule, float& value) {
    float read = value;
    if (!MiniGameSettings::GetFloat(data, key, read)) return false;
    // Under any other rule a negative time is let through, and CoinGapAt treats it like 0.
    if (rule == CoinEndTime::NotNegative && read < 0) {
        engine::Log::Warning("The mini game setting " + std::string(key) + " is negative");
        return false;
    }
    value = read;
    return true;
}

bool ReadCount(const nlohmann::json& data, std::string_view key, int32_t& value) {
    int32_t read = value;
    if (!MiniGameSettings::GetInt(data, key, read)) return false;
    if (read < 0) {
        engine::Log::Warning("The mini game setting " + std::string(key) + " is negative");
        return false;
    }
    value = read;
    return true;
}

}  // namespace

// Stops at the first failure, and what was read before it stays: a bad gap in the second level
// leaves the first level already changed. Levels beyond coinLevelKeys are not read.
bool ReadCoinPacing(const nlohmann::json& data, std::span<const CoinLevel> levels, CoinEndTime endTime,
                    int32_t& coinValue, int32_t& maxCoins) {
    for (std::size_t n = 0; n < levels.size() && n < std::size(coinLevelKeys); ++n) {
        const CoinLevelKeys& keys = coinLevelKeys[n];
        const CoinLevel& level = levels[n];
        if (!ReadGap(data, keys.first, level.first) || !ReadGap(data, keys.start, level.start) ||
            !ReadGap(data, keys.end, level.end) || !ReadTime(data, keys.endTime, endTime, level.endTime))
            return false;
    }
    return ReadCount(data, "coinValue", coinValue) && ReadCount(data, "maxCoins", maxCoins);
}

// Needs at least one level. With three, both -1 and 7 give level 2. The reference points into the
// caller's array.
const CoinLevel& CoinLevelFor(std::span<const CoinLevel> levels, int number) {
    const int last = int(levels.size()) - 1;
    if (number < 0 || number > last) {
        engine::Log::Info("No handler for level number " + std::to_string(number) +
                          " in UpdateLevelSettings, defaulting to level " + std::to_string(last));
        number = last;
    }
    return levels[std::size_t(number)];
}

Range::FloatRange CoinGapAt(const Range::FloatRange& start, const Range::FloatRange& end, float endTime,
                            double elapsed) {
    // With no positive end time the end gap applies at once, which also avoids dividing by zero.
    // Halfway, gaps of 4 to 6 and 2 to 3 blend to 3 to 4.5.
    const float f = endTime <= 0 ? 1.0f : std::clamp(float(elapsed / double(endTime)), 0.0f, 1.0f);
    return Range::FloatRange((1 - f) * start.a + f * end.a, (1 - f) * start.b + f * end.b);
}

}  // namespace MiniGame
