/*
 * Shows a parent the seven days' play windows and maximums and opens editors to change them. The
 * week screen reads the limits from ParentalControlsManager and draws each day with PopulateDay.
 * When an editor opens, the week screen fills it and attaches its own save or delete action, so
 * the editors hold picker values and never write to the manager themselves. Those actions must be
 * attached before the editor's Start adds its closing handler. After a change the week screen
 * redraws just the day concerned. The last part registers the builders that create the three
 * screens' objects.
 */
#include "activities/parental/parental_controls_play_time_screens.h"

#include "activities/parental/parental_controls_manager.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;
using engine::DateTime;
using engine::GameObject;
using engine::TimeSpan;

namespace {

// An index outside 0 to 6 gives an empty name, so titles can be formatted with any day value
// without reading past the array.
const char* DayName(int dayOfWeek) {
    return dayOfWeek >= 0 && dayOfWeek < 7 ? parentalControlsDaysOfWeek[size_t(dayOfWeek)] : "";
}

void Show(const engine::Ref<ui::Button>& button, bool show) {
    if (ui::Button* present = button.get()) present->gameObject().SetActive(show);
}

const engine::Color kGrey(0.55f, 0.55f, 0.6f, 1);
const engine::Color kBlue(0.3f, 0.45f, 0.7f, 1);
const engine::Color kRed(0.8f, 0.3f, 0.3f, 1);

}  // namespace

// ---- The week

void ParentalControlsPlayTimesScreen::Awake() {
    ScreenBase::Awake();
    // During preloading no handlers are attached and no rows are made; Update makes the same test,
    // so a preloaded screen stays inert.
    if (isPreloading) return;
    // Handlers capture this reference instead of a bare pointer and test it when they run, because
    // a press or an editor's save may come when the screen no longer exists.
    engine::Ref<ParentalControlsPlayTimesScreen> self(this);
    for (int day = 0; day < 7; ++day) {
        // The per-day lists may be shorter than seven or hold empty references; such a day simply
        // gets no handler.
        if (size_t(day) < addButtons.size())
            if (ui::Button* add = addButtons[size_t(day)].get())
                add->onClick.AddListener([self, day] {
                    if (auto* screen = self.get()) screen->OnAddButtonPressed(day);
                });
        if (size_t(day) < maxTimeButtons.size())
            if (ui::Button* max = maxTimeButtons[size_t(day)].get())
                max->onClick.AddListener([self, day] {
                    if (auto* screen = self.get()) screen->OnMaxTimePressed(day);
                });
    }
    if (ui::Button* close = closeButton.get())
        close->onClick.AddListener([self] {
            if (auto* screen = self.get()) screen->CloseScreen();
        });
    // Seven empty slots come first so that the index stays the weekday even when a day gets no
    // empty row for want of a prefab or container.
    emptyDayEntries.assign(7, {});
    for (int day = 0; day < 7; ++day) {
        timeEntries[size_t(day)].clear();
        engine::Transform* container =
            size_t(day) < playTimesContainers.size() ? playTimesContainers[size_t(day)].get() : nullptr;
        // The empty row has to exist before PopulateDay runs, as that call ends by deciding
        // whether to show it. It starts switched off.
        if (GameObject* prefab = emptyDayEntryPrefab.get(); prefab && container) {
            GameObject& empty = engine::Instantiate(*prefab, container, false);
            empty.SetActive(false);
            emptyDayEntries[size_t(day)] = &empty;
        }
        PopulateDay(day);
    }
}

