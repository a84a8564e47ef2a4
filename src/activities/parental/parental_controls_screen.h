#pragma once
// The parental settings. This is the minimal form (a titled placeholder that the back key closes); the
// subsystem's own screen replaces it in place.

#include "base/shell/screens/screen_base.h"

class ParentalControlsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ParentalControlsScreen";

    void Update() override;

    // Registers the template TemplateName: the screen on a titled placeholder panel.
    static void RegisterTemplate();
};
