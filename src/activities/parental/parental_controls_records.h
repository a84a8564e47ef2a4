#pragma once
// The records of the parental controls: the parents' settings (userinfo/pc.dat, uploaded), one
// weekday's limits inside them, one allowed play window, today's counted play
// (userinfo/pcdur.dat, kept on the device) and the run of wrong passcode entries
// (userinfo/pcattempts.dat, kept on the device).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/storage/record.h"

// One allowed play window of a day. Only the time of day counts: a start or end is kept on
// 1 January 2018 at its hour and minute, except the end-of-day value (the latest date-time),
// which is kept as it is.
struct ParentalControlsPlayTime {
    static constexpr std::string_view RecordClassName = "ParentalControlsManager+ParentalControlsPlayTime";

    int32_t versionCode = 1;
    engine::DateTime _startTime;
    engine::DateTime _endTime;

    ParentalControlsPlayTime() = default;
    ParentalControlsPlayTime(engine::DateTime startTime, engine::DateTime endTime);

    engine::DateTime startTime() const { return _startTime; }
    engine::DateTime endTime() const { return _endTime; }
    void setStartTime(engine::DateTime value) { _startTime = TimeOfDay(value); }
    void setEndTime(engine::DateTime value) { _endTime = TimeOfDay(value); }
    // Sets again, through the properties, a start or end that still carries seconds.
    void RemoveSeconds();
    // The given day's date at the start's (end's) hour, minute and second; the end-of-day end
    // stays the end-of-day value.
    engine::DateTime StartTimeOnSameDay(engine::DateTime day) const;
    engine::DateTime EndTimeOnSameDay(engine::DateTime day) const;

    // After a load: both times are set again and their seconds dropped.
    void PrepareAfterDeserialize();

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("_startTime", _startTime);
        v.Field("_endTime", _endTime);
    }

private:
    static engine::DateTime TimeOfDay(engine::DateTime value);
};

// One weekday's limits: its allowed windows (none: the whole day) and its quota of regular play.
struct ParentalControlsDaySettings {
    static constexpr std::string_view RecordClassName = "ParentalControlsManager+ParentalControlsDaySettings";

    int32_t versionCode = 1;
    // Shared so that a window handed to a screen stays the same object in the list.
    std::vector<std::shared_ptr<ParentalControlsPlayTime>> playTimes;
    double maxPlayTime = 86400;  // seconds; 0 or less forbids play that day

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("playTimes", playTimesStored_);
        v.Field("maxPlayTime", maxPlayTime);
    }
    // The stored form of the windows, copied in before a save and out after a load.
    void PrepareBeforeSerialize();
    void PrepareAfterDeserialize();

private:
    std::vector<ParentalControlsPlayTime> playTimesStored_;
};

// The parents' settings. The passcode is kept as a salted slow hash (`passcodeVerifier`) that
// never leaves the device; `passcodeHash` stays in the record for old files and is written empty.
struct ParentalControlsSettings {
    static constexpr std::string_view RecordClassName = "ParentalControlsManager+ParentalControlsSettings";

    int32_t versionCode = 1;
    bool parentalControlsEnabled = true;
    std::string passcodeHash;
    std::string email;
    std::vector<ParentalControlsDaySettings> daySettings;
    bool limitPlayTime = false;
    bool disableRealWorldPurchases = false;
    bool disableLogOnOrOff = true;
    bool disableInsectSquashing = false;
    bool disableRewardedVideos = false;
    bool disableMiniGames = false;
    bool disableMicrobeDeaths = false;
    bool disableSocialSharing = false;
    // "pbkdf2-sha256$iterations$salt$hash" over the passcode's digest; empty: no passcode.
    std::string passcodeVerifier;

    ParentalControlsSettings() { Initialize(); }

    // Repairs after a load: an address that fails the check is dropped, a day list of another
    // length than 7 becomes 7 default days.
    void Initialize();

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("parentalControlsEnabled", parentalControlsEnabled);
        v.Field("passcodeHash", passcodeHash);
        v.Field("email", email);
        v.Field("daySettings", daySettings);
        v.Field("limitPlayTime", limitPlayTime);
        v.Field("disableRealWorldPurchases", disableRealWorldPurchases);
        v.Field("disableLogOnOrOff", disableLogOnOrOff);
        v.Field("disableInsectSquashing", disableInsectSquashing);
        v.Field("disableRewardedVideos", disableRewardedVideos);
        v.Field("disableMiniGames", disableMiniGames);
        v.Field("disableMicrobeDeaths", disableMicrobeDeaths);
        v.Field("disableSocialSharing", disableSocialSharing);
        v.Field("passcodeVerifier", passcodeVerifier, engine::FieldMark::NonPublic);
    }
    void PrepareBeforeSerialize();
    void PrepareAfterDeserialize();
};

// The play counted on one day.
struct TodaysPlayDuration {
    static constexpr std::string_view RecordClassName = "ParentalControlsManager+TodaysPlayDuration";

    int32_t versionCode = 0;
    engine::DateTime date;
    double totalSeconds = 0;
    double totalTemporarySeconds = 0;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("date", date);
        v.Field("totalSeconds", totalSeconds);
        v.Field("totalTemporarySeconds", totalTemporarySeconds);
    }
};

// The wrong passcode entries in a row and until when the keypad waits; survives restarts.
struct ParentalControlsPasscodeAttempts {
    static constexpr std::string_view RecordClassName = "ParentalControlsManager+PasscodeAttempts";

    int32_t versionCode = 1;
    int32_t wrongEntriesInARow = 0;
    engine::DateTime waitUntilUtc;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("wrongEntriesInARow", wrongEntriesInARow);
        v.Field("waitUntilUtc", waitUntilUtc);
    }
};
