/*
 * Worker threads sleep on one condition variable and take jobs from two queues under one mutex,
 * emptying the ahead queue first, and run each job with the mutex released.
 */
#include "backend/work_pool.h"

namespace backend {

WorkPool::WorkPool(int threads, size_t maxWaiting) : maxWaiting_(maxWaiting) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkPool::~WorkPool() {
    Stop();
}

bool WorkPool::Post(std::function<void()> work, bool ahead) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || ahead_.size() + waiting_.size() >= maxWaiting_) return false;
        (ahead ? ahead_ : waiting_).push_back(std::move(work));
    }
    wake_.notify_one();
    return true;
}

void WorkPool::Stop() {
    // Swapped out under the lock but destroyed when Stop returns, after the threads have joined,
    // so the destructors of whatever the dropped jobs captured never run while the mutex is held.
    std::deque<std::function<void()>> dropped, droppedAhead;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(waiting_);
        droppedAhead.swap(ahead_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void WorkPool::Run() {
    while (true) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !ahead_.empty() || !waiting_.empty(); });
            if (stopping_) return;
            std::deque<std::function<void()>>& next = ahead_.empty() ? waiting_ : ahead_;
            work = std::move(next.front());
            next.pop_front();
        }
        work();
    }
}

}  // namespace backend
