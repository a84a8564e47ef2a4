/*
 * Checks in one table how items are joined into a phrase: commas between them, an ampersand before
 * the last, no separator for a single item and empty text for none.
 */
#include "base/ui/helpers/string_utility.h"

#include <gtest/gtest.h>

namespace {

TEST(StringUtility, MakeListString) {
    struct Case {
        std::vector<std::string> items;
        std::string text;
    };
    const Case cases[] = {
        {{}, ""},
        {{"Blob"}, "Blob"},
        {{"Blob", "Mo"}, "Blob & Mo"},
        {{"A", "B", "C"}, "A, B & C"},
        {{"hungry", "bored", "dirty", "sad"}, "hungry, bored, dirty & sad"},
        {{" x ", ""}, " x  & "},  // items are neither trimmed nor checked
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtility::MakeListString(c.items), c.text);
}

}  // namespace
