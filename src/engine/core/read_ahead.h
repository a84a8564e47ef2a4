#pragma once
// Files read ahead on worker threads: a job holds named files, each read once by its reader on
// one of the job's workers, and the main thread takes a file's result by name, waiting for one
// being read rather than reading it twice. A file not begun, or not readable there, is left to
// the caller's own reading, which says why. The workers touch only the job's items (under its
// mutex) and the files; the results are turned into the game's objects on the main thread.
//
// ReadAhead is the handle of one job: dropping it stops the reading, waits for the workers and
// forgets the results not taken. ReadAheadSet is what a loader keeps of the jobs it started.

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

template <class Result>
class ReadAheadJob {
public:
    // Fills `result` from the file at `path`; false when the file is to be read as without a
    // read-ahead. Called on the workers, for one file at a time.
    using Reader = std::function<bool(const std::string& path, Result& result)>;

    explicit ReadAheadJob(Reader read) : read_(std::move(read)) {}
    ReadAheadJob(const ReadAheadJob&) = delete;
    ReadAheadJob& operator=(const ReadAheadJob&) = delete;
    ~ReadAheadJob() { Stop(); }

    // Before Start only.
    void Add(std::string name, std::string path) { items_.push_back({std::move(name), std::move(path)}); }
    bool Names(std::string_view name) const {
        return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.name == name; });
    }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }

    void Start(size_t threads) {
        for (size_t t = 0; t < threads; ++t) workers_.emplace_back([this] { Work(); });
    }

    // Ends the reading, waits for the workers and forgets every result.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        for (std::thread& worker : workers_) worker.join();
        workers_.clear();
        std::lock_guard lock(mutex_);
        items_.clear();
        next_ = 0;
        changed_.notify_all();
    }

    // Whether `name` is here and not taken yet.
    bool Holds(std::string_view name) {
        std::lock_guard lock(mutex_);
        return Find(name) != items_.end();
    }

    // Whether this job has `name`; if so, `result` gets what its file gave, or stays empty when
    // the file is to be read as without a read-ahead (not begun, or not readable here).
    bool Take(std::string_view name, std::optional<Result>& result) {
        std::unique_lock lock(mutex_);
        auto it = Find(name);
        if (it == items_.end()) return false;
        changed_.wait(lock, [&] { return stopping_ || it->stage != Stage::Reading; });
        if (stopping_) return false;  // its items are going
        if (it->stage == Stage::Read) result = std::move(it->result);
        it->stage = Stage::Taken;
        it->result = {};
        return true;
    }

    // Blocks until every file is read, failed or taken.
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
            return stopping_ || std::none_of(items_.begin(), items_.end(), [](const Item& i) {
                       return i.stage == Stage::Waiting || i.stage == Stage::Reading;
                   });
        });
    }

private:
    enum class Stage { Waiting, Reading, Read, Failed, Taken };
    struct Item {
        std::string name, path;
        Stage stage = Stage::Waiting;
        Result result{};
    };

    typename std::vector<Item>::iterator Find(std::string_view name) {
        return std::find_if(items_.begin(), items_.end(),
                            [&](const Item& i) { return i.name == name && i.stage != Stage::Taken; });
    }

    void Work() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            while (next_ < items_.size() && items_[next_].stage != Stage::Waiting) ++next_;
            if (next_ == items_.size()) return;
            Item& item = items_[next_++];
            item.stage = Stage::Reading;
            const std::string path = item.path;
            lock.unlock();
            Result result{};
            const bool read = read_(path, result);
            lock.lock();
            if (read) item.result = std::move(result);
            item.stage = read ? Stage::Read : Stage::Failed;
            changed_.notify_all();
        }
    }

    const Reader read_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Item> items_;  // not resized once the workers run
    size_t next_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

template <class Result>
class ReadAhead {
public:
    using Job = ReadAheadJob<Result>;

    ReadAhead() = default;
    explicit ReadAhead(std::shared_ptr<Job> job) : job_(std::move(job)) {}
    ReadAhead(ReadAhead&& other) noexcept = default;
    ReadAhead& operator=(ReadAhead&& other) noexcept {
        if (this != &other) {
            Reset();
            job_ = std::move(other.job_);
        }
        return *this;
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() { Reset(); }

    // False for an empty handle, and once dropped.
    explicit operator bool() const { return job_ != nullptr; }
    // Blocks until every file of the handle is read, failed or taken.
    void Wait() const {
        if (job_) job_->Wait();
    }
    void Reset() {
        if (!job_) return;
        job_->Stop();
        job_.reset();
    }

private:
    std::shared_ptr<Job> job_;
};

// The jobs a loader started whose handles are still held; main thread only.
template <class Result>
class ReadAheadSet {
public:
    using Job = ReadAheadJob<Result>;

    // Keeps `job` once it has files, starts it on `workers` threads (1 to one per file) and
    // gives its handle; an empty job gives an empty handle.
    ReadAhead<Result> Start(std::shared_ptr<Job> job, size_t workers) {
        if (job->empty()) return {};
        job->Start(std::clamp<size_t>(workers, 1, job->size()));
        jobs_.push_back(job);
        return ReadAhead<Result>(std::move(job));
    }

    bool Holds(std::string_view name) {
        const auto live = Live();
        return std::any_of(live.begin(), live.end(), [&](const auto& job) { return job->Holds(name); });
    }

    // As ReadAheadJob::Take, from the first held job that has `name`.
    bool Take(std::string_view name, std::optional<Result>& result) {
        for (const auto& job : Live())
            if (job->Take(name, result)) return true;
        return false;
    }

    // Every held job is stopped and forgotten (their handles stay, empty of files).
    void StopAll() {
        for (const auto& job : Live()) job->Stop();
        jobs_.clear();
    }

private:
    std::vector<std::shared_ptr<Job>> Live() {
        std::erase_if(jobs_, [](const auto& job) { return job.expired(); });
        std::vector<std::shared_ptr<Job>> live;
        for (const auto& job : jobs_)
            if (auto held = job.lock()) live.push_back(std::move(held));
        return live;
    }

    std::vector<std::weak_ptr<Job>> jobs_;
};

}  // namespace engine
