#include "engine/core/background_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine_test/temp_folder.h"

namespace {

using engine::BackgroundWriter;
using engine::FileResult;
using engine::Files;

std::vector<uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}

// Holds the writer thread just before it renames a file into place, until Open: what was asked
// for meanwhile stays pending. Records the files in the order they were written.
class Gate {
public:
    Gate() {
        Files::SetCrashHookForTests([this](const std::string& path) {
            std::unique_lock lock(mutex_);
            order_.push_back(Files::FileName(path));
            opened_.wait(lock, [this] { return open_; });
            return !crashOn_.count(Files::FileName(path));
        });
    }
    ~Gate() {
        Open();
        Files::SetCrashHookForTests(nullptr);
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void CrashOn(const std::string& name) {
        std::lock_guard lock(mutex_);
        crashOn_.insert(name);
    }
    std::vector<std::string> order() {
        std::lock_guard lock(mutex_);
        return order_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    std::set<std::string> crashOn_;
    std::vector<std::string> order_;
};

class BackgroundWriterTest : public ::testing::Test {
protected:
    ~BackgroundWriterTest() override { writer.Flush(); }
    engine_test::TempFolder temp;
    BackgroundWriter writer;
};

TEST_F(BackgroundWriterTest, ALoadWhileTheWriteIsPendingSeesTheNewBytes) {
    std::string path = temp / "genetics.dat";
    ASSERT_TRUE(Files::WriteAllBytes(path, Text("old")));
    Gate gate;
    writer.Write(path, Text("new"));
    auto pending = writer.PendingBytes(path);
    ASSERT_TRUE(pending);
    EXPECT_EQ(*pending, Text("new"));
    EXPECT_TRUE(writer.HasPendingUnder(temp.path()));
    EXPECT_EQ(writer.PendingBytes(temp / "other.dat"), nullptr);
    gate.Open();
    writer.Flush();
    EXPECT_EQ(writer.PendingBytes(path), nullptr);
    EXPECT_EQ(Files::ReadAllText(path), "new");
}

TEST_F(BackgroundWriterTest, ALaterWriteOfTheSameFileReplacesTheWaitingOne) {
    Gate gate;
    writer.Write(temp / "first.dat", Text("holds the writer"));
    std::vector<FileResult> results;
    writer.Write(temp / "traits.dat", Text("one"), [&](const FileResult& r) { results.push_back(r); });
    writer.Write(temp / "skills.dat", Text("skills"));
    writer.Write(temp / "traits.dat", Text("two"), [&](const FileResult& r) { results.push_back(r); });
    EXPECT_EQ(*writer.PendingBytes(temp / "traits.dat"), Text("two"));
    EXPECT_EQ(writer.pendingCount(), 3u);
    gate.Open();
    writer.Flush();
    EXPECT_EQ(Files::ReadAllText(temp / "traits.dat"), "two");
    // Written once, after the file saved in between; both callers hear that their save landed.
    EXPECT_EQ(gate.order(), (std::vector<std::string>{"first.dat", "skills.dat", "traits.dat"}));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0]);
    EXPECT_TRUE(results[1]);
}

TEST_F(BackgroundWriterTest, WritesLandInTheOrderTheyWereAskedFor) {
    Gate gate;
    std::vector<std::string> names;
    for (int i = 0; i < 11; ++i) {
        names.push_back("file" + std::to_string(i) + ".dat");
        writer.Write(temp / names.back(), Text(names.back()));
    }
    gate.Open();
    writer.Flush();
    EXPECT_EQ(gate.order(), names);
}

TEST_F(BackgroundWriterTest, CompletionsRunOnTheCallingThreadFromDeliverOrFlush) {
    std::vector<std::string> told;
    {
        Gate gate;
        writer.Write(temp / "a.dat", Text("a"),
                     [&](const FileResult& r) { told.push_back(r ? "a" : "failed"); });
        writer.DeliverCompletions();
        EXPECT_TRUE(told.empty());  // not on the disk yet
        gate.Open();
        writer.Flush();
        EXPECT_EQ(told, (std::vector<std::string>{"a"}));
    }
    // A write that cannot land is reported as failed, not as saved.
    Files::WriteAllText(temp / "blocker", "a file where a folder is needed");
    writer.Write(temp / "blocker/b.dat", Text("b"),
                 [&](const FileResult& r) { told.push_back(r ? "b" : "failed"); });
    writer.Flush();
    EXPECT_EQ(told, (std::vector<std::string>{"a", "failed"}));
}

