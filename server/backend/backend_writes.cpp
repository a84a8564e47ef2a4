// The write queue: transactions that go again after a deadlock, and on SQLite the writing thread that
// commits the writes of requests arriving together in one transaction.

#include "backend/backend_service.h"

#include <chrono>
#include <future>
#include <thread>

namespace backend {

namespace {

// A transaction that meets a deadlock or a serialization failure goes again this many times in all.
constexpr int kTransactionAttempts = 4;

}  // namespace

bool BackendService::Transaction(const std::function<bool()>& work, bool oneStatement) {
    // Inside a group already, the write is a part of it.
    if (writer_ && current_ == writer_.get()) return work();
    if (writer_) return GroupTransaction(work);
    for (int attempt = 1;; ++attempt) {
        if (oneStatement ? work() : Store().Begin() && work() && Store().Commit()) return true;
        bool again = Store().lastErrorRetryable() && attempt < kTransactionAttempts;
        if (!oneStatement || Store().inTransaction()) Store().Rollback();
        if (!again) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    }
}

// SQLite takes one writer at a time, and a commit costs as much as a request's statements: the
// writes of the requests that arrive while one is being committed wait and go in the next
// transaction together, so that a crowd of requests shares its commits instead of queueing for
// one each. A write that fails is undone alone (CommitGroup); none is answered before the
// transaction that holds it has committed. One thread does the writing: it
// goes from one group to the next without waiting for a request's thread to wake and take its
// turn, while the requests of the group before wake and go on beside it.
bool BackendService::GroupTransaction(const std::function<bool()>& work) {
    PendingWrite mine;
    mine.work = &work;
    // While the write waits, the request's reading connection serves another request (the request
    // takes one again when it next reads).
    Lease* lease = lease_;
    if (lease && lease->lends && lease->store && current_ == lease->store && !lease->store->inTransaction()) {
        {
            std::lock_guard lock(poolMutex_);
            idle_.push_back(lease->store);
        }
        poolFree_.notify_one();
        lease->store = nullptr;
        current_ = nullptr;
    }
    std::future<void> finished = mine.finished.get_future();
    {
        std::lock_guard lock(writesMutex_);
        pendingWrites_.push_back(&mine);
    }
    writesWaiting_.notify_one();
    finished.wait();
    if (mine.failure) std::rethrow_exception(mine.failure);
    return mine.stored;
}

void BackendService::WriteSoon(std::function<bool()> work) {
    auto write = std::make_unique<PendingWrite>();
    write->owned = std::move(work);
    write->work = &write->owned;
    std::lock_guard lock(writesMutex_);
    pendingWrites_.push_back(write.release());
    writesWaiting_.notify_one();
}

void BackendService::RunWriter() {
    constexpr size_t kMostInGroup = 256;
    std::unique_lock lock(writesMutex_);
    while (true) {
        writesWaiting_.wait(lock, [&] { return writerStopping_ || !pendingWrites_.empty(); });
        if (pendingWrites_.empty()) return;
        std::vector<PendingWrite*> group;
        while (!pendingWrites_.empty() && group.size() < kMostInGroup) {
            group.push_back(pendingWrites_.front());
            pendingWrites_.pop_front();
        }
        lock.unlock();
        try {
            CommitGroup(group);
        } catch (...) {
            // Out of memory, most likely: none of the group is known to be stored.
            try {
                writer_->Rollback();
            } catch (...) {
            }
            for (PendingWrite* write : group) {
                write->stored = false;
                write->failure = std::current_exception();
            }
        }
        // The waiting requests are woken without the queue's lock held, so that they do not wake
        // only to wait for it while the writer takes the next group. A request may end, and its
        // write with it, the moment it is woken: the promise is taken out of the write before.
        for (PendingWrite* write : group) {
            if (write->work == &write->owned) {
                delete write;
                continue;
            }
            std::promise<void> finished = std::move(write->finished);
            finished.set_value();
        }
        lock.lock();
    }
}

void BackendService::CommitGroup(const std::vector<PendingWrite*>& group) {
    BackendStore& store = *writer_;
    struct Current {
        BackendStore* previous = current_;
        ~Current() { current_ = previous; }
    } restore;
    current_ = &store;
    // Nearly every write succeeds, so the group is first run whole, without a savepoint for each
    // write: a savepoint keeps a copy of every page its write changes, about a tenth of the
    // writer's work. At the first write that fails, the transaction is undone and the other writes
    // are run again, each under a savepoint of its own. The failed write keeps the outcome of its
    // one run, which met the database as it would again; the writes before it run twice, as any
    // write may (on PostgreSQL one runs again after a deadlock).
    size_t failed = group.size();
    if (!store.Begin()) return;  // none of the group is stored
    for (size_t i = 0; i < group.size() && failed == group.size(); ++i) {
        PendingWrite* write = group[i];
        bool ok = false;
        try {
            ok = (*write->work)();
        } catch (...) {
            write->failure = std::current_exception();
        }
        if (!ok || !store.inTransaction()) failed = i;
    }
    if (failed == group.size()) {
        bool committed = store.Commit();
        if (!committed) store.Rollback();
        for (PendingWrite* write : group) write->stored = committed;
        return;
    }
    if (store.inTransaction()) store.Rollback();
    group[failed]->stored = false;
    std::vector<PendingWrite*> held;  // kept by their savepoints, not yet committed
    auto lose = [&] {
        for (PendingWrite* write : held) write->stored = false;
        held.clear();
    };
    bool open = false;
    for (size_t i = 0; i < group.size(); ++i) {
        if (i == failed) continue;
        PendingWrite* write = group[i];
        write->failure = nullptr;
        if (!open && !(open = store.Begin())) continue;
        bool ok = store.Savepoint();
        if (ok) {
            try {
                ok = (*write->work)();
            } catch (...) {
                write->failure = std::current_exception();
                ok = false;
            }
        }
        if (!store.inTransaction()) {
            // A failure that ended the whole transaction took the writes before it along.
            lose();
            open = false;
            continue;
        }
        ok = ok ? store.ReleaseSavepoint() : (store.RollbackToSavepoint(), false);
        write->stored = ok;
        if (ok) held.push_back(write);
    }
    if (open && !store.Commit()) {
        store.Rollback();
        lose();
    }
}

}  // namespace backend
