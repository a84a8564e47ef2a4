// The clothes manager's picture side: sprites cut from retrieved images and kept by key, the GPU
// composites of clothes pictures, and the release of clothes textures while the store browses.

#include <algorithm>
#include <exception>

#include "activities/clothes/clothes_manager.h"
#include "activities/online/image_cache.h"
#include "engine/core/log.h"
#include "engine/render/draw_warm_up.h"
#include "engine/render/graphics.h"
#include "engine/render/render_device.h"
#include "engine/render/shader.h"

namespace {

// Turns image URLs into sprites and layers pictures into new sprites on the GPU. RetrieveSprite
// answers from a map keyed by image key and mesh type, or asks the image cache and cuts the sprite
// once the picture arrives. A composite starts with PrepareRenderTexture, takes any number of
// BlitClothesTexture calls and ends with CreateSpriteAndCleanup, which reads the pixels back into
// a texture of their own; the two ends must be paired, since they share the matrix stack, the
// stack of previous targets and the pool of spare ones. The release methods destroy textures
// through the image cache, so a sprite can outlast its texture and is checked with Alive before
// use.
const char* const kGeneratorVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv0;
uniform mat4 zd_MatrixMVP;
out vec4 v_color;
out vec2 v_uv0;
void main() {
    v_color = a_color;
    v_uv0 = a_uv0;
    gl_Position = zd_MatrixMVP * vec4(a_position, 1.0);
}
)";

// The picture's region, tinted; the GPU blends it over the skin.
const char* const kSkinGeneratorFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in vec4 v_color;
in vec2 v_uv0;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv0) * v_color;
}
)";

// The layer's region, tinted, its alpha limited by the mask region that covers the same part of
// the picture; the GPU blends it over what the target already holds.
const char* const kClothesItemGeneratorFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _MainUV0;
uniform vec4 _MainUV1;
uniform vec4 _MaskUV0;
uniform vec4 _MaskUV1;
in vec4 v_color;
in vec2 v_uv0;
out vec4 fragColor;
void main() {
    vec2 span = _MainUV1.xy - _MainUV0.xy;
    span = mix(span, vec2(1.0), vec2(lessThan(abs(span), vec2(1e-6))));
    vec2 local = (v_uv0 - _MainUV0.xy) / span;
    vec2 maskUv = mix(_MaskUV0.xy, _MaskUV1.xy, local);
    vec4 c = texture(_MainTex, v_uv0) * v_color;
    c.a *= texture(_MaskTex, maskUv).a;
    fragColor = c;
}
)";

// Shaders are kept by name for the life of the program, so the fragment source counts only the
// first time a name is asked for; a second source needs a name of its own.
std::shared_ptr<engine::Shader> GeneratorShader(const char* name, const char* fragment) {
    static std::map<std::string, std::shared_ptr<engine::Shader>> made;
    auto& shader = made[name];
    if (!shader) {
        shader = engine::Shader::Create(name, kGeneratorVertex, fragment);
        // With the upper corners at 1, a material that sets no regions spans the whole picture and
        // the whole mask.
        shader->SetDefault("_MainUV1", engine::Vector4(1, 1, 0, 0));
        shader->SetDefault("_MaskUV1", engine::Vector4(1, 1, 0, 0));
    }
    return shader;
}

// Gives null for a null texture and for a texture of another kind.
std::shared_ptr<engine::Texture2D> AsTexture2D(const std::shared_ptr<engine::Texture>& texture) {
    return std::dynamic_pointer_cast<engine::Texture2D>(texture);
}

// A sprite keeps its texture object after the image cache has destroyed the texture's content, so
// a non-null pointer alone does not mean the sprite can be drawn.
bool Alive(const std::shared_ptr<engine::Sprite>& sprite) {
    return sprite && sprite->texture() && !sprite->texture()->isDestroyed();
}

}  // namespace

