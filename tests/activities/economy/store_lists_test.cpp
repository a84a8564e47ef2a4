// The store's lists and screens by their own rules: the general list's polling, selection and
// scrolling; the store list's rows, its "Free Coins!" row, its detail area and cart button; the
// variant picker's centring; and the store screen's texts for an egg nest too early and for
// leaving with clothes in the cart.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../base/ui/ui_scene.h"
#include "activities/ads/advertising_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/shopify_manager.h"
#include "activities/economy/store/general_list.h"
#include "activities/economy/store/store_item_selection_screen.h"
#include "activities/economy/store/store_items_list.h"
#include "activities/economy/store/store_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout_group.h"

namespace {

namespace ui = engine::ui;

TEST(GeneralListScroll, TheRowComesIntoViewAndAListThatFitsStaysAtTheTop) {
    struct Case {
        int index, count;
        float view, row, position;
    };
    // Ten rows of which four fit: rows 0, 3 and 6 to 9 go to 1, 0.5 and 0. Four rows in that
    // view, fewer, or rows without height stay at the top; nothing undefined comes out.
    const Case cases[] = {{0, 10, 200, 50, 1.0f},  {3, 10, 200, 50, 0.5f}, {6, 10, 200, 50, 0.0f},
                          {9, 10, 200, 50, 0.0f},  {0, 4, 200, 50, 1.0f},  {3, 4, 200, 50, 1.0f},
                          {2, 3, 200, 50, 1.0f},   {5, 10, 200, 0, 1.0f},  {5, 10, 200, -5, 1.0f},
                          {5, 10, 200, NAN, 1.0f}, {5, 10, NAN, 50, 1.0f}, {0, 0, 200, 50, 1.0f}};
    for (const Case& c : cases) {
        // The expected values agree with 1 - index * row / (count * row - view), held between 0
        // and 1, where 1 is the top. Row 3 of ten starts at 150 of the 500 - 200 = 300 pixels that
        // can scroll, so 0.5; row 9 starts at 450, past the end, so 0.
        const float position = GeneralList::ScrollPositionFor(c.index, c.count, c.view, c.row);
        EXPECT_TRUE(std::isfinite(position));
        EXPECT_FLOAT_EQ(position, c.position)
            << c.index << " of " << c.count << ", view " << c.view << ", row " << c.row;
    }
}

// A list whose population the test counts.
class CountingList : public GeneralList {
public:
    int retries = 0;
    // The override does not call the base class, so it adds no rows and the list stays empty
    // however often it is polled.
    void RetryPopulate() override { ++retries; }
};

// Builds the four managers the lists read from, then leaves each test to fill the inventory with
// AddItem and wire a list with MakeList or MakeStoreList. The lists populate during game.Step, so
// whatever should shape the rows has to be set before the first step after the list is made.
class StoreListsTest : public ui_scene::UiScene {
protected:
    // The picker test depends on this height: its card width of 300 is 0.3 of 1000.
    engine::Vector2 ScreenSize() const override { return {1000, 1000}; }

    void SetUp() override {
        UiScene::SetUp();
        StoreScreen::RegisterTemplate();
        inventory = &engine::GameObject::Create("InventoryManager").AddComponent<InventoryManager>();
        ads = &engine::GameObject::Create("AdvertisingManager").AddComponent<AdvertisingManager>();
        parental =
            &engine::GameObject::Create("ParentalControlsManager").AddComponent<ParentalControlsManager>();
        shop = &engine::GameObject::Create("ShopifyManager").AddComponent<ShopifyManager>();
        // A reward above 0 lets the store list put its "Free Coins!" row first, so tests that want
        // the inventory's rows alone set this to 0 before they step.
        ads->RewardedVideoCoins = 10;
        game.Step();
    }

    // An item with `shown` false still goes into inStoreItems, so it is the showInStore flag that
    // keeps it from getting a row.
    InventoryItem& AddItem(const std::string& sku, const std::string& title, bool shown) {
        auto item = std::make_unique<InventoryItem>();
        item->sku = sku;
        item->title = title;
        item->description = title + " to play with.";
        item->showInStore = shown;
        item->coinsCost = 40;
        // The raw pointer must be taken before the move below empties `item`. availableItems owns
        // the item and inStoreItems only points to it.
        inventory->inStoreItems.push_back(item.get());
        inventory->availableItems.push_back(std::move(item));
        // The item lives on the heap, so this reference stays valid when later calls make the
        // vector grow.
        return *inventory->availableItems.back();
    }

