/*
 * Collects callbacks from any thread under a mutex and runs them in the order posted, on the
 * thread that calls Run.
 */
#include "engine/services/main_thread_queue.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(work));
}

void MainThreadQueue::Run() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch under the lock and running it outside lets a callback call Post;
        // mutex_ is not recursive, so holding it there would deadlock.
        work.swap(queued_);
    }
    for (auto& item : work) {
        // A failing callback of the game must not stop the frame or the callbacks after it.
        try {
            item();
        } catch (const std::exception& e) {
            Log::Error(std::string("A service callback failed: ") + e.what());
        } catch (...) {
            Log::Error("A service callback failed with an unknown error");
        }
    }
}

size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return queued_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    // A batch that Run has already taken is not affected.
    queued_.clear();
}

}  // namespace engine
