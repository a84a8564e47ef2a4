/*
 * Plays a video on the game's clock. Prepare opens a VideoStream, Poll waits for it to be ready
 * and takes over its data, and Advance adds the frame time to time_ and works out which picture is
 * due. Show fetches that picture, and only one with a higher index than the current picture_.
 * Stop, and with it OnDisable and setUrl, drops the stream and returns to Idle. Events run
 * handlers that may call back into the player, so state is settled before they are raised and
 * checked again afterwards.
 */
#include "engine/video/video_player.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/video/video_module.h"
#include "engine/video/video_stream.h"
#include "engine/video/video_texture.h"

namespace engine {

namespace {

// How long the main thread waits for the worker to reach a picture that is due. The worker is
// normally frames ahead; the wait keeps the shown frame a function of the clock alone.
constexpr double kMaxWaitSeconds = 0.25;

// Null once the engine is gone, which a player destroyed late has to cope with.
VideoModule* Module() {
    return Engine::HasInstance() ? Engine::Instance().GetModule<VideoModule>() : nullptr;
}

}  // namespace

VideoPlayer::VideoPlayer() = default;

// Only the settings are copied. The copy starts idle and unregistered, with no stream or picture
// of its own.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other), url_(other.url_), looping_(other.looping_), audioTarget_(other.audioTarget_) {}

VideoPlayer::~VideoPlayer() {
    if (registered_)
        if (VideoModule* module = Module()) module->Remove(*this);
}

void VideoPlayer::setUrl(std::string path) {
    if (path == url_) return;
    Stop();
    url_ = std::move(path);
}

void VideoPlayer::Prepare() {
    if (state_ != State::Idle) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Video player " + name() + " is switched off and cannot prepare.");
        return;
    }
    if (url_.empty()) {
        std::string error = "Video player " + name() + " has no video file to play.";
        Log::Error(error);
        errorReceived.Invoke(*this, error);
        return;
    }
    stream_ = std::make_unique<VideoStream>(url_);
    state_ = State::Preparing;
}

void VideoPlayer::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Video player " + name() + " is switched off and cannot play.");
        return;
    }
    if (state_ != State::Prepared) {
        // The wish is remembered, and Poll calls Play again once the stream is ready. While it is
        // still preparing, Prepare does nothing.
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    if (playing_) return;
    bool resume = paused_;
    playing_ = true;
    paused_ = false;
    if (!resume && time_ >= length()) {
        // Played to its end: start over.
        time_ = 0;
        stream_->Rewind();
        // Show skips indices that are not above the current one, so without this reset picture 0
        // would not appear again.
        picture_.index = -1;
        Show(0);
    }
    StartSound();
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    // The source may have been given another clip meanwhile; that one is left alone.
    if (AudioSource* sound = audioTarget_.get(); sound && audioClip_ && sound->clip() == audioClip_)
        sound->Pause();
}

void VideoPlayer::Stop() {
    // Must come before Release, which drops audioClip_ and with it the means to recognise the
    // sound.
    if (AudioSource* sound = audioTarget_.get(); sound && audioClip_ && sound->clip() == audioClip_)
        sound->Stop();
    playing_ = false;
    paused_ = false;
    playWhenPrepared_ = false;
    time_ = 0;
    Release();
}

std::shared_ptr<Texture2D> VideoPlayer::texture() const {
    return texture_ ? texture_->texture() : nullptr;
}

void VideoPlayer::Release() {
    stream_.reset();
    state_ = State::Idle;
    picture_ = VideoFrame{};
    texture_.reset();
    audioClip_.reset();
}

void VideoPlayer::OnEnable() {
    if (registered_) return;
    Engine::Instance().RequireModule<VideoModule>().Add(*this);
    registered_ = true;
}

void VideoPlayer::OnDisable() {
    Stop();
    if (!registered_) return;
    if (VideoModule* module = Module()) module->Remove(*this);
    registered_ = false;
}

void VideoPlayer::Poll() {
    if (stream_)
        for (const std::string& warning : stream_->TakeWarnings()) Log::Warning(warning);
    if (state_ != State::Preparing || !stream_) return;
    switch (stream_->state()) {
        case VideoStream::State::Preparing:
            return;
        case VideoStream::State::Failed: {
            // Copied first, because Stop destroys the stream that holds it.
            std::string error = stream_->error();
            Stop();
            Log::Error(error);
            errorReceived.Invoke(*this, error);
            return;
        }
        case VideoStream::State::Ready:
            break;
    }
    VideoStream::Info info = stream_->info();
    width_ = info.width;
    height_ = info.height;
    frameRate_ = info.frameRate;
    frameCount_ = info.frameCount;
    audioClip_ = stream_->audio();
    state_ = State::Prepared;
    // Shown before the notice goes out, so a handler can already find the first picture in
    // texture().
    Show(0);
    prepareCompleted.Invoke(*this);
    // The handler may have stopped the player, in which case there is nothing left to play.
    if (playWhenPrepared_ && state_ == State::Prepared) {
        playWhenPrepared_ = false;
        Play();
    }
}

void VideoPlayer::Advance(float deltaTime) {
    if (!playing_ || state_ != State::Prepared) return;
    time_ += double(deltaTime);
    // The small addition catches rounding errors in the summed time: at 30 frames a second,
    // 0.0999999999 s gives 2.999999997 and would otherwise floor to 2 instead of 3.
    auto due = [&] { return int64_t(std::floor(time_ * frameRate_ + 1e-6)); };
    int64_t index = due();
    // With an unknown frame count only the stream can tell that the end has come.
    bool atEnd = frameCount_ > 0 ? index >= frameCount_ : stream_->ended();
    if (atEnd) {
        if (!looping_) {
            Show(frameCount_ - 1);
            time_ = length();
            playing_ = false;
            loopPointReached.Invoke(*this);
            return;
        }
        double total = length();
        // The overshoot is kept so that loops do not drift: with a length of 10 s, 10.02 becomes
        // 0.02.
        time_ = total > 0 ? std::fmod(time_, total) : 0;
        index = due();
        stream_->Rewind();
        picture_.index = -1;
        StartSound();
        loopPointReached.Invoke(*this);
        if (!playing_ || state_ != State::Prepared) return;
    }
    Show(index);
}

void VideoPlayer::Show(int64_t index) {
    // A game running faster than the video asks for the same index several times; the texture is
    // uploaded only once.
    if (!stream_ || index <= picture_.index) return;
    VideoFrame next;
    // When the picture does not come in time the old one stays, and as its index is unchanged the
    // next call tries again.
    if (!stream_->Take(index, next, kMaxWaitSeconds)) return;
    picture_ = std::move(next);
    if (!texture_) texture_ = std::make_unique<VideoTexture>();
    texture_->Upload(picture_);
    frameReady.Invoke(*this, picture_);
}

void VideoPlayer::StartSound() {
    AudioSource* sound = audioTarget_.get();
    if (!sound || !audioClip_) return;
    sound->setClip(audioClip_);
    // Looping is left to Advance, which restarts sound and picture together.
    sound->setLoop(false);
    sound->setTime(float(time_));
    if (!sound->isPlaying()) sound->Play();
}

}  // namespace engine
