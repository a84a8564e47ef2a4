#pragma once
// Applies one of the shell's cached text styles to the text on its object, once, when created.

#include "base/shell/managers/asset_manager.h"
#include "engine/core/component.h"

class CachedFontApplier : public engine::Component {
public:
    AssetManager::FontType fontType = AssetManager::FontType::Content;

    void Awake() override;
};
