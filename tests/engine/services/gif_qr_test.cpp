#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/services/gif/gif_encoder.h"
#include "engine/services/gif/gif_recorder.h"
#include "engine/services/gif/local_gif_capture.h"
#include "engine/services/image_file.h"
#include "engine/services/qr/image_file_camera.h"
#include "engine/services/qr/qr_code.h"
#include "engine/services/services.h"
#include "engine/services/share/outbox_share_sheet.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::GifRecorder;
using engine::RgbaImage;
using engine::RgbaPixel;

// A frame whose colour tells its number.
RgbaImage Frame(int number, int width = 64, int height = 48) {
    RgbaImage frame(width, height, {uint8_t(number * 20), uint8_t(255 - number * 20), 128, 255});
    frame.FillRect(0, 0, width / 2, height / 2, {255, 255, 255, 255});
    return frame;
}

TEST(GifRecorderTest, KeepsTheLastSecondsDownscaledToItsWidth) {
    GifRecorder recorder({1.0f, 10, 32});
    recorder.Start();
    for (int i = 0; i < 25; ++i) recorder.AddFrame(Frame(i), i * 0.1);
    ASSERT_EQ(recorder.frames().size(), 10u);  // one second at ten frames a second
    EXPECT_EQ(recorder.frames().front().width(), 32);
    EXPECT_EQ(recorder.frames().front().height(), 24);
    EXPECT_EQ(recorder.frames().back().At(31, 23).r, uint8_t(24 * 20));  // the newest frame is the last
    EXPECT_EQ(recorder.frameDelayCentiseconds(), 10);
}

TEST(GifRecorderTest, FramesComeAtTheSetRateAndNotWhilePaused) {
    GifRecorder recorder({10.0f, 10, 64});
    EXPECT_FALSE(recorder.AddFrame(Frame(0), 0));  // not recording
    recorder.Start();
    EXPECT_TRUE(recorder.AddFrame(Frame(0), 0.0));
    EXPECT_FALSE(recorder.AddFrame(Frame(1), 0.03));  // too soon
    EXPECT_TRUE(recorder.AddFrame(Frame(1), 0.1));
    recorder.Pause();
    EXPECT_FALSE(recorder.AddFrame(Frame(2), 0.5));
    recorder.Start();  // continues the paused recording
    EXPECT_TRUE(recorder.AddFrame(Frame(3), 5.0));
    EXPECT_EQ(recorder.frames().size(), 3u);
    recorder.Stop();
    EXPECT_EQ(recorder.frames().size(), 3u);  // the last recording stays
    recorder.Start();
    EXPECT_TRUE(recorder.frames().empty());
}

TEST(GifEncoderTest, TenFramesAreWrittenAndReadBackWithGiflib) {
    engine_test::TempFolder folder;
    std::vector<RgbaImage> frames;
    for (int i = 0; i < 10; ++i) frames.push_back(Frame(i, 40, 30));
    std::string path = folder / "clip.gif";
    ASSERT_TRUE(engine::GifEncoder::Write(path, frames, 7));

    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    EXPECT_EQ(gif->SWidth, 40);
    EXPECT_EQ(gif->SHeight, 30);
    ASSERT_EQ(gif->ImageCount, 10);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        EXPECT_EQ(image.ImageDesc.Width, 40);
        EXPECT_EQ(image.ImageDesc.Height, 30);
        GraphicsControlBlock control;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 7);
    }
    // The quantised colours stay close to the frame's own: white corner, coloured rest.
    const SavedImage& fifth = gif->SavedImages[5];
    const ColorMapObject* map = fifth.ImageDesc.ColorMap ? fifth.ImageDesc.ColorMap : gif->SColorMap;
    GifColorType corner = map->Colors[fifth.RasterBits[0]];
    GifColorType rest = map->Colors[fifth.RasterBits[29 * 40 + 39]];
    EXPECT_GE(corner.Red, 240);
    EXPECT_NEAR(rest.Red, 100, 8);
    EXPECT_NEAR(rest.Green, 155, 8);
    DGifCloseFile(gif, &error);
}

