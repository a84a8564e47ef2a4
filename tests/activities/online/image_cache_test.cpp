// The image cache: shared loads, keys, tags, the disk folder across launches and its clean-up,
// over a web client the test answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "activities/online/image_cache.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/net/web_client.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

namespace fs = std::filesystem;

// Answers only when the test says so.
class ScriptedWeb : public engine::WebClient {
public:
    struct Pending {
        std::string url;
        engine::WebCallback callback;
    };
    // Ids start at 1 and grow, so the ordered map keeps the oldest request first. Only this method
    // raises the counter the tests use to prove that no second download was made.
    uint64_t Get(const std::string& url, engine::WebCallback callback, engine::WebRequestOptions) override {
        pending[++next] = {url, std::move(callback)};
        ++requests;
        return next;
    }
    // An upload gets an id but is not kept, so its callback never runs and pendingCount does not
    // include it.
    uint64_t PostFile(const std::string&, engine::MultipartFile, engine::WebCallback,
                      engine::WebRequestOptions) override {
        return ++next;
    }
    // The callback is destroyed without being called.
    void Cancel(uint64_t id) override { pending.erase(id); }
    size_t pendingCount() const override { return pending.size(); }
    // Answers the oldest request for the address.
    void Answer(const std::string& url, std::vector<uint8_t> bytes, bool ok = true) {
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it->second.url != url) continue;
            engine::WebResponse response;
            response.requestId = it->first;
            response.ok = ok;
            response.statusCode = ok ? 200 : 404;
            response.body = std::move(bytes);
            if (!ok) response.error = "Not found";
            // The callback is moved out and its entry erased before the call, because it may start
            // or cancel requests and so change the map. The iterator is not used afterwards.
            auto callback = std::move(it->second.callback);
            pending.erase(it);
            callback(response);
            return;
        }
        // An answer to an address nobody asked for fails the test at once instead of passing
        // unnoticed.
        FAIL() << "no request for " << url;
    }
    std::map<uint64_t, Pending> pending;
    uint64_t next = 0;
    int requests = 0;
};

// A real 2 by 2 picture, since the cache has to decode the bytes into a texture; value() throws if
// the encoding gave nothing.
std::vector<uint8_t> PngBytes() {
    auto texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32);
    return AmoebaFile::GetImageBytes(*texture, AmoebaFile::ImageFormat::PNG).value();
}

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto webClient = std::make_unique<ScriptedWeb>();
        // The raw pointer is taken before the services own the client, and the client is in place
        // before a cache can ask for it.
        web = webClient.get();
        engine::Services::Get().SetWeb(std::move(webClient));
        SetOnline(true);
    }
    void TearDown() override {
        // The empty optional ends the forced reachability, so an offline test does not leave later
        // ones offline.
        if (auto* device = engine::Services::Get().desktopDevice())
            device->ForceReachabilityForTests(std::nullopt);
    }
    void SetOnline(bool online) {
        engine::Services::Get().desktopDevice()->ForceReachabilityForTests(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
    }
    // Destroys an earlier cache first, so two never work on the same folder. The frame lets the
    // new one start: after it the index has been read and the folder cleaned.
    ImageCache& StartCache() {
        if (cacheObject) engine::DestroyImmediate(*cacheObject);
        cacheObject = &engine::GameObject::Create("ImageCache");
        auto& cache = cacheObject->AddComponent<ImageCache>();
        game.Step();
        return cache;
    }
    // Stands for closing the game: the saves are flushed first, so the next cache finds the index
    // on disk. The pointer is cleared, or StartCache would destroy the object a second time.
    void Relaunch() {
        AmoebaFile::FlushPendingSaves();
        engine::DestroyImmediate(*cacheObject);
        cacheObject = nullptr;
    }
    std::string Folder() const { return AmoebaFile::ImageCacheDirectory(); }
    // Sets the file's time back by whole days, which lets the age rules be tested without waiting.
    // The name is appended directly, so Folder() has to end with a separator.
    void WriteFile(const std::string& name, size_t bytes, int daysOld) {
        fs::create_directories(Folder());
        std::string path = Folder() + name;
        engine::Files::WriteAllBytes(path, std::vector<uint8_t>(bytes, 7));
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * daysOld));
    }

    engine_test::HeadlessEngine game;
    ScriptedWeb* web = nullptr;
    engine::GameObject* cacheObject = nullptr;
};

const std::string kUrl = "https://images.example.org/hat.png";

