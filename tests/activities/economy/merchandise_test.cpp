// The merchandise settings of the general-settings reply, the colour table with its cache and
// built-in fallback, and the cart's exact money.

#include <gtest/gtest.h>

#include "../../base/storage/storage_fixture.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/shopify_manager.h"

namespace {

using Json = nlohmann::json;

// Drives a ShopifyManager through its colour parser and its settings replies, then checks the
// results through its getters, InventoryManager's price text and MoneyDecimal arithmetic. Colours
// arrive from a cached file, from the small table placed in colorsAsset, or from a reply. The
// parsed table and its version are static members, not part of the fixture's shop, so a test that
// reads colours must first load the table it expects.
class MerchandiseTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        ASSERT_TRUE(engine::Files::CreateDirectory(temp.path() + "/p2"));
        shop.colorsAsset = R"({"_version": 2, "Black": "000000", "White": "FFFFFF", "Navy": "1F2A44"})";
    }
    // Must run before the parse that is to read the text. A failed ASSERT here leaves only this
    // helper, so the test body carries on with the failure recorded.
    void Cache(const std::string& text) {
        ASSERT_TRUE(AmoebaFile::SaveTextFileToDataRoot(shop.LocalColorsFileName(), text));
    }
    static BackendEventResponse Reply(Json data) {
        BackendEventResponse reply;
        reply.ScriptData = std::move(data);
        return reply;
    }
    ShopifyManager shop;
};

