#pragma once
// The overlay that shows, above every screen, how much play time is left before the parental lock,
// and a locked sign while the game is locked. The manager refreshes it after every recalculation of
// the lock times; the countdown itself ticks every frame.

#include <vector>

#include "activities/parental/time_populators.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class ParentalControlsCountdown : public engine::Component {
public:
    engine::Ref<TimeCountdownPopulator> countdown;
    engine::Ref<TimeSpanPopulator> elapsed;
    engine::Ref<TimePopulator> lockTime;
    engine::Ref<TimePopulator> currentTime;
    engine::Ref<engine::GameObject> lockedObject;

    std::vector<engine::Ref<engine::GameObject>> showWhenPlaying;
    std::vector<engine::Ref<engine::GameObject>> showWhenLocked;
    std::vector<engine::Ref<engine::GameObject>> alwaysHide;

    void UpdateUI();
    void ShowLockObjects(bool show);
    void HideAll();

    void Awake() override;
    void Update() override;

    // The overlay in the top-most canvas, at the top of the screen: the time left, or the locked
    // sign. It lets touches through to the screens below.
    static ParentalControlsCountdown* AddToOverlayCanvas();
};
