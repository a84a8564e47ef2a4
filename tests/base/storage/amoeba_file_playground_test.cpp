/*
 * Checks that owned items are stored one file to an instance, named by its guid in the "inventory"
 * folder, and that saving and loading give back the same values. An instance marked deleted is
 * never written, and a connected saver lets an instance store itself when its config string
 * changes.
 */
#include "storage_fixture.h"

using OwnedItemTest = StorageTest;

TEST_F(OwnedItemTest, AnOwnedInstanceSavesUnderItsGuidAndReadsBack) {
    // The second argument is the price, which comes back as buyCost. The guid that names the file
    // is the instance's own, not the empty one passed here.
    SingleOwnedItemInstance instance(engine::DateTime(2026, 3, 2, 10, 0, 0), 25, engine::Guid(),
                                     "item_eggnest");
    instance.configString = "hasegg=1";
    ASSERT_TRUE(AmoebaFile::SaveOwnedInstance(instance, UploadPriority::Medium, true));
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].baseDirectory, "inventory");
    EXPECT_EQ(Queued()[0].fileName, instance.guid.ToString() + ".dat");
    EXPECT_EQ(Queued()[0].priority, UploadPriority::Medium);
    auto back = AmoebaFile::LoadOwnedInstance(instance.guid.ToString() + ".dat");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->guid, instance.guid);
    EXPECT_EQ(back->sku, "item_eggnest");
    EXPECT_EQ(back->buyCost, 25);
    EXPECT_EQ(back->configString, "hasegg=1");
    EXPECT_TRUE(back->modified);
}

TEST_F(OwnedItemTest, ARemovedInstanceIsNeverWritten) {
    SingleOwnedItemInstance instance(engine::DateTime::Now(), 0, engine::Guid(), "item_ball");
    // The flag alone stops the save: nothing is written and nothing is queued, so a removed item
    // can't come back through a late save.
    instance.deleted = true;
    EXPECT_FALSE(AmoebaFile::SaveOwnedInstance(instance, UploadPriority::High, true));
    EXPECT_TRUE(Queued().empty());
    EXPECT_FALSE(OnDisk(Root() + "/inventory/" + instance.guid.ToString() + ".dat"));
}

TEST_F(OwnedItemTest, TheConnectedSaverWritesAChangedConfigString) {
    AmoebaFile::ConnectOwnedInstanceSaver();
    SingleOwnedItemInstance instance(engine::DateTime::Now(), 0, engine::Guid(), "item_egg");
    instance.SetConfigString("progress=0.5");
    // The same string again is no change, so the queue holds one entry and not two.
    instance.SetConfigString("progress=0.5");
    EXPECT_EQ(Queued().size(), 1u);
    auto back = AmoebaFile::LoadOwnedInstance(instance.guid.ToString() + ".dat");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ConfigString(), "progress=0.5");
    // The saver belongs to the class, so it is taken out again; otherwise instances in later tests
    // would write files too.
    SingleOwnedItemInstance::SetSaver(nullptr);
}
