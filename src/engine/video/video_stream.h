#pragma once
// The worker behind a video player: a thread that opens the file, decodes its sound track, and
// then keeps a few pictures decoded ahead of playback. The main thread asks it for the picture
// due at a frame index and may wait briefly for it, so playback shows the same frames at the
// same engine times on every run, however fast the worker happens to be.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/video_frame.h"

namespace engine {

class AudioClip;

class VideoStream {
public:
    struct Info {
        int width = 0;
        int height = 0;
        double frameRate = 0;
        int64_t frameCount = 0;
    };
    enum class State { Preparing, Ready, Failed };

    explicit VideoStream(std::string path);
    ~VideoStream();  // stops and joins the worker
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    State state() const;
    std::string error() const;                 // once Failed
    Info info() const;                         // once Ready
    std::shared_ptr<AudioClip> audio() const;  // once Ready; null without a sound track

    // The latest picture with an index at most `index` that was not taken yet, waiting for the
    // worker up to `maxWaitSeconds` when it has not got that far. False when there is none.
    bool Take(int64_t index, VideoFrame& frame, double maxWaitSeconds);
    // Pictures start again from the first frame; those decoded before are dropped.
    void Rewind();
    // The worker has decoded the last picture (or stopped at damaged data).
    bool ended() const;
    // Problems the worker met since the last call. The main thread logs them, so log listeners
    // are only ever called from there.
    std::vector<std::string> TakeWarnings();

private:
    void Work();

    static constexpr size_t kAhead = 3;

    const std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Preparing;
    std::string error_;
    Info info_;
    std::shared_ptr<AudioClip> audio_;
    std::deque<VideoFrame> queue_;
    std::vector<std::string> warnings_;
    int pass_ = 0;  // raised by each rewind; pictures of older passes are stale
    bool rewind_ = false;
    bool ended_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace engine
