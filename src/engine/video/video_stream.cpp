/*
 * Decodes a video on its own thread and hands its pictures out by frame index. Work opens the
 * file, decodes any sound, publishes both as Ready and then keeps queue_ filled up to kAhead. Take
 * drains that queue and sleeps while the due picture is missing; Rewind and the destructor set
 * flags that Work acts on. The fields both threads change are guarded by mutex_, and changed_
 * wakes either side.
 */
#include "engine/video/video_stream.h"

#include <chrono>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/video/video_decoder.h"

namespace engine {

VideoStream::VideoStream(std::string path) : path_(std::move(path)) {
    worker_ = std::thread([this] { Work(); });
}

VideoStream::~VideoStream() {
    {
        // Set under the lock so the worker cannot miss it between testing its wait condition and
        // falling asleep. The join then waits for any decoder call still running.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

VideoStream::State VideoStream::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string VideoStream::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

VideoStream::Info VideoStream::info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

std::shared_ptr<AudioClip> VideoStream::audio() const {
    std::lock_guard lock(mutex_);
    return audio_;
}

bool VideoStream::ended() const {
    std::lock_guard lock(mutex_);
    return ended_ && queue_.empty();
}

std::vector<std::string> VideoStream::TakeWarnings() {
    std::lock_guard lock(mutex_);
    return std::exchange(warnings_, {});
}

void VideoStream::Rewind() {
    {
        std::lock_guard lock(mutex_);
        // Makes a picture that is being decoded right now stale, since clearing the queue cannot
        // reach it.
        ++pass_;
        queue_.clear();
        rewind_ = true;
        ended_ = false;
    }
    changed_.notify_all();
}

bool VideoStream::Take(int64_t index, VideoFrame& frame, double maxWaitSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxWaitSeconds);
    std::unique_lock lock(mutex_);
    bool got = false;
    for (;;) {
        // Later pictures overwrite earlier ones: with 4, 5 and 6 queued and index 5, the caller
        // gets 5 and 6 stays.
        while (!queue_.empty() && queue_.front().index <= index) {
            frame = std::move(queue_.front());
            queue_.pop_front();
            got = true;
        }
        bool due = got && frame.index == index;
        bool beyond = !queue_.empty();  // the next picture is already past the index
        if (due || beyond || ended_ || state_ != State::Ready) break;
        // The worker may be asleep because the queue was full, so it is woken before this thread
        // waits.
        changed_.notify_all();
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    lock.unlock();
    changed_.notify_all();
    return got;
}

void VideoStream::Work() {
    VideoDecoder decoder;
    if (!decoder.Open(path_)) {
        std::lock_guard lock(mutex_);
        state_ = State::Failed;
        error_ = decoder.error();
        return;
    }
    std::shared_ptr<AudioClip> sound;
    if (decoder.hasAudio()) {
        sound = decoder.DecodeAudio([this] {
            std::lock_guard lock(mutex_);
            return stop_;
        });
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        if (!sound) {
            std::lock_guard lock(mutex_);
            warnings_.push_back(decoder.error() + " The video plays without sound.");
        }
    }
    {
        // Set under one lock, so whoever sees Ready also finds the info and the sound.
        std::lock_guard lock(mutex_);
        info_ = Info{decoder.width(), decoder.height(), decoder.frameRate(), decoder.frameCount()};
        audio_ = std::move(sound);
        state_ = State::Ready;
    }
    changed_.notify_all();

    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || rewind_ || (!ended_ && queue_.size() < kAhead); });
        if (stop_) return;
        if (rewind_) {
            // Cleared before unlocking, so a Rewind that arrives during the decoder call is
            // handled on the next round.
            rewind_ = false;
            lock.unlock();
            bool ok = decoder.Rewind();
            lock.lock();
            if (!ok) {
                ended_ = true;
                warnings_.push_back(decoder.error());
            }
            continue;
        }
        int pass = pass_;
        // Decoding runs unlocked so that Take and the getters are not held up; only this thread
        // touches the decoder.
        lock.unlock();
        VideoFrame frame;
        bool ok = decoder.ReadFrame(frame);
        std::string error = ok ? std::string() : decoder.error();
        lock.lock();
        if (rewind_ || pass != pass_) continue;  // decoded for a pass that was dropped meanwhile
        if (ok) {
            queue_.push_back(std::move(frame));
        } else {
            ended_ = true;
            // An empty error ends the pictures without a warning.
            if (!error.empty()) warnings_.push_back(error);
        }
        changed_.notify_all();
    }
}

}  // namespace engine
