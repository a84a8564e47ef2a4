#pragma once
// The store as a player opens it from the playground in front: its store button, the row chosen by
// its title, buy, yes, OK, and back to the playground, where the game puts the bought item down.

#include <gtest/gtest.h>

#include <string>

#include "activities/economy/store/store_items_list.h"
#include "activities/economy/store/store_screen.h"
#include "aim_at_items.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"

namespace game_run {

// The store in front with its list of items filled.
inline bool StoreFilled() {
    auto* store = dynamic_cast<StoreScreen*>(ScreenInFront());
    StoreItemsList* list = store ? store->digitalStoreItemsList.get() : nullptr;
    return list && !list->buttons.empty();
}

// Buys the row titled `title` from the playground in front and comes back to it in play.
inline ::testing::AssertionResult BuyFromThePlayground(GameRun& run, const std::string& title) {
    CloseShownHints(run);
    if (!run.Play("down 0 0.935 0.2853\nwait 3\nup 0\nwait 120\n") || !run.FramesUntil(StoreFilled, 1200))
        return ::testing::AssertionFailure() << "the store did not open from the playground";
    if (::testing::AssertionResult chosen = TapStoreRow(run, title); !chosen) return chosen;
    if (!run.Play("down 0 0.86 0.8575\nwait 3\nup 0\nwait 30\n"
                  "down 0 0.7016 0.608\nwait 3\nup 0\nwait 120\n"
                  "down 0 0.7016 0.608\nwait 3\nup 0\nwait 30\n"
                  "down 0 0.90 0.135\nwait 3\nup 0\nwait 120\n") ||
        !run.FramesUntil(InPlay, 1200))
        return ::testing::AssertionFailure() << "not back in play after buying " << title;
    return ::testing::AssertionSuccess();
}

}  // namespace game_run
