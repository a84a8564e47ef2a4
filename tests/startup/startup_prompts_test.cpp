/*
 * Feeds hand-built facts to ChooseFirstScreen, which picks the opening screen, and to Decide,
 * which returns a plan: an ordered list of prompts plus a few flags and texts. The tests start
 * from one baseline in which nothing is due and change just the facts under test, so an unexpected
 * prompt points at a changed fact. Screens are checked from a table of cases. Prompt lists are
 * compared whole, which pins their order as well as their content.
 */
#include "startup/startup_prompts.h"

#include <gtest/gtest.h>

namespace {

using FirstScreen = StartupPrompts::FirstScreen;
using Prompt = StartupPrompts::Prompt;

// A returning player: an enclosure, a name, a known region, past the first-login prompt.
StartupFacts Settled() {
    // Fields not set here keep their StartupFacts defaults, and the tests count on those defaults
    // raising no prompt.
    StartupFacts facts;
    facts.hasEnclosures = true;
    // Without a privacy manager even an unknown region raises no prompt, so the baseline needs one
    // for the region and privacy tests.
    facts.hasPrivacyManager = true;
    facts.hasShownFirstLogin = true;
    return facts;
}

// One row of inputs and the screen expected from them. Naming an enclosure and owning it are
// separate flags, so a row can name one that the player no longer has.
struct FirstScreenCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    bool hasEnclosures;
    const char* screen;
    bool namesEnclosure;
    bool ownsIt;
    FirstScreen expected;
};

class FirstScreenCases : public ::testing::TestWithParam<FirstScreenCase> {};

TEST_P(FirstScreenCases, Chosen) {
    const auto& c = GetParam();
    StartupFacts facts = Settled();
    facts.hasEnclosures = c.hasEnclosures;
    facts.firstScreen = c.screen;
    if (c.namesEnclosure) facts.firstEnclosureToDisplay = engine::Guid::NewGuid();
    facts.ownsFirstEnclosure = c.ownsIt;
    EXPECT_EQ(StartupPrompts::ChooseFirstScreen(facts), c.expected);
}

