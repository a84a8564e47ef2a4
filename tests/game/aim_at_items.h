#pragma once
// Where a whole-game test's touches on a playground item go: the game puts bought items down at a
// free place of its choosing, and their neighbours push them about, so a test aims at where the
// item stands now rather than at fixed pixels.

#include <string>
#include <vector>

#include "base/shell/screens/dialog_box.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "script_steps.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item.h"

namespace game_run {

// A view pixel on the item: the middle of its largest solid collider, when that middle lies on
// the collider; the item's own position otherwise.
inline engine::Vector2 PixelOnItem(const PlaygroundItem& item) {
    engine::Vector3 at = item.transform().position();
    float largest = 0;
    for (engine::Collider2D* collider :
         item.gameObject().GetComponentsInChildren<engine::Collider2D>(false)) {
        if (!collider || collider->isTrigger() || !collider->isInWorld()) continue;
        const engine::Bounds2D box = collider->bounds();
        const float area = box.size().x * box.size().y;
        if (area > largest && collider->OverlapPoint(box.center())) {
            largest = area;
            at = engine::Vector3(box.center(), at.z);
        }
    }
    return PixelOf(at);
}

// A tap on the Hide button of the hint shown over the playground in front, where the button
// stands; empty when no hint with one is shown.
inline std::string TapOnHintsHide() {
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
    if (!panel) return "";
    for (engine::ui::Button* button : panel->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
        if (DialogBox::LabelOf(button) == "Hide") {
            const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(button->gameObject()));
            return "down 0 " + ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                   "\nwait 3\nup 0\nwait 60\n";
        }
    return "";
}

// A tap on the button that closes the hint or notice shown over the playground in front (its Hide
// or its OK), where the button stands, up to the finger lifted; empty when none is shown.
inline std::string TapClosingHint() {
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
    if (!panel) return "";
    for (engine::ui::Button* button : panel->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
        if (const std::string label = DialogBox::LabelOf(button); label == "Hide" || label == "OK") {
            const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(button->gameObject()));
            return "down 0 " + ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                   "\nwait 3\nup 0\n";
        }
    return "";
}

// Closes the hints and notices that have come over the playground in front, one after the other.
inline void CloseShownHints(GameRun& run) {
    for (int i = 0; i < 4; ++i) {
        const std::string tap = TapClosingHint();
        if (tap.empty() || !run.Play(tap + "wait 60\n")) return;
    }
}

}  // namespace game_run
