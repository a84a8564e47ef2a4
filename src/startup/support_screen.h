#pragma once
// The support screen: the player's user id, a one-line connection status for the support team,
// a reconnect button and the detailed support mail.

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class SupportScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "SupportScreen";

    engine::Ref<engine::ui::Text> userIDText;  // its own text is the format, "{0}" the user id
    engine::Ref<engine::ui::Text> versionText;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> reconnectButton;
    engine::Ref<engine::ui::Button> emailButton;

    void OnOKButtonPressed();
    void OnReconnectButtonPressed();
    void LaunchSupportEmail();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void RegisterTemplate();

private:
    void UpdateStatus();
};
