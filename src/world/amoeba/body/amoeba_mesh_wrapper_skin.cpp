// The body skin: a 256 × 256 texture painted with the body colour, the worn skin and dirt that
// grows with the amoeba's dirtiness, repainted at most every 0.2 s when the dirt changed.

#include <cmath>

#include "engine/core/random.h"
#include "engine/render/graphics.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/skin_links.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

// Makes the skin's render texture, hands it to the mesh renderer, and keeps its picture in step
// with the worn skin and the dirt. Paints go through PaintSkin, which layers body colour, dirt,
// skin and dirt again, then restarts the redraw timer and records the dirtiness shown.
// SkinRepaintDue reads that timer and that dirtiness to tell whether another paint is wanted. The
// sprite setters replace the skin through ClearSkinSprite, which destroys the old texture only
// when the wrapper owns it.
void AmoebaMeshWrapper::CreateSkinTexture() {
    skinRenderTexture = engine::RenderTexture::Create(int(skinTextureSize), int(skinTextureSize), 24);
    if (skinRenderTexture) skinRenderTexture->setWrapMode(engine::TextureWrapMode::Repeat);
    RedrawSkin();
    if (engine::MeshRenderer* renderer = meshRenderer.get()) {
        renderer->GetPropertyBlock(propertyBlock);
        propertyBlock.SetTexture("_MainTex", skinRenderTexture);
        renderer->SetPropertyBlock(propertyBlock);
    }
}

float AmoebaMeshWrapper::AmoebaDirtiness() {
    AmoebaMaker* maker = amoebaMaker();
    if (!maker || !maker->stateDynamics) return 0;
    return std::clamp(maker->stateDynamics->GetStateValue("drt", true), 0.0f, 1.0f);
}

// The first value is for the dirt below the skin, the second for the dirt above it. Without a skin
// or with one layer, all the dirt goes in the second.
AmoebaMeshWrapper::DirtAlphas AmoebaMeshWrapper::DirtLayerAlphas(float dirtiness, bool skinPresent,
                                                                 bool twoLayers) {
    const float strength = DirtinessAlphaMul(dirtiness);
    if (skinPresent && twoLayers)
        return {strength * dirtyUnderlayAlphaBase, strength * dirtyOverlayAlphaBase};
    return {0, strength * dirtySingleLayerAlphaBase};
}

void AmoebaMeshWrapper::RedrawSkin() {
    PaintSkin(true);
}

// With draw false nothing reaches the texture, but the random draws, the recorded dirtiness, the
// timer and the count advance as in a real paint.
void AmoebaMeshWrapper::PaintSkin(bool draw) {
    AmoebaMaker* maker = amoebaMaker();
    // Returns before the timer restarts, so a repaint that was due stays due.
    if (!skinRenderTexture || !maker || !maker->genetics || !maker->stateDynamics) return;
    {
        // Each paint clears the whole texture first, so one left undrawn leaves no trace.
        std::optional<engine::RenderTargetScope> scope;
        if (draw) {
            scope.emplace(skinRenderTexture.get());
            engine::Graphics::PushMatrix();
            engine::Graphics::LoadPixelMatrix(0, skinTextureSize, skinTextureSize, 0);
            const Float4& c = maker->genetics->geneticsRawValues.bodyColor;
            engine::Graphics::Clear(true, true, engine::Color(c.x, c.y, c.z, c.w));
            skinRenderTexture->setWrapMode(engine::TextureWrapMode::Repeat);
        }
        if (useTexture && !hideTextureOverlays) {
            const float d = AmoebaDirtiness();
            // The dirt pattern keeps its place while the amoeba is dirty. At zero dirtiness each
            // paint picks a new origin and flips, so the next dirt looks different.
            if (d <= 0 || !_dirtyOutputOrigin) {
                _dirtyOutputOrigin =
                    engine::Vector2(engine::Random::Range(-1.0f, 0.0f), engine::Random::Range(-1.0f, 0.0f));
                _flipDirtyX = engine::Random::Range(0, 2) == 0;
                _flipDirtyY = engine::Random::Range(0, 2) == 0;
            }
            const float under = BodySkinPresent() && drawDirtinessOnTwoLayers ? dirtyUnderlayAlphaBase : 0.0f;
            const float over = BodySkinPresent() && drawDirtinessOnTwoLayers ? dirtyOverlayAlphaBase
                                                                             : dirtySingleLayerAlphaBase;
            auto dirt = [&](float alphaBase) {
                if (!draw) return;
                SkinLinks::Blit blit;
                blit.sprite = dirtyTexture;
                blit.alpha = DirtinessAlphaMul(d) * alphaBase;
                blit.outputOrigin = _dirtyOutputOrigin;
                blit.outputScale = dirtyOutputScale;
                blit.flipX = _flipDirtyX;
                blit.flipY = _flipDirtyY;
                if (SkinLinks::blitClothesTexture) SkinLinks::blitClothesTexture(*skinRenderTexture, blit);
            };
            // Tests the layer's base alpha and not the current strength, so only the two-layer
            // setup with a skin paints here.
            if (under > 0 && dirtyTexture) dirt(under);
            if (_skinSprite && draw) {
                SkinLinks::Blit blit;
                blit.sprite = _skinSprite;
                blit.color = engine::Color::white();
                if (SkinLinks::blitClothesTexture) SkinLinks::blitClothesTexture(*skinRenderTexture, blit);
            }
            if (dirtyTexture) dirt(over);
            lastSkinRedrawDirtiness = d;
        }
        if (draw) engine::Graphics::PopMatrix();
    }
    skinRedrawRemain = skinRedrawDuration;
    ++skinPaintCount;
}

