/*
 * Runs the store: it registers the allowed tabs, shows one at a time, sizes the lists and carries
 * a purchase from the buy button to its result. Awake binds buttons and tabs, and Start sets
 * hasStarted, before which tab changes are only remembered and layout requests are ignored. A
 * digital purchase passes from OnBuyButtonPressed, possibly by way of the variant picker, to
 * ConfirmDigitalPurchase, which hands it to the inventory manager; the outcome returns through the
 * BuyItem callbacks, which take down the wait panel. The clothes tab is handled by a separate part
 * that is looked up at each use and may be absent.
 */
#include "activities/economy/store/store_screen.h"

#include <cmath>
#include <map>

#include "activities/ads/advertising_manager.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/merchandise/cart_screen.h"
#include "activities/economy/shopify_manager.h"
#include "activities/economy/store/store_clothes_part.h"
#include "activities/economy/store/store_item_selection_screen.h"
#include "activities/online/online_links.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/screens/dialog_box.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text_generator.h"
#include "engine/ui/ui_module.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"

namespace ui = engine::ui;

namespace {

// Null when there is no screen manager or no active playground. Callers differ on this: the
// per-enclosure limit is then not checked, while an egg nest purchase is refused.
AmoebaPlayground* ActivePlayground() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? screens->GetActiveScreen<AmoebaPlayground>(ScreenManager::ScreenGroup::Normal) : nullptr;
}

// Accepts null, so optional references from the template can be passed without a check at each
// call.
void SetVisible(engine::Component* component, bool visible) {
    if (component) component->gameObject().SetActive(visible);
}

}  // namespace

// ---- Creation, start and layout

void StoreScreen::Awake() {
    ScreenBase::Awake();
    if (!rt) rt = engine::Ref<ui::RectTransform>(ui::RectTransform::Of(gameObject()));
    SetVisible(cartButton.get(), false);
    BindButtons();
    RegisterTab(StoreCategory::Digital, _digitalButton.get(), _digitalListContainer.get(), true);
    RegisterTab(StoreCategory::Merchandise, _merchButton.get(), _merchListContainer.get(),
                ShopifyManager::AllowShopify());
    // The clothes hook may be unset, which counts as not allowed; it is tested first because
    // calling an empty hook would fail.
    RegisterTab(StoreCategory::Clothes, _clothesButton.get(), _clothesListContainer.get(),
                StoreClothesLinks::allowClothes && StoreClothesLinks::allowClothes());
    // With fewer than two tabs there is nothing to switch between, so the remaining tab's button
    // is hidden too.
    if (storeCategoryGroups.size() < 2)
        for (auto& [category, group] : storeCategoryGroups) SetVisible(group.categoryButton.get(), false);
    // Must come after the tabs are registered: it adjusts the list heights, which depends on the
    // registered groups and on which of their buttons are still visible.
    ShowMerchandiseOnly(false);
}

// A tab that is not allowed has its button and container hidden and gets no entry in
// storeCategoryGroups, so the methods that walk the groups never touch it. An allowed container
// also starts hidden, until DisplayCurrentCategory shows the current one.
void StoreScreen::RegisterTab(StoreCategory category, ui::Button* button, ui::RectTransform* container,
                              bool allowed) {
    SetVisible(button, allowed);
    SetVisible(container, false);
    if (!allowed) return;
    StoreCategoryGroup& group = storeCategoryGroups[category];
    group.storeCategory = category;
    group.categoryButton = engine::Ref<ui::Button>(button);
    group.container = engine::Ref<ui::RectTransform>(container);
    if (button) {
        const engine::Ref<StoreScreen> self(this);
        button->onClick.AddListener([self, category] {
            if (self) self->setCurrentStoreCategory(category);
        });
    }
}

