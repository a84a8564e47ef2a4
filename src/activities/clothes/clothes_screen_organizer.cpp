/*
 * Runs the clothes tab: it ties the catalogue lists, the owned clothes, the stage with its amoeba
 * copies and the cart together through their events. Pressing an item opens its variants, pressing
 * a variant starts loading it, and the finished picture puts it on the amoeba. The stage knows
 * which variants are tried on but not bought, and RepopulateCart derives the cart buttons from it.
 * Handlers that change what is tried on therefore change the stage first, then bring the buttons,
 * the selection and finally the total up to date. Buying goes from the confirm screen through
 * DoPurchase and PurchaseFinished to FinalizeCartPurchase, which records the clothes as owned.
 */
#include "activities/clothes/clothes_screen_organizer.h"

#include <algorithm>

#include "activities/clothes/clothes_confirm_purchase_screen.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/store/store_screen.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/playground/amoeba_playground.h"

namespace ui = engine::ui;

namespace {

// Takes null, so callers can pass what a reference returns without testing it.
void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

// An amoeba that is gone or has no traits gives an empty name, so the dialog text can still be
// built.
std::string TraitsName(const AmoebaMaker* amoeba) {
    return amoeba && amoeba->traits ? amoeba->traits->traitsRawValues.name : std::string();
}

}  // namespace

// ---- Wiring

void ClothesScreenOrganizer::Awake() {
    AmoebaObject::Awake();
    if (ClothesVariantsList* variants = clothesVariantsList.get()) {
        variants->presenter = presenter;
        variants->onBackPressed.AddListener(*this, &ClothesScreenOrganizer::OnVariantsBackPressed);
        variants->onClothesVariantCreated.AddListener(*this,
                                                      &ClothesScreenOrganizer::ClothesVariantTextureCreated);
        variants->onItemSelected.AddListener(*this, &ClothesScreenOrganizer::ClothesVariantItemPressed);
    }
    if (AmoebaGroupPresenter* stage = presenter.get()) {
        stage->onVialCancelPressed.AddListener(*this, &ClothesScreenOrganizer::VialCancelPressed);
        // The stage reports a change of selection only, not of clothes, so the inventory is not
        // repopulated.
        stage->onSelectedAmoebaChanged.AddListener(
            *this, [](ClothesScreenOrganizer& self, AmoebaGroupPresenter*, AmoebaMaker* amoeba) {
                self.SelectClothesAmoeba(amoeba, false, false);
            });
    }
    if (ClothesTopLevelList* top = clothesTopLevelList.get())
        top->onItemSelected.AddListener(*this, &ClothesScreenOrganizer::OnTopLevelClothesButtonPressed);
    if (ClothesInventoryList* inventory = clothesInventoryList.get()) {
        inventory->onItemSelected.AddListener(*this, &ClothesScreenOrganizer::OnInventoryButtonPressed);
        inventory->onItemDelete.AddListener(*this, &ClothesScreenOrganizer::OnInventoryDeleteButtonPressed);
    }
}

void ClothesScreenOrganizer::Start() {
    // A repeated call does nothing, so the lists are not filled a second time from here.
    if (started_) return;
    started_ = true;
    ShowOrganizer(true);
    if (ClothesTopLevelList* top = clothesTopLevelList.get()) top->PopulateList(nullptr);
    if (ClothesInventoryList* inventory = clothesInventoryList.get()) inventory->RetryPopulate();
}

void ClothesScreenOrganizer::OnDestroy() {
    Cleanup();
}

ScreenBase* ClothesScreenOrganizer::OwningScreen() const {
    return gameObject().GetComponentInParent<ScreenBase>(true);
}

// ---- Showing

