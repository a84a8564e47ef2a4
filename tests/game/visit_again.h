#pragma once
// A later visit of an enclosure in a whole-game test: the game started again from the reminder
// for that enclosure, a prompt over the playground (the rate-the-game question) answered "Later".

#include <string>

#include "base/shell/screens/dialog_box.h"
#include "engine/core/game_object.h"
#include "engine/core/guid.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "startup/launch_payload.h"

namespace game_run {

// The taps on the shown prompt's "Later" button; empty when no prompt shows one.
inline std::string TapLaterOnPrompt() {
    for (DialogBox* shown : engine::GameObject::FindObjectsOfType<DialogBox>(false))
        for (engine::ui::Button* button :
             shown->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
            if (DialogBox::LabelOf(button) == "Later") {
                const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                    engine::ui::RectTransform::Of(button->gameObject()));
                return "down 0 " + ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                       "\nwait 2\nup 0\nwait 30\n";
            }
    return std::string();
}

// Quits and starts again from the enclosure's reminder; true once its playground is in play.
inline bool VisitAgain(GameRun& run, const engine::Guid& enclosure) {
    run.Quit();
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    const auto prompt = [] { return !engine::GameObject::FindObjectsOfType<DialogBox>(false).empty(); };
    if (!run.FramesUntil([&] { return InPlay() || prompt(); }, 900)) return false;
    run.FramesUntil([&] { return InPlay() && !prompt(); }, 400);
    if (!InPlay()) {
        const std::string later = TapLaterOnPrompt();
        if (later.empty() || !run.Play(later)) return false;
    }
    return run.FramesUntil(InPlay, 300);
}

}  // namespace game_run
