#pragma once
// Chooses the length of a temporary play time, opened from the lock screen behind the passcode.
// The picker reads as hours and minutes; its "24" entry grants a whole day. A temporary play time
// does not count against the day's quota and ends with a restart of the game.

#include "activities/parental/passcode_screen.h"
#include "activities/parental/time_picker.h"
#include "engine/core/object.h"

class ParentalControlsTemporaryPlayTimeScreen : public PasscodeScreen {
public:
    static constexpr const char* TemplateName = "ParentalControlsTemporaryPlayTimeScreen";

    engine::Ref<TimePicker> timePicker;
    engine::Ref<engine::ui::Button> cancelButton;

    void OnOKPressed();
    void OnCancelPressed() { CancelScreen(); }
    void UpdateOKButton();
    // The picker's choice as a duration: 24 hours for its end-of-day entry.
    engine::TimeSpan ChosenDuration() const;

    void Awake() override;

    static void RegisterTemplate();
};
