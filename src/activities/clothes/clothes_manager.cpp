#include "activities/clothes/clothes_manager.h"

#include "engine/render/graphics.h"
#include "engine/render/material.h"

void ClothesManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
}

void ClothesManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(Preload());
}

// Nothing to pre-load in this form; the turn is still taken so that the loading order holds.
engine::Routine ClothesManager::Preload() {
    co_await engine::WaitUntil{[this] { return CanPreload; }};
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
}

void ClothesManager::BlitClothesTexture(engine::RenderTexture& target,
                                        const std::shared_ptr<engine::Sprite>& sprite, bool inGameSkin,
                                        float alpha, std::optional<engine::Color> color,
                                        const std::shared_ptr<engine::Sprite>& mask,
                                        std::optional<engine::Vector2> outputOrigin, float outputScale,
                                        bool flipX, bool flipY) {
    if (!sprite || !sprite->texture()) return;
    static std::shared_ptr<engine::Material> skinMaterial = engine::Material::Create("Unlit/Texture");
    static std::shared_ptr<engine::Material> maskedMaterial = engine::Material::Create("Unlit/MaskedTexture");
    engine::Material* material = skinMaterial.get();
    if (!inGameSkin) {
        material = maskedMaterial.get();
        if (mask && mask->texture()) {
            material->SetTexture("_MaskTex", mask->texture());
            const engine::Rect m = mask->uvRect();
            material->SetVector("_MaskUV0", engine::Vector4(m.xMin(), m.yMin(), 0, 0));
            material->SetVector("_MaskUV1", engine::Vector4(m.xMax(), m.yMax(), 0, 0));
        }
    }
    engine::Color tint = color.value_or(engine::Color::white());
    if (alpha >= 0) tint.a *= alpha;
    const float w = float(target.width()), h = float(target.height());
    const engine::Vector2 origin = outputOrigin.value_or(engine::Vector2(0.0f));
    const engine::Rect area(origin.x * w, origin.y * h, w * outputScale, h * outputScale);
    engine::Rect source = sprite->uvRect();
    if (flipX) source = engine::Rect(source.xMax(), source.y, -source.width, source.height);
    if (flipY) source = engine::Rect(source.x, source.yMax(), source.width, -source.height);
    engine::RenderTargetScope scope(&target);
    engine::Graphics::PushMatrix();
    engine::Graphics::LoadPixelMatrix();
    engine::Graphics::DrawTexture(area, sprite->texture(), source, tint, material);
    engine::Graphics::PopMatrix();
}
