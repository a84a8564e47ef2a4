/*
 * Gives popup elements their links upward, their text style and a way to warm templates. A link is
 * searched at first use and then kept, so an element moved to another parent holds the old one
 * until a setter replaces it, or clears it with null for a new search. Text sizes come from the
 * asset manager if it knows the role, otherwise from a fraction of the screen height.
 */
#include "base/ui/popup/info_popup_element.h"

#include <cmath>

#include "base/shell/input/camera_manager.h"
#include "base/ui/popup/info_column.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/popup/info_row.h"
#include "engine/core/engine.h"
#include "engine/core/templates.h"

InfoPopupPanel* InfoPopupElement::parentPanel() {
    if (!_parentPanel) _parentPanel = GetComponentInParent<InfoPopupPanel>(true);
    return _parentPanel.get();
}

InfoColumn* InfoPopupElement::owningColumn() {
    // The search includes the element's own object, so a column asked for its owning column gets
    // itself.
    if (!_owningColumn) _owningColumn = GetComponentInParent<InfoColumn>(true);
    return _owningColumn.get();
}

InfoRow* InfoPopupElement::owningRow() {
    if (!_owningRow) _owningRow = GetComponentInParent<InfoRow>(true);
    return _owningRow.get();
}

void InfoPopupElement::setParentPanel(InfoPopupPanel* panel) {
    _parentPanel = panel;
}
void InfoPopupElement::setOwningColumn(InfoColumn* column) {
    _owningColumn = column;
}
void InfoPopupElement::setOwningRow(InfoRow* row) {
    _owningRow = row;
}

engine::Color InfoPopupElement::TextColor() {
    InfoPopupPanel* panel = parentPanel();
    return panel ? panel->TextColor() : engine::Color::white();
}

void InfoPopupElement::PreloadPrefabs(const std::vector<std::string>& prefabs) {
    for (const std::string& prefab : prefabs) {
        engine::GameObject* instance = engine::Templates::Instantiate(prefab, &transform());
        if (!instance) continue;
        if (auto* element = instance->GetComponent<InfoPopupElement>()) element->Preload();
        // Destroyed at once, so that the instance does not stay among the children that a layout
        // counts.
        engine::DestroyImmediate(*instance);
    }
}

namespace {
// The shell's default text styles (AssetManager::DefaultFontDefinitions), by their height.
float DefaultFontFrac(AssetManager::FontType type) {
    switch (type) {
        case AssetManager::FontType::Title:
            return 0.05f;
        case AssetManager::FontType::Content:
            return 0.035f;
        case AssetManager::FontType::SubContent:
            return 0.028f;
        case AssetManager::FontType::Button:
            return 0.04f;
    }
    return 0.035f;
}
}  // namespace

float InfoPopupElement::FontScreenHeight(FontType type) {
    if (AssetManager* assets = AssetManager::Manager())
        if (assets->GetFontInfo(type)) return assets->FontTypeScreenHeight(type);
    // Rounded to whole pixels: Content on a 1080-pixel screen is 0.035 * 1080 = 37.8, so 38.
    return std::round(DefaultFontFrac(type) * float(CameraManager::screenHeight()));
}

void InfoPopupElement::ApplyFont(engine::ui::Text& text, FontType type) {
    if (AssetManager* assets = AssetManager::Manager()) {
        if (assets->GetFontInfo(type)) {
            assets->ApplyFont(text, type);
            return;
        }
    }
    // Best fit would choose a size of its own, so it is switched off for the fixed size to count.
    text.resizeTextForBestFit = false;
    text.fontSize = int(FontScreenHeight(type));
}
