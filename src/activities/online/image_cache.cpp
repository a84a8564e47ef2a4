/*
 * Keeps pictures in memory and on disk, one entry per reduced path, and hands them out through
 * callbacks. A request runs from RetrieveImage through GetEntryAndRetrieve to StartLoad, which
 * reads a file or starts a download; Update completes the work over later frames and Finish calls
 * whoever waits. Tags record who uses a texture: when the last tag goes, ReleaseTag frees the
 * texture but keeps the entry and its disk file. An index file ties disk names to source paths,
 * and Awake cleans the folder before reading it.
 */
#include "activities/online/image_cache.h"

#include <algorithm>
#include <filesystem>

#include "base/shell/managers/asset_folder.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/services.h"

namespace {

using engine::Files;
using engine::Log;

bool IsImageExtension(const std::string& extension) {
    return extension == "jpg" || extension == "jpeg" || extension == "png" || extension == "exr" ||
           extension == "raw";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entries

std::string ImageCache::CacheEntry::CachePath() const {
    return AmoebaFile::ImageCacheDirectory() + record.diskFileName;
}

// The name may come from the index file, so it is checked before a path is built from it.
bool ImageCache::CacheEntry::CacheFileExists() const {
    return AmoebaFile::IsSafePathPiece(record.diskFileName) && Files::FileExists(CachePath());
}

// Decides the whole route of an entry: a match is downloaded and may be copied to the disk cache,
// while any other path is read as a local file and gets no copy. The comparison is case-sensitive.
bool ImageCache::CacheEntry::IsURL() const {
    return record.originalPath.starts_with("http://") || record.originalPath.starts_with("https://");
}

void ImageCache::CacheEntry::SaveTextureToDisk() {
    // Set even when nothing can be written yet, so that a download still under way is written by
    // Update once it arrives.
    saveToDiskCache_ = true;
    if (!texture_ || !IsURL() || savedToDisk_ || CacheFileExists()) return;
    auto bytes =
        AmoebaFile::GetImageBytes(*texture_, AmoebaFile::GetImageFormatFromExtension(record.originalPath));
    // Marked before the bytes are checked, so a texture that cannot be encoded is not encoded
    // again by a later call.
    savedToDisk_ = true;
    if (!bytes) return;
    if (!AmoebaFile::WriteAllBytes(CachePath(), *bytes))
        Log::Error("Error saving texture to image cache: could not write " + CachePath());
}

// ---------------------------------------------------------------------------------------------
// Keys and names

std::string ImageCache::ReducedPath(const std::string& path) {
    // For a path with an image extension the query is cut off, so pic.png?sig=1 and pic.png?sig=2
    // both become pic.png and share one entry. Other paths keep their query, since it may be what
    // tells two pictures apart.
    if (IsImageExtension(AmoebaFile::GetExtension(path))) return path.substr(0, path.find('?'));
    return path;
}

std::string ImageCache::DiskExtension(const std::string& path) {
    std::string extension = AmoebaFile::GetExtension(path);
    return IsImageExtension(extension) ? extension : "img";
}

// Names a file after the current ticks and tests the name against both the folder and the entries,
// because an entry gets its name before its file exists.
std::string ImageCache::NewDiskFileName(const std::string& path) const {
    std::string extension = DiskExtension(path);
    int64_t ticks = engine::DateTime::Now().Ticks();
    while (true) {
        std::string name = std::to_string(ticks) + "." + extension;
        bool taken = Files::FileExists(AmoebaFile::ImageCacheDirectory() + name) ||
                     std::any_of(entries_.begin(), entries_.end(),
                                 [&](const auto& entry) { return entry->record.diskFileName == name; });
        if (!taken) return name;
        // Moves on by at least one tick, so the loop cannot test the same name twice: if 500 is
        // taken and the clock still says 500, 501 is next.
        ticks = std::max(ticks + 1, engine::DateTime::Now().Ticks());
    }
}

// ---------------------------------------------------------------------------------------------
// Life

ImageCache::~ImageCache() {
    // A duplicate leaves without a warning while another instance is the manager. The clean-up
    // goes ahead when this is the manager or when there is none.
    if (Manager() != this && Manager()) return;
    int textures = NumTextures();
    if (textures > 0)
        Log::Warning("ImageCache destroyed with " + std::to_string(textures) +
                     " cache textures still loaded");
    DestroyAll();
}

void ImageCache::Awake() {
    if (!AwakeSingleton()) return;
    // Must come before LoadIndex, which drops the entries whose files were deleted here.
    CleanUpDiskCache();
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
    LoadIndex();
}

void ImageCache::ResetSingleton() {
    SingletonBehaviour::ResetSingleton();
    if (!isPersistent) DestroyAll();
}

// Deletes by age first and by total size second. The age is that of the last write, and a file
// whose time cannot be read counts as the oldest possible.
void ImageCache::CleanUpDiskCache() {
    std::string folder = AmoebaFile::ImageCacheDirectory();
    if (!Files::DirectoryExists(folder)) return;
    struct File {
        std::string path;
        int64_t size;
        engine::DateTime created;
    };
    std::vector<File> files;
    int64_t total = 0;
    for (const std::string& path : Files::ListFiles(folder)) {
        // The index is the cache's own and never counts as an image.
        if (Files::FileName(path) == indexFileName) continue;
        int64_t size = Files::FileSize(path).value_or(0);
        files.push_back({path, size, Files::LastWriteTime(path).value_or(engine::DateTime::MinValue())});
        total += size;
    }
    // Oldest first, so the size pass below removes the oldest of the kept files before newer ones.
    std::stable_sort(files.begin(), files.end(),
                     [](const File& a, const File& b) { return a.created < b.created; });
    engine::DateTime oldest = engine::DateTime::UtcNow().AddSeconds(-static_cast<double>(diskCacheTTL));
    std::vector<File> kept;
    for (const File& file : files) {
        // The limit is in UTC, so local times are converted before the comparison; times of other
        // kinds are compared as they are.
        engine::DateTime created = file.created.Kind() == engine::DateTimeKind::Local
                                       ? file.created.ToUniversalTime()
                                       : file.created;
        if (created >= oldest) {
            kept.push_back(file);
            continue;
        }
        if (auto deleted = Files::DeleteFile(file.path); deleted) {
            // A file that could not be deleted still counts towards the total, but it is not in
            // the kept list and so is not tried again below.
            total -= file.size;
        } else {
            Log::Error("Could not delete image cache file with old TTL: " + file.path);
        }
    }
    if (total <= maxDiskCacheSize) return;
    // Goes below the limit rather than just down to it, which leaves room before the next clean-up
    // has to delete again. With a limit of 100, a fraction of 0.8 and files of 50, 40 and 30, the
    // total of 120 drops to 70 after the first file, and the loop stops because 70 is within 80.
    auto target = static_cast<int64_t>(static_cast<double>(maxDiskCacheSize) * reduceDiskCacheToFrac);
    for (const File& file : kept) {
        if (total <= target) break;
        if (auto deleted = Files::DeleteFile(file.path); deleted)
            total -= file.size;
        else
            Log::Error("Could not delete image cache file: " + file.path);
    }
}

// Brings index and folder into agreement from both sides: records without a file are dropped, then
// files without a record are deleted. If no index can be loaded, the image files all count as
// unknown and are deleted.
void ImageCache::LoadIndex() {
    entries_.clear();
    if (auto index = AmoebaFile::LoadImageCacheData<ImageCacheIndexRecord>()) {
        for (ImageCacheEntryRecord& record : index->entries) {
            // A name that is not one plain file name never leaves the folder; it is dropped.
            if (!AmoebaFile::IsSafePathPiece(record.diskFileName)) continue;
            auto entry = std::make_shared<CacheEntry>();
            entry->record = std::move(record);
            // This also drops the records of local pictures, which are put in the index but have
            // no file in the cache folder.
            if (!entry->CacheFileExists()) continue;
            entry->originalReducedPath = ReducedPath(entry->record.originalPath);
            entries_.push_back(std::move(entry));
        }
    }
    std::string folder = AmoebaFile::ImageCacheDirectory();
    if (!Files::DirectoryExists(folder)) return;
    std::vector<std::string> files;
    try {
        files = Files::ListFiles(folder);
    } catch (const std::exception& e) {
        Log::Error(std::string("Error getting image cache files list: ") + e.what());
        return;
    }
    for (const std::string& path : files) {
        std::string name = Files::FileName(path);
        if (name == indexFileName) continue;
        bool known = std::any_of(entries_.begin(), entries_.end(),
                                 [&](const auto& entry) { return entry->record.diskFileName == name; });
        if (known) continue;
        Log::Info("Deleting cache image file with no entry: " + name);
        if (auto deleted = Files::DeleteFile(path); !deleted)
            Log::Error("Exception deleting cache image file with no entry: " + path +
                       ", e: " + deleted.error);
    }
}

// Writes the records alone; tags, textures and load state last only as long as the process.
// GetEntryAndRetrieve calls it when an entry is added or its path changes.
void ImageCache::SaveIndex() const {
    ImageCacheIndexRecord index;
    for (const auto& entry : entries_) index.entries.push_back(entry->record);
    AmoebaFile::SaveImageCacheData(index);
}

// ---------------------------------------------------------------------------------------------
// Requests

std::shared_ptr<ImageCache::CacheEntry> ImageCache::Find(const std::string& reducedPath) const {
    for (const auto& entry : entries_)
        if (entry->originalReducedPath == reducedPath) return entry;
    return nullptr;
}

// A tag is held once however often it is asked for, so a single release undoes any number of
// requests under the same tag.
void ImageCache::AddTag(CacheEntry& entry, const std::string& tag) {
    if (std::find(entry.tags_.begin(), entry.tags_.end(), tag) == entry.tags_.end())
        entry.tags_.push_back(tag);
}

std::shared_ptr<ImageCache::CacheEntry> ImageCache::CreateEntry(const std::string& path, bool saveToDiskCache,
                                                                const std::string& tag) {
    auto entry = std::make_shared<CacheEntry>();
    engine::DateTime now = engine::DateTime::Now();
    entry->record.diskFileName = NewDiskFileName(path);
    entry->record.originalPath = path;
    entry->record.creationDate = now;
    entry->record.expiryDate = now;
    entry->originalReducedPath = ReducedPath(path);
    entry->saveToDiskCache_ = saveToDiskCache;
    AddTag(*entry, tag);
    return entry;
}

// Finds or creates the entry and starts a load where one is needed. The callback is queued only
// for a load that is running or about to start; for an entry that is already finished it is not
// called here, and RetrieveImage does that itself.
std::shared_ptr<ImageCache::CacheEntry> ImageCache::GetEntryAndRetrieve(const std::string& path,
                                                                        bool saveToDiskCache,
                                                                        const std::string& tag,
                                                                        TextureRetrievedCallback callback) {
    std::string reduced = ReducedPath(path);
    std::shared_ptr<CacheEntry> entry = Find(reduced);
    // The same picture under a new query: the latest path is kept because the next download uses
    // it, while the disk name and any cached file stay valid.
    if (entry && entry->record.originalPath != path) {
        entry->record.originalPath = path;
        entry->originalReducedPath = reduced;
        SaveIndex();
    }
    if (!entry) {
        entry = CreateEntry(path, saveToDiskCache, tag);
        entries_.push_back(entry);
        SaveIndex();
        // Queued before StartLoad, which can finish the entry at once when the device is offline.
        if (callback) entry->callbacks_.push_back(std::move(callback));
        StartLoad(entry);
        return entry;
    }
    if (entry->isRetrieving_) {
        AddTag(*entry, tag);
        if (callback) entry->callbacks_.push_back(std::move(callback));
        if (saveToDiskCache) entry->saveToDiskCache_ = true;
        return entry;
    }
    if (!entry->texture_) {
        bool online = engine::Services::Get().device().isInternetReachable();
        if (entry->IsURL() && !entry->CacheFileExists() && !online) {
            // Offline with nothing on disk, the request counts as finished without a texture, so
            // the caller gets an answer now instead of waiting.
            entry->textureRetrieved_ = true;
        } else {
            // An earlier attempt may have ended without a texture. StartLoad returns at once while
            // this flag is set, so clearing it is what makes a new request try again.
            entry->textureRetrieved_ = false;
            if (saveToDiskCache) entry->saveToDiskCache_ = true;
            if (callback) entry->callbacks_.push_back(std::move(callback));
            callback = nullptr;
            StartLoad(entry);
        }
    }
    AddTag(*entry, tag);
    return entry;
}

// Returns true when the entry is already finished and the callback has run, with or without a
// texture. False means the callback is still waiting for the load, and it is dropped uncalled if
// the last tag is released first.
bool ImageCache::RetrieveImage(const std::string& path, bool saveToDiskCache, const std::string& tag,
                               TextureRetrievedCallback callback) {
    // The callback is held apart so that a finished entry calls it here, exactly once.
    auto shared = std::make_shared<TextureRetrievedCallback>(std::move(callback));
    auto called = std::make_shared<bool>(false);
    auto wrapper = [shared, called](CacheEntry& entry) {
        // An offline load can call this from Finish inside GetEntryAndRetrieve, and the call at
        // the end of RetrieveImage would then be the second. The flag is shared because the queued
        // wrapper is a copy.
        if (*called) return;
        *called = true;
        if (*shared) (*shared)(entry);
    };
    std::shared_ptr<CacheEntry> entry = GetEntryAndRetrieve(path, saveToDiskCache, tag, wrapper);
    if (!entry->textureRetrieved_) return false;
    wrapper(*entry);
    return true;
}

namespace {

// The game's read-only pictures (the clothes atlases among them) live in its asset folder.
bool IsGamePicture(const std::string& path) {
    // The character after the folder must be a slash: with /game/assets, the path
    // /game/assets2/a.png is refused because a 2 stands there. Paths that climb out through /../
    // are refused too.
    const std::string& assets = AssetFolder::Path();
    return !assets.empty() && path.size() > assets.size() + 1 &&
           path.compare(0, assets.size(), assets) == 0 && path[assets.size()] == '/' &&
           path.find("/../") == std::string::npos;
}

std::shared_ptr<engine::Texture2D> LoadGamePicture(const std::string& path) {
    const auto bytes = engine::Files::ReadAllBytes(path);
    return bytes ? engine::Texture2D::FromImageBytes(*bytes) : nullptr;
}

}  // namespace

// Tries the disk copy first for a URL, then the network; a local path is read directly. Disk reads
// happen here, but their callbacks wait for Update.
void ImageCache::StartLoad(const std::shared_ptr<CacheEntry>& entry) {
    if (entry->texture_ || entry->textureRetrieved_ || entry->isRetrieving_) return;
    entry->isRetrieving_ = true;
    // Numbers this load, so that the answer to an earlier, stopped one can be told apart in
    // OnDownloaded.
    uint64_t generation = ++entry->loadGeneration_;
    bool online = engine::Services::Get().device().isInternetReachable();
    if (entry->IsURL() && entry->CacheFileExists()) {
        // An unreadable cached file is no failure yet: the code falls through to the download.
        if (auto texture = AmoebaFile::LoadImage(entry->CachePath(), false, false)) {
            entry->texture_ = std::move(texture);
            entry->savedToDisk_ = true;
            entry->step_ = CacheEntry::Step::FinishNextFrame;
            // Update spends one pass counting this down to 0 and acts on the next, so the
            // callbacks come on the second Update after this one was set.
            entry->stepFrame_ = 1;
            return;
        }
    }
    if (entry->IsURL() && !online) {
        Finish(*entry);
        return;
    }
    if (!entry->IsURL()) {
        // A file of the data folder, read as any picture is, or one of the game's own pictures.
        auto texture = IsGamePicture(entry->record.originalPath)
                           ? LoadGamePicture(entry->record.originalPath)
                           : AmoebaFile::LoadImage(entry->record.originalPath, false, false);
        if (!texture)
            Log::Error("Error retrieving image: the file could not be read, " + entry->record.originalPath);
        // May be null. The entry is still finished by Update, and its callbacks then receive it
        // without a texture.
        entry->texture_ = std::move(texture);
        entry->step_ = CacheEntry::Step::FinishNextFrame;
        entry->stepFrame_ = 1;
        return;
    }
    // The handler may run after the cache or the entry is gone. It holds both weakly and checks
    // them before it touches this.
    std::weak_ptr<int> life = lifetime_;
    std::weak_ptr<CacheEntry> weak = entry;
    entry->webRequest_ = engine::Services::Get().web().Get(
        entry->record.originalPath, [this, life, weak, generation](const engine::WebResponse& response) {
            auto held = weak.lock();
            if (life.expired() || !held) return;
            OnDownloaded(held, generation, response.ok, response.body, response.error);
        });
}

void ImageCache::OnDownloaded(const std::shared_ptr<CacheEntry>& entry, uint64_t generation, bool ok,
                              const std::vector<uint8_t>& bytes, const std::string& error) {
    // Drops answers to loads that StopLoad has ended or that a newer load has replaced.
    if (generation != entry->loadGeneration_ || !entry->isRetrieving_) return;
    entry->webRequest_ = 0;
    if (!ok) {
        Log::Error("Error retrieving image: " + error + ", " + entry->record.originalPath);
        Finish(*entry);
        return;
    }
    entry->texture_ = engine::Texture2D::FromImageBytes(bytes);
    if (!entry->texture_) {
        Log::Error("Error retrieving image: the picture could not be read, " + entry->record.originalPath);
        Finish(*entry);
        return;
    }
    MakeSprite(*entry);
    // Encoding and writing are spread over later frames to keep a single frame short. The
    // callbacks wait until the write has been tried.
    if (entry->IsURL() && entry->saveToDiskCache_) {
        entry->step_ = CacheEntry::Step::EncodeNextFrame;
        entry->stepFrame_ = 1;
        return;
    }
    Finish(*entry);
}

// Makes one sprite over the whole texture with its pivot in the centre, and does nothing if there
// is no texture or the sprite exists.
void ImageCache::MakeSprite(CacheEntry& entry) {
    if (!entry.texture_ || entry.sprite_) return;
    engine::Rect rect(0, 0, static_cast<float>(entry.texture_->width()),
                      static_cast<float>(entry.texture_->height()));
    entry.sprite_ = engine::Sprite::Create(entry.texture_, rect, {0.5f, 0.5f});
}

// Moves each waiting entry one step on. A downloaded picture to be saved is encoded on the second
// pass, written on the third and then finished; one that was read from disk only needs its sprite.
void ImageCache::Update() {
    // Copies: a callback may ask for more images.
    auto entries = entries_;
    for (const auto& entry : entries) {
        if (entry->step_ == CacheEntry::Step::None || !entry->isRetrieving_) continue;
        if (entry->stepFrame_-- > 0) continue;
        switch (entry->step_) {
            case CacheEntry::Step::FinishNextFrame:
                MakeSprite(*entry);
                Finish(*entry);
                break;
            case CacheEntry::Step::EncodeNextFrame: {
                auto bytes = entry->texture_
                                 ? AmoebaFile::GetImageBytes(
                                       *entry->texture_,
                                       AmoebaFile::GetImageFormatFromExtension(entry->record.originalPath))
                                 : std::nullopt;
                entry->pendingBytes_ = bytes ? std::move(*bytes) : std::vector<uint8_t>();
                entry->step_ = CacheEntry::Step::WriteNextFrame;
                // Zero lets the write happen on the very next pass, unlike the 1 set when a load
                // ends.
                entry->stepFrame_ = 0;
                break;
            }
            case CacheEntry::Step::WriteNextFrame:
                entry->savedToDisk_ = true;
                // Empty bytes mean that the encoding failed. The write is skipped, but the entry
                // still finishes and delivers its texture.
                if (!entry->pendingBytes_.empty()) {
                    Files::CreateDirectory(AmoebaFile::ImageCacheDirectory());
                    if (!AmoebaFile::WriteAllBytes(entry->CachePath(), entry->pendingBytes_))
                        Log::Error("Could not save to image cache: " + entry->CachePath());
                }
                entry->pendingBytes_.clear();
                Finish(*entry);
                break;
            case CacheEntry::Step::None:
                break;
        }
    }
}

// The state is settled before any callback runs, so a callback that asks for the same picture sees
// a finished entry. The list is moved out first because a callback may add to it or release the
// entry.
void ImageCache::Finish(CacheEntry& entry) {
    entry.textureRetrieved_ = true;
    entry.isRetrieving_ = false;
    entry.step_ = CacheEntry::Step::None;
    auto callbacks = std::move(entry.callbacks_);
    entry.callbacks_.clear();
    for (auto& callback : callbacks)
        if (callback) callback(entry);
}

// Ends a load without calling its callbacks. The raised generation makes OnDownloaded ignore an
// answer that arrives despite the cancel. isRetrieving_ is left for the caller to reset.
void ImageCache::StopLoad(CacheEntry& entry) {
    if (entry.webRequest_) engine::Services::Get().web().Cancel(entry.webRequest_);
    entry.webRequest_ = 0;
    ++entry.loadGeneration_;
    entry.step_ = CacheEntry::Step::None;
    entry.pendingBytes_.clear();
}

// ---------------------------------------------------------------------------------------------
// Tags

void ImageCache::ReleaseTag(const std::string& tag, CacheEntry& entry) {
    entry.tags_.erase(std::remove(entry.tags_.begin(), entry.tags_.end(), tag), entry.tags_.end());
    // With tags a and b, releasing a stops here and the texture stays; releasing b then frees it.
    // An entry that has no tags to begin with passes this test as well.
    if (!entry.tags_.empty()) return;
    StopLoad(entry);
    if (entry.texture_) entry.texture_->Destroy();
    entry.texture_.reset();
    entry.sprite_.reset();
    // Both flags are cleared so that the next request for this entry can start a new load, from
    // the disk copy if there is one.
    entry.textureRetrieved_ = false;
    entry.isRetrieving_ = false;
    entry.callbacks_.clear();
}

// Lets another user keep a texture it already holds: the entry is found by the texture object
// itself, and the texture then survives until this tag is released too.
void ImageCache::AddCacheTag(const std::string& tag, const std::shared_ptr<engine::Texture2D>& texture) {
    if (tag.empty() || !texture) return;
    for (const auto& entry : entries_)
        if (entry->texture_ == texture) AddTag(*entry, tag);
}

void ImageCache::RemoveTagsAndDestroyTexture(const std::string& tag) {
    auto entries = entries_;
    for (const auto& entry : entries) ReleaseTag(tag, *entry);
}

void ImageCache::RemoveTagsAndDestroyTexture(const std::string& tag, CacheEntry& entry) {
    ReleaseTag(tag, entry);
}

// True means that the texture has been freed; false means that other tags still hold it or that no
// entry has it.
bool ImageCache::RemoveTagsAndDestroyTexture(const std::string& tag,
                                             const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return false;
    for (const auto& entry : entries_)
        if (entry->texture_ == texture) {
            ReleaseTag(tag, *entry);
            return !entry->texture_;
        }
    return false;
}

// True means only that an entry was found for the path; its texture may live on under other tags.
bool ImageCache::RemoveTagsAndDestroyTexture(const std::string& tag, const std::string& path) {
    auto entry = Find(ReducedPath(path));
    if (!entry) return false;
    ReleaseTag(tag, *entry);
    return true;
}

// Frees the textures whatever tags they have and forgets the entries, but leaves the files and the
// saved index on disk for the next LoadIndex.
void ImageCache::DestroyAll() {
    for (const auto& entry : entries_) {
        StopLoad(*entry);
        if (entry->texture_) entry->texture_->Destroy();
    }
    entries_.clear();
}

int ImageCache::NumTextures() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto& e) { return e->texture_ != nullptr; }));
}

std::string ImageCache::ToString() const {
    std::string names;
    // The separator goes before each name but the first, so two entries give "[ 1.png, 2.img ]".
    for (const auto& entry : entries_) names += (names.empty() ? "" : ", ") + entry->record.diskFileName;
    return "[ " + names + " ]";
}
