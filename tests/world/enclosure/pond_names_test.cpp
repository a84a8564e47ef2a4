// The pond's names: control characters and line breaks dropped, bad UTF-8 replaced, at most 24
// code points, and the done rule on the cleaned and trimmed text.

#include "world/enclosure/pond_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string replacement = "\xEF\xBF\xBD";

TEST(PondNamesTest, CleaningDropsControlsAndBreaksAndReplacesBadBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"Ann", "Ann"},
        {"A\x01n\x1Fn", "Ann"},
        {"Ann\tBea", "AnnBea"},
        {"Ann\r\nBea\n", "AnnBea"},
        {"Ann\x7F", "Ann"},
        {"Ann\xC2\x80\xC2\x85\xC2\x9F", "Ann"},  // C1 controls
        {"Ann\xE2\x80\xA8"
         "Bea\xE2\x80\xA9",
         "AnnBea"},                    // line and paragraph separators
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},  // a real letter stays
        {"\xC2\xA0"
         "Ann",
         "\xC2\xA0"
         "Ann"},  // a no-break space stays in the field
        {"A\xFFn", "A" + replacement + "n"},
        {"A\xC0\xAF", "A" + replacement + replacement},                    // an overlong slash
        {"A\xED\xA0\x80", "A" + replacement + replacement + replacement},  // a surrogate
        {"A\xE2\x82", "A" + replacement + replacement},                    // a cut sequence
        {"A\xF4\x90\x80\x80", "A" + replacement + replacement + replacement + replacement},  // past U+10FFFF
        {"\xF0\x9F\x90\xB8", "\xF0\x9F\x90\xB8"},  // four bytes, one code point
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PondNames::Clean(in), out) << in;
}

TEST(PondNamesTest, ANameIsCutAfterTwentyFourCodePoints) {
    const std::string ascii24(24, 'a');
    EXPECT_EQ(PondNames::Clean(ascii24), ascii24);
    EXPECT_EQ(PondNames::Clean(ascii24 + "b"), ascii24);
    std::string umlauts24;
    for (int i = 0; i < 24; ++i) umlauts24 += "\xC3\xBC";
    EXPECT_EQ(PondNames::Clean(umlauts24 + "\xC3\xBC"), umlauts24);
    // Dropped characters do not count; a replacement does.
    EXPECT_EQ(PondNames::Clean("\n\n" + ascii24), ascii24);
    EXPECT_EQ(PondNames::Clean("\xFF" + std::string(23, 'a') + "b"), replacement + std::string(23, 'a'));
}

TEST(PondNamesTest, TheDoneRuleReadsTheCleanedTrimmedNames) {
    EXPECT_TRUE(PondNames::NamesComplete("Ann", "Bea"));
    EXPECT_TRUE(PondNames::NamesComplete(" Ann ", "B"));
    EXPECT_FALSE(PondNames::NamesComplete("   ", "Bea"));
    EXPECT_FALSE(PondNames::NamesComplete("Ann", ""));
    EXPECT_FALSE(PondNames::NamesComplete("\n\r\t\x7F", "Bea"));
    EXPECT_FALSE(PondNames::NamesComplete("\xC2\xA0\xE3\x80\x80 ", "Bea"));  // Unicode spaces only
    EXPECT_EQ(PondNames::CleanAndTrim("  Mary Ann\n "), "Mary Ann");
    EXPECT_EQ(PondNames::CleanAndTrim("\xC2\xA0Zo\xC3\xAB\xE3\x80\x80"), "Zo\xC3\xAB");
}

}  // namespace
