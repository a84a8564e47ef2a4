// Clips made with the video writer decode to what was drawn; damaged files give errors.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_writer.h"
#include "engine_test/temp_folder.h"
#include "test_videos.h"

namespace {

using namespace video_test;

// The parameter is the file extension, which is all that differs between the runs; the writer gets
// no other hint of the container.
class VideoContainerTest : public ::testing::TestWithParam<const char*> {};

TEST_P(VideoContainerTest, WrittenClipDecodesToItsFramesAndSize) {
    engine_test::TempFolder folder;
    std::string path = folder / (std::string("clip.") + GetParam());
    ASSERT_TRUE(WriteClip(path, 20, 64, 48, 10));

    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(path)) << decoder.error();
    EXPECT_EQ(decoder.width(), 64);
    EXPECT_EQ(decoder.height(), 48);
    EXPECT_DOUBLE_EQ(decoder.frameRate(), 10.0);
    EXPECT_EQ(decoder.frameCount(), 20);
    EXPECT_FALSE(decoder.hasAudio());

    engine::VideoFrame frame;
    int read = 0;
    // ReadFrame returns false both at the end of the clip and on a failure, so the empty error
    // text checked after the loop is what tells a clean end from a broken one.
    while (decoder.ReadFrame(frame)) {
        EXPECT_EQ(frame.index, read);
        // Rows are tightly packed RGBA, 12288 bytes for this size.
        EXPECT_EQ(frame.rgba.size(), 64u * 48u * 4u);
        EXPECT_TRUE(LooksLike(frame, FrameColour(read))) << "frame " << read;
        ++read;
    }
    EXPECT_TRUE(decoder.error().empty()) << decoder.error();
    EXPECT_EQ(read, 20);
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoContainerTest, ::testing::Values("mp4", "mkv", "avi"));

TEST(VideoDecoderTest, RewindStartsAgainAtTheFirstFrame) {
    engine_test::TempFolder folder;
    ASSERT_TRUE(WriteClip(folder / "clip.mp4", 30));
    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder / "clip.mp4"));
    engine::VideoFrame frame;
    // After 17 reads the last picture is frame 16 with green 168, far from frame 0's 40, so a
    // Rewind that did nothing could not pass the checks below.
    for (int i = 0; i < 17; ++i) ASSERT_TRUE(decoder.ReadFrame(frame));

    ASSERT_TRUE(decoder.Rewind());
    ASSERT_TRUE(decoder.ReadFrame(frame));
    EXPECT_EQ(frame.index, 0);
    EXPECT_TRUE(LooksLike(frame, FrameColour(0)));
}

TEST(VideoDecoderTest, SoundTrackDecodesToAClip) {
    engine_test::TempFolder folder;
    // Ten frames at 10 a second last one second, hence about 48000 samples at the track's rate.
    ASSERT_TRUE(WriteClip(folder / "clip.mp4", 10, 64, 48, 10, true));
    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder / "clip.mp4"));
    ASSERT_TRUE(decoder.hasAudio());

    auto sound = decoder.DecodeAudio();
    ASSERT_TRUE(sound) << decoder.error();
    EXPECT_EQ(sound->channels(), 2);
    EXPECT_EQ(sound->frequency(), 48000);
    EXPECT_NEAR(sound->samples(), 48000, 2048);  // AAC works in blocks of 1024
    // samples() counts per channel while GetData fills both channels interleaved, so the buffer
    // needs twice as many floats.
    std::vector<float> samples(size_t(sound->samples()) * 2);
    ASSERT_TRUE(sound->GetData(samples, 0));
    double sum = 0;
    // 4096 floats, 2048 samples per channel, are left out at each end, so silence or ramps at the
    // codec's edges do not pull the average down.
    for (size_t i = 4096; i < samples.size() - 4096; ++i) sum += double(samples[i]) * double(samples[i]);
    // The root mean square of a sine is its amplitude over the square root of 2, here 0.5 / 1.414
    // = 0.354. A tone at the wrong volume or a silent channel falls outside the 0.02 allowed.
    EXPECT_NEAR(std::sqrt(sum / double(samples.size() - 8192)), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(VideoDecoderTest, ReadsAPictureFile) {
    // A single-frame clip stands in for a PNG here: the tool reads PNGs through the same call.
    engine_test::TempFolder folder;
    ASSERT_TRUE(WriteClip(folder / "still.mkv", 1));
    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder / "still.mkv"));
    engine::VideoFrame frame;
    EXPECT_TRUE(decoder.ReadFrame(frame));
    // The second read finds the end of the clip; a still gives its picture once and does not
    // repeat it.
    EXPECT_FALSE(decoder.ReadFrame(frame));
}

