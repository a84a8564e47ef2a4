#pragma once
// What the shell needs of the playground screen: the screen stack hands it its loading panel and
// the banners sit clear of its bottom info panel. The playground subsystem derives its screen
// from this.

#include "base/shell/screens/screen_base.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class OnScreenNotifications;

class PlaygroundScreenBase : public ScreenBase {
public:
    PlaygroundScreenBase() = default;
    PlaygroundScreenBase(const PlaygroundScreenBase&) = default;

    // The loading panel shown until the playground has loaded; the playground removes it.
    engine::Ref<engine::GameObject> initialLoadingPanel;
    // The playground's banner notifications, when it has them.
    engine::Ref<OnScreenNotifications> onScreenNotifications;

    // The top edge (pixels above the view's bottom) of the bottom info panel while it shows, else 0.
    virtual float CurrentBottomPadding() const { return 0.0f; }
    // A hint popup is open over the playground; banners wait until it is gone.
    virtual bool ShowsHint() const { return false; }
};
