#pragma once
// The designer screen of a catalogue item that is sold unchanged: its option lists come from the
// online shop (none while no shop is connected, so the screen shows the no-options message), a
// details button opens the item's page on the shop, and the back key closes the details first.

#include <string>

#include "activities/economy/merchandise/merchandise_amoeba_general_screen.h"
#include "activities/economy/shopify_manager.h"

class MerchandiseStaticItemScreen : public MerchandiseAmoebaGeneralScreen {
public:
    static constexpr const char* TemplateName = "MerchandiseStaticItemScreen";
    static constexpr const char* cacheTagPrefix = "MerchandiseStaticItemScreen-";

    std::string itemSKU;
    engine::Ref<engine::ui::Text> screenTitle;
    engine::Ref<engine::ui::Text> noPreviewText;
    engine::Ref<engine::ui::Button> detailsButton;
    // The text of the details page's template.
    std::string detailsHTMLAsset;
    engine::Ref<engine::ui::RectTransform> webViewPosition;
    engine::Ref<engine::ui::RectTransform> detailsOverlay;
    bool populated = false;
    ShopifyManager::Merchandise* merchandise = nullptr;
    std::string cacheTag;
    std::string onlineStoreURL;
    std::string descriptionHtmlTemplate;
    std::string descriptionHtml;

    bool AddCurrentItemToCart() override { return false; }
    void SelectEntry(MerchandiseOptionsListEntry* entry, bool fromUserPress) override;
    std::string GetOptionsString() override;

    void OnDetailsButtonPressed();
    void HideWebView();
    void ShowPreview();
    void ShowLoading();
    void ShowNoPreview();
    // Nothing binds a shop's item to the screen.
    void PopulateIfRequired() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void RegisterTemplate();

private:
    std::string ItemName() const;
    void ShowOnly(engine::Component* shown);
};
