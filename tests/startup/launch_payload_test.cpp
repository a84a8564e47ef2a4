/*
 * Checks how a launch payload, a text of key=value items separated by semicolons, becomes the
 * first screen and enclosure to show. A table of cases runs each payload through Process and
 * compares both fields and, where one is expected, the logged message. Separate tests hold the log
 * messages to a bounded length for very long payloads and pin the exact text that
 * MakeEnclosurePayload writes.
 */
#include "startup/launch_payload.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

// Written in lower case with hyphens, the form in which the GUID is printed, because the last test
// compares the payload text exactly.
const char* const enclosureText = "0f8fad5b-d9cb-469f-a165-70867728950e";

// A missing payload and an empty one are separate cases, which is why the payload is optional.
// Both must leave the two results empty.
struct PayloadCase {
    const char* name;
    std::optional<std::string> payload;
    std::string screen;
    std::string enclosure;  // "" for the empty GUID
    const char* logged;     // a message expected in the log, or null
};

class LaunchPayloadCases : public ::testing::TestWithParam<PayloadCase> {};

TEST_P(LaunchPayloadCases, FillsScreenAndEnclosure) {
    const PayloadCase& c = GetParam();
    engine::LogCapture log;
    LaunchPayload parsed;
    parsed.Process(c.payload);
    EXPECT_EQ(parsed.firstScreen, c.screen);
    // Parse is dereferenced unchecked, so an enclosure in the table must be either "" or a valid
    // GUID.
    engine::Guid expected = c.enclosure.empty() ? engine::Guid::Empty() : *engine::Guid::Parse(c.enclosure);
    EXPECT_EQ(parsed.firstEnclosureToDisplay, expected);
    if (c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

// A later item replaces an earlier one even when it is bad: in "badGuid" the valid enclosure comes
// first, and the invalid one after it leaves the empty GUID. An item without exactly one equals
// sign is logged and skipped, and the items after it still count. The case names become part of
// the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Payloads, LaunchPayloadCases,
    ::testing::Values(
        PayloadCase{"none", std::nullopt, "", "", nullptr},
        PayloadCase{"empty", std::string(""), "", "", nullptr},
        PayloadCase{"reminder", LaunchPayload::MakeEnclosurePayload(*engine::Guid::Parse(enclosureText)),
                    "playground", enclosureText, nullptr},
        PayloadCase{"spacesAndEmptyItems",
                    std::string(" screen = pond ;;; enclosure= ") + enclosureText + " ;", "pond",
                    enclosureText, nullptr},
        PayloadCase{"laterItemWins", std::string("screen=pond;screen=homescreen"), "homescreen", "", nullptr},
        PayloadCase{"badGuid",
                    std::string("enclosure=") + enclosureText + ";screen=playground;enclosure=not-a-guid",
                    "playground", "", "Invalid GUID in notification payload: not-a-guid, full payload: "},
        PayloadCase{
            "itemWithoutValue", std::string("screen;screen=pond"), "pond", "",
            "Unrecognized item in notification payload string: screen, full payload: screen;screen=pond"},
        PayloadCase{"itemWithTwoEquals", std::string("screen=pond=x"), "", "",
                    "Unrecognized item in notification payload string: screen=pond=x"},
        PayloadCase{"unknownKey", std::string("colour = blue;screen=pond"), "pond", "",
                    "Unrecognized key in notification payload string: colour, value: blue"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(LaunchPayload, ALongPayloadOfBadItemsLogsEachWithABoundedExcerpt) {
    // 400 KB: a hundred thousand items without a value, then a good one.
    std::string payload;
    // Four characters each make 400000, and the 11 of "screen=pond" give the 400011 that the log
    // must name.
    for (int i = 0; i < 100000; ++i) payload += "bad;";
    payload += "screen=pond";
    engine::LogCapture log;
    LaunchPayload parsed;
    parsed.Process(payload);
    EXPECT_EQ(parsed.firstScreen, "pond");
    // The work is counted in what was logged: one line per bad item, each of bounded length, so
    // the whole is linear in the payload.
    ASSERT_EQ(log.entries().size(), 100000u);
    // Quoting the whole payload in each message would make 100000 copies of 400 KB, so the excerpt
    // has to be cut.
    for (const auto& entry : log.entries()) ASSERT_LE(entry.message.size(), 300u) << entry.message;
    EXPECT_TRUE(
        log.Contains("Unrecognized item in notification payload string: bad, full payload: bad;bad;"));
    EXPECT_TRUE(log.Contains("(400011 characters)"));

    // One long bad item is cut too.
    log.Clear();
    parsed.Process("enclosure=" + std::string(200000, 'x'));
    // The log was cleared before this payload, so the one entry is the message about the bad GUID.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_LE(log.entries()[0].message.size(), 300u);
}

TEST(LaunchPayload, ReminderPayloadIsScreenThenEnclosure) {
    auto guid = *engine::Guid::Parse(enclosureText);
    // The order of the items is part of the expected text, although Process would accept them
    // either way round.
    EXPECT_EQ(LaunchPayload::MakeEnclosurePayload(guid),
              std::string("screen=playground;enclosure=") + enclosureText);
}

}  // namespace