void ClothesScreenOrganizer::ShowOrganizer(bool show) {
    // The catalogue is requested before the lists become visible. Showing the tab again is
    // harmless, because PopulateClothes returns early once the catalogue is no longer wanted.
    if (show)
        if (ClothesManager* manager = ClothesManager::Manager()) manager->PopulateClothes();
    gameObject().SetActive(show);
    SetActive(presenter.get(), show);
    if (engine::GameObject* container = clothesAndVariantsContainer.get()) container->SetActive(show);
    SetActive(clothesInventoryList.get(), show);
    // At most one of the two catalogue lists is visible. Hiding turns both off but leaves
    // showingVariantsList alone, so a tab closed on the variants opens on them again.
    SetActive(clothesVariantsList.get(), show && showingVariantsList);
    SetActive(clothesTopLevelList.get(), show && !showingVariantsList);
    if (!show) return;
    // Only a stage without amoebas is filled, so showing the tab again does not replace copies
    // that are wearing tried-on clothes.
    if (AmoebaGroupPresenter* stage = presenter.get(); stage && !stage->createdAmoebas)
        stage->PopulateFromPlayground(initialCentralAmoeba.get());
    UpdateCart();
}

void ClothesScreenOrganizer::SetSizes(float height, int size) {
    // The sizes are kept because the variants list takes them when an item is opened, and cart
    // buttons when the cart is rebuilt.
    buttonHeight = height;
    fontSize = size;
    if (ClothesTopLevelList* top = clothesTopLevelList.get()) top->SetButtonSizes(height, size);
    if (ClothesInventoryList* inventory = clothesInventoryList.get()) inventory->SetButtonSizes(height, size);
    for (const auto& entry : clothesCartButtons)
        if (ClothesCartButton* button = entry.get()) button->SetSizes(height, size);
}

void ClothesScreenOrganizer::AssignPlaygroundClothes() {
    // The store hands over the clothes at every purchase and on leaving; while its clothes tab
    // has not been shown, the stage holds no amoebas and no clothes were tried on.
    AmoebaGroupPresenter* stage = presenter.get();
    if (stage && stage->createdAmoebas) stage->AssignPlaygroundClothes();
}

void ClothesScreenOrganizer::Cleanup() {
    // Called on destruction too, when the manager or the stage may be gone already, so each is
    // tested on its own.
    if (ClothesManager* manager = ClothesManager::Manager()) manager->ClearAllSprites();
    if (AmoebaGroupPresenter* stage = presenter.get()) stage->Cleanup();
}

void ClothesScreenOrganizer::setEnableVialClicks(bool enable) {
    if (AmoebaGroupPresenter* stage = presenter.get()) stage->EnableVialClicks(enable);
}

// ---- Selection

void ClothesScreenOrganizer::SelectClothesAmoeba(AmoebaMaker* selectedAmoeba, bool repopulateInventory,
                                                 bool positionImmediately) {
    // Null means the current amoeba stays selected; callers use this to refresh the lists after
    // the clothes have changed.
    if (!selectedAmoeba) selectedAmoeba = currentAmoeba.get();
    currentAmoeba = engine::Ref<AmoebaMaker>(selectedAmoeba);
    if (AmoebaGroupPresenter* stage = presenter.get())
        stage->SelectAmoeba(selectedAmoeba, positionImmediately);
    if (ClothesVariantsList* variants = clothesVariantsList.get())
        variants->currentAmoeba = engine::Ref<AmoebaMaker>(selectedAmoeba);
    if (ClothesTopLevelList* top = clothesTopLevelList.get())
        top->currentAmoeba = engine::Ref<AmoebaMaker>(selectedAmoeba);
    // Repopulating is for calls made after clothes were put on, removed or bought. A mere change
    // of selection just tells the list who is selected.
    if (ClothesInventoryList* inventory = clothesInventoryList.get()) {
        if (repopulateInventory)
            inventory->setCurrentAmoeba(selectedAmoeba);
        else
            inventory->SetCurrentAmoebaWithoutRepopulate(selectedAmoeba);
    }
    // Entries of the selected amoeba cannot be pressed, because a press moves the variant to the
    // selected amoeba, which has it on already. Amoebas are compared by guid, not by pointer.
    for (const auto& entry : clothesCartButtons)
        if (ClothesCartButton* button = entry.get())
            button->setInteractable(!(selectedAmoeba && button->owningAmoeba() &&
                                      button->owningAmoeba()->guid == selectedAmoeba->guid));
}

// ---- From item to variant

