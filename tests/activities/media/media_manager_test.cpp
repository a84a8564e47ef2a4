// The gallery's index: media/mediainfo.dat loaded at start with the missing and unsafe entries
// dropped, entries added and deleted, the titles, sharing texts and age captions, and pictures
// turned into sprites.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "activities/media/media_manager.h"
#include "base/records/traits_values.h"
#include "base/shell/constants/global_strings.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/texture_2d.h"
#include "engine_test/headless_engine.h"

namespace {

using MediaType = MediaManager::MediaType;
using Entry = MediaManager::Entry;

// Answers with the same user and login type at each call, so AmoebaFile has a fixed identity to
// work with throughout a test.
class TestAccount : public AccountLink {
public:
    std::string CurrentUserId() const override { return "12345"; }
    LoginType CurrentLoginType() const override { return LoginType::Facebook; }
};

// Keeps a copy of each request in order of arrival, so a test can read the latest one from the
// back of the list.
class RecordingUploads : public UploadSink {
public:
    std::vector<UploadRequest> entries;
    void AddEntry(const UploadRequest& request) override { entries.push_back(request); }
};

// Holds the account and upload sink that AmoebaFile points to during a test, with helpers that put
// amoebas, pictures and an index on disk. A test stores what the manager should find first and
// calls LoadedManager afterwards.
class MediaManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // AmoebaFile receives the addresses of fixture members here, so TearDown has to reset both
        // links before those members are destroyed.
        AmoebaFile::SetAccountLink(&account);
        AmoebaFile::SetUploadSink(&uploads);
        // A zero offset keeps local times independent of the time zone of the machine running the
        // tests.
        engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan());
    }
    void TearDown() override {
        // Tests that use just the static functions or single entries never create a manager, and
        // the pointer is still null for them.
        if (managerObject) engine::DestroyImmediate(*managerObject);
        // Flushed while the sink and the account are still set, so saves left over from this test
        // finish under its own links and don't reach the next one.
        AmoebaFile::FlushPendingSaves();
        AmoebaFile::SetUploadSink(nullptr);
        AmoebaFile::SetAccountLink(nullptr);
        engine::DateTime::SetLocalOffsetForTests(std::nullopt);
    }

    // An amoeba known only by its saved traits.
    engine::Guid StoredAmoeba(const std::string& name, const engine::DateTime& born) {
        // The traits are saved and flushed before the guid is returned, so titles and captions can
        // look up the name and birth date at once. No live amoeba is created.
        TraitsValues traits;
        traits.name = name;
        traits.dateOfBirth = born;
        AmoebaFile::AmoebaRecords records;
        records.guid = engine::Guid::NewGuid();
        records.traits = &traits;
        AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Low);
        AmoebaFile::FlushPendingSaves();
        return records.guid;
    }

    // A PNG picture at a path relative to the user root.
    void Picture(const std::string& relative, int width = 8, int height = 8) {
        // The path is appended directly to the root, so it needs its leading slash. The bytes are
        // PNG whatever the extension says, including for the .jpg names used below.
        auto texture = engine::Texture2D::Create(width, height);
        texture->Fill(engine::Color32{200, 40, 40, 255});
        const std::string full = AmoebaFile::CurrentRoot() + relative;
        engine::Files::CreateDirectory(engine::Files::ParentFolder(full));
        engine::Files::WriteAllBytes(full, texture->EncodeToPNG());
    }

    // Builds an entry without going through the manager: it belongs to no index until a test
    // stores or pushes it. The fixed date and empty title make entries differ by type, path and
    // guids alone.
    static Entry NewEntry(MediaType type, const std::string& path,
                          const std::vector<engine::Guid>& guids = {}) {
        return std::make_shared<MediaManager::MediaEntry>(type, "", engine::DateTime(2026, 3, 1, 9, 0, 0),
                                                          path, guids);
    }

    // The manager as the loader makes it: created, then given its turn to pre-load.
    MediaManager& LoadedManager() {
        // The index is read during this call, so a test that needs a stored one must save and
        // flush it beforehand.
        managerObject = &engine::GameObject::Create("MediaManager");
        MediaManager& manager = managerObject->AddComponent<MediaManager>();
        game.Step();
        manager.CanPreload = true;
        // Loading is spread over engine frames. The limit of 100 turns a load that never ends into
        // a failed expectation instead of a hang.
        for (int i = 0; i < 100 && !manager.isSingletonLoaded; ++i) game.Step();
        EXPECT_TRUE(manager.isSingletonLoaded);
        EXPECT_EQ(manager.singletonLoadingPercentComplete, 100.0f);
        return manager;
    }

    // The index file as the storage layer keeps it: "media"/"mediainfo.dat" of the user root.
    static bool StoreIndex(const MediaManager::MediaInfo& index) {
        // The save may still be pending on return; tests call FlushPendingSaves before they rely
        // on the file. The folder and file name must match those in StoredIndex.
        return AmoebaFile::SaveObjectToDisk(index, "media", std::string_view(), "mediainfo.dat",
                                            UploadPriority::Low);
    }
    // The result is empty when no index could be loaded, so callers assert on it before
    // dereferencing.
    static std::optional<MediaManager::MediaInfo> StoredIndex() {
        return AmoebaFile::LoadObjectFromDisk<MediaManager::MediaInfo>("media", std::string_view(),
                                                                       "mediainfo.dat");
    }

    // Reduces entries to their paths, so that one comparison checks content, count and order
    // together. Null entries are not accepted.
    static std::vector<std::string> Paths(const std::vector<Entry>& entries) {
        std::vector<std::string> paths;
        for (const Entry& entry : entries) paths.push_back(entry->path);
        return paths;
    }

    // Declared first, so the engine is constructed before the other members and destroyed after
    // them.
    engine_test::HeadlessEngine game;
    TestAccount account;
    RecordingUploads uploads;
    // Not an owner in the C++ sense: the object is created through the engine, and TearDown
    // destroys it explicitly.
    engine::GameObject* managerObject = nullptr;
};

