/*
 * Reads typed values out of a settings reply held as JSON, refusing whatever does not fit the
 * target type. The public readers look a key up with Member, check it with FiniteNumber or
 * WholeNumber, and write to the caller's variable after the checks have passed, so a field keeps
 * its default when its value is bad. ProcessData uses the same helpers for the version number, and
 * HashSalt supplies the account's part of the record hash.
 */
#include "activities/minigames/mini_game_settings.h"

#include <cmath>
#include <limits>

#include "activities/online/account_manager.h"
#include "engine/core/log.h"

namespace MiniGame {

namespace {

// Gives null both for a missing key and for `data` that is not an object, so callers need one
// test. A key that is present with a JSON null still gives a pointer, and the number checks then
// turn it down. The pointer refers into `data` and must not outlive it.
const nlohmann::json* Member(const nlohmann::json& data, std::string_view key) {
    if (!data.is_object()) return nullptr;
    auto found = data.find(std::string(key));
    return found == data.end() ? nullptr : &*found;
}

// A finite number, or nothing.
bool FiniteNumber(const nlohmann::json& value, double& number) {
    if (!value.is_number()) return false;
    // `number` is written before the finite test, so it can hold a bad value when the result is
    // false. Callers therefore read into a local.
    number = value.get<double>();
    return std::isfinite(number);
}

// A whole number within [low, high], or nothing.
template <class T>
bool WholeNumber(const nlohmann::json& value, T& number) {
    if (value.is_number_integer()) {
        // Unsigned values are handled apart, since one above the int64_t maximum would turn
        // negative if read as signed. For int32_t, 3000000000 is above 2147483647 and is refused
        // here.
        if (value.is_number_unsigned()) {
            const auto whole = value.get<uint64_t>();
            if (whole > uint64_t(std::numeric_limits<T>::max())) return false;
            number = T(whole);
            return true;
        }
        const auto whole = value.get<int64_t>();
        if (whole < int64_t(std::numeric_limits<T>::min()) || whole > int64_t(std::numeric_limits<T>::max()))
            return false;
        number = T(whole);
        return true;
    }
    // A number written with a fraction or exponent still counts when it is whole: 3.0 gives 3,
    // while 3.5 differs from its truncation and is refused.
    double real = 0;
    if (!FiniteNumber(value, real) || real != std::trunc(real)) return false;
    // The range is tested before the cast, which is undefined for a value that does not fit. The
    // upper limit is minus the minimum, excluded, because the int64_t maximum has no exact double
    // while 2^63 has. For int32_t, 2147483647.0 passes and 2147483648.0 does not. This works for
    // signed types only.
    if (real < double(std::numeric_limits<T>::min()) || real >= -double(std::numeric_limits<T>::min()))
        return false;
    number = T(real);
    return true;
}

// Both items are read into locals first, so a bad second item leaves `first` and `second` both
// unchanged. The two are not compared: [5, 2] is accepted and gives 5 and then 2.
template <class T, class Read>
bool GetRange(const nlohmann::json& data, std::string_view key, T& first, T& second, Read read,
              const char* what) {
    const nlohmann::json* member = Member(data, key);
    T a{}, b{};
    if (member && member->is_array() && member->size() == 2 && read((*member)[0], a) &&
        read((*member)[1], b)) {
        first = a;
        second = b;
        return true;
    }
    engine::Log::Error(std::string("Could not retrieve ") + what +
                       " range for mini game settings: " + std::string(key));
    return false;
}

}  // namespace

// A missing version is no failure and keeps the current number; one that is present but not whole,
// or out of range, fails the whole read.
bool MiniGameSettings::ProcessData(const nlohmann::json& data) {
    const nlohmann::json* version = Member(data, "settingsVersion");
    if (!version) return true;
    int64_t number = 0;
    if (!WholeNumber(*version, number)) {
        engine::Log::Error("settingsVersion is not a number for mini game " + std::string(ClassName()));
        return false;
    }
    settingsVersion = number;
    return true;
}

// The value is tested again after narrowing: 1e39 is a finite double but too large for a float, so
// it is refused.
bool MiniGameSettings::GetFloat(const nlohmann::json& data, std::string_view key, float& value) {
    const nlohmann::json* member = Member(data, key);
    double number = 0;
    if (!member || !FiniteNumber(*member, number) || !std::isfinite(float(number))) return false;
    value = float(number);
    return true;
}

bool MiniGameSettings::GetDouble(const nlohmann::json& data, std::string_view key, double& value) {
    const nlohmann::json* member = Member(data, key);
    double number = 0;
    if (!member || !FiniteNumber(*member, number)) return false;
    value = number;
    return true;
}

bool MiniGameSettings::GetLong(const nlohmann::json& data, std::string_view key, int64_t& value) {
    const nlohmann::json* member = Member(data, key);
    return member && WholeNumber(*member, value);
}

bool MiniGameSettings::GetInt(const nlohmann::json& data, std::string_view key, int32_t& value) {
    const nlohmann::json* member = Member(data, key);
    return member && WholeNumber(*member, value);
}

bool MiniGameSettings::GetFloatRange(const nlohmann::json& data, std::string_view key, float& first,
                                     float& second) {
    return GetRange(
        data, key, first, second,
        [](const nlohmann::json& item, float& out) {
            double number = 0;
            if (!FiniteNumber(item, number) || !std::isfinite(float(number))) return false;
            out = float(number);
            return true;
        },
        "float");
}

bool MiniGameSettings::GetIntRange(const nlohmann::json& data, std::string_view key, int32_t& first,
                                   int32_t& second) {
    return GetRange(
        data, key, first, second,
        [](const nlohmann::json& item, int32_t& out) { return WholeNumber(item, out); }, "int");
}

// The user id is read afresh at each call, so after a change of account a record's stored hash is
// compared with one made from the new id.
std::string MiniGameSettings::HashSalt() {
    AccountManager* account = AccountManager::Manager();
    return account ? account->userId : std::string();
}

}  // namespace MiniGame
