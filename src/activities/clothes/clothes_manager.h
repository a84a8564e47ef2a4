#pragma once
// The clothes the player owns and the amoebas wear. The player owns none in this form.
// This is the minimal form that keeps start-up and loading running; the clothes subsystem's
// manager replaces it in place.

#include <memory>
#include <optional>

#include "activities/clothes/amoeba_clothes.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"

class ClothesManager : public Singleton<ClothesManager> {
public:
    AmoebaClothes amoebaClothes;
    // The clothes tab of the store is offered.
    static bool AllowClothes() { return true; }

    // Draws the sprite's picture into the target, tinted (white without a colour, its alpha times
    // `alpha` when that is not negative), over the area from outputOrigin × the target's size
    // measuring the target's size × outputScale, mirrored as asked. The in-game skin material is
    // plain alpha blending; the mask belongs to the other material. No sprite: nothing drawn.
    static void BlitClothesTexture(engine::RenderTexture& target,
                                   const std::shared_ptr<engine::Sprite>& sprite, bool inGameSkin,
                                   float alpha, std::optional<engine::Color> color = {},
                                   const std::shared_ptr<engine::Sprite>& mask = nullptr,
                                   std::optional<engine::Vector2> outputOrigin = {}, float outputScale = 1,
                                   bool flipX = false, bool flipY = false);

    void Awake() override;
    void Start() override;

private:
    engine::Routine Preload();
};