TEST_F(MediaManagerTest, AMissingPictureIsDroppedInMemoryAndStaysInTheFileUntilTheNextSave) {
    Picture("/drawings/a.png");
    Picture("/screenshots/c.jpg");
    MediaManager::MediaInfo stored;
    // No picture was written for b.png, which makes the middle entry the missing one. Dropping it
    // from the middle also shows that the order of the others holds.
    stored.mediaEntries = {NewEntry(MediaType::AmoebaDrawing, "/drawings/a.png"),
                           NewEntry(MediaType::AmoebaDrawing, "/drawings/b.png"),
                           NewEntry(MediaType::Screenshot, "/screenshots/c.jpg")};
    ASSERT_TRUE(StoreIndex(stored));
    AmoebaFile::FlushPendingSaves();

    MediaManager& manager = LoadedManager();
    EXPECT_EQ(Paths(manager.GetAllEntries()),
              (std::vector<std::string>{"/drawings/a.png", "/screenshots/c.jpg"}));
    auto onDisk = StoredIndex();
    ASSERT_TRUE(onDisk);
    // Three entries are still on disk while memory holds two: loading filters the list but doesn't
    // write it back.
    EXPECT_EQ(onDisk->mediaEntries.size(), 3u);

    // This save writes the filtered list, and from here on the file has two entries as well.
    manager.SaveMediaInfo(UploadPriority::Medium);
    AmoebaFile::FlushPendingSaves();
    onDisk = StoredIndex();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(Paths(onDisk->mediaEntries),
              (std::vector<std::string>{"/drawings/a.png", "/screenshots/c.jpg"}));
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // uploaded.
    ASSERT_FALSE(uploads.entries.empty());
    EXPECT_EQ(uploads.entries.back().baseDirectory, "media");
    EXPECT_EQ(uploads.entries.back().fileName, "mediainfo.dat");
    // StoreIndex used Low, so Medium shows that the last request came from SaveMediaInfo.
    EXPECT_EQ(uploads.entries.back().priority, UploadPriority::Medium);
}

