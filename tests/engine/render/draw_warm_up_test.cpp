/*
 * Checks that draws and mipmaps made ahead through DrawWarmUp leave pixels, draw counts and
 * Graphics state as they were, and when waiting draws are made or dropped. AddAheadCases turns a
 * fixed table of materials and textures into waiting draws; a test then either empties the queue
 * with MakeNext, which returns false once nothing is left, or lets game.Step do it. The queue is
 * reached through static calls and outlives a single test, so SetUp drains it before anything is
 * counted. The picture tests take a reference frame first and compare whole pixel vectors with it
 * afterwards.
 */
#include "engine/render/draw_warm_up.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/draw_stats.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "render_test.h"

namespace {

using engine::BlendMode;
using engine::Color32;
using engine::CompareFunction;
using engine::DrawWarmUp;
using engine::FilterMode;
using engine::TextureFormat;
using engine::TextureWrapMode;

// The #version line has to come first in GLSL ES 3.00 source, so the raw string opens directly in
// front of it, with no line break between.
const char* const kLitVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv0;
uniform mat4 zd_MatrixMVP;
out vec4 v_color;
out vec2 v_uv0;
out vec3 v_normal;
void main() {
    v_color = a_color;
    v_uv0 = a_uv0;
    v_normal = a_normal;
    gl_Position = zd_MatrixMVP * vec4(a_position, 1.0);
}
)";

// The light factor runs from 0.8 to 1.0: a normal of (0, 0, -1) gives 0.8 + 0.2 * 1 = 1.0, and one
// turned away is held at 0.8 by the max. The precision line is required, since fragment shaders in
// GLSL ES have no default precision for floats. Each table row using this shader describes just
// one of its two samplers.
const char* const kLitFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _DetailTex;
in vec4 v_color;
in vec2 v_uv0;
in vec3 v_normal;
out vec4 fragColor;
void main() {
    float light = 0.8 + 0.2 * max(dot(normalize(v_normal), vec3(0.0, 0.0, -1.0)), 0.0);
    fragColor = texture(_MainTex, v_uv0) * texture(_DetailTex, v_uv0 * 2.0) * v_color * light;
}
)";

// Rows are filled by position, so the field order here must match the braces in AheadCases.
// Swapping renderTexture and mipmaps would still compile and silently change the case.
struct Sampling {
    const char* property;
    int width, height;
    TextureFormat format;
    bool renderTexture, mipmaps;
    FilterMode filter;
    TextureWrapMode wrap;
};

// Draws ahead in states unlike the frame's own, so that anything they left behind would show.
struct AheadCase {
    // Looked up with Shader::Find, so a shader that isn't built in, such as Test/AheadLit, must be
    // created before the table is walked.
    const char* shader;
    BlendMode blend;
    CompareFunction depthTest;
    // Also filled by position: the first row's false, false, true, true means no depth write, no
    // stencil, colour written, drawn into a target with depth.
    bool depthWrite, stencil, colorWrite, intoDepth;
    float cutoff;
    // May be empty, as for Unlit/Color; the draw then gets no Sampled entries.
    std::vector<Sampling> textures;
};