    // A list of `view` pixels high over a scroll view whose rows stack top to bottom.
    template <class List = StoreItemsList>
    List& MakeList(float view = 200) {
        // The list component is added first and its references are filled in afterwards, all
        // before the next game step.
        auto& rect = MakeRect("List", {400, view});
        auto& list = rect.gameObject().AddComponent<List>();
        auto& scroll = rect.gameObject().AddComponent<ui::ScrollRect>();
        scroll.horizontal = false;
        scroll.movementType = ui::ScrollRect::MovementType::Clamped;
        auto& content = MakeRect("Content", {400, view}, &rect.gameObject());
        // Anchors and pivot at the top edge make the content grow downwards as rows are added, so
        // the first row stays at the top.
        content.setAnchorMin({0, 1});
        content.setAnchorMax({1, 1});
        content.setPivot({0.5f, 1});
        auto& stack = content.gameObject().AddComponent<ui::VerticalLayoutGroup>();
        // Rows keep their own height; with expansion on, a few rows would be stretched to fill the
        // view.
        stack.childForceExpandHeight = false;
        // The fitter makes the content as high as its stacked rows, which gives the scroll view
        // something to scroll: ten rows of 50 make 500 in a view of 200.
        content.gameObject().AddComponent<ui::ContentSizeFitter>().verticalFit =
            ui::ContentSizeFitter::FitMode::PreferredSize;
        scroll.content = engine::Ref<ui::RectTransform>(content);
        list.optionsList = engine::Ref<ui::ScrollRect>(scroll);
        auto& error = MakeRect("Error", {100, 40}, &rect.gameObject());
        list.error = engine::Ref<ui::RectTransform>(error);
        list.errorText = engine::Ref<ui::Text>(error.gameObject().AddComponent<ui::Text>());
        auto& loader = MakeRect("Loader", {100, 40}, &rect.gameObject());
        list.loader = engine::Ref<ui::RectTransform>(loader);
        // As the list starts from its template: the loader up, the error panel down.
        list.ShowLoader(true);
        return list;
    }

    // Adds to a plain list the labels, buttons and two panels that the store list writes to. They
    // are made without the list as parent, unlike the error panel and loader.
    StoreItemsList& MakeStoreList() {
        StoreItemsList& list = MakeList();
        auto text = [&](const char* name) {
            return engine::Ref<ui::Text>(MakeRect(name, {300, 40}).gameObject().AddComponent<ui::Text>());
        };
        list.detailTitleText = text("Title");
        list.detailDescriptionText = text("Description");
        list.detailPriceText = text("Price");
        list.cartButtonText = text("CartText");
        list.cartButton =
            engine::Ref<ui::Button>(MakeRect("Cart", {100, 40}).gameObject().AddComponent<ui::Button>());
        list.buyButton =
            engine::Ref<ui::Button>(MakeRect("Buy", {100, 40}).gameObject().AddComponent<ui::Button>());
        auto& video = MakeRect("Video", {300, 40});
        list.rewardedVideoPanel = engine::Ref<ui::RectTransform>(video);
        auto& videoText = video.gameObject().AddComponent<ui::Text>();
        // The panel's own text serves as the format: {0} takes the number of coins and {1} the
        // plural ending. It has to be in place before the list first steps.
        videoText.setText("Earn {0} coin{1}");
        list.rewardedVideoText = engine::Ref<ui::Text>(videoText);
        list.detailPanel = engine::Ref<ui::RectTransform>(MakeRect("Detail", {300, 300}));
        return list;
    }

    static std::string TitleOf(GeneralList& list, size_t i) {
        auto* row = dynamic_cast<StoreButton*>(list.buttons.at(i).get());
        return row && row->inventoryItem() ? row->inventoryItem()->title : "<none>";
    }

