// Alpha-blended draws through which nothing can show are drawn without blending: the same
// pixels for less work on a software rasteriser.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/draw_stats.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "render_test.h"

namespace {

using engine::Color32;

class OpaqueDrawTest : public render_test::RenderTest {
protected:
    // Blended draws in one frame, and the frame.
    uint64_t BlendedDrawsOfAFrame(std::shared_ptr<engine::Texture2D>* frame = nullptr) {
        // Read before Frame() runs the frame, so that the difference counts the draws of that
        // frame alone.
        uint64_t before = engine::DrawStats::blendedDraws();
        auto f = Frame();
        // The pointer may be null when only the count is wanted, as in the mesh test below.
        if (frame) *frame = f;
        return engine::DrawStats::blendedDraws() - before;
    }
};

struct SpriteCase {
    std::string name;
    Color32 texel;        // one texel of an otherwise opaque texture
    float spriteAlpha;    // the renderer's colour
    float materialAlpha;  // "_Color" of the sprite's own material
    bool blended;
};

TEST_F(OpaqueDrawTest, ASpriteIsBlendedOnlyWhenSomethingCanShowThrough) {
    // The first case is opaque throughout, and each of the others makes exactly one source of
    // alpha translucent. An alpha of 254 in one of 64 texels is already enough to need blending.
    const SpriteCase cases[] = {
        {"opaque texture, colour and material", {200, 40, 90, 255}, 1.0f, 1.0f, false},
        {"one translucent texel", {200, 40, 90, 254}, 1.0f, 1.0f, true},
        {"a translucent sprite colour", {200, 40, 90, 255}, 0.5f, 1.0f, true},
        {"a translucent material colour", {200, 40, 90, 255}, 1.0f, 0.99f, true},
    };
    MakeCamera(4, engine::Color(0.1f, 0.3f, 0.5f, 1.0f));
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = SolidTexture({200, 40, 90, 255}, 8, 8);
        // In the cases with an opaque texel this writes the colour that is there already.
        texture->SetPixel(3, 3, c.texel.ToColor());
        texture->Apply();
        auto& go = engine::GameObject::Create("Sprite");
        auto& renderer = go.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 2.0f);
        renderer.color = engine::Color(1, 1, 1, c.spriteAlpha);
        // Left out at full alpha, so that those cases draw with the material the renderer came
        // with.
        if (c.materialAlpha < 1.0f) renderer.material()->setColor(engine::Color(1, 1, 1, c.materialAlpha));
        std::shared_ptr<engine::Texture2D> frame;
        EXPECT_EQ(BlendedDrawsOfAFrame(&frame), c.blended ? 1u : 0u);
        // Only an unblended sprite must show its exact texel colour in the middle of the 64 x 64
        // frame; in a blended one the background may mix in.
        if (!c.blended) {
            EXPECT_EQ(At(*frame, 32, 32), Color32(200, 40, 90, 255));
        }
        // The sprite must be gone before the next round, or its draws would add to the next count.
        engine::DestroyImmediate(go);
    }
}

TEST_F(OpaqueDrawTest, AnOpaqueSpriteDrawnWithoutBlendingLeavesTheSamePixelsAsBlended) {
    // A turned, scaled sprite of a patterned opaque texture, filtered, over another sprite: drawn
    // by the default material (alpha blending, left out now) and by one that always blends.
    auto texture = engine::Texture2D::Create(8, 8);
    // Every alpha is 255 and no product leaves a byte: the largest is 7 * 31 = 217. Texel (3, 5),
    // for example, is (93, 145, 102).
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture->SetPixel(
                x, y, Color32(uint8_t(x * 31), uint8_t(y * 29), uint8_t((x ^ y) * 17), 255).ToColor());
    texture->Apply();
    MakeCamera(4, engine::Color(0.2f, 0.6f, 0.1f, 1.0f));
    // At z = 1 it lies farther from the camera than the pattern at z = 0. Its alpha of 128 makes
    // it one blended draw in both frames.
    MakeSprite({10, 200, 250, 128}, {0.5f, 0.5f, 1.0f}, 3.0f);
    auto& go = engine::GameObject::Create("Pattern");
    go.transform().setEulerAngles({0, 0, 23});
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 2.5f);
    // The tint changes red and blue but leaves alpha at 1, so the sprite still counts as opaque.
    renderer.color = engine::Color(0.9f, 1.0f, 0.8f, 1.0f);
    std::shared_ptr<engine::Texture2D> unblended;
    EXPECT_EQ(BlendedDrawsOfAFrame(&unblended), 1u);  // the translucent sprite beneath

    auto blending = engine::Material::Create("Unlit/Texture");
    // With a source alpha of 1, premultiplied blending adds nothing of what lies beneath, so the
    // result must equal the unblended one.
    blending->blend = engine::BlendMode::Premultiplied;
    renderer.sharedMaterials = {blending};
    std::shared_ptr<engine::Texture2D> blended;
    EXPECT_EQ(BlendedDrawsOfAFrame(&blended), 2u);
    EXPECT_EQ(unblended->GetRawTextureData().size(), blended->GetRawTextureData().size());
    // Compared byte for byte without a tolerance, since leaving out the blending must not change
    // even a rounding.
    EXPECT_TRUE(std::equal(unblended->GetRawTextureData().begin(), unblended->GetRawTextureData().end(),
                           blended->GetRawTextureData().begin()));
}

TEST_F(OpaqueDrawTest, AMeshIsBlendedWhileOneVertexColourIsTranslucent) {
    MakeCamera(4);
    auto& go = engine::GameObject::Create("Mesh");
    auto& filter = go.AddComponent<engine::MeshFilter>();
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    auto& mesh = filter.mesh();
    mesh.SetVertices(std::vector<engine::Vector3>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh.SetColors(
        std::vector<Color32>{{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}});
    mesh.SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    mesh.RecalculateBounds();
    renderer.sharedMaterials = {engine::Material::Create("Unlit/Color")};
    EXPECT_EQ(BlendedDrawsOfAFrame(), 0u);
    // One corner with alpha 200 makes the triangle that uses it translucent inside. The mesh was
    // drawn as opaque just before, so that finding must not outlast the new colours.
    mesh.SetColors(
        std::vector<Color32>{{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 200}});
    EXPECT_EQ(BlendedDrawsOfAFrame(), 1u);
    // A shader of the game's own is never taken as opaque: its alpha may come from anywhere.
    mesh.SetColors(
        std::vector<Color32>{{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}});
    // The fragment shader writes alpha 0.5 whatever the vertex colours are, so the opaque colours
    // set above say nothing about the result. GLSL wants #version before anything else, which is
    // why the raw strings open directly with it.
    auto own = engine::Shader::Create("Test/HalfAlpha", R"(#version 300 es
in vec3 a_position;
uniform mat4 zd_MatrixMVP;
void main() { gl_Position = zd_MatrixMVP * vec4(a_position, 1.0); }
)",
                                      R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 0.0, 0.5); }
)");
    renderer.sharedMaterials = {std::make_shared<engine::Material>(own)};
    EXPECT_EQ(BlendedDrawsOfAFrame(), 1u);
}

}  // namespace
