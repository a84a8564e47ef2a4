#pragma once
// Whole-file writes taken off the calling thread. One writer thread writes each file exactly as
// Files::WriteAllBytes does (temporary file, fsync, rename, folder fsync), in the order the writes
// were asked for, so a crash at any moment leaves every file either its old or its new complete
// version. A later write of a file whose write is still waiting replaces it: the older bytes are
// never written. Until a write has reached the disk, PendingBytes hands out its bytes, so a load
// of that file sees what was saved.
//
// Completions run on the main thread: from DeliverCompletions (the engine calls it once a frame)
// or from Flush. The engine flushes when the application pauses and when it shuts down; the game
// flushes before it switches accounts and before it deletes, moves or lists saved files.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/files.h"

namespace engine {

class BackgroundWriter {
public:
    // Told how the write ended, on the main thread. A write replaced by a later one of the same file
    // is told the result of the write that replaced it.
    using Completion = std::function<void(const FileResult& result)>;
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    BackgroundWriter() = default;
    ~BackgroundWriter();  // writes everything still waiting
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // The writer the game's saves go through.
    static BackgroundWriter& Shared();

    void Write(std::string path, std::vector<uint8_t> bytes, Completion done = {});
    // The bytes a write still on its way will leave at `path`; null when none is.
    Bytes PendingBytes(const std::string& path) const;
    // Whether any write to `path` or to a file under the folder `path` is on its way.
    bool HasPendingUnder(const std::string& path) const;
    size_t pendingCount() const;

    // `done` runs once the write of `path` now on its way has reached the disk (from
    // DeliverCompletions or Flush); with none on its way, at the next delivery, with the result of
    // the last write of `path` when that one failed, else with success.
    void WhenWritten(const std::string& path, Completion done);

    // Blocks until every write asked for so far is on the disk, then runs the completions.
    void Flush();
    // Blocks as Flush does but runs no completion: for callers in the middle of their own work.
    void Wait();
    // Main thread: runs the completions of the writes finished so far, in order.
    void DeliverCompletions();

private:
    struct Job {
        std::string path;
        Bytes bytes;
        std::vector<Completion> completions;
    };
    struct Finished {
        FileResult result;
        std::vector<Completion> completions;
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::list<Job> queue_;
    std::unordered_map<std::string, std::list<Job>::iterator> waiting_;  // by path
    std::optional<Job> writing_;                                         // on the writer thread now
    std::vector<Finished> finished_;
    std::unordered_map<std::string, FileResult> failed_;  // paths whose last write failed
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