// Paths come back from cloud copies: one that leaves the user root counts as missing, even when
// a file stands where it points.
TEST_F(MediaManagerTest, APathThatLeavesTheUserRootCountsAsMissingAndIsNeverReadOrDeleted) {
    // The file sits right beside the user root, exactly where "/../outside.png" leads. Since it
    // exists, a plain existence check would accept that path.
    const std::string outside = engine::Files::ParentFolder(AmoebaFile::CurrentRoot()) + "/outside.png";
    engine::Files::WriteAllBytes(outside, engine::Texture2D::Create(4, 4)->EncodeToPNG());
    Picture("/drawings/kept.png");
    // The list covers parent steps at the start, after a folder and without a leading slash, a
    // drive letter, a double slash, backslashes, an embedded NUL and an empty path. In
    // "/drawings/../../outside.png" the first step up returns to the root and the second leaves
    // it. The explicit length of 8 keeps the characters after the NUL; without it the string would
    // end at "/a".
    const std::vector<std::string> unsafe = {"/../outside.png",
                                             "/drawings/../../outside.png",
                                             "../outside.png",
                                             "C:\\outside.png",
                                             "//outside.png",
                                             "/drawings\\..\\..\\outside.png",
                                             std::string("/a\0b.png", 8),
                                             ""};
    MediaManager::MediaInfo stored;
    for (const std::string& path : unsafe)
        stored.mediaEntries.push_back(NewEntry(MediaType::AmoebaDrawing, path));
    // This entry's own picture exists and lies under the root; just its thumbnail points outside.
    // The next entry has the same path and no thumbnail, and the expected list holds that path
    // once, so a bad thumbnail is enough to drop an entry.
    Entry thumbnailed = NewEntry(MediaType::Screenshot, "/drawings/kept.png");
    thumbnailed->thumbnailPath = "/../outside.png";
    stored.mediaEntries.push_back(thumbnailed);
    stored.mediaEntries.push_back(NewEntry(MediaType::AmoebaDrawing, "/drawings/kept.png"));
    ASSERT_TRUE(StoreIndex(stored));
    AmoebaFile::FlushPendingSaves();

    // The capture has to exist before loading starts, because the message is logged while the
    // entries are filtered.
    engine::LogCapture log;
    MediaManager& manager = LoadedManager();
    EXPECT_EQ(Paths(manager.GetAllEntries()), std::vector<std::string>{"/drawings/kept.png"});
    EXPECT_TRUE(log.Contains("does not stay under the user root"));

    for (const std::string& path : unsafe) {
        SCOPED_TRACE(path);
        // The loader has already filtered the stored copies, so new entries are built to check
        // that the entry and DeleteEntry refuse these paths on their own.
        Entry entry = NewEntry(MediaType::AmoebaDrawing, path);
        EXPECT_EQ(entry->GetFullPath(), "");
        std::shared_ptr<engine::Texture2D> texture;
        EXPECT_EQ(entry->CreateSprite(MediaManager::ScaleMode::AspectFit, texture), nullptr);
        // Pushed straight onto the list, past AddMedia and the loader's filter, so DeleteEntry
        // really meets an entry with such a path.
        manager.GetAllEntries().push_back(entry);
        manager.DeleteEntry(entry);
        // The entry is marked deleted even though its path leads to no file that may be removed.
        EXPECT_TRUE(entry->deleted);
    }
    // Checked after the whole loop: none of the deletions reached the file beside the root.
    EXPECT_TRUE(engine::Files::FileExists(outside));
}