// Redraws one day from the manager's current data: the day's rows go back to the pool, then one
// row per window is taken from the pool or copied from the prefab. Safe to repeat, and the
// editors' actions call it after a window is added, changed or removed. Without a manager, or for
// a day outside 0 to 6, the old rows stay as they are.
void ParentalControlsPlayTimesScreen::PopulateDay(int dayOfWeek) {
    ParentalControlsManager* manager = ParentalControlsManager::Manager();
    if (!manager || dayOfWeek < 0 || dayOfWeek > 6) return;
    const size_t day = size_t(dayOfWeek);
    if (day < maxPlayTimes.size())
        if (TimeSpanPopulator* max = maxPlayTimes[day].get())
            max->setTimeSpan(TimeSpan::FromSeconds(manager->GetMaxPlayTime(dayOfWeek)));
    // Rows are switched off and kept for reuse instead of destroyed. The pool is shared by all
    // days, so a row that showed a Monday window may next appear under Friday.
    for (const auto& entry : timeEntries[day])
        if (TimeRangePopulator* row = entry.get()) {
            row->gameObject().SetActive(false);
            unusedTimeEntries.push_back(entry);
        }
    timeEntries[day].clear();
    engine::Transform* container =
        day < playTimesContainers.size() ? playTimesContainers[day].get() : nullptr;
    const auto& playTimes = manager->GetPlayTimes(dayOfWeek);
    for (size_t index = 0; index < playTimes.size() && container; ++index) {
        TimeRangePopulator* row = nullptr;
        // A pooled reference may have lost its object; such entries are dropped until a live row
        // turns up or the pool is empty.
        while (!row && !unusedTimeEntries.empty()) {
            row = unusedTimeEntries.back().get();
            unusedTimeEntries.pop_back();
        }
        if (row) {
            // A pooled row may still sit in another day's container, so it is moved before it is
            // switched on.
            row->transform().SetParent(container, false);
            row->gameObject().SetActive(true);
        } else if (TimeRangePopulator* prefab = timeEntryPrefab.get()) {
            GameObject& made = engine::Instantiate(prefab->gameObject(), container, false);
            made.SetActive(true);
            row = made.GetComponent<TimeRangePopulator>();
        }
        // With neither a pooled row nor a prefab there is nothing to draw on, and the remaining
        // windows are left out.
        if (!row) break;
        timeEntries[day].emplace_back(row);
        const std::shared_ptr<ParentalControlsPlayTime> playTime = playTimes[index];
        row->setStartTime(playTime->startTime());
        row->setEndTime(playTime->endTime());
        // Places the row at its window's position in the manager's list; a reused row's place
        // would otherwise depend on when it was last attached.
        row->transform().SetSiblingIndex(int(index));
        if (ui::Button* button = row->gameObject().GetComponent<ui::Button>()) {
            // A reused row still carries the handler for its former window. Left in place, one
            // press would open an editor for the old window as well as the new one.
            button->onClick.RemoveAllListeners();
            engine::Ref<ParentalControlsPlayTimesScreen> self(this);
            // The button holds the window weakly, so a row, even one waiting in the pool, does not
            // keep a removed window alive. If the window is gone, a press does nothing.
            std::weak_ptr<ParentalControlsPlayTime> window = playTime;
            button->onClick.AddListener([self, dayOfWeek, window] {
                auto* screen = self.get();
                if (auto shared = window.lock(); screen && shared) screen->EditPlayTime(dayOfWeek, shared);
            });
        }
    }
    // Comes last because it judges the day by the rows just listed in timeEntries.
    UpdateEmptyDayEntry(dayOfWeek);
}

// Shows the placeholder row only when the day lists no window. Its text depends on the maximum:
// with no windows, 86400 seconds reads "All Day" and 0 reads "None".
void ParentalControlsPlayTimesScreen::UpdateEmptyDayEntry(int dayOfWeek) {
    ParentalControlsManager* manager = ParentalControlsManager::Manager();
    if (!manager || dayOfWeek < 0 || dayOfWeek > 6 || size_t(dayOfWeek) >= emptyDayEntries.size()) return;
    GameObject* empty = emptyDayEntries[size_t(dayOfWeek)].get();
    if (!empty) return;
    if (!timeEntries[size_t(dayOfWeek)].empty()) {
        empty->SetActive(false);
        return;
    }
    empty->SetActive(true);
    if (ui::Text* text = empty->GetComponentInChildren<ui::Text>(true))
        text->setText(manager->GetMaxPlayTime(dayOfWeek) > 0 ? allDayString : neverString);
}

