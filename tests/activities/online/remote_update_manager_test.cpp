// The in-memory upload queue merges entries for the same file and only lets priorities rise.

#include <gtest/gtest.h>

#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"

namespace {

// These tests look only at the entries in memory. The account is declared before the queue, so it
// is there first and outlives it.
class RemoteUpdateManagerTest : public ::testing::Test {
protected:
    // Without a mirrored login type the queue would refuse every entry by default, and the merging
    // tests would have nothing to look at.
    void SetUp() override {
        account.userId = "12345";
        account.loginType = LoginType::Facebook;
    }
    // Directory and GUID are fixed, so two calls meet in one entry unless the file name differs.
    // Only an upload passes a class name.
    void Add(bool update, UploadPriority priority, std::string_view file = "states.dat",
             std::string_view group = {}) {
        queue.AddEntry({}, update ? "AmoebaStateDynamics+AmoebaStateValues" : "", "amoebas", "guid", file,
                       group, update, priority, false, 0);
    }
    AccountManager account;
    RemoteUpdateManager queue;
};

TEST_F(RemoteUpdateManagerTest, SavingOneFileThreeTimesLeavesOneEntryAtTheHighestPriority) {
    Add(true, UploadPriority::Low);
    Add(true, UploadPriority::High);
    Add(true, UploadPriority::Low);
    ASSERT_EQ(queue.updateEntries().size(), 1u);
    EXPECT_EQ(queue.updateEntries()[0].priority, UploadPriority::High);
    EXPECT_EQ(queue.Manager(), &queue);
}

// The later call decides what happens to the file, but not how urgent it is: a Low deletion on a
// Medium upload gives a Medium deletion with its class name cleared.
TEST_F(RemoteUpdateManagerTest, ADeleteTurnsAQueuedUploadIntoADeletion) {
    Add(true, UploadPriority::Medium);
    Add(false, UploadPriority::Low);
    ASSERT_EQ(queue.updateEntries().size(), 1u);
    EXPECT_FALSE(queue.updateEntries()[0].update);
    EXPECT_TRUE(queue.updateEntries()[0].objectClass.empty());
    EXPECT_EQ(queue.updateEntries()[0].priority, UploadPriority::Medium);
}

TEST_F(RemoteUpdateManagerTest, AnUploadGroupIsDroppedWhenTheEntryBecomesADeletion) {
    Add(true, UploadPriority::High, "states.dat", "upd1234");
    EXPECT_EQ(queue.updateEntries()[0].groupName, "upd1234");
    Add(false, UploadPriority::High);
    EXPECT_TRUE(queue.updateEntries()[0].groupName.empty());
}

// Two separate refusals are checked: the Never priority on a mirrored account, then a device
// account at High. The same High entry is accepted once the flag is turned off.
TEST_F(RemoteUpdateManagerTest, NeverAndUnmirroredAccountsQueueNothing) {
    Add(true, UploadPriority::Never);
    EXPECT_TRUE(queue.updateEntries().empty());
    account.loginType = LoginType::Device;
    Add(true, UploadPriority::High);
    EXPECT_TRUE(queue.updateEntries().empty());
    queue.doNotSaveDeviceAccountsOnServer = false;
    Add(true, UploadPriority::High);
    EXPECT_EQ(queue.updateEntries().size(), 1u);
}

TEST_F(RemoteUpdateManagerTest, DifferentFilesAreDifferentEntries) {
    Add(true, UploadPriority::Low, "states.dat");
    Add(true, UploadPriority::Low, "skills.dat");
    EXPECT_EQ(queue.updateEntries().size(), 2u);
}

}  // namespace