// Each material is made once and then kept, so BlitClothesTexture can call this before each draw
// at little cost.
void ClothesManager::MakeGeneratorMaterials() {
    if (!skinGeneratorMaterial) {
        skinGeneratorMaterial = std::make_shared<engine::Material>(
            GeneratorShader("Clothes/SkinGenerator", kSkinGeneratorFragment));
        skinGeneratorMaterial->blend = engine::BlendMode::Alpha;
        // The body skins' pictures are composited into the skin targets as the playground starts:
        // their drawing is made ready in the frames before.
        engine::DrawWarmUp::Draw skins;
        skins.material = *skinGeneratorMaterial;
        engine::DrawWarmUp::Sampled picture;
        picture.width = picture.height = clothesRenderTextureDim;
        skins.textures.push_back(picture);
        engine::DrawWarmUp::Add(std::move(skins));
    }
    if (!clothesItemGeneratorMaterial) {
        clothesItemGeneratorMaterial = std::make_shared<engine::Material>(
            GeneratorShader("Clothes/ClothesItemGenerator", kClothesItemGeneratorFragment));
        clothesItemGeneratorMaterial->blend = engine::BlendMode::Alpha;
    }
}

// The mesh type is part of the key because the same picture cut both ways gives two different
// sprites: "hat" becomes "hat-FullRect" or "hat-Tight". The URL and the region are not part of it,
// so one image key must always stand for the same region of the same picture.
std::string ClothesManager::SpriteCacheKey(const std::string& imageKey, engine::SpriteMeshType meshType) {
    return imageKey + "-" + (meshType == engine::SpriteMeshType::FullRect ? "FullRect" : "Tight");
}

