#pragma once
// Where a whole-game test's touches on a playground item go: the game puts bought items down at a
// free place of its choosing, and their neighbours push them about, so a test aims at where the
// item stands now rather than at fixed pixels. And the player's tidying taps, on the insects and
// poos that come meanwhile.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "activities/toys/wildlife/insect_item.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/visibility.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/poo_item.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_placement.h"
#include "world/playground/playground_placement_item.h"

namespace game_run {

// The items of type Item standing in the playground: not on the edit bar, not parked in a pool.
template <class Item>
std::vector<Item*> PlacedItems() {
    std::vector<Item*> placed;
    for (Item* item : engine::GameObject::FindObjectsOfType<Item>(false))
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) placed.push_back(item);
    return placed;
}

// The first of them, or null.
template <class Item>
Item* PlacedItem() {
    const std::vector<Item*> placed = PlacedItems<Item>();
    return placed.empty() ? nullptr : placed.front();
}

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

// A tap on the first button of the hint or notice shown over the playground in front whose label
// `accepts`, where the button stands, up to the finger lifted; empty when none is shown.
inline std::string TapOnHintButton(const std::function<bool(const std::string&)>& accepts) {
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
    if (!panel) return "";
    for (engine::ui::Button* button : panel->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
        if (accepts(DialogBox::LabelOf(button))) {
            const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(button->gameObject()));
            return "down 0 " + ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                   "\nwait 3\nup 0\n";
        }
    return "";
}

// A tap on the Hide button of the hint shown over the playground in front, and a second for it to
// go; empty when no hint with one is shown.
inline std::string TapOnHintsHide() {
    const std::string tap = TapOnHintButton([](const std::string& label) { return label == "Hide"; });
    return tap.empty() ? tap : tap + "wait 60\n";
}

// Whether no amoeba of the playground lies over the point (within a sphere's radius and a little
// more): a tap there lands on what lies under it rather than on an amoeba.
inline bool ClearOfAmoebas(const engine::Vector3& at) {
    for (AmoebaMaker* amoeba : LiveAmoebas())
        for (const auto& sphere : amoeba->amoebaController()->spheres())
            if (sphere.get() &&
                glm::distance(engine::Vector2(at), engine::Vector2(sphere.get()->transform().position())) <
                    sphere.get()->Radius() + 2)
                return false;
    return true;
}

// Whether no amoeba of the playground lies over the item: no sphere of one meets the box of the
// item's colliders. An amoeba that lies on a toy keeps another from using it.
inline bool ItemClearOfAmoebas(const PlaygroundItem& item) {
    bool any = false;
    engine::Vector2 low(0.0f), high(0.0f);
    for (engine::Collider2D* collider :
         item.gameObject().GetComponentsInChildren<engine::Collider2D>(false)) {
        if (!collider || !collider->isInWorld()) continue;
        const engine::Bounds2D box = collider->bounds();
        low = any ? glm::min(low, box.min) : box.min;
        high = any ? glm::max(high, box.max) : box.max;
        any = true;
    }
    if (!any) return ClearOfAmoebas(item.transform().position());
    for (AmoebaMaker* amoeba : LiveAmoebas())
        for (const auto& sphere : amoeba->amoebaController()->spheres())
            if (AmoebaSphere* s = sphere.get()) {
                const engine::Vector2 at(s->transform().position());
                const float r = s->Radius();
                if (at.x > low.x - r && at.x < high.x + r && at.y > low.y - r && at.y < high.y + r)
                    return false;
            }
    return true;
}

