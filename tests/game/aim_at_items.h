#pragma once
// Where a whole-game test's touches on a playground item go: the game puts bought items down at a
// free place of its choosing, and their neighbours push them about, so a test aims at where the
// item stands now rather than at fixed pixels.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/shell/screens/dialog_box.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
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

// The middle of the active text reading `text` on the view, in view pixels (origin at the lower
// left): a tap there lands on the button or the row the text names, wherever the screen's layout
// put it. None when no such text is shown.
inline std::optional<engine::Vector2> PixelOnText(const std::string& text) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    for (engine::ui::Text* label : engine::GameObject::FindObjectsOfType<engine::ui::Text>(false)) {
        if (!label->gameObject().activeInHierarchy() || label->text() != text) continue;
        const engine::Rect box =
            engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(label->gameObject()));
        const engine::Vector2 middle(box.x + box.width / 2, box.y + box.height / 2);
        if (middle.x >= 0 && middle.x <= w && middle.y >= 0 && middle.y <= h) return middle;
    }
    return std::nullopt;
}

// The steps of `steps` up to the one starting with `marker`, each played as the script has it,
// except that a step whose heading starts with one of `aims`' first texts has its first tap aimed
// at the text named second (see PixelOnText), shown once the steps before it have played: a row
// of a list, a screen's button, a hint's Hide. The step's other touches stay as they are.
inline bool PlayStepsAimedAtTexts(GameRun& run, ScriptSteps& steps, const std::string& marker,
                                  const std::vector<std::pair<std::string, std::string>>& aims) {
    while (!steps.AtEnd() && steps.NextStep().compare(0, marker.size(), marker) != 0) {
        const std::string next = steps.NextStep();
        const std::string* aim = nullptr;
        for (const auto& [heading, text] : aims)
            if (next.compare(0, heading.size(), heading) == 0) aim = &text;
        if (!aim) {
            if (!steps.PlayStep(run)) return false;
            continue;
        }
        // A hint comes a moment after the screen under it: the text is waited for a while.
        run.FramesUntil([&] { return PixelOnText(*aim).has_value(); }, 240);
        const std::optional<engine::Vector2> pixel = PixelOnText(*aim);
        if (!pixel) {
            ADD_FAILURE() << "\"" << *aim << "\" is not shown for the step " << next.substr(0, next.find('\n'));
            return false;
        }
        if (!steps.PlayStepFirstTapAt(run, *pixel)) return false;
    }
    return true;
}

}  // namespace game_run
