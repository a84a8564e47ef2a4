/*
 * Saves move through encodings_, queue_ and writing_ on their way to the disk, and their results
 * gather in finished_ until DeliverCompletions runs the callbacks. Where both locks are needed,
 * encoding_ is taken before mutex_. encoding_ keeps a batch being encoded from being overtaken or
 * overlooked, while mutex_ guards the shared lists and is let go whenever an encoder, a file write
 * or a completion runs. An encoder run by EncodeWaiting must not call a method that takes
 * encoding_, or it would wait for itself.
 */
#include "engine/core/background_writer.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

// The character after the prefix must be a separator: "saves/a" lies under "saves", while
// "saves2/a" does not, although it starts with the same letters.
bool IsUnder(const std::string& path, const std::string& folder) {
    if (path == folder) return true;
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
    return folder.back() == '/' || path[folder.size()] == '/';
}

}  // namespace

// Queues the writes still waiting for encoding before stopping_ is set, since the worker exits
// once it is told to stop and finds its queue empty. The join then lasts until the last file is
// written.
BackgroundWriter::~BackgroundWriter() {
    EncodeWaiting();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Nobody is left to hear of these writes; a failure has already been logged.
}

BackgroundWriter& BackgroundWriter::Shared() {
    static BackgroundWriter writer;
    return writer;
}

BackgroundWriter::Bytes BackgroundWriter::Deferred::Get() {
    std::call_once(once, [this] {
        bytes = std::make_shared<const std::vector<uint8_t>>(encode());
        encode = nullptr;
    });
    return bytes;
}

void BackgroundWriter::Write(std::string path, std::vector<uint8_t> bytes, Completion done) {
    Enqueue(std::move(path), std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), nullptr,
            std::move(done));
}

void BackgroundWriter::WriteEncodedInBackground(std::string path, Encoder encode, Completion done) {
    Enqueue(std::move(path), nullptr, std::make_shared<Deferred>(std::move(encode)), std::move(done));
}

void BackgroundWriter::Enqueue(std::string path, Bytes bytes, std::shared_ptr<Deferred> deferred,
                               Completion done) {
    std::vector<Completion> completions;
    if (done) completions.push_back(std::move(done));
    // While EncodeWaitingHeld encodes a batch, encodings_ is already empty. Without this lock a
    // write asked for at that moment would go straight to queue_ and land ahead of the older saves
    // in the batch.
    std::lock_guard serial(encoding_);
    {
        std::lock_guard lock(mutex_);
        if (!encodings_.empty()) {
            // Behind the encoders waiting, so that it lands after the saves asked for before it.
            AddEncodingLocked(
                {std::move(path), {}, std::move(bytes), std::move(deferred), std::move(completions)});
            return;
        }
        QueueLocked(std::move(path), std::move(bytes), std::move(deferred), std::move(completions));
    }
    wake_.notify_one();
}

void BackgroundWriter::WriteEncoded(std::string path, Encoder encode, Completion done) {
    std::vector<Completion> completions;
    if (done) completions.push_back(std::move(done));
    // Only mutex_ is needed: a save added while a batch is being encoded goes into the next batch,
    // which can't start before this one has been queued.
    std::lock_guard lock(mutex_);
    AddEncodingLocked({std::move(path), std::move(encode), nullptr, nullptr, std::move(completions)});
}

void BackgroundWriter::AddEncodingLocked(Encoding encoding) {
    auto same = std::find_if(encodings_.begin(), encodings_.end(),
                             [&](const Encoding& e) { return e.path == encoding.path; });
    if (same != encodings_.end()) {
        // The earlier save of the frame is out of date before it was encoded: it is dropped, and
        // its callers hear how the last one went.
        std::vector<Completion> completions = std::move(same->completions);
        for (Completion& c : encoding.completions) completions.push_back(std::move(c));
        encoding.completions = std::move(completions);
        encodings_.erase(same);
    }
    encodings_.push_back(std::move(encoding));
}

void BackgroundWriter::EncodeWaiting() {
    std::lock_guard serial(encoding_);
    EncodeWaitingHeld();
}

void BackgroundWriter::EncodeWaitingHeld() {
    std::vector<Encoding> batch;
    {
        std::lock_guard lock(mutex_);
        if (encodings_.empty()) return;
        batch.swap(encodings_);
    }
    for (Encoding& e : batch) {
        if (!e.encode) continue;
        e.bytes = std::make_shared<const std::vector<uint8_t>>(e.encode());
        e.encode = nullptr;
        ++encoded_;
    }
    {
        std::lock_guard lock(mutex_);
        for (Encoding& e : batch)
            QueueLocked(std::move(e.path), std::move(e.bytes), std::move(e.deferred),
                        std::move(e.completions));
    }
    wake_.notify_one();
}

uint64_t BackgroundWriter::encodedCount() const {
    std::lock_guard serial(encoding_);
    return encoded_;
}

bool BackgroundWriter::HasEncodingLocked(const std::string& path) const {
    return std::any_of(encodings_.begin(), encodings_.end(),
                       [&](const Encoding& e) { return e.path == path; });
}