TEST_F(BackgroundWriterTest, ACrashBeforeTheRenameLeavesTheOldFileAndTheNextStartRemovesTheTemporary) {
    std::string path = temp / "amoebas/x/structure.dat";
    ASSERT_TRUE(Files::WriteAllBytes(path, Text("old structure")));
    {
        Gate gate;
        gate.CrashOn("structure.dat");
        gate.Open();
        writer.Write(path, Text("new structure"));
        writer.Flush();
    }
    EXPECT_EQ(Files::ReadAllText(path), "old structure");
    ASSERT_EQ(Files::ListFiles(temp.path(), ".structure.dat.tmp-*", engine::ListMode::Recursive).size(), 1u);

    // The next start sweeps what is older than itself; the record is left alone.
    auto nextStart = engine::DateTime::UtcNow().AddSeconds(1);
    EXPECT_EQ(Files::RemoveLeftoverTemporaries(temp.path(), nextStart), 1u);
    EXPECT_TRUE(Files::ListFiles(temp.path(), ".*.tmp-*", engine::ListMode::Recursive).empty());
    EXPECT_EQ(Files::ReadAllText(path), "old structure");
}

TEST_F(BackgroundWriterTest, AskingAfterAFailedWriteHasEndedStillHearsOfTheFailure) {
    std::string path = temp / "userinfo/tutorials.dat";
    {
        Gate gate;
        gate.CrashOn("tutorials.dat");
        gate.Open();
        writer.Write(path, Text("lost"));
        writer.Flush();  // the write has ended before anyone asks
    }
    std::optional<bool> landed;
    writer.WhenWritten(path, [&](const FileResult& r) { landed = static_cast<bool>(r); });
    writer.Flush();
    EXPECT_EQ(landed, false);

    // A later write that lands clears it.
    writer.Write(path, Text("kept"));
    writer.Flush();
    landed.reset();
    writer.WhenWritten(path, [&](const FileResult& r) { landed = static_cast<bool>(r); });
    writer.Flush();
    EXPECT_EQ(landed, true);
}

// An encoder that counts its runs and makes the given text.
BackgroundWriter::Encoder Counted(int& runs, const std::string& text) {
    return [&runs, text] {
        ++runs;
        return Text(text);
    };
}

TEST_F(BackgroundWriterTest, TwoEncodedSavesOfOneFileBeforeTheFrameEndsAreEncodedAndWrittenOnce) {
    Gate gate;
    int first = 0, second = 0;
    std::vector<bool> told;
    writer.WriteEncoded(temp / "enclosure.dat", Counted(first, "one"),
                        [&](const FileResult& r) { told.push_back(bool(r)); });
    writer.WriteEncoded(temp / "enclosure.dat", Counted(second, "two"),
                        [&](const FileResult& r) { told.push_back(bool(r)); });
    EXPECT_EQ(writer.pendingCount(), 1u);
    EXPECT_TRUE(writer.HasPendingUnder(temp.path()));
    writer.EncodeWaiting();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    gate.Open();
    writer.Flush();
    EXPECT_EQ(Files::ReadAllText(temp / "enclosure.dat"), "two");
    EXPECT_EQ(gate.order(), (std::vector<std::string>{"enclosure.dat"}));
    EXPECT_EQ(told, (std::vector<bool>{true, true}));
    EXPECT_EQ(writer.encodedCount(), 1u);
}

TEST_F(BackgroundWriterTest, ALoadBeforeTheFrameEndsSeesTheEncodedSave) {
    std::string path = temp / "traits.dat";
    ASSERT_TRUE(Files::WriteAllBytes(path, Text("old")));
    int runs = 0;
    writer.WriteEncoded(path, Counted(runs, "new"));
    auto pending = writer.PendingBytes(path);
    ASSERT_TRUE(pending);
    EXPECT_EQ(*pending, Text("new"));
    EXPECT_EQ(runs, 1);
    // Encoded once: the end of the frame finds nothing left to encode.
    writer.EncodeWaiting();
    writer.Flush();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Files::ReadAllText(path), "new");
}