// What the player tidies away so that nothing calls an amoeba off what it does: the insects that
// came, to be squashed, and then the poos, to be tapped away (poo brings insects, and an insect
// near an amoeba sends it off avoiding it). Only what stands in the view, off the status panels on
// the left and the buttons on the right, and clear of the amoebas and of the objects `keepOff`.
inline std::vector<const PlaygroundItem*> ThingsToTidyOff(
    const std::vector<const engine::GameObject*>& keepOff) {
    std::vector<const PlaygroundItem*> targets;
    for (InsectItem* insect : engine::GameObject::FindObjectsOfType<InsectItem>(false))
        if (insect->gameObject().activeInHierarchy() && insect->IsInPlaygroundMode() &&
            insect->CurrentState() != InsectItem::InsectState::Squashed)
            targets.push_back(insect);
    for (PooItem* poo : engine::GameObject::FindObjectsOfType<PooItem>(false))
        if (poo->gameObject().activeInHierarchy() && poo->IsInPlaygroundMode()) targets.push_back(poo);
    std::vector<const PlaygroundItem*> clearOnes;
    for (const PlaygroundItem* target : targets) {
        const engine::Vector3 at = target->transform().position();
        const engine::Vector3 view = engine::Camera::main()->WorldToViewportPoint(at);
        if (view.x < 0.15f || view.x > 0.85f || view.y < 0.05f || view.y > 0.95f) continue;
        bool clear = true;
        for (const engine::GameObject* object : keepOff)
            for (engine::Collider2D* part : object->GetComponentsInChildren<engine::Collider2D>(false)) {
                const engine::Bounds2D box = part->bounds();
                if (at.x > box.min.x - 3 && at.x < box.max.x + 3 && at.y > box.min.y - 3 &&
                    at.y < box.max.y + 3)
                    clear = false;
            }
        if (clear && ClearOfAmoebas(at)) clearOnes.push_back(target);
    }
    return clearOnes;
}

// Where the first of them stands (see ThingsToTidyOff); none when there is nothing.
inline std::optional<engine::Vector3> SomethingToTidyOff(
    const std::vector<const engine::GameObject*>& keepOff) {
    const std::vector<const PlaygroundItem*> things = ThingsToTidyOff(keepOff);
    if (things.empty()) return std::nullopt;
    return things.front()->transform().position();
}

// An insect that came, to be squashed, as SomethingToTidyOff finds one, while poos are left lying
// (a visitor at the desk fetches them); none when there is none.
inline std::optional<engine::Vector3> InsectToSquashOff(
    const std::vector<const engine::GameObject*>& keepOff) {
    for (const PlaygroundItem* thing : ThingsToTidyOff(keepOff))
        if (dynamic_cast<const InsectItem*>(thing)) return thing->transform().position();
    return std::nullopt;
}

// As SomethingToTidyOff, clear of the items `keepOff`.
inline std::optional<engine::Vector3> SomethingToTidy(
    const std::vector<const PlaygroundItem*>& keepOff = {}) {
    std::vector<const engine::GameObject*> objects;
    for (const PlaygroundItem* item : keepOff) objects.push_back(&item->gameObject());
    return SomethingToTidyOff(objects);
}

// A tap on what there is to tidy (see SomethingToTidy), or nothing when there is nothing; false
// when the run refused it.
inline bool TidyOnce(GameRun& run, const std::vector<const PlaygroundItem*>& keepOff = {}) {
    const std::optional<engine::Vector3> at = SomethingToTidy(keepOff);
    return !at || run.Play("down 0 " + ScriptPoint(*at) + "\nwait 2\nup 0\nwait 20\n");
}

// Frames until `done` holds, at most `maxFrames`, while the player tidies (see TidyOnce) whatever
// comes meanwhile; whether `done` holds.
inline bool FramesUntilTidying(GameRun& run, const std::function<bool()>& done, int maxFrames,
                               const std::vector<const PlaygroundItem*>& keepOff = {}) {
    const int start = int(engine::Time::frameCount());
    while (!done()) {
        const int left = maxFrames - (int(engine::Time::frameCount()) - start);
        if (left <= 0) return false;
        if (run.FramesUntil([&] { return done() || SomethingToTidy(keepOff).has_value(); }, left)) {
            if (!done() && !TidyOnce(run, keepOff)) return false;
        }
    }
    return true;
}

