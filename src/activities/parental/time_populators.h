#pragma once
// Labels that show times: a clock time, the start and end of a play window, a duration, and the
// time left until a moment. Each takes its label's scene text at its first update as a format
// whose {0} receives the value (an empty label gives the value alone) and rewrites the label only
// when a shown value changes.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class TimePopulator : public engine::Component {
public:
    engine::Ref<engine::ui::Text> timeText;
    bool includeSeconds = false;
    std::optional<engine::DateTime> _time;
    int lastHour = -1;
    int lastMinute = -1;
    int lastSeconds = -1;
    std::string initialString;

    std::optional<engine::DateTime> time() const { return _time; }
    void setTime(engine::DateTime value);
    void UseCurrentTime() { _time.reset(); }

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    bool hasInitialString_ = false;
};

class TimeRangePopulator : public engine::Component {
public:
    engine::Ref<engine::ui::Text> startTimeText;
    engine::Ref<engine::ui::Text> endTimeText;
    engine::DateTime _startTime;
    engine::DateTime _endTime;

    engine::DateTime startTime() const { return _startTime; }
    void setStartTime(engine::DateTime value);
    engine::DateTime endTime() const { return _endTime; }
    void setEndTime(engine::DateTime value);
    // "24:00" for the end-of-day value, else "HH:mm".
    static std::string RangeText(engine::DateTime value);

    void Start() override;
};

class TimeSpanPopulator : public engine::Component {
public:
    engine::Ref<engine::ui::Text> timeSpanText;
    bool includeSeconds = false;
    bool includeDays = false;
    std::string initialString;
    engine::TimeSpan _timeSpan;
    int lastDays = -1;
    int lastHours = -1;
    int lastMinutes = -1;
    int lastSeconds = -1;

    engine::TimeSpan timeSpan() const { return _timeSpan; }
    void setTimeSpan(engine::TimeSpan value);
    // The duration as the label shows it, without the label's words.
    static std::string SpanText(engine::TimeSpan span, bool includeDays, bool includeSeconds);

    void Start() override { Refresh(); }

protected:
    void Refresh();

private:
    bool hasInitialString_ = false;
};

class TimeCountdownPopulator : public TimeSpanPopulator {
public:
    engine::DateTime _targetDateTime;

    engine::DateTime targetDateTime() const { return _targetDateTime; }
    void setTargetDateTime(engine::DateTime value);

    void Start() override { Tick(); }
    void Update() override { Tick(); }

private:
    void Tick();
};
