/*
 * Checks a complete passcode with the manager and plays out the result in a routine. Each key
 * press reaches PasscodeChanged, which ignores a partial entry, turns a full one away while a wait
 * is running, or passes the verdict to StartResultCoroutine. ResultRoutine then either pops the
 * screen and runs the valid handlers, or empties the entry and shakes the panel. resultRunning
 * keeps a second check from starting during that time, and pauseInput blocks the keys. The ways
 * out copy what they need from the screen before popping it.
 */
#include "activities/parental/parental_controls_unlock_screen.h"

#include <cmath>

#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_new_passcode_screen.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/input/camera_manager.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

// Empty handlers are skipped because calling an empty std::function throws. The callers pass a
// local copy of the list, so the loop does not depend on the screen still existing.
void RunAll(const std::vector<ParentalControlsUnlockScreen::PasscodeCallback>& callbacks) {
    for (const auto& callback : callbacks)
        if (callback) callback();
}

}  // namespace

void ParentalControlsUnlockScreen::Awake() {
    PasscodeScreen::Awake();
    if (isPreloading) return;
    if (ui::Text* title = titleText.get()) title->setText(titleMessage);
    engine::Ref<ParentalControlsUnlockScreen> self(this);
    if (ui::Button* button = backButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnBackButtonPressed();
        });
    if (ui::Button* button = forgotButton.get())
        button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->OnForgotButtonPressed();
        });
}

void ParentalControlsUnlockScreen::PasscodeChanged() {
    PasscodeScreen::PasscodeChanged();
    // With no toggles PasscodeComplete is true even for an empty entry (0 >= 0), hence the second
    // test. The base Awake also calls this override, with nothing entered yet; then neither branch
    // is taken.
    if (PasscodeComplete() && !passcodeToggles.empty()) {
        if (resultRunning) return;
        ParentalControlsManager* manager = ParentalControlsManager::Manager();
        if (!manager) return;
        // The wait is asked for before the passcode is validated, so an entry made during the wait
        // is dropped unchecked, even a right one.
        if (const double wait = manager->PasscodeEntryWaitSeconds(); wait > 0) {
            if (ui::Text* title = titleText.get())
                title->setText(engine::StringFormat(waitTitleMessage, TimeSpanPopulatorText(wait)));
            currentPasscode_.clear();
            // The base version is enough here: it switches the toggles off to match the emptied
            // entry. The wait title stays up until the next digit.
            PasscodeScreen::PasscodeChanged();
            return;
        }
        StartResultCoroutine(manager->ValidatePasscode(currentPasscode_));
    } else if (!currentPasscode_.empty()) {
        // The first digit of a new try puts the normal title back over a wait or invalid message.
        // An empty entry leaves the title alone, so that clearing the digits does not wipe the
        // message just set.
        if (ui::Text* title = titleText.get()) title->setText(titleMessage);
    }
}

std::string ParentalControlsUnlockScreen::TimeSpanPopulatorText(double seconds) {
    // Rounded up, so a wait that is still running never reads 0:00: 0.3 seconds shows 0:01, and
    // 65.2 becomes 66 and shows 1:06.
    const int whole = int(std::ceil(seconds));
    return engine::StringFormat("{0}:{1:D2}", whole / 60, whole % 60);
}

void ParentalControlsUnlockScreen::StartResultCoroutine(bool good) {
    if (resultRunning) StopRoutine(resultCoroutine);
    // Both flags are set before the routine starts, because the routine clears them itself.
    pauseInput = true;
    resultRunning = true;
    resultCoroutine = StartRoutine(ResultRoutine(good));
}

