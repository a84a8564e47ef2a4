/*
 * Finds rows of the store screen in front and works them through scripted touches played into a
 * running game. FilledStoreList is the gate: the other functions reach the list through it, so a
 * null there becomes an empty result or a test failure. Boxes are measured afresh from the
 * engine's rectangles, because a drag moves the rows. TapStoreRow waits for the row, drags it into
 * view, checks its title with Legible, taps it and confirms the selection.
 */
#include "game_run/store_rows.h"

#include <algorithm>

#include "activities/economy/store/store_screen.h"
#include "base/shell/screens/screen_base.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "game_run/visibility.h"

namespace game_run {

namespace {

engine::Rect BoxOf(engine::GameObject& object) {
    return engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(object));
}

// The box of the list's view, where its rows can be tapped.
engine::Rect ViewBox(const StoreItemsList& list) {
    // `optionsList` must be set here; FilledStoreList has checked that for the lists passed in. A
    // scroll rect without a viewport is measured by its own rectangle.
    engine::ui::ScrollRect* scroll = list.optionsList.get();
    return engine::ui::RectTransformUtility::ScreenRect(
        scroll->viewport.get() ? *scroll->viewport.get()
                               : engine::ui::RectTransform::Of(scroll->gameObject()));
}

}  // namespace

StoreItemsList* FilledStoreList() {
    // The cast gives null both for no screen and for a screen of another kind, so one test below
    // covers the two.
    auto* store = dynamic_cast<StoreScreen*>(ScreenInFront());
    StoreItemsList* list = store ? store->digitalStoreItemsList.get() : nullptr;
    return list && !list->buttons.empty() && list->optionsList.get() ? list : nullptr;
}

std::optional<engine::Vector2> StoreRowPixel(const std::string& sku) {
    StoreItemsList* list = FilledStoreList();
    StoreButton* row = list ? list->ButtonWithSKU(sku) : nullptr;
    if (!row) return std::nullopt;
    const engine::Rect box = BoxOf(row->gameObject());
    const engine::Rect view = ViewBox(*list);
    const engine::Vector2 middle(box.x + box.width / 2, box.y + box.height / 2);
    // Only the height is tested, and the edges count as outside: with a view from 100 to 500, a
    // middle at 500 gives no pixel and one at 499 does.
    if (middle.y <= view.y || middle.y >= view.y + view.height) return std::nullopt;
    return middle;
}

StoreButton* StoreRowNamed(const std::string& name) {
    StoreItemsList* list = FilledStoreList();
    if (!list) return nullptr;
    for (const engine::Ref<GeneralListButton>& button : list->buttons) {
        // Buttons of another kind are passed over, and of two rows with the same title the first
        // in the list wins.
        auto* row = dynamic_cast<StoreButton*>(button.get());
        if (row && row->text.get() && row->text.get()->text() == name) return row;
    }
    return nullptr;
}

bool TapLandsOnStoreRow(const std::string& name, engine::Vector2 pixel) {
    StoreButton* row = StoreRowNamed(name);
    if (!row || !row->gameObject().activeInHierarchy()) return false;
    const engine::Rect box = BoxOf(row->gameObject());
    // The list cannot be null here, since StoreRowNamed has just found a row in it.
    const engine::Rect view = ViewBox(*FilledStoreList());
    // A row 80 high gives a margin of 20, so in a view from 100 to 500 the pixel's y must lie
    // between 120 and 480 as well as inside the row.
    const float margin = box.height / 4;
    return pixel.x > box.x && pixel.x < box.x + box.width && pixel.y > box.y &&
           pixel.y < box.y + box.height && pixel.y > view.y + margin &&
           pixel.y < view.y + view.height - margin;
}

