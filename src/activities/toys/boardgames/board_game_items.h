#pragma once
// The board-game toys' templates and behaviours, registered at program start.

#include <string_view>

namespace BoardGameItems {

inline constexpr std::string_view TicTacToeTemplate = "item_tictactoe";
inline constexpr std::string_view TicTacToeSymbolXTemplate = "tictactoe_symbol_x";
inline constexpr std::string_view TicTacToeSymbolOTemplate = "tictactoe_symbol_o";

inline constexpr std::string_view CardMatchTemplate = "item_cardmatch";
inline constexpr std::string_view CardMatchCardTemplate = "cardmatch_card";
// The number of different card faces the card match board deals from.
inline constexpr int cardMatchFaceCount = 12;

void Register();

}  // namespace BoardGameItems