void ClothesScreenOrganizer::OnTopLevelClothesButtonPressed(ClothesListButton* button, AmoebaMaker*) {
    if (!button || !button->Clothes()) return;
    showingVariantsList = true;
    if (ClothesVariantsList* variants = clothesVariantsList.get()) {
        // The previous item's rows go before the list is shown, and the sizes are set before the
        // new rows are made.
        variants->ClearAllButtons();
        variants->gameObject().SetActive(true);
        variants->SetButtonSizes(buttonHeight, fontSize);
        variants->PopulateList(button->Clothes());
    }
    SetActive(clothesTopLevelList.get(), false);
}

void ClothesScreenOrganizer::OnVariantsBackPressed(ClothesGeneralList*) {
    // The flag has to follow the visible list, since ShowOrganizer uses it to choose which one to
    // show.
    showingVariantsList = false;
    SetActive(clothesVariantsList.get(), false);
    SetActive(clothesTopLevelList.get(), true);
}

// ---- Trying on

void ClothesScreenOrganizer::ClothesVariantItemPressed(ClothesListButton* button, AmoebaMaker* amoeba) {
    if (!button) return;
    // This is the first half of trying on: it tells the stage that loading has begun.
    // ClothesVariantTextureCreated finishes the job when the picture exists.
    if (AmoebaGroupPresenter* stage = presenter.get())
        stage->StartedLoadingVariant(amoeba, button->Variant());
}

void ClothesScreenOrganizer::ClothesVariantTextureCreated(ClothesListButton* button, AmoebaMaker* amoeba) {
    ClothesInfo::ClothesVariant* variant = button ? button->Variant() : nullptr;
    if (!variant) return;
    // Pictures of other items are released here to keep memory down while browsing. Passing the
    // variant's own item spares the picture that is about to be worn.
    if (ClothesManager* manager = ClothesManager::Manager())
        manager->CleanupAllButTopLevelPreviewTextures(variant->clothes);
    AmoebaGroupPresenter* stage = presenter.get();
    if (!stage) return;
    stage->ShowVialBlocker(false, amoeba);
    // The cart is rebuilt only if the stage reports that the variant was taken up. The selection
    // and the total are refreshed either way.
    if (stage->FinishedLoadingVariant(amoeba, variant)) RepopulateCart();
    SelectClothesAmoeba(currentAmoeba.get(), true, false);
    UpdateCart();
}

void ClothesScreenOrganizer::VialCancelPressed(AmoebaGroupPresenter* stage, AmoebaMaker* amoeba) {
    if (stage) stage->UserRequestedCancel(amoeba);
}

// ---- Owned clothes

void ClothesScreenOrganizer::OnInventoryButtonPressed(ClothesInventoryListButton* button) {
    AmoebaMaker* selected = currentAmoeba.get();
    if (!button || !button->clothesInstance() || !selected) return;
    // The selected amoeba already wears this piece, so there is nothing to move.
    if (button->owningAmoebaGUID() == selected->guid) return;
    engine::Log::Info("Inventory pressed: " + button->clothesInstance()->FullClothesId());
    if (AmoebaGroupPresenter* stage = presenter.get())
        stage->AddBoughtClothesForAmoeba(selected->guid, button->clothesInstance(), true);
    // The cart is derived again from the stage in case putting on the owned piece affected the
    // variants being tried on.
    RepopulateCart();
    SelectClothesAmoeba(selected, true, false);
    UpdateCart();
}

void ClothesScreenOrganizer::OnInventoryDeleteButtonPressed(ClothesInventoryListButton* button) {
    ScreenBase* owner = OwningScreen();
    if (!button || !owner) return;
    DialogBox* dialog = owner->CreateDialogBox(
        owner, engine::StringFormat("Remove {0} from {1}?", button->Description(), button->AmoebaName()),
        "Yes", "No", true);
    ui::Button* yes = dialog ? dialog->buttonYes.get() : nullptr;
    if (!yes) return;
    const engine::Ref<ClothesScreenOrganizer> self(this);
    // The dialog is answered later, and by then the list may have been repopulated and the row
    // destroyed. Both references are checked again when "Yes" is pressed.
    const engine::Ref<ClothesInventoryListButton> row(button);
    yes->onClick.AddListener([self, row] {
        ClothesScreenOrganizer* organizer = self.get();
        ClothesInventoryListButton* pressed = row.get();
        if (!organizer || !pressed) return;
        if (AmoebaGroupPresenter* stage = organizer->presenter.get())
            stage->RemoveBoughtClothesForAmoeba(pressed->owningAmoebaGUID(), pressed->clothesInstance());
        organizer->RepopulateCart();
        // Selecting the same amoeba with repopulation makes the inventory reflect the removal.
        organizer->SelectClothesAmoeba(organizer->currentAmoeba.get(), true, false);
    });
}

