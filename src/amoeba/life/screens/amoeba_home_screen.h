#pragma once
// The home screen, the first screen of a player who owns an enclosure. This is the minimal form (a
// titled placeholder); the amoeba screens of the life subsystem replace it in place.

#include "shell/screens/screen_base.h"

class AmoebaHomeScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "AmoebaHomeScreen";

    // Registers the template TemplateName: the screen on a titled placeholder panel.
    static void RegisterTemplate();
};
