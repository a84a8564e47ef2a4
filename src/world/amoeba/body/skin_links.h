#pragma once
// What the body skin asks of the clothes manager, which lives a tier above: drawing a sprite
// into the skin texture and the full-body skin of the clothes an amoeba wears. Filled at program
// start; empty links draw nothing and give no skin.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/guid.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"

struct SkinLinks {
    struct Blit {
        std::shared_ptr<engine::Sprite> sprite;
        bool inGameSkin = true;
        float alpha = 1;
        std::optional<engine::Color> color;
        std::optional<engine::Vector2> outputOrigin;
        float outputScale = 1;
        bool flipX = false, flipY = false;
    };
    // ClothesManager.BlitClothesTexture into the target.
    static inline std::function<void(engine::RenderTexture& target, const Blit& blit)> blitClothesTexture;
    // Whether the clothes manager exists.
    static inline std::function<bool()> clothesManagerExists;
    // AmoebaClothes.CreateFullBodySkinTexture of the manager's clothes: the caller owns the texture.
    static inline std::function<std::shared_ptr<engine::Sprite>(const engine::Guid& amoeba)>
        createFullBodySkinTexture;

    static void Reset() {
        blitClothesTexture = {};
        clothesManagerExists = {};
        createFullBodySkinTexture = {};
    }
};
