#include "activities/clothes/amoeba_clothes.h"

#include "engine/render/render_texture.h"

ClothesInstanceList AmoebaClothes::ClothesWornByAmoeba(const engine::Guid& amoebaGUID, bool includeBodySkins,
                                                       bool includeAccessoryClothes) const {
    ClothesInstanceList worn;
    for (const auto& instance : owned_) {
        if (!instance || instance->amoebaGUID != amoebaGUID) continue;
        if (instance->groupIsBodyTexture ? includeBodySkins : includeAccessoryClothes)
            worn.push_back(instance);
    }
    return worn;
}

// Owned clothes carry no pictures in this form, so the skin is the blank picture.
std::shared_ptr<engine::Sprite> AmoebaClothes::CreateFullBodySkinTexture(
    const engine::Guid& amoebaGUID) const {
    constexpr int size = 256;
    auto texture = engine::RenderTexture::Create(size, size);
    texture->Clear(engine::Color(0, 0, 0, 0));
    (void)ClothesWornByAmoeba(amoebaGUID, true, false);
    return engine::Sprite::Create(texture, engine::Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, 100.0f,
                                  engine::SpriteMeshType::FullRect);
}