void StoreScreen::BindButtons() {
    // The template's buttons, bound on the copy (a copied event keeps no listeners).
    auto bind = [&](ui::Button* button, void (StoreScreen::*handler)()) {
        if (button) button->onClick.AddListener(*this, handler);
    };
    bind(backButton.get(), &StoreScreen::OnBackButtonPressed);
    bind(upgradeButton.get(), &StoreScreen::OnUpgradeButtonPressed);
    bind(cartButton.get(), &StoreScreen::OnViewCartButtonPressed);
    // Both lists share the same handlers. OnBuyButtonPressed works out what to buy from the
    // current tab, not from the button that was pressed.
    for (StoreItemsList* list : {digitalStoreItemsList.get(), merchStoreItemsList.get()}) {
        if (!list) continue;
        bind(list->buyButton.get(), &StoreScreen::OnBuyButtonPressed);
        bind(list->cartButton.get(), &StoreScreen::OnViewCartButtonPressed);
        if (ui::RectTransform* panel = list->rewardedVideoPanel.get())
            if (auto* watch = panel->gameObject().GetComponentInChildren<ui::Button>(true))
                bind(watch, &StoreScreen::OnRewardedVideoPressed);
    }
    if (StoreClothesPart* clothes = ClothesPart())
        bind(clothes->CartBuyButton(), &StoreScreen::OnBuyButtonPressed);
}

// hasStarted is set before the layout so that later calls from OnEnable, banner changes and tab
// presses take effect. A screen that is only being preloaded does not request a rewarded video.
void StoreScreen::Start() {
    ScreenBase::Start();
    hasStarted = true;
    DisplayCurrentCategory();
    if (!isPreloading)
        if (AdvertisingManager* ads = AdvertisingManager::Manager()) ads->RequestNewRewardedVideoIfRequired();
    LayoutScreen();
}

void StoreScreen::OnEnable() {
    // Before Start there is nothing to do here, because Start performs the first layout itself.
    if (hasStarted) LayoutScreen();
}

void StoreScreen::AdjustedForBannerAds(float height) {
    ScreenBase::AdjustedForBannerAds(height);
    if (hasStarted) LayoutScreen();
}

int StoreScreen::ListButtonFontSize() const {
    return listButtonFontSize;
}

// Row height is a fraction of the detail title's box: a box 80 high with a fraction of 0.5 gives
// rows of 40. Without a detail title the height is 0.
float StoreScreen::ListButtonHeight() const {
    const ui::Text* title = detailTitleText.get();
    return title ? ui::RectTransform::Of(title->gameObject()).rect().height * listButtonHeightFrac : 0.0f;
}

// The order matters: the pending layout is done first so that the rectangles read below are
// current, then the font size is worked out, and only then is it given to the lists, the clothes
// part and the detail texts.
void StoreScreen::LayoutScreen() {
    if (ui::UiModule* module = ui::UiModule::Find()) module->LayoutAll();
    // The canvas area is preferred, with the screen's own rectangle as the fallback. If neither
    // exists, the earlier layout size is kept.
    const ui::RectTransform* area = canvas ? &ui::RectTransform::Of(canvas->gameObject()) : rt.get();
    if (area) {
        layoutWidth = area->rect().width;
        layoutHeight = area->rect().height;
    }
    // Remembered so that Update lays the screen out again only when the size really changes.
    lastRectSize = rt ? rt->rect().size() : engine::Vector2(0.0f);
    ui::Text* title = screenTitle.get();
    ui::Text* detailTitle = detailTitleText.get();
    if (title && detailTitle) {
        // The screen title's text is fitted into the detail title's box, and the resulting
        // best-fit size becomes the common font size. If either text is missing, the previous size
        // stays in use.
        ui::TextGenerator generator;
        generator.Populate(
            title->text(),
            title->GetGenerationSettings(ui::RectTransform::Of(detailTitle->gameObject()).rect().size()));
        listButtonFontSize = generator.fontSizeUsedForBestFit();
    }
    const float rowHeight = ListButtonHeight();
    for (StoreItemsList* list : {digitalStoreItemsList.get(), merchStoreItemsList.get()})
        if (list) list->SetButtonSizes(rowHeight, listButtonFontSize);
    if (StoreClothesPart* clothes = ClothesPart()) clothes->SetSizes(rowHeight, listButtonFontSize);
    if (detailTitle) detailTitle->resizeTextMaxSize = listButtonFontSize;
    // The scaled size is cut down to a whole number: a list size of 41 with a scale of 0.75 gives
    // 30.75, stored as 30.
    if (ui::Text* description = detailDescriptionText.get())
        description->fontSize = int(float(listButtonFontSize) * detailDescriptionFontScale);
    DisplayCurrentCategory();
}

// ---- Tabs

void StoreScreen::setCurrentStoreCategory(StoreCategory category) {
    // Choosing the current tab again does nothing. Before Start the choice is only stored, and
    // Start then displays it.
    if (category == currentStoreCategory_) return;
    currentStoreCategory_ = category;
    if (hasStarted) DisplayCurrentCategory();
}

