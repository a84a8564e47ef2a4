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

// Drives the time picker through its drop-down lists and its set and get calls, then checks the
// selected indices, the texts in the lists and the time read back. Each test takes its picker from
// MakePicker, which sets the minute step and the hour mode and runs one frame before the lists are
// read. The lists hold indices and not times, so the tests turn an index into its text or compare
// it with a worked position.
class TimePickerTest : public ui_scene::UiScene {
protected:
    TimePicker& MakePicker(int minutesIncrement = 1, bool militaryMode = true) {
        engine::GameObject& object = engine::GameObject::Create("Picker", &canvasObject->transform());
        engine::ui::RectTransform::Of(object).setSizeDelta({300, 60});
        // Inactive while it is built and the two settings are written, so that whatever the picker
        // does on activation already sees the step and the mode of this test.
        object.SetActive(false);
        TimePicker& picker = TimePicker::Build(object, 28);
        picker.minutesIncrement = minutesIncrement;
        picker.militaryMode = militaryMode;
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
    // 00 to 23 and the extra 24 make 25 entries. The check stops the test on a mismatch because
    // the lines below index into the list.
    ASSERT_EQ(hours.size(), 25u);
    EXPECT_EQ(hours.front(), "00");
    EXPECT_EQ(hours[9], "09");
    EXPECT_EQ(hours.back(), "24");
    EXPECT_EQ(Texts(*picker.minutesDropdown), (std::vector<std::string>{"00", "15", "30", "45"}));
    // 10:44 selects "30" and reads back as 10:30 of today.
    picker.SetTime(engine::DateTime(2021, 6, 3, 10, 44, 0));
    // In 24-hour mode the index is the hour itself. The minute is rounded down to the step: 44 /
    // 15 gives index 2, which is "30", although "45" is only a minute away.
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
    // Hooked up before the first SetTime, so that a notice sent by that call would be counted too.
    picker.onValueChanged = [&](TimePicker&) { ++changes; };
    picker.SetTime(engine::DateTime::MaxValue());
    EXPECT_EQ(picker.hoursDropdown->value(), 24);
    EXPECT_EQ(Texts(*picker.minutesDropdown), (std::vector<std::string>{"00"}));
    // The end of the day comes back as MaxValue itself, not as an hour of today like the other
    // entries.
    EXPECT_EQ(picker.GetTime(), engine::DateTime::MaxValue());
    EXPECT_EQ(changes, 0) << "setting the time is not a change by the player";
    // The player picks "23": the full minute list comes back.
    picker.hoursDropdown->setValue(23);
    // A pick in the list does notify, and just once, although the minute list is refilled by the
    // same pick.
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
    // Minute 5 sits at index 5, which the one-entry list does not have, so the full list has to be
    // back before the minute is selected.
    EXPECT_EQ(picker.minutesDropdown->options.size(), 60u);
    EXPECT_EQ(picker.GetTime().Hour(), 6);
    EXPECT_EQ(picker.GetTime().Minute(), 5);
}

TEST_F(TimePickerTest, TwelveHourModeShowsOneToTwelveWithAmOrPm) {
    TimePicker& picker = MakePicker(5, false);
    const std::vector<std::string> hours = Texts(*picker.hoursDropdown);
    ASSERT_EQ(hours.size(), 12u);
    // No leading zero here, unlike the 24-hour list. "12" comes last, so twelve o'clock is index
    // 11 and one o'clock index 0.
    EXPECT_EQ(hours.front(), "1");
    EXPECT_EQ(hours.back(), "12");
    EXPECT_EQ(Texts(*picker.ampmDropdown), (std::vector<std::string>{"AM", "PM"}));
    EXPECT_TRUE(picker.ampmDropdown->gameObject().activeSelf());
    struct Case {
        int hour, minute;
        const char *shownHour, *shownMinute, *shownHalf;
    };
    // Midnight and noon both show 12 and differ only in the half; 13 becomes 13 - 12 = 1. The
    // minutes are multiples of the step of 5, so they read back without rounding.
    for (const Case c : {Case{0, 30, "12", "30", "AM"}, Case{12, 30, "12", "30", "PM"},
                         Case{13, 5, "1", "05", "PM"}, Case{11, 55, "11", "55", "AM"}}) {
        SCOPED_TRACE(c.hour);
        picker.SetTime(engine::DateTime(2021, 6, 3, c.hour, c.minute, 0));
        EXPECT_EQ(hours[size_t(picker.hoursDropdown->value())], c.shownHour);
        EXPECT_EQ(picker.minutesDropdown->options[size_t(picker.minutesDropdown->value())].text,
                  c.shownMinute);
        EXPECT_EQ(picker.ampmDropdown->options[size_t(picker.ampmDropdown->value())].text, c.shownHalf);
        EXPECT_EQ(picker.GetTime().Hour(), c.hour);
        EXPECT_EQ(picker.GetTime().Minute(), c.minute);
    }
}

TEST_F(TimePickerTest, ListRowsAreAScreenFractionHighAndFourShowAtATime) {
    TimePicker& picker = MakePicker(15);
    // 0.083 of the 1920-pixel screen.
    const float row = 0.083f * 1920;
    // 0.083 * 1920 = 159.36 a row, so 637.44 for four. The hours list has 12 or 25 entries
    // depending on the mode, yet its height stays at four rows.
    EXPECT_NEAR(picker.hoursDropdown->templateRect->sizeDelta().y, row * 4, 0.01);
    EXPECT_NEAR(picker.minutesDropdown->templateRect->sizeDelta().y, row * 4, 0.01);
    // The two parts and the 0.07 gap across the picker in 24-hour mode; the AM/PM list hidden.
    const auto& hours = engine::ui::RectTransform::Of(picker.hoursDropdown->gameObject());
    const auto& minutes = engine::ui::RectTransform::Of(picker.minutesDropdown->gameObject());
    // (1 - 0.07) / 2 = 0.465 for each part, so the minutes begin at 0.465 + 0.07 = 0.535.
    EXPECT_NEAR(hours.anchorMax().x, 0.465f, 1e-5);
    EXPECT_NEAR(minutes.anchorMin().x, 0.535f, 1e-5);
    EXPECT_FALSE(picker.ampmDropdown->gameObject().activeSelf());
}

}  // namespace