TEST_F(MediaManagerTest, AnEmptyTitleBecomesTheDescriptiveOneWithPossessiveNames) {
    const engine::DateTime born(2026, 2, 27, 9, 0, 0);
    const engine::Guid bob = StoredAmoeba("Bob", born);
    const engine::Guid jess = StoredAmoeba("Jess", born);
    // No traits are saved under this guid, so it has no name to show.
    const engine::Guid gone = engine::Guid::NewGuid();
    struct Case {
        MediaType type;
        std::vector<engine::Guid> guids;
        std::string title;
    };
    // Amoebas without a stored name are left out of the title: {jess, gone} gives "Jess' Photo",
    // and {gone} alone gives plain "Painting". With two names just the last takes the possessive,
    // and a name ending in s gets an apostrophe without another s.
    const std::vector<Case> cases = {
        {MediaType::AmoebaDrawing, {gone}, "Painting"},
        {MediaType::AmoebaDrawing, {bob}, "Bob's Painting"},
        {MediaType::AmoebaDrawing, {bob, jess}, "Bob & Jess' Painting"},
        {MediaType::Screenshot, {}, "Photo"},
        {MediaType::Screenshot, {jess, gone}, "Jess' Photo"},
        {MediaType::Video, {bob}, "Bob's Video"},
        {MediaType::BirthCertificate, {bob}, "Bob's Birth Certificate"},
        {MediaType::GeneralCertificate, {}, "Certificate"},
    };
    MediaManager& manager = LoadedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // No picture is written at this path, so AddMedia must accept an entry whose file doesn't
        // exist.
        Entry entry = manager.AddMedia(c.type, "", born, "/drawings/p.png", c.guids, UploadPriority::Low);
        EXPECT_EQ(entry->title, c.title);
        EXPECT_EQ(entry->originalTitle, c.title);
        // The guids are kept unfiltered: for {jess, gone} both remain in the entry although the
        // title names Jess alone.
        EXPECT_EQ(entry->amoebaGUIDs, c.guids);
    }
    // A title supplied by the caller is kept, even with a known amoeba to name.
    EXPECT_EQ(
        manager.AddMedia(MediaType::Screenshot, "Beach", born, "/s.jpg", {bob}, UploadPriority::Low)->title,
        "Beach");
    engine::LogCapture log;
    // A type without a text of its own gives an empty string and a log line with its number, not a
    // failure.
    EXPECT_EQ(MediaManager::GetDescriptiveString(MediaType(7), {bob}), "");
    EXPECT_TRUE(log.Contains("Missing descriptive string creation for 7"));
}

TEST_F(MediaManagerTest, SharingTextsNameThePaintersAndEndWithTheTag) {
    const engine::DateTime born(2026, 2, 27, 9, 0, 0);
    const engine::Guid bob = StoredAmoeba("Bob", born);
    const engine::Guid jess = StoredAmoeba("Jess", born);
    // Read from the same source as the code under test, so a change to the tag's wording doesn't
    // break the cases.
    const std::string tag = GlobalStrings::SharingTagString();
    struct Case {
        MediaType type;
        std::vector<engine::Guid> guids;
        std::string text;
    };
    // Two names switch "zindelo" to "zindelos". With no names the painting text becomes a
    // different sentence, while the certificate text moves the possessive onto "zindelo's".
    const std::vector<Case> cases = {
        {MediaType::AmoebaDrawing, {bob}, "My zindelo Bob painted this! " + tag},
        {MediaType::AmoebaDrawing, {bob, jess}, "My zindelos Bob & Jess painted this! " + tag},
        {MediaType::AmoebaDrawing, {}, "A painting by my zindelo! " + tag},
        {MediaType::Screenshot, {jess}, "My zindelo Jess! " + tag},
        {MediaType::Video, {}, "My zindelo! " + tag},
        {MediaType::BirthCertificate, {bob}, "My zindelo Bob's birth certificate! " + tag},
        {MediaType::BirthCertificate, {}, "My zindelo's birth certificate! " + tag},
        {MediaType::GeneralCertificate, {bob, jess}, "My zindelos Bob & Jess' certificate! " + tag},
    };
    for (const Case& c : cases) EXPECT_EQ(MediaManager::GetSharingString(c.type, c.guids), c.text);
    engine::LogCapture log;
    // Unlike the descriptive title, which comes back empty for an unknown type, the sharing text
    // still carries the tag, with no space before it.
    EXPECT_EQ(MediaManager::GetSharingString(MediaType(9), {bob}), tag);
    EXPECT_TRUE(log.Contains("Missing sharing string creation for 9"));
}