// Built on the first call and shared after that. The tests compare its size with waiting(), so
// each row has to add exactly one waiting draw, and a new row needs no change to the expected
// counts.
const std::vector<AheadCase>& AheadCases() {
    static const std::vector<AheadCase> cases = {
        {"Unlit/Texture",
         BlendMode::Alpha,
         CompareFunction::Always,
         false,
         false,
         true,
         true,
         0.0f,
         {{"_MainTex", 100, 37, TextureFormat::Alpha8, false, true, FilterMode::Point,
           TextureWrapMode::Repeat}}},
        {"Unlit/Texture",
         BlendMode::Opaque,
         CompareFunction::Always,
         false,
         false,
         true,
         false,
         0.5f,
         {{"_MainTex", 64, 64, TextureFormat::RGB24, false, false, FilterMode::Trilinear,
           TextureWrapMode::Mirror}}},
        {"Unlit/MaskedTexture",
         BlendMode::Premultiplied,
         CompareFunction::Always,
         false,
         true,
         true,
         true,
         0.0f,
         {{"_MainTex", 256, 256, TextureFormat::RGBA32, true, false, FilterMode::Bilinear,
           TextureWrapMode::Clamp},
          {"_MaskTex", 30, 30, TextureFormat::Alpha8, false, false, FilterMode::Bilinear,
           TextureWrapMode::Clamp}}},
        {"Unlit/Color", BlendMode::Additive, CompareFunction::Greater, true, false, false, true, 0.0f, {}},
        {"Test/AheadLit",
         BlendMode::Alpha,
         CompareFunction::LessEqual,
         true,
         false,
         true,
         true,
         0.0f,
         {{"_MainTex", 256, 256, TextureFormat::RGBA32, true, false, FilterMode::Bilinear,
           TextureWrapMode::Repeat}}},
        {"Test/AheadLit",
         BlendMode::Multiply,
         CompareFunction::Less,
         false,
         true,
         true,
         false,
         0.0f,
         {{"_DetailTex", 48, 16, TextureFormat::RGBA32, false, true, FilterMode::Bilinear,
           TextureWrapMode::Repeat}}},
    };
    return cases;
}

// The function returns void because ASSERT_TRUE needs it; a failed assertion leaves only this
// function, and the calling test runs on.
void AddAheadCases() {
    // Static, so the shader is created once however often the cases are added, and the pointer
    // keeps it alive after a device is closed.
    static const std::shared_ptr<engine::Shader> lit =
        engine::Shader::Create("Test/AheadLit", kLitVertex, kLitFragment);
    ASSERT_TRUE(lit);
    for (const AheadCase& c : AheadCases()) {
        // A fresh Draw for each row, since the last one was moved into the queue.
        DrawWarmUp::Draw draw;
        draw.material = engine::Material(engine::Shader::Find(c.shader));
        draw.material.blend = c.blend;
        draw.material.depthTest = c.depthTest;
        draw.material.depthWrite = c.depthWrite;
        draw.material.colorWrite = c.colorWrite;
        draw.material.SetFloat("_Cutoff", c.cutoff);
        // Replace with reference 1 writes ones into the stencil wherever the draw passes, a trace
        // that later stencil-tested drawing could pick up.
        if (c.stencil) {
            draw.material.stencil.enabled = true;
            draw.material.stencil.reference = 1;
            draw.material.stencil.pass = engine::StencilOp::Replace;
        }
        draw.intoDepth = c.intoDepth;
        for (const Sampling& s : c.textures) {
            DrawWarmUp::Sampled sampled;
            sampled.property = s.property;
            sampled.width = s.width;
            sampled.height = s.height;
            sampled.format = s.format;
            sampled.renderTexture = s.renderTexture;
            sampled.mipmaps = s.mipmaps;
            sampled.filter = s.filter;
            sampled.wrap = s.wrap;
            draw.textures.push_back(sampled);
        }
        DrawWarmUp::Add(std::move(draw));
    }
}

// A missing texture becomes an empty vector, and two empty vectors compare equal. The picture
// tests therefore assert that their reference isn't empty before relying on a comparison.
std::vector<Color32> Pixels(const std::shared_ptr<engine::Texture2D>& texture) {
    return texture ? texture->GetPixels32() : std::vector<Color32>{};
}

class DrawWarmUpTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        OpenDevice(48, 32);
        // What the device's opening or an earlier test left waiting is made first, outside the
        // frames looked at.
        while (DrawWarmUp::MakeNext()) {
        }
    }

    // A screen camera and one drawing into a texture with depth, over translucent and opaque
    // sprites that overlap.
    void MakeScene() {
        MakeCamera(4.0f, engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
        auto& capture = MakeCamera(4.0f, engine::Color(0, 0, 0, 0));
        capture.depth = -1;
        // 24 x 16 has the same 3:2 shape as the 48 x 32 screen, so both cameras see the same area:
        // 8 units of height give 4 pixels per unit on screen and 2 here.
        captureTarget = engine::RenderTexture::Create(24, 16, 24);
        capture.targetTexture = captureTarget;
        // The first sprite spans x -2.5 to 0.5 and the second -0.5 to 2.5, so they overlap by one
        // unit, and the third crosses both. Changed blending or depth state would alter those
        // pixels.
        MakeSprite({200, 40, 40, 255}, {-1, 0, 0}, 3.0f);
        MakeSprite({40, 200, 40, 128}, {1, 0.5f, -1}, 3.0f);
        MakeSprite({40, 40, 200, 90}, {0, -1, -2}, 2.0f);
    }

    std::shared_ptr<engine::RenderTexture> captureTarget;
};

TEST_F(DrawWarmUpTest, DrawsMadeAheadLeaveTheScreenTheCapturesAndTheNextFrameAsTheyWere) {
    MakeScene();
    // This frame's result is discarded; the reference picture and draw count come from the next
    // one.
    Frame();
    const uint64_t drawsBefore = engine::DrawStats::draws();
    const std::vector<Color32> screen = Pixels(Frame());
    // The counter is a running total, so the difference around a single Frame() is that frame's
    // share.
    const uint64_t drawsPerFrame = engine::DrawStats::draws() - drawsBefore;
    const std::vector<Color32> captured = Pixels(captureTarget->ReadToTexture());
    ASSERT_FALSE(screen.empty());
    ASSERT_FALSE(captured.empty());
    ASSERT_GT(drawsPerFrame, 0u);

    AddAheadCases();
    ASSERT_EQ(DrawWarmUp::waiting(), AheadCases().size());
    const uint64_t drawsBeforeAhead = engine::DrawStats::draws();
    const uint64_t blendedBeforeAhead = engine::DrawStats::blendedDraws();
    const engine::Matrix4x4 projection = engine::Graphics::viewProjection();
    size_t made = 0;
    while (DrawWarmUp::MakeNext()) ++made;
    EXPECT_EQ(made, AheadCases().size());
    EXPECT_EQ(DrawWarmUp::waiting(), 0u);

    // Nothing reached the screen or the capture, nothing was counted, and drawing goes on where
    // it was.
    EXPECT_EQ(Pixels(module->CaptureFrame(TextureFormat::RGBA32)), screen);
    // Read again with no Frame() in between, so a draw that strayed into the capture could not
    // have been painted over.
    EXPECT_EQ(Pixels(captureTarget->ReadToTexture()), captured);
    EXPECT_EQ(engine::DrawStats::draws(), drawsBeforeAhead);
    EXPECT_EQ(engine::DrawStats::blendedDraws(), blendedBeforeAhead);
    EXPECT_EQ(engine::Graphics::renderTarget(), nullptr);
    EXPECT_EQ(engine::Graphics::viewProjection(), projection);

    const uint64_t drawsAfter = engine::DrawStats::draws();
    EXPECT_EQ(Pixels(Frame()), screen);
    EXPECT_EQ(engine::DrawStats::draws() - drawsAfter, drawsPerFrame);
    EXPECT_EQ(Pixels(captureTarget->ReadToTexture()), captured);
}

// A checked picture with mipmaps, sampled between its levels.
std::shared_ptr<engine::Texture2D> CheckedWithMipmaps() {
    auto t = engine::Texture2D::Create(64, 64, TextureFormat::RGBA32, true);
    // Blocks of 3 x 5 texels don't line up with the halving of mipmap levels, so the levels hold
    // mixed colours. For example, (3, 0) gives 1 + 0, the opaque red, and (3, 5) gives 1 + 1, the
    // half-transparent blue.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t->SetPixel(x, y,
                        ((x / 3 + y / 5) % 2) ? engine::Color(0.9f, 0.2f, 0.1f, 1)
                                              : engine::Color(0.1f, 0.3f, 0.8f, 0.5f));
    t->setFilterMode(FilterMode::Trilinear);
    t->Apply();
    return t;
}