engine::Routine ParentalControlsUnlockScreen::ResultRoutine(bool good) {
    if (!good) {
        if (ui::Text* title = titleText.get()) title->setText(invalidTitleMessage);
        currentPasscode_.clear();
        // Goes through the override with an empty entry: the toggles go off and the invalid title
        // stays.
        PasscodeChanged();
        pauseInput = false;
    }
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (good) {
        // Popping destroys this screen: keep what runs afterwards.
        std::vector<PasscodeCallback> callbacks = passcodeValidCallback;
        // The flags are cleared before the pop, as no member may be touched after it. The handlers
        // run last, with this screen already popped, from the local copy.
        pauseInput = false;
        resultRunning = false;
        PopScreen(this, true);
        RunAll(callbacks);
        co_return;
    }
    engine::Services::Get().device().Vibrate();
    ui::RectTransform* panel = vibrateRectTransform.get();
    const engine::Vector2 home = panel ? panel->anchoredPosition() : engine::Vector2{0, 0};
    float remaining = 0.4f;
    float side = 1;
    while (remaining > 0) {
        // The swing shrinks in step with the remaining time. On a screen 1000 wide it starts at
        // 8.5 and is 4.25 when 0.2 is left; side flips the direction at each step.
        const float offset = remaining * (float(CameraManager::screenWidth()) * 0.0085f) / 0.4f;
        // Fetched again after each wait, since the panel may have gone in the meantime.
        if ((panel = vibrateRectTransform.get()))
            panel->setAnchoredPosition({home.x + side * offset, home.y});
        side = -side;
        co_await engine::WaitSeconds{0.05f};
        remaining -= engine::Time::deltaTime();
    }
    // Ends exactly at the starting position, whatever the last swing was.
    if ((panel = vibrateRectTransform.get())) panel->setAnchoredPosition(home);
    pauseInput = false;
    resultRunning = false;
}

// Reached from the back button, the inherited back-press check and the forgot button, so the
// canceled handlers run in all three cases. They are copied first because the pop destroys the
// list's owner.
void ParentalControlsUnlockScreen::CancelScreen() {
    std::vector<PasscodeCallback> callbacks = canceledCallback;
    PopScreen(this, true);
    RunAll(callbacks);
}

void ParentalControlsUnlockScreen::OnForgotButtonPressed() {
    ScreenManager* screens = ScreenManager::Manager();
    // The group is a member, so it is copied before CancelScreen pops this screen. The canceled
    // handlers have finished by the time the new passcode screen is created.
    const ScreenManager::ScreenGroup group = screenGroup;
    CancelScreen();
    if (screens) screens->CreateActiveScreen<ParentalControlsNewPasscodeScreen>(group, true);
}

void ParentalControlsUnlockScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Parental Controls");
        auto& screen = root.AddComponent<ParentalControlsUnlockScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        engine::GameObject& panel = ui::Child(content, "Panel", {0.05f, 0.02f}, {0.95f, 0.81f});
        screen.vibrateRectTransform = &ui::RectTransform::Of(panel);
        screen.titleText = &ui::AddLabel(ui::Child(panel, "Title", {0.0f, 0.9f}, {1.0f, 1.0f}),
                                         screen.titleMessage, {.size = 34, .color = store_look::ink});
        engine::GameObject& keypad = ui::Child(panel, "Keypad", {0.0f, 0.1f}, {1.0f, 0.9f});
        // Six toggles make the passcode six digits long. No okButton is set on this template: the
        // sixth digit itself starts the check.
        PasscodeScreen::BuildKeypad(screen, keypad, 6);
        engine::GameObject& back = ui::Child(panel, "Back", {0.08f, 0.0f}, {0.46f, 0.09f});
        screen.backButton = &store_look::AddButton(back, "ui/badge_ok_button",
                                                   engine::Color(0.55f, 0.55f, 0.6f, 1), "Cancel", 30);
        engine::GameObject& forgot = ui::Child(panel, "Forgot", {0.54f, 0.0f}, {0.92f, 0.09f});
        screen.forgotButton = &store_look::AddButton(
            forgot, "ui/badge_ok_button", engine::Color(0.3f, 0.45f, 0.7f, 1), "Forgot Passcode", 30);
    });
}