// Opens the editor on an existing window. The pickers work on copies of its times, so the window
// itself changes only when Save is pressed, and Cancel has nothing to undo.
void ParentalControlsPlayTimesScreen::EditPlayTime(
    int dayOfWeek, const std::shared_ptr<ParentalControlsPlayTime>& playTime) {
    auto* editor = CreateActiveScreen<ParentalControlsTimeSpanScreen>(true);
    if (!editor) return;
    editor->setDayOfWeek(dayOfWeek);
    // Also loads both pickers from the window and rechecks whether Save is allowed.
    editor->setPlayTime(playTime);
    engine::Ref<ParentalControlsPlayTimesScreen> self(this);
    engine::Ref<ParentalControlsTimeSpanScreen> editing(editor);
    std::weak_ptr<ParentalControlsPlayTime> window = playTime;
    // The handler looks up the manager and the window at press time. The day is redrawn even if
    // one of them is gone, so the list matches what the manager now holds.
    if (ui::Button* remove = editor->deleteButton.get())
        remove->onClick.AddListener([self, dayOfWeek, window] {
            ParentalControlsManager* manager = ParentalControlsManager::Manager();
            if (auto shared = window.lock(); manager && shared)
                manager->RemovePlayTime(dayOfWeek, shared, true);
            if (auto* screen = self.get()) screen->PopulateDay(dayOfWeek);
        });
    if (ui::Button* save = editor->saveButton.get())
        save->onClick.AddListener([self, editing, dayOfWeek, window] {
            ParentalControlsManager* manager = ParentalControlsManager::Manager();
            const auto* screen = editing.get();
            // Changes the shared window in place. The manager's list holds the same object, so
            // nothing has to be replaced there before the settings are saved. The setters discard
            // the date the pickers supply and keep the hour and minute.
            if (auto shared = window.lock(); shared && screen) {
                shared->setStartTime(screen->startTime());
                shared->setEndTime(screen->endTime());
            }
            if (manager) manager->SaveSettings();
            // Redrawn after the new times are stored, since PopulateDay reads them back from the
            // manager.
            if (auto* week = self.get()) week->PopulateDay(dayOfWeek);
        });
}

// Opens the same editor without a window behind it. The window is created only by the save action,
// so cancelling leaves no trace in the day.
void ParentalControlsPlayTimesScreen::OnAddButtonPressed(int dayOfWeek) {
    auto* editor = CreateActiveScreen<ParentalControlsTimeSpanScreen>(true);
    if (!editor) return;
    // Hides Delete, as there is nothing to delete yet, and turns the title's "Edit" into "Add".
    editor->setCanDelete(false);
    editor->setDayOfWeek(dayOfWeek);
    // Proposes 12:00 to 12:30, a valid range, so Save can be pressed at once. Both values use
    // today's date because the check compares whole date-times.
    editor->setStartTime(DateTime::Today().AddHours(12));
    editor->setEndTime(DateTime::Today().AddHours(12).AddMinutes(30));
    engine::Ref<ParentalControlsPlayTimesScreen> self(this);
    engine::Ref<ParentalControlsTimeSpanScreen> editing(editor);
    if (ui::Button* save = editor->saveButton.get())
        save->onClick.AddListener([self, editing, dayOfWeek] {
            ParentalControlsManager* manager = ParentalControlsManager::Manager();
            if (const auto* screen = editing.get(); screen && manager)
                manager->AddPlayTime(dayOfWeek, screen->startTime(), screen->endTime(), true);
            if (auto* week = self.get()) week->PopulateDay(dayOfWeek);
        });
}