struct DamagedCase {
    const char* name;
    int keepPercent;  // of a good clip; -1: text instead
};

class DamagedVideoTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedVideoTest, OpenFailsWithAnError) {
    engine_test::TempFolder folder;
    std::string path = folder / "bad.mp4";
    // The negative marker has to be handled first, since casting -1 to size_t below would give a
    // huge length.
    if (GetParam().keepPercent < 0) {
        WriteBytes(path, "this is not a video at all");
    } else {
        ASSERT_TRUE(WriteClip(folder / "good.mp4", 20));
        std::string good = ReadBytes(folder / "good.mp4");
        // 0 percent gives an empty file and 50 the first half. The writer puts the index (moov)
        // after the picture data, so the half file has lost at least part of it.
        WriteBytes(path, good.substr(0, good.size() * size_t(GetParam().keepPercent) / 100));
    }
    engine::VideoDecoder decoder;
    EXPECT_FALSE(decoder.Open(path));
    // The error must name the file, so that a message in a log can be traced to its clip.
    EXPECT_NE(decoder.error().find(path), std::string::npos) << decoder.error();
    engine::VideoFrame frame;
    // Reading after a failed Open is allowed and simply yields no frame.
    EXPECT_FALSE(decoder.ReadFrame(frame));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedVideoTest,
                         ::testing::Values(DamagedCase{"Text", -1}, DamagedCase{"Empty", 0},
                                           DamagedCase{"HalfAFile", 50}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(VideoDecoderTest, ScrambledPicturesDoNotStopTheReader) {
    engine_test::TempFolder folder;
    ASSERT_TRUE(WriteClip(folder / "clip.mp4", 20));
    std::string bytes = ReadBytes(folder / "clip.mp4");
    // Scramble the middle of the picture data, leaving the file's index whole.
    size_t data = bytes.find("mdat"), index = bytes.find("moov");
    ASSERT_LT(data, index);
    // Every third byte of the middle third is changed. If the two markers lie 3000 bytes apart,
    // that is 334 bytes from offset 1000 up to 1999.
    for (size_t i = data + (index - data) / 3; i < data + (index - data) * 2 / 3; i += 3)
        bytes[i] = char(bytes[i] ^ 0x5a);
    WriteBytes(folder / "scrambled.mp4", bytes);

    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(folder / "scrambled.mp4")) << decoder.error();
    engine::VideoFrame frame;
    // The limit of 1000 in the loop keeps a decoder that never reports the end from hanging the
    // test.
    int read = 0;
    while (decoder.ReadFrame(frame) && read < 1000) ++read;
    EXPECT_GT(read, 0);
    // How many damaged pictures survive is left open, but no more may come out than the 20 that
    // went in.
    EXPECT_LE(read, 20);
}

TEST(VideoWriterTest, RefusesBadSettingsAndPictures) {
    engine_test::TempFolder folder;
    engine::VideoWriter writer;
    engine::VideoWriter::Settings odd;
    // An odd width is refused at Open, with a reason in error().
    odd.width = 63;
    EXPECT_FALSE(writer.Open(folder / "odd.mp4", odd));
    EXPECT_FALSE(writer.error().empty());
    EXPECT_FALSE(writer.Open(folder / "clip.unknownformat", {}));

    engine::VideoWriter::Settings good;
    good.width = 16;
    good.height = 16;
    // The same writer is used again after two refusals, so a failed Open must leave it fit for
    // another try.
    ASSERT_TRUE(writer.Open(folder / "clip.mp4", good));
    // A 16 x 16 picture needs 16 * 16 * 4 = 1024 bytes; 10 must be turned down rather than read
    // past their end.
    std::vector<uint8_t> small(10);
    EXPECT_FALSE(writer.WriteFrame(small));
    std::vector<float> sound(4);
    EXPECT_FALSE(writer.WriteAudio(sound));  // opened without a sound track
}

}  // namespace
