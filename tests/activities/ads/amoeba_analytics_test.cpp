// The analytics door as the analytics file (analytics.jsonl) sees it: the service's own names
// for the mapped game names, the three kinds of value, events dropped for a value of no kind, and
// the privacy switch.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/online/privacy_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/services/analytics/file_analytics.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Value = AmoebaAnalytics::Value;

// Each test sends events through AmoebaAnalytics and then reads back what reached the analytics
// file, so the checks cover the whole path from the game's names to the written JSON. Two switches
// decide whether anything is written, the door's own disableAllAnalytics and the service's
// collection flag, and both have to be on before a test sends.
class AnalyticsTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        AmoebaAnalytics::disableAllAnalytics = false;
        engine::Services::Get().analytics().SetCollectionEnabled(true);
    }
    // The privacy test turns both switches off, and disableAllAnalytics is static, so it would
    // outlive the test object. gtest runs TearDown after a failed ASSERT too, so a test that stops
    // halfway still leaves them on for the next one.
    void TearDown() override {
        AmoebaAnalytics::disableAllAnalytics = false;
        engine::Services::Get().analytics().SetCollectionEnabled(true);
    }
    // Reads the file anew on each call, so a list taken earlier does not grow. A file that cannot
    // be read counts as empty. A line that is not valid JSON becomes a discarded value instead of
    // an exception, and still counts in the size.
    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> lines;
        const std::string text = engine::Files::ReadAllText(engine::FileAnalytics::FilePath()).value_or("");
        for (size_t at = 0; at < text.size();) {
            // The minimum turns npos into the text's end, so a last line without a newline is
            // still taken. With "a\nb\n" the ends are 1 and 3, then at is 4, the size, and the
            // loop stops with two entries.
            const size_t end = std::min(text.find('\n', at), text.size());
            lines.push_back(nlohmann::json::parse(text.substr(at, end - at), nullptr, false));
            at = end + 1;
        }
        return lines;
    }
};

TEST_F(AnalyticsTest, TheShareEventGoesOutUnderTheServicesNamesWithItsTexts) {
    const std::map<std::string, Value> data{{"ParameterContentType", std::string("AnimatedGIF")},
                                            {"ParameterItemId", std::string("Native")}};
    AmoebaAnalytics::CustomEvent("EventShare", &data);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "share");
    // The whole object is compared, so an extra parameter would fail the test as well as a missing
    // one.
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"content_type", "AnimatedGIF"}, {"item_id", "Native"}}));
}

TEST_F(AnalyticsTest, ValuesBecomeIntegersDoublesOrTextsAndUnmappedNamesStayAsTheyAre) {
    const std::map<std::string, Value> data{{"ParameterValue", 2.5},
                                            {"ParameterSuccess", true},
                                            {"ParameterIndex", int32_t(5)},
                                            {"ParameterCoins", int16_t(12)},
                                            {"Off", false},
                                            {"Ratio", 0.25f},
                                            {"Big", uint64_t(18446744073709551615ull)}};
    AmoebaAnalytics::CustomEvent("MicroscopeLeft", &data);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "MicroscopeLeft");
    const nlohmann::json& p = lines[0]["params"];
    // The type is checked apart from the value because get<double>() would also convert an
    // integer.
    EXPECT_TRUE(p["value"].is_number_float());
    EXPECT_DOUBLE_EQ(p["value"].get<double>(), 2.5);
    // A JSON true does not equal 1 in this library, so the check demands that the bool was written
    // as a number.
    EXPECT_EQ(p["success"], 1);
    EXPECT_EQ(p["Off"], 0);
    EXPECT_TRUE(p["index"].is_number_integer());
    EXPECT_EQ(p["index"], 5);
    EXPECT_EQ(p["ParameterCoins"], 12) << "no predefined name for the coins";
    EXPECT_DOUBLE_EQ(p["Ratio"].get<double>(), 0.25);
    EXPECT_EQ(p["Big"].get<int64_t>(), -1) << "an unsigned 64-bit value keeps its bits";
}

