#include "base/shell/managers/asset_folder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture_2d.h"

// The pictures of one prefetch and the workers decoding them. The workers touch only the
// pictures (under the mutex) and the files; sprites and textures are made on the main thread.
struct SpritePrefetch::Job {
    enum class Stage { Waiting, Decoding, Decoded, Failed, Taken };
    struct Picture {
        std::string name, path;
        Stage stage = Stage::Waiting;
        engine::codec::DecodedImage image;  // RGB bytes when the file has no alpha
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Picture> pictures;  // not resized once the workers run
    size_t next = 0;
    bool stopping = false;
    std::vector<std::thread> workers;

    ~Job() { Stop(); }

    // A picture as LoadSprite would make it: the size it may have, RGBA with alpha, else RGB.
    static bool DecodeFile(const std::string& path, engine::codec::DecodedImage& image) {
        const auto bytes = engine::Files::ReadAllBytes(path);
        std::string error;
        if (!bytes || !engine::codec::DecodeForTexture(*bytes, image, error)) return false;
        return image.width <= engine::Texture::maxSize && image.height <= engine::Texture::maxSize;
    }

    void Work() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            while (next < pictures.size() && pictures[next].stage != Stage::Waiting) ++next;
            if (next == pictures.size()) return;
            Picture& picture = pictures[next++];
            picture.stage = Stage::Decoding;
            const std::string path = picture.path;
            lock.unlock();
            engine::codec::DecodedImage image;
            const bool decoded = DecodeFile(path, image);
            lock.lock();
            if (decoded) picture.image = std::move(image);
            picture.stage = decoded ? Stage::Decoded : Stage::Failed;
            changed.notify_all();
        }
    }

    void Start(size_t threads) {
        for (size_t t = 0; t < threads; ++t) workers.emplace_back([this] { Work(); });
    }

    // Ends the decoding, waits for the workers and forgets every picture.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        for (std::thread& worker : workers) worker.join();
        workers.clear();
        std::lock_guard lock(mutex);
        pictures.clear();
        next = 0;
        changed.notify_all();
    }

    bool Holds(std::string_view name) {
        std::lock_guard lock(mutex);
        return std::any_of(pictures.begin(), pictures.end(),
                           [&](const Picture& p) { return p.name == name && p.stage != Stage::Taken; });
    }

    // Whether this prefetch has `name`; if so, `image` gets its decoded picture, or stays empty
    // when the file is to be read as without a prefetch (not begun, or not readable here).
    bool Take(std::string_view name, std::optional<engine::codec::DecodedImage>& image) {
        std::unique_lock lock(mutex);
        auto it = std::find_if(pictures.begin(), pictures.end(),
                               [&](const Picture& p) { return p.name == name && p.stage != Stage::Taken; });
        if (it == pictures.end()) return false;
        changed.wait(lock, [&] { return it->stage != Stage::Decoding; });
        if (it->stage == Stage::Decoded) image = std::move(it->image);
        it->stage = Stage::Taken;
        it->image = {};
        return true;
    }

    void Wait() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] {
            return stopping || std::none_of(pictures.begin(), pictures.end(), [](const Picture& p) {
                       return p.stage == Stage::Waiting || p.stage == Stage::Decoding;
                   });
        });
    }
};

namespace {

struct FolderState {
    std::string path;
    bool searched = false;
    std::map<std::string, SpriteAsset, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips;
    std::vector<std::weak_ptr<SpritePrefetch::Job>> prefetches;

    // The prefetches whose handles are held.
    std::vector<std::shared_ptr<SpritePrefetch::Job>> LivePrefetches() {
        std::erase_if(prefetches, [](const auto& job) { return job.expired(); });
        std::vector<std::shared_ptr<SpritePrefetch::Job>> live;
        for (const auto& job : prefetches)
            if (auto held = job.lock()) live.push_back(std::move(held));
        return live;
    }
};

// Drops loaded sprites and clips that nobody but this cache holds, when the engine releases
// unreferenced assets.
void ReleaseUnused(FolderState& s) {
    std::erase_if(s.sprites, [](const auto& entry) { return entry.second.sprite.use_count() == 1; });
    std::erase_if(s.clips, [](const auto& entry) { return entry.second.use_count() == 1; });
}

FolderState& State() {
    static FolderState state;
    static const int hook = engine::Resources::AddUnloadHook([] { ReleaseUnused(state); });
    (void)hook;
    return state;
}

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
    for (const std::string& file : engine::Files::ListFiles(dir, "*" + std::string(extension)))
        names.push_back(std::string(folder) + "/" + engine::Files::FileNameWithoutExtension(file));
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
        s.searched = true;
        s.path = Find();
        if (s.path.empty())
            engine::Log::Error("No asset folder found: build the assets, or name the folder in " +
                               std::string(environmentVariable) + ".");
    }
    return s.path;
}

void AssetFolder::SetPath(std::string path) {
    FolderState& s = State();
    // Pictures decoded ahead come from the folder left behind.
    for (const auto& job : s.LivePrefetches()) job->Stop();
    s.prefetches.clear();
    s.sprites.clear();
    s.clips.clear();
    s.searched = !path.empty();
    s.path = std::move(path);
    if (s.searched && !IsValidFolder(s.path))
        engine::Log::Warning("The asset folder " + s.path + " has no " + std::string(finishedMark) +
                             "; its assets may be incomplete.");
}

