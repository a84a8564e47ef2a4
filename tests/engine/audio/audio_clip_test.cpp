// Clips from code, WAV files and Ogg Vorbis files, and damaged files.

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine_test/temp_folder.h"
#include "test_clips.h"

namespace {

using audio_test::Rms;

// Builds small audio files in memory, writes them to disk, loads them back through AudioClip::Load
// and compares the clip with the samples that went in. Put lays down the little-endian numbers of
// the hand-made WAV headers and data, while WriteOgg runs the real Vorbis encoder. The
// damaged-file tests write a good file first and cut it short, or write plain text instead. A test
// that needs files makes its own TempFolder, so tests share no state, and refusals are checked
// through a LogCapture opened just before the call that should fail.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Takes the whole file byte for byte, since istreambuf_iterator does not skip white space. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Appends the lowest `bytes` bytes of `value`, lowest first, whatever the byte order of the
// machine. Put(out, 22050, 4) appends 22 56 00 00 in hex, as 22050 is 0x5622. `bytes` must not
// exceed 4, because shifting a 32-bit value by 32 or more is undefined.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

// 16-bit PCM WAV of interleaved samples.
void WriteWav16(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    std::string data;
    // Samples must lie in -1 to 1, or the value no longer fits int16_t. For -0.5 the product is
    // -16383.5, lround takes it away from zero to -16384, and the bytes written are 00 C0.
    for (float s : samples) Put(data, uint32_t(uint16_t(int16_t(std::lround(s * 32767.0f)))), 2);
    std::string file = "RIFF";
    // The RIFF size counts what follows the field itself: 4 bytes of "WAVE", 24 of the format
    // chunk and 8 of the data chunk's header make 36, plus the samples. 2205 stereo frames are
    // 8820 bytes, so the field holds 8856.
    Put(file, uint32_t(36 + data.size()), 4);
    file += "WAVEfmt ";
    Put(file, 16, 4);
    Put(file, 1, 2);  // PCM
    Put(file, uint32_t(channels), 2);
    Put(file, uint32_t(rate), 4);
    // Bytes per second, then bytes per frame: 22050 Hz stereo gives 88200 and 4. Both must agree
    // with the rate, channels and bits around them.
    Put(file, uint32_t(rate * channels * 2), 4);
    Put(file, uint32_t(channels * 2), 2);
    Put(file, 16, 2);
    file += "data";
    Put(file, uint32_t(data.size()), 4);
    WriteBytes(path, file + data);
}

// Ogg Vorbis of interleaved samples, encoded with libvorbisenc.
bool WriteOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    // A rate or channel count the encoder has no mode for ends here, before the output file is
    // opened.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number tells streams in one Ogg file apart. There is a single stream here, so a
    // fixed number will do.
    ogg_stream_init(&stream, 1);
    FILE* file = std::fopen(path.c_str(), "wb");
    auto writePage = [&](const ogg_page& page) {
        std::fwrite(page.header, 1, size_t(page.header_len), file);
        std::fwrite(page.body, 1, size_t(page.body_len), file);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // A decoder needs the three headers in this order ahead of any audio. The flush loop after
    // them forces them out even though their pages are not full, so audio begins on a fresh page.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) writePage(page);

    long frames = long(samples.size()) / channels;
    // The encoder wants one array per channel, so the loop below takes the interleaved samples
    // apart: frame 3 of the right channel comes from index 3 * 2 + 1 = 7.
    float** buffer = vorbis_analysis_buffer(&dsp, int(frames));
    for (long f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) buffer[c][f] = samples[size_t(f * channels + c)];
    vorbis_analysis_wrote(&dsp, int(frames));
    // Writing zero frames marks the end of the stream. It lets the encoder give out its last
    // blocks and record the true length, on which the exact count of 44100 in the loading test
    // depends.
    vorbis_analysis_wrote(&dsp, 0);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here, because the bitrate manager hands the finished packets out in
        // the loop below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) writePage(page);
        }
    }
    while (ogg_stream_flush(&stream, &page)) writePage(page);
    std::fclose(file);
    // The block refers to the analysis state, and that state refers to `info`, so they are cleared
    // in this order with `info` last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

// Gives 2 * frames interleaved values with a peak of 0.5. The right channel is the left one
// negated, so swapped channels show up as wrong signs and channels mixed together cancel to
// silence.
std::vector<float> StereoSine(int frames, int rate) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        float value = 0.5f * float(std::sin(2.0 * 3.14159265358979 * 440.0 * double(i) / double(rate)));
        samples.push_back(value);
        samples.push_back(-value);
    }
    return samples;
}

