/*
 * Draws into render textures through Graphics, reads them back and compares pixels, with the
 * screen's frame as a second place to look. Most tests go through DrawInto(), which makes a target
 * current, runs the drawing and reads the result once the former target is back. Rows read back
 * run from the bottom, while the default pixel projection counts y from the top, so many
 * coordinates here are mirrored. The second fixture covers targets made ahead of need, which wait
 * in a list, become ready and are then handed to a matching target.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "render_test.h"

namespace {

using engine::Color32;
using engine::Graphics;
using render_test::Near;

// A 2 x 2 texture with a different colour in each corner (row 0 is the bottom).
std::shared_ptr<engine::Texture2D> Corners() {
    auto t = engine::Texture2D::Create(2, 2);
    t->SetPixel(0, 0, engine::Color::red());    // lower left
    t->SetPixel(1, 0, engine::Color::green());  // lower right
    t->SetPixel(0, 1, engine::Color::blue());   // upper left
    t->SetPixel(1, 1, engine::Color::white());  // upper right
    // Point filtering keeps each corner's colour pure when the picture is stretched; smoothing
    // would mix the four.
    t->setFilterMode(engine::FilterMode::Point);
    t->Apply();
    return t;
}

class RenderTextureTest : public render_test::RenderTest {
protected:
    std::shared_ptr<engine::Texture2D> DrawInto(engine::RenderTexture& target, auto draw) {
        {
            // The inner block ends the scope before the read-back, so the former target and
            // projection are current again by then.
            engine::RenderTargetScope scope(&target);
            draw();
        }
        return target.ReadToTexture();
    }
};

TEST_F(RenderTextureTest, DrawReadBackCompare) {
    auto target = engine::RenderTexture::Create(8, 8);
    auto pixels = DrawInto(*target, [&] {
        Graphics::Clear(true, true, engine::Color::black());
        Graphics::LoadPixelMatrix();
        Graphics::DrawTexture({2, 2, 4, 4}, SolidTexture({10, 200, 30, 255}));
    });
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The rectangle is x, y, width, height and covers pixels 2 to 5. Two rows stay free
            // above and below, so this test holds whichever way y runs.
            bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(At(*pixels, x, y), inside ? Color32(10, 200, 30, 255) : Color32(0, 0, 0, 255));
        }
}

TEST_F(RenderTextureTest, PixelProjectionIsYDownAndPicturesStandUpright) {
    auto target = engine::RenderTexture::Create(2, 2);
    auto pixels = DrawInto(*target, [&] {
        Graphics::LoadPixelMatrix();
        Graphics::DrawTexture({0, 0, 2, 2}, Corners(), engine::Material::Default().get());
    });
    // Read-back rows run from the bottom: the picture is upright.
    EXPECT_EQ(At(*pixels, 0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*pixels, 1, 1), Color32(255, 255, 255, 255));
    // A small rectangle at y = 0 of a y-down projection lies at the top of the texture.
    auto top = DrawInto(*target, [&] {
        Graphics::Clear(false, true, engine::Color::black());
        Graphics::LoadPixelMatrix();
        Graphics::DrawTexture({0, 0, 2, 1}, SolidTexture({255, 255, 0, 255}));
    });
    // Row 1 is the upper of the two rows read back, and row 0 keeps the clear colour.
    EXPECT_EQ(At(*top, 0, 1), Color32(255, 255, 0, 255));
    EXPECT_EQ(At(*top, 0, 0), Color32(0, 0, 0, 255));
}

TEST_F(RenderTextureTest, FlippedProjectionFlipsThePicture) {
    auto target = engine::RenderTexture::Create(2, 2);
    auto pixels = DrawInto(*target, [&] {
        Graphics::LoadPixelMatrix(0, 2, 0, 2);  // y up
        Graphics::DrawTexture({0, 0, 2, 2}, Corners());
    });
    // The picture's upper edge follows the rectangle's y = 0, which now lies at the bottom, so the
    // upper-left blue is read in row 0.
    EXPECT_EQ(At(*pixels, 0, 0), Color32(0, 0, 255, 255));
    EXPECT_EQ(At(*pixels, 0, 1), Color32(255, 0, 0, 255));
}

TEST_F(RenderTextureTest, SubRectangleAndTintReachTheTarget) {
    auto target = engine::RenderTexture::Create(4, 4);
    auto pixels = DrawInto(*target, [&] {
        Graphics::LoadPixelMatrix();
        // The upper-right texel only, tinted half grey.
        Graphics::DrawTexture({0, 0, 4, 4}, Corners(), {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 1});
    });
    // White times 0.5 is 127.5, which may be rounded either way, hence the tolerance. Both places
    // must agree because the source rectangle holds only the white texel.
    EXPECT_TRUE(Near(At(*pixels, 1, 1), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(At(*pixels, 3, 3), {128, 128, 128, 255}));
}

TEST_F(RenderTextureTest, BlitAndCopyKeepThePixels) {
    auto source = Corners();
    auto target = engine::RenderTexture::Create(2, 2);
    Graphics::Blit(source, target.get());
    // This texture has no alpha channel, yet the comparison holds because all four corners are
    // opaque.
    auto back = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGB24);
    ASSERT_TRUE(Graphics::CopyTexture(*target, *back));
    EXPECT_EQ(back->GetPixels32(), source->GetPixels32());

    auto copy = engine::Texture2D::Create(2, 2);
    ASSERT_TRUE(Graphics::CopyTexture(*source, *copy));
    EXPECT_EQ(copy->GetPixels32(), source->GetPixels32());

    auto wrongSize = engine::Texture2D::Create(3, 3);
    engine::LogCapture log;
    EXPECT_FALSE(Graphics::CopyTexture(*source, *wrongSize));
    EXPECT_TRUE(log.Contains("same size"));
}

TEST_F(RenderTextureTest, ReadPixelsPlacesARegionInTheDestination) {
    auto target = engine::RenderTexture::Create(4, 4);
    target->Clear({0, 1, 0, 1});
    auto destination = engine::Texture2D::Create(4, 4);
    // ReadPixels() reads from the current target, so the scope must be open before the call.
    engine::RenderTargetScope scope(target.get());
    ASSERT_TRUE(Graphics::ReadPixels(*destination, {0, 0, 2, 2}, 2, 2));
    // The 2 x 2 region lands at offset (2, 2) and fills pixels 2 and 3 both ways. Pixel (0, 0)
    // keeps the zeros of a new texture.
    EXPECT_EQ(At(*destination, 3, 3), Color32(0, 255, 0, 255));
    EXPECT_EQ(At(*destination, 0, 0), Color32(0, 0, 0, 0));
}

TEST_F(RenderTextureTest, PushPopKeepTheProjectionAndScopesAlsoTheTarget) {
    auto target = engine::RenderTexture::Create(4, 4);
    Graphics::SetRenderTarget(nullptr);
    Graphics::LoadOrtho();
    const engine::Matrix4x4 ortho = Graphics::viewProjection();
    Graphics::PushMatrix();
    // The target changes between push and pop, to show that the pop brings back the projection
    // alone.
    target->MakeCurrent();
    Graphics::LoadPixelMatrix();
    Graphics::PopMatrix();
    EXPECT_EQ(Graphics::viewProjection(), ortho);
    EXPECT_EQ(Graphics::renderTarget(), target.get());  // the target is the caller's to restore
    // The scope below restores what is current when it opens, so the screen has to be set first.
    Graphics::SetRenderTarget(nullptr);
    {
        engine::RenderTargetScope scope(target.get());
        EXPECT_EQ(Graphics::renderTarget(), target.get());
        EXPECT_EQ(Graphics::targetWidth(), 4);
        // Changes the projection inside the scope, so that the check after it proves the scope put
        // the old one back.
        Graphics::LoadPixelMatrix();
    }
    EXPECT_EQ(Graphics::renderTarget(), nullptr);
    EXPECT_EQ(Graphics::viewProjection(), ortho);
}

TEST_F(RenderTextureTest, TargetFreedOrDestroyedWhileCurrentFallsBackToTheScreen) {
    auto target = engine::RenderTexture::Create(4, 4);
    {
        engine::RenderTargetScope outer(target.get());
        {
            auto inner = engine::RenderTexture::Create(2, 2);
            engine::RenderTargetScope scope(inner.get());
            // Gives up the last reference while the target is current and its scope still open.
            // That scope must then end without touching the freed target and bring back the outer
            // one.
            inner.reset();
            EXPECT_EQ(Graphics::renderTarget(), nullptr);
        }
        EXPECT_EQ(Graphics::renderTarget(), target.get());
        // Here the object itself lives on, as the shared pointer still holds it; only what it
        // draws into is given up.
        target->Destroy();
        EXPECT_EQ(Graphics::renderTarget(), nullptr);
        // Loaded again because the fallback is the 64 x 64 screen, not the 4 x 4 target.
        Graphics::LoadPixelMatrix();
        Graphics::DrawTexture({0, 0, 64, 64}, SolidTexture({255, 0, 0, 255}));
    }
    EXPECT_EQ(Graphics::renderTarget(), nullptr);
    // Captured without stepping the engine, so no new frame is drawn over the red.
    auto frame = module->CaptureFrame();
    EXPECT_EQ(At(*frame, 10, 10), Color32(255, 0, 0, 255));  // it went to the screen
}

struct BlendCase {
    engine::BlendMode mode;
    engine::Color drawn;
    Color32 expected;  // over opaque grey (128, 128, 128)
};

TEST_F(RenderTextureTest, BlendModesCombineWithWhatIsThere) {
    // Alpha weighs the red itself: 255 * 0.5 + 128 * 0.5 is about 191, and green falls to 64.
    // Premultiplied gets red halved already and ends the same. Additive reaches 127.5 + 128 and
    // stops at 255, Multiply keeps only the red of the grey, and Opaque writes the drawn colour
    // with its alpha of 128.
    const BlendCase cases[] = {
        {engine::BlendMode::Alpha, {1, 0, 0, 0.5f}, {191, 64, 64, 255}},
        {engine::BlendMode::Premultiplied, {0.5f, 0, 0, 0.5f}, {191, 64, 64, 255}},
        {engine::BlendMode::Additive, {1, 0, 0, 0.5f}, {255, 128, 128, 255}},
        {engine::BlendMode::Multiply, {1, 0, 0, 1}, {128, 0, 0, 255}},
        {engine::BlendMode::Opaque, {1, 0, 0, 0.5f}, {255, 0, 0, 128}},
    };
    auto target = engine::RenderTexture::Create(2, 2);
    for (const BlendCase& c : cases) {
        auto material = engine::Material::Create("Unlit/Texture");
        material->blend = c.mode;
        auto pixels = DrawInto(*target, [&] {
            // Cleared for every case, since the target is shared and a mode must not combine with
            // the result of the one before.
            Graphics::Clear(true, true, {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1});
            Graphics::LoadPixelMatrix();
            Graphics::DrawTexture({0, 0, 2, 2}, engine::Texture2D::White(), {0, 0, 1, 1}, c.drawn,
                                  material.get());
        });
        EXPECT_TRUE(Near(At(*pixels, 1, 1), c.expected)) << "blend mode " << int(c.mode);
    }
}

TEST_F(RenderTextureTest, MaterialCanSampleTheTargetItDrawsInto) {
    // The shader adds what the target holds to the drawn colour.
    auto shader = engine::Shader::Create("Test/AddTarget", R"(#version 300 es
in vec3 a_position;
in vec2 a_uv0;
uniform mat4 zd_MatrixMVP;
out vec2 v_uv0;
void main() { v_uv0 = a_uv0; gl_Position = zd_MatrixMVP * vec4(a_position, 1.0); }
)",
                                         R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _TargetTex;
in vec2 v_uv0;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv0) + texture(_TargetTex, v_uv0); }
)");
    auto target = engine::RenderTexture::Create(4, 4);
    target->Clear({0, 0, 1, 1});
    engine::Material material(shader);
    // Without blending, the blue can come only from the shader's sample of the target: red plus
    // blue gives magenta, and the summed alpha is clamped to 1.
    material.blend = engine::BlendMode::Opaque;
    material.SetTexture("_TargetTex", target);
    auto pixels = DrawInto(*target, [&] {
        Graphics::LoadPixelMatrix();
        Graphics::DrawTexture({0, 0, 4, 4}, SolidTexture({255, 0, 0, 255}), &material);
    });
    EXPECT_EQ(At(*pixels, 2, 2), Color32(255, 0, 255, 255));
}

TEST_F(RenderTextureTest, DynamicMeshDrawsAndKeepsItsStorage) {
    auto mesh = engine::Mesh::Create();
    mesh->MarkDynamic();
    std::vector<engine::Vector3> vertices = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    std::vector<engine::Color32> colors(4, {0, 0, 255, 255});
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    ASSERT_TRUE(mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Remembered to show that setting the same number of vertices again reuses the memory.
    const engine::Vector3* storage = mesh->vertices().data();
    auto material = engine::Material::Create("Unlit/Color");
    auto target = engine::RenderTexture::Create(4, 4);
    for (int frame = 0; frame < 3; ++frame) {
        // The corner moves from 4 to 5 to 6, so the vertices differ in later frames while pixel
        // (1, 1) stays covered.
        vertices[2].x = 4.0f + float(frame);
        mesh->SetVertices(vertices);
        auto pixels = DrawInto(*target, [&] {
            Graphics::Clear(true, true, engine::Color::black());
            Graphics::LoadPixelMatrix(0, 4, 0, 4);
            Graphics::DrawMesh(*mesh, engine::Matrix4x4(1.0f), *material);
        });
        EXPECT_EQ(At(*pixels, 1, 1), Color32(0, 0, 255, 255));
    }
    EXPECT_EQ(mesh->vertices().data(), storage);

    engine::LogCapture log;
    EXPECT_FALSE(mesh->SetTriangles(std::vector<int>{0, 1, 9}));
    EXPECT_TRUE(log.Contains("outside the vertices"));
    // Setting fewer vertices leaves the triangles in place, so the mismatch has to be caught when
    // the mesh is bound.
    mesh->SetVertices(std::vector<engine::Vector3>{{0, 0, 0}});
    EXPECT_FALSE(mesh->BindForDraw());  // the triangles name vertices that are gone
}

// ---- Targets made ahead

class TargetsAheadTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The list is static and outlives a test, so it is emptied on both sides; anything left
        // would upset the exact counts.
        engine::RenderTexture::ForgetAhead();
    }
    void TearDown() override {
        engine::RenderTexture::ForgetAhead();
        RenderTest::TearDown();
    }
    // A capture camera over overlapping sprites, one translucent, at different depths.
    engine::Camera& CaptureScene() {
        auto& camera = MakeCamera(4.0f, engine::Color(1, 1, 1, 0));
        camera.clearFlags = engine::CameraClearFlags::SolidColor;
        // A disabled camera draws only when Render() is called, so ordinary frames do not use it.
        camera.setEnabled(false);
        MakeSprite({200, 40, 40, 255}, {-1, 0, 0}, 3.0f);
        // The translucent sprite lies between the other two in depth, so a target whose depth or
        // blending differed would show another picture.
        MakeSprite({40, 200, 40, 128}, {1, 0.5f, -1}, 3.0f);
        MakeSprite({40, 40, 200, 255}, {0, -1, -2}, 2.0f);
        return camera;
    }
    static std::vector<Color32> Pixels(const std::shared_ptr<engine::Texture2D>& texture) {
        // A failed read gives an empty list, so the caller fails on a comparison instead of a null
        // pointer.
        return texture ? texture->GetPixels32() : std::vector<Color32>{};
    }
    // What a target shows before anything is drawn into it, and after the camera drew into it.
    static std::pair<std::vector<Color32>, std::vector<Color32>> Pictures(
        engine::Camera& camera, const std::shared_ptr<engine::RenderTexture>& target) {
        // Must be read before the camera draws, as it records what the new target holds.
        std::vector<Color32> fresh = Pixels(target->ReadToTexture());
        camera.targetTexture = target;
        camera.Render();
        // Lets go of the camera's reference, so the target ends with its owner.
        camera.targetTexture.reset();
        return {std::move(fresh), Pixels(target->ReadToTexture())};
    }
};

TEST_F(TargetsAheadTest, ATargetMadeAheadStartsAndDrawsAsOneThatMadeItsOwn) {
    using engine::RenderTexture;
    engine::Camera& camera = CaptureScene();
    struct Case {
        int width, height, depthBits;
    };
    for (const Case& c : {Case{24, 16, 24}, Case{16, 16, 0}, Case{7, 5, 24}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", depth " +
                     std::to_string(c.depthBits));
        // Nothing is ready at this point in any round, so this target has to make its own storage
        // and serves as the model.
        const auto own = Pictures(camera, RenderTexture::Create(c.width, c.height, c.depthBits));
        ASSERT_EQ(own.first.size(), size_t(c.width * c.height));
        EXPECT_EQ(own.first, std::vector<Color32>(own.first.size(), Color32(0, 0, 0, 0)));
        EXPECT_NE(own.second, own.first) << "the camera drew";

        RenderTexture::MakeAhead(c.width, c.height, c.depthBits);
        EXPECT_EQ(RenderTexture::aheadWaiting(), 1u);
        // Moves one request from waiting to ready, which the two counts on either side show.
        ASSERT_TRUE(RenderTexture::MakeNextAhead());
        EXPECT_EQ(RenderTexture::aheadWaiting(), 0u);
        ASSERT_EQ(RenderTexture::aheadReady(), 1u);
        // Another size, or the other depth, makes its own.
        const auto wider = RenderTexture::Create(c.width + 1, c.height, c.depthBits);
        const auto otherDepth = RenderTexture::Create(c.width, c.height, c.depthBits ? 0 : 24);
        // Asking for the framebuffer makes sure both really have one, while the ready target is
        // still left for its match.
        ASSERT_NE(wider->Framebuffer(), 0u);
        ASSERT_NE(otherDepth->Framebuffer(), 0u);
        EXPECT_EQ(RenderTexture::aheadReady(), 1u);

        const auto ahead = Pictures(camera, RenderTexture::Create(c.width, c.height, c.depthBits));
        EXPECT_EQ(RenderTexture::aheadReady(), 0u) << "taken by the first of its size and depth";
        EXPECT_EQ(ahead.first, own.first);
        EXPECT_EQ(ahead.second, own.second);
    }
}

TEST_F(TargetsAheadTest, MakingOneLeavesTheScreenTheCurrentTargetAndTheNextFrameAsTheyWere) {
    using engine::RenderTexture;
    MakeCamera(4.0f, engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
    MakeSprite({200, 40, 40, 255}, {-1, 0, 0}, 3.0f);
    MakeSprite({40, 200, 40, 128}, {1, 0.5f, -1}, 3.0f);
    Frame();
    const std::vector<Color32> screen = Pixels(Frame());
    ASSERT_FALSE(screen.empty());

    RenderTexture::MakeAhead(32, 32, 24);
    ASSERT_TRUE(RenderTexture::MakeNextAhead());
    // Captured without a new step, so this sees whether the making itself disturbed the screen;
    // the line after it checks a newly drawn frame.
    EXPECT_EQ(Pixels(module->CaptureFrame(engine::TextureFormat::RGBA32)), screen);
    EXPECT_EQ(Pixels(Frame()), screen);

    // Made while a target is current: drawing goes on into it, with its clear and masks.
    const auto current = RenderTexture::Create(4, 4);
    engine::RenderTargetScope scope(current.get());
    Graphics::Clear(true, true, engine::Color::red());
    RenderTexture::MakeAhead(32, 32, 24);
    ASSERT_TRUE(RenderTexture::MakeNextAhead());
    EXPECT_EQ(Graphics::renderTarget(), current.get());
    Graphics::LoadPixelMatrix();
    Graphics::DrawTexture({0, 0, 2, 2}, SolidTexture({10, 200, 30, 255}));
    const auto read = current->ReadToTexture();
    ASSERT_TRUE(read);
    // The rectangle covers the top left in y-down coordinates, which is rows 2 and 3 when read
    // back. The opposite corner keeps the red clear.
    EXPECT_EQ(At(*read, 0, 3), Color32(10, 200, 30, 255));
    EXPECT_EQ(At(*read, 3, 0), Color32(255, 0, 0, 255));
    // The one made before the scope was never taken, since no target of its size was created, so
    // both are counted.
    EXPECT_EQ(RenderTexture::aheadReady(), 2u);
}

TEST_F(TargetsAheadTest, TheRenderModuleMakesThemInIdleFramesAndTheDevicesGoingFreesThem) {
    using engine::RenderTexture;
    // The last argument asks for three of the same kind.
    RenderTexture::MakeAhead(16, 16, 24, 3);
    // An empty scene's frames take next to nothing; each of them has room for one.
    for (int frame = 0; frame < 600 && RenderTexture::aheadWaiting() > 0; ++frame) game.Step(1);
    EXPECT_EQ(RenderTexture::aheadWaiting(), 0u);
    EXPECT_EQ(RenderTexture::aheadReady(), 3u);

    module->setDrawing(false);
    RenderTexture::MakeAhead(16, 16, 24);
    game.Step(30);
    EXPECT_EQ(RenderTexture::aheadWaiting(), 1u) << "frames not drawn make none";
    module->setDrawing(true);

    // At this point three are ready and one is waiting, and closing the device must clear both.
    engine::RenderDevice::Close();
    EXPECT_EQ(RenderTexture::aheadWaiting(), 0u);
    EXPECT_EQ(RenderTexture::aheadReady(), 0u);
    RenderTexture::MakeAhead(16, 16, 24);
    EXPECT_EQ(RenderTexture::aheadWaiting(), 0u) << "nothing is named without a device";
    EXPECT_FALSE(RenderTexture::MakeNextAhead());
    // Opens a new device, after which a target must make its own framebuffer, with nothing ready
    // left from the old one.
    OpenDevice(64, 64);
    const auto target = RenderTexture::Create(16, 16, 24);
    EXPECT_NE(target->Framebuffer(), 0u);
}

}  // namespace