// ---- Buying

void ClothesScreenOrganizer::OnBuyButtonPressed() {
    if (!HasCartItems()) return;
    // Loads still under way are cancelled before the cart is listed, so a piece that is not
    // finished does not become part of this purchase.
    if (AmoebaGroupPresenter* stage = presenter.get()) stage->CancelAllLoadingVariantsAndClothes();
    ScreenBase* owner = OwningScreen();
    ClothesConfirmPurchaseScreen* screen = nullptr;
    // An organizer that sits under no screen still gets its confirm screen, through the screen
    // manager.
    if (owner) {
        screen = owner->CreateActiveScreen<ClothesConfirmPurchaseScreen>(true);
    } else if (ScreenManager* screens = ScreenManager::Manager()) {
        screen = screens->CreateActiveScreen<ClothesConfirmPurchaseScreen>(ScreenManager::ScreenGroup::Normal,
                                                                           true);
    }
    if (!screen) return;
    for (const auto& entry : clothesCartButtons)
        if (ClothesCartButton* button = entry.get())
            screen->AddVariant(button->Variant(), button->owningAmoeba());
    // Nothing is bought yet. The confirm screen reports the answer through this event, and
    // DoPurchase returns at once on a refusal.
    screen->onResult.AddListener(*this, &ClothesScreenOrganizer::DoPurchase);
}

void ClothesScreenOrganizer::DoPurchase(bool purchase) {
    if (!purchase) return;
    // There is one entry per cart button, so a variant tried on by two amoebas is listed, and
    // bought, twice.
    std::vector<ClothesInfo::ClothesVariant*> variants;
    for (const auto& entry : clothesCartButtons)
        if (ClothesCartButton* button = entry.get()) variants.push_back(button->Variant());
    waitPanelShown_ = false;
    // The panel must be up before BuyClothes is called: a refusal on the device runs the callback
    // inside that call, and a panel shown afterwards would have nobody left to hide it.
    if (auto* store = dynamic_cast<StoreScreen*>(OwningScreen())) {
        store->ShowWaitPanel(purchasingMessage);
        waitPanelShown_ = true;
    }
    ClothesManager* manager = ClothesManager::Manager();
    // The backend may answer after the tab has been destroyed; the empty reference then ends the
    // matter.
    const engine::Ref<ClothesScreenOrganizer> self(this);
    auto done = [self](const std::vector<ClothesInfo::ClothesVariant*>& bought,
                       ClothesManager::BuyClothesStatus status, const std::string&) {
        if (ClothesScreenOrganizer* organizer = self.get()) organizer->PurchaseFinished(bought, status);
    };
    // Reporting through the same callback hides the wait panel and shows the error message, as for
    // any other failure.
    if (!manager) {
        done(variants, ClothesManager::BuyClothesStatus::Unknown, "");
        return;
    }
    manager->BuyClothes(variants, done);
}

std::string ClothesScreenOrganizer::PurchaseFailedMessage(ClothesManager::BuyClothesStatus status,
                                                          int variants) {
    switch (status) {
        case ClothesManager::BuyClothesStatus::NotEnoughCoins:
            // One variant reads "this item", and three read "these items".
            return engine::StringFormat("You do not have enough coins to purchase {0}.",
                                        variants == 1 ? "this item" : "these items");
        case ClothesManager::BuyClothesStatus::NoInternet:
            return "Please connect to the Internet and try again.";
        case ClothesManager::BuyClothesStatus::NotAuthenticated:
            return "You are still being authenticated. Please wait a moment and try again.";
        default:
            return "An unknown error occurred, please try again later.";
    }
}

