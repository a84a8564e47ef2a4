/*
 * Builds and runs the editor for one day of the display schedule. setDayOfWeek picks the day and
 * has UpdateUI copy its entry into the toggle and the two pickers, which then hold the edits;
 * changes there only refresh the range text or swap the on and off containers. OK reads the
 * widgets back into the manager's settings, while cancel just pops the screen. RegisterTemplate
 * supplies the widget tree, and Awake attaches the handlers unless the screen is being preloaded.
 */
#include "activities/economy/display/brick_display_day_settings_screen.h"

#include "activities/economy/display/brick_display_manager.h"
#include "activities/parental/time_picker.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

// Replaces each "{0}" in the text. The search resumes behind the inserted name: in "On {0}" the
// mark is at 3, "Monday" goes in, and the next search starts at 9. A name that itself held "{0}"
// would therefore not be expanded again without end.
std::string WithDay(std::string text, const std::string& day) {
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + day.size()))
        text.replace(at, 3, day);
    return text;
}

}  // namespace

void BrickDisplayDaySettingsScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    // The handlers hold a Ref and test it, so a callback that arrives after the screen is
    // destroyed does nothing.
    engine::Ref<BrickDisplayDaySettingsScreen> self(this);
    for (const engine::Ref<TimePicker>& ref : {startTimePicker, endTimePicker})
        if (TimePicker* picker = ref.get())
            picker->onValueChanged = [self](TimePicker&) {
                if (BrickDisplayDaySettingsScreen* screen = self.get()) screen->UpdateTimeRangeString();
            };
    if (ui::Toggle* toggle = onToggle.get())
        toggle->onValueChanged.AddListener([self](bool) {
            if (BrickDisplayDaySettingsScreen* screen = self.get()) screen->ToggleChanged();
        });
    if (ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &BrickDisplayDaySettingsScreen::OnOKButtonPressed);
    if (ui::Button* cancel = cancelButton.get())
        cancel->onClick.AddListener(*this, &BrickDisplayDaySettingsScreen::OnCancelButtonPressed);
}

void BrickDisplayDaySettingsScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    UpdateTimeRangeString();
}

void BrickDisplayDaySettingsScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // A screen covered by another one ignores the back key.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) OnCancelButtonPressed();
}

void BrickDisplayDaySettingsScreen::setDayOfWeek(int day) {
    // Refusing values outside 0 to 6 keeps dayOfWeek_ from going negative. OnOKButtonPressed
    // relies on that, as it tests only the upper bound before indexing.
    if (day < 0 || day > 6) {
        engine::Log::Error("Attempted to set invalid day of week: " + std::to_string(day));
        return;
    }
    dayOfWeek_ = day;
    UpdateUI();
}

bool BrickDisplayDaySettingsScreen::isOn() const {
    const ui::Toggle* toggle = onToggle.get();
    return toggle && toggle->isOn();
}

void BrickDisplayDaySettingsScreen::setIsOn(bool on) {
    if (ui::Toggle* toggle = onToggle.get()) toggle->setIsOn(on);
    // Called here as well as from the toggle's handler, so the containers are right even when the
    // toggle already had this value or is missing.
    ShowOn(on);
}

engine::DateTime BrickDisplayDaySettingsScreen::startTime() const {
    const TimePicker* picker = startTimePicker.get();
    return picker ? picker->GetTime() : engine::DateTime();
}

void BrickDisplayDaySettingsScreen::setStartTime(engine::DateTime time) {
    if (TimePicker* picker = startTimePicker.get()) picker->SetTime(time);
}

engine::DateTime BrickDisplayDaySettingsScreen::endTime() const {
    const TimePicker* picker = endTimePicker.get();
    return picker ? picker->GetTime() : engine::DateTime();
}

void BrickDisplayDaySettingsScreen::setEndTime(engine::DateTime time) {
    if (TimePicker* picker = endTimePicker.get()) picker->SetTime(time);
}

void BrickDisplayDaySettingsScreen::UpdateUI() {
    // The texts with their "{0}" marks are saved on the first call only. Later the labels already
    // hold a weekday, and saving them again would lose the mark: a title turned into "Monday"
    // could no longer become "Tuesday".
    if (!keptOriginals_) {
        keptOriginals_ = true;
        if (const ui::Text* title = titleText.get()) originalTitleString = title->text();
        if (const ui::Text* instructions = instructionsText.get())
            originalInstructionsString = instructions->text();
    }
    const BrickDisplayManager* display = BrickDisplayManager::Manager();
    const BrickDisplayManager::DisplayDaySettings* day =
        display ? display->GetDisplayDaySettings(dayOfWeek_) : nullptr;
    // Without an entry for the day the widgets keep what they show.
    if (!day) return;
    const std::string name = day->DayOfWeekString();
    if (ui::Text* title = titleText.get()) title->setText(WithDay(originalTitleString, name));
    if (ui::Text* instructions = instructionsText.get())
        instructions->setText(WithDay(originalInstructionsString, name));
    setStartTime(day->startTime);
    setEndTime(day->endTime);
    setIsOn(day->on);
    UpdateTimeRangeString();
}

// The two containers fill the same area of the template, so one is hidden whenever the other is
// shown.
void BrickDisplayDaySettingsScreen::ShowOn(bool showOn) {
    if (engine::GameObject* on = onContainer.get()) on->SetActive(showOn);
    if (engine::GameObject* off = offContainer.get()) off->SetActive(!showOn);
}