// Opens the editor for a day's maximum, which the manager keeps in seconds and the editor handles
// as a duration.
void ParentalControlsPlayTimesScreen::OnMaxTimePressed(int dayOfWeek) {
    ParentalControlsManager* manager = ParentalControlsManager::Manager();
    auto* editor = CreateActiveScreen<ParentalControlsMaxTimeScreen>(true);
    if (!editor || !manager) return;
    editor->setDayOfWeek(dayOfWeek);
    editor->setTimeSpan(TimeSpan::FromSeconds(manager->GetMaxPlayTime(dayOfWeek)));
    engine::Ref<ParentalControlsPlayTimesScreen> self(this);
    engine::Ref<ParentalControlsMaxTimeScreen> editing(editor);
    if (ui::Button* save = editor->saveButton.get())
        save->onClick.AddListener([self, editing, dayOfWeek] {
            const auto* screen = editing.get();
            if (!screen) return;
            const TimeSpan span = screen->timeSpan();
            auto* week = self.get();
            // The label is set directly from the chosen duration. The day's windows are not
            // affected, so a full PopulateDay is not needed.
            if (week && size_t(dayOfWeek) < week->maxPlayTimes.size())
                if (TimeSpanPopulator* max = week->maxPlayTimes[size_t(dayOfWeek)].get())
                    max->setTimeSpan(span);
            if (ParentalControlsManager* parental = ParentalControlsManager::Manager())
                parental->SetMaxPlayTime(dayOfWeek, span.TotalSeconds(), true);
            // Must follow SetMaxPlayTime, because the placeholder's text is chosen from the
            // manager's value. Lowering a day without windows from 2 hours to 0 has to turn "All
            // Day" into "None".
            if (week) week->UpdateEmptyDayEntry(dayOfWeek);
        });
}

void ParentalControlsPlayTimesScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The topmost test keeps a back press meant for an editor lying above from closing the week
    // screen too.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) CloseScreen();
}

// ---- One window of a day

void ParentalControlsTimeSpanScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    engine::Ref<ParentalControlsTimeSpanScreen> self(this);
    // Both pickers share one handler, since moving either end can make the range valid or invalid.
    for (const engine::Ref<TimePicker>& picker : {startTimePicker, endTimePicker})
        if (TimePicker* present = picker.get())
            present->onValueChanged = [self](TimePicker&) {
                if (auto* screen = self.get()) screen->UpdateSaveButton();
            };
    // Cancel has no action of the opener's to wait for, so it is wired here, while Save and Delete
    // wait for Start.
    if (ui::Button* cancel = cancelButton.get())
        cancel->onClick.AddListener([self] {
            if (auto* screen = self.get()) screen->CloseScreen();
        });
    // Until the opener supplies a day, the title is drawn with the default day 0, Sunday, and
    // "Edit".
    UpdateTitle();
    UpdateSaveButton();
}

void ParentalControlsTimeSpanScreen::Start() {
    if (isPreloading) return;
    // The opener adds its save and delete actions right after creating the screen; closing comes
    // after them.
    engine::Ref<ParentalControlsTimeSpanScreen> self(this);
    for (const engine::Ref<ui::Button>& button : {saveButton, deleteButton})
        if (ui::Button* present = button.get())
            present->onClick.AddListener([self] {
                if (auto* screen = self.get()) screen->CloseScreen();
            });
}

void ParentalControlsTimeSpanScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // Back goes through the Cancel button, so both ways out run the same handlers.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen())
        if (ui::Button* cancel = cancelButton.get()) cancel->Press();
}

void ParentalControlsTimeSpanScreen::setDayOfWeek(int value) {
    dayOfWeek_ = value;
    UpdateTitle();
}

void ParentalControlsTimeSpanScreen::setCanDelete(bool value) {
    canDelete_ = value;
    Show(deleteButton, value);
    UpdateTitle();
}

// An empty pointer is stored but leaves the pickers and the Save button untouched.
void ParentalControlsTimeSpanScreen::setPlayTime(std::shared_ptr<ParentalControlsPlayTime> value) {
    playTime_ = std::move(value);
    if (!playTime_) return;
    if (TimePicker* start = startTimePicker.get()) start->SetTime(playTime_->startTime());
    if (TimePicker* end = endTimePicker.get()) end->SetTime(playTime_->endTime());
    UpdateSaveButton();
}

// A missing picker yields the earliest date-time. If the end picker is missing, no start can lie
// before that value and Save stays disabled.
DateTime ParentalControlsTimeSpanScreen::startTime() const {
    const TimePicker* picker = startTimePicker.get();
    return picker ? picker->GetTime() : DateTime::MinValue();
}

void ParentalControlsTimeSpanScreen::setStartTime(DateTime value) {
    if (TimePicker* picker = startTimePicker.get()) picker->SetTime(value);
    // Rechecked here explicitly, so Save is right whether or not setting a picker from code raises
    // its change callback.
    UpdateSaveButton();
}

