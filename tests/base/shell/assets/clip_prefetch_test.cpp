/*
 * Checks that a sound read ahead through AssetFolder::PrefetchClips comes out of LoadClip or
 * LoadClipSet just as AudioClip::Load gives it from the same file. The tests build WAV files with
 * Wav, write them into a temporary folder, point AssetFolder at it with SetPath, start a prefetch
 * and then take the clips by name. SetPath comes first because names are looked up under the
 * current folder. That path is shared state, which the base fixture puts back after each test. The
 * cases vary sample format and worker count, and overlap, damage, drop or outdate what is being
 * read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/shell/managers/asset_folder.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine_test/temp_folder.h"
#include "own_asset_folder.h"

namespace {

// How a WAV file keeps its samples.
struct WavKind {
    // Path below the sounds folder, without ".wav". Wav ignores it, so kinds made on the spot may
    // leave it empty.
    const char* name;
    uint16_t format;  // 1: integer PCM, 3: IEEE float
    uint16_t bits;
    uint16_t channels;
    uint32_t rate;
    // Samples per channel, so 1000 stereo frames are 2000 stored samples.
    uint32_t frames;
};

// Low byte first, as WAV numbers are stored: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// The low half goes first, so 22050 (0x5622) becomes 22 56 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffffu);
    Put16(out, v >> 16);
}

// Copies exactly four characters and no closing zero, so a shorter name needs padding, as "fmt "
// has.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A whole WAV file of noise in this kind.
std::vector<uint8_t> Wav(const WavKind& kind, uint32_t seed) {
    // One sample for each channel: 24-bit stereo gives 2 * 24 / 8 = 6 bytes. The multiplication
    // comes before the division.
    const uint32_t frameBytes = uint32_t(kind.channels) * kind.bits / 8;
    std::vector<uint8_t> data;
    for (uint32_t i = 0; i < kind.frames * kind.channels; ++i) {
        // A linear congruential step that relies on unsigned wrap-around. The same seed gives the
        // same file on every run.
        seed = seed * 1664525u + 1013904223u;
        if (kind.format == 3) {
            // Dividing the signed value by 2^31 keeps the noise within -1 to 1.
            const float value = float(int32_t(seed)) / 2147483648.0f;
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            Put32(data, bits);
        } else {
            // Takes bytes from the top of the seed down, since the low bits of such a generator
            // repeat after short periods. With a seed of 0x12345678, a 16-bit sample is stored as
            // 12 34.
            for (uint16_t b = 0; b < kind.bits / 8; ++b) data.push_back(uint8_t(seed >> (8 * (3 - b))));
        }
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 for "WAVE", 8 + 16 for the format
    // chunk, 8 for the data chunk's header, then the samples. The whole file is therefore 44 bytes
    // plus the samples.
    Put32(out, uint32_t(4 + 8 + 16 + 8 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kind.format);
    Put16(out, kind.channels);
    Put32(out, kind.rate);
    // Bytes per second, then bytes per frame: 16-bit mono at 22050 Hz gives 44100 and 2.
    Put32(out, kind.rate * frameBytes);
    Put16(out, frameBytes);
    Put16(out, kind.bits);
    PutTag(out, "data");
    Put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

class ClipPrefetchTest : public OwnAssetFolderTest {
protected:
    static std::string SoundFile(const std::string& folder, const std::string& name) {
        return folder + "/sounds/" + name + ".wav";
    }

    // The clip is the one its file gives loaded alone: samples, channels, rate and name.
    static void ExpectClipOfFile(const std::shared_ptr<engine::AudioClip>& clip, const std::string& file,
                                 const std::string& name) {
        // Adds the file's path to any failure below, because the helper runs for many files in a
        // loop.
        SCOPED_TRACE(file);
        ASSERT_NE(clip, nullptr);
        // Loads past AssetFolder, so neither its shared clips nor a prefetch can influence the
        // expected values.
        const auto alone = engine::AudioClip::Load(file);
        ASSERT_NE(alone, nullptr);
        // The name is the last part of the path: "kinds/pcm8_mono" gives a clip called
        // "pcm8_mono".
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), alone->channels());
        EXPECT_EQ(clip->frequency(), alone->frequency());
        EXPECT_EQ(clip->samples(), alone->samples());
        EXPECT_EQ(clip->data()->samples, alone->data()->samples);
    }
};

// The game's own sounds are 16-bit mono at 22050 Hz; the rest are what a WAV may hold.
constexpr WavKind kKinds[] = {
    {"kinds/pcm16_mono", 1, 16, 1, 22050, 2205}, {"kinds/pcm16_stereo", 1, 16, 2, 44100, 1000},
    {"kinds/pcm8_mono", 1, 8, 1, 11025, 777},    {"kinds/pcm24_stereo", 1, 24, 2, 48000, 501},
    {"kinds/pcm32_mono", 1, 32, 1, 8000, 300},   {"kinds/float_stereo", 3, 32, 2, 48000, 640},
    {"one_frame", 1, 16, 1, 22050, 1},
};

// Waits for the prefetch in the first half, so the clips are ready when taken. The second half
// takes them without waiting, under several worker counts.
TEST_F(ClipPrefetchTest, AClipReadAheadIsTheClipItsFileGivesLoadedAlone) {
    engine_test::TempFolder temp;
    const std::string folder = MakeFolder(temp);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < std::size(kKinds); ++i) {
        // A different seed for each kind, so no two files are built from the same noise.
        WriteBytes(SoundFile(folder, kKinds[i].name), Wav(kKinds[i], 11 + i));
        names.push_back(kKinds[i].name);
    }

    AssetFolder::SetPath(folder);
    ClipPrefetch prefetch = AssetFolder::PrefetchClips(names);
    ASSERT_TRUE(prefetch);
    prefetch.Wait();
    for (const WavKind& kind : kKinds) {
        const auto clip = AssetFolder::LoadClip(kind.name);
        ExpectClipOfFile(clip, SoundFile(folder, kind.name),
                         engine::Files::FileNameWithoutExtension(kind.name));
        // Counts frames, not single values: the stereo kind with 1000 frames reports 1000, not
        // 2000.
        EXPECT_EQ(clip->samples(), int(kind.frames));
        // Compares pointers, so a second clip with equal samples would fail.
        EXPECT_EQ(AssetFolder::LoadClip(kind.name), clip) << "loaded once, shared";
    }
    EXPECT_FALSE(AssetFolder::PrefetchClips(names)) << "every one is loaded already";

    // Taken at once, before a worker could have read it: waited for, or read from the file.
    for (size_t workers : {size_t(0), size_t(1), size_t(3), size_t(16)}) {
        SCOPED_TRACE(workers);
        // Setting the same path again gives the prefetch work to do; with the clips still loaded
        // it would come back empty, as just checked.
        AssetFolder::SetPath(folder);
        prefetch = AssetFolder::PrefetchClips(names, workers);
        for (const WavKind& kind : kKinds)
            ExpectClipOfFile(AssetFolder::LoadClip(kind.name), SoundFile(folder, kind.name),
                             engine::Files::FileNameWithoutExtension(kind.name));
    }
}

// Two prefetches overlap on set/purr_2. The first holds it, which leaves purr_1 and purr_3 to the
// second.
TEST_F(ClipPrefetchTest, ASetReadAheadGivesItsTakesInOrderAndASoundTwoPrefetchesNameIsReadForTheFirst) {
    engine_test::TempFolder temp;
    const std::string folder = MakeFolder(temp);
    // The seed is the name's length, 10 for each purr take and 5 for "alone", so the takes are
    // told apart below by their clip names.
    for (const char* take : {"set/purr_1", "set/purr_2", "set/purr_3", "alone"})
        WriteBytes(SoundFile(folder, take), Wav(kKinds[0], uint32_t(std::strlen(take))));
    WriteBytes(SoundFile(folder, "set/purr_5"), Wav(kKinds[0], 5));  // after a missing take

    AssetFolder::SetPath(folder);
    // Numbering starts at 1 and ends at the first gap: without purr_4, the existing purr_5 is not
    // part of the set.
    const std::vector<std::string> takes = AssetFolder::ClipSetNames("set/purr");
    EXPECT_EQ(takes, (std::vector<std::string>{"set/purr_1", "set/purr_2", "set/purr_3"}));
    EXPECT_TRUE(AssetFolder::ClipSetNames("set/none").empty());

    ClipPrefetch first = AssetFolder::PrefetchClips({"set/purr_2", "alone"});
    ASSERT_TRUE(first);
    // The handle is false when no name is left to read, whatever order the names come in.
    EXPECT_FALSE(AssetFolder::PrefetchClips({"alone", "set/purr_2"})) << "held by the first already";
    ClipPrefetch second = AssetFolder::PrefetchClips({"set/purr_1", "set/purr_2", "set/purr_3"});
    ASSERT_TRUE(second);
    first.Wait();
    second.Wait();
    // Dropping the first leaves the second's sounds; the first's are read from their files.
    first.Reset();
    // The set now mixes takes held by the second prefetch with one that was dropped, and must
    // still come back in number order.
    const auto set = AssetFolder::LoadClipSet("set/purr");
    ASSERT_EQ(set.size(), 3u);
    for (size_t i = 0; i < set.size(); ++i)
        ExpectClipOfFile(set[i], SoundFile(folder, takes[i]), "purr_" + std::to_string(i + 1));
    ExpectClipOfFile(AssetFolder::LoadClip("alone"), SoundFile(folder, "alone"), "alone");
}

// Loads each bad file once without and once with a prefetch, then compares the result and the
// logged messages.
TEST_F(ClipPrefetchTest, AMissingOrDamagedFileIsLoggedAsWithoutAPrefetch) {
    engine_test::TempFolder temp;
    const std::string folder = MakeFolder(temp);
    const std::vector<uint8_t> whole = Wav(kKinds[1], 3);
    WriteBytes(SoundFile(folder, "not_a_sound"),
               {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', '.', '.', '.'});
    // The first 12 bytes are only the RIFF header, with no chunk after it.
    WriteBytes(SoundFile(folder, "header_only"), std::vector<uint8_t>(whole.begin(), whole.begin() + 12));
    // The format chunk's 16 bytes start at offset 20, so a cut at 30 leaves ten of them.
    WriteBytes(SoundFile(folder, "cut_in_format"), std::vector<uint8_t>(whole.begin(), whole.begin() + 30));
    // Leaves 1001 - 44 = 957 sample bytes, which is 239 whole four-byte frames and one byte over.
    WriteBytes(SoundFile(folder, "cut_in_samples"),
               std::vector<uint8_t>(whole.begin(), whole.begin() + 1001));
    WriteBytes(SoundFile(folder, "three_channels"), Wav({"", 1, 16, 3, 22050, 100}, 4));
    WriteBytes(SoundFile(folder, "no_rate"), Wav({"", 1, 16, 1, 0, 100}, 4));
    WriteBytes(SoundFile(folder, "unknown_format"), Wav({"", 77, 16, 1, 22050, 100}, 4));
    // Only the first four bytes change, so the file starts like Ogg while the rest is still WAV.
    std::vector<uint8_t> ogg = whole;
    std::memcpy(ogg.data(), "OggS", 4);
    WriteBytes(SoundFile(folder, "ogg_damaged"), ogg);

    for (const char* name : {"missing", "not_a_sound", "header_only", "cut_in_format", "cut_in_samples",
                             "three_channels", "no_rate", "unknown_format", "ogg_damaged"}) {
        SCOPED_TRACE(name);
        AssetFolder::SetPath(folder);
        engine::LogCapture alone;
        const auto loadedAlone = AssetFolder::LoadClip(name);
        const std::vector<std::string> logged = Messages(alone);

        AssetFolder::SetPath(folder);
        ClipPrefetch prefetch = AssetFolder::PrefetchClips({name});
        prefetch.Wait();
        // Opened after Wait, so it holds what is logged from here on. The messages must come with
        // the load itself, as they do without a prefetch.
        engine::LogCapture ahead;
        const auto loadedAhead = AssetFolder::LoadClip(name);
        EXPECT_EQ(Messages(ahead), logged);
        // Does not settle which damaged files still load, only that both ways agree. A clip must
        // come with an empty log, a null with at least one message.
        ASSERT_EQ(loadedAhead == nullptr, loadedAlone == nullptr);
        if (loadedAlone) {
            EXPECT_TRUE(logged.empty());
            EXPECT_EQ(loadedAhead->data()->samples, loadedAlone->data()->samples);
            EXPECT_EQ(loadedAhead->channels(), loadedAlone->channels());
            EXPECT_EQ(loadedAhead->frequency(), loadedAlone->frequency());
        } else {
            EXPECT_FALSE(logged.empty());
        }
    }
}

// Covers three ways a prefetch ends early: a new folder, a handle leaving its scope, and a handle
// being assigned over.
TEST_F(ClipPrefetchTest, APrefetchDroppedOrLeftByAFolderChangeLeavesTheFilesToBeReadAsBefore) {
    engine_test::TempFolder tempOld, tempNew;
    const std::string oldFolder = MakeFolder(tempOld), newFolder = MakeFolder(tempNew);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < 6; ++i) {
        names.push_back("long/" + std::to_string(i));
        // Long sounds, 800,000 sample bytes each, make it likely that reading is still under way
        // when the folder changes. The new folder's files differ in channels and rate, so a clip
        // from the wrong folder shows at once.
        WriteBytes(SoundFile(oldFolder, names.back()), Wav({"", 1, 16, 2, 44100, 200000}, 100 + i));
        WriteBytes(SoundFile(newFolder, names.back()), Wav({"", 1, 8, 1, 11025, 3000}, 200 + i));
    }

    AssetFolder::SetPath(oldFolder);
    ClipPrefetch prefetch = AssetFolder::PrefetchClips(names, 2);
    ASSERT_TRUE(prefetch);
    AssetFolder::SetPath(newFolder);
    for (const std::string& name : names)
        ExpectClipOfFile(AssetFolder::LoadClip(name), SoundFile(newFolder, name),
                         engine::Files::FileNameWithoutExtension(name));
    prefetch.Wait();  // stopped with the old folder: nothing is left to wait for

    AssetFolder::SetPath(oldFolder);
    { ClipPrefetch dropped = AssetFolder::PrefetchClips(names); }
    ClipPrefetch replaced = AssetFolder::PrefetchClips({names[0], names[1]});
    // The new prefetch is made before the assignment lets go of the old one, so both exist for a
    // moment. Dropping the old one must not disturb names[2].
    replaced = AssetFolder::PrefetchClips({names[2]});
    for (const std::string& name : names)
        ExpectClipOfFile(AssetFolder::LoadClip(name), SoundFile(oldFolder, name),
                         engine::Files::FileNameWithoutExtension(name));
}

}  // namespace
