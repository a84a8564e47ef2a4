#pragma once
// The board-game toys' templates and behaviours, registered at program start.

#include <string_view>

namespace BoardGameItems {

inline constexpr std::string_view TicTacToeTemplate = "item_tictactoe";
inline constexpr std::string_view TicTacToeSymbolXTemplate = "tictactoe_symbol_x";
inline constexpr std::string_view TicTacToeSymbolOTemplate = "tictactoe_symbol_o";

void Register();

}  // namespace BoardGameItems