TEST(GifEncoderTest, FramesOfDifferentSizesAreRefused) {
    std::string error;
    EXPECT_TRUE(engine::GifEncoder::Encode({Frame(0, 10, 10), Frame(1, 12, 10)}, 5, &error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(engine::GifEncoder::Encode({}, 5, &error).empty());
}

class GifCaptureTest : public engine_test::EngineTest {
protected:
    engine::GifCapture& capture() { return engine::Services::Get().gifCapture(); }

    void Record(int frames) {
        capture().StartService();
        capture().StartRecording();
        for (int i = 0; i < frames; ++i) {
            game.Step(1, 0.1f);
            capture().SubmitFrame(Frame(i, 640, 480), engine::Time::unscaledTime());
        }
        capture().StopRecording();
    }
    std::vector<std::string> ShareAndWatch(engine::GifShareNetwork network) {
        std::vector<std::string> notices;
        capture().shareCompleted.Subscribe([&] { notices.push_back("completed"); });
        capture().shareDismissed.Subscribe([&] { notices.push_back("dismissed"); });
        capture().sharePossiblyCompleted.Subscribe([&] { notices.push_back("possibly"); });
        capture().SetShareText("Check out my zindelos! #Zindelo");
        capture().Share(network, {"", "?sid=123"});
        EXPECT_TRUE(notices.empty());
        game.Step();
        capture().shareCompleted.Clear();
        capture().shareDismissed.Clear();
        capture().sharePossiblyCompleted.Clear();
        return notices;
    }
};

TEST_F(GifCaptureTest, TheLastRecordingIsSharedToTheOutboxAsAGif) {
    Record(6);
    ASSERT_TRUE(capture().hasRecording());
    EXPECT_EQ(ShareAndWatch(engine::GifShareNetwork::Native), std::vector<std::string>{"completed"});
    auto shares = engine::Files::ListDirectories(engine::OutboxShareSheet::OutboxFolder());
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(engine::Files::ReadAllText(engine::Files::Combine(shares[0], "share.txt")),
              "Check out my zindelos! #Zindelo\n?sid=123");
    std::string gifPath = engine::Files::Combine(shares[0], "zindelo.gif");
    int error = 0;
    GifFileType* gif = DGifOpenFileName(gifPath.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 6);
    EXPECT_EQ(gif->SWidth, 320);  // downscaled from 640
    EXPECT_EQ(gif->SHeight, 240);
    DGifCloseFile(gif, &error);
}

TEST_F(GifCaptureTest, ASharedMeantForANamedNetworkIsOnlyPossiblyCompleted) {
    Record(3);
    EXPECT_EQ(ShareAndWatch(engine::GifShareNetwork::Twitter), std::vector<std::string>{"possibly"});
}

TEST_F(GifCaptureTest, WithNothingRecordedTheShareIsDismissed) {
    EXPECT_EQ(ShareAndWatch(engine::GifShareNetwork::Native), std::vector<std::string>{"dismissed"});
    EXPECT_TRUE(engine::Files::ListDirectories(engine::OutboxShareSheet::OutboxFolder()).empty());
}

TEST_F(GifCaptureTest, TheOverlayMakesAnExtraLastFrame) {
    std::string overlayPath = game.dataFolder() / "overlay.png";
    ASSERT_TRUE(engine::ImageFile::SavePng(overlayPath, RgbaImage(10, 10, {255, 0, 0, 255})));
    capture().SetDefaultLastFrameOverlay(overlayPath);
    Record(4);
    auto* local = engine::Services::Get().localGifCapture();
    ASSERT_NE(local, nullptr);
    auto bytes = local->EncodeLastRecording();
    std::string path = game.dataFolder() / "with-overlay.gif";
    ASSERT_TRUE(engine::Files::WriteAllBytes(path, bytes));
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 5);
    DGifCloseFile(gif, &error);
}

TEST_F(GifCaptureTest, PreviewShowsTheNewestFrameThenPlaysTheRecordingInALoop) {
    capture().StartService();
    capture().StartRecording();
    EXPECT_EQ(capture().previewImage(), nullptr);
    game.Step(1, 0.1f);
    EXPECT_TRUE(capture().renderThisFrame);  // a frame is wanted
    for (int i = 0; i < 3; ++i) {
        capture().SubmitFrame(Frame(i), engine::Time::unscaledTime());
        ASSERT_NE(capture().previewImage(), nullptr);
        EXPECT_EQ(capture().previewImage()->At(63, 47).r, uint8_t(i * 20));
        game.Step(1, 0.1f);
    }
    capture().StopRecording();
    EXPECT_FALSE(capture().renderThisFrame);
    capture().StartPlayback();
    std::vector<uint8_t> seen;
    for (int i = 0; i < 5; ++i) {
        game.Step(1, 1.0f / 15.0f + 0.001f);
        seen.push_back(capture().previewImage()->At(63, 47).r);
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{20, 40, 0, 20, 40}));
}

