#pragma once
// A fixed number of threads over a queue of bounded length: the HTTP front runs store work on one
// and password hashing on another, so that neither the number of connections nor a burst of logins
// decides how many threads the server has. Work posted `ahead` runs before the rest: the requests
// of players already in the game go before a crowd of new logins.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

class WorkPool {
public:
    WorkPool(int threads, size_t maxWaiting);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // False, and `work` not taken, when `maxWaiting` jobs wait already or the pool has stopped.
    bool Post(std::function<void()> work, bool ahead = false);
    // Ends the threads after the jobs that run; the waiting ones are dropped.
    void Stop();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> ahead_;
    std::deque<std::function<void()>> waiting_;
    std::vector<std::thread> threads_;
    size_t maxWaiting_;
    bool stopping_ = false;
};

}  // namespace backend
