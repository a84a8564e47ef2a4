#include <gtest/gtest.h>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "render_test.h"

namespace {

class StencilTest : public render_test::RenderTest {};

using engine::Color32;
using render_test::Near;

TEST_F(StencilTest, StencilMaskHidesContentOutsideIt) {
    MakeCamera(4);
    // The mask: a 1 x 1 sprite that writes 3 into the stencil and no colour.
    auto& mask = MakeSprite({255, 255, 255, 255}, {0, 0, 0}, 1.0f);
    auto* maskMaterial = mask.material();
    maskMaterial->colorWrite = false;
    maskMaterial->stencil = {true, 3, engine::CompareFunction::Always, engine::StencilOp::Replace};
    mask.sortingOrder = 0;
    // The content: a 3 x 3 red sprite drawn only where the stencil holds 3.
    auto& content = MakeSprite({255, 0, 0, 255}, {0, 0, 0}, 3.0f);
    content.material()->stencil = {true, 3, engine::CompareFunction::Equal, engine::StencilOp::Keep};
    content.sortingOrder = 1;

    auto frame = Frame();
    EXPECT_EQ(At(*frame, 32, 32), Color32(255, 0, 0, 255));    // inside the mask
    EXPECT_EQ(At(*frame, 32 + 8, 32), Color32(0, 0, 0, 255));  // inside the content, outside the mask
    EXPECT_EQ(At(*frame, 32 - 9, 32 - 9), Color32(0, 0, 0, 255));
}

TEST_F(StencilTest, MaskedBlitWithHalfTransparentMaskBlendsHalfway) {
    auto target = engine::RenderTexture::Create(8, 8, 24);
    target->Clear(engine::Color::blue());
    auto red = SolidTexture({255, 0, 0, 255});
    // The mask's right half is half transparent, its left half fully transparent.
    auto maskTexture = engine::Texture2D::Create(2, 1);
    maskTexture->SetPixel(0, 0, {1, 1, 1, 0});
    maskTexture->SetPixel(1, 0, {1, 1, 1, 128.0f / 255.0f});
    maskTexture->setFilterMode(engine::FilterMode::Point);
    maskTexture->Apply();
    auto material = engine::Material::Create("Unlit/MaskedTexture");
    material->SetTexture("_MaskTex", maskTexture);

    {
        engine::RenderTargetScope scope(target.get());
        engine::Graphics::LoadPixelMatrix();
        engine::Graphics::DrawTexture({0, 0, 8, 8}, red, {0, 0, 1, 1}, engine::Color::white(),
                                      material.get());
    }

    auto pixels = target->ReadToTexture();
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(Near(At(*pixels, 1, 4), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(At(*pixels, 6, 4), {128, 0, 127, 255}));
}

TEST_F(StencilTest, MaskRectangleFollowsTheMainRectangle) {
    // Drawing the right half of a texture: the mask's own rectangle spans that half, so its left
    // (opaque) pixel covers the whole draw.
    auto target = engine::RenderTexture::Create(4, 4);
    target->Clear(engine::Color::black());
    auto red = SolidTexture({255, 0, 0, 255});
    auto maskTexture = engine::Texture2D::Create(2, 1);
    maskTexture->SetPixel(0, 0, {1, 1, 1, 1});
    maskTexture->SetPixel(1, 0, {1, 1, 1, 0});
    maskTexture->setFilterMode(engine::FilterMode::Point);
    maskTexture->Apply();
    auto material = engine::Material::Create("Unlit/MaskedTexture");
    material->SetTexture("_MaskTex", maskTexture);
    material->SetVector("_MainUV0", {0.5f, 0, 0, 0});
    material->SetVector("_MainUV1", {1, 1, 0, 0});
    material->SetVector("_MaskUV0", {0, 0, 0, 0});
    material->SetVector("_MaskUV1", {0.5f, 1, 0, 0});

    engine::Graphics::PushMatrix();
    target->MakeCurrent();
    engine::Graphics::LoadPixelMatrix();
    engine::Graphics::DrawTexture({0, 0, 4, 4}, red, {0.5f, 0, 0.5f, 1}, engine::Color::white(),
                                  material.get());
    engine::Graphics::PopMatrix();
    auto pixels = target->ReadToTexture();
    EXPECT_EQ(At(*pixels, 0, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*pixels, 3, 1), Color32(255, 0, 0, 255));
}

}  // namespace
