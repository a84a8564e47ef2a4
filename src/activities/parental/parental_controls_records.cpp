/*
 * Normalizes play windows to a bare time of day and converts the settings between their working
 * and stored forms. While in use, windows are shared objects that screens can edit in place; for
 * storage each day copies them into a plain list and rebuilds them after a load. Loading ends with
 * a repair of the settings as a whole.
 */
#include "activities/parental/parental_controls_records.h"

#include "activities/parental/test_email.h"

using engine::DateTime;

ParentalControlsPlayTime::ParentalControlsPlayTime(DateTime startTime, DateTime endTime) {
    setStartTime(startTime);
    setEndTime(endTime);
    RemoveSeconds();
}

DateTime ParentalControlsPlayTime::TimeOfDay(DateTime value) {
    if (value == DateTime::MaxValue()) return value;
    // One fixed date makes windows comparable whatever day they were entered: 14:37:52 on any date
    // becomes 14:37:00 on 1 January 2018.
    return DateTime(2018, 1, 1, value.Hour(), value.Minute(), 0);
}

void ParentalControlsPlayTime::RemoveSeconds() {
    auto carriesSeconds = [](DateTime t) {
        return t != DateTime::MinValue() && t != DateTime::MaxValue() && t.Second() != 0;
    };
    if (carriesSeconds(_startTime)) setStartTime(_startTime);
    if (carriesSeconds(_endTime)) setEndTime(_endTime);
}

DateTime ParentalControlsPlayTime::StartTimeOnSameDay(DateTime day) const {
    return day.Date()
        .AddHours(_startTime.Hour())
        .AddMinutes(_startTime.Minute())
        .AddSeconds(_startTime.Second());
}

DateTime ParentalControlsPlayTime::EndTimeOnSameDay(DateTime day) const {
    // The end-of-day value belongs to no date, so it is passed through and stays later than any
    // moment of the given day.
    if (_endTime == DateTime::MaxValue()) return DateTime::MaxValue();
    return day.Date().AddHours(_endTime.Hour()).AddMinutes(_endTime.Minute()).AddSeconds(_endTime.Second());
}

void ParentalControlsPlayTime::PrepareAfterDeserialize() {
    setStartTime(_startTime);
    setEndTime(_endTime);
    RemoveSeconds();
}

void ParentalControlsDaySettings::PrepareBeforeSerialize() {
    playTimesStored_.clear();
    for (const auto& playTime : playTimes)
        if (playTime) playTimesStored_.push_back(*playTime);
}

void ParentalControlsDaySettings::PrepareAfterDeserialize() {
    playTimes.clear();
    for (ParentalControlsPlayTime playTime : playTimesStored_) {
        playTime.PrepareAfterDeserialize();
        // Makes new objects, so window pointers taken before a load no longer refer to entries of
        // this list.
        playTimes.push_back(std::make_shared<ParentalControlsPlayTime>(playTime));
    }
    playTimesStored_.clear();
}

void ParentalControlsSettings::Initialize() {
    if (!TestEmail::IsEmail(email)) email.clear();
    if (daySettings.size() != 7) {
        daySettings.clear();
        daySettings.resize(7);
    }
}

void ParentalControlsSettings::PrepareBeforeSerialize() {
    for (ParentalControlsDaySettings& day : daySettings) day.PrepareBeforeSerialize();
}

void ParentalControlsSettings::PrepareAfterDeserialize() {
    for (ParentalControlsDaySettings& day : daySettings) day.PrepareAfterDeserialize();
    // Runs after the days are restored, since it may replace the whole list.
    Initialize();
}
