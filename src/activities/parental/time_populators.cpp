/*
 * Turns date-times and durations into label text. The clock, duration and countdown labels compare
 * the parts they would show with those last written, so frequent refreshes rewrite the text only
 * when a part differs. The start and end labels are written at each set, without a format. The
 * countdown reduces its target to a remaining span and passes it to the duration code it inherits.
 */
#include "activities/parental/time_populators.h"

#include <algorithm>

#include "engine/core/number_format.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {

// The label's scene text, taken once, as the format of its value.
std::string TakeFormat(const engine::ui::Text& text) {
    return text.text().empty() ? std::string("{0}") : text.text();
}

}  // namespace

void TimePopulator::setTime(DateTime value) {
    _time = value;
    Refresh();
}

// Without a set time the label follows the current time. The last-shown fields start at -1, which
// no hour equals, so the first pass writes the label; seconds stay at -1 while hidden, so their
// passing causes no rewrite.
void TimePopulator::Refresh() {
    engine::ui::Text* text = timeText.get();
    if (!text) return;
    if (!hasInitialString_) {
        // The format has to be read before the first setText, which replaces it with a finished
        // time.
        initialString = TakeFormat(*text);
        hasInitialString_ = true;
    }
    const DateTime shown = _time ? *_time : DateTime::Now();
    const int seconds = includeSeconds ? shown.Second() : -1;
    if (shown.Hour() == lastHour && shown.Minute() == lastMinute && seconds == lastSeconds) return;
    lastHour = shown.Hour();
    lastMinute = shown.Minute();
    lastSeconds = seconds;
    text->setText(
        engine::StringFormat(initialString, shown.ToString(includeSeconds ? "h:mm:ss tt" : "h:mm tt")));
}

// TimePicker::GetTime reports its "24" entry as MaxValue, so that value needs its own text here.
std::string TimeRangePopulator::RangeText(DateTime value) {
    return value == DateTime::MaxValue() ? std::string("24:00") : value.ToString("HH:mm");
}

void TimeRangePopulator::setStartTime(DateTime value) {
    _startTime = value;
    if (engine::ui::Text* text = startTimeText.get()) text->setText(RangeText(value));
}

void TimeRangePopulator::setEndTime(DateTime value) {
    _endTime = value;
    if (engine::ui::Text* text = endTimeText.get()) text->setText(RangeText(value));
}

// Values stored before the labels were assigned reach them here.
void TimeRangePopulator::Start() {
    setStartTime(_startTime);
    setEndTime(_endTime);
}

// A span of 49 hours 5 minutes reads "2 days 1:05" with days and "24:00" without. The cap is
// needed because the remainder by 24 would show exactly one day as 0:00. A negative span counts as
// zero.
std::string TimeSpanPopulator::SpanText(TimeSpan span, bool includeDays, bool includeSeconds) {
    const int64_t ticks = std::max<int64_t>(0, span.Ticks());
    int days = 0;
    int hours = int((ticks / TimeSpan::TicksPerHour) % 24);
    int minutes = int((ticks / TimeSpan::TicksPerMinute) % 60);
    if (includeDays) {
        days = int(ticks / TimeSpan::TicksPerDay);
    } else if (ticks >= TimeSpan::TicksPerDay) {
        hours = 24;
        minutes = 0;
    }
    const int seconds = int((ticks / TimeSpan::TicksPerSecond) % 60);
    std::string text;
    if (days >= 1) text = engine::StringFormat("{0} day{1} ", days, days == 1 ? "" : "s");
    text += engine::StringFormat("{0}:{1:D2}", hours, minutes);
    if (includeSeconds) text += engine::StringFormat(":{0:D2}", seconds);
    return text;
}

void TimeSpanPopulator::setTimeSpan(TimeSpan value) {
    _timeSpan = value;
    Refresh();
}

void TimeSpanPopulator::Refresh() {
    engine::ui::Text* text = timeSpanText.get();
    if (!text) return;
    if (!hasInitialString_) {
        initialString = TakeFormat(*text);
        hasInitialString_ = true;
    }
    // Splits the span the same way as SpanText. The two have to change together, or the comparison
    // below could skip a rewrite the label needs.
    const int64_t ticks = std::max<int64_t>(0, _timeSpan.Ticks());
    int days = includeDays ? int(ticks / TimeSpan::TicksPerDay) : 0;
    int hours = int((ticks / TimeSpan::TicksPerHour) % 24);
    int minutes = int((ticks / TimeSpan::TicksPerMinute) % 60);
    if (!includeDays && ticks >= TimeSpan::TicksPerDay) {
        hours = 24;
        minutes = 0;
    }
    const int seconds = includeSeconds ? int((ticks / TimeSpan::TicksPerSecond) % 60) : -1;
    if (days == lastDays && hours == lastHours && minutes == lastMinutes && seconds == lastSeconds) return;
    lastDays = days;
    lastHours = hours;
    lastMinutes = minutes;
    lastSeconds = seconds;
    text->setText(engine::StringFormat(initialString, SpanText(_timeSpan, includeDays, includeSeconds)));
}

void TimeCountdownPopulator::setTargetDateTime(DateTime value) {
    _targetDateTime = value;
    Tick();
}

void TimeCountdownPopulator::Tick() {
    const TimeSpan left = _targetDateTime - DateTime::Now();
    // Once the target has passed, the span stays at zero instead of turning negative.
    _timeSpan = left < TimeSpan::Zero() ? TimeSpan::Zero() : left;
    Refresh();
}
