/*
 * Turns the selected entries of two or three drop-down lists into a date-time and back; the list
 * positions are the only record of the chosen time. Awake, or a SetTime that comes earlier, fills
 * the lists once through Setup, and Start and later size changes place them through Layout. A
 * player's choice arrives in OnValueChanged, which first brings the minute list in line with the
 * hour and then calls the owner's callback. Selections made by code go through
 * SetValueWithoutNotify, so they do not come back along that path.
 */
#include "activities/parental/time_picker.h"

#include <algorithm>

#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

std::string TwoDigits(int value) {
    return engine::StringFormat("{0:D2}", value);
}

}  // namespace

void TimePicker::Awake() {
    Setup();
    engine::Ref<TimePicker> self(this);
    // Each listener holds a Ref and looks the picker up when it fires, so a call that finds the
    // picker gone does nothing.
    for (const engine::Ref<ui::Dropdown>& list : {hoursDropdown, minutesDropdown, ampmDropdown})
        if (ui::Dropdown* dropdown = list.get())
            dropdown->onValueChanged.AddListener([self](int) {
                if (TimePicker* picker = self.get()) picker->OnValueChanged();
            });
}

// Entry k stands for minute k * step: an increment of 15 gives 00, 15, 30, 45. The lower bound of
// 1 keeps the loop from running forever on a zero or negative increment; SetTime and GetTime apply
// the same bound so that their arithmetic matches these entries.
std::vector<std::string> TimePicker::MinuteTexts() const {
    std::vector<std::string> texts;
    const int step = std::max(1, minutesIncrement);
    for (int minute = 0; minute < 60; minute += step) texts.push_back(TwoDigits(minute));
    return texts;
}

void TimePicker::Fill(ui::Dropdown& list, const std::vector<std::string>& texts) {
    list.ClearOptions();
    // On a screen 1000 high a row is 83 high: a list of two entries gets a height of 166, and a
    // longer one stops at four rows, 332. A screen height of zero leaves the template's sizes as
    // they are.
    const float row = rowHeightOfScreen * float(CameraManager::screenHeight());
    if (row > 0) {
        if (ui::RectTransform* drop = list.templateRect.get()) {
            drop->setSizeDelta({row / 2, row * float(std::min<size_t>(rowsShown, texts.size()))});
            if (ui::Toggle* item = drop->gameObject().GetComponentInChildren<ui::Toggle>(true)) {
                ui::RectTransform::Of(item->gameObject()).setSizeDelta({0, row});
                if (engine::Transform* parent = item->transform().parent())
                    ui::RectTransform::Of(parent->gameObject()).setSizeDelta({0, row});
            }
        }
    }
    list.AddOptions(texts);
    list.SetValueWithoutNotify(0);
}

// The guard matters because Fill puts the selection back to entry 0, so a second pass would lose a
// time that SetTime has already shown. militaryMode and minutesIncrement have to be set before the
// first call, as the hour list is not rebuilt later.
void TimePicker::Setup() {
    if (hasSetup) return;
    hasSetup = true;
    if (ui::Dropdown* hours = hoursDropdown.get()) {
        // In 24-hour mode an entry's position equals its hour, with "24" as the last of 25
        // entries. In 12-hour mode position 0 shows 1 and position 11 shows 12.
        std::vector<std::string> texts;
        if (militaryMode)
            for (int hour = 0; hour <= 24; ++hour) texts.push_back(TwoDigits(hour));
        else
            for (int hour = 1; hour <= 12; ++hour) texts.push_back(std::to_string(hour));
        Fill(*hours, texts);
    }
    if (ui::Dropdown* minutes = minutesDropdown.get()) Fill(*minutes, MinuteTexts());
    if (ui::Dropdown* ampm = ampmDropdown.get()) {
        if (!militaryMode) Fill(*ampm, {"AM", "PM"});
        ampm->gameObject().SetActive(!militaryMode);
    }
}