// Null when the current category was never registered, for example because its tab is not allowed.
const StoreScreen::StoreCategoryGroup* StoreScreen::CurrentGroup() const {
    auto found = storeCategoryGroups.find(currentStoreCategory_);
    return found != storeCategoryGroups.end() ? &found->second : nullptr;
}

// Both panels are hidden first, and the lists are asked to fill in their details last. By then the
// current container is active, which matters because a list ignores PopulateSelectedDetails while
// it is inactive.
void StoreScreen::DisplayCurrentCategory() {
    SetVisible(detailPanel.get(), false);
    SetVisible(rewardedVideosPanel.get(), false);
    for (auto& [category, group] : storeCategoryGroups) {
        const bool current = category == currentStoreCategory_;
        // The current tab's button cannot be pressed, which also marks it as the chosen one.
        if (ui::Button* button = group.categoryButton.get()) button->setInteractable(!current);
        if (ui::RectTransform* container = group.container.get()) {
            // A group with alwaysHideList keeps its container hidden even while its tab is
            // current.
            container->gameObject().SetActive(current && !group.alwaysHideList);
            if (current) ui::LayoutRebuilder::MarkLayoutForRebuild(*container);
        }
    }
    if (StoreClothesPart* clothes = ClothesPart())
        clothes->ShowOrganizer(currentStoreCategory_ == StoreCategory::Clothes);
    // Shop data is requested when the merchandise tab is displayed, so the list, which waits for
    // the shop to be populated, can build its rows.
    if (currentStoreCategory_ == StoreCategory::Merchandise)
        if (ShopifyManager* shop = ShopifyManager::Manager()) shop->RequestPopulateWhenReady();
    for (StoreItemsList* list : {digitalStoreItemsList.get(), merchStoreItemsList.get()})
        if (list) list->PopulateSelectedDetails();
}

// Swaps the coin display for the merchandise subtitle when only merchandise is shown. The heights
// are updated after the tab buttons are hidden, since the lists may then take over the buttons'
// space.
void StoreScreen::ShowMerchandiseOnly(bool show) {
    if (show || storeCategoryGroups.size() < 2)
        for (auto& [category, group] : storeCategoryGroups) SetVisible(group.categoryButton.get(), false);
    SetVisible(merchSubTitle.get(), show);
    SetVisible(coinsText.get(), !show);
    UpdateMainListsHeight();
    if (show && currentStoreCategory_ != StoreCategory::Merchandise)
        setCurrentStoreCategory(StoreCategory::Merchandise);
}

// With no tab button visible, each list reaches up to the top of the detail panel; otherwise it
// returns to its initial height. With an initial anchor of 0.8 and a detail panel ending at 0.9,
// hiding the buttons moves the list's top to 0.9.
void StoreScreen::UpdateMainListsHeight() {
    if (storeCategoryGroups.empty()) return;
    const ui::RectTransform* detail = detailPanel.get();
    const float top = detail ? detail->anchorMax().y : 1.0f;
    bool anyButtonVisible = false;
    for (auto& [category, group] : storeCategoryGroups)
        if (ui::Button* button = group.categoryButton.get(); button && button->gameObject().activeSelf())
            anyButtonVisible = true;
    for (auto& [category, group] : storeCategoryGroups) {
        ui::RectTransform* container = group.container.get();
        if (!container) continue;
        // A negative value means "not recorded yet". The anchor has to be saved before the first
        // change below, and the one saved value is then used for every container.
        if (initialMainListAnchorMax < 0.0f) initialMainListAnchorMax = container->anchorMax().y;
        container->setAnchorMax(
            {container->anchorMax().x, anyButtonVisible ? initialMainListAnchorMax : top});
    }
}

// The SKU goes to both lists because either may hold it; a list without it keeps its selection.
// The current tab is not changed, and the second argument is ignored.
void StoreScreen::SelectButtonWithSKU(const std::string& sku, bool) {
    for (StoreItemsList* list : {digitalStoreItemsList.get(), merchStoreItemsList.get()})
        if (list) list->setSelectSKUWhenPopulated(sku);
}

