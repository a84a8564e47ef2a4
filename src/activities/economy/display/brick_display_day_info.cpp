/*
 * Fills a schedule row from the manager's record and opens the settings screen for its weekday
 * when pressed. The row keeps no copy of the schedule: UpdateUI looks the day up again on each
 * call, so a change to the record shows at the next refresh. Build makes the widgets, Awake hooks
 * up the press, and OnPressed hands the weekday to the new screen.
 */
#include "activities/economy/display/brick_display_day_info.h"

#include "activities/economy/display/brick_display_day_settings_screen.h"
#include "activities/economy/display/brick_display_manager.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void BrickDisplayDayInfo::Awake() {
    parentScreen = GetComponentInParent<ScreenBase>(true);
    if (ui::Button* press = button.get()) press->onClick.AddListener(*this, &BrickDisplayDayInfo::OnPressed);
}

void BrickDisplayDayInfo::UpdateUI() {
    const BrickDisplayManager* display = BrickDisplayManager::Manager();
    // With no manager or no such day the weekday's name still shows, taken from a temporary entry,
    // and the schedule text is emptied.
    const BrickDisplayManager::DisplayDaySettings* day =
        display ? display->GetDisplayDaySettings(dayOfWeek_) : nullptr;
    if (ui::Text* name = title.get())
        name->setText(
            day ? day->DayOfWeekString()
                : BrickDisplayManager::DisplayDaySettings(dayOfWeek_, true, {}, {}).DayOfWeekString());
    if (ui::Text* text = contents.get()) text->setText(day ? day->TimeRangeString(false) : "");
}

void BrickDisplayDayInfo::OnPressed() {
    ScreenManager* manager = ScreenManager::Manager();
    if (!manager) return;
    // The screen may not be created; the weekday goes only to one that exists.
    if (auto* screen = manager->CreateActiveScreen<BrickDisplayDaySettingsScreen>(
            ScreenManager::SafeScreenGroup(parentScreen.get()), true))
        screen->setDayOfWeek(dayOfWeek_);
}

BrickDisplayDayInfo& BrickDisplayDayInfo::Build(engine::GameObject& object, int dayOfWeek) {
    store_look::AddImage(object, "ui/display_day_row", store_look::row, 10);
    auto& info = object.AddComponent<BrickDisplayDayInfo>();
    info.button = &object.AddComponent<ui::Button>();
    info.title = &ui::AddLabel(ui::Child(object, "Title", {0.03f, 0.0f}, {0.42f, 1.0f}), "",
                               {.size = 24,
                                .color = store_look::ink,
                                .alignment = ui::TextAnchor::MiddleLeft,
                                .fontStyle = engine::FontStyle::Bold});
    info.contents =
        &ui::AddLabel(ui::Child(object, "Contents", {0.42f, 0.0f}, {0.98f, 1.0f}), "",
                      {.size = 15, .color = store_look::ink, .alignment = ui::TextAnchor::MiddleLeft});
    // Set directly, without the refresh that setDayOfWeek does; Start fills in the labels.
    info.dayOfWeek_ = dayOfWeek;
    return info;
}
