#pragma once
// Base of everything a code-built popup holds (rows, columns, texts, buttons, images, bars,
// spacers). Each element finds its panel, column and row above it once and keeps them; sizes are
// fractions of the screen and the measured sizes of texts, written into its layout element.

#include <string>
#include <vector>

#include "base/shell/managers/asset_manager.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/ui/text.h"

class InfoPopupPanel;
class InfoColumn;
class InfoRow;

class InfoPopupElement : public engine::Component {
public:
    using FontType = AssetManager::FontType;

    InfoPopupPanel* parentPanel();
    InfoColumn* owningColumn();
    InfoRow* owningRow();
    void setParentPanel(InfoPopupPanel* panel);
    void setOwningColumn(InfoColumn* column);
    void setOwningRow(InfoRow* row);

    // The panel's text colour, white without a panel.
    engine::Color TextColor();

    virtual void Preload() {}
    // Makes one instance of each template under this element, warms it and destroys it.
    void PreloadPrefabs(const std::vector<std::string>& prefabs);

    // The nearest component of type T on the object or above it; with `includeInactive` switched
    // off objects count too.
    template <class T>
    static T* GetComponentInParent(const engine::Component& start, bool includeInactive) {
        return start.gameObject().GetComponentInParent<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive) const {
        return gameObject().GetComponentInParent<T>(includeInactive);
    }

    // The pixel size of a text role and its application to a text, through the asset manager;
    // without one, the shell's default fractions of the screen height.
    static float FontScreenHeight(FontType type);
    static void ApplyFont(engine::ui::Text& text, FontType type);

private:
    engine::Ref<InfoPopupPanel> _parentPanel;
    engine::Ref<InfoColumn> _owningColumn;
    engine::Ref<InfoRow> _owningRow;
};