TEST_F(MediaManagerTest, AgesAreSharedForOneBirthdayAndListedOtherwise) {
    // Ages count back from this noon: Bob, born at noon on 2 March, is 3 days old, and Moss, born
    // at 07:00 the same day, is 5 hours old.
    const engine::DateTime onDate(2026, 3, 5, 12, 0, 0);
    const engine::Guid bob = StoredAmoeba("Bob", engine::DateTime(2026, 3, 2, 12, 0, 0));
    const engine::Guid jess = StoredAmoeba("Jess", engine::DateTime(2026, 3, 4, 12, 0, 0));
    const engine::Guid twin = StoredAmoeba("Twin", engine::DateTime(2026, 3, 4, 12, 0, 0));
    const engine::Guid moss = StoredAmoeba("Moss", engine::DateTime(2026, 3, 5, 7, 0, 0));
    // Jess and Twin have the same birth time, so their names are joined and the age appears once.
    EXPECT_EQ(MediaManager::GetAgeString({jess, twin}, onDate), "Jess & Twin at 1 day old");
    // With different birth times each name carries its own age. Commas separate the parts, and an
    // ampersand precedes the last.
    EXPECT_EQ(MediaManager::GetAgeString({bob, jess, moss}, onDate),
              "Bob at 3 days old, Jess at 1 day old & Moss at 5 hours old");
    // The unknown guid leaves no trace, not even a dangling separator.
    EXPECT_EQ(MediaManager::GetAgeString({bob, engine::Guid::NewGuid()}, onDate), "Bob at 3 days old");
    EXPECT_EQ(MediaManager::GetAgeString({engine::Guid::NewGuid()}, onDate), "");
}

TEST_F(MediaManagerTest, AnEntryKeepsItsCaptionOnceItsAmoebasAreGone) {
    const engine::Guid bob = StoredAmoeba("Bob", engine::DateTime(2026, 3, 1, 9, 0, 0));
    Entry entry = std::make_shared<MediaManager::MediaEntry>(
        MediaType::Screenshot, "", engine::DateTime(2026, 3, 3, 9, 0, 0), "/screenshots/s.jpg",
        std::vector<engine::Guid>{bob});
    // The caption is already filled in by the constructor, from the entry's date and the birth
    // date: 1 to 3 March makes 2 days.
    EXPECT_EQ(entry->ageString, std::optional<std::string>("Bob at 2 days old"));
    // With no known amoeba the stored caption stays unset rather than empty, and GetAgeString
    // turns that into an empty string.
    Entry orphan = NewEntry(MediaType::Screenshot, "/screenshots/s.jpg", {engine::Guid::NewGuid()});
    EXPECT_FALSE(orphan->ageString.has_value());
    EXPECT_EQ(orphan->GetAgeString(), "");

    // After the flush Bob's saved traits are gone, so the caption expected next can come just from
    // the text stored in the entry.
    AmoebaFile::DeleteAmoebaFromDisk(bob, UploadPriority::Never);
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(entry->GetAgeString(), "Bob at 2 days old");
}