TEST(AudioClipTest, MadeFromSamples) {
    auto clip = engine::AudioClip::FromSamples("beep", {0.1f, 0.2f, 0.3f, 0.4f}, 2, 8000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "beep");
    // samples() counts frames per channel: four values over two channels are two.
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 8000.0f);
}

// The offset of SetData counts from the start of the clip, so the two values land at positions 1
// and 2. `before` is fetched first and must still hold zeros afterwards, which means SetData may
// not write into data it has already handed out.
TEST(AudioClipTest, SetDataFillsACreatedClipAndLeavesEarlierCopiesAlone) {
    auto clip = engine::AudioClip::Create("tone", 4, 1, 48000);
    auto before = clip->data();
    std::vector<float> part = {0.5f, -0.5f};
    ASSERT_TRUE(clip->SetData(part, 1));

    std::vector<float> all(4);
    ASSERT_TRUE(clip->GetData(all, 0));
    EXPECT_EQ(all, (std::vector<float>{0, 0.5f, -0.5f, 0}));
    EXPECT_EQ(before->samples, (std::vector<float>(4, 0.0f)));  // what the mixer may still read
}

TEST(AudioClipTest, OutOfRangeDataAndShapesAreRefused) {
    engine::LogCapture log;
    auto clip = engine::AudioClip::Create("tone", 4, 1, 48000);
    std::vector<float> three(3);
    // Three samples from offset 2 would reach position 5 of a clip that holds 4.
    EXPECT_FALSE(clip->SetData(three, 2));
    EXPECT_FALSE(clip->GetData(three, -1));
    EXPECT_FALSE(engine::AudioClip::Create("surround", 4, 6, 48000));
    EXPECT_FALSE(engine::AudioClip::Create("rateless", 4, 1, 0));
    // Three values cannot be shared evenly between two channels.
    EXPECT_FALSE(engine::AudioClip::FromSamples("odd", {0.1f, 0.2f, 0.3f}, 2, 48000));
    EXPECT_EQ(log.entries().size(), 5u);
}

TEST(AudioClipTest, LoadsA16BitWav) {
    engine_test::TempFolder folder;
    std::string path = folder.path() + "/voice.wav";
    auto samples = StereoSine(2205, 22050);
    WriteWav16(path, samples, 2, 22050);

    auto clip = engine::AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "voice");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 2205);
    std::vector<float> loaded(samples.size());
    ASSERT_TRUE(clip->GetData(loaded, 0));
    // The tolerance is about two 16-bit steps. It covers the rounding and the small mismatch
    // between writing with 32767 and reading with 32768.
    for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(loaded[i], samples[i], 1.0f / 16000.0f) << i;
}

// A WAV of any sample format in `data`, its header saying `format` (1 PCM, 3 float) and `bits`.
void WriteWav(const std::string& path, const std::string& data, int format, int bits, int channels,
              int rate) {
    std::string file = "RIFF";
    Put(file, uint32_t(36 + data.size()), 4);
    file += "WAVEfmt ";
    Put(file, 16, 4);
    Put(file, uint32_t(format), 2);
    Put(file, uint32_t(channels), 2);
    Put(file, uint32_t(rate), 4);
    // Worked out from `bits`, unlike in WriteWav16: stereo float gives 22050 * 2 * 32 / 8 = 176400
    // bytes per second and 8 bytes per frame.
    Put(file, uint32_t(rate * channels * bits / 8), 4);
    Put(file, uint32_t(channels * bits / 8), 2);
    Put(file, uint32_t(bits), 2);
    file += "data";
    Put(file, uint32_t(data.size()), 4);
    WriteBytes(path, file + data);
}

std::string FloatBytes(const std::vector<float>& values) {
    std::string out;
    for (float v : values) {
        uint32_t bits = 0;
        // memcpy takes the float's bit pattern without breaking the aliasing rules. 1.0f is
        // 0x3F800000, which Put writes as 00 00 80 3F.
        std::memcpy(&bits, &v, 4);
        Put(out, bits, 4);
    }
    return out;
}

struct WavCase {
    const char* name;
    std::string data;
    int format, bits, channels;
    std::vector<float> samples;  // what the clip holds, exactly
};

class WavFormatTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavFormatTest, HoldsEachSampleAsAFloat) {
    const WavCase& c = GetParam();
    engine_test::TempFolder folder;
    const std::string path = folder.path() + "/take.wav";
    WriteWav(path, c.data, c.format, c.bits, c.channels, 22050);

