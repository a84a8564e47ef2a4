/*
 * Runs the screen that covers the game while play time is locked, and a small help screen with a
 * title and instructions. The lock screen's Update refreshes the message and countdown, drives
 * forced back presses on the Normal group and asks the manager to end the lock once play is
 * allowed. Its two buttons open the passcode screen first and go on to their own screen from its
 * callback. Changes made to the back handling of ScreenManager are undone in OnDisable and
 * OnDestroy.
 */
#include "activities/parental/parental_controls_lock_screen.h"

#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_screen.h"
#include "activities/parental/parental_controls_temporary_play_time_screen.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "activities/parental/parental_links.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/playground/amoeba_home_screen.h"

namespace ui = engine::ui;
using engine::DateTime;

void ParentalControlsLockScreen::Awake() {
    ScreenBase::Awake();
    // A preloaded instance stops here, so that it doesn't block the back press of a game that
    // isn't locked.
    if (isPreloading) return;
    UpdateNextPlayTime();
    if (ScreenManager* screens = ScreenManager::Manager())
        screens->DisableBackPress(ScreenManager::ScreenGroup::Normal, true);
    // The listeners hold a Ref and check it, so a click that comes after the screen is gone does
    // nothing.
    engine::Ref<ParentalControlsLockScreen> self(this);
    if (ui::Button* button = settingsButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnSettingsPressed();
        });
    if (ui::Button* button = addPlaytimeButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnAddPlaytimePressed();
        });
}

void ParentalControlsLockScreen::OnEnable() {
    if (isPreloading) return;
    AdjustBackPress();
}

// Ends the forced back presses but leaves the back press disabled; that lasts until OnDestroy.
void ParentalControlsLockScreen::OnDisable() {
    if (isPreloading) return;
    if (ScreenManager* screens = ScreenManager::Manager())
        screens->StartForceBackPress(ScreenManager::ScreenGroup::Normal, false);
}

void ParentalControlsLockScreen::OnDestroy() {
    ScreenBase::OnDestroy();
    if (isPreloading) return;
    if (ScreenManager* screens = ScreenManager::Manager()) {
        screens->StartForceBackPress(ScreenManager::ScreenGroup::Normal, false);
        screens->DisableBackPress(ScreenManager::ScreenGroup::Normal, false);
    }
}

void ParentalControlsLockScreen::EnteringScreen(bool wasActive) {
    ScreenBase::EnteringScreen(wasActive);
    if (isPreloading) return;
    UpdateNextPlayTime();
}

// Forcing is on while a screen other than AmoebaHomeScreen is topmost in the Normal group, and off
// when the home screen or none is. Update works it out anew because the topmost screen changes as
// screens close.
void ParentalControlsLockScreen::AdjustBackPress() {
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) return;
    ScreenBase* top = screens->CurrentTopmostScreen(ScreenManager::ScreenGroup::Normal);
    screens->StartForceBackPress(ScreenManager::ScreenGroup::Normal,
                                 top && !dynamic_cast<AmoebaHomeScreen*>(top));
}

void ParentalControlsLockScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    AdjustBackPress();
    ParentalLinks::ForceEndMiniGames();
    UpdateNextPlayTime();
    ParentalControlsManager* manager = ParentalControlsManager::Manager();
    // The lock ends only while this screen is topmost, so it stays until a passcode or settings
    // screen opened from here has closed.
    if (!manager || !IsTopmostScreen()) return;
    // With a next play time of 7:00:00 the lock ends in the first update at or after 7:00:00. It
    // also ends when play time is no longer limited.
    if (!manager->ShouldLimitPlayTime() || DateTime::Now() >= manager->NextPlayTime()) manager->EndLock();
}

void ParentalControlsLockScreen::UpdateNextPlayTime() {
    ui::Text* message = messageText.get();
    if (!message) return;
    // The label's first text is kept as the pattern. Later calls must not format the label's
    // current text, whose {0} and {1} have been replaced already.
    if (initialMessageString.empty()) initialMessageString = message->text();
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    const DateTime next = manager ? manager->NextPlayTime() : DateTime::MaxValue();
    TimeCountdownPopulator* counter = countdown.get();
    // MaxValue means that no play time is coming, and a missing manager is treated alike. There is
    // no day to name or time to count down to then.
    if (next == DateTime::MaxValue()) {
        if (counter) counter->gameObject().SetActive(false);
        message->setText(noPlayTimesString);
        return;
    }
    if (counter) {
        counter->gameObject().SetActive(true);
        // Update calls this over and over, so the target is set only when it differs.
        if (counter->targetDateTime() != next) counter->setTargetDateTime(next);
    }
    // For 7:00 today the message reads "You can play again Today at 7:00 AM."; for another day the
    // name of the weekday stands in place of Today.
    const std::string day = next.Date() == DateTime::Today() ? std::string("Today") : next.ToString("dddd");
    message->setText(engine::StringFormat(initialMessageString, day, next.ToString("h:mm tt")));
}

