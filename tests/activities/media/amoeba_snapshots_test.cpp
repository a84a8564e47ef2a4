// An amoeba's newest portrait: the picture of the last snapshot in its saved record, and nothing
// without a record, with an empty list or with a file name that is not one safe name.

#include <gtest/gtest.h>

#include <string>

#include "activities/media/amoeba_snapshots.h"
#include "base/records/snapshots_data.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/files.h"
#include "engine/render/texture_2d.h"
#include "engine_test/headless_engine.h"

namespace {

// Checks which picture is loaded as an amoeba's portrait, using real files and saved records under
// a fixed test account. The fixture links that account before any record is touched, AddPortrait
// writes a picture and lists it in memory, and the tests save and flush the list before loading,
// because the loader gets only the guid. Pictures are told apart by their width.
class TestAccount : public AccountLink {
public:
    std::string CurrentUserId() const override { return "12345"; }
    LoginType CurrentLoginType() const override { return LoginType::Facebook; }
};

class SnapshotsTest : public ::testing::Test {
protected:
    void SetUp() override { AmoebaFile::SetAccountLink(&account); }
    void TearDown() override {
        // Pending saves are written while the account is still linked. The link is a plain pointer
        // to a member of this fixture, so it is cleared before the fixture goes.
        AmoebaFile::FlushPendingSaves();
        AmoebaFile::SetAccountLink(nullptr);
    }

    // A portrait file of the given width in the amoeba's snapshot folder, listed in `data`.
    void AddPortrait(SnapshotsData& data, int width) {
        SingleSnapshot snapshot;
        snapshot.snapshotGUID = engine::Guid::NewGuid();
        snapshot.originalFileName = "amoebasnapshot-" + snapshot.snapshotGUID.ToString() + ".png";
        const std::string path = AmoebaFile::CurrentRoot() + "/amoebasnapshots/" +
                                 data.amoebaGUID.ToString() + "/" + snapshot.originalFileName;
        engine::Files::CreateDirectory(engine::Files::ParentFolder(path));
        engine::Files::WriteAllBytes(path, engine::Texture2D::Create(width, 4)->EncodeToPNG());
        // Changes only the list in memory; the caller has to save the record for the loader to see
        // it.
        data.snapshots.push_back(snapshot);
    }

    engine_test::HeadlessEngine game;
    TestAccount account;
};

TEST_F(SnapshotsTest, TheNewestPortraitIsTheLastOfTheSavedList) {
    SnapshotsData data;
    data.amoebaGUID = engine::Guid::NewGuid();
    EXPECT_EQ(AmoebaSnapshots::LoadAmoebaSnapshot(data.amoebaGUID), nullptr) << "no record";
    ASSERT_TRUE(AmoebaFile::SaveAmoebaSnapshotsData(data, UploadPriority::Never));
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(AmoebaSnapshots::LoadAmoebaSnapshot(data.amoebaGUID), nullptr) << "an empty list";

    AddPortrait(data, 6);
    AddPortrait(data, 9);
    ASSERT_TRUE(AmoebaFile::SaveAmoebaSnapshotsData(data, UploadPriority::Never));
    AmoebaFile::FlushPendingSaves();
    auto portrait = AmoebaSnapshots::LoadAmoebaSnapshot(data.amoebaGUID);
    ASSERT_NE(portrait, nullptr);
    // The widths were added as 6, then 9, so 9 can only be the last entry.
    EXPECT_EQ(portrait->width(), 9);
}

TEST_F(SnapshotsTest, AFileNameFromACloudCopyThatLeavesTheFolderShowsNothing) {
    SnapshotsData data;
    data.amoebaGUID = engine::Guid::NewGuid();
    AddPortrait(data, 6);
    const std::string outside = AmoebaFile::CurrentRoot() + "/amoebasnapshots/outside.png";
    // A real picture lies one level above the amoeba's folder, just where "../outside.png" leads.
    // Getting nothing therefore means the name was refused, not that the file was missing.
    engine::Files::WriteAllBytes(outside, engine::Texture2D::Create(5, 5)->EncodeToPNG());
    // Covers a step upwards, the parent folder itself, a leading slash, and backslashes, which are
    // separators on Windows.
    for (const std::string name : {"../outside.png", "..", "/outside.png", "a\\..\\..\\outside.png"}) {
        SCOPED_TRACE(name);
        data.snapshots.back().originalFileName = name;
        ASSERT_TRUE(AmoebaFile::SaveAmoebaSnapshotsData(data, UploadPriority::Never));
        AmoebaFile::FlushPendingSaves();
        EXPECT_EQ(AmoebaSnapshots::LoadAmoebaSnapshot(data.amoebaGUID), nullptr);
    }
}

}  // namespace