TEST_F(AnalyticsTest, AValueOfNoKindDropsTheWholeEvent) {
    const std::vector<std::pair<const char*, Value>> bad = {
        {"a date", Value(std::chrono::system_clock::now())},
        {"a list", Value(AmoebaAnalytics::List{"a", "b"})},
        {"null", Value()},
    };
    for (const auto& [what, value] : bad) {
        SCOPED_TRACE(what);
        // The good text parameter travels with each bad value: if just the bad one were left out,
        // the event would still be written and the file would not be empty.
        const std::map<std::string, Value> data{{"ParameterItemId", std::string("fine")},
                                                {"ParameterValue", value}};
        AmoebaAnalytics::CustomEvent("EventLevelEnd", &data);
    }
    EXPECT_TRUE(Lines().empty());
    // The same event name without data does go out, so the name was not what stopped the three
    // before it. Its params are an empty object, not null.
    AmoebaAnalytics::CustomEvent("EventLevelEnd");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]["event"], "level_end");
    EXPECT_EQ(Lines()[0]["params"], nlohmann::json::object());
}

TEST_F(AnalyticsTest, TheMapHoldsTheTwentySevenGameNamesInOrder) {
    const auto& map = AmoebaAnalytics::analyticsMap();
    // This has to be an ASSERT: the indexed reads below need a list of at least 16 entries.
    // Positions 14 and 15 pin the place where the list passes from a parameter name to an event
    // name.
    ASSERT_EQ(map.size(), 27u);
    EXPECT_EQ(map.front(), (std::pair<std::string, std::string>{"ParameterValue", "value"}));
    EXPECT_EQ(map[14], (std::pair<std::string, std::string>{"ParameterContentType", "content_type"}));
    EXPECT_EQ(map[15], (std::pair<std::string, std::string>{"EventAddToCart", "add_to_cart"}));
    EXPECT_EQ(map.back(), (std::pair<std::string, std::string>{"EventShare", "share"}));
    EXPECT_EQ(AmoebaAnalytics::AnalyticsMapString("ParameterCoins"), "ParameterCoins");
    EXPECT_EQ(AmoebaAnalytics::AnalyticsMapString("EventEarnVirtualCurrency"), "earn_virtual_currency");
}

TEST_F(AnalyticsTest, EssentialInEuropeSendsNothingAndPersonalizedTurnsItBackOn) {
    auto* privacy = &engine::GameObject::Create("Privacy").AddComponent<PrivacyManager>();
    game.Step();
    privacy->SetRegion("Europe");
    privacy->SetPrivacyInfo(PrivacyType::Essential, "");
    EXPECT_TRUE(AmoebaAnalytics::disableAllAnalytics);
    EXPECT_FALSE(engine::Services::Get().analytics().collectionEnabled());
    // Counted after the choice is made, so lines written earlier do not matter and just the growth
    // is compared: none under Essential, one after Personalized.
    const size_t before = Lines().size();
    AmoebaAnalytics::CustomEvent("MicroscopeEntered");
    EXPECT_EQ(Lines().size(), before);

    privacy->SetPrivacyInfo(PrivacyType::Personalized, "");
    EXPECT_FALSE(AmoebaAnalytics::disableAllAnalytics);
    EXPECT_TRUE(engine::Services::Get().analytics().collectionEnabled());
    AmoebaAnalytics::CustomEvent("MicroscopeEntered");
    ASSERT_EQ(Lines().size(), before + 1);
    EXPECT_EQ(Lines().back()["event"], "MicroscopeEntered");
}

TEST_F(AnalyticsTest, TheOldTrackerSendsNothing) {
    auto& object = engine::GameObject::Create("Tracker");
    auto& old = object.AddComponent<AmoebaAnalyticsTracker>();
    old.eventName = "TutorialActionButton";
    old.TriggerEvent();
    auto& tracker = object.AddComponent<AmoebaAnalyticsEventTracker>();
    tracker.eventName = "EventTutorialBegin";
    tracker.parameters = {{"ParameterLevel", int32_t(3)}};
    tracker.TriggerEvent();
    const auto lines = Lines();
    // Both trackers have fired by now, and the single line carries the second one's event. That
    // also shows that analytics was on, so the first tracker's silence is its own.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "tutorial_begin");
    EXPECT_EQ(lines[0]["params"]["level"], 3);
}

}  // namespace