// A tap on the button that closes the hint or notice shown over the playground in front (its Hide
// or its OK), where the button stands, up to the finger lifted; empty when none is shown.
inline std::string TapClosingHint() {
    return TapOnHintButton([](const std::string& label) { return label == "Hide" || label == "OK"; });
}

// A banner on the view of the playground in front, coming, staying or leaving (a tap on one may
// open the store).
inline bool BannerShown() {
    AmoebaPlayground* playground = PlaygroundInFront();
    OnScreenNotifications* banners = playground ? playground->onScreenNotifications.get() : nullptr;
    return banners && banners->ShowsBanner();
}

// Closes the hints and notices that have come over the playground in front, one after the other.
inline void CloseShownHints(GameRun& run) {
    for (int i = 0; i < 4; ++i) {
        const std::string tap = TapClosingHint();
        if (tap.empty() || !run.Play(tap + "wait 60\n")) return;
    }
}

// The button that closes the hint or notice shown over the playground in front (its Hide or its
// OK); null when none is shown.
inline engine::ui::Button* ClosingHintButton() {
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
    if (!panel) return nullptr;
    for (engine::ui::Button* button : panel->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
        if (const std::string label = DialogBox::LabelOf(button); label == "Hide" || label == "OK")
            return button;
    return nullptr;
}

// Closes the hints and notices over the playground in front one after the other as the player
// does: a hint slides in from the edge of the view and takes no tap meanwhile, so each is tapped
// once its button shows whole and has stood still for ten frames, and given a second to go. At
// most `maxFrames` frames in all; whether none is shown then.
inline bool CloseShownHintsAtRest(GameRun& run, int maxFrames = 600) {
    const int64_t until = engine::Time::frameCount() + maxFrames;
    // Where the button stood ten frames before, while it was shown then.
    bool shownBefore = false;
    engine::Vector2 before(0.0f);
    while (engine::Time::frameCount() < until) {
        engine::ui::Button* button = ClosingHintButton();
        if (!button) return true;
        const engine::Rect box =
            engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(button->gameObject()));
        const engine::Vector2 at(box.x, box.y);
        if (shownBefore && before == at && Seen(button->gameObject(), 0.95f)) {
            if (!run.Play("down 0 " + ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                          "\nwait 3\nup 0\n"))
                return false;
            run.Frames(60);
            shownBefore = false;
            continue;
        }
        shownBefore = true;
        before = at;
        run.Frames(10);
    }
    return ClosingHintButton() == nullptr;
}

// Frames until `done` holds, at most `maxFrames`, while the player keeps the playground clear as
// a player does: a hint or notice that comes over it is closed once it has come to rest (see
// CloseShownHintsAtRest), and what there is to tidy (see ThingsToTidyOff, clear of the items
// `keepOff`) is tapped once it is seen, not while a notice, a banner or a panel lies over it; each
// tap is followed by the third of a second a finger takes to come to the next. Whether `done`
// holds.
inline bool FramesUntilKeptClear(GameRun& run, const std::function<bool()>& done, int maxFrames,
                                 const std::vector<const PlaygroundItem*>& keepOff = {}) {
    std::vector<const engine::GameObject*> objects;
    for (const PlaygroundItem* item : keepOff) objects.push_back(&item->gameObject());
    const int64_t until = engine::Time::frameCount() + maxFrames;
    const auto left = [&until] { return int(until - engine::Time::frameCount()); };
    while (!done() && left() > 0) {
        if (!run.FramesUntil(
                [&] { return done() || ClosingHintButton() || !ThingsToTidyOff(objects).empty(); }, left()))
            break;
        if (done()) break;
        if (ClosingHintButton()) {
            CloseShownHintsAtRest(run, left());
            continue;
        }
        const PlaygroundItem* seen = nullptr;
        for (const PlaygroundItem* thing : ThingsToTidyOff(objects))
            if (Seen(thing->gameObject(), 0.8f, 4)) {
                seen = thing;
                break;
            }
        if (!seen) {
            // Nothing of it shows: the player looks again a moment later.
            run.Frames(std::min(30, left()));
            continue;
        }
        if (!run.Play("down 0 " + ScriptPoint(seen->transform().position()) + "\nwait 2\nup 0\n"))
            return false;
        run.Frames(std::min(20, std::max(left(), 0)));
    }
    return done();
}