DateTime ParentalControlsTimeSpanScreen::endTime() const {
    const TimePicker* picker = endTimePicker.get();
    return picker ? picker->GetTime() : DateTime::MinValue();
}

void ParentalControlsTimeSpanScreen::setEndTime(DateTime value) {
    if (TimePicker* picker = endTimePicker.get()) picker->SetTime(value);
    UpdateSaveButton();
}

void ParentalControlsTimeSpanScreen::UpdateTitle() {
    ui::Text* title = titleText.get();
    if (!title) return;
    // The first call keeps the label's text as the pattern, because setText overwrites the
    // placeholders and later calls could no longer fill them. With "{1} Play Time for {0}", day 1
    // and deletion allowed, the title reads "Edit Play Time for Monday".
    if (initialTitleString.empty()) initialTitleString = title->text().empty() ? "{0}" : title->text();
    title->setText(
        engine::StringFormat(initialTitleString, DayName(dayOfWeek_), canDelete_ ? "Edit" : "Add"));
}

// The start must be strictly earlier: 12:00 to 12:00 is refused, and so is 22:00 to 06:00 on one
// date, so a window cannot run past midnight. The end-of-day value is the latest date-time and
// passes with any ordinary start.
void ParentalControlsTimeSpanScreen::UpdateSaveButton() {
    if (ui::Button* save = saveButton.get()) save->setInteractable(startTime() < endTime());
}

// ---- A day's maximum

void ParentalControlsMaxTimeScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    engine::Ref<ParentalControlsMaxTimeScreen> self(this);
    if (ui::Button* cancel = cancelButton.get())
        cancel->onClick.AddListener([self] {
            if (auto* screen = self.get()) screen->CloseScreen();
        });
}

// Closing is attached here and not in Awake so that the opener's save handler, added straight
// after creation, runs first and can still read the picker.
void ParentalControlsMaxTimeScreen::Start() {
    if (isPreloading) return;
    engine::Ref<ParentalControlsMaxTimeScreen> self(this);
    if (ui::Button* save = saveButton.get())
        save->onClick.AddListener([self] {
            if (auto* screen = self.get()) screen->CloseScreen();
        });
}

void ParentalControlsMaxTimeScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    if (ScreenManager::BackPressed(this) && IsTopmostScreen())
        if (ui::Button* cancel = cancelButton.get()) cancel->Press();
}

// Only the title uses the day. It is not stored, as the opener's save handler carries the day
// itself.
void ParentalControlsMaxTimeScreen::setDayOfWeek(int value) {
    ui::Text* title = titleText.get();
    if (!title) return;
    if (initialTitleString.empty()) initialTitleString = title->text().empty() ? "{0}" : title->text();
    title->setText(engine::StringFormat(initialTitleString, DayName(value)));
}

// Reads the picker's clock time as a length: 02:30 becomes 2 * 60 + 30 = 150 minutes. Without a
// picker the result is zero.
TimeSpan ParentalControlsMaxTimeScreen::timeSpan() const {
    const TimePicker* picker = maxTimePicker.get();
    if (!picker) return TimeSpan::Zero();
    const DateTime time = picker->GetTime();
    // Hours and minutes reach 23:59 at most, so a full day needs its own marker, tested before the
    // clock is read.
    if (time == DateTime::MaxValue()) return TimeSpan::FromHours(24);
    return TimeSpan::FromMinutes(time.Hour() * 60.0 + time.Minute());
}

void ParentalControlsMaxTimeScreen::setTimeSpan(TimeSpan value) {
    TimePicker* picker = maxTimePicker.get();
    if (!picker) return;
    // Adding 24 hours to today would land on the next midnight and read back as 0:00, which
    // forbids play instead of allowing the whole day. Other lengths become a time today, so 90
    // minutes shows as 01:30.
    if (value == TimeSpan::FromHours(24))
        picker->SetTime(DateTime::MaxValue());
    else
        picker->SetTime(DateTime::Today().Add(value));
}

// ---- Templates

