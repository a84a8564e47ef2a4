/*
 * Moves disk writes off the caller's thread: Enqueue puts jobs on a queue, Run writes them on a
 * worker, and DeliverFinished runs their callbacks on its caller's thread. One mutex guards the
 * queue, the finished list and both flags, and it is released during the write itself.
 */
#include "storage/background_image_writer.h"

#include "engine/core/files.h"

BackgroundImageWriter::~BackgroundImageWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Queued jobs are still written here, but their callbacks are not run, unlike in Shutdown.
    if (worker_.joinable()) worker_.join();
}

void BackgroundImageWriter::Enqueue(std::string path, std::optional<std::vector<uint8_t>> bytes,
                                    Callback callback) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(path), std::move(bytes), std::move(callback)});
        if (!worker_.joinable()) {
            // After Shutdown has joined the worker, a later Enqueue starts a new one, which would
            // quit early if the flag stayed set.
            stopping_ = false;
            worker_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_one();
}

void BackgroundImageWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so idle() cannot see an empty queue while a write is
        // still going.
        busy_ = true;
        lock.unlock();
        // A failed write is dropped: the picture is simply not there, as with a full disk.
        if (job.bytes) engine::Files::WriteAllBytes(job.path, *job.bytes);
        lock.lock();
        busy_ = false;
        finished_.push_back(std::move(job));
    }
}

void BackgroundImageWriter::DeliverFinished() {
    std::vector<Job> done;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out lets callbacks run without the lock, so they may call Enqueue.
        done.swap(finished_);
    }
    for (Job& job : done)
        if (job.callback) job.callback(job.path);
}

void BackgroundImageWriter::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    DeliverFinished();
}

bool BackgroundImageWriter::idle() {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !busy_;
}
