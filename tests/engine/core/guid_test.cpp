/*
 * Checks that the text, byte and field forms of Guid agree with each other, and that new
 * identifiers have the version 4 layout. The seed for NewGuid is shared by the whole process, so
 * the test that sets one also clears it, or later identifiers would be predictable repeats.
 * Sorting is compared with the order of the text, because the fields are signed and a plain
 * comparison of them would differ.
 */
#include "engine/core/guid.h"
#include "engine/core/guid_seed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <unordered_set>
#include <vector>

namespace {

using engine::Guid;

TEST(Guid, TextAndBytesFollowTheRecordByteOrder) {
    auto guid = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    ASSERT_TRUE(guid);

    // The first three groups are stored with their lowest byte first, so 00112233 becomes 33 22 11
    // 00 and 4455 becomes 55 44. The last eight bytes keep the order of the text.
    std::array<uint8_t, 16> expected = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                        0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(guid->ToByteArray(), expected);
    EXPECT_EQ(Guid::FromByteArray(expected), *guid);
    EXPECT_EQ(guid->ToString(), "00112233-4455-6677-8899-aabbccddeeff");

    EXPECT_EQ(guid->a(), 0x00112233);
    EXPECT_EQ(guid->b(), 0x4455);
    EXPECT_EQ(guid->c(), 0x6677);
    EXPECT_EQ(guid->d(), 0x88);
    EXPECT_EQ(guid->e(), 0x99);
    EXPECT_EQ(guid->f(), 0xAA);
    EXPECT_EQ(guid->g(), 0xBB);
    EXPECT_EQ(guid->h(), 0xCC);
    EXPECT_EQ(guid->i(), 0xDD);
    EXPECT_EQ(guid->j(), 0xEE);
    EXPECT_EQ(guid->k(), 0xFF);
    EXPECT_EQ(Guid(0x00112233, 0x4455, 0x6677, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF), *guid);
}

TEST(Guid, FieldsWithTheHighBitSetAreNegative) {
    auto guid = Guid::Parse("FFFFFFFE-8000-FFFF-0102-030405060708");
    ASSERT_TRUE(guid);
    // The first field is a signed 32-bit number, so FFFFFFFE reads as -2; the next two are signed
    // 16-bit, so 8000 reads as -32768.
    EXPECT_EQ(guid->a(), -2);
    EXPECT_EQ(guid->b(), -32768);
    EXPECT_EQ(guid->c(), -1);
    // Parse takes upper-case digits, but ToString writes lower case.
    EXPECT_EQ(guid->ToString(), "fffffffe-8000-ffff-0102-030405060708");
}

TEST(Guid, ParseRejectsAnythingButTheHyphenatedForm) {
    // Length alone does not decide: the moved hyphen, the "g", the leading space and the
    // underscores all come in texts of the right 36 characters.
    for (const char* bad : {"", "00112233445566778899aabbccddeeff", "{00112233-4455-6677-8899-aabbccddeeff}",
                            "00112233-4455-6677-8899-aabbccddeef", "00112233-4455-6677-8899-aabbccddeeff0",
                            "0011223-34455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-aabbccddeefg",
                            " 0112233-4455-6677-8899-aabbccddeeff", "00112233_4455_6677_8899_aabbccddeeff"})
        EXPECT_EQ(Guid::Parse(bad), std::nullopt) << bad;
}

TEST(Guid, EmptyIsAllZeros) {
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid().IsEmpty());
    // All zeros is valid input and gives a value, unlike the nullopt for malformed text.
    EXPECT_EQ(Guid::Parse("00000000-0000-0000-0000-000000000000"), Guid::Empty());
}

TEST(Guid, NewGuidsAreRandomVersionFour) {
    std::unordered_set<Guid> seen;
    for (int n = 0; n < 1000; ++n) {
        Guid guid = Guid::NewGuid();
        std::string text = guid.ToString();
        // Index 14 is the first digit of the third group (8 + 1 + 4 + 1), which holds the version.
        // Index 19 starts the fourth group, whose top two bits are 10 in this layout, leaving 8,
        // 9, a or b.
        ASSERT_EQ(text[14], '4') << text;
        ASSERT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        ASSERT_EQ(Guid::Parse(text), guid);
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Guid, ASeededRunMakesTheSameIdentifiersAgain) {
    // Setting the seed restarts the sequence, so a second draw with the same seed begins from the
    // first identifier again. The seed is cleared before returning, which keeps it from reaching
    // the next draw or test.
    auto draw = [](uint64_t seed) {
        engine::UseGuidSeedForTests(seed);
        std::vector<Guid> made;
        for (int n = 0; n < 100; ++n) made.push_back(Guid::NewGuid());
        engine::UseGuidSeedForTests(std::nullopt);
        return made;
    };
    const std::vector<Guid> first = draw(1), again = draw(1), other = draw(2);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // Still version 4 and all different within the run.
    std::set<Guid> distinct(first.begin(), first.end());
    EXPECT_EQ(distinct.size(), 100u);
    for (const Guid& guid : first) {
        const std::string text = guid.ToString();
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    }
    // Without a seed, the system's source again: no identifier of the seeded run comes back.
    for (int n = 0; n < 100; ++n) EXPECT_EQ(distinct.count(Guid::NewGuid()), 0u);
}

TEST(Guid, OrdersLikeItsText) {
    std::vector<Guid> guids;
    for (int n = 0; n < 200; ++n) guids.push_back(Guid::NewGuid());
    // As a signed number this first field is negative and would sort before 7fffffff, yet its text
    // comes after. The pair fails if fields are compared as signed.
    guids.push_back(*Guid::Parse("80000000-0000-0000-0000-000000000000"));  // sign bit of _a
    guids.push_back(*Guid::Parse("7fffffff-ffff-ffff-ffff-ffffffffffff"));
    std::sort(guids.begin(), guids.end());
    // Lower-case hex text sorts in the same order as the unsigned value. The strict comparison
    // also rules out equal neighbours.
    for (size_t n = 1; n < guids.size(); ++n) EXPECT_LT(guids[n - 1].ToString(), guids[n].ToString());
}

}  // namespace