namespace {

// A 24-hour picker in `area`, its minutes in quarter hours.
TimePicker& AddPicker(GameObject& area, const char* name, engine::Vector2 from, engine::Vector2 to) {
    GameObject& object = ui::Child(area, name, from, to);
    // Kept off while the picker is built, so the quarter-hour step is set before the object
    // becomes active.
    object.SetActive(false);
    TimePicker& picker = TimePicker::Build(object, 40);
    picker.minutesIncrement = 15;
    object.SetActive(true);
    return picker;
}

// The height band is fixed so that an editor's buttons line up in one row; callers choose only the
// horizontal span.
ui::Button& AddEditorButton(GameObject& content, const char* name, float from, float to, engine::Color color,
                            const char* caption) {
    GameObject& object = ui::Child(content, name, {from, 0.1f}, {to, 0.22f});
    return store_look::AddButton(object, "ui/badge_ok_button", color, caption, 30);
}

}  // namespace

void ParentalControlsPlayTimesScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        GameObject& content = PlaceholderScreenLayout::Build(root, "Play Times");
        auto& screen = root.AddComponent<ParentalControlsPlayTimesScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);

        // The row templates, switched off, that the day lists copy.
        GameObject& templates = ui::Child(content, "Templates", {0.0f, 0.0f}, {0.2f, 0.05f});
        // Switching off the parent hides both row templates; PopulateDay switches on each copy it
        // makes.
        templates.SetActive(false);
        GameObject& entry = ui::Child(templates, "TimeEntry", {0.0f, 0.0f}, {1.0f, 1.0f});
        entry.AddComponent<ui::LayoutElement>().setPreferredWidth(190);
        ui::Button& entryButton = store_look::AddButton(entry, "ui/badge_ok_button", kBlue, "", 22);
        // The button's own caption is hidden because the start, dash and end labels take its
        // place.
        entryButton.gameObject().GetComponentInChildren<ui::Text>(true)->gameObject().SetActive(false);
        auto& range = entry.AddComponent<TimeRangePopulator>();
        range.startTimeText = &ui::AddLabel(ui::Child(entry, "Start", {0.0f, 0.0f}, {0.45f, 1.0f}), "",
                                            {.size = 24, .color = engine::Color::white()});
        ui::AddLabel(ui::Child(entry, "To", {0.45f, 0.0f}, {0.55f, 1.0f}), "-",
                     {.size = 24, .color = engine::Color::white()});
        range.endTimeText = &ui::AddLabel(ui::Child(entry, "End", {0.55f, 0.0f}, {1.0f, 1.0f}), "",
                                          {.size = 24, .color = engine::Color::white()});
        screen.timeEntryPrefab = &range;
        GameObject& empty = ui::Child(templates, "EmptyDay", {0.0f, 0.0f}, {1.0f, 1.0f});
        empty.AddComponent<ui::LayoutElement>().setPreferredWidth(190);
        // Left blank here; UpdateEmptyDayEntry writes the text when the row is shown.
        ui::AddLabel(empty, "", {.size = 26, .color = store_look::ink});
        screen.emptyDayEntryPrefab = &empty;

        // The per-day lists are filled by appending, so this loop must run Sunday to Saturday and
        // add one element to each list per pass to keep index and weekday equal.
        for (int day = 0; day < 7; ++day) {
            // Rows step down by 0.1 and are 0.095 high, leaving a thin gap. Sunday spans 0.705 to
            // 0.8 and Saturday 0.105 to 0.2, just above the Close button's top at 0.09.
            const float top = 0.8f - 0.1f * float(day), bottom = top - 0.095f;
            GameObject& line =
                ui::Child(content, parentalControlsDaysOfWeek[size_t(day)], {0.02f, bottom}, {0.98f, top});
            line.AddComponent<ui::Image>().setColor(engine::Color(0.93f, 0.94f, 0.96f, 1));
            ui::AddLabel(ui::Child(line, "Day", {0.01f, 0.0f}, {0.17f, 1.0f}),
                         std::string(parentalControlsDaysOfWeek[size_t(day)]).substr(0, 3),
                         {.size = 28, .color = store_look::ink, .alignment = ui::TextAnchor::MiddleLeft});
            GameObject& windows = ui::Child(line, "PlayTimes", {0.17f, 0.1f}, {0.66f, 0.9f});
            auto& stack = ui::AddHorizontalStack(windows, {.spacing = 6});
            // Without this the rows would stretch to fill the strip instead of keeping their
            // preferred width of 190.
            stack.childForceExpandWidth = false;
            screen.playTimesContainers.emplace_back(&windows.transform());
            GameObject& max = ui::Child(line, "MaxTime", {0.67f, 0.1f}, {0.87f, 0.9f});
            ui::Button& maxButton = store_look::AddButton(max, "ui/badge_ok_button", kGrey, "", 24);
            auto& maxSpan = max.AddComponent<TimeSpanPopulator>();
            maxSpan.timeSpanText = maxButton.gameObject().GetComponentInChildren<ui::Text>(true);
            maxSpan.timeSpanText->setText("Max {0}");
            screen.maxPlayTimes.emplace_back(&maxSpan);
            screen.maxTimeButtons.emplace_back(&maxButton);
            GameObject& add = ui::Child(line, "Add", {0.88f, 0.1f}, {0.99f, 0.9f});
            screen.addButtons.emplace_back(
                &store_look::AddButton(add, "ui/badge_ok_button", store_look::buy, "+", 32));
        }
        GameObject& close = ui::Child(content, "Close", {0.3f, 0.01f}, {0.7f, 0.09f});
        screen.closeButton = &store_look::AddButton(close, "ui/badge_ok_button", store_look::buy, "Done", 30);
    });
}

void ParentalControlsTimeSpanScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        GameObject& content = PlaceholderScreenLayout::Build(root, "Play Time");
        auto& screen = root.AddComponent<ParentalControlsTimeSpanScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        // This text is the pattern UpdateTitle picks up on its first call: {0} is the day and {1}
        // the word "Add" or "Edit".
        screen.titleText = &ui::AddLabel(ui::Child(content, "Title", {0.05f, 0.68f}, {0.95f, 0.8f}),
                                         "{1} Play Time for {0}", {.size = 36, .color = store_look::ink});
        ui::AddLabel(ui::Child(content, "From", {0.05f, 0.53f}, {0.3f, 0.63f}), "From",
                     {.size = 30, .color = store_look::ink});
        screen.startTimePicker = &AddPicker(content, "StartTime", {0.3f, 0.53f}, {0.85f, 0.63f});
        ui::AddLabel(ui::Child(content, "Until", {0.05f, 0.38f}, {0.3f, 0.48f}), "Until",
                     {.size = 30, .color = store_look::ink});
        screen.endTimePicker = &AddPicker(content, "EndTime", {0.3f, 0.38f}, {0.85f, 0.48f});
        // The three buttons are each 0.28 wide with gaps of 0.03, in the order Cancel, Delete,
        // Save from the left. Hiding Delete leaves the other two in place.
        screen.deleteButton = &AddEditorButton(content, "Delete", 0.36f, 0.64f, kRed, "Delete");
        screen.cancelButton = &AddEditorButton(content, "Cancel", 0.05f, 0.33f, kGrey, "Cancel");
        screen.saveButton = &AddEditorButton(content, "Save", 0.67f, 0.95f, store_look::buy, "Save");
    });
}

void ParentalControlsMaxTimeScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        GameObject& content = PlaceholderScreenLayout::Build(root, "Maximum Play Time");
        auto& screen = root.AddComponent<ParentalControlsMaxTimeScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        // Serves as the pattern for setDayOfWeek, which fills in the day alone.
        screen.titleText = &ui::AddLabel(ui::Child(content, "Title", {0.05f, 0.68f}, {0.95f, 0.8f}),
                                         "Maximum Play Time for {0}", {.size = 36, .color = store_look::ink});
        ui::AddLabel(ui::Child(content, "Instructions", {0.05f, 0.58f}, {0.95f, 0.66f}),
                     "Hours : minutes (24 for the whole day)", {.size = 28, .color = store_look::ink});
        screen.maxTimePicker = &AddPicker(content, "MaxTime", {0.2f, 0.44f}, {0.8f, 0.54f});
        screen.cancelButton = &AddEditorButton(content, "Cancel", 0.1f, 0.45f, kGrey, "Cancel");
        screen.saveButton = &AddEditorButton(content, "Save", 0.55f, 0.9f, store_look::buy, "Save");
    });
}