void ParentalControlsLockScreen::OnSettingsPressed() {
    auto* unlock = CreateActiveScreen<ParentalControlsUnlockScreen>(false);
    if (!unlock) return;
    engine::Ref<ParentalControlsLockScreen> self(this);
    // The settings open only from the passcode callback. The lock screen is looked up again there,
    // because it may have gone meanwhile.
    unlock->passcodeValidCallback.push_back([self] {
        if (ParentalControlsLockScreen* lock = self.get())
            lock->CreateActiveScreen<ParentalControlsScreen>(false);
    });
}

// Takes the same way through the passcode as OnSettingsPressed, but leads to the temporary play
// time screen.
void ParentalControlsLockScreen::OnAddPlaytimePressed() {
    auto* unlock = CreateActiveScreen<ParentalControlsUnlockScreen>(false);
    if (!unlock) return;
    engine::Ref<ParentalControlsLockScreen> self(this);
    unlock->passcodeValidCallback.push_back([self] {
        if (ParentalControlsLockScreen* lock = self.get())
            lock->CreateActiveScreen<ParentalControlsTemporaryPlayTimeScreen>(false);
    });
}

void ParentalControlsLockScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Play Time Is Over");
        auto& screen = root.AddComponent<ParentalControlsLockScreen>();
        screen.allowAds = false;
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        engine::GameObject& sign = ui::Child(content, "LockSign", {0.35f, 0.62f}, {0.65f, 0.86f});
        store_look::AddImage(sign, "ui/parental_lock", engine::Color(0.85f, 0.3f, 0.3f, 1), 0)
            .preserveAspect = true;
        // This text is the pattern that UpdateNextPlayTime fills: {0} is the day and {1} the time,
        // so both must stay in it.
        screen.messageText =
            &ui::AddLabel(ui::Child(content, "Message", {0.05f, 0.42f}, {0.95f, 0.6f}),
                          "You can play again {0} at {1}.", {.size = 34, .color = store_look::ink});
        engine::GameObject& counter = ui::Child(content, "Countdown", {0.2f, 0.3f}, {0.8f, 0.4f});
        auto& countdown = counter.AddComponent<TimeCountdownPopulator>();
        countdown.includeSeconds = true;
        countdown.includeDays = true;
        countdown.timeSpanText = &ui::AddLabel(counter, "{0}", {.size = 40, .color = store_look::ink});
        screen.countdown = &countdown;
        engine::GameObject& play = ui::Child(content, "StartPlayTime", {0.2f, 0.14f}, {0.8f, 0.25f});
        screen.addPlaytimeButton =
            &store_look::AddButton(play, "ui/badge_ok_button", store_look::buy, "Start Play Time", 30);
        engine::GameObject& settings = ui::Child(content, "Settings", {0.2f, 0.02f}, {0.8f, 0.13f});
        screen.settingsButton = &store_look::AddButton(
            settings, "ui/badge_ok_button", engine::Color(0.3f, 0.45f, 0.7f, 1), "Parental Settings", 30);
    });
}

void ParentalControlsHelpScreen::setTitle(const std::string& value) {
    if (ui::Text* text = titleText.get()) text->setText(value);
}

void ParentalControlsHelpScreen::setInstructions(const std::string& value) {
    if (ui::Text* text = instructionsText.get()) text->setText(value);
}

void ParentalControlsHelpScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    engine::Ref<ParentalControlsHelpScreen> self(this);
    if (ui::Button* button = closeButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->CloseScreen();
        });
}

void ParentalControlsHelpScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The topmost check keeps a back press from closing the help beneath another screen.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(this, false);
}

void ParentalControlsHelpScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Help");
        auto& screen = root.AddComponent<ParentalControlsHelpScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        // Both labels start empty; setTitle and setInstructions fill them once the screen exists.
        screen.titleText = &ui::AddLabel(ui::Child(content, "Title", {0.05f, 0.75f}, {0.95f, 0.88f}), "",
                                         {.size = 36, .color = store_look::ink});
        screen.instructionsText =
            &ui::AddLabel(ui::Child(content, "Instructions", {0.05f, 0.3f}, {0.95f, 0.72f}), "",
                          {.size = 28, .color = store_look::ink});
        engine::GameObject& close = ui::Child(content, "Close", {0.3f, 0.08f}, {0.7f, 0.2f});
        screen.closeButton = &store_look::AddButton(close, "ui/badge_ok_button", store_look::buy, "OK", 30);
    });
}
