/*
 * Holds the changeable web address and builds texts from it and from names.
 */
#include "base/shell/constants/global_strings.h"

namespace {

std::string& WebAddress() {
    static std::string address = "https://zindelo.game";
    return address;
}

}  // namespace

const std::string& GlobalStrings::GameWebAddress() {
    // The reference is to the shared string itself, so a later SetGameWebAddress shows through it.
    return WebAddress();
}

void GlobalStrings::SetGameWebAddress(std::string address) {
    WebAddress() = std::move(address);
}

std::string GlobalStrings::SharingTagString() {
    return "Raise your own amoebas for Android & iOS at " + WebAddress() + "!";
}

std::string GlobalStrings::MakePossessive(std::string_view names) {
    if (names.empty()) return std::string();
    // Only a lower-case s counts, so "JAMES" becomes "JAMES's".
    if (names.back() == 's') return std::string(names) + "'";
    return std::string(names) + "'s";
}
