#pragma once
// Start-up of the phone: its item template under the store identifier "item_phone" and its
// behaviour in the catalogue row "Phone".

#include <string_view>

namespace PhoneTemplates {

inline constexpr std::string_view ItemTemplate = "item_phone";
// The pieces of babble a phone plays on line.
inline constexpr int talkPieceCount = 4;

// The template and the behaviour row; safe to call more than once.
void Register();

}  // namespace PhoneTemplates
