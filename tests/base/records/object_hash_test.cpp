// The settings-file hash: MD5 as RFC 1321 gives it, and the salted hash of a record that changes
// with every hashed field and with the user id, and not with the stored hash itself.

#include <gtest/gtest.h>

#include <string>

#include "base/records/md5_utilities.h"
#include "base/records/object_hash.h"
#include "base/records/playground_coins_info.h"
#include "base/records/user_badges.h"

namespace {

// A digest is written as two lower-case digits for each of its 16 bytes. A byte below 16 keeps its
// leading zero, as the 01 after the 90 in the digest of "abc" shows.
TEST(MD5Utilities, DigestsAreThoseOfRfc1321) {
    EXPECT_EQ(MD5Utilities::GetMd5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Utilities::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MD5Utilities::GetMd5Hash("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(MD5Utilities, AnUpperCaseCopyVerifiesAndAnotherTextDoesNot) {
    EXPECT_TRUE(MD5Utilities::VerifyMd5Hash("abc", "900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_TRUE(MD5Utilities::VerifyMd5Hash("abc", "900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_FALSE(MD5Utilities::VerifyMd5Hash("abd", "900150983cd24fb0d6963f7d28e17f72"));
    // A digest short of its last digit must fail, so matching the beginning is not enough.
    EXPECT_FALSE(MD5Utilities::VerifyMd5Hash("abc", "900150983cd24fb0d6963f7d28e17f7"));
}

TEST(MD5Utilities, TheSaltIsMadeForAnyFourNumbers) {
    EXPECT_EQ(MD5Utilities::GetSalt(0, 0, 0, 0), "000023-");
    // These are the limits of a 32-bit int. The lowest is written as a subtraction because
    // 2147483648 on its own does not fit in an int.
    EXPECT_FALSE(MD5Utilities::GetSalt(-5, 2147483647, -2147483647 - 1, 7).empty());
    EXPECT_EQ(MD5Utilities::GetSalt(1, 2, 3, 4).back(), '-');
}

// Sets three fields and leaves hash and versionCode at their defaults. The field order test relies
// on that default, as it expects the text of versionCode to begin with 1.
PlaygroundCoinsInfo StoredSettings() {
    PlaygroundCoinsInfo info;
    info.coinValue = 8;
    info.coinPeriod = 30;
    info.coin3Period = 45;
    return info;
}

TEST(ObjectHash, EveryHashedFieldAndTheUserIdChangeTheHashButTheHashFieldDoesNot) {
    const PlaygroundCoinsInfo base = StoredSettings();
    const std::string hash = ObjectHash::CalculateHash(base, "user-1");
    ASSERT_EQ(hash.size(), 32u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The same record and user give the same hash again, without which a stored hash could not be
    // checked later.
    EXPECT_EQ(ObjectHash::CalculateHash(base, "user-1"), hash);
    EXPECT_NE(ObjectHash::CalculateHash(base, "user-2"), hash);

    struct Case {
        const char* change;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*apply)(PlaygroundCoinsInfo&);
    };
    const Case cases[] = {
        {"coinValue + 1", [](PlaygroundCoinsInfo& i) { i.coinValue += 1; }},
        {"coinPeriod + 1", [](PlaygroundCoinsInfo& i) { i.coinPeriod += 1; }},
        {"coin3Period + 1", [](PlaygroundCoinsInfo& i) { i.coin3Period += 1; }},
        {"versionCode + 1", [](PlaygroundCoinsInfo& i) { i.versionCode += 1; }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so a difference comes from that one field and not
        // from earlier cases.
        PlaygroundCoinsInfo changed = base;
        c.apply(changed);
        EXPECT_NE(ObjectHash::CalculateHash(changed, "user-1"), hash) << c.change;
    }
    PlaygroundCoinsInfo withHash = base;
    // Leaving this field out lets a record carry its own hash: it can be calculated, stored in the
    // record and calculated again with the same result.
    withHash.hash = hash;
    EXPECT_EQ(ObjectHash::CalculateHash(withHash, "user-1"), hash) << "the stored hash is not hashed";
}

TEST(ObjectHash, FieldsGoInNameOrderWithTheirPositionsTheHashFieldCounted) {
    // coin3Period, coinPeriod, coinValue, hash (skipped, position 3), versionCode (position 4).
    const std::string text = ObjectHash::HashedText(StoredSettings());
    const size_t c3 = text.find("coin3Period"), cp = text.find("coinPeriod"), cv = text.find("coinValue"),
                 vc = text.find("versionCode");
    EXPECT_LT(c3, cp);
    EXPECT_LT(cp, cv);
    EXPECT_LT(cv, vc);
    EXPECT_EQ(text.find("hash"), std::string::npos);
    // A field is written as its name, the text before its position, its value and the text after,
    // with nothing in between. Being found at offset 0 also means that nothing precedes the first
    // field.
    EXPECT_EQ(text.find("coin3Period" + std::to_string(HashConstants::PositionBefore(0)) + "45" +
                        std::to_string(HashConstants::PositionAfter(0))),
              0u);
    // The skipped hash field still uses up position 3. Numbering only the written fields would put
    // versionCode at 3 and change every hash of such a record.
    EXPECT_NE(text.find("versionCode" + std::to_string(HashConstants::PositionBefore(4)) + "1"),
              std::string::npos);
}

// With no value to write, the two position texts follow the name directly. The field is not
// dropped and the later positions do not move.
TEST(ObjectHash, AnAbsentTextGivesOnlyItsNameAndPositions) {
    BadgeInfo badge;
    badge.iconName.clear();
    const std::string text = ObjectHash::HashedText(badge);
    // coins, dateAwarded, dateFormat, iconName (position 3), ...
    const std::string icon = "iconName" + std::to_string(HashConstants::PositionBefore(3)) +
                             std::to_string(HashConstants::PositionAfter(3));
    EXPECT_NE(text.find(icon), std::string::npos) << text;
}

}  // namespace
