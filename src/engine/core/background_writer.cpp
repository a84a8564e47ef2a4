#include "engine/core/background_writer.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

bool IsUnder(const std::string& path, const std::string& folder) {
    if (path == folder) return true;
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
    return folder.back() == '/' || path[folder.size()] == '/';
}

}  // namespace

BackgroundWriter::~BackgroundWriter() {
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

void BackgroundWriter::Write(std::string path, std::vector<uint8_t> bytes, Completion done) {
    {
        std::lock_guard lock(mutex_);
        Job job{std::move(path), std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), {}};
        if (auto found = waiting_.find(job.path); found != waiting_.end()) {
            // The waiting bytes are out of date: they are dropped, and the write goes to the back,
            // where this save now stands in the order.
            job.completions = std::move(found->second->completions);
            queue_.erase(found->second);
            waiting_.erase(found);
        }
        if (done) job.completions.push_back(std::move(done));
        queue_.push_back(std::move(job));
        waiting_[queue_.back().path] = std::prev(queue_.end());
        if (!worker_.joinable()) {
            stopping_ = false;
            worker_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_one();
}

BackgroundWriter::Bytes BackgroundWriter::PendingBytes(const std::string& path) const {
    std::lock_guard lock(mutex_);
    if (auto found = waiting_.find(path); found != waiting_.end()) return found->second->bytes;
    if (writing_ && writing_->path == path) return writing_->bytes;
    return nullptr;
}

bool BackgroundWriter::HasPendingUnder(const std::string& path) const {
    std::lock_guard lock(mutex_);
    if (writing_ && IsUnder(writing_->path, path)) return true;
    for (const Job& job : queue_)
        if (IsUnder(job.path, path)) return true;
    return false;
}

size_t BackgroundWriter::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (writing_ ? 1 : 0);
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        writing_ = std::move(queue_.front());
        waiting_.erase(writing_->path);
        queue_.pop_front();
        const std::string path = writing_->path;
        const Bytes bytes = writing_->bytes;
        lock.unlock();
        FileResult result = Files::WriteAllBytes(path, *bytes);
        if (!result) Log::Error("A background save failed: " + result.error);
        lock.lock();
        // A caller that asks after the write has ended still hears how it went.
        if (result)
            failed_.erase(path);
        else
            failed_[path] = result;
        finished_.push_back({std::move(result), std::move(writing_->completions)});
        writing_.reset();
        if (queue_.empty()) drained_.notify_all();
    }
}

void BackgroundWriter::WhenWritten(const std::string& path, Completion done) {
    if (!done) return;
    std::lock_guard lock(mutex_);
    if (auto found = waiting_.find(path); found != waiting_.end())
        found->second->completions.push_back(std::move(done));
    else if (writing_ && writing_->path == path)
        writing_->completions.push_back(std::move(done));
    else if (auto failed = failed_.find(path); failed != failed_.end())
        finished_.push_back({failed->second, {std::move(done)}});
    else
        finished_.push_back({FileResult::Ok(), {std::move(done)}});
}

void BackgroundWriter::Wait() {
    std::unique_lock lock(mutex_);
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
        done.swap(finished_);
    }
    for (Finished& finished : done)
        for (Completion& completion : finished.completions)
            if (completion) completion(finished.result);
}

}  // namespace engine
