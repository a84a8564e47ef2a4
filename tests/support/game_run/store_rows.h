#pragma once
// Where the store's rows stand in a whole-game test: the list's rows move with what the store
// offers and with the screen's layout, so a test finds a row by the item's name and taps it where
// it stands rather than at a script's fixed pixels.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "activities/economy/store/store_items_list.h"
#include "engine/core/transform.h"
#include "game_run/game_run.h"

namespace game_run {

// The store's item list in front, once its rows are built; null before.
StoreItemsList* FilledStoreList();

// The middle of the store row of `sku`, in view pixels; none without the list or the row, or when
// the row's middle is scrolled out of the list's view, where a tap does not reach it.
std::optional<engine::Vector2> StoreRowPixel(const std::string& sku);

// The row of the store in front whose title reads `name`; null without the list or such a row.
StoreButton* StoreRowNamed(const std::string& name);

// Whether a tap at `pixel` (view pixels) lands on the store row titled `name`, a quarter of a
// row or more inside the list's view.
bool TapLandsOnStoreRow(const std::string& name, engine::Vector2 pixel);

// The store row titled `name` chosen as a player chooses it: the list dragged until the row
// stands inside its view, its title read there, and the row tapped. Fails, saying where the row
// is, without the row, when the drags do not bring it into view or the tap does not choose it.
// The row's middle lies `inset` rows inside the view: a quarter by default, near half for the
// whole row in view.
::testing::AssertionResult TapStoreRow(GameRun& run, const std::string& name, float inset = 0.25f);

// Whether the store in front shows the row titled `name` chosen: that row selected and its title
// legible over the details.
::testing::AssertionResult RowChosen(const std::string& name);

}  // namespace game_run