// Null when neither list is active, in which case CurrentSelectedStoreButton returns null as well.
StoreItemsList* StoreScreen::VisibleList() const {
    for (StoreItemsList* list : {digitalStoreItemsList.get(), merchStoreItemsList.get()})
        if (list && list->gameObject().activeInHierarchy()) return list;
    return nullptr;
}

StoreButton* StoreScreen::CurrentSelectedStoreButton() const {
    StoreItemsList* list = VisibleList();
    return list ? dynamic_cast<StoreButton*>(list->SelectedButton()) : nullptr;
}

// ---- Wait panel

void StoreScreen::ShowWaitPanel(const std::string& message) {
    // An existing panel is reused, so its message is set again below to replace the one from the
    // previous wait.
    if (!waitPanel) waitPanel = engine::Ref<WaitPanel>(CreateWaitPanel(message));
    WaitPanel* panel = waitPanel.get();
    if (!panel) return;
    if (ui::Text* text = panel->messageText.get()) text->setText(message);
    panel->gameObject().SetActive(true);
}

// Does nothing harmful when no panel is up. The reference is dropped after the pop, so the next
// ShowWaitPanel creates a new panel.
void StoreScreen::HideWaitPanel() {
    if (waitPanel) PopWaitPanel(waitPanel);
    waitPanel = {};
}

bool StoreScreen::IsWaitPanelVisible() const {
    const WaitPanel* panel = waitPanel.get();
    return panel && panel->gameObject().activeInHierarchy();
}

// ---- Buying

std::string StoreScreen::MaximumReachedMessage(int limit) {
    return engine::StringFormat(
        "You have reached the maximum of {0:n0} for this item in the current playground, please try "
        "purchasing another item.",
        limit);
}

std::string StoreScreen::NotEnoughCoinsMessage(const InventoryItem& item) {
    return "You do not have enough coins to buy " + item.SingleTitle() + ".";
}

// An empty result means the amoebas can lay eggs now, and EggNestPurchaseRequest relies on that.
// Waits of a day or more are given in days and shorter ones in minutes, both rounded up: 90000
// seconds is about 1.04 days and becomes "2 days", 5400 seconds becomes "90 minutes", and 30
// seconds becomes "1 minute".
std::string StoreScreen::EggNestWaitMessage(double wait) {
    if (wait <= 0.0) return "";
    const float days = float(wait / 86400.0);
    int count = 0;
    const char* unit = "minute";
    if (days >= 1.0f) {
        count = int(std::ceil(days));
        unit = "day";
    } else {
        count = int(std::ceil(wait / 60.0));
    }
    return engine::StringFormat(
        "Your amoebas aren't old enough to lay eggs, if you visit your amoebas frequently they will be "
        "ready in around {0:n0} {1}{2}",
        count, unit, count == 1 ? "" : "s");
}

// Returns true only if no obstacle is found. The checks stop at the first problem, so the player
// sees at most one dialog; without a playground the answer is no and nothing is shown.
bool StoreScreen::EggNestPurchaseRequest() {
    AmoebaPlayground* playground = ActivePlayground();
    if (!playground) return false;
    if (playground->loadAsFriendAmoebas) {
        CreateSimpleDialogBox(this, "You cannot purchase an Egg Nest while you are babysitting amoebas.");
        return false;
    }
    if (playground->HasMaxAmoebas()) {
        CreateSimpleDialogBox(this, "You already have the maximum number of amoebas.");
        return false;
    }
    const std::string notice = EggNestWaitMessage(playground->DurationUntilAmoebasCanLayEggs());
    if (notice.empty()) return true;
    CreateSimpleDialogBox(this, notice);
    return false;
}

