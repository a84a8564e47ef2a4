#pragma once
// Asks the player for their privacy choice. This is the minimal form (a titled placeholder that
// the back key closes when allowed); the online subsystem's screen replaces it in place.

#include "shell/screens/screen_base.h"

class PrivacySettingsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "PrivacySettingsScreen";
    bool showPendingUpdateIfNotConnected = false;

    // Shows or hides the back button; without it the back key does nothing here.
    void setAllowBackButton(bool allow) { allowBackButton_ = allow; }
    bool allowBackButton() const { return allowBackButton_; }
    void Update() override;

    // Registers the template TemplateName: the screen on a titled placeholder panel.
    static void RegisterTemplate();

private:
    bool allowBackButton_ = true;
};
