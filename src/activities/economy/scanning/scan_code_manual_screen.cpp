/*
 * Lets the player type a code and passes it on to whoever opened the screen. Awake wires the
 * buttons and the field, and each change of the text switches the redeem button on or off through
 * TrimmedCode. Redeeming turns the trimmed text into its scan-code form, closes the screen and
 * then calls onCodeEntered, so the receiver can open its own dialogs without this screen in the
 * way.
 */
#include "activities/economy/scanning/scan_code_manual_screen.h"

#include "activities/economy/display/brick_display_manager.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void ScanCodeManualScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    if (ui::Button* redeem = redeemButton.get())
        redeem->onClick.AddListener(*this, &ScanCodeManualScreen::OnRedeemButtonPressed);
    if (ui::Button* close = closeButton.get())
        close->onClick.AddListener(*this, &ScanCodeManualScreen::CloseScreen);
    if (ui::InputField* field = codeField.get()) {
        engine::Ref<ScanCodeManualScreen> self(this);
        // The listener holds a Ref and tests it on each call, so it does not rely on the screen
        // still being there when the text changes.
        field->onValueChanged.AddListener([self](const std::string&) {
            if (ScanCodeManualScreen* screen = self.get()) screen->OnCodeChanged();
        });
    }
}

void ScanCodeManualScreen::Start() {
    ScreenBase::Start();
    // The change listener has not run yet at this point, so the button's first state is set from
    // the text the field starts with.
    UpdateRedeemButton();
}

void ScanCodeManualScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) CloseScreen();
}

std::string ScanCodeManualScreen::TrimmedCode() const {
    const ui::InputField* field = codeField.get();
    std::string text = field ? field->text() : std::string();
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    // Text of nothing but blanks ends here, before the length below would be worked out from npos.
    if (first == std::string::npos) return {};
    // Blanks inside the code stay. For "  AB 12 " the first index is 2 and the last is 6, so 5
    // characters are kept: "AB 12".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void ScanCodeManualScreen::UpdateRedeemButton() {
    if (ui::Button* redeem = redeemButton.get()) redeem->setInteractable(!TrimmedCode().empty());
}

void ScanCodeManualScreen::OnRedeemButtonPressed() {
    const std::string code = TrimmedCode();
    if (code.empty()) return;
    BrickDisplayManager* display = BrickDisplayManager::Manager();
    // Without a display manager the trimmed code is passed on as typed.
    const std::string text = display ? display->GetScanCode(code, true) : code;
    engine::Log::Info("Code entered: " + text);
    // Copied before the screen closes, so the call below does not depend on a member of a screen
    // that is already going away.
    auto entered = onCodeEntered;
    PopScreen(nullptr, false);
    if (entered) entered(text);
}

void ScanCodeManualScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Type a Code");
        const engine::Color ink(0.16f, 0.2f, 0.22f, 1);
        ui::AddLabel(ui::Child(content, "Prompt", {0.05f, 0.62f}, {0.95f, 0.75f}),
                     "Type your code:", {.size = 36, .color = ink});
        auto& fieldObject = ui::Child(content, "CodeField", {0.1f, 0.48f}, {0.9f, 0.58f});
        fieldObject.AddComponent<ui::Image>().setColor(engine::Color::white());
        auto& fieldText = ui::AddLabel(ui::FillChild(fieldObject, "Text", 10), "",
                                       {.size = 32, .color = engine::Color::black()});
        auto& field = fieldObject.AddComponent<ui::InputField>();
        field.textComponent = &fieldText;
        field.characterLimit = 64;
        auto& redeemObject = ui::Child(content, "Redeem", {0.55f, 0.3f}, {0.9f, 0.4f});
        redeemObject.AddComponent<ui::Image>().setColor(engine::Color(0.22f, 0.71f, 0.29f, 1));
        auto& redeem = ui::AddButton(redeemObject, "Redeem", {.size = 30, .color = engine::Color::white()});
        auto& closeObject = ui::Child(content, "Close", {0.1f, 0.3f}, {0.45f, 0.4f});
        closeObject.AddComponent<ui::Image>().setColor(engine::Color(0.6f, 0.6f, 0.6f, 1));
        auto& close = ui::AddButton(closeObject, "Cancel", {.size = 30, .color = engine::Color::white()});
        auto& screen = root.AddComponent<ScanCodeManualScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        screen.codeField = &field;
        screen.redeemButton = &redeem;
        screen.closeButton = &close;
    });
}
