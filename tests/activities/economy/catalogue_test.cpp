// The store catalogue: the item table's rules, the store list from the backend's virtual goods,
// the lookups and the price texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/economy/inventory_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace {

// The twelve columns that rows are measured against; a row with another number of them is rejected
// with a logged error.
const std::string kHeader =
    "SKU\tMaxPerEnclosure\tBackendTag\tStoreCategory\tCategory\tTitle\tExtraGUIDs\tShowInStore\tStoreIcon\t"
    "AltTutorialIcon\tDescription\tTutorial\n";

// Builds a full row from the columns the tests vary and fixes the rest: the tag, the icon, an
// empty AltTutorialIcon and the two texts. A new column in the header needs one here too, or each
// row built this way would be refused.
std::string Row(const std::string& sku, const std::string& max, const std::string& storeCategory,
                const std::string& category, const std::string& title, const std::string& extra,
                const std::string& show) {
    return sku + "\t" + max + "\tSTOREITEM\t" + storeCategory + "\t" + category + "\t" + title + "\t" +
           extra + "\t" + show + "\ticon\t\tA thing.\tA hint.\n";
}

TEST(Catalogue, TheTableRulesGiveEachFieldItsValue) {
    InventoryManager inventory;
    // The capture has to exist before the table is read, since the parse errors checked below are
    // logged during that call.
    engine::LogCapture log;
    inventory.PopulateAvailable(
        kHeader + "\r\n" + Row("\"item_book\"", "2", "Digital", "Toys", "Book", "3", "yes") +
        Row("item_y", "", "0", "1", "Y", "", "Y") + Row("item_lower", "", "Digital", "Food", "l", "", "y") +
        Row("item_n", "", "Digital", "Toys", "n", "", "N") +
        Row("item_true", "", "Digital", "Toys", "t", "", "true") +
        Row("item_empty", "", "Digital", "Toys", "e", "", "") +
        Row("\"", "", "Digital", "Toys", "quote", "", "N") +
        Row("item_seven", "", "Digital", "7", "seven", "", "N") +
        Row("item_blank", "", "", "", "blank", "", "N") +
        Row("item_bad", "x", "Digital", "Toys", "bad", "", "N") + "   \n" + "item_short\tonly\tthree\n");
    // Ten entries are kept, including those with a bad number or category, which are logged and
    // given defaults. The blank lines and the three-column row are not entries.
    ASSERT_EQ(inventory.availableItems.size(), 10u);
    // Found without its quotes, so a pair of quotes around a cell is stripped.
    const InventoryItem* book = inventory.GetInventoryItemBySKU("item_book");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->maxPerEnclosure, 2);
    EXPECT_EQ(book->purchaseExtraGUIDs, 3);
    EXPECT_EQ(book->description, "A thing.");
    EXPECT_EQ(book->originalDescription, "A thing.");
    EXPECT_EQ(book->tutorialText, "A hint.");
    EXPECT_EQ(book->storeIcon, "icon");
    // The table has no price column. Costs stay 0 until the backend's goods are applied.
    EXPECT_EQ(book->coinsCost, 0);

    struct ShowCase {
        const char* sku;
        bool shown;
    };
    // "yes", "Y" and "y" show an item, while "N", "true" and an empty cell hide it. Hidden entries
    // can still be looked up, which the dereference here relies on.
    for (const ShowCase& c :
         {ShowCase{"item_book", true}, ShowCase{"item_y", true}, ShowCase{"item_lower", true},
          ShowCase{"item_n", false}, ShowCase{"item_true", false}, ShowCase{"item_empty", false}})
        EXPECT_EQ(inventory.GetInventoryItemBySKU(c.sku)->showInStore, c.shown) << c.sku;

    // Categories may be written as numbers as well as names: "1" is Food, the same as the name in
    // the next row.
    EXPECT_EQ(inventory.GetInventoryItemBySKU("item_y")->category, InventoryItem::Category::Food);
    EXPECT_EQ(inventory.GetInventoryItemBySKU("item_lower")->category, InventoryItem::Category::Food);
    EXPECT_NE(inventory.GetInventoryItemBySKU("\""), nullptr);  // one quote alone stays
    // A number outside the enum is not kept as it is. It is logged and the entry becomes a Toys
    // item, as happens for a blank category.
    EXPECT_EQ(inventory.GetInventoryItemBySKU("item_seven")->category, InventoryItem::Category::Toys);
    EXPECT_TRUE(log.Contains("ERROR: Undefined enum value for category: 7"));
    const InventoryItem* blank = inventory.GetInventoryItemBySKU("item_blank");
    EXPECT_EQ(blank->storeCategory, InventoryItem::StoreCategory::Digital);
    EXPECT_EQ(blank->category, InventoryItem::Category::Toys);
    EXPECT_TRUE(log.Contains("ERROR: Could not parse enum for store category: "));
    EXPECT_TRUE(log.Contains("ERROR: Could not parse enum for category: "));
    EXPECT_TRUE(log.Contains("ERROR: Cannot parse integer at column MaxPerEnclosure (value=x)"));
    EXPECT_TRUE(
        log.Contains("ERROR: Incorrect number of columns in store items file: item_short\tonly\tthree"));
    EXPECT_EQ(inventory.GetInventoryItemBySKU("item_short"), nullptr);
}

