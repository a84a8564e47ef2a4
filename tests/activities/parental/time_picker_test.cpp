// The time picker's rules in 24-hour mode: the hours 00 to 24, the minute step, the end of the day
// with its single minute 00 and the way back from it, and the change notice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../base/ui/ui_scene.h"
#include "activities/parental/time_picker.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"

namespace {

class TimePickerTest : public ui_scene::UiScene {
protected:
    TimePicker& MakePicker(int minutesIncrement = 1) {
        engine::GameObject& object = engine::GameObject::Create("Picker", &canvasObject->transform());
        engine::ui::RectTransform::Of(object).setSizeDelta({300, 60});
        object.SetActive(false);
        TimePicker& picker = TimePicker::Build(object, 28);
        picker.minutesIncrement = minutesIncrement;
        object.SetActive(true);
        game.Step();
        return picker;
    }
    static std::vector<std::string> Texts(const engine::ui::Dropdown& list) {
        std::vector<std::string> texts;
        for (const auto& option : list.options) texts.push_back(option.text);
        return texts;
    }
};

TEST_F(TimePickerTest, HoursRunFrom00To24AndMinutesByTheStep) {
    TimePicker& picker = MakePicker(15);
    const std::vector<std::string> hours = Texts(*picker.hoursDropdown);
    ASSERT_EQ(hours.size(), 25u);
    EXPECT_EQ(hours.front(), "00");
    EXPECT_EQ(hours[9], "09");
    EXPECT_EQ(hours.back(), "24");
    EXPECT_EQ(Texts(*picker.minutesDropdown), (std::vector<std::string>{"00", "15", "30", "45"}));
    // 10:44 selects "30" and reads back as 10:30 of today.
    picker.SetTime(engine::DateTime(2021, 6, 3, 10, 44, 0));
    EXPECT_EQ(picker.hoursDropdown->value(), 10);
    EXPECT_EQ(picker.minutesDropdown->value(), 2);
    const engine::DateTime time = picker.GetTime();
    EXPECT_EQ(time.Hour(), 10);
    EXPECT_EQ(time.Minute(), 30);
    EXPECT_EQ(time.Second(), 0);
    EXPECT_EQ(time.Date(), engine::DateTime::Today());
}

TEST_F(TimePickerTest, TheEndOfTheDayShowsAs24WithTheOneMinute00) {
    TimePicker& picker = MakePicker();
    int changes = 0;
    picker.onValueChanged = [&](TimePicker&) { ++changes; };
    picker.SetTime(engine::DateTime::MaxValue());
    EXPECT_EQ(picker.hoursDropdown->value(), 24);
    EXPECT_EQ(Texts(*picker.minutesDropdown), (std::vector<std::string>{"00"}));
    EXPECT_EQ(picker.GetTime(), engine::DateTime::MaxValue());
    EXPECT_EQ(changes, 0) << "setting the time is not a change by the player";
    // The player picks "23": the full minute list comes back.
    picker.hoursDropdown->setValue(23);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker.minutesDropdown->options.size(), 60u);
    EXPECT_EQ(picker.GetTime().Hour(), 23);
    // And "24" again.
    picker.hoursDropdown->setValue(24);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(picker.minutesDropdown->options.size(), 1u);
    EXPECT_EQ(picker.GetTime(), engine::DateTime::MaxValue());
    // A time of day after the end of the day leaves it.
    picker.SetTime(engine::DateTime(2021, 6, 3, 6, 5, 0));
    EXPECT_EQ(picker.minutesDropdown->options.size(), 60u);
    EXPECT_EQ(picker.GetTime().Hour(), 6);
    EXPECT_EQ(picker.GetTime().Minute(), 5);
}

}  // namespace
