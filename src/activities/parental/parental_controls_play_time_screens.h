#pragma once
// The weekly play-time limits as a parent edits them: the week screen lists every weekday's
// allowed play windows and its maximum play time; the window screen adds, changes or deletes one
// window of a day with two 24-hour pickers; the maximum-time screen sets a day's maximum, its
// picker read as hours and minutes ("24" for the whole day). Each is pushed above the screen that
// opens it and closed by popping; closing an editor without saving changes nothing.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "activities/parental/parental_controls_records.h"
#include "activities/parental/time_picker.h"
#include "activities/parental/time_populators.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class ParentalControlsTimeSpanScreen;
class ParentalControlsMaxTimeScreen;

// The weekday names, Sunday first, as both editors title their day.
inline const std::array<const char*, 7> parentalControlsDaysOfWeek = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

class ParentalControlsPlayTimesScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ParentalControlsPlayTimesScreen";

    // Per weekday, Sunday first.
    std::vector<engine::Ref<TimeSpanPopulator>> maxPlayTimes;
    std::vector<engine::Ref<engine::Transform>> playTimesContainers;
    std::vector<engine::Ref<engine::ui::Button>> addButtons;
    std::vector<engine::Ref<engine::ui::Button>> maxTimeButtons;
    // Switched-off rows the day lists are made from: a window (a button) and the empty day.
    engine::Ref<TimeRangePopulator> timeEntryPrefab;
    engine::Ref<engine::GameObject> emptyDayEntryPrefab;
    engine::Ref<engine::ui::Button> closeButton;
    std::string allDayString = "All Day";
    std::string neverString = "None";

    std::array<std::vector<engine::Ref<TimeRangePopulator>>, 7> timeEntries;
    std::vector<engine::Ref<TimeRangePopulator>> unusedTimeEntries;
    std::vector<engine::Ref<engine::GameObject>> emptyDayEntries;

    void OnAddButtonPressed(int dayOfWeek);
    void OnMaxTimePressed(int dayOfWeek);
    void CloseScreen() { PopScreen(this, false); }
    void PopulateDay(int dayOfWeek);
    void UpdateEmptyDayEntry(int dayOfWeek);
    void EditPlayTime(int dayOfWeek, const std::shared_ptr<ParentalControlsPlayTime>& playTime);

    void Awake() override;
    void Update() override;

    static void RegisterTemplate();
};

class ParentalControlsTimeSpanScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ParentalControlsTimeSpanScreen";

    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<TimePicker> startTimePicker;
    engine::Ref<TimePicker> endTimePicker;
    engine::Ref<engine::ui::Button> saveButton;
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Button> deleteButton;
    std::string initialTitleString;

    int dayOfWeek() const { return dayOfWeek_; }
    void setDayOfWeek(int value);
    bool canDelete() const { return canDelete_; }
    void setCanDelete(bool value);
    std::shared_ptr<ParentalControlsPlayTime> playTime() const { return playTime_; }
    void setPlayTime(std::shared_ptr<ParentalControlsPlayTime> value);
    engine::DateTime startTime() const;
    void setStartTime(engine::DateTime value);
    engine::DateTime endTime() const;
    void setEndTime(engine::DateTime value);

    void CloseScreen() { PopScreen(this, false); }
    void UpdateTitle();
    void UpdateSaveButton();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void RegisterTemplate();

private:
    int dayOfWeek_ = 0;
    bool canDelete_ = true;
    std::shared_ptr<ParentalControlsPlayTime> playTime_;
};

class ParentalControlsMaxTimeScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ParentalControlsMaxTimeScreen";

    engine::Ref<TimePicker> maxTimePicker;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Button> saveButton;
    engine::Ref<engine::ui::Button> cancelButton;
    std::string initialTitleString;

    void setDayOfWeek(int value);
    // Exactly 24 hours is the picker's "24"; any other duration shows as hours and minutes.
    engine::TimeSpan timeSpan() const;
    void setTimeSpan(engine::TimeSpan value);

    void CloseScreen() { PopScreen(this, false); }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void RegisterTemplate();
};
