// Saves leave the frame: they land in order on the writer thread, a load before they land reads
// what was saved, and nothing is lost at quit; big but honest records still load.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "engine/core/background_writer.h"
#include "engine/core/engine.h"
#include "engine/render/texture_2d.h"
#include "storage_fixture.h"

namespace {

using engine::Files;
using engine::Guid;

// Holds the writer thread before it renames each file into place until Open, so that saves made
// meanwhile are still on their way; counts the writes of each file name.
class HeldWriter {
public:
    HeldWriter() {
        Files::SetCrashHookForTests([this](const std::string& path) {
            std::unique_lock lock(mutex_);
            ++writes_[Files::FileName(path)];
            opened_.wait(lock, [this] { return open_; });
            return true;
        });
    }
    ~HeldWriter() {
        Open();
        engine::BackgroundWriter::Shared().Wait();
        Files::SetCrashHookForTests(nullptr);
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    int writes(const std::string& name) {
        std::lock_guard lock(mutex_);
        return writes_[name];
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    std::map<std::string, int> writes_;
};

class BackgroundSaves : public StorageTest {};

// A portrait as large as the game makes them, with pixels that no two rows share.
std::shared_ptr<engine::Texture2D> Portrait() {
    auto texture = engine::Texture2D::Create(512, 512);
    std::span<uint8_t> pixels = texture->rawData();
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 7) ^ (i >> 11));
    return texture;
}

std::vector<uint8_t> Pixels(const engine::Texture2D& texture) {
    std::span<const uint8_t> raw = texture.GetRawTextureData();
    return {raw.begin(), raw.end()};
}

TEST_F(BackgroundSaves, ASaveThenALoadInOneFrameGivesTheNewValue) {
    Tutorials old;
    old.seen = {"old"};
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(old, "tutorials.dat", UploadPriority::Never));
    Settle();

    HeldWriter held;
    Tutorials fresh;
    fresh.seen = {"new"};
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(fresh, "tutorials.dat", UploadPriority::Low));
    EXPECT_GE(engine::BackgroundWriter::Shared().pendingCount(), 1u);
    auto back = AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seen, fresh.seen);
    // The upload entry is made at save time, not when the write lands.
    ASSERT_EQ(Queued().size(), 2u);
    EXPECT_EQ(Queued()[1].fileName, "tutorials.dat");
    EXPECT_EQ(Queued()[1].priority, UploadPriority::Low);
}

TEST_F(BackgroundSaves, TwoSavesOfOneFileInOneFrameWriteTheLast) {
    HeldWriter held;
    // The first save of another file holds the writer, so both saves of the traits wait together.
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(Tutorials{}, "first.dat", UploadPriority::Never));
    Tutorials one, two;
    one.seen = {"one"};
    two.seen = {"two"};
    const uint64_t encodedBefore = engine::BackgroundWriter::Shared().encodedCount();
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(one, "tutorials.dat", UploadPriority::Never));
    // The record is copied at the save: what the caller changes afterwards is not what was saved.
    one.seen = {"changed after the save"};
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(two, "tutorials.dat", UploadPriority::Never));
    two.seen = {"changed after the save"};
    engine::BackgroundWriter::Shared().EncodeWaiting();
    // Encoded once, from the last save, with the file saved before them.
    EXPECT_EQ(engine::BackgroundWriter::Shared().encodedCount() - encodedBefore, 2u);
    bool told = false;
    AmoebaFile::WhenSaved(AmoebaFile::userInfoDirectory, {}, "tutorials.dat",
                          [&](bool written) { told = written; });
    held.Open();
    Settle();
    EXPECT_TRUE(told);
    EXPECT_EQ(held.writes("tutorials.dat"), 1);
    auto back = AmoebaFile::LoadUserInfoRecord<Tutorials>("tutorials.dat");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seen, std::vector<std::string>{"two"});
}

TEST_F(BackgroundSaves, QuittingWithAHundredPendingSavesLeavesAHundredCompleteFiles) {
    {
        engine::Engine engine;
        for (int i = 0; i < 100; ++i) {
            Tutorials t;
            t.seen = {"record " + std::to_string(i), std::string(2000, 'x')};
            ASSERT_TRUE(
                AmoebaFile::SaveUserInfoRecord(t, "t" + std::to_string(i) + ".dat", UploadPriority::Never));
        }
        engine.Quit();
    }
    EXPECT_EQ(engine::BackgroundWriter::Shared().pendingCount(), 0u);
    for (int i = 0; i < 100; ++i) {
        auto bytes = Files::ReadAllBytes(Root() + "/userinfo/t" + std::to_string(i) + ".dat");
        ASSERT_TRUE(bytes) << i;
        Tutorials t;
        ASSERT_TRUE(engine::nrbf::Decode(*bytes, t).ok()) << i;
        EXPECT_EQ(t.seen[0], "record " + std::to_string(i));
    }
}

// Portraits are encoded on the writer's thread: a quit right after they are made still leaves
// each one whole on the disk, with no temporary file beside it.
TEST_F(BackgroundSaves, QuittingRightAfterPortraitsLeavesEachWhole) {
    const Guid amoeba = Guid::NewGuid(), snapshot = Guid::NewGuid();
    const std::string merchandise = AmoebaFile::GetMerchandiseAmoebaImagePath(amoeba.ToString());
    const std::vector<uint8_t> expected = Pixels(*Portrait());
    std::string portrait;
    {
        engine::Engine engine;
        portrait = AmoebaFile::SaveAmoebaSnapshotImage(amoeba, snapshot, Portrait(), false, nullptr);
        AmoebaFile::SaveImageInBackground(merchandise, Portrait(), true, nullptr);
        engine.Quit();
    }
    EXPECT_EQ(engine::BackgroundWriter::Shared().pendingCount(), 0u);
    for (const std::string& path : {portrait, merchandise}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Files::FileExists(path));
        auto loaded = AmoebaFile::LoadImage(path, false, false);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Pixels(*loaded), expected);
        EXPECT_EQ(FilesStartingWith(Files::ParentFolder(path), "." + Files::FileName(path)),
                  std::vector<std::string>());
    }
}

