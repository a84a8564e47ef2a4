#pragma once
// The keypad screen every passcode screen derives from: digits go into currentPasscode, one toggle
// per digit shows how many are entered, and the OK button is usable only with a complete entry.

#include <string>
#include <vector>

#include "base/shell/screens/screen_base.h"
#include "base/shell/screens/wait_panel.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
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

    // What the screens that take a passcode in steps (the set-up and the new passcode) share on
    // their templates: the passcode panel, a title line over a six-digit keypad, and under it the
    // back button (left) and the next button (right); the middle of that row is the screen's own.
    struct PasscodeSteps {
        engine::ui::RectTransform* passcodePanel = nullptr;
        engine::ui::Text* title = nullptr;
        engine::ui::Button* prevButton = nullptr;
        engine::ui::Text* prevText = nullptr;
        engine::ui::Button* nextButton = nullptr;
    };
    static PasscodeSteps BuildPasscodeSteps(PasscodeScreen& screen, engine::GameObject& content,
                                            const std::string& title, int titleSize, float titleHeight,
                                            const std::string& prevCaption);

protected:
    // The modal wait panel of a running request: made once, then given the message and shown; and
    // removed again.
    void ShowRequestWaitPanel(engine::Ref<WaitPanel>& waitPanel, const std::string& message);
    void HideRequestWaitPanel(engine::Ref<WaitPanel>& waitPanel);
    // A repeated passcode that differs from the first: the entry emptied, and the dialog that says so.
    void RefuseDifferentRepeat();

    std::string currentPasscode_;
};