void StoreScreen::OnBuyButtonPressed() {
    switch (currentStoreCategory_) {
        case StoreCategory::Clothes:
            if (StoreClothesPart* clothes = ClothesPart()) clothes->OnBuyButtonPressed();
            return;
        case StoreCategory::Merchandise: {
            StoreButton* row = merchStoreItemsList
                                   ? dynamic_cast<StoreButton*>(merchStoreItemsList->SelectedButton())
                                   : nullptr;
            // Merchandise ends here with an analytics event and a log warning; neither the coin
            // check nor the purchase workflow is reached.
            if (!row || !row->inventoryItem()) return;
            const std::map<std::string, engine::AnalyticsValue> data{
                {"ParameterItemId", row->inventoryItem()->title}};
            AmoebaAnalytics::CustomEvent("StoreBuyMerchItemPress", &data);
            engine::Log::Warning("The merchandise designer is not part of this game; nothing opens");
            return;
        }
        case StoreCategory::Digital:
            break;
    }
    StoreButton* row =
        digitalStoreItemsList ? dynamic_cast<StoreButton*>(digitalStoreItemsList->SelectedButton()) : nullptr;
    InventoryItem* item = row ? row->inventoryItem() : nullptr;
    // The free coins row has an item but is not for sale, so it is left out here. A found item
    // implies that the digital list exists, which makes reading its rewardedVideoButton valid.
    if (!item || row == digitalStoreItemsList->rewardedVideoButton.get()) return;
    // A limit of 0 or less means unlimited. With a limit of 3, the purchase is refused once the
    // enclosure already holds 3 of this SKU.
    if (item->maxPerEnclosure > 0)
        if (AmoebaPlayground* playground = ActivePlayground())
            if (Enclosure* enclosure = playground->GetEnclosure();
                enclosure && enclosure->CountItemsInEnclosure(item->sku) >= item->maxPerEnclosure) {
                CreateSimpleDialogBox(this, MaximumReachedMessage(item->maxPerEnclosure));
                return;
            }
    if (item->sku == eggNestSKU && !EggNestPurchaseRequest()) return;
    // An item with variants is not bought directly: the picker gets a reference back to this store
    // and asks it to confirm the chosen variant. The store is set before the item, so it is in
    // place when the cards are made.
    if (item->HasVariants()) {
        if (auto* picker = CreateActiveScreen<StoreItemSelectionScreen>(true)) {
            picker->storeScreen = engine::Ref<StoreScreen>(this);
            picker->setItem(item);
        }
        return;
    }
    ConfirmDigitalPurchase(*item, {});
}

// Returns the dialog it opened, or null if none could be made. The callback is called with true
// when "Yes" is pressed and not at all otherwise, so a caller must not wait for a refusal. The
// item must outlive the dialog, because the listener keeps only a pointer to it.
DialogBox* StoreScreen::ConfirmDigitalPurchase(InventoryItem& item, AskBuyCallback callback) {
    const int cost = item.coinsCost;
    IAPManager* iap = IAPManager::Manager();
    // Without a purchase manager the balance counts as 0, so an item that costs anything gets the
    // "not enough coins" message.
    const int coins = iap ? iap->NumberOfCoins() : 0;
    // ParameterSuccess records whether the player could afford the item at this moment, not
    // whether the purchase went through.
    const std::map<std::string, engine::AnalyticsValue> data{
        {"ParameterItemId", item.sku}, {"ParameterSuccess", int64_t(coins >= cost ? 1 : 0)}};
    AmoebaAnalytics::CustomEvent("StoreBuyDigitalItemPress", &data);
    if (coins < cost) return CreateSimpleDialogBox(this, NotEnoughCoinsMessage(item));
    DialogBox* dialog =
        CreateDialogBox(this, engine::StringFormat("Buy {0} for {1}?", item.title, item.CostString(true)),
                        "Yes", "No", false);
    if (!dialog) return nullptr;
    if (ui::Button* yes = dialog->buttonYes.get()) {
        const engine::Ref<StoreScreen> self(this);
        InventoryItem* bought = &item;
        yes->onClick.AddListener([self, bought, callback] {
            // The callback runs before the store is checked, so the caller hears of the "Yes" even
            // if the store has gone in the meantime.
            if (callback) callback(true);
            StoreScreen* store = self.get();
            if (!store) return;
            // The wait panel goes up before the workflow starts, because the BuyItem callbacks are
            // what remove it. Without an inventory manager BuyItemFailed is called directly, so
            // the panel does not stay up forever.
            store->ShowWaitPanel(purchasingMessage);
            if (InventoryManager* inventory = InventoryManager::Manager())
                inventory->StartBuyItemWorkflow(store, *store, *bought);
            else
                store->BuyItemFailed(*bought, InventoryManager::purchaseErrorMessage);
        });
    }
    return dialog;
}

