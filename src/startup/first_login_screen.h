#pragma once
// The first-login prompt: offers to log in with a social account, or to do it later. Either
// answer marks the prompt as done for this device; it also closes itself once the account is
// linked.

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

class FirstLoginScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "FirstLoginScreen";

    engine::Ref<engine::ui::Button> loginButton;  // carries the online subsystem's Facebook button
    engine::Ref<engine::ui::Button> laterButton;

    void OnLoginPressed();
    void OnLaterPressed();

    void Awake() override;
    void Update() override;

    static void RegisterTemplate();
};
