#pragma once
// The player's privacy choice and region, saved per account as userinfo/privacy.dat (uploaded
// with priority High so a linked account keeps it).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"

// Stored and sent as its number.
enum class PrivacyType : int32_t { None = 0, Personalized = 1, NonPersonalized = 10, Essential = 20 };

inline std::string_view RecordEnumName(PrivacyType) {
    return "PrivacyManager+PrivacyType";
}

struct PrivacySettings {
    static constexpr std::string_view RecordClassName = "PrivacyManager+PrivacySettings";

    int32_t versionCode = 1;
    PrivacyType privacyType = PrivacyType::None;
    std::string privacyMessage;           // the wording of the option the player accepted
    bool requiresSendPrivacyType = true;  // the settings still have to reach the backend
    std::string region;                   // one of the region names, or empty
    engine::DateTime nextSendAttempt;     // earliest time of the next send; kept out of the file

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("privacyType", privacyType);
        v.Field("privacyMessage", privacyMessage);
        v.Field("requiresSendPrivacyType", requiresSendPrivacyType);
        v.Field("region", region);
    }
};
