/*
 * Holds two plain records whose VisitFields hands the field names and references to a visitor, so
 * one listing can serve both reading and writing. A field missing from that listing stays
 * invisible to visitors. Defaults describe a fresh record and stay in place for whatever a visitor
 * does not set.
 */
#pragma once
// The account record (userinfo/generali.dat, kept on the device) and the launch record
// (userinfo/launches.dat, mirrored) of the account manager.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"

struct AccountInfo {
    static constexpr std::string_view RecordClassName = "AccountManager+AccountInfo";

    int32_t versionCode = 2;
    bool hasSentPushServiceID = false;
    bool hasSentSocialProfileInfo = false;
    std::string displayName;
    // Starts true, as does hasSentEmailOptIn, so a fresh record asks for no update.
    bool hasSentDisplayName = true;
    bool askDisplayName = false;
    bool emailOptIn = true;
    bool hasSentEmailOptIn = true;
    bool hasAskedEmailOptIn = false;
    int64_t lastRateAppUniqueDay = -1;
    bool doNotAskRateApp = false;

    // One unsent value is enough: with hasSentDisplayName false and hasSentEmailOptIn true the
    // result is true. The two other hasSent flags have no influence.
    bool RequiresAccountInfoUpdate() const { return !hasSentDisplayName || !hasSentEmailOptIn; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("hasSentPushServiceID", hasSentPushServiceID);
        v.Field("hasSentSocialProfileInfo", hasSentSocialProfileInfo);
        v.Field("displayName", displayName);
        v.Field("hasSentDisplayName", hasSentDisplayName);
        v.Field("askDisplayName", askDisplayName);
        v.Field("emailOptIn", emailOptIn);
        v.Field("hasSentEmailOptIn", hasSentEmailOptIn);
        v.Field("hasAskedEmailOptIn", hasAskedEmailOptIn);
        v.Field("lastRateAppUniqueDay", lastRateAppUniqueDay);
        v.Field("doNotAskRateApp", doNotAskRateApp);
    }
};

struct LaunchInfo {
    static constexpr std::string_view RecordClassName = "AccountManager+LaunchInfo";

    int32_t versionCode = 1;
    // Evaluated at each construction, so a new record counts its own creation as the first launch;
    // a visitor that restores a saved record must overwrite it to keep the older time.
    engine::DateTime firstLaunch = engine::DateTime::Now();
    engine::DateTime lastLaunch;
    int64_t numberOfLaunches = 0;
    int64_t numberOfUniqueDayLaunches = 0;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("firstLaunch", firstLaunch);
        v.Field("lastLaunch", lastLaunch);
        v.Field("numberOfLaunches", numberOfLaunches);
        v.Field("numberOfUniqueDayLaunches", numberOfUniqueDayLaunches);
    }
};
