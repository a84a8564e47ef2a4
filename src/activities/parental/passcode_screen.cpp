/*
 * Turns key presses into a passcode entry and builds the keypad that the presses come from. The
 * builders fill the toggle and button lists, Awake wires the buttons, and each accepted press
 * changes currentPasscode_ and then calls the virtual PasscodeChanged, where derived screens
 * react. The number of toggles is the only record of the passcode's length, so the input limit,
 * the completeness test and the display all follow it. The remaining helpers serve screens that
 * take a passcode in steps or wait on a request.
 */
#include "activities/parental/passcode_screen.h"

#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void PasscodeScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    engine::Ref<PasscodeScreen> self(this);
    // The index is the key's meaning: 0 to 9 are the digits and 10 is delete, the order
    // BuildKeypad stores them in. It is captured by value, so each listener keeps its own.
    for (size_t key = 0; key < keypadButtons.size(); ++key)
        if (ui::Button* button = keypadButtons[key].get())
            button->onClick.AddListener([self, key] {
                PasscodeScreen* screen = self.get();
                if (!screen) return;
                if (key < 10)
                    screen->OnNumberPressed(int(key));
                else
                    screen->OnDeletePressed();
            });
    // A virtual call: a derived override runs here before the rest of the derived Awake, so it
    // must cope with an empty entry and a screen not yet fully set up.
    PasscodeChanged();
}

void PasscodeScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // Only the topmost screen answers the back press, so a screen lying under another one stays
    // open. CancelScreen is virtual, so a derived screen's own cancel steps run too.
    if (popScreenWhenBackPressed && ScreenManager::BackPressed(this) && IsTopmostScreen()) CancelScreen();
}

void PasscodeScreen::OnNumberPressed(int number) {
    if (pauseInput || number < 0 || number > 9) return;
    // A digit beyond the last toggle is dropped without a PasscodeChanged call, so with six
    // toggles a seventh press does not report the full entry again. A screen without toggles
    // accepts no digits.
    if (currentPasscode_.size() >= passcodeToggles.size()) return;
    currentPasscode_ += char('0' + number);
    PasscodeChanged();
}

void PasscodeScreen::OnDeletePressed() {
    // The empty test is needed as well as the pause: pop_back on an empty string is undefined.
    if (pauseInput || currentPasscode_.empty()) return;
    currentPasscode_.pop_back();
    PasscodeChanged();
}

void PasscodeScreen::PasscodeChanged() {
    // The toggles show how many digits are in, not which: an entry of two switches on toggles 0
    // and 1 and the rest off.
    for (size_t i = 0; i < passcodeToggles.size(); ++i)
        if (ui::Toggle* toggle = passcodeToggles[i].get()) toggle->setIsOn(i < currentPasscode_.size());
    // Without toggles every entry counts as complete, so such a screen is left to control its OK
    // button itself.
    if (ui::Button* ok = okButton.get(); ok && !passcodeToggles.empty())
        ok->setInteractable(PasscodeComplete());
}

void PasscodeScreen::CancelScreen() {
    PopScreen(this, false);
}

void PasscodeScreen::BuildKeypad(PasscodeScreen& screen, engine::GameObject& area, int digits) {
    engine::GameObject& row = ui::Child(area, "PasscodeToggles", {0.1f, 0.84f}, {0.9f, 0.98f});
    for (int i = 0; i < digits; ++i) {
        // Each digit gets an equal share of the row, less 0.02 on either side. With six digits,
        // digit 3 starts at 0.5 and its cell runs from 0.52 to about 0.647.
        const float from = float(i) / float(digits);
        engine::GameObject& cell = ui::Child(row, "Digit" + std::to_string(i), {from + 0.02f, 0.1f},
                                             {from + 1.0f / float(digits) - 0.02f, 0.9f});
        store_look::AddImage(cell, "ui/parental_digit_empty", engine::Color(0.85f, 0.87f, 0.9f, 1), 0)
            .preserveAspect = true;
        engine::GameObject& mark = ui::FillChild(cell, "On");
        auto& markImage = store_look::AddImage(mark, "ui/parental_digit_entered", store_look::ink, 0);
        markImage.preserveAspect = true;
        auto& toggle = cell.AddComponent<ui::Toggle>();
        toggle.graphic = &markImage;
        // Display only: a tap cannot change the toggle, so it stays in step with the entry that
        // PasscodeChanged reads.
        toggle.setInteractable(false);
        toggle.setIsOn(false);
        screen.passcodeToggles.push_back(&toggle);
    }
    // 1 2 3 / 4 5 6 / 7 8 9 / delete 0
    const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "<", "0", ""};
    // Sized up front because the keys are created in screen order, where delete comes before 0,
    // yet are stored by meaning.
    screen.keypadButtons.resize(11);
    for (int k = 0; k < 12; ++k) {
        if (keys[k][0] == '\0') continue;
        const int column = k % 3, line = k / 3;
        const engine::Vector2 from{0.08f + 0.29f * float(column), 0.62f - 0.2f * float(line)};
        engine::GameObject& key =
            ui::Child(area, std::string("Key") + keys[k], from, {from.x + 0.26f, from.y + 0.18f});
        const bool erase = keys[k][0] == '<';
        ui::Button& button = store_look::AddButton(
            key, "ui/parental_key", engine::Color(0.3f, 0.45f, 0.7f, 1), erase ? "Delete" : keys[k], 40);
        screen.keypadButtons[erase ? 10 : size_t(keys[k][0] - '0')] = &button;
    }
}