// Converts the sprite's pixel rectangle to fractions of its texture: (256, 128, 512, 256) in a
// 1024 by 512 texture gives (0.25, 0.25, 0.5, 0.5). Without a texture the divisor is 1 and the
// pixel values come back unchanged.
engine::Rect ClothesManager::GetSpriteRectInTexture(const engine::Sprite& sprite) {
    const float w = sprite.texture() ? float(sprite.texture()->width()) : 1.0f;
    const float h = sprite.texture() ? float(sprite.texture()->height()) : 1.0f;
    const engine::Rect& r = sprite.rect();
    return engine::Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

// The callback can run before this returns, as it does for the circle, a cached sprite, an empty
// URL or an absent image cache. A null sprite tells the caller that nothing could be made.
void ClothesManager::RetrieveSprite(const std::string& imageKey, const std::string& imageURL,
                                    engine::Vector2 imageUV0, engine::Vector2 imageUV1,
                                    engine::SpriteMeshType meshType, SpriteRetrievedCallback callback,
                                    const std::string& cacheTag, bool temporarySprite) {
    const std::string tag = cacheTag.empty() ? std::string(clothesImageCacheTag) : cacheTag;
    // Holds the callback by reference, so it serves only the immediate answers; the lambda given
    // to the image cache takes its own copy.
    auto answer = [&callback](std::shared_ptr<engine::Sprite> sprite) {
        if (callback) callback(std::move(sprite));
    };
    if (imageKey == circleImageKey) return answer(circleSprite);
    const std::string key = SpriteCacheKey(imageKey, meshType);
    if (auto cached = spriteCache_.find(key); cached != spriteCache_.end()) {
        // An entry whose texture was released is dropped here, and the picture is then retrieved
        // anew.
        if (!Alive(cached->second.sprite)) {
            spriteCache_.erase(cached);
        } else {
            // A cached sprite may have been retrieved under another tag, so the current one is
            // added to its picture as well.
            if (ImageCache* images = ImageCache::Manager())
                images->AddCacheTag(tag, AsTexture2D(cached->second.sprite->texture()));
            return answer(cached->second.sprite);
        }
    }
    if (imageURL.empty()) return answer(nullptr);
    ImageCache* images = ImageCache::Manager();
    if (!images) return answer(nullptr);
    // The image may arrive after the manager is gone; the reference then yields null, and the
    // callback is not called.
    engine::Ref<ClothesManager> self(this);
    images->RetrieveImage(
        imageURL, true, tag,
        [self, key, imageUV0, imageUV1, meshType, callback, temporarySprite](ImageCache::CacheEntry& entry) {
            ClothesManager* manager = self.get();
            if (!manager) return;
            // Two requests for one key can both be under way before either is answered. The later
            // answer finds the sprite the first one stored and hands out that one, so both callers
            // share it.
            if (auto cached = manager->spriteCache_.find(key);
                cached != manager->spriteCache_.end() && Alive(cached->second.sprite)) {
                if (callback) callback(cached->second.sprite);
                return;
            }
            std::shared_ptr<engine::Sprite> sprite;
            if (const auto& texture = entry.Texture(); texture && !texture->isDestroyed()) {
                try {
                    const float w = float(texture->width()), h = float(texture->height());
                    // The v coordinate counts from the opposite edge to the rectangle's y, hence
                    // the mirroring. In a 512 by 512 picture, UVs (0, 0.25) to (0.5, 0.5) give x
                    // 0, y (1 - 0.5) * 512 = 256, width 256 and height 128.
                    const engine::Rect rect(imageUV0.x * w, (1.0f - imageUV1.y) * h,
                                            (imageUV1.x - imageUV0.x) * w, (imageUV1.y - imageUV0.y) * h);
                    sprite = engine::Sprite::Create(texture, rect, {0.5f, 0.5f}, 1.0f, meshType);
                } catch (const std::exception& error) {
                    engine::Log::Error(std::string("Error creating sprite: ") + error.what());
                    sprite.reset();
                }
            }
            // A temporary sprite goes to its caller alone, and a failure is not stored either, so
            // the next request for that key tries again.
            if (sprite && !temporarySprite) manager->spriteCache_.emplace(key, SpriteCacheEntry{key, sprite});
            if (callback) callback(sprite);
        });
}

// Opens a composite: the target becomes current, with a pixel matrix whose y runs down from the
// top. CreateSpriteAndCleanup must follow to undo both; composites may nest, as long as the inner
// one is finished first.
std::shared_ptr<engine::RenderTexture> ClothesManager::PrepareRenderTexture() {
    std::shared_ptr<engine::RenderTexture> target;
    // Takes spares from the back of the pool, discarding destroyed ones, until one is usable or
    // the pool is empty.
    while (!target && !spareRenderTextures_.empty()) {
        target = std::move(spareRenderTextures_.back());
        spareRenderTextures_.pop_back();
        if (target->isDestroyed()) target.reset();
    }
    if (!target) target = engine::RenderTexture::Create(clothesRenderTextureDim, clothesRenderTextureDim, 24);
    prevRenderTextures_.push_back(engine::Graphics::renderTarget());
    engine::Graphics::SetRenderTarget(target.get());
    engine::Graphics::PushMatrix();
    engine::Graphics::LoadPixelMatrix(0, float(target->width()), float(target->height()), 0);
    // A spare still holds the previous composite, so it has to be wiped before the first layer is
    // drawn.
    engine::Graphics::Clear(true, true, engine::Color(1, 1, 1, 0));
    target->setWrapMode(engine::TextureWrapMode::Repeat);
    return target;
}

// Draws one layer over what the target holds, so the order of calls is the order of the layers,
// bottom first. A sprite without a live texture is skipped and leaves the target as it was. The
// mask is used only when inGameSkin is false.
void ClothesManager::BlitClothesTexture(engine::RenderTexture& clothesRenderTexture,
                                        const std::shared_ptr<engine::Sprite>& sprite, bool inGameSkin,
                                        float alpha, std::optional<engine::Color> color,
                                        const std::shared_ptr<engine::Sprite>& mask,
                                        std::optional<engine::Vector2> outputOrigin, float outputScale,
                                        bool flipX, bool flipY) {
    if (!Alive(sprite)) return;
    MakeGeneratorMaterials();
    const float w = float(clothesRenderTexture.width()), h = float(clothesRenderTexture.height());
    // The layer is drawn into the composite's target, whichever target is current.
    engine::RenderTargetScope scope(&clothesRenderTexture);
    const bool flipped = flipX || flipY;
    if (flipped) {
        engine::Graphics::PushMatrix();
        // Swapping the matrix's edges mirrors the whole target, not just the layer's own area: a
        // layer at origin 0 with scale 0.5 and flipX lands in the right half.
        engine::Graphics::LoadPixelMatrix(flipX ? w : 0, flipX ? 0 : w, flipY ? 0 : h, flipY ? h : 0);
    }
    const engine::Rect source = GetSpriteRectInTexture(*sprite);
    const engine::Vector2 origin = outputOrigin.value_or(engine::Vector2(0.0f));
    // The origin and scale are fractions of the target: on a 512 by 512 target, origin (0.25,
    // 0.25) with scale 0.5 fills 128 to 384 on both axes.
    const engine::Rect area(origin.x * w, origin.y * h, w * outputScale, h * outputScale);
    engine::Material& material = inGameSkin ? *skinGeneratorMaterial : *clothesItemGeneratorMaterial;
    engine::Color tint = color.value_or(engine::Color::white());
    // A negative alpha leaves the colour's own alpha alone; otherwise the two multiply, so 0.5
    // over a colour with alpha 0.5 gives 0.25.
    if (alpha >= 0) tint.a *= alpha;
    const engine::Rect maskRect = Alive(mask) ? GetSpriteRectInTexture(*mask) : engine::Rect(0, 0, 1, 1);
    material.SetVector("_MainUV0", engine::Vector4(source.xMin(), source.yMin(), 0, 0));
    material.SetVector("_MainUV1", engine::Vector4(source.xMax(), source.yMax(), 0, 0));
    if (!inGameSkin) {
        // The material is shared by all clothes layers, so the mask is set even when there is
        // none; otherwise the previous layer's mask would remain.
        material.SetTexture("_MaskTex", Alive(mask) ? mask->texture() : nullptr);
        material.SetVector("_MaskUV0", engine::Vector4(maskRect.xMin(), maskRect.yMin(), 0, 0));
        material.SetVector("_MaskUV1", engine::Vector4(maskRect.xMax(), maskRect.yMax(), 0, 0));
    }
    engine::Graphics::DrawTexture(area, sprite->texture(), source, tint, &material);
    if (flipped) engine::Graphics::PopMatrix();
}

// Closes the composite opened by PrepareRenderTexture. The caller's pointer is emptied, because
// the target may go back to the pool and be drawn into by the next composite.
std::shared_ptr<engine::Sprite> ClothesManager::CreateSpriteAndCleanup(
    std::shared_ptr<engine::RenderTexture>& clothesRenderTexture, engine::SpriteMeshType meshType) {
    engine::Graphics::PopMatrix();
    const int w = clothesRenderTexture ? clothesRenderTexture->width() : engine::Graphics::targetWidth();
    const int h = clothesRenderTexture ? clothesRenderTexture->height() : engine::Graphics::targetHeight();
    auto texture = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false);
    // Reads from the current target, so this must come before the previous target is restored
    // below.
    engine::Graphics::ReadPixels(*texture, engine::RectInt{0, 0, w, h});
    texture->Apply();
    auto sprite =
        engine::Sprite::Create(texture, engine::Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}, 1.0f, meshType);
    if (prevRenderTextures_.empty()) {
        engine::Log::Error(
            "No prevRenderTextures found in CreateSpriteAndCleanup, make sure PrepareRenderTexture is called "
            "first.");
        engine::Graphics::SetRenderTarget(nullptr);
    } else {
        engine::Graphics::SetRenderTarget(prevRenderTextures_.back());
        prevRenderTextures_.pop_back();
    }
    // Only targets of the standard size enter the pool, which lets PrepareRenderTexture reuse a
    // spare without checking its dimensions.
    if (clothesRenderTexture && !clothesRenderTexture->isDestroyed() &&
        clothesRenderTexture->width() == clothesRenderTextureDim &&
        clothesRenderTexture->height() == clothesRenderTextureDim)
        spareRenderTextures_.push_back(std::move(clothesRenderTexture));
    else if (clothesRenderTexture)
        clothesRenderTexture->Destroy();
    clothesRenderTexture.reset();
    return sprite;
}

