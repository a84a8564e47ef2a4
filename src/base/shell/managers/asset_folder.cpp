#include "base/shell/managers/asset_folder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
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

struct FolderState {
    std::string path;
    bool searched = false;
    std::map<std::string, SpriteAsset, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips;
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
    const std::string path = Under("sprites", name, ".png");
    const auto bytes = path.empty() ? std::nullopt : engine::Files::ReadAllBytes(path);
    if (!bytes) {
        engine::Log::Error("Missing sprite asset: " + std::string(name));
        return asset;
    }
    auto texture = engine::Texture2D::FromImageBytes(*bytes);
    if (!texture) {
        engine::Log::Error("Damaged sprite asset: " + path);
        return asset;
    }
    const engine::Rect rect(0, 0, float(texture->width()), float(texture->height()));
    asset.sprite =
        engine::Sprite::Create(texture, rect, {0.5f, 0.5f}, 100.0f, engine::SpriteMeshType::FullRect);
    if (asset.sprite) s.sprites.emplace(std::string(name), asset);
    return asset;
}

std::vector<SpriteAsset> AssetFolder::LoadSprites(std::string_view folder) {
    const std::vector<std::string> names = NamesIn("sprites", folder, ".png");
    // Decoding is most of a folder's load: the files not loaded yet are read here and decoded on
    // a few threads at once. Their textures and sprites are then made here, in order. A file
    // that did not decode (or has no alpha, which LoadSprite keeps as RGB) is left to LoadSprite.
    struct Pending {
        std::optional<std::vector<uint8_t>> bytes;
        engine::codec::DecodedImage image;
        bool decoded = false;
    };
    std::vector<Pending> pending(names.size());
    std::vector<size_t> toDecode;
    for (size_t i = 0; i < names.size(); ++i) {
        if (State().sprites.count(names[i])) continue;
        const std::string path = Under("sprites", names[i], ".png");
        if (!path.empty()) pending[i].bytes = engine::Files::ReadAllBytes(path);
        if (pending[i].bytes) toDecode.push_back(i);
    }
    std::atomic<size_t> next{0};
    auto decode = [&] {
        for (size_t k; (k = next.fetch_add(1)) < toDecode.size();) {
            Pending& p = pending[toDecode[k]];
            std::string error;
            p.decoded = engine::codec::Decode(*p.bytes, p.image, error) && p.image.hasAlpha &&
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
        auto texture =
            engine::Texture2D::Create(p.image.width, p.image.height, engine::TextureFormat::RGBA32);
        texture->LoadRawTextureData(p.image.rgba);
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