// A plain write asked for after an encoded one lands after it, and an encoded save after a plain
// one of the same file replaces it: the order asked for is the order on the disk.
TEST_F(BackgroundWriterTest, EncodedAndPlainWritesLandInTheOrderAskedFor) {
    Gate gate;
    int runs = 0;
    writer.Write(temp / "first.dat", Text("holds the writer"));
    writer.WriteEncoded(temp / "a.dat", Counted(runs, "a"));
    writer.Write(temp / "b.dat", Text("b"));
    writer.Write(temp / "c.dat", Text("plain c"));
    writer.WriteEncoded(temp / "c.dat", Counted(runs, "encoded c"));
    writer.EncodeWaiting();
    gate.Open();
    writer.Flush();
    EXPECT_EQ(gate.order(), (std::vector<std::string>{"first.dat", "a.dat", "b.dat", "c.dat"}));
    EXPECT_EQ(Files::ReadAllText(temp / "c.dat"), "encoded c");
    EXPECT_EQ(runs, 2);
}

TEST_F(BackgroundWriterTest, WaitingForTheDiskEncodesWhatWaitsFirst) {
    int runs = 0;
    bool landed = false;
    writer.WriteEncoded(temp / "skills.dat", Counted(runs, "skills"));
    writer.WhenWritten(temp / "skills.dat", [&](const FileResult& r) { landed = bool(r); });
    writer.Flush();
    EXPECT_TRUE(landed);
    EXPECT_EQ(Files::ReadAllText(temp / "skills.dat"), "skills");
    EXPECT_EQ(writer.pendingCount(), 0u);
}

// A picture encoded on the writer's thread: the caller goes on at once, and the write keeps its
// place among the writes asked for around it.
TEST_F(BackgroundWriterTest, AWriteEncodedInTheBackgroundIsMadeOffTheCallingThreadInItsTurn) {
    Gate gate;
    std::mutex mutex;
    std::thread::id madeOn;
    writer.Write(temp / "first.dat", Text("holds the writer"));
    writer.WriteEncodedInBackground(temp / "portrait.png", [&] {
        std::lock_guard lock(mutex);
        madeOn = std::this_thread::get_id();
        return Text("portrait");
    });
    writer.Write(temp / "after.dat", Text("after"));
    EXPECT_EQ(writer.pendingCount(), 3u);
    EXPECT_TRUE(writer.HasPendingUnder(temp / "portrait.png"));
    gate.Open();
    writer.Flush();
    EXPECT_EQ(gate.order(), (std::vector<std::string>{"first.dat", "portrait.png", "after.dat"}));
    EXPECT_EQ(Files::ReadAllText(temp / "portrait.png"), "portrait");
    std::lock_guard lock(mutex);
    EXPECT_NE(madeOn, std::thread::id());
    EXPECT_NE(madeOn, std::this_thread::get_id());
}

// Asked for before the writer's thread has reached it, the bytes are made where they are asked
// for, once; the file then lands with those bytes.
TEST_F(BackgroundWriterTest, ALoadBeforeABackgroundEncodingSeesItsBytesMadeOnce) {
    const std::string path = temp / "portrait.png";
    ASSERT_TRUE(Files::WriteAllBytes(path, Text("old")));
    Gate gate;
    std::atomic<int> runs = 0;
    writer.Write(temp / "first.dat", Text("holds the writer"));
    writer.WriteEncodedInBackground(path, [&] {
        ++runs;
        return Text("new");
    });
    auto pending = writer.PendingBytes(path);
    ASSERT_TRUE(pending);
    EXPECT_EQ(*pending, Text("new"));
    EXPECT_EQ(runs, 1);
    gate.Open();
    writer.Flush();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Files::ReadAllText(path), "new");
}

// Empty bytes from the encoder are a failed encoding: the old file stays whole, nothing is
// pending to read, and the caller hears of the failure.
TEST_F(BackgroundWriterTest, ABackgroundEncodingThatFailsLeavesTheOldFileAndTellsTheFailure) {
    const std::string path = temp / "portrait.png";
    ASSERT_TRUE(Files::WriteAllBytes(path, Text("old")));
    engine::LogCapture log;
    std::optional<bool> told;
    writer.WriteEncodedInBackground(
        path, [] { return std::vector<uint8_t>(); }, [&](const FileResult& r) { told = bool(r); });
    EXPECT_EQ(writer.PendingBytes(path), nullptr);
    writer.Flush();
    ASSERT_TRUE(told);
    EXPECT_FALSE(*told);
    EXPECT_EQ(Files::ReadAllText(path), "old");
    EXPECT_TRUE(log.Contains("A background save failed"));
}

