/*
 * Finds the asset folder and loads sprites, clips and texts from it by name. All functions share
 * one FolderState, which holds the path, the loaded sprites and clips, and what is being read
 * ahead. A sprite or clip is looked for among the loaded ones, then among those read ahead, and
 * only then in its file; failures are not stored, so the next request tries again. Worker threads
 * read and decode, while textures, sprites and cache entries are made on the calling thread. The
 * maps have no lock, so calls that touch them must not overlap.
 */
#include "base/shell/managers/asset_folder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture_2d.h"

namespace {

// A picture as LoadSprite would make it: the size it may have, RGBA with alpha, else RGB.
bool DecodePicture(const std::string& path, engine::codec::DecodedImage& image) {
    // Runs on a worker and drops the error text, since a picture refused here goes through
    // LoadSprite, which reads the file itself and logs.
    const auto bytes = engine::Files::ReadAllBytes(path);
    std::string error;
    if (!bytes || !engine::codec::DecodeForTexture(*bytes, image, error)) return false;
    return image.width <= engine::Texture::maxSize && image.height <= engine::Texture::maxSize;
}

// A sound as LoadClip reads it from a WAV file, but with the file opened once. Anything else
// (Ogg Vorbis, a file that does not read) is left to LoadClip, which says why.
bool ReadSound(const std::string& path, std::shared_ptr<engine::AudioClip>& clip) {
    const auto bytes = engine::Files::ReadAllBytes(path);
    if (!bytes || !engine::AudioClip::IsWav(*bytes)) return false;
    std::string error;
    clip = engine::AudioClip::DecodeWav(*bytes, path, error);
    return clip != nullptr;
}

// The searched flag is separate from the path so that a search that found nothing is remembered
// too. The maps compare with std::less<> so that a string_view can be looked up without building a
// string.
struct FolderState {
    std::string path;
    bool searched = false;
    std::map<std::string, SpriteAsset, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips;
    engine::ReadAheadSet<engine::codec::DecodedImage> picturesAhead;
    engine::ReadAheadSet<std::shared_ptr<engine::AudioClip>> soundsAhead;
};

// Drops loaded sprites and clips that nobody but this cache holds, when the engine releases
// unreferenced assets.
void ReleaseUnused(FolderState& s) {
    // A count of 1 is the map's own reference. A sprite still held by one other owner counts 2 and
    // stays, so later loads go on sharing it.
    std::erase_if(s.sprites, [](const auto& entry) { return entry.second.sprite.use_count() == 1; });
    std::erase_if(s.clips, [](const auto& entry) { return entry.second.use_count() == 1; });
}

// Built at first use, so it doesn't depend on the order in which other globals are set up. The
// second static registers the unload hook just once, after the state exists.
FolderState& State() {
    static FolderState state;
    static const int hook = engine::Resources::AddUnloadHook([] { ReleaseUnused(state); });
    (void)hook;
    return state;
}

// Gives an empty string when there is no asset folder, which callers must test before using the
// result. The first call may itself set off the folder search through Path.
std::string Under(std::string_view kind, std::string_view name, std::string_view extension) {
    const std::string& root = AssetFolder::Path();
    if (root.empty()) return {};
    return engine::Files::Combine(engine::Files::Combine(root, kind),
                                  std::string(name) + std::string(extension));
}

// The names of the files with `extension` in a folder of the asset folder, without extension.
std::vector<std::string> NamesIn(std::string_view kind, std::string_view folder, std::string_view extension) {
    std::vector<std::string> names;
    const std::string& root = AssetFolder::Path();
    if (root.empty()) return names;
    const std::string dir = engine::Files::Combine(engine::Files::Combine(root, kind), folder);
    // Puts the folder back in front so that the names can go straight to the loaders: button.png
    // in "ui" becomes "ui/button".
    for (const std::string& file : engine::Files::ListFiles(dir, "*" + std::string(extension)))
        names.push_back(std::string(folder) + "/" + engine::Files::FileNameWithoutExtension(file));
    // Makes the order independent of the file listing. It is plain text order, so "x_10" comes
    // before "x_2".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

bool AssetFolder::IsValidFolder(const std::string& path) {
    return !path.empty() && engine::Files::FileExists(engine::Files::Combine(path, finishedMark));
}

const std::string& AssetFolder::Path() {
    FolderState& s = State();
    if (!s.searched) {
        // Set whatever the search finds, so a missing folder is searched for and logged once, not
        // at every load, until SetPath resets it.
        s.searched = true;
        s.path = Find();
        if (s.path.empty())
            engine::Log::Error("No asset folder found: build the assets, or name the folder in " +
                               std::string(environmentVariable) + ".");
    }
    return s.path;
}

// Clearing the maps drops only the cache's references; sprites and clips that callers still hold
// live on, but later loads read the new folder.
void AssetFolder::SetPath(std::string path) {
    FolderState& s = State();
    // Pictures and sounds read ahead come from the folder left behind.
    s.picturesAhead.StopAll();
    s.soundsAhead.StopAll();
    s.sprites.clear();
    s.clips.clear();
    // Must come before the path is moved from. An empty path leaves the flag false, so the next
    // Path call searches again.
    s.searched = !path.empty();
    s.path = std::move(path);
    // A folder without the mark is still used here, unlike in Find, which passes over it.
    if (s.searched && !IsValidFolder(s.path))
        engine::Log::Warning("The asset folder " + s.path + " has no " + std::string(finishedMark) +
                             "; its assets may be incomplete.");
}

std::string AssetFolder::ProgramFolder() {
    std::error_code ec;
    // Linux gives the running program's own file through this link. If it can't be read, the
    // result is empty and Find skips its walk up the folders.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string AssetFolder::Find() {
    // A variable that is set but empty counts as not set. One that names an unfinished folder is
    // warned about, and the search goes on.
    if (const char* env = std::getenv(std::string(environmentVariable).c_str()); env && *env) {
        if (IsValidFolder(env)) return env;
        engine::Log::Warning(std::string(environmentVariable) + " names " + env +
                             ", which holds no made assets.");
    }
    std::filesystem::path folder = ProgramFolder();
    // For a program in /a/b this tries /a/b/assets, /a/assets and /assets. The root is its own
    // parent, so without the break the loop would never end there.
    while (!folder.empty()) {
        const std::string candidate = (folder / "assets").string();
        if (IsValidFolder(candidate)) return candidate;
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    return {};
}

SpriteAsset AssetFolder::LoadSprite(std::string_view name) {
    FolderState& s = State();
    if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
    // On failure the caller gets this record back with its name filled in but no sprite.
    SpriteAsset asset{engine::Files::FileNameWithoutExtension(name), nullptr};
    std::optional<engine::codec::DecodedImage> prefetched;
    // Fills the optional only if a decoded picture was ready or became ready while waiting;
    // otherwise the file is read below.
    s.picturesAhead.Take(name, prefetched);
    std::shared_ptr<engine::Texture2D> texture;
    if (prefetched) {
        // What LoadImage makes of the same file.
        texture = engine::Texture2D::FromPixels(
            prefetched->width, prefetched->height,
            prefetched->channels == 4 ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24,
            std::move(prefetched->rgba));
    } else {
        const std::string path = Under("sprites", name, ".png");
        const auto bytes = path.empty() ? std::nullopt : engine::Files::ReadAllBytes(path);
        if (!bytes) {
            engine::Log::Error("Missing sprite asset: " + std::string(name));
            return asset;
        }
        texture = engine::Texture2D::FromImageBytes(*bytes);
        if (!texture) {
            engine::Log::Error("Damaged sprite asset: " + path);
            return asset;
        }
    }
    const engine::Rect rect(0, 0, float(texture->width()), float(texture->height()));
    // LoadSprites makes its sprites with the same arguments. The two calls must stay alike, or a
    // sprite would differ by the way it was first loaded.
    asset.sprite =
        engine::Sprite::Create(texture, rect, {0.5f, 0.5f}, 100.0f, engine::SpriteMeshType::FullRect);
    if (asset.sprite) s.sprites.emplace(std::string(name), asset);
    return asset;
}

// Doesn't go through Path either, so asking never starts a folder search.
SpriteAsset AssetFolder::LoadedSprite(std::string_view name) {
    FolderState& s = State();
    if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
    return {};
}

std::vector<std::string> AssetFolder::SpriteNamesIn(std::string_view folder) {
    return NamesIn("sprites", folder, ".png");
}

std::vector<SpriteAsset> AssetFolder::LoadSprites(std::string_view folder) {
    const std::vector<std::string> names = NamesIn("sprites", folder, ".png");
    // Decoding is most of a folder's load: the files not loaded yet are read here and decoded on
    // a few threads at once. Their textures and sprites are then made here, in order. A file
    // that did not decode is left to LoadSprite.
    struct Pending {
        std::optional<std::vector<uint8_t>> bytes;
        engine::codec::DecodedImage image;
        bool decoded = false;
    };
    // Sized once and never resized, because the threads hold references into it. Each thread
    // writes only to the elements whose index it drew.
    std::vector<Pending> pending(names.size());
    std::vector<size_t> toDecode;
    for (size_t i = 0; i < names.size(); ++i) {
        // Left without bytes, so the loop at the end gets it from LoadSprite, which returns the
        // cached one.
        if (State().sprites.count(names[i])) continue;
        // Being decoded ahead already: LoadSprite takes it below.
        if (State().picturesAhead.Holds(names[i])) continue;
        const std::string path = Under("sprites", names[i], ".png");
        if (!path.empty()) pending[i].bytes = engine::Files::ReadAllBytes(path);
        if (pending[i].bytes) toDecode.push_back(i);
    }
    std::atomic<size_t> next{0};
    auto decode = [&] {
        // The atomic counter hands each index to exactly one thread, so a thread that drew small
        // pictures simply takes more of them.
        for (size_t k; (k = next.fetch_add(1)) < toDecode.size();) {
            Pending& p = pending[toDecode[k]];
            std::string error;
            p.decoded = engine::codec::DecodeForTexture(*p.bytes, p.image, error) &&
                        p.image.width <= engine::Texture::maxSize &&
                        p.image.height <= engine::Texture::maxSize;
        }
    };
    std::vector<std::thread> helpers;
    // The calling thread decodes as well, so at most three helpers start: ten files use four
    // threads in all, while one file or none starts no helper.
    for (size_t t = 1; t < std::min<size_t>(toDecode.size(), 4); ++t) helpers.emplace_back(decode);
    decode();
    // The results may be read only after this, and the helpers use this function's locals, so they
    // must end before it returns.
    for (std::thread& helper : helpers) helper.join();

    std::vector<SpriteAsset> sprites;
    for (size_t i = 0; i < names.size(); ++i) {
        Pending& p = pending[i];
        // Covers pictures already loaded, being read ahead, unreadable, damaged or too large.
        // Those that fail in LoadSprite too are left out, so the result can be shorter than the
        // list of names.
        if (!p.decoded) {
            if (SpriteAsset sprite = LoadSprite(names[i])) sprites.push_back(std::move(sprite));
            continue;
        }
        auto texture = engine::Texture2D::FromPixels(
            p.image.width, p.image.height,
            p.image.channels == 4 ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24,
            std::move(p.image.rgba));
        SpriteAsset asset{engine::Files::FileNameWithoutExtension(names[i]), nullptr};
        const engine::Rect rect(0, 0, float(texture->width()), float(texture->height()));
        asset.sprite =
            engine::Sprite::Create(texture, rect, {0.5f, 0.5f}, 100.0f, engine::SpriteMeshType::FullRect);
        if (!asset) continue;
        State().sprites.emplace(names[i], asset);
        sprites.push_back(std::move(asset));
    }
    return sprites;
}

namespace {

// The names not loaded, not named twice and not held by another read-ahead, with their files.
template <class Result, class Loaded>
std::shared_ptr<engine::ReadAheadJob<Result>> NewJob(typename engine::ReadAheadJob<Result>::Reader read,
                                                     std::vector<std::string> names, const Loaded& loaded,
                                                     engine::ReadAheadSet<Result>& held,
                                                     std::string_view kind, std::string_view extension) {
    auto job = std::make_shared<engine::ReadAheadJob<Result>>(std::move(read));
    for (std::string& name : names) {
        // Asking the job itself catches repeats within the list: for "a", "a", "b" with "b"
        // already loaded, only one "a" is added.
        if (loaded.count(name) || job->Names(name) || held.Holds(name)) continue;
        // Built before the name is moved into the job, and on the calling thread, so workers get
        // finished paths and needn't touch the shared state.
        std::string path = Under(kind, name, extension);
        if (path.empty()) continue;  // no folder: the load says so
        job->Add(std::move(name), std::move(path));
    }
    return job;
}

}  // namespace

SpritePrefetch AssetFolder::PrefetchSprites(std::vector<std::string> names, size_t workers) {
    FolderState& s = State();
    // Two workers by default: enough to be done within the frames before the pictures are
    // wanted, while the rasteriser's threads keep the rest of the cores.
    return s.picturesAhead.Start(
        NewJob(DecodePicture, std::move(names), s.sprites, s.picturesAhead, "sprites", ".png"), workers);
}

ClipPrefetch AssetFolder::PrefetchClips(std::vector<std::string> names, size_t workers) {
    FolderState& s = State();
    // Done here so that it comes before any worker starts on a sound.
    engine::AudioClip::PrepareDecoding();
    return s.soundsAhead.Start(NewJob(ReadSound, std::move(names), s.clips, s.soundsAhead, "sounds", ".wav"),
                               workers);
}

std::shared_ptr<engine::AudioClip> AssetFolder::LoadClip(std::string_view name) {
    FolderState& s = State();
    if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
    std::optional<std::shared_ptr<engine::AudioClip>> ahead;
    s.soundsAhead.Take(name, ahead);
    std::shared_ptr<engine::AudioClip> clip;
    if (ahead) {
        // Can't be null, as ReadSound reports success only when it has a clip; setName below
        // relies on that.
        clip = std::move(*ahead);
    } else {
        const std::string path = Under("sounds", name, ".wav");
        // Tells a missing file, logged here, from one that exists but doesn't load, which the
        // loader logs.
        if (path.empty() || !engine::Files::FileExists(path)) {
            engine::Log::Error("Missing sound asset: " + std::string(name));
            return nullptr;
        }
        clip = engine::AudioClip::Load(path);
        if (!clip) return nullptr;  // the loader has said why
    }
    // Both ways of loading meet here, so the clip is called by the last part of its name either
    // way: "amoeba/purr_1" becomes "purr_1".
    clip->setName(engine::Files::FileNameWithoutExtension(name));
    s.clips.emplace(std::string(name), clip);
    return clip;
}

std::vector<std::shared_ptr<engine::AudioClip>> AssetFolder::LoadClipSet(std::string_view name) {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    // A take that exists but fails to load is skipped and the rest are kept; the set counts as
    // missing only if nothing loaded.
    for (const std::string& take : ClipSetNames(name))
        if (auto clip = LoadClip(take)) clips.push_back(std::move(clip));
    if (clips.empty()) engine::Log::Error("Missing sound set: " + std::string(name));
    return clips;
}

std::vector<std::string> AssetFolder::ClipSetNames(std::string_view name) {
    std::vector<std::string> takes;
    // Counts up from 1 and stops at the first gap: with _1, _2 and _4 present, only the first two
    // are named. Without an asset folder it stops at once.
    for (int take = 1;; ++take) {
        std::string takeName = std::string(name) + "_" + std::to_string(take);
        const std::string path = Under("sounds", takeName, ".wav");
        if (path.empty() || !engine::Files::FileExists(path)) break;
        takes.push_back(std::move(takeName));
    }
    return takes;
}

// Texts are not cached: each call reads the file again and the caller owns the result.
std::optional<TextAsset> AssetFolder::LoadText(std::string_view name) {
    const std::string path = Under("text", name, ".txt");
    auto text = path.empty() ? std::nullopt : engine::Files::ReadAllText(path);
    if (!text) {
        engine::Log::Error("Missing text asset: " + std::string(name));
        return std::nullopt;
    }
    return TextAsset{engine::Files::FileNameWithoutExtension(name), std::move(*text)};
}

std::vector<TextAsset> AssetFolder::LoadTexts(std::string_view folder) {
    std::vector<TextAsset> texts;
    // A text that can't be read is logged by LoadText and left out, while the others keep their
    // sorted order.
    for (const std::string& name : NamesIn("text", folder, ".txt"))
        if (auto text = LoadText(name)) texts.push_back(std::move(*text));
    return texts;
}
