#pragma once
// The pond where new amoebas are adopted. This is the minimal form (a titled placeholder that the
// back key closes); the enclosure subsystem's pond replaces it in place.

#include "shell/screens/screen_base.h"

class AmoebaPond : public ScreenBase {
public:
    static constexpr const char* TemplateName = "AmoebaPond";

    void Update() override;

    // Registers the template TemplateName: the screen on a titled placeholder panel.
    static void RegisterTemplate();
};