void TimePicker::Layout() {
    const int parts = militaryMode ? 2 : 3;
    // Two parts get (1 - 0.07) / 2 = 0.465 of the width each; three get (1 - 0.14) / 3, about
    // 0.287.
    const float width = (1 - separatorWidth * float(parts - 1)) / float(parts);
    auto place = [](engine::GameObject& object, float from, float to) {
        ui::RectTransform& rect = ui::RectTransform::Of(object);
        rect.setAnchorMin({from, rect.anchorMin().y});
        rect.setAnchorMax({to, rect.anchorMax().y});
    };
    float x = 0;
    if (ui::Dropdown* hours = hoursDropdown.get()) place(hours->gameObject(), x, x + width);
    x += width;
    if (ui::RectTransform* separator = hoursMinutesSeparator.get())
        place(separator->gameObject(), x, x + separatorWidth);
    x += separatorWidth;
    if (ui::Dropdown* minutes = minutesDropdown.get()) place(minutes->gameObject(), x, x + width);
    // The gap before the AM/PM list stays blank; the colon stands only between hours and minutes.
    x += width + separatorWidth;
    if (ui::Dropdown* ampm = ampmDropdown.get()) {
        if (!militaryMode) place(ampm->gameObject(), x, x + width);
        ampm->gameObject().SetActive(!militaryMode);
    }
}

// No flag records the end of the day: it is read from the hour selection, which relies on "24"
// staying the last entry.
bool TimePicker::IsEndOfDay() const {
    const ui::Dropdown* hours = hoursDropdown.get();
    return militaryMode && hours && !hours->options.empty() &&
           hours->value() == int(hours->options.size()) - 1;
}

// Selects the last hour as well, because SetTime comes here without having chosen an hour. A
// minute list that already has one entry is not rebuilt.
void TimePicker::EnterEndOfDay() {
    if (ui::Dropdown* minutes = minutesDropdown.get(); minutes && minutes->options.size() != 1) {
        minutes->ClearOptions();
        minutes->AddOptions(std::vector<std::string>{"00"});
        minutes->SetValueWithoutNotify(0);
    }
    if (ui::Dropdown* hours = hoursDropdown.get(); hours && !hours->options.empty())
        hours->SetValueWithoutNotify(int(hours->options.size()) - 1);
}

void TimePicker::LeaveEndOfDay() {
    // One entry or none means the list was cut down for "24". A full list is left alone, so the
    // chosen minute survives a change of hour from 9 to 10.
    if (ui::Dropdown* minutes = minutesDropdown.get(); minutes && minutes->options.size() <= 1) {
        minutes->ClearOptions();
        minutes->AddOptions(MinuteTexts());
        minutes->SetValueWithoutNotify(0);
    }
    if (ui::Dropdown* hours = hoursDropdown.get(); hours && IsEndOfDay())
        hours->SetValueWithoutNotify(int(hours->options.size()) - 2);
}

void TimePicker::OnValueChanged() {
    if (militaryMode) {
        if (IsEndOfDay())
            EnterEndOfDay();
        else
            LeaveEndOfDay();
    }
    if (onValueChanged) onValueChanged(*this);
}

void TimePicker::SetTime(engine::DateTime time) {
    Setup();
    if (militaryMode && time == engine::DateTime::MaxValue()) {
        EnterEndOfDay();
        return;
    }
    if (ui::Dropdown* hours = hoursDropdown.get()) {
        int entry = time.Hour();
        if (!militaryMode) {
            // Hour 13 gives entry 0, "1"; hours 0 and 12 give -1, which wraps to entry 11, "12".
            entry = time.Hour() % 12 - 1;
            if (entry == -1) entry = 11;
        }
        hours->SetValueWithoutNotify(entry);
    }
    // The full minute list must be back before a minute is selected: refilling it afterwards would
    // reset the choice to 00.
    if (militaryMode) LeaveEndOfDay();
    // The division rounds down to a listed entry: minute 37 with an increment of 15 selects entry
    // 2, "30".
    if (ui::Dropdown* minutes = minutesDropdown.get())
        minutes->SetValueWithoutNotify(time.Minute() / std::max(1, minutesIncrement));
    if (ui::Dropdown* ampm = ampmDropdown.get(); ampm && !militaryMode)
        ampm->SetValueWithoutNotify(time.Hour() >= 12 ? 1 : 0);
}