TEST(QrCodeTest, ACodeSurvivesEncodingAPngFileAndDecoding) {
    engine_test::TempFolder folder;
    const std::string texts[] = {"https://zindelo.example/redeem?c=ABC123&g=0", "ZINDELO-COINS-500", "a"};
    for (const auto& text : texts) {
        auto image = engine::QrCode::Encode(text, 6, 4);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), image->height());
        std::string path = folder / "code.png";
        ASSERT_TRUE(engine::ImageFile::SavePng(path, *image));
        auto loaded = engine::ImageFile::Load(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(engine::QrCode::Decode(*loaded), std::vector<std::string>{text});
    }
}

TEST(QrCodeTest, APictureWithoutACodeGivesNothing) {
    EXPECT_TRUE(engine::QrCode::Decode(RgbaImage(100, 100, {255, 255, 255, 255})).empty());
    EXPECT_TRUE(engine::QrCode::Decode(RgbaImage()).empty());
}

TEST(ImageFileCameraTest, AMissingDamagedOrHugeFileIsRefused) {
    engine_test::HeadlessEngine game;
    engine::ImageFileCamera camera;
    std::string damaged = game.dataFolder() / "damaged.png";
    std::string huge = game.dataFolder() / "huge.png";
    ASSERT_TRUE(engine::Files::WriteAllText(damaged, "\x89PNG not really"));
    ASSERT_TRUE(engine::Files::WriteAllText(huge, "x"));
    ASSERT_EQ(truncate(huge.c_str(), engine::ImageFile::kMaxFileBytes + 1), 0);  // sparse, nothing written
    engine::LogCapture log;
    for (const std::string& path : {game.dataFolder() / "missing.png", damaged, huge})
        EXPECT_FALSE(camera.ChooseImageFile(path)) << path;
    EXPECT_TRUE(log.Contains("larger than"));
    camera.Play();
    EXPECT_FALSE(camera.TakeNewFrame());
}

TEST(QrScannerTest, AChosenPictureIsReportedOnceUntilTheFlagsAreCleared) {
    engine_test::HeadlessEngine game;
    auto& services = engine::Services::Get();
    auto& scanner = services.qrScanner();
    auto* camera = services.imageFileCamera();
    ASSERT_NE(camera, nullptr);
    std::vector<std::string> scans;
    scanner.scanFinished.Subscribe([&](const std::string& text) { scans.push_back(text); });

    std::string first = game.dataFolder() / "first.png";
    std::string second = game.dataFolder() / "second.png";
    ASSERT_TRUE(engine::ImageFile::SavePng(first, *engine::QrCode::Encode("CODE-1")));
    ASSERT_TRUE(engine::ImageFile::SavePng(second, *engine::QrCode::Encode("CODE-2")));

    scanner.StartDecoding();
    EXPECT_TRUE(camera->isPlaying());
    ASSERT_TRUE(camera->ChooseImageFile(first));
    game.Step();
    EXPECT_EQ(scans, std::vector<std::string>{"CODE-1"});
    EXPECT_TRUE(scanner.decodeCompleted && scanner.resultReported);

    ASSERT_TRUE(camera->ChooseImageFile(second));
    game.Step();
    EXPECT_EQ(scans.size(), 1u);  // held by the flags

    scanner.ClearDecodingFlags();
    ASSERT_TRUE(camera->ChooseImageFile(second));
    game.Step();
    EXPECT_EQ(scans, (std::vector<std::string>{"CODE-1", "CODE-2"}));

    EXPECT_FALSE(camera->ChooseImageFile(game.dataFolder() / "missing.png"));
    scanner.StopDecoding();
    EXPECT_FALSE(camera->isPlaying());
}

}  // namespace
