#pragma once
// Start-up of the picture book: its item template under the store identifier "item_book" and its
// behaviour in the catalogue row "Read Book".

#include <string_view>

namespace BookTemplates {

inline constexpr std::string_view ItemTemplate = "item_book";
// The book's eight pages, in reading order.
inline constexpr int pageCount = 8;

// The template and the behaviour row; safe to call more than once.
void Register();

}  // namespace BookTemplates