TEST_F(DrawWarmUpTest, MipmapsMadeAheadLeaveTheFramesAndTheMipmapsMadeAfterAsTheyWere) {
    MakeScene();
    auto& picture = MakeSprite({255, 255, 255, 255}, {0, 0, -3}, 1.3f);
    // 64 / 1.3 pixels per unit makes the picture 1.3 units wide, about 5.2 screen pixels. That is
    // some 12.3 texels per pixel, and log2 of it is about 3.6, so trilinear filtering mixes levels
    // 3 and 4.
    picture.sprite = engine::Sprite::Create(CheckedWithMipmaps(), {0, 0, 64, 64}, {0.5f, 0.5f}, 64.0f / 1.3f);
    Frame();
    const uint64_t drawsBefore = engine::DrawStats::draws();
    const std::vector<Color32> screen = Pixels(Frame());
    const uint64_t drawsPerFrame = engine::DrawStats::draws() - drawsBefore;
    ASSERT_FALSE(screen.empty());

    const uint64_t drawsBeforeAhead = engine::DrawStats::draws();
    DrawWarmUp::MakeMipmaps(TextureFormat::RGBA32);
    // Made at once, nothing left for later frames.
    EXPECT_EQ(DrawWarmUp::waiting(), 0u);
    EXPECT_EQ(Pixels(module->CaptureFrame(TextureFormat::RGBA32)), screen);
    EXPECT_EQ(engine::DrawStats::draws(), drawsBeforeAhead);
    EXPECT_EQ(engine::Graphics::renderTarget(), nullptr);

    // A picture whose mipmaps are made after them draws as the one made before.
    picture.sprite = engine::Sprite::Create(CheckedWithMipmaps(), {0, 0, 64, 64}, {0.5f, 0.5f}, 64.0f / 1.3f);
    const uint64_t drawsAfter = engine::DrawStats::draws();
    EXPECT_EQ(Pixels(Frame()), screen);
    EXPECT_EQ(engine::DrawStats::draws() - drawsAfter, drawsPerFrame);
}

TEST_F(DrawWarmUpTest, TheRenderModuleMakesThemInFramesWithTimeToSpare) {
    AddAheadCases();
    // Without this the loop below could pass with nothing to make. Its limit of 600 frames turns a
    // queue that never empties into a failure instead of a hang.
    ASSERT_GT(DrawWarmUp::waiting(), 0u);
    // An empty scene's frames take next to nothing; each of them has room for a draw ahead.
    for (int frame = 0; frame < 600 && DrawWarmUp::waiting() > 0; ++frame) game.Step(1);
    EXPECT_EQ(DrawWarmUp::waiting(), 0u);
}

TEST_F(DrawWarmUpTest, FramesNotDrawnMakeNone) {
    module->setDrawing(false);
    AddAheadCases();
    game.Step(30);
    EXPECT_EQ(DrawWarmUp::waiting(), AheadCases().size());
    module->setDrawing(true);
}

TEST_F(DrawWarmUpTest, WithoutADeviceNothingWaitsAndTheFramesRunOn) {
    // Added while the device is open, so Close has waiting draws to drop; the second call, made
    // with no device, must queue nothing.
    AddAheadCases();
    engine::RenderDevice::Close();
    // The device's going takes what waited for it.
    EXPECT_EQ(DrawWarmUp::waiting(), 0u);
    AddAheadCases();
    EXPECT_EQ(DrawWarmUp::waiting(), 0u);
    EXPECT_FALSE(DrawWarmUp::MakeNext());
    game.Step(3);
    // A device opened again starts with its own.
    OpenDevice(48, 32);
    AddAheadCases();
    // At least, not exactly: opening a device can queue draws of its own besides the table's.
    EXPECT_GE(DrawWarmUp::waiting(), AheadCases().size());
    while (DrawWarmUp::MakeNext()) {
    }
    MakeScene();
    EXPECT_FALSE(Pixels(Frame()).empty());
}

}  // namespace
