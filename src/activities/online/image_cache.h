#pragma once
// The shared memory and disk cache of images named by a web address or a file path. Callers ask
// with an owner tag and a callback; each image loads once and its texture (with a sprite made from
// it) stays in memory while any owner tag holds it. Downloaded images are kept in the folder
// "imagecache" of the data root across launches, indexed by imagecachedata.dat; at start-up files
// older than 14 days go, and a folder over 40,000,000 bytes is cut down to 20,000,000, oldest first.
// Two addresses that differ only in their query share an entry when they name an image file.
// File paths are read only inside the data folder.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/records/image_cache_data.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/date_time.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

class ImageCache : public Singleton<ImageCache> {
public:
    static constexpr int64_t maxDiskCacheSize = 40'000'000;
    static constexpr double reduceDiskCacheToFrac = 0.5;
    static constexpr int64_t diskCacheTTL = 1'209'600;  // seconds
    static constexpr const char* indexFileName = "imagecachedata.dat";

    class CacheEntry;
    using TextureRetrievedCallback = std::function<void(CacheEntry&)>;

    class CacheEntry {
    public:
        ImageCacheEntryRecord record;
        std::string originalReducedPath;

        const std::shared_ptr<engine::Texture2D>& Texture() const { return texture_; }
        const std::shared_ptr<engine::Sprite>& Sprite() const { return sprite_; }
        bool TextureRetrieved() const { return textureRetrieved_; }
        bool IsRetrieving() const { return isRetrieving_; }
        bool HasTags() const { return !tags_.empty(); }
        const std::vector<std::string>& tags() const { return tags_; }
        bool saveToDiskCache() const { return saveToDiskCache_; }
        bool savedToDisk() const { return savedToDisk_; }
        std::string CachePath() const;
        bool CacheFileExists() const;
        bool IsURL() const;
        // Turns disk caching on and writes a web image held in memory that is not on disk yet.
        void SaveTextureToDisk();

    private:
        friend class ImageCache;
        std::shared_ptr<engine::Texture2D> texture_;
        std::shared_ptr<engine::Sprite> sprite_;
        bool textureRetrieved_ = false;
        bool isRetrieving_ = false;
        bool saveToDiskCache_ = false;
        bool savedToDisk_ = false;
        std::vector<TextureRetrievedCallback> callbacks_;
        std::vector<std::string> tags_;
        // The running load: its web request, the frames it still waits and what comes next.
        enum class Step { None, FinishNextFrame, EncodeNextFrame, WriteNextFrame };
        Step step_ = Step::None;
        uint64_t webRequest_ = 0;
        uint64_t loadGeneration_ = 0;
        int stepFrame_ = 0;
        std::vector<uint8_t> pendingBytes_;
    };

    ~ImageCache() override;
    void Awake() override;
    void Update() override;
    void ResetSingleton() override;

    // True when the entry was finished and the callback has just been called; false when the
    // callback comes once loading finishes.
    bool RetrieveImage(const std::string& path, bool saveToDiskCache, const std::string& tag,
                       TextureRetrievedCallback callback);
    std::shared_ptr<CacheEntry> GetEntryAndRetrieve(const std::string& path, bool saveToDiskCache,
                                                    const std::string& tag,
                                                    TextureRetrievedCallback callback);
    void AddCacheTag(const std::string& tag, const std::shared_ptr<engine::Texture2D>& texture);
    void RemoveTagsAndDestroyTexture(const std::string& tag);
    void RemoveTagsAndDestroyTexture(const std::string& tag, CacheEntry& entry);
    bool RemoveTagsAndDestroyTexture(const std::string& tag,
                                     const std::shared_ptr<engine::Texture2D>& texture);
    bool RemoveTagsAndDestroyTexture(const std::string& tag, const std::string& path);
    void DestroyAll();

    int NumEntries() const { return static_cast<int>(entries_.size()); }
    bool HasEntries() const { return !entries_.empty(); }
    int NumTextures() const;
    std::string ToString() const;
    const std::vector<std::shared_ptr<CacheEntry>>& entries() const { return entries_; }

    // The lookup key: the path up to its first "?" when it names an image file, else all of it.
    static std::string ReducedPath(const std::string& path);
    // The kind of image a path names for its file in the folder: "png", "jpg", "jpeg", "exr" or
    // "raw", and "img" for anything else.
    static std::string DiskExtension(const std::string& path);

    // The folder's clean-up and the index read of a start-up (run by Awake).
    void CleanUpDiskCache();
    void LoadIndex();

private:
    std::shared_ptr<CacheEntry> Find(const std::string& reducedPath) const;
    std::shared_ptr<CacheEntry> CreateEntry(const std::string& path, bool saveToDiskCache,
                                            const std::string& tag);
    void StartLoad(const std::shared_ptr<CacheEntry>& entry);
    void OnDownloaded(const std::shared_ptr<CacheEntry>& entry, uint64_t generation, bool ok,
                      const std::vector<uint8_t>& bytes, const std::string& error);
    void Finish(CacheEntry& entry);
    void StopLoad(CacheEntry& entry);
    void ReleaseTag(const std::string& tag, CacheEntry& entry);
    void SaveIndex() const;
    std::string NewDiskFileName(const std::string& path) const;
    static void AddTag(CacheEntry& entry, const std::string& tag);
    static void MakeSprite(CacheEntry& entry);

    std::vector<std::shared_ptr<CacheEntry>> entries_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