std::string AssetFolder::ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string AssetFolder::Find() {
    if (const char* env = std::getenv(std::string(environmentVariable).c_str()); env && *env) {
        if (IsValidFolder(env)) return env;
        engine::Log::Warning(std::string(environmentVariable) + " names " + env +
                             ", which holds no made assets.");
    }
    std::filesystem::path folder = ProgramFolder();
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
    SpriteAsset asset{engine::Files::FileNameWithoutExtension(name), nullptr};
    std::optional<engine::codec::DecodedImage> prefetched;
    for (const auto& job : s.LivePrefetches())
        if (job->Take(name, prefetched)) break;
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
    asset.sprite =
        engine::Sprite::Create(texture, rect, {0.5f, 0.5f}, 100.0f, engine::SpriteMeshType::FullRect);
    if (asset.sprite) s.sprites.emplace(std::string(name), asset);
    return asset;
}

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
    std::vector<Pending> pending(names.size());
    std::vector<size_t> toDecode;
    const auto prefetches = State().LivePrefetches();
    for (size_t i = 0; i < names.size(); ++i) {
        if (State().sprites.count(names[i])) continue;
        // Being decoded ahead already: LoadSprite takes it below.
        if (std::any_of(prefetches.begin(), prefetches.end(),
                        [&](const auto& job) { return job->Holds(names[i]); }))
            continue;
        const std::string path = Under("sprites", names[i], ".png");
        if (!path.empty()) pending[i].bytes = engine::Files::ReadAllBytes(path);
        if (pending[i].bytes) toDecode.push_back(i);
    }
    std::atomic<size_t> next{0};
    auto decode = [&] {
        for (size_t k; (k = next.fetch_add(1)) < toDecode.size();) {
            Pending& p = pending[toDecode[k]];
            std::string error;
            p.decoded = engine::codec::DecodeForTexture(*p.bytes, p.image, error) &&
                        p.image.width <= engine::Texture::maxSize &&
                        p.image.height <= engine::Texture::maxSize;
        }
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < std::min<size_t>(toDecode.size(), 4); ++t) helpers.emplace_back(decode);
    decode();
    for (std::thread& helper : helpers) helper.join();

    std::vector<SpriteAsset> sprites;
    for (size_t i = 0; i < names.size(); ++i) {
        Pending& p = pending[i];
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

SpritePrefetch AssetFolder::PrefetchSprites(std::vector<std::string> names, size_t workers) {
    FolderState& s = State();
    const auto live = s.LivePrefetches();
    auto job = std::make_shared<SpritePrefetch::Job>();
    for (std::string& name : names) {
        if (s.sprites.count(name)) continue;
        if (std::any_of(job->pictures.begin(), job->pictures.end(),
                        [&](const auto& p) { return p.name == name; }))
            continue;
        if (std::any_of(live.begin(), live.end(), [&](const auto& other) { return other->Holds(name); }))
            continue;
        std::string path = Under("sprites", name, ".png");
        if (path.empty()) continue;  // no folder: LoadSprite says so
        SpritePrefetch::Job::Picture& picture = job->pictures.emplace_back();
        picture.name = std::move(name);
        picture.path = std::move(path);
    }
    if (job->pictures.empty()) return {};
    // Two workers by default: enough to be done within the frames before the pictures are
    // wanted, while the rasteriser's threads keep the rest of the cores.
    job->Start(std::clamp<size_t>(workers, 1, job->pictures.size()));
    s.prefetches.push_back(job);
    return SpritePrefetch(std::move(job));
}

SpritePrefetch::SpritePrefetch(std::shared_ptr<Job> job) : job_(std::move(job)) {}

SpritePrefetch& SpritePrefetch::operator=(SpritePrefetch&& other) noexcept {
    if (this != &other) {
        Reset();
        job_ = std::move(other.job_);
    }
    return *this;
}

SpritePrefetch::~SpritePrefetch() {
    Reset();
}

void SpritePrefetch::Wait() const {
    if (job_) job_->Wait();
}

void SpritePrefetch::Reset() {
    if (!job_) return;
    job_->Stop();
    job_.reset();
}

std::shared_ptr<engine::AudioClip> AssetFolder::LoadClip(std::string_view name) {
    FolderState& s = State();
    if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
    const std::string path = Under("sounds", name, ".wav");
    if (path.empty() || !engine::Files::FileExists(path)) {
        engine::Log::Error("Missing sound asset: " + std::string(name));
        return nullptr;
    }
    auto clip = engine::AudioClip::Load(path);
    if (!clip) return nullptr;  // the loader has said why
    clip->setName(engine::Files::FileNameWithoutExtension(name));
    s.clips.emplace(std::string(name), clip);
    return clip;
}

std::vector<std::shared_ptr<engine::AudioClip>> AssetFolder::LoadClipSet(std::string_view name) {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (int take = 1;; ++take) {
        const std::string takeName = std::string(name) + "_" + std::to_string(take);
        const std::string path = Under("sounds", takeName, ".wav");
        if (path.empty() || !engine::Files::FileExists(path)) break;
        if (auto clip = LoadClip(takeName)) clips.push_back(std::move(clip));
    }
    if (clips.empty()) engine::Log::Error("Missing sound set: " + std::string(name));
    return clips;
}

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
    for (const std::string& name : NamesIn("text", folder, ".txt"))
        if (auto text = LoadText(name)) texts.push_back(std::move(*text));
    return texts;
}
