#pragma once
// One weekday of the in-store display's schedule: whether the display runs that day and from
// when to when. The edits stay on the screen until "OK", which writes them into the store record
// after the screen has gone; cancel and the back key leave the day as it was.

#include <string>

#include "base/shell/screens/screen_base.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class TimePicker;

class BrickDisplayDaySettingsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "BrickDisplayDaySettingsScreen";

    engine::Ref<TimePicker> startTimePicker;
    engine::Ref<TimePicker> endTimePicker;
    engine::Ref<engine::ui::Text> timeRangeText;
    engine::Ref<engine::ui::Toggle> onToggle;
    engine::Ref<engine::GameObject> onContainer;
    engine::Ref<engine::GameObject> offContainer;
    engine::Ref<engine::ui::Text> titleText;         // "{0}" where the weekday goes
    engine::Ref<engine::ui::Text> instructionsText;  // likewise
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> cancelButton;
    std::string originalTitleString;
    std::string originalInstructionsString;

    int dayOfWeek() const { return dayOfWeek_; }
    // 0 (Sunday) to 6 (Saturday) fills the screen; any other value is refused and logged.
    void setDayOfWeek(int day);
    bool isOn() const;
    void setIsOn(bool on);
    engine::DateTime startTime() const;
    void setStartTime(engine::DateTime time);
    engine::DateTime endTime() const;
    void setEndTime(engine::DateTime time);

    void UpdateUI();
    void ShowOn(bool showOn);
    void ToggleChanged();
    void UpdateTimeRangeString();
    void OnOKButtonPressed();
    void OnCancelButtonPressed();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void RegisterTemplate();

private:
    int dayOfWeek_ = 0;
    bool keptOriginals_ = false;
};
