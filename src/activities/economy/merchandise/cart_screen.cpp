/*
 * Shows the lines of the shop's cart as rows and lets the player delete them after a Yes/No
 * question. Repopulate clears the list and builds one row per cart line; each row gets a plain
 * pointer to its line, which the ShopifyManager keeps, and fills in its own picture and texts in
 * Start. A delete press goes through OnDeleteButtonPressed and the dialog to DeleteCartEntry,
 * which reports the event, removes the line and calls Repopulate again. That rebuild is essential
 * after a change to the cart, because it replaces the rows' pointers and refreshes the total.
 */
#include "activities/economy/merchandise/cart_screen.h"

#include <map>

#include "activities/economy/inventory_item.h"
#include "activities/economy/inventory_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/layout_element.h"

namespace ui = engine::ui;

namespace {

void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

}  // namespace

// ---- A row

void CartListEntry::SetHeight(float height) {
    if (ui::LayoutElement* layout = GetComponent<ui::LayoutElement>()) {
        // Preferred and minimum height get the same value, so the layout can't squeeze rows when
        // many share the list.
        layout->setPreferredHeight(height);
        layout->setMinHeight(height);
    }
}

// Relies on Repopulate having set cartEntry before Start runs. A row without a line keeps the
// texts of its template.
void CartListEntry::Start() {
    const ShopifyManager::CartEntry* line = cartEntry;
    if (!line) return;
    if (ui::Image* picture = previewImage.get()) {
        picture->sprite = line->Sprite();
        // A line whose picture isn't there yet hides the image, and Update brings it back once a
        // sprite arrives.
        picture->gameObject().SetActive(picture->sprite != nullptr);
    }
    if (ui::Text* text = title.get()) text->setText(line->TitleString());
    const std::string options = line->OptionsString();
    ui::Text* first = description1.get();
    ui::Text* second = description2.get();
    // With options the first description holds them and the second the price. Without options the
    // price moves up and the second is blanked, so no template text remains.
    if (!options.empty()) {
        if (first) first->setText(options);
        if (second) second->setText(line->TotalPriceString());
    } else {
        if (first) first->setText(line->TotalPriceString());
        if (second) second->setText("");
    }
}

void CartListEntry::Update() {
    const ShopifyManager::CartEntry* line = cartEntry;
    ui::Image* picture = previewImage.get();
    if (!line || !picture) return;
    // Checked each frame: there is nothing to do once a sprite is showing, or while the line still
    // has none.
    if ((picture->sprite && picture->gameObject().activeSelf()) || !line->Sprite()) return;
    picture->sprite = line->Sprite();
    picture->gameObject().SetActive(true);
}

// ---- The screen

void CartScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    if (ui::Button* close = closeButton.get())
        close->onClick.AddListener(*this, &CartScreen::CloseButtonPressed);
    if (ui::Button* checkout = checkoutButton.get())
        checkout->onClick.AddListener(*this, &CartScreen::CheckoutButtonPressed);
}

void CartScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    Repopulate();
}

void CartScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The topmost test keeps a Back press meant for a screen above this one from closing the cart
    // as well.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) CloseButtonPressed();
}

void CartScreen::CloseButtonPressed() {
    PopScreen(nullptr, false);
}

void CartScreen::Repopulate() {
    ui::ScrollRect* view = cartList.get();
    ui::RectTransform* content = view ? view->content.get() : nullptr;
    if (content) {
        engine::Transform& parent = content->transform();
        // Destruction is immediate, so each removal shifts the children behind it. Counting down,
        // with three rows 2, 1, 0, keeps the remaining indices valid, and the old rows are gone
        // before new ones are added.
        for (int i = parent.childCount() - 1; i >= 0; --i)
            if (engine::Transform* child = parent.GetChild(i)) engine::DestroyImmediate(child->gameObject());
    }
    ShopifyManager* shop = ShopifyManager::Manager();
    // The old rows are already cleared at this point, so deleting the last line ends here with an
    // empty list and no checkout button.
    if (!shop || shop->GetAllCartEntries().empty()) {
        SetShown(checkoutButton.get(), false);
        if (ui::Text* total = totalPrice.get()) total->setText("Empty");
        return;
    }
    SetShown(checkoutButton.get(), true);
    if (ui::Text* total = totalPrice.get())
        total->setText(InventoryManager::RealWorldCostString(shop->TotalPrice().ToDouble()));
    // Row height is a fraction of the screen height: 1920 pixels times 0.26667 gives about 512.
    const float height = static_cast<float>(CameraManager::screenHeight()) * cartListEntryHeight;
    for (const auto& line : shop->GetAllCartEntries()) {
        engine::GameObject* object =
            engine::Templates::Instantiate(cartListEntryPrefab, content ? &content->transform() : nullptr);
        CartListEntry* row = object ? object->GetComponent<CartListEntry>() : nullptr;
        if (!row) continue;
        row->cartEntry = line.get();
        if (ui::Button* remove = row->deleteButton.get()) {
            // The listener holds a Ref instead of a plain pointer because rows are destroyed on
            // every rebuild; OnDeleteButtonPressed accepts null.
            engine::Ref<CartListEntry> held(*row);
            remove->onClick.AddListener(
                *this, [held](CartScreen& screen) { screen.OnDeleteButtonPressed(held.get()); });
        }
        row->SetHeight(height);
    }
}

std::string CartScreen::DeleteQuestion(const std::string& titleString) {
    return "Delete the item \"" + titleString + "\"?";
}

void CartScreen::OnDeleteButtonPressed(CartListEntry* entry) {
    if (!entry || !entry->cartEntry || launchingCheckout) return;
    DialogBox* dialog =
        CreateDialogBox(this, DeleteQuestion(entry->cartEntry->TitleString()), "Yes", "No", true);
    if (!dialog) return;
    ui::Button* yes = dialog->buttonYes.get();
    if (!yes) return;
    // The question stays open for a while, so the row is looked up again when Yes is pressed, and
    // its line is read only then. As the rebuild starts from the dialog's button, the row's own
    // delete button is not destroyed inside its own click.
    engine::Ref<CartListEntry> held(*entry);
    yes->onClick.AddListener(*this, [held](CartScreen& screen) {
        if (CartListEntry* row = held.get()) screen.DeleteCartEntry(row->cartEntry);
    });
}

void CartScreen::DeleteCartEntry(ShopifyManager::CartEntry* cartEntry) {
    ShopifyManager* shop = ShopifyManager::Manager();
    if (!shop || !cartEntry) return;
    const InventoryItem* item = cartEntry->merchandise ? cartEntry->merchandise->inventoryItem : nullptr;
    // The title, price and currency are read from the line before it is deleted, as the pointer
    // must not be used afterwards. A line without an inventory item reports a price of 0.0 and the
    // shop's currency.
    const std::map<std::string, engine::AnalyticsValue> parameters = {
        {"ParameterItemName", cartEntry->TitleString()},
        {"ParameterPrice", item ? item->realWorldCost : 0.0},
        {"ParameterCurrency", item ? item->currencyCode() : shop->MerchandiseISOCurrencyCode()}};
    AmoebaAnalytics::CustomEvent("EventRemoveFromCart", &parameters);
    shop->DeleteCartEntry(cartEntry);
    Repopulate();
}