// The store category decides the list an entry goes into, so neither Merchandise nor Clothes may
// appear among the available items. A hidden Clothes row is dropped altogether, unlike a hidden
// Digital row, which stays available for lookup.
TEST(Catalogue, EntriesAreFiledByStoreCategory) {
    InventoryManager inventory;
    inventory.PopulateAvailable(kHeader + Row("merch_mug", "", "Merchandise", "Merchandise", "Mug", "", "Y") +
                                Row("clothes_hat", "", "Clothes", "Clothes", "Hat", "", "Y") +
                                Row("clothes_hidden", "", "Clothes", "Clothes", "Hidden", "", "N"));
    EXPECT_TRUE(inventory.availableItems.empty());
    EXPECT_EQ(inventory.availableMerchandiseItems.size(), 1u);
    EXPECT_NE(inventory.GetInventoryItemBySKU("clothes_hat"), nullptr);
    EXPECT_EQ(inventory.GetInventoryItemBySKU("clothes_hidden"), nullptr);
}

TEST(Catalogue, AHeaderAloneGivesNoEntriesAndNoRequest) {
    InventoryManager inventory;
    inventory.PopulateAvailable(kHeader);
    // With the loaded flag set, the request is still refused, because there are no entries for the
    // backend's goods to fill.
    inventory.isSingletonLoaded = true;
    EXPECT_TRUE(inventory.availableItems.empty());
    EXPECT_FALSE(inventory.CanPopulateFromBackend());
}

// Reads the real table rather than rows made up here, so it fails when an edit to the table breaks
// a row or removes one of the SKUs listed below.
TEST(Catalogue, TheGamesTableHasARowForEverySkuTheGameNames) {
    InventoryManager inventory;
    const auto table = engine::Files::ReadAllText(ZINDELO_STORE_TABLE);
    ASSERT_TRUE(table.has_value());
    engine::LogCapture log;
    inventory.PopulateAvailable(*table);
    // Any logged error counts, so one malformed row or unreadable number in the table is enough to
    // fail.
    EXPECT_FALSE(log.Contains("ERROR"));
    for (const char* sku :
         {"custom_expandenclosure", "item_eggnest", "enclosure_basic", "enclosure_meadow", "item_amoebabed",
          "item_ball", "item_soap", "item_tictactoe", "item_cardmatch", "item_2048"})
        EXPECT_NE(inventory.GetInventoryItemBySKU(sku), nullptr) << sku;
}

TEST(Catalogue, CoinTexts) {
    struct Case {
        int64_t cost;
        bool coinsText;
        const char* text;
    };
    // Only exactly 1 is singular, so 0 and -1 both take "coins". Turning the word off keeps the
    // thousands separator.
    for (const Case& c : {Case{1, true, "1 coin"}, Case{1234, true, "1,234 coins"}, Case{0, true, "0 coins"},
                          Case{1234, false, "1,234"}, Case{-1, true, "-1 coins"}})
        EXPECT_EQ(InventoryManager::CoinsString(c.cost, c.coinsText), c.text) << c.cost;
}

