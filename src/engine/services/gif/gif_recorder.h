#pragma once
// Records the last seconds of the game as GIF frames: frames are taken at a set rate, downscaled
// to a set width and kept in a ring buffer of the maximum duration, so a long recording keeps
// its end. A paused recording continues where it stopped; a stopped one stays as the last
// recording until the next start.

#include <cstddef>
#include <deque>

#include "engine/services/rgba_image.h"

namespace engine {

class GifRecorder {
public:
    struct Settings {
        float maxDurationSeconds = 10.0f;
        int framesPerSecond = 15;
        int width = 320;  // frames are downscaled to this width (never enlarged)
    };
    enum class State { Idle, Recording, Paused };

    GifRecorder();
    explicit GifRecorder(Settings settings);

    // A fresh recording, or the paused one continued.
    void Start();
    void Pause();
    void Stop();
    State state() const { return state_; }
    bool isRecording() const { return state_ == State::Recording; }

    // Whether a frame taken at `now` (seconds) would be kept.
    bool FrameDue(double now) const;
    // Keeps the frame when recording and due; false otherwise.
    bool AddFrame(const RgbaImage& frame, double now);

    // The recording in progress, or the last one.
    const std::deque<RgbaImage>& frames() const { return frames_; }
    size_t capacity() const;
    int frameDelayCentiseconds() const;
    const Settings& settings() const { return settings_; }

private:
    Settings settings_;
    State state_ = State::Idle;
    std::deque<RgbaImage> frames_;
    double lastFrameTime_ = 0;
    bool haveLastFrame_ = false;
};

}  // namespace engine
