/*
 * Checks the text format that keeps an item's settings as key=value pairs joined by semicolons,
 * and when an owned instance saves itself. ParseConfigString turns the text into an ordered
 * dictionary and logs broken pieces, GetConfigStringValue searches the text without logging, and
 * the create and append functions refuse pairs that couldn't be read back. The two readers differ
 * on a repeated key: the dictionary ends up with the last value, the lookup returns the first.
 * Errors are counted through a LogCapture, which has to exist before the calls it watches.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <string>

#include "base/records/single_owned_item_instance.h"
#include "engine/core/log.h"
#include "world/playground/playground_item.h"

using Config = PlaygroundItem;

namespace {

// Builds the text by way of the dictionary, in the order given. A pair without a value can be
// passed as nullopt.
std::string Write(std::initializer_list<std::pair<std::string, std::optional<std::string>>> pairs) {
    PlaygroundItem::ConfigDictionary d;
    for (const auto& [k, v] : pairs) d.Set(k, v);
    return Config::CreateConfigString(d);
}

// Numbers written with a comma for the decimal point, as many countries do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with the value 3 asks for groups of three digits, so a number written with
    // this locale would read 1.234,5 instead of 1234.5.
    std::string do_grouping() const override { return "\3"; }
};

size_t Errors(const engine::LogCapture& log) {
    size_t n = 0;
    // The comparison adds 1 for an error and 0 for other levels, so warnings and notes don't
    // count.
    for (const auto& e : log.entries()) n += e.level == engine::LogLevel::Error;
    return n;
}

}  // namespace

TEST(ConfigString, NullAndEmptyHoldNoPairs) {
    engine::LogCapture log;
    const std::string empty;
    EXPECT_TRUE(Config::ParseConfigString(nullptr).empty());
    EXPECT_TRUE(Config::ParseConfigString(&empty).empty());
    EXPECT_FALSE(Config::GetConfigStringValue(nullptr, "a"));
    EXPECT_FALSE(Config::GetConfigStringValue(&empty, "a"));
    EXPECT_EQ(Errors(log), 0u);
}

// A text, the pairs it should yield in order, and the number of errors logged on the way.
struct ParseCase {
    std::string text;
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t errors;
};

class ConfigStringParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConfigStringParse, KeepsTheValidPairsAndLogsEachBrokenPiece) {
    const ParseCase& c = GetParam();
    engine::LogCapture log;
    auto parsed = Config::ParseConfigString(&c.text);
    // Stops here on a different size, since the loop below reads c.pairs by index.
    ASSERT_EQ(parsed.size(), c.pairs.size()) << c.text;
    size_t i = 0;
    for (const auto& [key, value] : parsed) {
        EXPECT_EQ(key, c.pairs[i].first);
        // A missing value shows up as a marker, so it can't be mistaken for an empty one.
        EXPECT_EQ(value.value_or("<null>"), c.pairs[i].second);
        ++i;
    }
    EXPECT_EQ(Errors(log), c.errors) << c.text;
}

// A semicolon at the end or two in a row leave an empty piece, which is an error. An empty key, as
// in "=5", is dropped without one. A piece with no equals sign or with two is broken, while "a="
// is valid and holds an empty value.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigStringParse,
    ::testing::Values(ParseCase{"a=1;b=2", {{"a", "1"}, {"b", "2"}}, 0}, ParseCase{"a=1;", {{"a", "1"}}, 1},
                      ParseCase{"a=1;;b=2", {{"a", "1"}, {"b", "2"}}, 1},
                      ParseCase{"a=1;a=2", {{"a", "2"}}, 0}, ParseCase{"=5", {}, 0}, ParseCase{"a", {}, 1},
                      ParseCase{"a=b=c", {}, 1}, ParseCase{"a=", {{"a", ""}}, 0},
                      ParseCase{"A=1", {{"A", "1"}}, 0}),
    [](const ::testing::TestParamInfo<ParseCase>& param) { return "Case" + std::to_string(param.index); });

TEST(ConfigString, LookupTakesTheFirstPairAndComparesCase) {
    // In the last text the lookup has to pass over "x" and "a=b=c" to reach the valid pair with 3.
    const std::string twice = "a=1;a=2", upper = "A=1", broken = "x;a=b=c;a=3";
    engine::LogCapture log;
    EXPECT_EQ(Config::GetConfigStringValue(&twice, "a"), "1");
    EXPECT_FALSE(Config::GetConfigStringValue(&upper, "a"));
    EXPECT_EQ(Config::GetConfigStringValue(&broken, "a"), "3");
    EXPECT_EQ(Errors(log), 0u);  // lookups pass over broken pieces silently
}

TEST(ConfigString, WritingRoundTripsAndLeavesOutEmptyKeys) {
    EXPECT_EQ(Write({{"a", "1"}, {"b", "2"}}), "a=1;b=2");
    const std::string written = Write({{"a", "1"}, {"b", "2"}});
    auto back = Config::ParseConfigString(&written);
    EXPECT_EQ(back.Find("b")->value(), "2");
    EXPECT_EQ(Write({{"", "x"}, {"a", "1"}}), "a=1");
    // A missing value is written like an empty one, so after reading back the two can't be told
    // apart.
    EXPECT_EQ(Write({{"a", std::nullopt}}), "a=");
    EXPECT_EQ(Write({}), "");
}

TEST(ConfigString, AppendingAddsAPairAtTheEnd) {
    EXPECT_EQ(Config::AppendConfigString("", "k", "v"), "k=v");
    std::string appended = Config::AppendConfigString("a=1", "a", "2");
    // Appending doesn't look for an existing key. The old pair stays in front, so the lookup still
    // returns 1; appending is no way to change a value.
    EXPECT_EQ(appended, "a=1;a=2");
    EXPECT_EQ(Config::GetConfigStringValue(&appended, "a"), "1");
    EXPECT_EQ(Config::CreateConfigString("k", "v"), "k=v");
}

TEST(ConfigString, PairsThatWouldBreakTheStringAreRefusedNamingTheKey) {
    engine::LogCapture log;
    // A semicolon in the value would split the pair when read, so the text comes back unchanged.
    // An equals sign in the key and an empty key are refused likewise.
    EXPECT_EQ(Config::AppendConfigString("a=1", "b", "x;y"), "a=1");
    EXPECT_TRUE(log.Contains("\"b\""));
    EXPECT_EQ(Config::AppendConfigString("a=1", "c=d", "1"), "a=1");
    EXPECT_EQ(Config::AppendConfigString("a=1", "", "1"), "a=1");
    EXPECT_EQ(Config::CreateConfigString("", "1"), "");
    // One bad pair doesn't spoil the rest: it is left out and the others are written.
    EXPECT_EQ(Write({{"a", "x;y"}, {"b", "2"}}), "b=2");
    // One error for each refusal: three from appending, one from creating a single pair and one
    // from writing the dictionary.
    EXPECT_EQ(Errors(log), 5u);
}

TEST(ConfigString, NumbersAndDatesReadBackUnderACommaDecimalLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name is copied before
    // the locale is switched.
    std::string saved = old ? old : "C";
    bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    // Both the C and the C++ locale are switched, as number functions may follow either. The
    // locale object owns the new facet and deletes it.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::string number = Config::ConfigStringNumber(1234.5);
    std::string text = Config::AppendConfigString("", "progress", number);
    auto value = Config::ConfigStringToNumber(*Config::GetConfigStringValue(&text, "progress"));
    engine::DateTime date(2026, 3, 2, 10, 30, 15);
    auto dateBack = Config::ConfigStringToDate(Config::ConfigStringDate(date));
    // Both locales are restored before the first check, because a failing ASSERT leaves the test
    // at once and later tests would run with commas.
    std::locale::global(previous);
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched) GTEST_LOG_(INFO) << "no comma-decimal C locale installed; checked with the C++ one only";
    EXPECT_EQ(number, "1234.5");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 1234.5);
    ASSERT_TRUE(dateBack);
    EXPECT_EQ(*dateBack, date);
}

TEST(OwnedInstance, AnEqualConfigStringSavesOnce) {
    int saves = 0;
    UploadPriority last = UploadPriority::Never;
    // The saver is shared by all instances and this one refers to local variables, so it has to be
    // removed at the end of the test.
    SingleOwnedItemInstance::SetSaver([&](const SingleOwnedItemInstance&, UploadPriority p) {
        ++saves;
        last = p;
    });
    SingleOwnedItemInstance instance(engine::DateTime::Now(), 0, engine::Guid(), "item_egg");
    EXPECT_FALSE(instance.guid.IsEmpty());
    instance.SetConfigString("a=1");
    // Setting the same text again changes nothing and must not save; the one save so far used the
    // default priority, Medium.
    instance.SetConfigString("a=1");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(last, UploadPriority::Medium);
    instance.ModifyConfigStringWithPriority("a=2", UploadPriority::High);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(last, UploadPriority::High);
    // Putting the item in the enclosure it is already in isn't a change either.
    instance.SetContainedInEnclosureGUID(instance.ContainedInEnclosureGUID());
    EXPECT_EQ(saves, 2);
    SingleOwnedItemInstance::SetSaver(nullptr);
}

// A long damaged string costs its length, not its square: a line per bad pair up to ten, each
// showing that pair's first 64 characters and its place, never the whole string.
TEST(ConfigString, ALongStringOfBadPairsLogsTenShortLines) {
    std::string text;
    const std::string bad = std::string(70, 'x');  // no "=": invalid, longer than a line shows
    while (text.size() < 400 * 1024) text += bad + ";";
    text += "k=v";
    engine::LogCapture log;
    auto parsed = Config::ParseConfigString(&text);
    // The text holds more than 5,000 bad pieces, yet the log stops at ten.
    ASSERT_EQ(Errors(log), 10u);
    for (const auto& e : log.entries()) {
        EXPECT_LT(e.message.size(), 200u);
        EXPECT_NE(e.message.find("Invalid config string key=value pair: " + std::string(64, 'x') + "..."),
                  std::string::npos)
            << e.message;
    }
    // A bad piece takes 70 characters and its semicolon, so the second one starts at character 71,
    // counted from 0.
    EXPECT_NE(log.entries()[1].message.find("at character 71 of"), std::string::npos)
        << log.entries()[1].message;
    // The limit applies to the log and not to the reading: the valid pair at the very end is still
    // found.
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(*parsed.Find("k"), "v");
}

TEST(ConfigString, ManyDistinctKeysKeepTheirFirstOrderAndTheLastValue) {
    std::string text;
    // Enough keys that comparing each new one with all those before it would be plainly slow.
    const int keys = 40000;
    for (int i = 0; i < keys; ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i) + ";";
    // Repeats the first key at the very end: its value changes, but its place in the order must
    // not.
    text += "key0=again";
    engine::LogCapture log;
    auto parsed = Config::ParseConfigString(&text);
    EXPECT_EQ(Errors(log), 0u);
    ASSERT_EQ(parsed.size(), size_t(keys));
    int i = 0;
    for (const auto& [key, value] : parsed) {
        EXPECT_EQ(key, "key" + std::to_string(i));
        // The first three keys are enough to show that key0 has kept its place.
        if (++i == 3) break;
    }
    EXPECT_EQ(*parsed.Find("key0"), "again");
    EXPECT_EQ(*parsed.Find("key39999"), "39999");
    EXPECT_EQ(parsed.Find("key40000"), nullptr);
}