void BackgroundWriter::QueueLocked(std::string path, Bytes bytes, std::shared_ptr<Deferred> deferred,
                                   std::vector<Completion> completions) {
    Job job{std::move(path), std::move(bytes), std::move(deferred), std::move(completions)};
    if (auto found = waiting_.find(job.path); found != waiting_.end()) {
        // The waiting bytes are out of date: they are dropped, and the write goes to the back,
        // where this save now stands in the order.
        std::vector<Completion> earlier = std::move(found->second->completions);
        for (Completion& c : job.completions) earlier.push_back(std::move(c));
        job.completions = std::move(earlier);
        // The list iterator kept in waiting_ leads straight to the job, and erasing it leaves the
        // iterators of the other jobs valid. It must go before the map entry that holds it.
        queue_.erase(found->second);
        waiting_.erase(found);
    }
    queue_.push_back(std::move(job));
    waiting_[queue_.back().path] = std::prev(queue_.end());
    // The thread starts with the first write. The caller holds mutex_, so Run can't look at the
    // queue until the caller lets go.
    if (!worker_.joinable()) {
        stopping_ = false;
        worker_ = std::thread([this] { Run(); });
    }
}

BackgroundWriter::Bytes BackgroundWriter::PendingBytes(const std::string& path) {
    std::lock_guard serial(encoding_);
    bool encoding;
    {
        std::lock_guard lock(mutex_);
        encoding = HasEncodingLocked(path);
    }
    // All waiting encoders run, not just the one for this path, so that the order of the writes is
    // kept.
    if (encoding) EncodeWaitingHeld();
    std::shared_ptr<Deferred> deferred;
    {
        std::lock_guard lock(mutex_);
        const Job* job = nullptr;
        // The queued job is looked at before the one being written, because it is the newer save
        // of the two.
        if (auto found = waiting_.find(path); found != waiting_.end())
            job = &*found->second;
        else if (writing_ && writing_->path == path)
            job = &*writing_;
        if (!job) return nullptr;
        if (job->bytes) return job->bytes;
        deferred = job->deferred;
    }
    // Made here unless the writer's thread has begun them; a failed encoding leaves the file as it
    // was, so there is nothing pending to see.
    Bytes bytes = deferred ? deferred->Get() : nullptr;
    return bytes && !bytes->empty() ? bytes : nullptr;
}

bool BackgroundWriter::HasPendingUnder(const std::string& path) const {
    // Waits out a batch being encoded, whose writes are in none of the lists searched here.
    std::lock_guard serial(encoding_);
    std::lock_guard lock(mutex_);
    for (const Encoding& e : encodings_)
        if (IsUnder(e.path, path)) return true;
    if (writing_ && IsUnder(writing_->path, path)) return true;
    for (const Job& job : queue_)
        if (IsUnder(job.path, path)) return true;
    return false;
}

size_t BackgroundWriter::pendingCount() const {
    std::lock_guard serial(encoding_);
    std::lock_guard lock(mutex_);
    return encodings_.size() + queue_.size() + (writing_ ? 1 : 0);
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        // The job moves from the queue to writing_ under one lock, so a search finds it in one
        // place or the other. Its entry in waiting_ goes too: a new save of the same file then
        // queues its own job instead of replacing bytes already being written.
        writing_ = std::move(queue_.front());
        waiting_.erase(writing_->path);
        queue_.pop_front();
        // Copies for use without the lock, while WhenWritten may still add completions to
        // writing_.
        const std::string path = writing_->path;
        const std::shared_ptr<Deferred> deferred = writing_->deferred;
        Bytes bytes = writing_->bytes;
        lock.unlock();
        if (!bytes) bytes = deferred->Get();
        // Empty bytes count as a failed encoding, so the file on disk is left alone.
        FileResult result = bytes->empty() ? FileResult::Fail("its bytes could not be made")
                                           : Files::WriteAllBytes(path, *bytes);
        if (!result) Log::Error("A background save failed: " + result.error);
        lock.lock();
        // A caller that asks after the write has ended still hears how it went.
        if (result)
            failed_.erase(path);
        else
            failed_[path] = result;
        // The completions are taken only now, under the lock, so those added during the write are
        // told too. The result is moved last, after failed_ has its copy.
        finished_.push_back({std::move(result), std::move(writing_->completions)});
        writing_.reset();
        if (queue_.empty()) drained_.notify_all();
    }
}

void BackgroundWriter::WhenWritten(const std::string& path, Completion done) {
    if (!done) return;
    std::lock_guard serial(encoding_);
    std::lock_guard lock(mutex_);
    // The places are searched from the newest save to the oldest, so the caller hears about the
    // latest one.
    auto encoding =
        std::find_if(encodings_.begin(), encodings_.end(), [&](const Encoding& e) { return e.path == path; });
    if (encoding != encodings_.end())
        encoding->completions.push_back(std::move(done));
    else if (auto found = waiting_.find(path); found != waiting_.end())
        found->second->completions.push_back(std::move(done));
    else if (writing_ && writing_->path == path)
        writing_->completions.push_back(std::move(done));
    else if (auto failed = failed_.find(path); failed != failed_.end())
        finished_.push_back({failed->second, {std::move(done)}});
    else
        finished_.push_back({FileResult::Ok(), {std::move(done)}});
}

void BackgroundWriter::Wait() {
    EncodeWaiting();
    std::unique_lock lock(mutex_);
    // Both tests are needed: the queue is already empty while the last file is still being
    // written.
    drained_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void BackgroundWriter::Flush() {
    Wait();
    DeliverCompletions();
}

void BackgroundWriter::DeliverCompletions() {
    std::vector<Finished> done;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        // The callbacks run without the lock, so they may ask for new saves. Results that arrive
        // meanwhile wait for the next delivery.
        done.swap(finished_);
    }
    for (Finished& finished : done)
        for (Completion& completion : finished.completions)
            if (completion) completion(finished.result);
}

}  // namespace engine
