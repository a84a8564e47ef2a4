#pragma once
// Asks the player for their region. This is the minimal form; the online subsystem's screen replaces it in
// place.

#include "online/screens/account_prompt_screen.h"

class RegionSettingsScreen : public AccountPromptScreen {
public:
    static constexpr const char* TemplateName = "RegionSettingsScreen";

    static void RegisterTemplate() { RegisterPromptTemplate<RegionSettingsScreen>("Region"); }
};
