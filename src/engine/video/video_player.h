#pragma once
// A scene component that plays a video file: prepare in the background (with a notice when
// ready, or an error notice), play, pause, stop, loop, and read the frame rate, frame count,
// current frame and time. Its clock follows the engine's game time. The current picture is kept
// as RGBA pixels, put on a texture for renderers and raw images, and handed to frame listeners;
// the sound track is played by an audio source the owner names.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/video/video_frame.h"

namespace engine {

class AudioClip;
class Texture2D;
class VideoModule;
class VideoStream;
class VideoTexture;

class VideoPlayer : public Component {
public:
    // A list of handlers; the token from Add removes one again.
    template <class... Args>
    class Event {
    public:
        using Handler = std::function<void(Args...)>;
        int Add(Handler handler) {
            handlers_.emplace_back(next_, std::move(handler));
            return next_++;
        }
        void Remove(int token) {
            std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
        }
        void Invoke(Args... args) const {
            auto handlers = handlers_;  // a handler may add or remove handlers
            for (auto& entry : handlers) entry.second(args...);
        }

    private:
        std::vector<std::pair<int, Handler>> handlers_;
        int next_ = 1;
    };

    VideoPlayer();
    VideoPlayer(const VideoPlayer& other);  // copies the settings, not the playing
    ~VideoPlayer() override;

    // A new path stops the player and drops what it prepared.
    const std::string& url() const { return url_; }
    void setUrl(std::string path);
    bool isLooping() const { return looping_; }
    void setLooping(bool looping) { looping_ = looping; }

    // The sound track plays on this source (none: the video plays without sound).
    void SetTargetAudioSource(AudioSource* source) { audioTarget_ = source; }
    AudioSource* targetAudioSource() const { return audioTarget_.get(); }

    // Opens the file on a worker thread; prepareCompleted follows in a later frame, or
    // errorReceived when the file cannot be played.
    void Prepare();
    bool isPrepared() const { return state_ == State::Prepared; }
    // Plays from the current time; an unprepared player prepares first and plays when ready.
    void Play();
    void Pause();
    // Stops, rewinds and releases the file; playing again prepares it again.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }

    double frameRate() const { return frameRate_; }
    int64_t frameCount() const { return frameCount_; }
    double length() const { return frameRate_ > 0 ? double(frameCount_) / frameRate_ : 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Index of the picture shown (-1 before the first) and the playback time in seconds.
    int64_t frame() const { return picture_.index; }
    double time() const { return time_; }
    const VideoFrame& currentFrame() const { return picture_; }
    // The picture shown, as a texture; null until the player is prepared.
    std::shared_ptr<Texture2D> texture() const;
    const std::shared_ptr<AudioClip>& audioClip() const { return audioClip_; }

    Event<VideoPlayer&> prepareCompleted;
    Event<VideoPlayer&> loopPointReached;  // the end of the video: it wraps when looping, else stops
    Event<VideoPlayer&, const std::string&> errorReceived;
    Event<VideoPlayer&, const VideoFrame&> frameReady;  // a new picture is shown

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VideoModule;
    enum class State { Idle, Preparing, Prepared };

    // Module steps: notices at the frame's start, the clock after the frame's updates.
    void Poll();
    void Advance(float deltaTime);
    void Show(int64_t index);
    void StartSound();
    void Release();

    std::string url_;
    bool looping_ = false;
    Ref<AudioSource> audioTarget_;

    State state_ = State::Idle;
    std::unique_ptr<VideoStream> stream_;
    bool playWhenPrepared_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    double frameRate_ = 0;
    int64_t frameCount_ = 0;
    int width_ = 0;
    int height_ = 0;
    VideoFrame picture_;
    std::unique_ptr<VideoTexture> texture_;
    std::shared_ptr<AudioClip> audioClip_;
    bool registered_ = false;
};

}  // namespace engine
