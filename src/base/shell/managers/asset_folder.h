#pragma once
// The folder of the game's made assets (sprites, sounds, text), written by the build's asset
// step. It is found, in this order: the folder set with SetPath (a command-line option, a test),
// the environment variable ZINDELO_ASSETS, "assets" next to the program, "assets" beside one of
// the program's parent folders. Only a folder holding the finished mark "zindelo_assets.txt" counts.
//
// Names are paths inside the kind's folder without extension: LoadSprite("ui/button") reads
// sprites/ui/button.png, LoadClip("amoeba/purr_1") reads sounds/amoeba/purr_1.wav,
// LoadText("names/last_names") reads text/names/last_names.txt. Loaded sprites and clips are
// kept, so every caller shares one copy.
//
// Sprites the game is about to load can be decoded ahead on worker threads (PrefetchSprites):
// while the returned handle is held, LoadSprite takes the picture decoded for it, waiting for one
// being decoded rather than decoding it twice, and makes of it the very sprite it makes from the
// file. A picture not decoded, not begun, or not readable there is loaded from the file as it
// always is, with the same logs. Sounds are read ahead the same way (PrefetchClips): each file is
// opened once, on a worker, and LoadClip takes the clip read from it, the very samples, channels,
// rate and name it reads from the file itself.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/shell/managers/asset_records.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/read_ahead.h"
#include "engine/render/image_codec.h"

// The pictures of one PrefetchSprites call, the sounds of one PrefetchClips call. Dropping the
// handle (or SetPath) stops its reading, waits for the workers and forgets what was not taken.
using SpritePrefetch = engine::ReadAhead<engine::codec::DecodedImage>;
using ClipPrefetch = engine::ReadAhead<std::shared_ptr<engine::AudioClip>>;

class AssetFolder {
public:
    static constexpr std::string_view finishedMark = "zindelo_assets.txt";
    static constexpr std::string_view environmentVariable = "ZINDELO_ASSETS";

    // The folder in use; empty (and logged once) when none is found.
    static const std::string& Path();
    // Uses this folder from now on (an empty path searches again); forgets what was loaded.
    static void SetPath(std::string path);
    static bool IsValidFolder(const std::string& path);

    // Empty results are logged.
    static SpriteAsset LoadSprite(std::string_view name);
    // The sprite LoadSprite keeps for that name, if one is loaded; empty otherwise. Reads no file.
    static SpriteAsset LoadedSprite(std::string_view name);
    // Every sprite of a sub-folder of sprites/, sorted by name.
    static std::vector<SpriteAsset> LoadSprites(std::string_view folder);
    // The names of those sprites, as LoadSprite takes them, without loading any.
    static std::vector<std::string> SpriteNamesIn(std::string_view folder);
    // Starts decoding these sprites (names as LoadSprite takes them) on `workers` threads (no
    // more than there are names); names already loaded, or already being decoded for another
    // handle, are left out, so a picture two prefetches name is decoded once.
    [[nodiscard]] static SpritePrefetch PrefetchSprites(std::vector<std::string> names, size_t workers = 2);
    static std::shared_ptr<engine::AudioClip> LoadClip(std::string_view name);
    // The numbered takes "<name>_1", "<name>_2", ... up to the first missing one.
    static std::vector<std::shared_ptr<engine::AudioClip>> LoadClipSet(std::string_view name);
    // The names of those takes, as LoadClip takes them, without loading any.
    static std::vector<std::string> ClipSetNames(std::string_view name);
    // Starts reading these sounds (names as LoadClip takes them) on `workers` threads, as
    // PrefetchSprites does for pictures: names already loaded or read for another handle are
    // left out.
    [[nodiscard]] static ClipPrefetch PrefetchClips(std::vector<std::string> names, size_t workers = 2);
    static std::optional<TextAsset> LoadText(std::string_view name);
    // Every text of a sub-folder of text/, sorted by name.
    static std::vector<TextAsset> LoadTexts(std::string_view folder);

private:
    static std::string Find();
    static std::string ProgramFolder();
};
