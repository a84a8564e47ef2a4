#pragma once
// A panel that only shows a message until its owner removes it (ScreenManager::PopWaitPanel).

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class WaitPanel : public ScreenBase {
public:
    WaitPanel() = default;
    WaitPanel(const WaitPanel&) = default;

    engine::Ref<engine::ui::Text> messageText;
};
