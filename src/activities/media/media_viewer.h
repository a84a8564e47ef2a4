#pragma once
// The gallery of an amoeba's pictures and recordings, opened by the gallery button. This is the
// minimal form (a titled placeholder that the back key closes); the media subsystem's own screen
// replaces it in place.

#include "base/shell/screens/screen_base.h"
#include "engine/core/guid.h"

class MediaViewer : public ScreenBase {
public:
    static constexpr const char* TemplateName = "MediaViewer";

    // The amoeba whose media are shown; empty: all.
    engine::Guid amoebaGUID;

    void Update() override;

    // Registers the template TemplateName: the screen on a titled placeholder panel.
    static void RegisterTemplate();
};