TEST_F(MediaManagerTest, SpritesFitTheWholePictureOrFillTheRatioFromTheCentre) {
    Picture("/drawings/wide.png", 400, 300);
    Entry entry = NewEntry(MediaType::AmoebaDrawing, "/drawings/wide.png");
    struct Case {
        MediaManager::ScaleMode mode;
        float ratio;
        engine::Rect rect;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The ratio is width over height, and the picture's own is 4:3. Ratio 1 is narrower, so the
    // full height of 300 stays, the width becomes 300 and x is (400 - 300) / 2 = 50. Ratio 2 is
    // wider, so the width of 400 stays, the height becomes 400 / 2 = 200 and y is 50. The two fit
    // modes return the whole picture here.
    const std::vector<Case> cases = {
        {MediaManager::ScaleMode::AspectFill, 1.0f, {50, 0, 300, 300}},
        {MediaManager::ScaleMode::AspectFill, 2.0f, {0, 50, 400, 200}},
        {MediaManager::ScaleMode::AspectFill, 0.5f, {125, 0, 150, 300}},
        {MediaManager::ScaleMode::AspectFit, 1.0f, {0, 0, 400, 300}},
        {MediaManager::ScaleMode::AspectFitShrinkVertical, 1.0f, {0, 0, 400, 300}},
        // A thumbnail not laid out yet: the whole picture.
        {MediaManager::ScaleMode::AspectFill, 0.0f, {0, 0, 400, 300}},
        {MediaManager::ScaleMode::AspectFill, -1.0f, {0, 0, 400, 300}},
        {MediaManager::ScaleMode::AspectFill, nan, {0, 0, 400, 300}},
        {MediaManager::ScaleMode::AspectFill, infinity, {0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        std::shared_ptr<engine::Texture2D> texture;
        auto sprite = entry->CreateSprite(c.mode, texture, c.ratio);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(texture, nullptr);
        // The texture stays 400 wide even when the sprite is cropped: the crop lives in the
        // sprite's rectangle, not in the pixels.
        EXPECT_EQ(texture->width(), 400);
        EXPECT_EQ(sprite->texture(), texture);
        EXPECT_EQ(sprite->rect().x, c.rect.x);
        EXPECT_EQ(sprite->rect().y, c.rect.y);
        EXPECT_EQ(sprite->rect().width, c.rect.width);
        EXPECT_EQ(sprite->rect().height, c.rect.height);
        // A pivot of one half on both axes is the middle of the sprite, whatever part of the
        // picture it shows.
        EXPECT_EQ(sprite->pivot().x, 0.5f);
        EXPECT_EQ(sprite->pivot().y, 0.5f);
    }
}

TEST_F(MediaManagerTest, PicturesTooLargeOrDamagedGiveNoSprite) {
    // 4096 is the longest side accepted, and 4097 is refused in either direction. The other side
    // is 1 pixel to keep these pictures small.
    Picture("/drawings/side.png", 4096, 1);
    Picture("/drawings/wider.png", 4097, 1);
    Picture("/drawings/taller.png", 1, 4097);
    const std::string big = AmoebaFile::CurrentRoot() + "/drawings/big.png";
    // This is 33,554,433 bytes, one more than 32 MiB.
    engine::Files::WriteAllBytes(big, std::vector<uint8_t>((32u << 20) + 1, 0x89));
    const std::string damaged = AmoebaFile::CurrentRoot() + "/drawings/damaged.png";
    // Sixty-four equal bytes lack the PNG signature, so this small file can't be decoded.
    engine::Files::WriteAllBytes(damaged, std::vector<uint8_t>(64, 7));
    std::shared_ptr<engine::Texture2D> texture;
    EXPECT_NE(NewEntry(MediaType::AmoebaDrawing, "/drawings/side.png")
                  ->CreateSprite(MediaManager::ScaleMode::AspectFit, texture),
              nullptr);
    for (const std::string path : {"/drawings/wider.png", "/drawings/taller.png", "/drawings/big.png",
                                   "/drawings/damaged.png", "/drawings/absent.png"}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so a message logged for the previous one can't satisfy this
        // check.
        engine::LogCapture log;
        EXPECT_EQ(NewEntry(MediaType::AmoebaDrawing, path)
                      ->CreateSprite(MediaManager::ScaleMode::AspectFit, texture),
                  nullptr);
        EXPECT_TRUE(log.Contains("Failed to load image: "));
    }
}

TEST_F(MediaManagerTest, DeletingRemovesTheFilesAndTheEntryEvenWhenTheFileIsGone) {
    Picture("/drawings/a.png");
    Picture("/drawings/a-thumb.png");
    MediaManager& manager = LoadedManager();
    // Taken after loading, as the baseline that the deletion time must pass.
    const engine::DateTime created = manager.LastInsertOrDeleteTime();
    Entry kept =
        manager.AddMedia(MediaType::AmoebaDrawing, "", created, "/drawings/a.png", {}, UploadPriority::Low);
    // Set afterwards because this AddMedia call passes no thumbnail; DeleteEntry is later given
    // this same object and finds the path there.
    kept->thumbnailPath = "/drawings/a-thumb.png";
    Entry gone = manager.AddMedia(MediaType::Screenshot, "", created, "/screenshots/gone.jpg", {},
                                  UploadPriority::Low);
    // The comparison below is strictly greater, so the clock must move; otherwise the deletion
    // could bear the same time as the baseline.
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(5));

    // The file gone.jpg was never written, and its absence must not keep the entry in the index.
    manager.DeleteEntry(gone);
    EXPECT_TRUE(gone->deleted);
    EXPECT_EQ(Paths(manager.GetAllEntries()), std::vector<std::string>{"/drawings/a.png"});
    EXPECT_GT(manager.LastInsertOrDeleteTime(), created);
    EXPECT_EQ(uploads.entries.back().priority, UploadPriority::Low);
    // The test makes no SaveMediaInfo call: the index on disk loses the entry because DeleteEntry
    // saves it.
    AmoebaFile::FlushPendingSaves();
    auto onDisk = StoredIndex();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(Paths(onDisk->mediaEntries), std::vector<std::string>{"/drawings/a.png"});

    manager.DeleteEntry(kept);
    EXPECT_FALSE(engine::Files::FileExists(AmoebaFile::CurrentRoot() + "/drawings/a.png"));
    EXPECT_FALSE(engine::Files::FileExists(AmoebaFile::CurrentRoot() + "/drawings/a-thumb.png"));
    EXPECT_TRUE(manager.GetAllEntries().empty());

    engine::LogCapture log;
    // A null entry is reported in the log and not dereferenced.
    manager.DeleteEntry(nullptr);
    EXPECT_TRUE(log.Contains("MediaEntry in DeleteEntry is null"));
}

TEST_F(MediaManagerTest, QueriesByTypeAndAmoebaKeepTheIndexOrder) {
    const engine::Guid bob = StoredAmoeba("Bob", engine::DateTime(2026, 3, 1, 9, 0, 0));
    const engine::Guid jess = StoredAmoeba("Jess", engine::DateTime(2026, 3, 1, 9, 0, 0));
    MediaManager& manager = LoadedManager();
    const engine::DateTime date(2026, 3, 2, 9, 0, 0);
    // None of these files exist, so the queries must work from the index alone. The four entries
    // take positions 0 to 3, which the last checks rely on.
    manager.AddMedia(MediaType::AmoebaDrawing, "", date, "/d/1.png", {bob}, UploadPriority::Low);
    manager.AddMedia(MediaType::Screenshot, "", date, "/s/2.jpg", {bob, jess}, UploadPriority::Low);
    manager.AddMedia(MediaType::AmoebaDrawing, "", date, "/d/3.png", {jess}, UploadPriority::Low);
    manager.AddMedia(MediaType::BirthCertificate, "", date, "/c/4.jpg", {jess}, UploadPriority::Low);

    EXPECT_EQ(Paths(manager.GetEntriesOfType(MediaType::AmoebaDrawing)),
              (std::vector<std::string>{"/d/1.png", "/d/3.png"}));
    // An amoeba matches at any place in the guid list: Jess comes second in "/s/2.jpg" and is
    // still found.
    EXPECT_EQ(Paths(manager.GetEntriesWithAmoebaGUID(jess)),
              (std::vector<std::string>{"/s/2.jpg", "/d/3.png", "/c/4.jpg"}));
    EXPECT_FALSE(manager.HasBirthCertificate(bob));
    EXPECT_TRUE(manager.HasBirthCertificate(jess));
    // Position 1 is the screenshot, shared with its title and date; position 3 is the birth
    // certificate, which is not.
    EXPECT_TRUE(manager.GetAllEntries()[1]->ShouldShareWithTitleAndDate());
    EXPECT_FALSE(manager.GetAllEntries()[3]->ShouldShareWithTitleAndDate());
}

}  // namespace
