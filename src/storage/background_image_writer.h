#pragma once
// The one worker thread that writes encoded pictures to disk, so that saving a painting does not
// stall a frame. Jobs are written in the order given; each finished job's callback is handed back
// to the main thread, which runs it from DeliverFinished (called once per frame). Shutdown
// writes what is queued and joins the thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class BackgroundImageWriter {
public:
    using Callback = std::function<void(const std::string& path)>;

    BackgroundImageWriter() = default;
    ~BackgroundImageWriter();
    BackgroundImageWriter(const BackgroundImageWriter&) = delete;
    BackgroundImageWriter& operator=(const BackgroundImageWriter&) = delete;

    // Absent bytes write nothing; the callback (may be empty) still comes back afterwards.
    void Enqueue(std::string path, std::optional<std::vector<uint8_t>> bytes, Callback callback);
    // Main thread: runs the callbacks of the jobs finished so far, in order.
    void DeliverFinished();
    // Main thread: writes everything queued, joins the thread and runs the last callbacks.
    void Shutdown();
    bool idle();

private:
    struct Job {
        std::string path;
        std::optional<std::vector<uint8_t>> bytes;
        Callback callback;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Job> finished_;
    bool stopping_ = false;
    bool busy_ = false;
    std::thread worker_;
};