// Until its write is done the portrait is not at its path at all, never there in part; a load
// meanwhile gets the whole picture from the bytes on their way.
TEST_F(BackgroundSaves, APortraitOnItsWayIsReadWholeAndNeverHalfWritten) {
    const Guid amoeba = Guid::NewGuid(), snapshot = Guid::NewGuid();
    const std::vector<uint8_t> expected = Pixels(*Portrait());
    std::string path;
    {
        HeldWriter held;
        path = AmoebaFile::SaveAmoebaSnapshotImage(amoeba, snapshot, Portrait(), false, nullptr);
        EXPECT_TRUE(AmoebaFile::ImageFileExists(path));
        auto loaded = AmoebaFile::LoadAmoebaSnapshotImage(amoeba, Files::FileName(path));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Pixels(*loaded), expected);
        EXPECT_FALSE(Files::FileExists(path)) << "the writer is held before the file takes its name";
    }
    auto landed = AmoebaFile::LoadAmoebaSnapshotImage(amoeba, Files::FileName(path));
    ASSERT_TRUE(landed);
    EXPECT_EQ(Pixels(*landed), expected);
}

TEST_F(BackgroundSaves, ADeleteAfterASaveLeavesNothingBehind) {
    HeldWriter held;
    GeneticsValues genetics;
    AmoebaFile::AmoebaRecords amoeba;
    amoeba.guid = Guid::NewGuid();
    amoeba.genetics = &genetics;
    ASSERT_TRUE(AmoebaFile::SaveAmoebaGenetics(amoeba, UploadPriority::Never));
    held.Open();
    AmoebaFile::DeleteAmoebaFromDisk(amoeba.guid, UploadPriority::Never);
    Settle();
    EXPECT_FALSE(Files::DirectoryExists(Root() + "/amoebas/" + amoeba.guid.ToString()));
}

// Whether an amoeba or an enclosure has records is told without waiting for saves that cannot
// change the answer; a folder that only a save on its way will make still counts.
TEST_F(BackgroundSaves, WhetherRecordsExistIsToldWithoutWaitingForTheSavesOnTheirWay) {
    GeneticsValues genetics;
    AmoebaFile::AmoebaRecords amoeba;
    amoeba.guid = Guid::NewGuid();
    amoeba.genetics = &genetics;
    ASSERT_TRUE(AmoebaFile::SaveAmoebaGenetics(amoeba, UploadPriority::Never));
    Settle();
    const Guid enclosure = Guid::NewGuid();
    ASSERT_TRUE(Files::CreateDirectory(Root() + "/enclosures/" + enclosure.ToString()));
    {
        HeldWriter held;
        // Held on the writer's thread until the end of this block: an answer that waited for it
        // would never come.
        ASSERT_TRUE(AmoebaFile::SaveAmoebaGenetics(amoeba, UploadPriority::Never));
        engine::BackgroundWriter::Shared().EncodeWaiting();
        EXPECT_TRUE(AmoebaFile::AmoebaInfoExists(amoeba.guid.ToString()));
        EXPECT_FALSE(AmoebaFile::AmoebaInfoExists(Guid::NewGuid().ToString()));
        EXPECT_TRUE(AmoebaFile::EnclosureInfoExists(enclosure));
        EXPECT_FALSE(AmoebaFile::EnclosureInfoExists(Guid::NewGuid()));
        EXPECT_GE(engine::BackgroundWriter::Shared().pendingCount(), 1u);
    }
    const Guid madeByTheWriter = Guid::NewGuid();
    engine::BackgroundWriter::Shared().Write(
        Root() + "/amoebas/" + madeByTheWriter.ToString() + "/genetics.dat", {1, 2, 3});
    EXPECT_TRUE(AmoebaFile::AmoebaInfoExists(madeByTheWriter.ToString()));
}

TEST_F(BackgroundSaves, ALargeHonestAmoebaStillLoads) {
    CombinedAmoebaSphereState body;
    body.amoebaSphereStates.resize(50);
    for (int i = 0; i < 50; ++i) body.amoebaSphereStates[size_t(i)].position = Float3(float(i), 0, 0);
    body.amoebaAnchorStates.resize(49);
    AmoebaExplorationInfo explored;
    for (int i = 0; i < 1000; ++i) explored.exploredItems.push_back(Guid::NewGuid());
    AmoebaFile::AmoebaRecords amoeba;
    amoeba.guid = Guid::NewGuid();
    amoeba.body = &body;
    amoeba.explorationInfo = &explored;
    ASSERT_TRUE(AmoebaFile::SaveAmoebaSphereState(amoeba, UploadPriority::Never));
    ASSERT_TRUE(AmoebaFile::SaveAmoebaExplorationInfo(amoeba, UploadPriority::Never));
    Settle();
    auto bodyBack = AmoebaFile::LoadAmoebaSphereState(amoeba.guid);
    ASSERT_TRUE(bodyBack);
    ASSERT_EQ(bodyBack->amoebaSphereStates.size(), 50u);
    EXPECT_EQ(bodyBack->amoebaSphereStates[49].position.x, 49.0f);
    auto exploredBack = AmoebaFile::LoadAmoebaExplorationInfo(amoeba.guid);
    ASSERT_TRUE(exploredBack);
    EXPECT_EQ(exploredBack->exploredItems, explored.exploredItems);
}

}  // namespace