TEST(LeftoverTemporaries, OnlyTheAtomicWritesPatternOlderThanTheRunIsRemoved) {
    engine_test::TempFolder temp;
    const std::vector<std::string> leftovers = {".genetics.dat.tmp-AbC123",
                                                "amoebas/g/.family.dat.tmp-zzzzzz"};
    const std::vector<std::string> kept = {"genetics.dat", "amoebas/g/family.dat", "notes.tmp-123456",
                                           ".genetics.dat.tmp-short"};
    for (const auto& name : leftovers) ASSERT_TRUE(Files::WriteAllText(temp / name, "partial"));
    for (const auto& name : kept) ASSERT_TRUE(Files::WriteAllText(temp / name, "kept"));
    // Written during this run: a save under way now, not a leftover.
    EXPECT_EQ(Files::RemoveLeftoverTemporaries(temp.path()), 0u);
    EXPECT_EQ(Files::RemoveLeftoverTemporaries(temp.path(), engine::DateTime::UtcNow().AddSeconds(1)), 2u);
    for (const auto& name : leftovers) EXPECT_FALSE(Files::FileExists(temp / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(Files::ReadAllText(temp / name), "kept") << name;
}

TEST(BackgroundWriterEngine, QuittingWithAHundredPendingWritesLeavesAHundredCompleteFiles) {
    engine_test::TempFolder temp;
    auto body = [](int i) { return std::string(4096, char('a' + i % 26)) + std::to_string(i); };
    {
        engine::Engine engine;
        for (int i = 0; i < 100; ++i)
            BackgroundWriter::Shared().Write(temp / ("f" + std::to_string(i) + ".dat"), Text(body(i)));
        engine.Step(0.016f);
        engine.Quit();
    }
    EXPECT_EQ(BackgroundWriter::Shared().pendingCount(), 0u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Files::ReadAllText(temp / ("f" + std::to_string(i) + ".dat")), body(i));
}

// Saves of one file made during a frame are encoded once, at its end, and are on their way to the
// disk when the frame's step returns; one made just before quitting is on the disk after it.
TEST(BackgroundWriterEngine, AFrameEncodesEachSavedFileOnceAndQuittingWritesWhatWaits) {
    engine_test::TempFolder temp;
    int runs = 0;
    {
        engine::Engine engine;
        const uint64_t before = BackgroundWriter::Shared().encodedCount();
        for (int i = 0; i < 8; ++i)
            BackgroundWriter::Shared().WriteEncoded(temp / "enclosure.dat",
                                                    Counted(runs, "save " + std::to_string(i)));
        engine.Step(0.016f);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(BackgroundWriter::Shared().encodedCount() - before, 1u);
        BackgroundWriter::Shared().Wait();
        EXPECT_EQ(Files::ReadAllText(temp / "enclosure.dat"), "save 7");

        BackgroundWriter::Shared().WriteEncoded(temp / "enclosure.dat", Counted(runs, "at quit"));
        engine.Quit();
    }
    EXPECT_EQ(BackgroundWriter::Shared().pendingCount(), 0u);
    EXPECT_EQ(Files::ReadAllText(temp / "enclosure.dat"), "at quit");
    EXPECT_EQ(runs, 2);
}

// A picture still being encoded on the writer's thread when the game quits is on the disk after.
TEST(BackgroundWriterEngine, QuittingWritesAPictureStillBeingEncodedInTheBackground) {
    engine_test::TempFolder temp;
    {
        engine::Engine engine;
        BackgroundWriter::Shared().WriteEncodedInBackground(temp / "portrait.png", [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return Text("encoded slowly");
        });
        engine.Step(0.016f);
        engine.Quit();
    }
    EXPECT_EQ(BackgroundWriter::Shared().pendingCount(), 0u);
    EXPECT_EQ(Files::ReadAllText(temp / "portrait.png"), "encoded slowly");
}

TEST(BackgroundWriterEngine, PausingFlushesEveryPendingWrite) {
    engine_test::TempFolder temp;
    engine::Engine engine;
    Gate gate;
    BackgroundWriter::Shared().Write(temp / "paused.dat", Text("saved on pause"));
    EXPECT_EQ(BackgroundWriter::Shared().pendingCount(), 1u);
    gate.Open();
    engine.NotifyApplicationPause(true);
    EXPECT_EQ(BackgroundWriter::Shared().pendingCount(), 0u);
    EXPECT_EQ(Files::ReadAllText(temp / "paused.dat"), "saved on pause");
}

}  // namespace