TEST_F(MerchandiseTest, TheColourTableReadsItsTwoFormsAndSkipsTheRest) {
    // Two entries survive: the decimal triple and the bare six-digit hex. "#FF00FF" and the
    // two-part "1,2" are skipped without ending the read, and the version is accepted as a string
    // and not counted as a colour.
    Cache(
        R"({"_version": "7", "Light Blue": "173,216,230", "red": "FF0000", "Pink": "#FF00FF", "Grey": "1,2"})");
    shop.ParseColorCodesJSONFile(false);
    EXPECT_EQ(ShopifyManager::colorCodesVersion, 7);
    ASSERT_EQ(ShopifyManager::colorCodes.size(), 2u);
    // Keys are stored without spaces and in upper case, so "Light Blue" is found as LIGHTBLUE.
    const engine::Color blue = ShopifyManager::colorCodes.at("LIGHTBLUE");
    EXPECT_FLOAT_EQ(blue.r, 173.0f / 255.0f);
    EXPECT_FLOAT_EQ(blue.b, 230.0f / 255.0f);
    EXPECT_FLOAT_EQ(blue.a, 1.0f);
    EXPECT_FLOAT_EQ(ShopifyManager::colorCodes.at("RED").r, 1.0f);
}

TEST_F(MerchandiseTest, ADamagedCodeStopsTheReadingAndAnEmptyCacheFallsBack) {
    // Entries are read in file order: Red is kept, Bad ends the read and Blue is never reached. In
    // sorted key order Bad would come first and leave nothing.
    Cache(R"({"Red": "FF0000", "Bad": "GG0000", "Blue": "0000FF"})");
    shop.ParseColorCodesJSONFile(false);
    EXPECT_TRUE(log.Contains("Could not process color codes file: "));
    EXPECT_EQ(ShopifyManager::colorCodes.size(), 1u);
    EXPECT_TRUE(ShopifyManager::colorCodes.count("RED"));

    // Nothing read from the cache: the built-in table, with its own version.
    Cache(R"({"Bad": "GG0000"})");
    shop.ParseColorCodesJSONFile(false);
    // Exactly three means the RED of the earlier parse is gone: the table is replaced, not merged.
    EXPECT_EQ(ShopifyManager::colorCodes.size(), 3u);
    EXPECT_EQ(ShopifyManager::colorCodesVersion, 2);
    // A version without any colour still counts as an empty cache, so the built-in 2 wins over the
    // cached 3.
    Cache(R"({"_version": 3})");
    shop.ParseColorCodesJSONFile(false);
    EXPECT_EQ(ShopifyManager::colorCodesVersion, 2);
    EXPECT_TRUE(ShopifyManager::colorCodes.count("NAVY"));
}

TEST_F(MerchandiseTest, ColourNamesOfOneOrTwoTones) {
    shop.ParseColorCodesJSONFile(true);
    EXPECT_FLOAT_EQ(ShopifyManager::GetColor("Black/White").r, 0.0f);
    EXPECT_TRUE(ShopifyManager::HasSecondColor("Black/White"));
    ASSERT_TRUE(ShopifyManager::GetSecondColor("Black/White").has_value());
    EXPECT_FLOAT_EQ(ShopifyManager::GetSecondColor("Black/White")->g, 1.0f);
    EXPECT_FALSE(ShopifyManager::GetSecondColor("Black").has_value());
    // An empty or unknown name gives red 1 with alpha 0. The alpha is what separates it from a
    // parsed colour, which is opaque.
    for (const char* name : {"", "Mauve"}) {
        const engine::Color none = ShopifyManager::GetColor(name);
        EXPECT_FLOAT_EQ(none.r, 1.0f) << name;
        EXPECT_FLOAT_EQ(none.a, 0.0f) << name;
    }
    // Lookup normalises names as parsing does: " n a v y " becomes NAVY, 1F2A44, whose blue byte
    // 0x44 is 68, about 0.267.
    EXPECT_FLOAT_EQ(ShopifyManager::GetColor(" n a v y ").b, 0x44 / 255.0f);
}

TEST_F(MerchandiseTest, TheRepliesSettingsAndColoursAreTaken) {
    shop.ProcessMerchandiseSettings(
        Reply({{"merchandiseSettings",
                {{"canBuyMerchandise", true},
                 {"mustUpgrade", "yes"},
                 {"realWorldPriceString", "\u20ac{0:n2}"},
                 {"isoCurrencyCode", "EUR"}}},
               {"merchandiseColorCodes", {{"_version", 4}, {"Teal", "0,128,128"}}}}));
    EXPECT_TRUE(shop.CanBuyMerchandise());
    // "yes" is a string, not a JSON boolean, and reads as false.
    EXPECT_FALSE(shop.MustUpgradeForMerchandise());
    EXPECT_TRUE(shop.retrievedGeneralMerchandiseInfo);
    EXPECT_EQ(shop.MerchandiseISOCurrencyCode(), "EUR");
    EXPECT_EQ(InventoryManager::RealWorldCostString(3.5), "\u20ac3.50");
    EXPECT_EQ(ShopifyManager::colorCodesVersion, 4);
    EXPECT_TRUE(ShopifyManager::colorCodes.count("TEAL"));
    // Nothing in this test calls Cache, so the file was written while the reply's colours were
    // processed.
    EXPECT_TRUE(AmoebaFile::LoadTextFileInDataRoot(shop.LocalColorsFileName()).has_value());

    // A reply without colours leaves the table; one without settings logs and shuts the gates.
    shop.ProcessMerchandiseSettings(Reply(Json::object()));
    EXPECT_EQ(ShopifyManager::colorCodesVersion, 4);
    EXPECT_FALSE(shop.CanBuyMerchandise());
    // With the whole settings object absent the earlier format stays, unlike a settings object
    // that merely lacks the key.
    EXPECT_EQ(shop.RealWorldCurrencyFormatString(), "\u20ac{0:n2}");
    EXPECT_FALSE(ShopifyManager::AllowShopify());
}

TEST_F(MerchandiseTest, AMoneyFormatIsTakenOnlyWhenItIsOneNumberItem) {
    // In turn: an index beyond the single argument, a huge padding width, two items, a date
    // pattern, and an accepted {0} behind 34 literal digits.
    for (const char* refused :
         {"{1}", "{0,999999}", "${0:n2} and ${0:n2}", "{0:yyyy}", "0123456789012345678901234567890123{0}"}) {
        shop.ProcessMerchandiseSettings(
            Reply({{"merchandiseSettings", {{"realWorldPriceString", refused}}}}));
        EXPECT_EQ(shop.RealWorldCurrencyFormatString(), "${0:n2}") << refused;
    }
    EXPECT_TRUE(log.Contains("is refused"));
    for (const char* taken : {"{0:n2} kr", "\u00a3{0:F2}", "{0:#,##0.00}", "{0}"})
        EXPECT_TRUE(ShopifyManager::IsValidRealWorldPriceString(taken)) << taken;
    // A missing format still empties it.
    shop.ProcessMerchandiseSettings(Reply({{"merchandiseSettings", Json::object()}}));
    EXPECT_EQ(shop.RealWorldCurrencyFormatString(), "");
    // An empty format has no place for the number, so the price text is empty too.
    EXPECT_EQ(InventoryManager::RealWorldCostString(3.5), "");
}

TEST_F(MerchandiseTest, MoneyIsExact) {
    const MoneyDecimal tenth = *MoneyDecimal::Parse("0.1");
    const MoneyDecimal fifth = *MoneyDecimal::Parse("0.2");
    // Binary doubles would give 0.30000000000000004 here, so equality holds only with decimal
    // arithmetic.
    EXPECT_EQ(tenth + fifth, *MoneyDecimal::Parse("0.3"));
    EXPECT_EQ((tenth + fifth).ToString(), "0.3");
    EXPECT_EQ((*MoneyDecimal::Parse("19.99") * 3).ToString(), "59.97");
    EXPECT_EQ(shop.TotalPrice(), MoneyDecimal());
    EXPECT_FALSE(MoneyDecimal::Parse("1.2.3").has_value());
    EXPECT_FALSE(MoneyDecimal::Parse("").has_value());
}

}  // namespace
