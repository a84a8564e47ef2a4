#pragma once
// The server-tunable settings of a mini game, cached on the device in "userinfo"/"mini{game}.dat"
// and never uploaded. Each game's settings class adds its tuning fields (with their defaults) to
// the two kept here and reads them from its member of the backend's settings reply in
// ProcessData. A cached record is trusted only while its hash matches the current account: the
// salted hash of every field but "hash", with the account's user id as extra salt.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "activities/minigames/mini_game_list.h"
#include "base/records/object_hash.h"
#include "base/records/upload_priority.h"
#include "base/storage/amoeba_file.h"

namespace MiniGame {

class MiniGameSettings {
public:
    std::string hash;
    int64_t settingsVersion = 0;

    virtual ~MiniGameSettings() = default;

    // The record's class name, as the settings file stores it.
    virtual std::string_view ClassName() const = 0;
    virtual std::string CalculatedHash() const = 0;
    bool IsValidHash() const { return !hash.empty() && hash == CalculatedHash(); }
    void AssignCalculatedHash() { hash = CalculatedHash(); }

    // Reads "settingsVersion" when the member has one; a game's class reads its own keys after
    // calling this and fails as soon as one of them is missing.
    virtual bool ProcessData(const nlohmann::json& data);

    // Writes the record as the cached settings of the game named (its name in the mini games' list), hash
    // assigned first.
    virtual bool Save(std::string_view miniGameName) = 0;

    // Typed readers of one member: false, leaving `value` as it was, when the member is missing
    // or not a finite number of the type (whole, and in range, for the integer types).
    static bool GetFloat(const nlohmann::json& data, std::string_view key, float& value);
    static bool GetDouble(const nlohmann::json& data, std::string_view key, double& value);
    static bool GetLong(const nlohmann::json& data, std::string_view key, int64_t& value);
    static bool GetInt(const nlohmann::json& data, std::string_view key, int32_t& value);
    // A list of exactly two numbers, taken as (first, second) in that order; anything else logs.
    static bool GetFloatRange(const nlohmann::json& data, std::string_view key, float& first, float& second);
    static bool GetIntRange(const nlohmann::json& data, std::string_view key, int32_t& first,
                            int32_t& second);

    template <class Visitor>
    void VisitBaseFields(Visitor& v) {
        v.Field("hash", hash);
        v.Field("settingsVersion", settingsVersion);
    }

protected:
    // The current account's user id, the hash's extra salt (empty without an account).
    static std::string HashSalt();
};

// The shared part of a game's settings class: its hash, class name and saving, by its own type.
// Self declares RecordClassName and VisitFields (calling VisitBaseFields first).
template <class Self>
class MiniGameSettingsOf : public MiniGameSettings {
public:
    std::string_view ClassName() const override { return Self::RecordClassName; }
    std::string CalculatedHash() const override {
        return ObjectHash::CalculateHash(static_cast<const Self&>(*this), HashSalt());
    }
    bool Save(std::string_view miniGameName) override {
        return AmoebaFile::SaveMiniGameSettings(static_cast<Self&>(*this), miniGameName);
    }
};

// The list's entry with the settings of the game's class: new ones, and the cached ones.
template <class Settings>
MiniGameEntry WithSettingsClass(MiniGameEntry entry) {
    entry.blankSettings = []() -> std::unique_ptr<MiniGameSettings> { return std::make_unique<Settings>(); };
    entry.loadSettings = [](std::string_view name) -> std::unique_ptr<MiniGameSettings> {
        auto loaded = AmoebaFile::LoadMiniGameSettings<Settings>(name);
        if (!loaded) return nullptr;
        return std::make_unique<Settings>(std::move(*loaded));
    };
    return entry;
}

}  // namespace MiniGame