engine::DateTime TimePicker::GetTime() const {
    if (IsEndOfDay()) return engine::DateTime::MaxValue();
    const ui::Dropdown* hours = hoursDropdown.get();
    const ui::Dropdown* minutes = minutesDropdown.get();
    int hour = hours ? hours->value() : 0;
    if (!militaryMode) {
        // Entry k shows hour k + 1; "12" is midnight with AM and noon with PM.
        const int shown = hour + 1;
        const ui::Dropdown* ampm = ampmDropdown.get();
        const bool pm = ampm && ampm->value() == 1;
        hour = (shown == 12 ? 0 : shown) + (pm ? 12 : 0);
    }
    const int minute = minutes ? minutes->value() * std::max(1, minutesIncrement) : 0;
    return engine::DateTime::Today().AddHours(hour).AddMinutes(minute);
}

namespace {

ui::Dropdown& AddList(engine::GameObject& parent, const char* name, engine::Vector2 from, engine::Vector2 to,
                      int fontSize) {
    engine::GameObject& box = ui::Child(parent, name, from, to);
    box.AddComponent<ui::Image>().setColor(engine::Color::white());
    auto& dropdown = box.AddComponent<ui::Dropdown>();
    dropdown.captionText = &ui::AddLabel(ui::FillChild(box, "Label", 6), "", {.size = fontSize});
    // The list below the box, four rows high, holding the row every option copies.
    const float row = float(fontSize) * 1.5f;
    // Font size 40 gives rows of 60 and a list 240 high; Fill replaces these sizes when the screen
    // height is above zero.
    engine::GameObject& list = ui::Child(box, "Template", {0, 0}, {1, 0}, {0, -row * 4}, {0, 0});
    ui::RectTransform::Of(list).setPivot({0.5f, 1.0f});
    list.AddComponent<ui::Image>().setColor(engine::Color(0.97f, 0.97f, 0.97f, 1));
    engine::GameObject& column = ui::Child(list, "Content", {0, 1}, {1, 1});
    ui::RectTransform& columnRect = ui::RectTransform::Of(column);
    columnRect.setPivot({0.5f, 1.0f});
    columnRect.setSizeDelta({0, row});
    engine::GameObject& item = ui::Child(column, "Item", {0, 1}, {1, 1});
    ui::RectTransform::Of(item).setSizeDelta({0, row});
    item.AddComponent<ui::Image>().setColor(engine::Color(0.9f, 0.95f, 1, 1));
    item.AddComponent<ui::Toggle>();
    dropdown.itemText = &ui::AddLabel(ui::FillChild(item, "Item Label", 4), "", {.size = fontSize});
    list.SetActive(false);
    dropdown.templateRect = &ui::RectTransform::Of(list);
    return dropdown;
}

}  // namespace

// The fractions equal Layout's result for two parts: 0.465 + 0.07 + 0.465. The AM/PM box starts
// over the minutes box until Layout gives it a place of its own or switches it off.
TimePicker& TimePicker::Build(engine::GameObject& object, int fontSize) {
    auto& picker = object.AddComponent<TimePicker>();
    picker.hoursDropdown = &AddList(object, "Hours", {0.0f, 0.0f}, {0.465f, 1.0f}, fontSize);
    engine::GameObject& separator = ui::Child(object, "Separator", {0.465f, 0.0f}, {0.535f, 1.0f});
    ui::AddLabel(separator, ":", {.size = fontSize});
    picker.hoursMinutesSeparator = &ui::RectTransform::Of(separator);
    picker.minutesDropdown = &AddList(object, "Minutes", {0.535f, 0.0f}, {1.0f, 1.0f}, fontSize);
    picker.ampmDropdown = &AddList(object, "AMPM", {0.7f, 0.0f}, {1.0f, 1.0f}, fontSize);
    return picker;
}
