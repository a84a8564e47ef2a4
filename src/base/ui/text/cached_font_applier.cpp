/*
 * Has the asset manager style the text on this object; if either is absent, the font stays
 * unchanged.
 */
#include "base/ui/text/cached_font_applier.h"

#include "engine/core/game_object.h"

void CachedFontApplier::Awake() {
    auto* text = gameObject().GetComponent<engine::ui::Text>();
    AssetManager* assets = AssetManager::Manager();
    if (text && assets) assets->ApplyFont(*text, fontType);
}
