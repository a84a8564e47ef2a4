/*
 * Moves pictures between RgbaImage, textures and the services, and checks pixels at the far end.
 * The first tests use only the static TextureBridge calls and need no engine. The GIF tests run a
 * HeadlessEngine, because recording and the preview advance with its Step calls: capture is
 * started first, then frames are submitted or drawn, and the results are read after stepping. The
 * last test also opens the process-wide RenderDevice and closes it when done.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/services/gif/local_gif_capture.h"
#include "engine/services/qr/qr_code.h"
#include "engine/services/render_bridge/texture_bridge.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::RgbaImage;
using engine::TextureBridge;

TEST(TextureBridgeTest, PicturesStandUprightInTexturesAndBack) {
    RgbaImage picture(3, 2, {0, 0, 255, 255});
    picture.Set(0, 0, {255, 0, 0, 255});  // top-left
    auto texture = TextureBridge::ToTexture(picture);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->GetPixels32()[3].r, 255);  // textures count rows from the bottom: row 1, column 0
    EXPECT_EQ(TextureBridge::FromTexture(*texture), picture);
}

TEST(TextureBridgeTest, AQrCodeTextureDecodesToItsText) {
    auto texture = TextureBridge::QrCodeTexture("ZINDELO-STORE-42", 4, 4);
    ASSERT_TRUE(texture);
    EXPECT_EQ(engine::QrCode::Decode(TextureBridge::FromTexture(*texture)),
              std::vector<std::string>{"ZINDELO-STORE-42"});
}

TEST(TextureBridgeTest, WithoutARendererNoFrameIsCaptured) {
    engine_test::HeadlessEngine game;
    EXPECT_FALSE(TextureBridge::CaptureRenderedFrame());
}

TEST(TextureBridgeTest, TheGifPreviewTextureFollowsTheNewestFrame) {
    engine_test::HeadlessEngine game;
    auto& services = engine::Services::Get();
    // Fetched before any frame exists, so the comparison after stepping can show that the texture
    // is updated in place and holders of the pointer need not fetch it again.
    auto preview = services.gifPreviewTexture();
    auto& capture = services.gifCapture();
    capture.StartService();
    capture.StartRecording();
    game.Step(1, 0.1f);
    capture.SubmitFrame(RgbaImage(64, 32, {9, 8, 7, 255}), engine::Time::unscaledTime());
    game.Step();
    EXPECT_EQ(services.gifPreviewTexture(), preview);  // the same texture object, new pixels
    EXPECT_EQ(preview->width(), 64);
    EXPECT_EQ(preview->height(), 32);
    EXPECT_EQ(preview->GetPixels32()[0].r, 9);
}

}  // namespace

namespace {

TEST(TextureBridgeTest, TheGifCaptureRecordsTheFramesTheRendererDraws) {
    engine_test::HeadlessEngine game;
    // The device may already be open from elsewhere. Resize then gives 64 by 48 in both cases,
    // which the frame size checks rely on.
    if (!engine::RenderDevice::IsOpen()) {
        ASSERT_TRUE(engine::RenderDevice::OpenHeadless(64, 48));
    }
    engine::RenderDevice::Resize(64, 48);
    game.engine().RequireModule<engine::RenderModule>();
    auto& go = engine::GameObject::Create("Camera");
    go.transform().setPosition({0, 0, -10});
    auto& camera = go.AddComponent<engine::Camera>();
    camera.backgroundColor = engine::Color(1, 0, 0, 1);

    auto& capture = engine::Services::Get().gifCapture();
    capture.StartService();
    capture.StartRecording();
    game.Step(5, 0.1f);
    capture.StopRecording();
    auto* local = engine::Services::Get().localGifCapture();
    ASSERT_NE(local, nullptr);
    // Five steps of 0.1 s are run and four frames are enough, so one step may pass without a
    // recorded frame.
    ASSERT_GE(local->recorder().frames().size(), 4u);
    const RgbaImage& frame = local->recorder().frames().back();
    EXPECT_EQ(frame.width(), 64);
    EXPECT_EQ(frame.height(), 48);
    // The middle of the 64 by 48 frame. Nothing but the camera is in the scene, so its red
    // background shows there.
    EXPECT_EQ(frame.At(32, 24), (engine::RgbaPixel{255, 0, 0, 255}));
    engine::RenderDevice::Close();
}

}  // namespace
