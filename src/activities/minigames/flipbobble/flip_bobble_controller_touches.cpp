// Veri vad Uveduz's touches: the tracked finger boosts the figure.

#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/flipbobble/flip_bobble_item.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/input/input.h"
#include "engine/services/services.h"
#include "engine/ui/event_system.h"

namespace FlipBobbleGame {

// On a mobile platform each touch goes to HandleTouch with its own finger id, elsewhere the left
// mouse button is turned into the same events under mousePointerId.
void FlipBobbleController::ProcessTouches() {
    if (engine::Services::Get().device().isMobilePlatform()) {
        for (const engine::Touch& touch : engine::Input::touches())
            HandleTouch(touch.position, touch.phase, touch.fingerId);
        return;
    }
    const engine::Vector2 mouse = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        HandleTouch(mouse, engine::TouchPhase::Began, mousePointerId);
        // A press gets a second event in the same frame. If the button is already up again this is
        // Ended, so a click shorter than a frame does not leave the pointer tracked. The Ended
        // that GetMouseButtonUp may add is then dropped by HandleTouch.
        HandleTouch(mouse,
                    engine::Input::GetMouseButton(0) ? engine::TouchPhase::Moved : engine::TouchPhase::Ended,
                    mousePointerId);
    } else if (engine::Input::GetMouseButton(0)) {
        HandleTouch(mouse, engine::TouchPhase::Moved, mousePointerId);
    }
    if (engine::Input::GetMouseButtonUp(0)) HandleTouch(mouse, engine::TouchPhase::Ended, mousePointerId);
}

void FlipBobbleController::HandleTouch(engine::Vector2 touchPos, engine::TouchPhase touchPhase,
                                       int pointerId) {
    // Only the start of a touch is tested against the UI. Later moves of a finger that began on a
    // button are ignored because its id was never tracked.
    if (touchPhase == engine::TouchPhase::Began &&
        engine::ui::EventSystem::current().IsPointerOverUI(touchPos))
        return;
    const bool lifted = touchPhase == engine::TouchPhase::Ended || touchPhase == engine::TouchPhase::Canceled;
    if (lifted && pointerId == trackPointerId) {
        trackPointerId = emptyPointerId;
        return;
    }
    // The newest finger takes over the tracking, and moves of the earlier one are ignored from
    // then on.
    if (touchPhase == engine::TouchPhase::Began) {
        trackPointerId = pointerId;
    } else if (pointerId != trackPointerId || lifted) {
        return;
    }
    // A held finger gets here again with every event, so it is Boost's own waiting time that
    // spaces the boosts.
    if (FlipBobbleItem* figure = bobbleItem.get()) figure->Boost();
}

}  // namespace FlipBobbleGame
