#pragma once
// The variant picker: one card per variant of an item (title, price, picture) side by side in a
// horizontal scroll view, centred when they do not fill it. A card's press asks the store to
// confirm that variant's purchase; the confirmation closes the picker.

#include <string>
#include <vector>

#include "activities/economy/inventory_item.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

class StoreScreen;

// One card of the picker.
class StoreItemSelectionEntry : public engine::Component {
public:
    static constexpr const char* TemplateName = "StoreItemSelectionEntry";

    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> titleText, costText;
    engine::Ref<engine::ui::Button> button;

    InventoryItem* item() const { return item_; }
    void setItem(InventoryItem* variant) {
        item_ = variant;
        Populate();
    }
    void Populate();

private:
    InventoryItem* item_ = nullptr;
};

class StoreItemSelectionScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "StoreItemSelectionScreen";

    float entryWidthFrac = 0.3f;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::Button> cancelButton;
    std::string cardTemplate = StoreItemSelectionEntry::TemplateName;
    engine::Ref<StoreScreen> storeScreen;
    std::vector<engine::Ref<StoreItemSelectionEntry>> entries;

    InventoryItem* item() const { return item_; }
    // Fills the screen with the item's variants.
    void setItem(InventoryItem* item);
    float EntryWidth() const;
    void CenterEntries();
    // The side padding that centres `cards` cards of `entryWidth` in a frame `width` wide.
    static int CenteringPadding(int cards, float entryWidth, float width);
    void OnItemSelected(InventoryItem* variant);
    void OnCancelButtonPressed();

    void Awake() override;
    void Update() override;

    // Registers the templates TemplateName and StoreItemSelectionEntry::TemplateName.
    static void RegisterTemplate();

private:
    InventoryItem* item_ = nullptr;
    std::string titleFormat;
    engine::Vector2 lastSize{-1.0f};
};