// The family's price comes from its variants, not from its own cost. Costs of 50, 120 and 80 give
// the lowest and highest, "50-120 coins", whatever their order; equal costs collapse to one price.
TEST(Catalogue, APriceRangeOverTheVariants) {
    InventoryManager inventory;
    InventoryItem family;
    InventoryItem a, b, c;
    // The family holds plain pointers, so changing the costs in the loop is enough and the list
    // need not be rebuilt.
    family.variants = {&a, &b, &c};
    struct Case {
        int costs[3];
        const char* text;
    };
    for (const Case& k :
         {Case{{50, 120, 80}, "50-120 coins"}, Case{{100, 100, 100}, "100 coins"}, Case{{0, 0, 0}, ""}}) {
        a.coinsCost = k.costs[0];
        b.coinsCost = k.costs[1];
        c.coinsCost = k.costs[2];
        EXPECT_EQ(family.CostString(true), k.text);
    }
    InventoryItem single;
    // A cost of 0 gives an empty text here, whereas CoinsString turns 0 into "0 coins". Callers
    // that need to show a zero cannot use CostString for it.
    EXPECT_EQ(single.CostString(true), "");
    single.coinsCost = 1;
    EXPECT_EQ(single.CostString(true), "1 coin");
}

// The article follows the title's first letter and the title's own capitals are kept. Names lose a
// "(Clone)" suffix and outer spaces, so the name of an instantiated object leads back to its SKU.
TEST(Catalogue, TitlesArticlesAndNames) {
    InventoryItem item;
    item.title = "egg nest";
    EXPECT_EQ(item.SingleTitle(), "an egg nest");
    item.title = "Ball";
    EXPECT_EQ(item.SingleTitle(), "a Ball");
    EXPECT_EQ(InventoryManager::GetSKUFromName("item_book (Clone)"), "item_book");
    EXPECT_EQ(InventoryManager::GetSKUFromName("  item_book  "), "item_book");
}

// The description ends at whichever mark comes first, "!" or ".", and keeps that mark. The first
// two texts contain both marks in opposite orders, so looking for one kind before the other would
// fail one of them.
TEST(Catalogue, MerchandiseKeepsTheFirstSentence) {
    InventoryManager inventory;
    EXPECT_EQ(inventory.AddMerchandiseItem("m1", "Mug", "A mug! With handle. Big.").description, "A mug!");
    EXPECT_EQ(inventory.AddMerchandiseItem("m2", "Tee", "Soft cotton. Washable!").description,
              "Soft cotton.");
    // Without a mark there is nowhere to cut; the original text is checked to be whole.
    EXPECT_EQ(inventory.AddMerchandiseItem("m3", "Cap", "No mark here").originalDescription, "No mark here");
}

TEST(Catalogue, TheStoreListFollowsTheBackendsOrderAndTitles) {
    InventoryManager inventory;
    inventory.PopulateAvailable(kHeader + Row("item_cube", "", "Digital", "Toys", "t", "", "Y") +
                                Row("item_ball", "", "Digital", "Toys", "t", "", "Y") +
                                Row("item_first", "", "Digital", "Toys", "t", "", "Y") +
                                Row("item_hidden", "", "Digital", "Toys", "t", "", "N") +
                                Row("item_unlisted", "", "Digital", "Toys", "Table Title", "", "Y"));
    VirtualGoodsResponse reply;
    // The last two values are the cost and the maximum, and either may be missing. A missing one
    // is read as 0, as the ball's maximum and the first item's cost show.
    reply.VirtualGoods = {{"item_cube", "Cube", "A cube.", 30, 2},
                          {"item_ball", "Ball", "A ball.", 20, std::nullopt},
                          {"item_first", "First", "First.", std::nullopt, 1},
                          {"item_hidden", "Hidden", "Hidden.", 5, 0},
                          {"item_nowhere", "Nowhere", "", 1, 0}};
    // Order and tag come separately from the goods, keyed by SKU. Cube and ball share order 2 to
    // test a tie.
    reply.ScriptData = {{"virtualGoodsData",
                         {{"item_cube", {{"order", 2}}},
                          {"item_ball", {{"order", 2}, {"tag", "tag_new"}}},
                          {"item_first", {{"order", 1}}}}}};
    engine::LogCapture log;
    inventory.ApplyVirtualGoods(reply);
    std::vector<std::string> shown;
    for (const InventoryItem* item : inventory.inStoreItems) shown.push_back(item->sku);
    // The item with order 1 leads although it is third in both the table and the reply. On the tie
    // the ball precedes the cube, though both sources list the cube first, so neither source's
    // order settles it.
    EXPECT_EQ(shown, (std::vector<std::string>{"item_first", "item_ball", "item_cube"}));
    const InventoryItem* ball = inventory.GetInventoryItemBySKU("item_ball");
    EXPECT_EQ(ball->title, "Ball");
    EXPECT_EQ(ball->coinsCost, 20);
    EXPECT_EQ(ball->max, 0);
    EXPECT_EQ(ball->tagIcon, "tag_new");
    EXPECT_EQ(inventory.GetInventoryItemBySKU("item_first")->coinsCost, 0);
    const InventoryItem* hidden = inventory.GetInventoryItemBySKU("item_hidden");
    // An item hidden by the table still takes its cost from the reply. It is only kept out of the
    // store list, even though the backend offers it.
    EXPECT_TRUE(hidden->populatedFromBackend);
    EXPECT_EQ(hidden->coinsCost, 5);
    const InventoryItem* unlisted = inventory.GetInventoryItemBySKU("item_unlisted");
    // The reverse case: the table would show this item, but the backend did not list it, so it
    // stays out of the store and keeps its table title.
    EXPECT_FALSE(unlisted->populatedFromBackend);
    EXPECT_EQ(unlisted->title, "Table Title");
    // A good with no row in the table is reported in the log and does not stop the others from
    // being applied.
    EXPECT_TRUE(log.Contains("item_nowhere"));
    // The flag must be down once a reply has been applied, successful or not being decided
    // elsewhere.
    EXPECT_FALSE(inventory.isPopulatingFromBackend);
}