// Gives the same picture as a composite with no layers, but fills the texture directly, with no
// render target or read-back.
std::shared_ptr<engine::Sprite> ClothesManager::CreateClearedSprite(engine::SpriteMeshType meshType) {
    const int dim = clothesRenderTextureDim;
    auto texture = engine::Texture2D::Create(dim, dim, engine::TextureFormat::RGBA32, false);
    // The target's 8-bit colour after the clear to (1, 1, 1, 0).
    if (engine::RenderDevice::IsOpen()) texture->Fill(engine::Color32(255, 255, 255, 0));
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0, 0, float(dim), float(dim)), {0.5f, 0.5f}, 1.0f,
                                  meshType);
}

// The copy has its own texture, so it survives the release of the source's. It is stretched to the
// full square target whatever the source's proportions, and a dead source gives a fully
// transparent sprite instead of null.
std::shared_ptr<engine::Sprite> ClothesManager::CopySprite(const std::shared_ptr<engine::Sprite>& sprite,
                                                           engine::SpriteMeshType meshType) {
    std::shared_ptr<engine::RenderTexture> target = PrepareRenderTexture();
    BlitClothesTexture(*target, sprite, false, 1.0f);
    return CreateSpriteAndCleanup(target, meshType);
}

// Drops the items' sprites and the map's entries before the textures under the clothes tag are
// released, so neither is left holding a sprite with a destroyed texture.
void ClothesManager::ClearAllSprites() {
    for (const auto& item : clothes)
        if (item) item->ClearAllSprites();
    spriteCache_.clear();
    if (ImageCache* images = ImageCache::Manager()) images->RemoveTagsAndDestroyTexture(clothesImageCacheTag);
}

