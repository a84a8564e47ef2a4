/*
 * Starts the picker at 15 minutes, keeps OK usable only while the chosen length is above zero, and
 * on OK closes the screen and hands the length to the manager. Both the button's state and the
 * granted time come from ChosenDuration, so they follow one rule. The screen derives from the
 * passcode screen but builds no digit toggles, so the inherited entry code leaves the OK button
 * alone.
 */
#include "activities/parental/parental_controls_temporary_play_time_screen.h"

#include "activities/parental/parental_controls_manager.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;
using engine::DateTime;
using engine::TimeSpan;

void ParentalControlsTemporaryPlayTimeScreen::Awake() {
    PasscodeScreen::Awake();
    if (isPreloading) return;
    if (TimePicker* picker = timePicker.get()) {
        // The picker holds a time of day that is read as a length, so midnight plus 15 minutes
        // stands for 0:15. The value is set before the handler is attached; the UpdateOKButton
        // call at the end of Awake covers this first value.
        picker->SetTime(DateTime::Today().AddMinutes(15));
        engine::Ref<ParentalControlsTemporaryPlayTimeScreen> self(this);
        picker->onValueChanged = [self](TimePicker&) {
            if (auto* screen = self.get()) screen->UpdateOKButton();
        };
    }
    engine::Ref<ParentalControlsTemporaryPlayTimeScreen> self(this);
    if (ui::Button* ok = okButton.get())
        ok->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnOKPressed();
        });
    if (ui::Button* cancel = cancelButton.get())
        cancel->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnCancelPressed();
        });
    UpdateOKButton();
}

TimeSpan ParentalControlsTemporaryPlayTimeScreen::ChosenDuration() const {
    const TimePicker* picker = timePicker.get();
    if (!picker) return TimeSpan::Zero();
    const DateTime time = picker->GetTime();
    // The end-of-day entry arrives as MaxValue and has to be caught before the sum below, which
    // looks only at the clock part. A picker at 1:30 gives 3600 + 1800 = 5400 seconds; one at 0:00
    // gives zero, which disables OK.
    if (time == DateTime::MaxValue()) return TimeSpan::FromHours(24);
    return TimeSpan::FromSeconds(time.Hour() * 3600.0 + time.Minute() * 60.0 + time.Second());
}

void ParentalControlsTemporaryPlayTimeScreen::UpdateOKButton() {
    if (ui::Button* ok = okButton.get()) ok->setInteractable(ChosenDuration() > TimeSpan::Zero());
}

void ParentalControlsTemporaryPlayTimeScreen::OnOKPressed() {
    // Read before the pop, since the picker belongs to the screen being closed. After the pop only
    // this local copy is used.
    const TimeSpan duration = ChosenDuration();
    PopScreen(this, true);
    // A length under one second still closes the screen but grants nothing.
    if (duration.TotalSeconds() < 1) return;
    if (ParentalControlsManager* manager = ParentalControlsManager::Manager())
        manager->AddTemporaryPlayTime(duration);
}

void ParentalControlsTemporaryPlayTimeScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Temporary Play Time");
        auto& screen = root.AddComponent<ParentalControlsTemporaryPlayTimeScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        ui::AddLabel(ui::Child(content, "Instructions", {0.05f, 0.7f}, {0.95f, 0.85f}),
                     "How long may your child play? (hours : minutes)",
                     {.size = 30, .color = store_look::ink});
        engine::GameObject& pickerObject = ui::Child(content, "TimePicker", {0.2f, 0.5f}, {0.8f, 0.62f});
        // Switched off while it is built, so that the 15-minute step is already in place when the
        // picker becomes active.
        pickerObject.SetActive(false);
        TimePicker& picker = TimePicker::Build(pickerObject, 40);
        picker.minutesIncrement = 15;
        pickerObject.SetActive(true);
        screen.timePicker = &picker;
        engine::GameObject& ok = ui::Child(content, "OK", {0.52f, 0.1f}, {0.9f, 0.22f});
        screen.okButton = &store_look::AddButton(ok, "ui/badge_ok_button", store_look::buy, "OK", 30);
        engine::GameObject& cancel = ui::Child(content, "Cancel", {0.1f, 0.1f}, {0.48f, 0.22f});
        screen.cancelButton = &store_look::AddButton(cancel, "ui/badge_ok_button",
                                                     engine::Color(0.55f, 0.55f, 0.6f, 1), "Cancel", 30);
    });
}
