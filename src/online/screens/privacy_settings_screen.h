#pragma once
// Asks the player for their privacy choice. This is the minimal form; the online subsystem's screen replaces
// it in place.

#include "online/screens/account_prompt_screen.h"

class PrivacySettingsScreen : public AccountPromptScreen {
public:
    static constexpr const char* TemplateName = "PrivacySettingsScreen";

    static void RegisterTemplate() { RegisterPromptTemplate<PrivacySettingsScreen>("Privacy"); }
};
