#pragma once
// Enters a time of day with drop-down lists for the hour, the minute and, in 12-hour mode, AM or
// PM. In 24-hour mode the hour list ends with an extra "24" that stands for the end of the day
// (the latest representable date-time): it shows with the single minute "00". Each list's rows
// are 0.083 of the screen's height, four at most showing at a time; the parts sit side by side
// across the picker's width.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"

class TimePicker : public engine::Component {
public:
    static constexpr const char* TemplateName = "TimePicker";

    engine::Ref<engine::ui::Dropdown> hoursDropdown;
    engine::Ref<engine::ui::Dropdown> minutesDropdown;
    engine::Ref<engine::ui::Dropdown> ampmDropdown;
    engine::Ref<engine::ui::RectTransform> hoursMinutesSeparator;
    bool militaryMode = true;
    int minutesIncrement = 1;
    // Called with the picker after every change the player makes.
    std::function<void(TimePicker&)> onValueChanged;
    bool hasSetup = false;

    // Shows a time of day (its date is ignored); the end-of-day value selects "24".
    void SetTime(engine::DateTime time);
    // The chosen time of day on today's date, or the end-of-day value.
    engine::DateTime GetTime() const;
    // Called by the lists when their value changes.
    void OnValueChanged();
    bool IsEndOfDay() const;

    void Awake() override;
    void Start() override { Layout(); }
    void OnRectTransformDimensionsChange() override { Layout(); }

    // A picker on `object`: its two lists side by side with a colon between them.
    static TimePicker& Build(engine::GameObject& object, int fontSize);

    // The share of the picker's width of one list, and of the gap between two parts.
    static constexpr float separatorWidth = 0.07f;
    static constexpr float rowHeightOfScreen = 0.083f;
    static constexpr int rowsShown = 4;

private:
    void Setup();
    void Layout();
    void Fill(engine::ui::Dropdown& list, const std::vector<std::string>& texts);
    void EnterEndOfDay();
    void LeaveEndOfDay();
    std::vector<std::string> MinuteTexts() const;
};
