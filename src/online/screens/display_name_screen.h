#pragma once
// Asks the player for the name shown to others. This is the minimal form; the online subsystem's screen
// replaces it in place.

#include "online/screens/account_prompt_screen.h"

class DisplayNameScreen : public AccountPromptScreen {
public:
    static constexpr const char* TemplateName = "DisplayNameScreen";
    bool overrideEmailOptIn = false;

    static void RegisterTemplate() { RegisterPromptTemplate<DisplayNameScreen>("Display name"); }
};