// Retention is decided by texture, not by image, because several images can be cut from one
// picture.
void ClothesManager::DestroyTextureAndSprite(ClothesInfo::ImageInfo* image,
                                             const std::vector<const engine::Texture*>& retained) {
    if (!image) return;
    const std::shared_ptr<engine::Texture> texture = image->sprite ? image->sprite->texture() : nullptr;
    if (texture && !texture->isDestroyed() &&
        std::find(retained.begin(), retained.end(), texture.get()) == retained.end()) {
        if (ImageCache* images = ImageCache::Manager()) {
            images->RemoveTagsAndDestroyTexture(clothesImageCacheTag, AsTexture2D(texture));
            // The image cache may keep the texture alive after the tag is removed, so the image
            // gives up its sprite only when the texture is really gone.
            if (texture->isDestroyed()) image->ClearSprite();
        }
    }
    // The map entry goes even when the texture is retained; the image still holds its own sprite,
    // and a later RetrieveSprite asks the image cache again.
    spriteCache_.erase(SpriteCacheKey(image->imageKey, engine::SpriteMeshType::FullRect));
}

// Keeps the preview of each item and, when an item is passed, the previews of its variants; null
// keeps the item previews alone. Layer pictures and masks are released unless they share a texture
// with a kept preview.
void ClothesManager::CleanupAllButTopLevelPreviewTextures(const ClothesInfo* retainClothesVariants) {
    std::vector<const engine::Texture*> retained;
    auto retain = [&retained](const std::shared_ptr<ClothesInfo::ImageInfo>& image) {
        if (image && image->HasSprite()) retained.push_back(image->sprite->texture().get());
    };
    // The retained list must be complete before anything is destroyed, since a layer of the first
    // item may share its texture with the preview of the last.
    for (const auto& item : clothes)
        if (item) retain(item->previewImage);
    if (retainClothesVariants)
        for (const auto& variant : retainClothesVariants->variants)
            if (variant) retain(variant->previewImage);
    auto layers = [&](const std::vector<std::shared_ptr<ClothesInfo::Layer>>& list) {
        for (const auto& layer : list) {
            if (!layer) continue;
            DestroyTextureAndSprite(layer->imageInfo.get(), retained);
            DestroyTextureAndSprite(layer->maskInfo.get(), retained);
        }
    };
    for (const auto& item : clothes) {
        if (!item) continue;
        layers(item->defaultLayers);
        layers(item->commonLayers);
        for (const auto& variant : item->variants) {
            if (!variant) continue;
            DestroyTextureAndSprite(variant->previewImage.get(), retained);
            layers(variant->layers);
        }
    }
}
