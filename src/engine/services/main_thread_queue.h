#pragma once
// Work handed to the main thread. Worker threads and services post here; the services module
// runs what is queued at the start of the next frame, so results never arrive inside the call
// that asked for them.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before this call; work posted while running waits for the next call.
    void Run();
    size_t size() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace engine
