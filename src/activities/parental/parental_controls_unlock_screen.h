#pragma once
// The parental gate: a guarded action opens it and runs only after the right passcode. The entry
// is checked as its last digit goes in; two frames later the screen closes and runs the callers'
// handlers, or, for a wrong entry, the title says so and the panel shakes. After several wrong
// entries in a row the keypad makes the parent wait before it checks again.

#include <functional>
#include <string>
#include <vector>

#include "activities/parental/passcode_screen.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class ParentalControlsUnlockScreen : public PasscodeScreen {
public:
    static constexpr const char* TemplateName = "ParentalControlsUnlockScreen";
    using PasscodeCallback = std::function<void()>;

    // Run in the order added.
    std::vector<PasscodeCallback> passcodeValidCallback;
    std::vector<PasscodeCallback> canceledCallback;
    engine::Ref<engine::ui::Text> titleText;
    std::string titleMessage = "Parental Controls Password";
    std::string invalidTitleMessage = "Invalid Passcode";
    std::string waitTitleMessage = "Too many tries. Try again in {0}";
    engine::Ref<engine::ui::RectTransform> vibrateRectTransform;
    engine::Ref<engine::ui::Button> backButton;
    engine::Ref<engine::ui::Button> forgotButton;
    engine::RoutineHandle resultCoroutine;
    bool resultRunning = false;

    void OnBackButtonPressed() { CancelScreen(); }
    void OnForgotButtonPressed();
    void PasscodeChanged() override;
    void CancelScreen() override;
    void StartResultCoroutine(bool good);

    void Awake() override;

    static void RegisterTemplate();

private:
    engine::Routine ResultRoutine(bool good);
    static std::string TimeSpanPopulatorText(double seconds);
};
