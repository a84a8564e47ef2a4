/*
 * Fills function slots through which the pond, the playground and the upload queue reach the
 * inventory manager. The slots that need the manager look it up when they are called, so Connect
 * can run before one exists. A purchase also needs answers coming back: the pond's callbacks are
 * wrapped in an object that the inventory manager reports to, and a static list owns that object
 * while the purchase runs.
 */
#include "startup/economy_links.h"

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"

#include "activities/economy/badges/badge_list.h"
#include "activities/economy/inventory_manager.h"
#include "activities/online/remote_update_manager.h"
#include "world/enclosure/pond_links.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/home_screen_links.h"
#include "world/playground/playground_links.h"

namespace {

PondCatalogueItem PondItem(const InventoryItem& item) {
    return {item.sku, item.title, item.coinsCost};
}

// The pond's answers for one purchase, kept until the purchase has ended.
class PondPurchase : public InventoryManager::BuyItemWorkflow {
public:
    explicit PondPurchase(PondLinks::BuyAnswers answers) : answers_(std::move(answers)) {}
    // Set before an answer is called, and read when the next purchase starts to pick the objects
    // to drop.
    bool done = false;

    void BuyItemSucceeded(InventoryItem& item, InventoryManager::Instance newInstance,
                          const std::string&) override {
        done = true;
        // A success without a new instance is still answered, with a default Guid in place of the
        // instance's.
        if (answers_.succeeded)
            answers_.succeeded(PondItem(item), newInstance ? newInstance->guid : engine::Guid());
    }
    void BuyItemFailed(InventoryItem& item, const std::string& reason) override {
        done = true;
        if (answers_.failed) answers_.failed(PondItem(item), reason);
    }
    void BuyItemCancelledByUser(InventoryItem& item) override {
        done = true;
        if (answers_.cancelled) answers_.cancelled(PondItem(item));
    }

private:
    PondLinks::BuyAnswers answers_;
};

// Owns the purchases by pointer, so a growing vector does not move an object that the inventory
// manager holds a reference to.
std::vector<std::unique_ptr<PondPurchase>>& PondPurchases() {
    static std::vector<std::unique_ptr<PondPurchase>> purchases;
    return purchases;
}

// The home screen's badges panel holds the badge list in place of its plain text.
void ConnectBadgesPanel() {
    // The template is registered first because the hook below instantiates the list by this name.
    BadgeList::RegisterTemplates();
    HomeScreenLinks::buildBadgesPanel = [](AmoebaHomeScreen& screen) {
        engine::ui::RectTransform* panel = screen.badgesList.get();
        if (!panel) return;
        // The plain text is only switched off and stays in the panel; a panel without such a child
        // simply gets the list.
        if (engine::Transform* text = panel->transform().Find("Text")) text->gameObject().SetActive(false);
        engine::Templates::Instantiate(BadgeList::TemplateName, &panel->transform());
    };
}

}  // namespace

void EconomyLinksConnector::Connect() {
    // Purchases an earlier run left waiting answer to nothing of this one.
    PondPurchases().clear();
    ConnectBadgesPanel();
    PondLinks::hasFreeEnclosure = [] {
        InventoryManager* inventory = InventoryManager::Manager();
        return inventory && inventory->HasFreeEnclosure();
    };
    PondLinks::getInventoryItemBySKU = [](const std::string& sku) -> std::optional<PondCatalogueItem> {
        InventoryManager* inventory = InventoryManager::Manager();
        const InventoryItem* item = inventory ? inventory->GetInventoryItemBySKU(sku) : nullptr;
        // An unknown SKU and an absent manager look the same to the caller: both come back as
        // nullopt.
        if (!item) return std::nullopt;
        return PondItem(*item);
    };
    PondLinks::isCataloguePopulated = [] {
        InventoryManager* inventory = InventoryManager::Manager();
        return inventory && inventory->IsPopulated();
    };
    PondLinks::startBuyItemWorkflow = [](const PondCatalogueItem& chosen, PondLinks::BuyAnswers answers) {
        InventoryManager* inventory = InventoryManager::Manager();
        // The item is looked up again by SKU, so the purchase runs on the inventory's own item and
        // not on the title or cost the pond passed in.
        InventoryItem* item = inventory ? inventory->GetInventoryItemBySKU(chosen.sku) : nullptr;
        if (!item) {
            // No purchase object exists yet at this point, so the failure is answered directly,
            // with the item the pond sent.
            if (answers.failed) answers.failed(chosen, "This item is not in the store.");
            return;
        }
        auto& purchases = PondPurchases();
        // Ended purchases are dropped here, when the next one starts; those still waiting for an
        // answer are kept.
        std::erase_if(purchases,
                      [](const std::unique_ptr<PondPurchase>& purchase) { return purchase->done; });
        purchases.push_back(std::make_unique<PondPurchase>(std::move(answers)));
        inventory->StartBuyItemWorkflow(nullptr, *purchases.back(), *item);
    };
    PlaygroundLinks::itemTutorialText = [](const std::string& sku) -> std::optional<std::string> {
        InventoryManager* inventory = InventoryManager::Manager();
        const InventoryItem* item = inventory ? inventory->GetInventoryItemBySKU(sku) : nullptr;
        if (!item) return std::nullopt;
        return item->tutorialText;
    };
    PlaygroundLinks::itemSprite = [](const std::string& sku,
                                     bool alternative) -> std::shared_ptr<engine::Sprite> {
        InventoryManager* inventory = InventoryManager::Manager();
        InventoryItem* item = inventory ? inventory->GetInventoryItemBySKU(sku) : nullptr;
        return item ? item->CreateSprite(alternative) : nullptr;
    };
    RemoteUpdateManager::inventoryDeletedOnServer = [](const engine::Guid& guid,
                                                       engine::DateTime updateTime) {
        if (InventoryManager* inventory = InventoryManager::Manager())
            inventory->InventoryItemDeletedOnServer(guid, updateTime);
    };
}
