// The whack-a-mole record: "userinfo"/"whackamole.dat" under its class name, queued at High, read
// back whole; a missing, damaged or foreign file gives nothing.

#include <gtest/gtest.h>

#include <string>

#include "base/records/two048_records.h"
#include "base/records/whack_a_mole_records.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "storage_fixture.h"

namespace {

class WhackAMoleRecord : public StorageTest {
protected:
    // Returns the first entry of that name or null. The pointer leads into the sink's list, so it
    // is used before anything else is saved.
    const UploadRequest* QueuedFile(std::string_view file) const {
        for (const auto& entry : Queued())
            if (entry.fileName == file) return &entry;
        return nullptr;
    }
    std::string Path() const { return Root() + "/userinfo/whackamole.dat"; }
};

TEST_F(WhackAMoleRecord, TheRecordAndItsDateRoundTripAndAreQueuedAtHigh) {
    // Run before the first save, so this is the case of the missing file.
    EXPECT_FALSE(AmoebaFile::LoadWhackAMoleData());
    WhackAMoleData data;
    data.record = 37;
    data.recordDate = engine::DateTime(2026, 12, 24, 18, 30, 5);
    ASSERT_TRUE(AmoebaFile::SaveWhackAMoleData(data));
    // OnDisk waits for the pending save before it looks, which the queue check below does not
    // depend on.
    EXPECT_TRUE(OnDisk(Path()));
    const UploadRequest* entry = QueuedFile("whackamole.dat");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->objectClass, "WhackAMoleItem+WhackAMoleData");
    EXPECT_EQ(entry->priority, UploadPriority::High);
    EXPECT_EQ(entry->baseDirectory, "userinfo");

    const auto loaded = AmoebaFile::LoadWhackAMoleData();
    ASSERT_TRUE(loaded);
    // This record's version is 0 by default, unlike the toys' records with 1; the test never sets
    // it.
    EXPECT_EQ(loaded->versionCode, 0);
    EXPECT_EQ(loaded->record, 37);
    EXPECT_EQ(loaded->recordDate, data.recordDate);
}

TEST_F(WhackAMoleRecord, ADamagedFileOrOneOfAnotherClassGivesNothing) {
    // A whole and readable record under the wrong class name, put where the whack-a-mole file
    // belongs. The load has to turn it down by its class.
    Two048HighScores other;
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(other, "whackamole.dat", UploadPriority::Never));
    // The save has to land before the file is overwritten directly below, or a late write could
    // replace the damaged text.
    Settle();
    EXPECT_FALSE(AmoebaFile::LoadWhackAMoleData());
    ASSERT_TRUE(engine::Files::WriteAllText(Path(), "not a record"));
    EXPECT_FALSE(AmoebaFile::LoadWhackAMoleData());
}

}  // namespace