// Playground comes out of just one row, where the player has enclosures, the payload asks for
// "playground", an enclosure is named and it is owned. Take away the name or the ownership and the
// result is HomeScreen. Having no enclosures outweighs the payload and gives HomeScreenAndPond.
INSTANTIATE_TEST_SUITE_P(
    Starts, FirstScreenCases,
    ::testing::Values(
        FirstScreenCase{"noPayload", true, "", false, false, FirstScreen::HomeScreen},
        FirstScreenCase{"homescreen", true, "homescreen", false, false, FirstScreen::HomeScreen},
        FirstScreenCase{"pondWithEnclosures", true, "pond", false, false, FirstScreen::HomeScreenAndPond},
        FirstScreenCase{"noEnclosure", false, "", false, false, FirstScreen::HomeScreenAndPond},
        FirstScreenCase{"noEnclosureWhateverThePayload", false, "playground", true, false,
                        FirstScreen::HomeScreenAndPond},
        FirstScreenCase{"ownedPlayground", true, "playground", true, true, FirstScreen::Playground},
        FirstScreenCase{"enclosureNoLongerOwned", true, "playground", true, false, FirstScreen::HomeScreen},
        FirstScreenCase{"playgroundWithoutEnclosure", true, "playground", false, true,
                        FirstScreen::HomeScreen},
        FirstScreenCase{"enclosureButOtherScreen", true, "homescreen", true, true, FirstScreen::HomeScreen}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(StartupPrompts, SettledPlayerGetsNoPromptSoRateAppMayAsk) {
    StartupPrompts::Plan plan = StartupPrompts::Decide(Settled());
    EXPECT_TRUE(plan.prompts.empty());
    EXPECT_TRUE(plan.mayAskRateApp());
}

TEST(StartupPrompts, NewPlayerGetsNameRegionAndFirstLoginInThatOrder) {
    StartupFacts facts = Settled();
    facts.shouldAskForDisplayName = true;
    // A blank name leaves nothing to go back to, so the plan below has no back button; the next
    // test leaves this false and gets one.
    facts.displayNameBlank = true;
    facts.isUnknownRegion = true;
    facts.hasShownFirstLogin = false;
    StartupPrompts::Plan plan = StartupPrompts::Decide(facts);
    EXPECT_EQ(plan.prompts,
              (std::vector<Prompt>{Prompt::DisplayName, Prompt::RegionSettings, Prompt::FirstLogin}));
    EXPECT_FALSE(plan.displayNameBackButton);
    EXPECT_FALSE(plan.privacyShowPendingUpdate);  // the display-name screen shows it
    EXPECT_FALSE(plan.mayAskRateApp());
}

TEST(StartupPrompts, EveryPromptDueComesInTheFixedOrder) {
    StartupFacts facts = Settled();
    facts.shouldAskForDisplayName = true;
    // These two facts together put PrivacySettings in the place that RegionSettings takes for an
    // unknown region, between the name and the first login.
    facts.isEEA = true;
    facts.isPrivacyNotSpecified = true;
    facts.hasShownFirstLogin = false;
    // Both memory facts are set, yet they share a single LowMemory entry whose text joins the two
    // features with "&".
    facts.merchandiseNotEnoughRAM = true;
    facts.gifNotEnoughRAM = true;
    facts.errorDownloadingData = true;
    StartupPrompts::Plan plan = StartupPrompts::Decide(facts);
    EXPECT_EQ(plan.prompts,
              (std::vector<Prompt>{Prompt::DisplayName, Prompt::PrivacySettings, Prompt::FirstLogin,
                                   Prompt::LowMemory, Prompt::DownloadError}));
    EXPECT_TRUE(plan.displayNameBackButton);  // a name exists, the player is only asked again
    EXPECT_EQ(plan.lowMemoryText,
              "Because your device has less than 1 GB of RAM, we have disabled the Merchandise Store & "
              "animated GIF "
              "recordings to improve stability.");
}

TEST(StartupPrompts, PrivacyScreenShowsPendingUpdateWithoutNameScreen) {
    StartupFacts facts = Settled();
    facts.isUnknownRegion = true;
    StartupPrompts::Plan plan = StartupPrompts::Decide(facts);
    EXPECT_EQ(plan.prompts, (std::vector<Prompt>{Prompt::RegionSettings}));
    // The flag moves with the plan: true here, where the region screen comes alone, and false for
    // the new player, whose name screen comes first.
    EXPECT_TRUE(plan.privacyShowPendingUpdate);
}

TEST(StartupPrompts, EuropeWithPrivacyChosenIsNotAsked) {
    StartupFacts facts = Settled();
    facts.isEEA = true;
    // The privacy choice counts as made unless isPrivacyNotSpecified is set, so being in the EEA
    // is not enough to be asked.
    EXPECT_TRUE(StartupPrompts::Decide(facts).prompts.empty());
    facts.hasPrivacyManager = false;
    facts.isUnknownRegion = true;
    EXPECT_TRUE(StartupPrompts::Decide(facts).prompts.empty());
}

TEST(StartupPrompts, LinkedAccountSkipsFirstLoginAndDownloadErrorNotice) {
    StartupFacts facts = Settled();
    facts.hasShownFirstLogin = false;
    facts.isSocialLinked = true;
    facts.errorDownloadingData = true;
    StartupPrompts::Plan plan = StartupPrompts::Decide(facts);
    EXPECT_TRUE(plan.prompts.empty());
    // The prompt is skipped but must still be recorded as shown, and this flag tells the caller to
    // do that.
    EXPECT_TRUE(plan.markFirstLoginShown);
}

TEST(StartupPrompts, LowMemoryNoticeOnceAndItsWording) {
    StartupFacts facts = Settled();
    facts.gifNotEnoughRAM = true;
    StartupPrompts::Plan plan = StartupPrompts::Decide(facts);
    EXPECT_EQ(plan.prompts, (std::vector<Prompt>{Prompt::LowMemory}));
    EXPECT_EQ(
        plan.lowMemoryText,
        "Because your device has less than 1 GB of RAM, we have disabled animated GIF recordings to improve "
        "stability.");
    // The first argument stands for the merchandise store, the second for GIF recordings.
    EXPECT_EQ(
        StartupPrompts::LowMemoryText(true, false),
        "Because your device has less than 1 GB of RAM, we have disabled the Merchandise Store to improve "
        "stability.");
    // Memory is as short as before; the record of an earlier warning is enough to drop the notice.
    facts.hasShownNotEnoughRAMWarning = true;
    EXPECT_TRUE(StartupPrompts::Decide(facts).prompts.empty());
}

}  // namespace