// The title takes the top titleHeight of the panel and the keypad ends 0.01 below it: at 0.1 the
// title spans 0.9 to 1.0 and the keypad 0 to 0.89. The toggles and keys are stored on the screen,
// but the returned pointers are for the caller to keep. The next button is not made the okButton
// here, so PasscodeChanged does not govern it through this call.
PasscodeScreen::PasscodeSteps PasscodeScreen::BuildPasscodeSteps(PasscodeScreen& screen,
                                                                 engine::GameObject& content,
                                                                 const std::string& title, int titleSize,
                                                                 float titleHeight,
                                                                 const std::string& prevCaption) {
    PasscodeSteps steps;
    engine::GameObject& passcode = ui::Child(content, "PasscodePanel", {0.05f, 0.13f}, {0.95f, 0.81f});
    steps.title = &ui::AddLabel(ui::Child(passcode, "Title", {0.0f, 1.0f - titleHeight}, {1.0f, 1.0f}), title,
                                {.size = titleSize, .color = store_look::ink});
    engine::GameObject& keypad = ui::Child(passcode, "Keypad", {0.0f, 0.0f}, {1.0f, 0.99f - titleHeight});
    BuildKeypad(screen, keypad, 6);
    steps.passcodePanel = &ui::RectTransform::Of(passcode);

    engine::GameObject& prev = ui::Child(content, "Prev", {0.05f, 0.01f}, {0.32f, 0.11f});
    steps.prevButton = &store_look::AddButton(prev, "ui/badge_ok_button",
                                              engine::Color(0.55f, 0.55f, 0.6f, 1), prevCaption, 28);
    steps.prevText = prev.GetComponentInChildren<ui::Text>(true);
    engine::GameObject& next = ui::Child(content, "Next", {0.68f, 0.01f}, {0.95f, 0.11f});
    steps.nextButton = &store_look::AddButton(next, "ui/badge_ok_button", store_look::buy, "Next", 28);
    return steps;
}

// The reference is the caller's own field, so a panel made here is found again by the next call,
// which then only changes the message.
void PasscodeScreen::ShowRequestWaitPanel(engine::Ref<WaitPanel>& waitPanel, const std::string& message) {
    if (!waitPanel) waitPanel = CreateWaitPanel(message);
    if (WaitPanel* panel = waitPanel.get()) {
        if (ui::Text* text = panel->messageText.get()) text->setText(message);
        panel->gameObject().SetActive(true);
    }
}

void PasscodeScreen::HideRequestWaitPanel(engine::Ref<WaitPanel>& waitPanel) {
    if (waitPanel) PopWaitPanel(waitPanel);
    // Emptied so that the next request makes a new panel instead of reusing the popped one.
    waitPanel = {};
}

// Only the current entry is emptied; a first entry kept by the derived screen is untouched.
// PasscodeChanged follows the clear so that the toggles go off and overrides see the empty entry.
void PasscodeScreen::RefuseDifferentRepeat() {
    currentPasscode_.clear();
    PasscodeChanged();
    CreateSimpleDialogBox(nullptr, "Your passcodes do not match, please try again.");
}
