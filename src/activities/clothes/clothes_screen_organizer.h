#pragma once
// The clothes part of the store: the top-level list of clothes items, the variants list of the
// open item and the inventory of owned clothes, the stage of vials where variants are tried on
// copies of the playground's amoebas, and the cart of try-ons with its cost and buy button. The
// buy button confirms the whole cart and buys it with coins; leaving the store hands the
// arrangement of bought clothes back to the playground's amoebas.
//
// The store screen shows it while its Clothes tab is displayed, passes its lists' row height and
// font size, routes its buy button here and, on leaving, calls AssignPlaygroundClothes and then
// Cleanup. Hiding it keeps the cart, the try-ons and the open list.

#include <string>
#include <vector>

#include "activities/clothes/amoeba_group_presenter.h"
#include "activities/clothes/clothes_cart_button.h"
#include "activities/clothes/clothes_general_list.h"
#include "activities/clothes/clothes_inventory_list.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/economy/store/store_clothes_part.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "world/amoeba/body/amoeba_object.h"

class ScreenBase;

class ClothesScreenOrganizer : public AmoebaObject, public StoreClothesPart {
public:
    static constexpr const char* purchasingMessage = "Purchasing...";

    engine::Ref<AmoebaGroupPresenter> presenter;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Text> cartPriceText;
    std::string clothesCartButtonPrefab;
    engine::Ref<engine::ui::ScrollRect> clothesCartList;
    engine::Ref<engine::GameObject> clothesCartContainer;
    std::vector<engine::Ref<ClothesCartButton>> clothesCartButtons;
    engine::Ref<engine::GameObject> clothesAndVariantsContainer;
    engine::Ref<ClothesVariantsList> clothesVariantsList;
    engine::Ref<ClothesTopLevelList> clothesTopLevelList;
    engine::Ref<ClothesInventoryList> clothesInventoryList;
    engine::Ref<AmoebaMaker> initialCentralAmoeba;
    float buttonHeight = 80.0f;
    int fontSize = 10;
    bool showingVariantsList = false;
    engine::Ref<AmoebaMaker> currentAmoeba;
    std::vector<AmoebaMaker*> amoebasToShow;

    // ---- For the store screen
    engine::ui::Button* CartBuyButton() const override { return buyButton.get(); }
    void ShowOrganizer(bool show) override;
    void SetSizes(float height, int size) override;
    bool HasCartItems() const { return !clothesCartButtons.empty(); }
    int NumCartItems() const override { return int(clothesCartButtons.size()); }
    void OnBuyButtonPressed() override;
    void AssignPlaygroundClothes() override;
    void Cleanup() override;
    void setEnableVialClicks(bool enable) override;

    // ---- Handlers
    void OnTopLevelClothesButtonPressed(ClothesListButton* button, AmoebaMaker* amoeba);
    void ClothesVariantItemPressed(ClothesListButton* button, AmoebaMaker* amoeba);
    void ClothesVariantTextureCreated(ClothesListButton* button, AmoebaMaker* amoeba);
    void VialCancelPressed(AmoebaGroupPresenter* stage, AmoebaMaker* amoeba);
    void OnInventoryButtonPressed(ClothesInventoryListButton* button);
    void OnInventoryDeleteButtonPressed(ClothesInventoryListButton* button);
    void OnVariantsBackPressed(ClothesGeneralList* list);
    void SelectClothesAmoeba(AmoebaMaker* selectedAmoeba, bool repopulateInventory, bool positionImmediately);
    void DoPurchase(bool purchase);
    void PurchaseFinished(const std::vector<ClothesInfo::ClothesVariant*>& variants,
                          ClothesManager::BuyClothesStatus status);
    void FinalizeCartPurchase();

    // ---- The cart
    void RepopulateCart();
    void UpdateCart();
    std::string CurrentCostString() const;
    void setCurrentCostString(const std::string& cost);
    void ClearVariantSpriteIfNotInCart(ClothesCartButton* button);
    void OnCartEntryClicked(ClothesCartButton* entry);
    void OnCartEntryDelete(ClothesCartButton* entry);

    // The player's notices.
    static std::string PurchaseFailedMessage(ClothesManager::BuyClothesStatus status, int variants);
    static std::string PurchaseSucceededMessage(int entries);

    ScreenBase* OwningScreen() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool started_ = false;
    bool waitPanelShown_ = false;
};