std::string ClothesScreenOrganizer::PurchaseSucceededMessage(int entries) {
    // One entry gives "your item!", and three give "your items!".
    return engine::StringFormat("Successfully purchased your item{0}!", entries == 1 ? "" : "s");
}

void ClothesScreenOrganizer::PurchaseFinished(const std::vector<ClothesInfo::ClothesVariant*>& variants,
                                              ClothesManager::BuyClothesStatus status) {
    // The panel is hidden before any dialog appears. The flag keeps this from hiding a panel that
    // DoPurchase did not show.
    if (waitPanelShown_)
        if (auto* store = dynamic_cast<StoreScreen*>(OwningScreen())) store->HideWaitPanel();
    waitPanelShown_ = false;
    if (status == ClothesManager::BuyClothesStatus::Success) {
        FinalizeCartPurchase();
        return;
    }
    // A failed purchase leaves the cart and the tried-on clothes as they are, so the player can
    // try again.
    if (ScreenBase* owner = OwningScreen())
        owner->CreateSimpleDialogBox(owner, PurchaseFailedMessage(status, int(variants.size())));
}

void ClothesScreenOrganizer::FinalizeCartPurchase() {
    // Counted now, because the cart is already empty when the success message is written.
    const int n = NumCartItems();
    ScreenBase* owner = OwningScreen();
    // The stage works on copies. The owned clothes must reach the living amoebas, which are found
    // in the playground by the copy's guid.
    AmoebaPlayground* playground = owner ? owner->GetActiveScreen<AmoebaPlayground>() : nullptr;
    AmoebaGroupPresenter* stage = presenter.get();
    // The sub-orders read in the loop below come from this recalculation, so it has to run first.
    if (stage) stage->RecalculateAllClothesOrders();
    ClothesManager* manager = ClothesManager::Manager();
    std::vector<AmoebaMaker*> dressed;
    for (const auto& entry : clothesCartButtons) {
        ClothesCartButton* button = entry.get();
        if (!button || !manager) continue;
        AmoebaMaker* copy = button->owningAmoeba();
        const engine::Guid guid = copy ? copy->guid : engine::Guid();
        AmoebaMaker* live = playground ? playground->GetAmoebaWithGUID(guid) : nullptr;
        const int subOrder = stage ? stage->GetVariantSubOrder(button->Variant(), guid) : 0;
        if (!live) {
            // The backend has charged for it: it is kept, worn by nobody.
            engine::Log::Error("Could not find matching amoeba in playground with guid " + guid.ToString());
            manager->amoebaClothes.AddClothesVariant(button->Variant(), engine::Guid(), subOrder, false);
        } else {
            manager->amoebaClothes.AddClothesVariant(button->Variant(), guid, subOrder, false);
            // An amoeba that gets several pieces is listed once, so its clothes are reloaded once
            // and not per piece.
            if (std::find(dressed.begin(), dressed.end(), live) == dressed.end()) dressed.push_back(live);
        }
    }
    // Reloading waits until the whole cart has been added, so an amoeba with three new pieces
    // finds all three.
    for (AmoebaMaker* amoeba : dressed) amoeba->LoadWornClothesFromInventory();
    if (manager) manager->amoebaClothes.SaveToDisk();
    // The buttons go without their variants' sprites being cleared, unlike entries that are taken
    // out of the cart.
    for (const auto& entry : clothesCartButtons)
        if (ClothesCartButton* button = entry.get()) engine::Destroy(button->gameObject());
    clothesCartButtons.clear();
    if (stage) stage->RepopulateLastClothes();
    SelectClothesAmoeba(currentAmoeba.get(), true, false);
    UpdateCart();
    if (owner) owner->CreateSimpleDialogBox(owner, PurchaseSucceededMessage(n));
}

// ---- The cart

