#include "activities/parental/time_picker.h"

#include <algorithm>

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
    for (const engine::Ref<ui::Dropdown>& list : {hoursDropdown, minutesDropdown, ampmDropdown})
        if (ui::Dropdown* dropdown = list.get())
            dropdown->onValueChanged.AddListener([self](int) {
                if (TimePicker* picker = self.get()) picker->OnValueChanged();
            });
}

std::vector<std::string> TimePicker::MinuteTexts() const {
    std::vector<std::string> texts;
    const int step = std::max(1, minutesIncrement);
    for (int minute = 0; minute < 60; minute += step) texts.push_back(TwoDigits(minute));
    return texts;
}

void TimePicker::Setup() {
    if (hasSetup) return;
    hasSetup = true;
    if (ui::Dropdown* hours = hoursDropdown.get()) {
        hours->ClearOptions();
        std::vector<std::string> texts;
        for (int hour = 0; hour <= 24; ++hour) texts.push_back(TwoDigits(hour));
        hours->AddOptions(texts);
        hours->SetValueWithoutNotify(0);
    }
    if (ui::Dropdown* minutes = minutesDropdown.get()) {
        minutes->ClearOptions();
        minutes->AddOptions(MinuteTexts());
        minutes->SetValueWithoutNotify(0);
    }
    if (engine::GameObject* ampm = ampmDropdown ? &ampmDropdown->gameObject() : nullptr)
        ampm->SetActive(false);
}

bool TimePicker::IsEndOfDay() const {
    const ui::Dropdown* hours = hoursDropdown.get();
    return militaryMode && hours && !hours->options.empty() &&
           hours->value() == int(hours->options.size()) - 1;
}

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
    if (ui::Dropdown* hours = hoursDropdown.get()) hours->SetValueWithoutNotify(time.Hour());
    LeaveEndOfDay();
    if (ui::Dropdown* minutes = minutesDropdown.get())
        minutes->SetValueWithoutNotify(time.Minute() / std::max(1, minutesIncrement));
}

engine::DateTime TimePicker::GetTime() const {
    if (IsEndOfDay()) return engine::DateTime::MaxValue();
    const ui::Dropdown* hours = hoursDropdown.get();
    const ui::Dropdown* minutes = minutesDropdown.get();
    const int hour = hours ? hours->value() : 0;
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

TimePicker& TimePicker::Build(engine::GameObject& object, int fontSize) {
    auto& picker = object.AddComponent<TimePicker>();
    picker.hoursDropdown = &AddList(object, "Hours", {0.0f, 0.0f}, {0.465f, 1.0f}, fontSize);
    engine::GameObject& separator = ui::Child(object, "Separator", {0.465f, 0.0f}, {0.535f, 1.0f});
    ui::AddLabel(separator, ":", {.size = fontSize});
    picker.hoursMinutesSeparator = &ui::RectTransform::Of(separator);
    picker.minutesDropdown = &AddList(object, "Minutes", {0.535f, 0.0f}, {1.0f, 1.0f}, fontSize);
    return picker;
}
