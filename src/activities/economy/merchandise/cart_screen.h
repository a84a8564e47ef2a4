#pragma once
// The merchandise cart: one row per cart line with its picture, title, options and price, the
// cart's total ("Empty" without lines), a delete button per row (asked first) and a checkout
// button shown only when the cart has lines. The checkout belongs to the online shop, which the
// game does not connect to: the button does nothing.

#include <string>

#include "activities/economy/shopify_manager.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

// One row of the cart.
class CartListEntry : public engine::Component {
public:
    ShopifyManager::CartEntry* cartEntry = nullptr;
    engine::Ref<engine::ui::Image> previewImage;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> description1;
    engine::Ref<engine::ui::Text> description2;
    engine::Ref<engine::ui::Button> deleteButton;

    void SetHeight(float height);

    void Start() override;
    void Update() override;
};

class CartScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "CartScreen";
    static constexpr const char* RowTemplateName = "CartListEntry";
    static constexpr float cartListEntryHeight = 0.26667f;

    engine::Ref<engine::ui::ScrollRect> cartList;
    std::string cartListEntryPrefab = RowTemplateName;
    engine::Ref<engine::ui::Button> checkoutButton;
    engine::Ref<engine::ui::Text> totalPrice;
    engine::Ref<engine::ui::Button> closeButton;
    // Never set: a checkout under way would keep delete presses out.
    bool launchingCheckout = false;

    void Repopulate();
    void CloseButtonPressed();
    void OnDeleteButtonPressed(CartListEntry* entry);
    void DeleteCartEntry(ShopifyManager::CartEntry* cartEntry);
    void CheckoutButtonPressed() {}
    void DoCheckoutButtonPressed() {}
    // The question asked before a line is deleted.
    static std::string DeleteQuestion(const std::string& titleString);

    void Awake() override;
    void Start() override;
    void Update() override;
    static void RegisterTemplate();
};