void ClothesScreenOrganizer::RepopulateCart() {
    AmoebaGroupPresenter* stage = presenter.get();
    if (!stage) return;
    // The old buttons are set aside for reuse. A moved-from vector has no guaranteed content,
    // hence the explicit clear.
    std::vector<engine::Ref<ClothesCartButton>> old = std::move(clothesCartButtons);
    clothesCartButtons.clear();
    ui::ScrollRect* scroll = clothesCartList.get();
    ui::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    engine::Transform* parent = content ? &content->transform() : &transform();
    // Detaching everything first leaves the content free for the new order, and buttons that are
    // not reused no longer take part in the layout.
    for (const auto& entry : old)
        if (ClothesCartButton* button = entry.get()) button->transform().SetParent(nullptr, false);
    AmoebaMaker* selected = stage->SelectedAmoeba();
    // The end is found by asking: a missing result means the index is past the last amoeba. An
    // amoeba with nothing unbought gives an empty list and is passed over.
    for (int index = 0;; ++index) {
        const auto variants = stage->GetAllUnboughtVariants(index);
        if (!variants) break;
        AmoebaMaker* amoeba = stage->GetAmoebaAtIndex(index);
        for (ClothesInfo::ClothesVariant* variant : *variants) {
            ClothesCartButton* button = nullptr;
            // A button is matched by variant alone, since its owner is set again below. If the old
            // buttons hold A and B and the stage now has A on two amoebas, the first A reuses a
            // button, the second gets a new one, and B is left over for removal.
            auto reuse = std::find_if(old.begin(), old.end(),
                                      [variant](const auto& e) { return e && e->Variant() == variant; });
            if (reuse != old.end()) {
                button = reuse->get();
                // Taking the button out of the old list keeps it from being reused twice and from
                // being destroyed at the end.
                old.erase(reuse);
            } else {
                engine::GameObject* object = engine::Templates::Instantiate(clothesCartButtonPrefab, parent);
                button = object ? object->GetComponent<ClothesCartButton>() : nullptr;
                if (!button) continue;
                object->SetActive(true);
                // Listeners are added to new buttons only. A reused button still has its own, and
                // a second set would handle each press twice.
                button->onClothesCartClicked.AddListener(*this, &ClothesScreenOrganizer::OnCartEntryClicked);
                button->onClothesCartDelete.AddListener(*this, &ClothesScreenOrganizer::OnCartEntryDelete);
            }
            button->setInteractable(!(selected && amoeba && selected->guid == amoeba->guid));
            button->setOwningAmoeba(amoeba);
            button->setVariant(variant);
            button->SetSizes(buttonHeight, fontSize);
            button->transform().SetParent(parent, false);
            // Moving each button to the end in turn makes the order on screen follow the order of
            // amoebas and their variants.
            button->transform().SetAsLastSibling();
            clothesCartButtons.emplace_back(button);
        }
    }
    // This runs after the new cart is complete, because the sprite check below looks for other
    // users of the variant in clothesCartButtons.
    for (const auto& entry : old)
        if (ClothesCartButton* button = entry.get()) {
            ClearVariantSpriteIfNotInCart(button);
            engine::Destroy(button->gameObject());
        }
}

void ClothesScreenOrganizer::ClearVariantSpriteIfNotInCart(ClothesCartButton* button) {
    if (!button || !button->Variant()) return;
    // One variant can be in the cart for several amoebas and its sprite is shared between them, so
    // it is released with the last one. The button itself is skipped, so it does not matter
    // whether it is still in the list.
    for (const auto& entry : clothesCartButtons)
        if (ClothesCartButton* other = entry.get();
            other && other != button && other->Variant() == button->Variant())
            return;
    button->Variant()->ClearVariantSprite();
}

