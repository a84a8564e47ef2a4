// Random names: loading the lists, drawing with an ignore list and the capital rules.

#include "world/amoeba/life/random_name_generator.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

// The generator keeps its lists in static state, so they are reset both before and after each
// test; otherwise names loaded by one test would still count as loaded in the next.
class NamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RandomNameGenerator::Reset();
        engine::Random::InitState(7);
    }
    void TearDown() override { RandomNameGenerator::Reset(); }
    engine::LogCapture log;
};

TEST_F(NamesTest, MixedLineBreaksAndBlankLines) {
    // Mixes LF, CR LF and a doubled CR with an empty line and a trailing break. None of these may
    // yield an empty name, and the case of the text is kept until a name is drawn.
    const TextAsset female{"female", "anna\r\nBEA\n\ncarla\r\r\ndora\n"};
    const TextAsset male{"male", "ALICE-LOUISE"};
    RandomNameGenerator::Initialize(&female, &male, nullptr);
    EXPECT_TRUE(RandomNameGenerator::HasInitialized());
    ASSERT_TRUE(RandomNameGenerator::femaleNames());
    EXPECT_EQ(*RandomNameGenerator::femaleNames(),
              (std::vector<std::string>{"anna", "BEA", "carla", "dora"}));
    EXPECT_EQ(RandomNameGenerator::lastNames(), nullptr);
    // The male list has one name, so the draw is certain. Only the first letter is raised: the L
    // after the hyphen becomes lower case.
    EXPECT_EQ(RandomNameGenerator::GetRandomName(Gender::Male), "Alice-louise");
    // A second call loads only what is still missing.
    const TextAsset other{"female", "zed"};
    const TextAsset last{"last", "mcdonald"};
    RandomNameGenerator::Initialize(&other, nullptr, &last);
    // The female list was already there, so "zed" is not added and the count stays at four.
    EXPECT_EQ(RandomNameGenerator::femaleNames()->size(), 4u);
    EXPECT_EQ(RandomNameGenerator::lastNames()->size(), 1u);
}

TEST_F(NamesTest, TheIgnoreListIsCaseInsensitiveAndGivesUpAfterAHundredDraws) {
    const TextAsset female{"female", "bob\ncarol"};
    const TextAsset male{"male", "bob"};
    RandomNameGenerator::Initialize(&female, &male, nullptr);
    const std::vector<std::string> ignore{"bob"};
    // Without the ignore list, Bob could turn up in any of these rounds; repeating the draw makes
    // a lucky pass unlikely.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(RandomNameGenerator::GetRandomName(Gender::Female, &ignore), "Carol");
    // The only name is ignored, so the search ends by returning it anyway, not by looping on or
    // giving the empty text.
    EXPECT_EQ(RandomNameGenerator::GetRandomName(Gender::Male, &ignore), "Bob");
    const std::vector<std::string> none;
    EXPECT_EQ(RandomNameGenerator::GetRandomName(Gender::Male, &none), "Bob");
}

TEST_F(NamesTest, BeforeInitialiseOrFromAnEmptyListGivesTheEmptyText) {
    EXPECT_EQ(RandomNameGenerator::GetRandomName(Gender::Female), "");
    EXPECT_TRUE(log.Contains("No female names"));
    // Holds nothing but line breaks, so loading it leaves no female name to draw, while the male
    // list beside it still works.
    const TextAsset female{"female", "\n\r\n"};
    const TextAsset male{"male", "tom"};
    RandomNameGenerator::Initialize(&female, &male, nullptr);
    EXPECT_EQ(RandomNameGenerator::GetRandomName(Gender::Female), "");
    EXPECT_EQ(RandomNameGenerator::GetRandomName(Gender::Male), "Tom");
}

TEST_F(NamesTest, Capitals) {
    struct Case {
        const char* in;
        bool last;
        const char* out;
    };
    // The Mc rule needs the last-name flag and a letter after the prefix: "mcdonald" gives
    // "McDonald" with the flag and "Mcdonald" without, and "mc" stays "Mc".
    const Case cases[] = {{"", false, ""},
                          {"a", false, "A"},
                          {"mcdonald", true, "McDonald"},
                          {"MCDONALD", true, "McDonald"},
                          {"mcdonald", false, "Mcdonald"},
                          {"mc", true, "Mc"},
                          {"smith", true, "Smith"}};
    for (const Case& c : cases) EXPECT_EQ(RandomNameGenerator::Capitalize(c.in, c.last), c.out) << c.in;
}

}  // namespace
