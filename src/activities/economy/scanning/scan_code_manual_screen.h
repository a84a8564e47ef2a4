#pragma once
// The screen where the player types a code instead of scanning it. The redeem button works only
// while the field holds more than blanks; it hands the scan-code address of the trimmed code
// (marked as typed) to `onCodeEntered` after the screen has closed itself.

#include <functional>
#include <string>

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

class ScanCodeManualScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ScanCodeManualScreen";

    engine::Ref<engine::ui::Button> redeemButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::InputField> codeField;
    std::function<void(const std::string&)> onCodeEntered = [](const std::string&) {};

    void UpdateRedeemButton();
    void OnCodeChanged() { UpdateRedeemButton(); }
    void OnRedeemButtonPressed();
    void CloseScreen() { PopScreen(nullptr, false); }
    // The field's text without the white space around it.
    std::string TrimmedCode() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void RegisterTemplate();
};