TEST_F(ImageCacheTest, TwoRequestsShareOneDownloadAndCallBackInOrder) {
    ImageCache& cache = StartCache();
    std::vector<std::string> calls;
    // False means that the picture is not ready and the callback will come later; the second
    // request joins this load instead of starting its own.
    EXPECT_FALSE(cache.RetrieveImage(kUrl + "?v=1", true, "Shop", [&](auto&) { calls.push_back("first"); }));
    EXPECT_FALSE(
        cache.RetrieveImage(kUrl + "?v=1", false, "Clothes", [&](auto&) { calls.push_back("second"); }));
    EXPECT_EQ(web->requests, 1);
    web->Answer(kUrl + "?v=1", PngBytes());
    game.Step(3);
    ASSERT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(cache.NumEntries(), 1);
    auto& entry = *cache.entries()[0];
    ASSERT_TRUE(entry.Texture());
    EXPECT_TRUE(entry.Sprite());
    EXPECT_EQ(entry.tags(), (std::vector<std::string>{"Shop", "Clothes"}));
    EXPECT_TRUE(entry.CacheFileExists());
    EXPECT_EQ(engine::Files::Extension(entry.record.diskFileName), ".png");
    // A finished entry answers at once.
    bool now = false;
    // True means that the callback has already run inside the call, so no frame is needed before
    // the check.
    EXPECT_TRUE(cache.RetrieveImage(kUrl + "?v=1", false, "Shop", [&](auto&) { now = true; }));
    EXPECT_TRUE(now);
    // Another query of the same picture: the same entry, under the newer address.
    EXPECT_TRUE(cache.RetrieveImage(kUrl + "?v=2", false, "Shop", nullptr));
    EXPECT_EQ(cache.NumEntries(), 1);
    // Both addresses reduce to the same key once "?v=1" and "?v=2" are cut off; the entry only
    // takes over the newer address.
    EXPECT_EQ(entry.record.originalPath, kUrl + "?v=2");
    EXPECT_EQ(web->requests, 1);
}

TEST_F(ImageCacheTest, KeysAndFileKindsFollowTheAddress) {
    struct Case {
        std::string path, reduced, kind;
    };
    // The query is cut only after a picture extension; for "picture?id=5" it may choose the
    // picture and stays in the key. The key keeps the case of "JPEG" while the file kind is lower
    // case. Text in a query never reaches the file kind, which falls back to "img".
    for (const Case& c : std::vector<Case>{
             {"https://a.example/x.png?s=1", "https://a.example/x.png", "png"},
             {"https://a.example/x.JPEG?s=1", "https://a.example/x.JPEG", "jpeg"},
             {"https://a.example/picture?id=5", "https://a.example/picture?id=5", "img"},
             {"https://a.example/x.php?f=../../etc", "https://a.example/x.php?f=../../etc", "img"},
             {"https://a.example/x.raw%20", "https://a.example/x.raw%20", "raw"},
         }) {
        EXPECT_EQ(ImageCache::ReducedPath(c.path), c.reduced) << c.path;
        EXPECT_EQ(ImageCache::DiskExtension(c.path), c.kind) << c.path;
    }
}

TEST_F(ImageCacheTest, TagsHoldTheTextureAndTheFolderServesOffline) {
    ImageCache& cache = StartCache();
    cache.RetrieveImage(kUrl, true, "A", nullptr);
    cache.RetrieveImage(kUrl, true, "B", nullptr);
    web->Answer(kUrl, PngBytes());
    game.Step(3);
    auto entry = cache.entries()[0];
    ASSERT_TRUE(entry->Texture());
    // The entry still has the tag "B", so the texture must stay until that goes too.
    cache.RemoveTagsAndDestroyTexture("A");
    EXPECT_TRUE(entry->Texture());
    // Removing the last tag frees the texture but not the file, which the offline part below
    // depends on.
    EXPECT_TRUE(cache.RemoveTagsAndDestroyTexture("B", kUrl));
    EXPECT_FALSE(entry->Texture());
    EXPECT_FALSE(entry->TextureRetrieved());
    // Offline, the picture comes back from the folder without the network.
    SetOnline(false);
    bool called = false;
    cache.RetrieveImage(kUrl, true, "A", [&](auto& e) { called = e.Texture() != nullptr; });
    // Loading from the folder takes frames, unlike the answer for a texture still in memory.
    game.Step(2);
    EXPECT_TRUE(called);
    EXPECT_EQ(web->requests, 1);
    // A new address while offline finishes at once without a texture, calling back once.
    int calls = 0;
    // With neither a file nor a network there is nothing to wait for, so the callback runs inside
    // the call.
    EXPECT_TRUE(cache.RetrieveImage("https://images.example.org/new.png", true, "A", [&](auto& e) {
        ++calls;
        EXPECT_FALSE(e.Texture());
    }));
    EXPECT_EQ(calls, 1);
}

