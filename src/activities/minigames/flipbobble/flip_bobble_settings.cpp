// The server's tuning of Veri vad Uveduz, read key by key. Values a round cannot play with are
// refused with the reply, so the cached file stays as it was: a gap range with an end under one
// world unit would place pickups without end, and stacks, probabilities, boosts and multipliers
// outside what a figure and a schedule can use would break the round.

#include <cmath>
#include <string>

#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/core/log.h"

namespace FlipBobbleGame {

namespace {

using Settings = FlipBobbleController::FlipBobbleSettings;

bool Refuse(std::string_view key, const std::string& why) {
    engine::Log::Error("Veri vad Uveduz settings: " + std::string(key) + " " + why);
    return false;
}

// A gap between two pickups, in world units: both ends at least 1.
bool ReadDistance(const nlohmann::json& data, std::string_view key, Range::FloatRange& range) {
    float a = 0, b = 0;
    if (!Settings::GetFloatRange(data, key, a, b)) return false;
    if (!(a >= 1 && b >= 1)) return Refuse(key, "has an end under 1 world unit");
    range = Range::FloatRange(a, b);
    return true;
}

// A span of round time; 0 or less means the end values hold from the start.
bool ReadTime(const nlohmann::json& data, std::string_view key, float& value) {
    return Settings::GetFloat(data, key, value);
}

bool ReadStack(const nlohmann::json& data, std::string_view key, Range::IntRange& range) {
    int32_t a = 0, b = 0;
    if (!Settings::GetIntRange(data, key, a, b)) return false;
    if (a < 1 || a > 10 || b < 1 || b > 10) return Refuse(key, "has an end outside 1 to 10");
    range = Range::IntRange(a, b);
    return true;
}

bool ReadProbability(const nlohmann::json& data, std::string_view key, float& value) {
    float read = 0;
    if (!Settings::GetFloat(data, key, read)) return false;
    if (!(read >= 0 && read <= 1)) return Refuse(key, "lies outside 0 to 1");
    value = read;
    return true;
}

bool ReadMultiplier(const nlohmann::json& data, std::string_view key, float& value) {
    float read = 0;
    if (!Settings::GetFloat(data, key, read)) return false;
    if (!(read > 0 && read <= 10)) return Refuse(key, "lies outside (0, 10]");
    value = read;
    return true;
}

bool ReadBoosts(const nlohmann::json& data, std::string_view key, int32_t& value) {
    int32_t read = 0;
    if (!Settings::GetInt(data, key, read)) return false;
    if (read < 1 || read > 50) return Refuse(key, "lies outside 1 to 50");
    value = read;
    return true;
}

bool ReadCount(const nlohmann::json& data, std::string_view key, int32_t& value) {
    int32_t read = 0;
    if (!Settings::GetInt(data, key, read)) return false;
    if (read < 0) return Refuse(key, "is negative");
    value = read;
    return true;
}

}  // namespace

bool FlipBobbleController::FlipBobbleSettings::ProcessData(const nlohmann::json& data) {
    if (!MiniGameSettings::ProcessData(data)) return false;
    return ReadDistance(data, "refillStartDistance", refillStartDistance) &&
           ReadDistance(data, "refillEndDistance", refillEndDistance) &&
           ReadTime(data, "refillEndDistanceTime", refillEndDistanceTime) &&
           ReadDistance(data, "coinsStartDistance", coinsStartDistance) &&
           ReadDistance(data, "coinsEndDistance", coinsEndDistance) &&
           ReadTime(data, "coinsEndDistanceTime", coinsEndDistanceTime) &&
           ReadDistance(data, "nitroStartDistance", nitroStartDistance) &&
           ReadDistance(data, "nitroEndDistance", nitroEndDistance) &&
           ReadTime(data, "nitroEndDistanceTime", nitroEndDistanceTime) &&
           ReadCount(data, "coinValue", coinValue) && ReadCount(data, "maxCoins", maxCoins) &&
           ReadStack(data, "multiCoinStartNumber", multiCoinStartNumber) &&
           ReadStack(data, "multiCoinEndNumber", multiCoinEndNumber) &&
           ReadProbability(data, "multiCoinStartProb", multiCoinStartProb) &&
           ReadProbability(data, "multiCoinEndProb", multiCoinEndProb) &&
           ReadTime(data, "multiCoinEndTime", multiCoinEndTime) &&
           GetFloat(data, "firstPointsDistance", firstPointsDistance) &&
           GetFloat(data, "subsequentPointsDistance", subsequentPointsDistance) &&
           ReadMultiplier(data, "saskorTorqueMultiplier", saskorTorqueMultiplier) &&
           ReadMultiplier(data, "saskorForceMultiplier", saskorForceMultiplier) &&
           ReadBoosts(data, "saskorBoosts", saskorBoosts) &&
           ReadMultiplier(data, "tovakTorqueMultiplier", tovakTorqueMultiplier) &&
           ReadMultiplier(data, "tovakForceMultiplier", tovakForceMultiplier) &&
           ReadBoosts(data, "tovakBoosts", tovakBoosts) &&
           ReadMultiplier(data, "brennTorqueMultiplier", brennTorqueMultiplier) &&
           ReadMultiplier(data, "brennForceMultiplier", brennForceMultiplier) &&
           ReadBoosts(data, "brennBoosts", brennBoosts) &&
           ReadMultiplier(data, "dorvilTorqueMultiplier", dorvilTorqueMultiplier) &&
           ReadMultiplier(data, "dorvilForceMultiplier", dorvilForceMultiplier) &&
           ReadBoosts(data, "dorvilBoosts", dorvilBoosts);
}

}  // namespace FlipBobbleGame