// Where the button labelled `label` of the hint over the playground in front stands, once the
// player sees it whole: the game runs until a hint with such a button has opened and settled, at
// most `maxFrames` (a hint waits its turn while a banner is on the view). None when it did not.
inline std::optional<engine::Vector2> HintButtonWhenSeen(GameRun& run, const std::string& label,
                                                         int maxFrames) {
    const auto button = [&label]() -> engine::ui::Button* {
        AmoebaPlayground* playground = PlaygroundInFront();
        TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
        if (!panel) return nullptr;
        for (engine::ui::Button* each :
             panel->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
            if (DialogBox::LabelOf(each) == label) return each;
        return nullptr;
    };
    const int64_t until = engine::Time::frameCount() + maxFrames;
    while (engine::Time::frameCount() < until) {
        if (!run.FramesUntil([&] { return button() != nullptr; }, int(until - engine::Time::frameCount())))
            break;
        // A hint slides in: the player waits until the button shows whole.
        if (engine::ui::Button* shown = button(); Seen(shown->gameObject(), 0.95f)) {
            const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(shown->gameObject()));
            return engine::Vector2(box.x + box.width / 2, box.y + box.height / 2);
        }
        run.Frames(10);
    }
    return std::nullopt;
}

// The player waits for the hint's button labelled `label` as HintButtonWhenSeen does, taps it, and
// gives the hint a second to go; false when the button did not show.
inline bool TapHintButtonWhenSeen(GameRun& run, const std::string& label, int maxFrames) {
    const std::optional<engine::Vector2> at = HintButtonWhenSeen(run, label, maxFrames);
    if (!at) return false;
    return run.Play("down 0 " + ScriptPixel(at->x, at->y) + "\nwait 3\nup 0\nwait 60\n");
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
            ADD_FAILURE() << "\"" << *aim << "\" is not shown for the step "
                          << next.substr(0, next.find('\n'));
            return false;
        }
        if (!steps.PlayStepFirstTapAt(run, *pixel)) return false;
    }
    return true;
}

