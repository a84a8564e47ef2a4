#pragma once
// The store. This is the minimal form (a titled placeholder that the back key closes); the
// economy subsystem's store replaces it in place.

#include <string>

#include "base/shell/screens/screen_base.h"

class StoreScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "StoreScreen";
    // Selects the item with that SKU once the lists are filled; there are no lists in this form.
    void SelectButtonWithSKU(const std::string&, bool) {}

    enum class StoreCategory { Digital = 0, Merchandise = 1, Clothes = 2 };
    // The category on show, and the merchandise-only view; this form keeps them without lists.
    StoreCategory currentStoreCategory = StoreCategory::Digital;
    bool merchandiseOnly = false;
    void ShowMerchandiseOnly(bool show) { merchandiseOnly = show; }

    void Update() override;

    // Registers the template TemplateName: the screen on a titled placeholder panel.
    static void RegisterTemplate();
};
