/*
 * Puts " & " before the last item and ", " before other later ones; an empty list gives empty
 * text.
 */
#include "base/ui/helpers/string_utility.h"

std::string StringUtility::MakeListString(const std::vector<std::string>& strings) {
    std::string text;
    for (size_t i = 0; i < strings.size(); ++i) {
        if (i > 0) text += i + 1 == strings.size() ? " & " : ", ";
        text += strings[i];
    }
    return text;
}
