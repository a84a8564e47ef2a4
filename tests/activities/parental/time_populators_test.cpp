// The labels that show times: the label's own words around the value, durations with and without
// days and seconds, the end of the day in a range, a countdown that has passed, and the clock
// time in the 12-hour form.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../base/ui/ui_scene.h"
#include "activities/parental/time_populators.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_build.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

// Gives a value to a component that fills a label and reads the label's text straight afterwards,
// with no frame run in between. The component sits on a label's own object but is handed its label
// by pointer, so each test links the two before setting a value. The countdown also depends on the
// device clock and the local offset, which are set through static calls and are put back after
// each test.
class TimePopulatorsTest : public ui_scene::UiScene {
protected:
    void TearDown() override {
        DateTime::ResetDeviceClock();
        DateTime::SetLocalOffsetForTests(std::nullopt);
        UiScene::TearDown();
    }
    engine::ui::Text& MakeLabel(const std::string& text) {
        engine::GameObject& object = engine::GameObject::Create("Label", &canvasObject->transform());
        return engine::ui::AddLabel(object, text);
    }
    // Returns the new component and passes its label back through `text`. The two are not linked
    // yet: the caller still has to store the label in the component.
    template <class T>
    T& Make(const std::string& label, engine::ui::Text*& text) {
        text = &MakeLabel(label);
        return text->gameObject().AddComponent<T>();
    }
};

TEST_F(TimePopulatorsTest, DurationsShowHoursAndTwoDigitMinutesInsideTheLabelsWords) {
    struct Case {
        const char* label;
        bool days, seconds;
        double span;
        const char* shown;
    };
    // 3900 s is 1 h 5 min. Without days, 30 hours stop at 24:00; with days they split into 24 + 6,
    // and 50 hours into 48 + 2. An empty label shows the value alone.
    const Case cases[] = {
        {"", false, false, 3900, "1:05"},
        {"", false, false, 30 * 3600, "24:00"},
        {"", true, false, 30 * 3600, "1 day 6:00"},
        {"", true, false, 50 * 3600, "2 days 2:00"},
        {"", false, true, 65, "0:01:05"},
        {"Played {0} today", false, false, 3900, "Played 1:05 today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        engine::ui::Text* text = nullptr;
        auto& span = Make<TimeSpanPopulator>(c.label, text);
        // The label and both switches are in place before the span is set, since the text is read
        // right after that call.
        span.timeSpanText = text;
        span.includeDays = c.days;
        span.includeSeconds = c.seconds;
        span.setTimeSpan(TimeSpan::FromSeconds(c.span));
        EXPECT_EQ(text->text(), c.shown);
    }
}

TEST_F(TimePopulatorsTest, ARangeShowsTheEndOfTheDayAs2400) {
    engine::ui::Text* start = &MakeLabel("");
    engine::ui::Text* end = &MakeLabel("");
    // One component serves both labels; it merely lives on the start label's object.
    auto& range = start->gameObject().AddComponent<TimeRangePopulator>();
    range.startTimeText = start;
    range.endTimeText = end;
    range.setStartTime(DateTime(2018, 1, 1, 9, 0, 0));
    range.setEndTime(DateTime::MaxValue());
    EXPECT_EQ(start->text(), "09:00");
    EXPECT_EQ(end->text(), "24:00");
}

TEST_F(TimePopulatorsTest, ACountdownPastItsTargetShowsZeroAndAClockShowsTwelveHourTime) {
    // A zero offset and a clock fixed at 15:30 keep the machine's own time and zone out of the
    // result.
    DateTime::SetLocalOffsetForTests(TimeSpan::Zero());
    DateTime::SetDeviceClock(std::make_shared<engine::ManualDeviceClock>(DateTime(2026, 6, 3, 15, 30, 0)));
    engine::ui::Text* text = nullptr;
    auto& countdown = Make<TimeCountdownPopulator>("", text);
    countdown.timeSpanText = text;
    // Half an hour before the clock's 15:30, so the difference is negative and is shown as zero.
    countdown.setTargetDateTime(DateTime(2026, 6, 3, 15, 0, 0));
    EXPECT_EQ(text->text(), "0:00");
    // 16:10 - 15:30 leaves 40 minutes; a countdown that has reached zero starts again with a later
    // target.
    countdown.setTargetDateTime(DateTime(2026, 6, 3, 16, 10, 0));
    EXPECT_EQ(text->text(), "0:40");
    engine::ui::Text* clockText = nullptr;
    auto& clock = Make<TimePopulator>("Now {0}", clockText);
    clock.timeText = clockText;
    clock.setTime(DateTime(2026, 6, 3, 19, 5, 0));
    EXPECT_EQ(clockText->text(), "Now 7:05 PM");
    // Hour 0 is written as 12 AM, where 19 above became 19 - 12 = 7 PM.
    clock.setTime(DateTime(2026, 6, 3, 0, 5, 0));
    EXPECT_EQ(clockText->text(), "Now 12:05 AM");
}

}  // namespace
