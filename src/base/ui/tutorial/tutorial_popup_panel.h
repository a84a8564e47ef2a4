#pragma once
// The popup of a tutorial hint: an info popup that knows its entry, tells which kind of button
// closed it and reports that as an analytics event.

#include <string>

#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/popup/info_popup_panel.h"
#include "engine/core/object.h"

class TutorialPopupPanel : public InfoPopupPanel {
public:
    std::string tutorialEntry;
    engine::Ref<InfoMultiLineText> mainText;

    // Closed by a button whose id is 1 (the action) or 2 (hide / next).
    bool ActionPressed();
    bool HideNextPressed();

    void DismissPopup() override;
};