::testing::AssertionResult TapStoreRow(GameRun& run, const std::string& name, float inset) {
    // The list fills once the store's catalogue has come.
    run.FramesUntil([&] { return StoreRowNamed(name) != nullptr; }, 600);
    // The row is looked up again after the wait, so a wait that ran out ends in the failure below,
    // which tells a missing row from a missing store.
    StoreButton* row = StoreRowNamed(name);
    if (!row) {
        ScreenBase* front = ScreenInFront();
        return ::testing::AssertionFailure()
               << (FilledStoreList() ? "the store in front has no row \"" + name + "\""
                                     : "no store with its rows is in front, but " +
                                           (front ? front->gameObject().name() : std::string("no screen")));
    }
    if (!row->gameObject().activeInHierarchy())
        return ::testing::AssertionFailure() << "the row \"" << name << "\" is hidden";
    StoreItemsList& list = *FilledStoreList();
    // Drags of at most two thirds of the view, held still before the finger lifts so that the
    // list does not glide on, until the row's middle lies `inset` rows inside the view.
    for (int drag = 0;; ++drag) {
        const engine::Rect box = BoxOf(row->gameObject());
        const engine::Rect view = ViewBox(list);
        const float middle = box.y + box.height / 2;
        // With a view from 100 to 500, a row 80 high and an inset of 0.25, the middle must lie
        // from 120 to 480. An inset that leaves `low` above `high` can never be met and ends in
        // the failure after 30 drags.
        const float low = view.y + box.height * inset, high = view.y + view.height - box.height * inset;
        if (middle >= low && middle <= high) break;
        if (drag == 30)
            return ::testing::AssertionFailure()
                   << "the row \"" << name << "\" stays out of the list's view, at " << middle
                   << " with the view from " << view.y << " to " << view.y + view.height;
        // The drag aims the row's middle at the view's centre. In a view from 100 to 500, a middle
        // at -300 asks for 600 and is cut to about 267, leaving the rest to later drags.
        const float by =
            std::clamp(view.y + view.height / 2 - middle, -view.height * 2 / 3, view.height * 2 / 3);
        const float x = view.x + view.width / 2;
        // Starting a sixth from the edge opposite the drag keeps the finger inside the view: the
        // longest upward drag there runs from about 167 to 433.
        const float from = by > 0 ? view.y + view.height / 6 : view.y + view.height * 5 / 6;
        std::string script = "down 0 " + ScriptPixel(x, from) + "\nwait 3\n";
        for (int step = 1; step <= 10; ++step)
            script += "move 0 " + ScriptPixel(x, from + by * float(step) / 10) + "\nwait 2\n";
        script += "wait 20\nup 0\nwait 40\n";
        if (!run.Play(script)) return ::testing::AssertionFailure() << "a drag of the store's list";
        run.Frames(38);  // the closing wait, which Play leaves out but for its last frame
    }
    if (::testing::AssertionResult read = Legible(*row->text.get()); !read)
        return ::testing::AssertionFailure()
               << "the row \"" << name << "\" cannot be read: " << read.message();
    // Measured again because the drags have moved the row since it was found.
    const engine::Rect box = BoxOf(row->gameObject());
    if (!run.Play("down 0 " + ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                  "\nwait 3\nup 0\nwait 30\n"))
        return ::testing::AssertionFailure() << "the tap on the row \"" << name << "\"";
    // The address is compared first, so `list` is read again only if it is still the filled list
    // in front after the tap.
    if (FilledStoreList() != &list || list.SelectedButton() != row)
        return ::testing::AssertionFailure()
               << "the tap on the row \"" << name << "\" at "
               << ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) << " did not choose it";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RowChosen(const std::string& name) {
    StoreItemsList* list = FilledStoreList();
    if (!list) {
        ScreenBase* front = ScreenInFront();
        return ::testing::AssertionFailure()
               << "no store with its rows is in front, but "
               << (front ? front->gameObject().name() : std::string("no screen"));
    }
    StoreButton* row = StoreRowNamed(name);
    if (!row || list->SelectedButton() != row)
        return ::testing::AssertionFailure() << "the row \"" << name << "\" is not chosen";
    if (list->detailTitleText->text() != name)
        return ::testing::AssertionFailure() << "the details show " << list->detailTitleText->text();
    return Legible(*list->detailTitleText);
}

}  // namespace game_run