void ClothesScreenOrganizer::UpdateCart() {
    if (ui::Button* buy = buyButton.get()) buy->setInteractable(true);
    int64_t total = 0;
    for (const auto& entry : clothesCartButtons)
        if (ClothesCartButton* button = entry.get()) total += button->VariantCost();
    // With nothing to pay, the price reads "Empty" and the buy button is disabled, though it stays
    // visible.
    if (total < 1) {
        setCurrentCostString("Empty");
        if (ui::Button* buy = buyButton.get()) buy->setInteractable(false);
    } else {
        setCurrentCostString(InventoryManager::CoinsString(total, false));
    }
    // Owners are added to whatever the list already holds, each one once, so an amoeba with two
    // cart entries is passed to the stage a single time.
    for (const auto& entry : clothesCartButtons)
        if (ClothesCartButton* button = entry.get())
            if (AmoebaMaker* owner = button->owningAmoeba();
                owner && std::find(amoebasToShow.begin(), amoebasToShow.end(), owner) == amoebasToShow.end())
                amoebasToShow.push_back(owner);
    if (AmoebaGroupPresenter* stage = presenter.get()) stage->ShowVialCoins(amoebasToShow);
    // Emptied after use, so that the next update does not show coins for amoebas that have since
    // left the cart.
    amoebasToShow.clear();
    if (engine::GameObject* container = clothesCartContainer.get(); container && clothesCartList)
        container->SetActive(HasCartItems());
}

std::string ClothesScreenOrganizer::CurrentCostString() const {
    const ui::Text* price = cartPriceText.get();
    return price ? price->text() : std::string();
}

void ClothesScreenOrganizer::setCurrentCostString(const std::string& cost) {
    // Only an empty string hides the button and the price; the word "Empty" is ordinary text here
    // and keeps both on screen.
    SetActive(buyButton.get(), !cost.empty());
    if (ui::Text* price = cartPriceText.get()) {
        price->setText(cost);
        price->gameObject().SetActive(!cost.empty());
    }
}

void ClothesScreenOrganizer::OnCartEntryClicked(ClothesCartButton* entry) {
    AmoebaMaker* selected = currentAmoeba.get();
    AmoebaGroupPresenter* stage = presenter.get();
    if (!entry || !selected || !stage) return;
    AmoebaMaker* owner = entry->owningAmoeba();
    // The stage already has the variant on this amoeba, so moving it would change nothing.
    if (owner && owner->guid == selected->guid) return;
    // The variant is moved, not copied: it comes off its former owner before the selected amoeba
    // gets it, so the rebuilt cart does not charge for both.
    if (owner) stage->RemoveTemporaryVariantForAmoeba(owner->guid, entry->Variant());
    stage->AddTemporaryVariantForAmoeba(selected, entry->Variant());
    RepopulateCart();
    SelectClothesAmoeba(selected, true, false);
    UpdateCart();
}

void ClothesScreenOrganizer::OnCartEntryDelete(ClothesCartButton* entry) {
    ScreenBase* owner = OwningScreen();
    if (!entry || !owner || !entry->Variant()) return;
    DialogBox* dialog = owner->CreateDialogBox(
        owner,
        engine::StringFormat("Remove {0} worn by {1} from your cart?", entry->Variant()->variantDescription,
                             TraitsName(entry->owningAmoeba())),
        "Yes", "No", true);
    ui::Button* yes = dialog ? dialog->buttonYes.get() : nullptr;
    if (!yes) return;
    // The cart may be rebuilt, or the tab closed, while the question is open, so the handler holds
    // references and tests them when it runs.
    const engine::Ref<ClothesScreenOrganizer> self(this);
    const engine::Ref<ClothesCartButton> removed(entry);
    yes->onClick.AddListener([self, removed] {
        ClothesScreenOrganizer* organizer = self.get();
        ClothesCartButton* button = removed.get();
        if (!organizer || !button) return;
        // The stage gives up the variant first; otherwise the next RepopulateCart would bring the
        // entry back.
        if (AmoebaGroupPresenter* stage = organizer->presenter.get())
            if (AmoebaMaker* amoeba = button->owningAmoeba())
                stage->RemoveTemporaryVariantForAmoeba(amoeba->guid, button->Variant());
        // A single entry is taken out directly, without a rebuild. The sprite check follows while
        // the button can still be asked for its variant, and destroying it comes after that.
        std::erase_if(organizer->clothesCartButtons, [button](const auto& e) { return e.get() == button; });
        organizer->ClearVariantSpriteIfNotInCart(button);
        engine::Destroy(button->gameObject());
        organizer->SelectClothesAmoeba(organizer->currentAmoeba.get(), true, false);
        organizer->UpdateCart();
    });
}
