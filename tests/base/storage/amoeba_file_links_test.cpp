// The storage layer reaches the account and the upload queue only through its links: a recording
// account and upload sink of the test's own (no online managers) see every save and delete.

#include <gtest/gtest.h>

#include "storage_fixture.h"

namespace {

using engine::Files;
using engine::Guid;

class AmoebaFileLinks : public StorageTest {};

TEST_F(AmoebaFileLinks, ASaveIsHandedToTheSinkWithEveryFieldOfItsEntry) {
    // A fixed guid lets the folder name and path be compared as plain text.
    Guid amoeba = *Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    AmoebaGroupValues group;
    group.groupGUID = amoeba;
    // The sixth argument arrives in the entry as doNotGroup. The seventh, left at its default here
    // and passed as false further down, decides whether the save is handed to the sink at all.
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(group, "groups", amoeba, "group", UploadPriority::High, true));
    ASSERT_EQ(Queued().size(), 1u);
    const UploadRequest& e = Queued()[0];
    EXPECT_EQ(e.objectClass, AmoebaGroupValues::RecordClassName);
    EXPECT_EQ(e.baseDirectory, "groups");
    EXPECT_EQ(e.guidDirectory, "00112233-4455-6677-8899-aabbccddeeff");
    // The entry carries the name with its extension although the caller gave "group", so the sink
    // sees the name that is on the disk.
    EXPECT_EQ(e.fileName, "group.dat");
    EXPECT_EQ(e.groupName, "");
    EXPECT_TRUE(e.update);
    EXPECT_EQ(e.priority, UploadPriority::High);
    EXPECT_TRUE(e.doNotGroup);
    EXPECT_EQ(e.brickId, 0);
    EXPECT_TRUE(OnDisk(Root() + "/groups/00112233-4455-6677-8899-aabbccddeeff/group.dat"));

    // Not asked to queue: written, not handed on.
    ASSERT_TRUE(
        AmoebaFile::SaveObjectToDisk(group, "groups", amoeba, "group", UploadPriority::High, false, false));
    EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(AmoebaFileLinks, ADeleteIsHandedToTheSinkAsADeletionWithoutClass) {
    Guid group = Guid::NewGuid();
    // No such group was ever saved, yet the delete succeeds and is queued: the remote side may
    // hold a file that this device does not.
    ASSERT_TRUE(AmoebaFile::DeleteGroupFromDisk(group, UploadPriority::Medium));
    ASSERT_EQ(Queued().size(), 1u);
    const UploadRequest& e = Queued()[0];
    // An empty class together with update set to false is what marks an entry as a deletion.
    EXPECT_EQ(e.objectClass, "");
    EXPECT_FALSE(e.update);
    EXPECT_EQ(e.baseDirectory, "groups");
    EXPECT_EQ(e.guidDirectory, group.ToString());
    EXPECT_EQ(e.fileName, "group.dat");
    EXPECT_EQ(e.priority, UploadPriority::Medium);
}

TEST_F(AmoebaFileLinks, ALinkThatGoesAwayTakesItselfOutAndANewOneTakesOver) {
    // Destroying the sink is enough to unlink it. The save after it succeeds and logs the missing
    // queue instead of reaching a dead object.
    queue.reset();
    ASSERT_TRUE(AmoebaFile::MarkCurrentAccountDirectoryAsValid());
    EXPECT_TRUE(log.Contains("RemoteUpdateManager singleton does not exist in SaveObjectToDisk!"));

    // Constructing a sink links it, with no further call. Deleting one amoeba then gives it 11
    // entries.
    RecordingUploads other;
    AmoebaFile::DeleteAmoebaFromDisk(Guid::NewGuid(), UploadPriority::Low);
    EXPECT_EQ(other.entries.size(), 11u);

    account.reset();
    EXPECT_EQ(AmoebaFile::Account(), nullptr);
    EXPECT_FALSE(AmoebaFile::MarkCurrentAccountDirectoryAsValid());
    // Still 11: a save that fails for want of an account hands nothing to the sink.
    EXPECT_EQ(other.entries.size(), 11u);
}

TEST_F(AmoebaFileLinks, AProgramWhoseSavesStayOnTheDeviceIsWarnedOnceNotFaultedPerFile) {
    queue.reset();
    AmoebaFile::SetSavesStayOnDevice(true);
    AmoebaGroupValues group;
    for (int i = 0; i < 3; ++i) {
        // A new guid each time makes three separate files, so a single warning shows that it is
        // given once for the setting and not once for a file.
        group.groupGUID = Guid::NewGuid();
        ASSERT_TRUE(
            AmoebaFile::SaveObjectToDisk(group, "groups", group.groupGUID, "group", UploadPriority::Low));
        EXPECT_TRUE(OnDisk(Root() + "/groups/" + group.groupGUID.ToString() + "/group.dat"));
    }
    int warnings = 0, errors = 0;
    for (const auto& entry : log.entries()) {
        // A comparison adds 1 when it holds and 0 otherwise.
        warnings += entry.level == engine::LogLevel::Warning;
        errors += entry.level == engine::LogLevel::Error;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(log.Contains("no upload queue, on purpose"));

    // Taken back, a missing queue is a fault again, told for each file.
    AmoebaFile::SetSavesStayOnDevice(false);
    log.Clear();
    ASSERT_TRUE(AmoebaFile::SaveObjectToDisk(group, "groups", group.groupGUID, "group", UploadPriority::Low));
    EXPECT_TRUE(
        log.Contains("RemoteUpdateManager singleton does not exist in SaveObjectToDisk! file:group.dat"));
}

}  // namespace