// The player puts down an item that the game sent to the inventory for want of room, where the
// view shows room for it: the notice closed, edit mode opened, the item's entry dragged slowly off
// the objects bar into the middle of a bare stretch of the playground (clear of the walls and of
// every item, in the open view), and edit mode ended. False when a step did not happen.
inline ::testing::AssertionResult PutDownFromTheBar(GameRun& run, const std::string& sku) {
    const auto tapOn = [&run](const engine::ui::RectTransform& rect) {
        const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(rect);
        return run.Play("down 0 " + ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                        "\nwait 2\nup 0\n");
    };
    if (!CloseShownHintsAtRest(run)) return ::testing::AssertionFailure() << "a hint stays";
    AmoebaPlayground* playground = PlaygroundInFront();
    if (!playground || !playground->editButton.get() || !tapOn(*playground->editButton))
        return ::testing::AssertionFailure() << "no edit button";
    const auto editing = [] {
        AmoebaPlayground* p = PlaygroundInFront();
        return p && p->IsInEditMode() && p->currentCanvas == AmoebaPlayground::Canvases::EditMode;
    };
    if (!run.FramesUntil(editing, 300)) return ::testing::AssertionFailure() << "edit mode did not open";
    run.Frames(30);
    playground = PlaygroundInFront();
    PlaygroundPlacement* bar = playground->GetPlacement();
    std::shared_ptr<PlaygroundPlacementItem> entry;
    for (PlaygroundItemContainer* container :
         engine::GameObject::FindObjectsOfType<PlaygroundItemContainer>(true))
        if (container->sku() == sku)
            if (auto found = bar->EntryOf(*container); found && found->IsInBar()) entry = found;
    if (!entry) return ::testing::AssertionFailure() << sku << " is not on the objects bar";
    // A bare stretch as large as the item and a margin, in the open view.
    // (The bar shows the item at its own scale: its size in the playground is the bounds over it.)
    const engine::Bounds bounds = entry->ItemContainer()->ContainerBounds();
    const engine::Vector3 scale = entry->ItemContainer()->transform().lossyScale();
    const engine::Vector2 size(bounds.size().x / scale.x + 4, bounds.size().y / scale.y + 4);
    std::optional<engine::Vector3> target;
    float best = 1e9f;
    for (float y = -90; y <= 90; y += 2)
        for (float x = -120; x <= 120; x += 2) {
            const engine::Vector3 at(x, y, 0);
            const engine::Vector3 view = engine::Camera::main()->WorldToViewportPoint(at);
            if (view.x < 0.15f || view.x > 0.85f || view.y < 0.15f || view.y > 0.9f) continue;
            if (engine::Physics2D::OverlapBox(engine::Vector2(x, y), size, 0.0f, bar->placeAvoidLayerMask))
                continue;
            // The nearest to the middle of the view.
            const float d = (view.x - 0.5f) * (view.x - 0.5f) + (view.y - 0.5f) * (view.y - 0.5f);
            if (d < best) {
                best = d;
                target = at;
            }
        }
    if (!target)
        return ::testing::AssertionFailure()
               << "no bare stretch of " << size.x << " by " << size.y << " for " << sku;
    const engine::Vector3 from = bar->objectsBarCamera->WorldToScreenPoint(entry->GetCurrentWorldPosition());
    const engine::Vector2 to = PixelOf(*target);
    // Up off the strip first (a finger moving along it scrolls it), then across.
    std::string drag = "down 0 " + ScriptPixel(from.x, from.y) + "\nwait 5\n";
    for (int i = 1; i <= 5; ++i) {
        const float t = float(i) / 5.0f;
        drag += "move 0 " + ScriptPixel(from.x, from.y + (to.y - from.y) * t) + "\nwait 2\n";
    }
    for (int i = 1; i <= 10; ++i) {
        const float t = float(i) / 10.0f;
        drag += "move 0 " + ScriptPixel(from.x + (to.x - from.x) * t, to.y) + "\nwait 2\n";
    }
    drag += "wait 10\nup 0\nwait 30\n";
    if (!run.Play(drag)) return ::testing::AssertionFailure() << "the drag";
    if (entry->IsInBar())
        return ::testing::AssertionFailure()
               << sku << " stayed on the bar; from " << ScriptPixel(from.x, from.y) << " to "
               << ScriptPixel(to.x, to.y);
    if (!playground->doneButton.get() ||
        !tapOn(engine::ui::RectTransform::Of(playground->doneButton->gameObject())) ||
        !run.FramesUntil(InPlay, 600))
        return ::testing::AssertionFailure() << "edit mode did not end";
    return ::testing::AssertionSuccess();
}

// What each amoeba of the playground in front does, for the messages of a failed step.
inline std::string Doings() {
    std::string text;
    for (AmoebaMaker* amoeba : LiveAmoebas()) {
        text += "\n  an amoeba at " + ScriptPoint(amoeba->GetAmoebaBounds().center) + ":";
        for (const auto& session : amoeba->behaviorManager()->GetActiveBehaviorsArray())
            if (session && session->behavior) text += " " + session->behavior->BehaviorName();
    }
    return text;
}

}  // namespace game_run