TEST_F(ImageCacheTest, AFailedDownloadFinishesWithoutATexture) {
    ImageCache& cache = StartCache();
    bool called = false;
    cache.RetrieveImage(kUrl, true, "A", [&](auto& e) { called = !e.Texture(); });
    web->Answer(kUrl, {}, false);
    // No frame is run: the failure is passed on directly from the web client's answer.
    EXPECT_TRUE(called);
    // Asked again: loaded again.
    cache.RetrieveImage(kUrl, true, "A", nullptr);
    EXPECT_EQ(web->requests, 2);
}

TEST_F(ImageCacheTest, TheIndexSurvivesALaunchAndUnknownFilesGo) {
    ImageCache& cache = StartCache();
    cache.RetrieveImage(kUrl, true, "A", nullptr);
    web->Answer(kUrl, PngBytes());
    game.Step(3);
    std::string name = cache.entries()[0]->record.diskFileName;
    Relaunch();
    // Written between the two launches. It is new and tiny, so neither age nor size can remove it,
    // only its absence from the index.
    WriteFile("stray.png", 10, 0);
    ImageCache& again = StartCache();
    ASSERT_EQ(again.NumEntries(), 1);
    // The same file name shows that the entry was read back from the index and not made anew.
    EXPECT_EQ(again.entries()[0]->record.diskFileName, name);
    EXPECT_FALSE(engine::Files::FileExists(Folder() + "stray.png"));
    EXPECT_TRUE(engine::Files::FileExists(Folder() + ImageCache::indexFileName));
}

TEST_F(ImageCacheTest, IndexEntriesWhoseNameIsNotAFileNameAreDropped) {
    fs::create_directories(Folder());
    WriteFile("1.png", 10, 0);
    ImageCacheIndexRecord index;
    // Both entries have the same address and differ only in the file name. The second would lead
    // out of the cache folder, so it must be dropped on loading and never be opened or deleted.
    for (const char* name : {"1.png", "../../escape.png"}) {
        ImageCacheEntryRecord entry;
        entry.diskFileName = name;
        entry.originalPath = kUrl;
        index.entries.push_back(entry);
    }
    AmoebaFile::SaveImageCacheData(index);
    AmoebaFile::FlushPendingSaves();
    ImageCache& cache = StartCache();
    ASSERT_EQ(cache.NumEntries(), 1);
    EXPECT_EQ(cache.entries()[0]->record.diskFileName, "1.png");
}

TEST_F(ImageCacheTest, TheCleanUpKeepsTheFolderWithinItsAgeAndSize) {
    // 45 young files of 1,000,000 bytes, the oldest first; one of 15 days; the index.
    for (int i = 0; i < 45; ++i) WriteFile(std::to_string(100 + i) + ".png", 1'000'000, 13 - i / 4);
    // At 15 days it is older than the numbered files, whose ages run from 13 days for 100.png to 2
    // days for 144.png. With 10 bytes it hardly counts towards the size.
    WriteFile("old.png", 10, 15);
    ImageCacheIndexRecord index;
    for (int i = 0; i < 45; ++i) {
        ImageCacheEntryRecord entry;
        entry.diskFileName = std::to_string(100 + i) + ".png";
        entry.originalPath = "https://a.example/" + entry.diskFileName;
        index.entries.push_back(entry);
    }
    // The index lists all 45 files, so none of them goes for being unknown and the size limit
    // alone decides between them.
    AmoebaFile::SaveImageCacheData(index);
    AmoebaFile::FlushPendingSaves();
    // The index is made the oldest file in the folder, to show that the clean-up does not judge it
    // by age.
    fs::last_write_time(Folder() + ImageCache::indexFileName,
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    ImageCache& cache = StartCache();
    int64_t total = 0;
    for (const auto& file : fs::directory_iterator(Folder()))
        if (file.path().filename() != ImageCache::indexFileName)
            total += static_cast<int64_t>(file.file_size());
    EXPECT_LE(total, 20'000'000);
    // Together the two limits leave exactly twenty files of 1,000,000 bytes, so the clean-up must
    // also stop as soon as the rest fits.
    EXPECT_GT(total, 19'000'000);
    EXPECT_FALSE(engine::Files::FileExists(Folder() + "old.png"));
    EXPECT_FALSE(engine::Files::FileExists(Folder() + "100.png"));  // the oldest
    EXPECT_TRUE(engine::Files::FileExists(Folder() + "144.png"));   // the youngest
    // The index stays and keeps the entries whose files remain.
    EXPECT_TRUE(engine::Files::FileExists(Folder() + ImageCache::indexFileName));
    // The entries of the 25 deleted files are gone from the index too: 45 - 25 = 20.
    EXPECT_EQ(cache.NumEntries(), 20);
}

}  // namespace
