// The game's saves as the playground makes them: a record file saved several times in a frame (the
// enclosure's record on entry, once per item brought back) is encoded and written once, from its
// last save, and what the player left is on the disk when the program quits. Text files (the
// preferences, the notifications) are written as they are saved, and are not counted here.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/records/enclosure_meta_data.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/background_writer.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/storage/nrbf.h"
#include "game_run/game_run.h"
#include "startup/launch_payload.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"

namespace {

using engine::BackgroundWriter;
using engine::Files;
using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

// The files the writer puts in place, by path, as it renames each one into place.
class WrittenFiles {
public:
    WrittenFiles() {
        Files::SetCrashHookForTests([this](const std::string& path) {
            std::lock_guard lock(mutex_);
            ++written_[path];
            return true;
        });
    }
    ~WrittenFiles() { Files::SetCrashHookForTests(nullptr); }
    // What was written since the last call.
    std::map<std::string, int> Take() {
        std::lock_guard lock(mutex_);
        std::map<std::string, int> taken;
        taken.swap(written_);
        return taken;
    }

private:
    std::mutex mutex_;
    std::map<std::string, int> written_;
};

std::vector<std::string> OwnedItemGuids() {
    std::vector<std::string> guids;
    for (PlaygroundItem* item : engine::GameObject::FindObjectsOfType<PlaygroundItem>(true)) {
        PlaygroundItemContainer* box = item->container.get();
        if (box && box->ownedInstance()) guids.push_back(box->ownedInstance()->guid.ToString());
    }
    std::sort(guids.begin(), guids.end());
    return guids;
}

TEST(SavesInPlay, EnteringThePlaygroundWritesEachFileOnceAFrameAndQuittingLeavesTheEnclosureOnDisk) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
    run.Quit();

    WrittenFiles written;
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    BackgroundWriter::Shared().Wait();
    written.Take();  // the start before the first frame
    int enclosureWrites = 0;
    int framesInPlay = 0;
    for (int frame = 0; frame < 900 && framesInPlay < 30; ++frame) {
        const uint64_t encodedBefore = BackgroundWriter::Shared().encodedCount();
        run.Frames(1);
        BackgroundWriter::Shared().Wait();
        const uint64_t encoded = BackgroundWriter::Shared().encodedCount() - encodedBefore;
        size_t records = 0;
        for (const auto& [path, times] : written.Take()) {
            if (Files::Extension(path) != ".dat") continue;  // the preferences and other text files
            EXPECT_EQ(times, 1) << path << " in frame " << frame;
            ++records;
            if (Files::FileName(path) == AmoebaFile::enclosureFile) enclosureWrites += times;
        }
        EXPECT_LE(encoded, records) << "frame " << frame;
        if (InPlay()) ++framesInPlay;
    }
    ASSERT_EQ(framesInPlay, 30);
    EXPECT_GE(enclosureWrites, 1);

    // What the entry saved is on the disk once the program has quit, straight after its frames:
    // the enclosure's record holds every item the playground shows.
    const std::vector<std::string> shown = OwnedItemGuids();
    ASSERT_FALSE(shown.empty());
    run.Quit();
    auto bytes =
        Files::ReadAllBytes(Files::ListFiles(run.dataFolder(), std::string(AmoebaFile::enclosureFile),
                                             engine::ListMode::Recursive)
                                .at(0));
    ASSERT_TRUE(bytes);
    EnclosureMetaData saved;
    ASSERT_TRUE(engine::nrbf::Decode(*bytes, saved).ok());
    std::vector<std::string> savedGuids;
    for (const EnclosureItem& item : saved.items)
        if (!item.itemGUID.IsEmpty()) savedGuids.push_back(item.itemGUID.ToString());
    std::sort(savedGuids.begin(), savedGuids.end());
    EXPECT_EQ(savedGuids, shown);
}

}  // namespace