// Each call takes its time off the timer, so it should be called once per frame. Once the timer
// has run out it stays due for checking until a paint restarts it.
bool AmoebaMeshWrapper::SkinRepaintDue(float unscaledDeltaTime, float dirtiness) {
    skinRedrawRemain -= unscaledDeltaTime;
    if (skinRedrawRemain > 0) return false;
    skinRedrawRemain = -1;
    if (_applyBodySkinTextureIfAvailable) return true;
    const float last = lastSkinRedrawDirtiness;
    // Reaching fully clean or fully dirty repaints even when the step is below the threshold, so
    // the last trace of dirt doesn't linger.
    if (dirtiness <= 0 && last > 0) return true;
    if (dirtiness >= 1 && last < 1) return true;
    if (!std::isfinite(last)) return true;
    // Comparing squares makes changes count for more at high dirtiness: 0.1 to 0.2 differs by
    // 0.03, but 0.8 to 0.9 by 0.17.
    return std::fabs(last * last - dirtiness * dirtiness) > minRedrawDirtinessAlphaMulDelta;
}

// An empty sprite clears the skin without a repaint, so the old picture stays until the next
// paint; SetSkinSprite repaints in that case too.
void AmoebaMeshWrapper::setSkinSprite(std::shared_ptr<engine::Sprite> sprite) {
    ClearSkinSprite();
    if (!sprite) return;
    _skinSprite = std::move(sprite);
    RedrawSkin();
}

void AmoebaMeshWrapper::SetSkinSprite(std::shared_ptr<engine::Sprite> sprite) {
    ClearSkinSprite();
    _skinSprite = std::move(sprite);
    RedrawSkin();
}

// The flag is cleared with the sprite, so a sprite set afterwards is treated as borrowed unless
// the flag is raised again.
void AmoebaMeshWrapper::ClearSkinSprite() {
    if (requiresDeleteSkinSpriteTexture && _skinSprite && _skinSprite->texture())
        _skinSprite->texture()->Destroy();
    requiresDeleteSkinSpriteTexture = false;
    _skinSprite.reset();
}

void AmoebaMeshWrapper::LoadWornBodySkinFromInventory() {
    LoadWornBodySkin(true);
}

void AmoebaMeshWrapper::LoadWornBodySkin(bool drawLastPaint) {
    // Without a clothes manager the present sprite is left as it is.
    if (!SkinLinks::clothesManagerExists || !SkinLinks::clothesManagerExists()) return;
    AmoebaMaker* maker = amoebaMaker();
    if (!maker) return;
    ClearSkinSprite();
    std::shared_ptr<engine::Sprite> skin =
        SkinLinks::createFullBodySkinTexture ? SkinLinks::createFullBodySkinTexture(maker->guid) : nullptr;
    // As setSkinSprite, whose paint the one below covers.
    ClearSkinSprite();
    if (skin) {
        _skinSprite = std::move(skin);
        PaintSkin(false);
    }
    // The texture was made for this wrapper, so the next ClearSkinSprite must destroy it.
    requiresDeleteSkinSpriteTexture = _skinSprite != nullptr;
    PaintSkin(drawLastPaint);
}

void AmoebaMeshWrapper::setApplyBodySkinTextureIfAvailable(bool value) {
    if (value == _applyBodySkinTextureIfAvailable) return;
    _applyBodySkinTextureIfAvailable = value;
    RedrawSkin();
}

// An empty origin makes the next paint with overlays choose a new origin and also replace the
// flips given here.
void AmoebaMeshWrapper::SetDirtySkinSettings(std::optional<engine::Vector2> origin, bool flipX, bool flipY) {
    _dirtyOutputOrigin = origin;
    _flipDirtyX = flipX;
    _flipDirtyY = flipY;
}

void AmoebaMeshWrapper::CopyAllSkinSettings(AmoebaMaker& amoeba) {
    AmoebaMeshWrapper* other = amoeba.meshWrapper();
    if (!other || other == this) return;
    // The dirt settings come first so that the repaints started by the two setters below already
    // use them. The sprite is shared, and its texture is not marked for deletion here.
    SetDirtySkinSettings(other->_dirtyOutputOrigin, other->_flipDirtyX, other->_flipDirtyY);
    setApplyBodySkinTextureIfAvailable(other->_applyBodySkinTextureIfAvailable);
    setSkinSprite(other->_skinSprite);
}