void StoreScreen::BuyItemSucceeded(InventoryItem&, InventoryManager::Instance,
                                   const std::string& successMessage) {
    for (StoreItemsList* list : {digitalStoreItemsList.get(), merchStoreItemsList.get()})
        if (list) {
            // Visibility comes first because a purchase may take an item out of the store; if that
            // was the selected row, the selection is cleared before the details are filled in
            // again.
            list->UpdateItemsVisibility();
            // The owned count in the detail area has grown.
            list->PopulateSelectedDetails();
        }
    // The wait panel is removed before the success dialog opens, so the two are not on screen
    // together.
    HideWaitPanel();
    if (StoreClothesPart* clothes = ClothesPart()) clothes->AssignPlaygroundClothes();
    CreateSimpleDialogBox(this, successMessage);
}

// Shows the given reason as it is, so the text should already be fit for the player.
void StoreScreen::BuyItemFailed(InventoryItem&, const std::string& reason) {
    HideWaitPanel();
    CreateSimpleDialogBox(this, reason);
}

// The player cancelled on purpose, so the wait panel closes without a dialog.
void StoreScreen::BuyItemCancelledByUser(InventoryItem&) {
    HideWaitPanel();
}

// ---- Other buttons

void StoreScreen::OnRewardedVideoPressed() {
    if (AdvertisingManager* ads = AdvertisingManager::Manager()) ads->ShowRewardedAd();
}

void StoreScreen::OnViewCartButtonPressed() {
    CreateActiveScreen<CartScreen>(true);
}

void StoreScreen::OnUpgradeButtonPressed() {
    // The hook may be unset, and the button then does nothing.
    if (OnlineLinks::launchAppStorePage) OnlineLinks::launchAppStorePage();
}

// ---- Leaving

std::string StoreScreen::CartExitQuestion(int items) {
    // One item reads "1 clothing item ... purchasing it", while two read "2 clothing items ...
    // purchasing them".
    return engine::StringFormat(
        "You have {0} clothing item{1} in your cart. Exit the store without purchasing {2}?", items,
        items == 1 ? "" : "s", items == 1 ? "it" : "them");
}

// The part is looked up by its id and then checked for its type, so a missing part or one of
// another type both give null. Callers take null to mean that there is no clothes tab to handle.
StoreClothesPart* StoreScreen::ClothesPart() const {
    return dynamic_cast<StoreClothesPart*>(engine::ObjectRegistry::Find(clothesScreenOrganizer.id()));
}

// Counts as 0 without a clothes part, which lets the back button leave the store without a
// question.
int StoreScreen::ClothesCartItems() const {
    const StoreClothesPart* clothes = ClothesPart();
    return clothes ? clothes->NumCartItems() : 0;
}

void StoreScreen::UpdateVialClicks() {
    StoreClothesPart* clothes = ClothesPart();
    if (!clothes) return;
    // The vials take taps only while no other screen covers the store.
    const int enabled = IsTopmostScreen() ? 1 : 0;
    // Only a change is passed on, so the clothes part is not told the same state on every update.
    if (enabled == vialClicksEnabled_) return;
    vialClicksEnabled_ = enabled;
    clothes->setEnableVialClicks(enabled == 1);
}

void StoreScreen::Update() {
    ScreenBase::Update();
    UpdateVialClicks();
    // The back press is ignored while another screen is on top or a purchase is waiting, so the
    // store cannot be left in the middle of a purchase this way. The return skips the size check
    // below, as the screen may just have been popped.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen() && !IsWaitPanelVisible()) {
        OnBackButtonPressed();
        return;
    }
    if (hasStarted && rt && rt->rect().size() != lastRectSize) LayoutScreen();
}

// Clothes still in the cart would be left unbought, so the player has to confirm first. With an
// empty cart the store closes at once; answering "No" has no listener here, so the store stays.
void StoreScreen::OnBackButtonPressed() {
    const int items = ClothesCartItems();
    if (items <= 0) {
        ExitScreen();
        return;
    }
    DialogBox* dialog = CreateDialogBox(this, CartExitQuestion(items), "Yes", "No", false);
    if (ui::Button* yes = dialog ? dialog->buttonYes.get() : nullptr) {
        const engine::Ref<StoreScreen> self(this);
        yes->onClick.AddListener([self] {
            if (self) self->ExitScreen();
        });
    }
}

// The clothes part assigns the playground's clothes before its own cleanup, and both happen while
// the store is still on the screen stack. The pop comes last because the screen should not be used
// after it.
void StoreScreen::ExitScreen() {
    if (StoreClothesPart* clothes = ClothesPart()) {
        clothes->AssignPlaygroundClothes();
        clothes->Cleanup();
    }
    PopScreen(this, false);
}