void BrickDisplayDaySettingsScreen::ToggleChanged() {
    ShowOn(isOn());
}

void BrickDisplayDaySettingsScreen::UpdateTimeRangeString() {
    // The range reads as for a day that is on, whatever the toggle says.
    if (ui::Text* range = timeRangeText.get())
        range->setText(
            BrickDisplayManager::DisplayDaySettings::TimeRangeString(startTime(), endTime(), true, true));
}

void BrickDisplayDaySettingsScreen::OnOKButtonPressed() {
    // The widgets are read before the pop, since the screen may be gone afterwards; from there on
    // only these locals are used.
    const bool on = isOn();
    const engine::DateTime start = startTime(), end = endTime();
    const int day = dayOfWeek_;
    PopScreen(nullptr, false);
    BrickDisplayManager* display = BrickDisplayManager::Manager();
    BrickDisplayManager::DisplaySettings* settings = display ? display->displaySettings() : nullptr;
    if (!settings || day >= int(settings->displayDaySettings.size())) return;
    // The entry's own dayOfWeek is left alone, because Sanitize expects it to equal the index. The
    // times are stored even for a day switched off, so they are still there when it is switched on
    // again.
    BrickDisplayManager::DisplayDaySettings& entry = settings->displayDaySettings[size_t(day)];
    entry.on = on;
    entry.startTime = start;
    entry.endTime = end;
}

void BrickDisplayDaySettingsScreen::OnCancelButtonPressed() {
    PopScreen(nullptr, false);
}

void BrickDisplayDaySettingsScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "In-Store Display");
        auto& screen = root.AddComponent<BrickDisplayDaySettingsScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        const engine::Color ink = store_look::ink;
        // The title is nothing but the mark, so it becomes the bare weekday name.
        screen.titleText = &ui::AddLabel(ui::Child(content, "Title", {0.04f, 0.78f}, {0.96f, 0.86f}), "{0}",
                                         {.size = 34, .color = ink, .fontStyle = engine::FontStyle::Bold});
        screen.instructionsText =
            &ui::AddLabel(ui::Child(content, "Instructions", {0.06f, 0.68f}, {0.94f, 0.77f}),
                          "Choose whether the display runs on {0} and when it starts and stops.",
                          {.size = 24, .color = ink});
        auto& toggleObject = ui::Child(content, "On", {0.3f, 0.58f}, {0.7f, 0.66f});
        // The whole line takes the tap.
        toggleObject.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 0));
        auto& toggle = toggleObject.AddComponent<ui::Toggle>();
        auto& box = ui::Child(toggleObject, "Box", {0.0f, 0.1f}, {0.1f, 0.9f});
        box.AddComponent<ui::Image>().setColor(engine::Color::white());
        auto& mark = ui::Child(box, "Checkmark", {0.15f, 0.15f}, {0.85f, 0.85f});
        auto& markImage = mark.AddComponent<ui::Image>();
        markImage.setColor(engine::Color(0.3f, 0.7f, 0.35f, 1));
        toggle.graphic = &markImage;
        ui::AddLabel(ui::Child(toggleObject, "Label", {0.14f, 0.0f}, {1.0f, 1.0f}),
                     "The display runs this day",
                     {.size = 26, .color = ink, .alignment = ui::TextAnchor::MiddleLeft});
        screen.onToggle = &toggle;

        auto& on = ui::Child(content, "OnContainer", {0.1f, 0.2f}, {0.9f, 0.56f});
        // A picker and its caption are both 0.36 wide: from 0.08 to 0.44 for the start and from
        // 0.56 to 0.92 for the end.
        auto addPicker = [&](const char* name, const char* caption, float x0) -> TimePicker& {
            ui::AddLabel(ui::Child(on, std::string(name) + "Label", {x0, 0.62f}, {x0 + 0.36f, 0.82f}),
                         caption, {.size = 26, .color = ink});
            return TimePicker::Build(ui::Child(on, name, {x0, 0.38f}, {x0 + 0.36f, 0.6f}), 28);
        };
        screen.startTimePicker = &addPicker("StartTime", "Starts at", 0.08f);
        screen.endTimePicker = &addPicker("EndTime", "Stops at", 0.56f);
        screen.timeRangeText = &ui::AddLabel(ui::Child(on, "TimeRange", {0.0f, 0.05f}, {1.0f, 0.3f}), "",
                                             {.size = 28, .color = ink});
        screen.onContainer = &on;
        auto& off = ui::Child(content, "OffContainer", {0.1f, 0.2f}, {0.9f, 0.56f});
        ui::AddLabel(off, "The display sleeps all day.", {.size = 30, .color = ink});
        // Hidden to begin with; setIsOn later shows the container that fits the day.
        off.SetActive(false);
        screen.offContainer = &off;

        auto& cancel = ui::Child(content, "Cancel", {0.2f, 0.04f}, {0.45f, 0.13f});
        screen.cancelButton = &store_look::AddButton(cancel, "ui/button_cancel",
                                                     engine::Color(0.6f, 0.6f, 0.6f, 1), "Cancel", 28);
        auto& ok = ui::Child(content, "OK", {0.55f, 0.04f}, {0.8f, 0.13f});
        screen.okButton = &store_look::AddButton(ok, "ui/badge_ok_button", store_look::buy, "OK", 28);
    });
}