    auto clip = engine::AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 22050);
    ASSERT_EQ(clip->samples(), int(c.samples.size()) / c.channels);
    std::vector<float> loaded(c.samples.size());
    ASSERT_TRUE(clip->GetData(loaded, 0));
    // Exact comparison works because dividing small integers by 128 or 32768 loses nothing in a
    // float.
    EXPECT_EQ(loaded, c.samples);
}

// The explicit lengths are needed: the integer cases begin with a zero byte, where a string built
// from the bare literal would end. 16-bit values are divided by 32768, so 16384 gives 0.5, and
// 8-bit ones become (value - 128) / 128, so 0xC0 gives 0.5 too.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavFormatTest,
    ::testing::Values(
        // 16-bit: -32768, -1, 0, 16384, 32767.
        WavCase{"Mono16",
                std::string("\x00\x80\xff\xff\x00\x00\x00\x40\xff\x7f", 10),
                1,
                16,
                1,
                {-1.0f, -1.0f / 32768.0f, 0.0f, 0.5f, 32767.0f / 32768.0f}},
        WavCase{"Stereo16",
                std::string("\x00\x40\x00\xc0\x00\x20\x00\xe0", 8),
                1,
                16,
                2,
                {0.5f, -0.5f, 0.25f, -0.25f}},
        // 8-bit samples are unsigned around 128.
        WavCase{"Mono8", std::string("\x00\x80\xc0\xff", 4), 1, 8, 1, {-1.0f, 0.0f, 0.5f, 127.0f / 128.0f}},
        WavCase{"StereoFloat",
                FloatBytes({0.125f, -0.75f, 1.0f, -1.0f}),
                3,
                32,
                2,
                {0.125f, -0.75f, 1.0f, -1.0f}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AudioClipTest, LoadsAnOggVorbisFile) {
    engine_test::TempFolder folder;
    std::string path = folder.path() + "/music.ogg";
    auto samples = StereoSine(44100, 44100);
    ASSERT_TRUE(WriteOgg(path, samples, 2, 44100));

    auto clip = engine::AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 44100);
    std::vector<float> loaded(samples.size());
    ASSERT_TRUE(clip->GetData(loaded, 0));
    // Lossy, but the level survives.
    EXPECT_NEAR(Rms(loaded), Rms(samples), 0.01f);
}

// With keepBytes at 0 or more `garbage` is not read and may be null. With -1 it must point to
// text, as a std::string is built from it.
struct DamagedCase {
    const char* name;
    const char* file;
    int keepBytes;  // of a good file of the same kind; -1: write `garbage` instead
    const char* garbage;
};

class DamagedFileTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFileTest, GivesNoClipAndAnError) {
    engine_test::TempFolder folder;
    std::string path = folder.path() + "/" + GetParam().file;
    if (GetParam().keepBytes >= 0) {
        std::string good = folder.path() + "/good";
        if (path.ends_with(".ogg"))
            ASSERT_TRUE(WriteOgg(good, StereoSine(44100, 44100), 2, 44100));
        else
            WriteWav16(good, StereoSine(2205, 22050), 2, 22050);
        // The extension in the case's file name has chosen which kind of good file was written,
        // and the cut copy is stored under that name.
        WriteBytes(path, ReadBytes(good).substr(0, size_t(GetParam().keepBytes)));
    } else {
        WriteBytes(path, GetParam().garbage);
    }

    engine::LogCapture log;
    EXPECT_FALSE(engine::AudioClip::Load(path));
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries().back().level, engine::LogLevel::Error);
}

// 20 bytes of the WAV end right after the format chunk's size, before any of its fields. 60 bytes
// of the Ogg hold the first page, 28 bytes of page header and 30 of Vorbis header, and only two
// bytes of the next.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest,
                         ::testing::Values(DamagedCase{"Text", "notes.wav", -1, "these are not samples"},
                                           DamagedCase{"Empty", "empty.ogg", -1, ""},
                                           DamagedCase{"WavHeaderOnly", "cut.wav", 20, nullptr},
                                           DamagedCase{"OggMagicOnly", "magic.ogg", -1,
                                                       "OggS and then nothing of the kind"},
                                           DamagedCase{"OggHeadersOnly", "cut.ogg", 60, nullptr}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AudioClipTest, MissingFileGivesAnError) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::AudioClip::Load("/nonexistent/voice.wav"));
    EXPECT_TRUE(log.Contains("/nonexistent/voice.wav"));
}

}  // namespace