    // SetUp fills these pointers; the components belong to their game objects, so nothing here
    // deletes them.
    InventoryManager* inventory = nullptr;
    AdvertisingManager* ads = nullptr;
    ParentalControlsManager* parental = nullptr;
    ShopifyManager* shop = nullptr;
};

TEST_F(StoreListsTest, AVisibleErrorPanelStopsThePollingUntilItIsHidden) {
    auto& list = MakeList<CountingList>();
    game.Step(3);
    // The first count is only bounded from below, then kept as the base for the exact comparisons
    // that follow.
    const int polled = list.retries;
    EXPECT_GE(polled, 3);
    list.ShowError(true, "No connection");
    EXPECT_TRUE(list.IsErrorVisible());
    // MakeList left the loader up, so this shows that raising the error panel also takes the
    // loader down.
    EXPECT_FALSE(list.loader->gameObject().activeSelf());
    game.Step(3);
    EXPECT_EQ(list.retries, polled);
    // Hiding the panel still puts the message into its line, and the polling resumes.
    list.ShowError(false, "Try again");
    EXPECT_FALSE(list.IsErrorVisible());
    EXPECT_EQ(list.errorText->text(), "Try again");
    game.Step(2);
    // Exactly one try per step once the panel is hidden.
    EXPECT_EQ(list.retries, polled + 2);
}

TEST_F(StoreListsTest, TheSelectedRowCannotBePressedAndRowsScrollIntoView) {
    // Sizes set on the empty list reach rows added later when the list passes them on again.
    AddItem("item_a", "A", true);
    StoreItemsList& list = MakeStoreList();
    // No step has run since the list was made, so there are no rows yet and the sizes can only be
    // remembered for later.
    list.SetButtonSizes(50, 22);
    for (int i = 1; i < 10; ++i) AddItem("item_" + std::to_string(i), "Row " + std::to_string(i), true);
    // Without the free coins row, row numbers match the order of the items: "A" is 0 and "Row 3"
    // is 3.
    ads->RewardedVideoCoins = 0;
    game.Step(2);
    ASSERT_EQ(list.buttons.size(), 10u);
    EXPECT_FLOAT_EQ(list.ButtonHeight, 50);
    for (auto& row : list.buttons) {
        EXPECT_FLOAT_EQ(row->gameObject().GetComponent<ui::LayoutElement>()->minHeight(), 50);
        EXPECT_EQ(row->text->resizeTextMaxSize, 22);
    }
    // The first row is selected at once; no selection makes every row pressable.
    EXPECT_EQ(list.SelectedButton(), list.buttons[0].get());
    list.setSelectedButton(nullptr);
    for (auto& row : list.buttons) EXPECT_TRUE(row->mainButton->interactable());
    // The second argument asks for scrolling to the row; it is false here because only the
    // pressable state is checked.
    list.SelectButton(list.buttons[3].get(), false);
    for (size_t i = 0; i < list.buttons.size(); ++i)
        EXPECT_EQ(list.buttons[i]->mainButton->interactable(), i != 3);

    // Ten rows 50 high in a view 200 high.
    game.Step(2);
    // The positions below hold only once layout has given the rows their height, so the test stops
    // here if it has not.
    ASSERT_FLOAT_EQ(ui::RectTransform::Of(list.buttons[0]->gameObject()).rect().height, 50);
    struct Case {
        size_t row;
        float position;
    };
    for (const Case& c : {Case{0, 1.0f}, Case{3, 0.5f}, Case{6, 0.0f}, Case{9, 0.0f}}) {
        list.SelectButton(list.buttons[c.row].get(), true);
        // The tolerance of 0.02 is 6 pixels of the 300 that can scroll.
        EXPECT_NEAR(list.optionsList->verticalNormalizedPosition(), c.position, 0.02f) << "row " << c.row;
    }
}

TEST_F(StoreListsTest, TheFreeCoinsRowNeedsARewardWorkingAdsAndParentalConsent) {
    AddItem("item_ball", "Ball", true);
    struct Case {
        const char* name;
        int reward;
        bool adsFailed, parentalOff;
        bool row;
    };
    // The first three cases each break one condition and leave the others met; the last meets all
    // of them.
    for (const Case& c :
         {Case{"reward 0", 0, false, false, false}, Case{"ads failed", 10, true, false, false},
          Case{"parental controls", 10, false, true, false}, Case{"offered", 10, false, false, true}}) {
        SCOPED_TRACE(c.name);
        ads->RewardedVideoCoins = c.reward;
        ads->failedToInitialize = c.adsFailed;
        // The manager outlives the loop's cases, so passcode and email are entered only while
        // setup is still required, ahead of the two flags.
        if (parental->RequiresSetup()) {
            parental->SetPasscode("123456");
            parental->setParentalControlsEmail("parent@example.com");
        }
        // Both flags take the same value: the refusing case has parental controls on and rewarded
        // videos disabled, the others have both off.
        parental->setParentalControlsEnabledFlag(c.parentalOff);
        parental->setDisableRewardedVideos(c.parentalOff);
        // Rows are built once per list, so each case needs a new list made after its settings.
        StoreItemsList& list = MakeStoreList();
        game.Step(2);
        // The ball has a row in each case, so the offer makes two rows instead of one and pushes
        // the ball to second place.
        ASSERT_EQ(list.buttons.size(), c.row ? 2u : 1u);
        EXPECT_EQ(TitleOf(list, 0), c.row ? "Free Coins!" : "Ball");
        EXPECT_EQ(list.SelectedButton(), list.buttons[0].get());
        if (c.row) {
            auto* row = dynamic_cast<StoreButton*>(list.buttons[0].get());
            EXPECT_EQ(row->inventoryItem()->storeIcon, "icon-coin");
            EXPECT_EQ(row, list.rewardedVideoButton.get());
            // The free coins row is first and therefore selected at once, which shows the video
            // panel in place of the item detail.
            EXPECT_TRUE(list.rewardedVideoPanel->gameObject().activeSelf());
            EXPECT_FALSE(list.detailPanel->gameObject().activeSelf());
            EXPECT_FALSE(list.buyButton->gameObject().activeSelf()) << "the row has no price";
        }
        // Removes the list before the next case changes the settings, so that it takes no part in
        // that case's steps.
        engine::DestroyImmediate(list.gameObject());
    }
}

TEST_F(StoreListsTest, TheRewardedVideoTextFollowsTheReward) {
    StoreItemsList& list = MakeStoreList();
    ads->RewardedVideoCoins = 1;
    game.Step();
    EXPECT_EQ(list.rewardedVideoText->text(), "Earn 1 coin");
    // The format is kept apart because the label loses its placeholders once it is filled in;
    // without the copy, the change to 25 coins could not be written.
    EXPECT_EQ(list.rewardedVideoFormatString, "Earn {0} coin{1}");
    ads->RewardedVideoCoins = 25;
    game.Step();
    EXPECT_EQ(list.rewardedVideoText->text(), "Earn 25 coins");
}

TEST_F(StoreListsTest, TheDetailCountsOwnedVariantsButNeverForCustomItems) {
    InventoryItem& plain = AddItem("item_plain", "Plain", true);
    InventoryItem& family = AddItem("item_family", "Family", true);
    InventoryItem& red = AddItem("item_family_red", "Red", false);
    InventoryItem& blue = AddItem("item_family_blue", "Blue", false);
    // The variants are pointers to items the inventory owns. Both are hidden from the store, so
    // only the family itself gets a row.
    family.variants = {&red, &blue};
    InventoryItem& custom = AddItem("custom_thing", "Custom", true);
    custom.category = InventoryItem::Category::Custom;
    // One of each is owned, but none of "item_plain", whose description must therefore stay
    // without a count.
    for (const char* sku : {"item_family", "item_family_red", "item_family_blue", "custom_thing"}) {
        InventoryManager::Instance instance;
        ASSERT_EQ(inventory->AddItemWithCost(sku, 0, engine::Guid::NewGuid(), instance), InventoryError::None)
            << sku;
    }
    ads->RewardedVideoCoins = 0;
    StoreItemsList& list = MakeStoreList();
    game.Step(2);
    list.SelectButtonWithSKU("item_plain");
    EXPECT_EQ(list.detailDescriptionText->text(), "Plain to play with.");
    EXPECT_EQ(list.detailPriceText->text(), plain.CostString(false));
    list.SelectButtonWithSKU("item_family");
    // The family's own item counts along with its variants: 1 + 1 red + 1 blue = 3.
    EXPECT_EQ(list.detailDescriptionText->text(), "Family to play with. (You Own: 3)");
    EXPECT_EQ(list.detailTitleText->text(), "Family");
    list.SelectButtonWithSKU("custom_thing");
    // One custom item is owned as well, yet its category suppresses the count.
    EXPECT_EQ(list.detailDescriptionText->text(), "Custom to play with.");
}

TEST_F(StoreListsTest, RowsAreBuiltOnceFromTheItemsShownThenAndTheWantedSKUIsSelected) {
    AddItem("item_a", "A", true);
    InventoryItem& hidden = AddItem("item_hidden", "Hidden", false);
    AddItem("item_c", "C", true);
    ads->RewardedVideoCoins = 0;
    StoreItemsList& list = MakeStoreList();
    // The wish must be set before the step that builds the rows, because it is applied at that
    // moment.
    list.setSelectSKUWhenPopulated("item_c");
    game.Step(2);
    ASSERT_EQ(list.buttons.size(), 2u);
    EXPECT_EQ(TitleOf(list, 0), "A");
    EXPECT_EQ(TitleOf(list, 1), "C");
    EXPECT_EQ(list.SelectedButton(), list.buttons[1].get());
    // The wanted SKU is cleared once it has been used.
    EXPECT_TRUE(list.SelectSKUWhenPopulated().empty());
    // Switching the item on after the rows exist adds no row, even after further steps.
    hidden.showInStore = true;
    game.Step(2);
    EXPECT_FALSE(list.HasSKU("item_hidden"));
    EXPECT_FALSE(list.HasSKU(""));

    // A SKU no row holds leaves the first row selected.
    StoreItemsList& other = MakeStoreList();
    other.setSelectSKUWhenPopulated("item_unknown");
    game.Step(2);
    EXPECT_EQ(other.SelectedButton(), other.buttons[0].get());

    // A row the store stops offering after a purchase is hidden, and its selection cleared.
    inventory->GetInventoryItemBySKU("item_c")->showInStore = false;
    // The row is hidden but stays in `buttons`, so indexes do not shift. "C" was the selected row,
    // so the selection becomes null and there is nothing left to buy.
    list.UpdateItemsVisibility();
    EXPECT_FALSE(list.buttons[1]->gameObject().activeSelf());
    EXPECT_TRUE(list.buttons[0]->gameObject().activeSelf());
    EXPECT_EQ(list.SelectedButton(), nullptr);
    EXPECT_FALSE(list.buyButton->interactable());
}

TEST_F(StoreListsTest, ACartOfTwoLinesShowsOnTheMerchandiseListOnly) {
    // The quantities are 1 and 2, so the label "Cart (2)" proves that entries are counted and not
    // pieces, which would give 3.
    shop->cart.push_back(std::make_unique<ShopifyManager::CartEntry>(ProductVariant{}, nullptr, 1));
    shop->cart.push_back(std::make_unique<ShopifyManager::CartEntry>(ProductVariant{}, nullptr, 2));
    StoreItemsList& digital = MakeStoreList();
    StoreItemsList& merchandise = MakeStoreList();
    // Only this category differs between the two lists, and both look at the same cart.
    merchandise.storeCategory = InventoryItem::StoreCategory::Merchandise;
    digital.UpdateCartButton();
    merchandise.UpdateCartButton();
    EXPECT_FALSE(digital.cartButton->gameObject().activeSelf());
    EXPECT_TRUE(merchandise.cartButton->gameObject().activeSelf());
    EXPECT_EQ(merchandise.cartButtonText->text(), "Cart (2)");
    shop->cart.clear();
    merchandise.UpdateCartButton();
    EXPECT_FALSE(merchandise.cartButton->gameObject().activeSelf());
    EXPECT_EQ(merchandise.cartButtonText->text(), "Cart");
}

TEST_F(StoreListsTest, ThePickerShowsACardPerVariantAWidthOfTheScreenHeight) {
    // Instantiate finds the template by name, so it must be registered first.
    StoreItemSelectionScreen::RegisterTemplate();
    engine::GameObject* object = engine::Templates::Instantiate(StoreItemSelectionScreen::TemplateName);
    ASSERT_NE(object, nullptr);
    auto* picker = object->GetComponent<StoreItemSelectionScreen>();
    InventoryItem& family = AddItem("item_family", "Family", true);
    InventoryItem& red = AddItem("item_family_red", "Red", false);
    InventoryItem& blue = AddItem("item_family_blue", "Blue", false);
    red.coinsCost = 50;
    blue.coinsCost = 120;
    // The variants must be set before setItem, which builds the cards at once; no step runs before
    // they are checked.
    family.variants = {&red, &blue};
    picker->setItem(&family);
    EXPECT_EQ(picker->titleText->text(), "Choose your Family");
    ASSERT_EQ(picker->entries.size(), 2u);
    EXPECT_EQ(picker->entries[0]->titleText->text(), "Red");
    EXPECT_EQ(picker->entries[0]->costText->text(), red.CostString(true));
    EXPECT_EQ(picker->entries[1]->titleText->text(), "Blue");
    EXPECT_EQ(picker->entries[1]->item(), &blue);
    // 0.3 of the 1000-pixel screen height.
    auto* element = picker->entries[0]->gameObject().GetComponent<ui::LayoutElement>();
    // Minimum and preferred width are equal, so the layout has no room to squeeze a card below
    // 300.
    EXPECT_FLOAT_EQ(element->preferredWidth(), 300);
    EXPECT_FLOAT_EQ(element->minWidth(), 300);

    InventoryItem& plain = AddItem("item_plain", "Plain", true);
    picker->setItem(&plain);
    // An item without variants also clears the two cards left from the family.
    EXPECT_TRUE(picker->entries.empty());
    EXPECT_TRUE(Logged("No variants found in store selection screen for item item_plain"));
    picker->setItem(nullptr);
    EXPECT_TRUE(Logged("No item specified for populating selection screen"));
    engine::DestroyImmediate(*object);
}

TEST(StoreItemSelection, CardsThatDoNotFillTheFrameAreCentred) {
    // Half the space left over goes in front: (500 - 3 * 100) / 2 = 100. Six cards would give -50,
    // which becomes 0, and five fill the frame exactly. With 501 and two cards, 150.5 is cut to
    // 150.
    EXPECT_EQ(StoreItemSelectionScreen::CenteringPadding(3, 100, 500), 100);
    EXPECT_EQ(StoreItemSelectionScreen::CenteringPadding(6, 100, 500), 0);
    EXPECT_EQ(StoreItemSelectionScreen::CenteringPadding(5, 100, 500), 0);
    EXPECT_EQ(StoreItemSelectionScreen::CenteringPadding(2, 100, 501), 150);
}

TEST(StoreScreenTexts, TheEggNestWaitIsToldInMinutesOrDays) {
    struct Case {
        double wait;
        const char* ready;  // the notice's end; empty: no notice
    };
    // Waits are in seconds and round up: 61 seconds become 2 minutes, and a day and a half becomes
    // 2 days. Twelve hours are still told in minutes, a full day in days; zero and negative waits
    // give no notice.
    const Case cases[] = {{0, ""},
                          {-5, ""},
                          {60, "1 minute"},
                          {61, "2 minutes"},
                          {12 * 3600, "720 minutes"},
                          {86400, "1 day"},
                          {1.5 * 86400, "2 days"}};
    for (const Case& c : cases) {
        const std::string notice = StoreScreen::EggNestWaitMessage(c.wait);
        if (std::string(c.ready).empty()) {
            EXPECT_EQ(notice, "") << c.wait;
            // Without this, the full sentence would be expected even where no notice is due.
            continue;
        }
        EXPECT_EQ(
            notice,
            std::string("Your amoebas aren't old enough to lay eggs, if you visit your amoebas frequently "
                        "they will be ready in around ") +
                c.ready)
            << c.wait;
    }
}

TEST(StoreScreenTexts, TheCartQuestionCountsTheClothes) {
    // Both the noun and the closing pronoun follow the number: "item" with "it", "items" with
    // "them".
    EXPECT_EQ(StoreScreen::CartExitQuestion(1),
              "You have 1 clothing item in your cart. Exit the store without purchasing it?");
    EXPECT_EQ(StoreScreen::CartExitQuestion(3),
              "You have 3 clothing items in your cart. Exit the store without purchasing them?");
    // The limit is written with a thousands separator, so 1200 reads "1,200".
    EXPECT_EQ(StoreScreen::MaximumReachedMessage(1200),
              "You have reached the maximum of 1,200 for this item in the current playground, please try "
              "purchasing another item.");
}

}  // namespace
