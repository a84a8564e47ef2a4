#pragma once
// The keypad screen every passcode screen derives from: digits go into currentPasscode, one toggle
// per digit shows how many are entered, and the OK button is usable only with a complete entry.

#include <string>
#include <vector>

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

class PasscodeScreen : public ScreenBase {
public:
    std::vector<engine::Ref<engine::ui::Toggle>> passcodeToggles;
    engine::Ref<engine::ui::Button> okButton;
    // The keypad's keys: the digits 0 to 9, then the delete key.
    std::vector<engine::Ref<engine::ui::Button>> keypadButtons;
    bool popScreenWhenBackPressed = true;
    bool pauseInput = false;

    const std::string& currentPasscode() const { return currentPasscode_; }
    void setCurrentPasscode(const std::string& value) {
        currentPasscode_ = value;
        PasscodeChanged();
    }
    bool PasscodeComplete() const { return currentPasscode_.size() >= passcodeToggles.size(); }

    void OnNumberPressed(int number);
    void OnDeletePressed();
    virtual void CancelScreen();
    virtual void PasscodeChanged();

    void Awake() override;
    void Update() override;

    // A keypad of ten digits and a delete key on `area`, with `digits` toggles above it, wired to
    // the screen.
    static void BuildKeypad(PasscodeScreen& screen, engine::GameObject& area, int digits);

protected:
    std::string currentPasscode_;
};
