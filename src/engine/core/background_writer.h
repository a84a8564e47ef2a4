#pragma once
// Whole-file writes taken off the calling thread. One writer thread writes each file exactly as
// Files::WriteAllBytes does (temporary file, fsync, rename, folder fsync), in the order the writes
// were asked for, so a crash at any moment leaves every file either its old or its new complete
// version. A later write of a file whose write is still waiting replaces it: the older bytes are
// never written. Until a write has reached the disk, PendingBytes hands out its bytes, so a load
// of that file sees what was saved.
//
// A write may also hand over an encoder instead of bytes (WriteEncoded): its bytes are made at the
// end of the frame (EncodeWaiting, which the engine calls once a frame), so a file saved several
// times in one frame is encoded once, from its last save. Anything that asks about the file before
// then (PendingBytes, WhenWritten, Wait, Flush) has the waiting encoders run first, and a plain
// write asked for while encoders wait joins them, so the writes still land in the order asked for.
//
// A write may also hand over an encoder that the writer's own thread runs, just before it writes
// the file (WriteEncodedInBackground): a picture whose encoding would hold up a frame. Until its
// bytes exist, PendingBytes makes them at once on the asking thread (or waits while the writer's
// thread is making them), so a load still sees the save.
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
    // Makes a file's bytes; runs once, on the thread that ends the frame or asks for the bytes.
    using Encoder = std::function<std::vector<uint8_t>()>;

    BackgroundWriter() = default;
    ~BackgroundWriter();  // writes everything still waiting
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // The writer the game's saves go through.
    static BackgroundWriter& Shared();

    void Write(std::string path, std::vector<uint8_t> bytes, Completion done = {});
    // A write whose bytes `encode` makes at the end of the frame; a later write of the same file
    // before then replaces it (and takes over its completions), so only the last one is encoded.
    void WriteEncoded(std::string path, Encoder encode, Completion done = {});
    // A write whose bytes `encode` makes on the writer's thread when the write's turn comes, or on
    // the thread that asks for them first (PendingBytes). `encode` must use only what it owns (a
    // copy of the pixels it encodes). Empty bytes mean the encoding failed: nothing is written and
    // the completions hear of the failure. It takes its place in the order as Write does.
    void WriteEncodedInBackground(std::string path, Encoder encode, Completion done = {});
    // Runs the waiting encoders, in the order their writes were asked for, and hands their bytes
    // on to be written.
    void EncodeWaiting();
    // The bytes a write still on its way will leave at `path`; null when none is.
    Bytes PendingBytes(const std::string& path);
    // Whether any write to `path` or to a file under the folder `path` is on its way.
    bool HasPendingUnder(const std::string& path) const;
    size_t pendingCount() const;
    // Encoders run so far (one per file per frame however often it was saved), for tests and
    // benchmarks.
    uint64_t encodedCount() const;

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
    // Bytes made once, by whichever thread asks first; the others wait for them.
    struct Deferred {
        explicit Deferred(Encoder e) : encode(std::move(e)) {}
        Bytes Get();
        Encoder encode;
        std::once_flag once;
        Bytes bytes;
    };
    struct Job {
        std::string path;
        Bytes bytes;                         // null while `deferred` has not made them
        std::shared_ptr<Deferred> deferred;  // for a write encoded on the writer's thread
        std::vector<Completion> completions;
    };
    struct Finished {
        FileResult result;
        std::vector<Completion> completions;
    };
    struct Encoding {
        std::string path;
        Encoder encode;                      // empty for a plain write that waits behind encoders
        Bytes bytes;                         // the plain write's bytes
        std::shared_ptr<Deferred> deferred;  // or the writer's thread makes them
        std::vector<Completion> completions;
    };
    void Run();
    // Queues a write of ready bytes; the caller holds `mutex_`.
    void QueueLocked(std::string path, Bytes bytes, std::shared_ptr<Deferred> deferred,
                     std::vector<Completion> completions);
    // Write and WriteEncodedInBackground: behind the encoders waiting for the end of the frame, if
    // any, else straight to the writer.
    void Enqueue(std::string path, Bytes bytes, std::shared_ptr<Deferred> deferred, Completion done);
    bool HasEncodingLocked(const std::string& path) const;
    // Adds a write to those waiting for the end of the frame, in place of one of the same file.
    void AddEncodingLocked(Encoding encoding);
    // EncodeWaiting, for a caller that holds `encoding_`.
    void EncodeWaitingHeld();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::list<Job> queue_;
    std::unordered_map<std::string, std::list<Job>::iterator> waiting_;  // by path
    std::optional<Job> writing_;                                         // on the writer thread now
    std::vector<Finished> finished_;
    std::unordered_map<std::string, FileResult> failed_;  // paths whose last write failed
    std::vector<Encoding> encodings_;                     // waiting for the end of the frame
    mutable std::mutex encoding_;  // held while encoding, so that no write overtakes the ones encoded
    uint64_t encoded_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
