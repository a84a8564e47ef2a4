// The store threads' queue: the requests of players already in the game are served before the new
// logins that wait.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "backend/work_pool.h"

namespace {

// The pool's one thread held by a job until `Release`, so that what is posted meanwhile waits.
class HeldPool {
public:
    // Waits until the job has started, so it has left the queue and does not take up a place under
    // `maxWaiting`. The job's own wait gives up the mutex, which lets the tests and `Release` lock
    // it.
    explicit HeldPool(size_t maxWaiting) : pool(1, maxWaiting) {
        EXPECT_TRUE(pool.Post([this] {
            std::unique_lock lock(mutex);
            started = true;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
        }));
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return started; });
    }
    ~HeldPool() {
        // Releasing comes first, or the held job would never return. `pool` is declared first and
        // so destroyed last, hence it is stopped here while the mutex and condition its jobs use
        // still exist.
        Release();
        pool.Stop();
    }
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    backend::WorkPool pool;
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, released = false;
};

TEST(BackendWorkPool, WorkPostedAheadRunsBeforeTheWorkThatWaits) {
    HeldPool held(100);
    std::vector<std::string> order;
    auto record = [&](std::string name) {
        // The name is copied into the job, since the parameter is gone by the time the job runs.
        return [&, name] {
            std::lock_guard lock(held.mutex);
            order.push_back(name);
            held.changed.notify_all();
        };
    };
    ASSERT_TRUE(held.pool.Post(record("login 1")));
    ASSERT_TRUE(held.pool.Post(record("login 2")));
    ASSERT_TRUE(held.pool.Post(record("save 1"), true));
    ASSERT_TRUE(held.pool.Post(record("login 3")));
    ASSERT_TRUE(held.pool.Post(record("save 2"), true));
    held.Release();
    std::unique_lock lock(held.mutex);
    held.changed.wait(lock, [&] { return order.size() == 5; });
    // Work posted ahead keeps its own order: "save 2" goes behind "save 1", not before it.
    EXPECT_EQ(order, (std::vector<std::string>{"save 1", "save 2", "login 1", "login 2", "login 3"}));
}

TEST(BackendWorkPool, TheWaitingLimitCountsTheWorkAheadToo) {
    HeldPool held(2);
    EXPECT_TRUE(held.pool.Post([] {}, true));
    EXPECT_TRUE(held.pool.Post([] {}));
    // One job of each kind fills the limit of 2, so being posted ahead gives no extra room.
    EXPECT_FALSE(held.pool.Post([] {}, true));
    EXPECT_FALSE(held.pool.Post([] {}));
}

}  // namespace