TEST(Catalogue, AFailedOrEmptyStoreListIsAskedAgainLaterEachTime) {
    InventoryManager inventory;
    inventory.PopulateAvailable(kHeader + Row("item_ball", "", "Digital", "Toys", "Ball", "", "Y") +
                                Row("item_hidden", "", "Digital", "Toys", "Hidden", "", "N"));
    VirtualGoodsResponse failed;
    failed.HasErrors = true;
    // A reply without errors that lists only a hidden item leaves the store empty, so it is
    // treated like a failure.
    VirtualGoodsResponse nothingShown;
    nothingShown.VirtualGoods = {{"item_hidden", "Hidden", "", 5, 0}};
    // The wait doubles from 10 up to a ceiling of 300: after 160 the next would be 320, which is
    // cut to 300 and stays there.
    const double delays[] = {10, 20, 40, 80, 160, 300, 300};
    for (size_t i = 0; i < std::size(delays); ++i) {
        // Even rounds fail and odd rounds show nothing. The delay keeps growing across the two, so
        // they share one count of attempts.
        inventory.ApplyVirtualGoods(i % 2 ? nothingShown : failed);
        EXPECT_DOUBLE_EQ(inventory.PopulateRetryDelay(), delays[i]) << i;
    }
    VirtualGoodsResponse listed;
    listed.VirtualGoods = {{"item_ball", "Ball", "", 50, 0}};
    inventory.ApplyVirtualGoods(listed);
    // One usable list clears the delay.
    EXPECT_EQ(inventory.PopulateRetryDelay(), 0.0);
    EXPECT_TRUE(inventory.IsPopulated());
}

TEST(Catalogue, VariantsAreTheListedEntriesOfTheTemplatesVariants) {
    InventoryManager inventory;
    inventory.PopulateAvailable(kHeader + Row("item_family", "", "Digital", "Toys", "Family", "", "Y") +
                                Row("item_red", "", "Digital", "Toys", "Red", "", "N") +
                                Row("item_blue", "", "Digital", "Toys", "Blue", "", "N"));
    // Each template maps to weighted variants, and an empty list marks a plain item.
    inventory.playgroundItemPrefabs = {
        {"item_family", {{1.0f, "item_red"}, {3.0f, "item_blue"}}}, {"item_red", {}}, {"item_blue", {}}};
    // Only red is marked as listed by the backend, so blue is left out of the family's variants
    // although the template names it.
    inventory.GetInventoryItemBySKU("item_red")->populatedFromBackend = true;
    InventoryItem* family = inventory.GetInventoryItemBySKU("item_family");
    family->PopulateVariants();
    ASSERT_EQ(family->variants.size(), 1u);
    EXPECT_EQ(family->variants[0]->sku, "item_red");
    // A family template is found only when asked for.
    EXPECT_EQ(inventory.GetItemPrefabBySKU("item_family", false), "");
    // The "(Clone)" suffix is removed before the lookup, so the name of a copy finds its template.
    EXPECT_EQ(inventory.GetItemPrefabBySKU("item_family (Clone)", true), "item_family");
    engine::LogCapture log;
    // A family stands for its variants and cannot be placed itself: the call returns null and logs
    // the SKU instead of creating an object.
    EXPECT_EQ(inventory.CreatePlaygroundItemContainerFromSKU("item_family"), nullptr);
    EXPECT_TRUE(log.Contains("ERROR: Could not find item SKU to add: item_family"));
}

}  // namespace
