#pragma once
// The bonus pachinko game. This is the minimal form (a titled placeholder that the back key
// closes, holding the gift that opened it and the gift's occurrence number); the subsystem's own
// screen replaces it in place.

#include <cstdint>

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"

class PlaygroundItemContainer;

class BonusPachinkoScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "BonusPachinkoScreen";

    // Sent as `bonusOccurrence` with the prize-table request.
    int64_t bonusOccurrenceNumber = 0;
    // The playground item that opened the screen (a gift box); removed from the enclosure when the
    // ball starts to fall.
    engine::Ref<PlaygroundItemContainer> initiatingPlaygroundItem;

    void Update() override;

    // Registers the template TemplateName: the screen on a titled placeholder panel.
    static void RegisterTemplate();
};
