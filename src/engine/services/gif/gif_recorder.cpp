#include "engine/services/gif/gif_recorder.h"

#include <algorithm>
#include <cmath>

namespace engine {

GifRecorder::GifRecorder() : GifRecorder(Settings{}) {}

GifRecorder::GifRecorder(Settings settings) : settings_(settings) {
    settings_.framesPerSecond = std::clamp(settings_.framesPerSecond, 1, 100);
    settings_.maxDurationSeconds = std::max(settings_.maxDurationSeconds, 0.1f);
}

void GifRecorder::Start() {
    if (state_ != State::Paused) frames_.clear();
    state_ = State::Recording;
    haveLastFrame_ = false;  // after a pause the next frame is taken at once
}

void GifRecorder::Pause() {
    if (state_ == State::Recording) state_ = State::Paused;
}

void GifRecorder::Stop() {
    state_ = State::Idle;
}

size_t GifRecorder::capacity() const {
    return size_t(std::ceil(double(settings_.maxDurationSeconds) * settings_.framesPerSecond));
}

int GifRecorder::frameDelayCentiseconds() const {
    return std::max(2, int(std::lround(100.0 / settings_.framesPerSecond)));
}

bool GifRecorder::FrameDue(double now) const {
    if (state_ != State::Recording) return false;
    if (!haveLastFrame_) return true;
    // A little slack, so frames that arrive at the display rate are not skipped by rounding.
    double interval = 1.0 / settings_.framesPerSecond;
    return now - lastFrameTime_ >= interval * 0.95;
}

bool GifRecorder::AddFrame(const RgbaImage& frame, double now) {
    if (!FrameDue(now) || frame.empty()) return false;
    RgbaImage scaled = frame.DownscaledToWidth(settings_.width);
    // Frames of another size (the window was resized) start the ring afresh: a GIF has one size.
    if (!frames_.empty() &&
        (frames_.back().width() != scaled.width() || frames_.back().height() != scaled.height()))
        frames_.clear();
    frames_.push_back(std::move(scaled));
    while (frames_.size() > capacity()) frames_.pop_front();
    lastFrameTime_ = now;
    haveLastFrame_ = true;
    return true;
}

}  // namespace engine
