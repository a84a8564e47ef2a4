#pragma once
// Reads a video file with the ffmpeg libraries: its size, frame rate and frame count, its
// pictures one after another as RGBA, and its first sound track as a whole audio clip. Used by
// the video player on its worker thread and by tools; it knows nothing of the scene.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/video/video_frame.h"

namespace engine {

class AudioClip;

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False, with the reason in error(), when the file is missing, damaged or has no picture.
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const;
    const std::string& error() const { return error_; }

    int width() const { return width_; }
    int height() const { return height_; }
    double frameRate() const { return frameRate_; }
    int64_t frameCount() const { return frameCount_; }
    double duration() const;  // seconds: frameCount / frameRate
    bool hasAudio() const { return audioStream_ >= 0; }

    // The next picture. False at the end of the video; error() then tells whether the end came
    // from damaged data (non-empty) or from the last frame (empty).
    bool ReadFrame(VideoFrame& frame);
    // Back to the first frame.
    bool Rewind();

    // The whole first sound track as float samples (mono or stereo, at the track's rate);
    // null, with error() set, when there is none, it cannot be decoded, or `cancelled` says so.
    std::shared_ptr<AudioClip> DecodeAudio(const std::function<bool()>& cancelled = {});

private:
    struct Impl;
    bool Fail(const std::string& message);

    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::string error_;
    int width_ = 0;
    int height_ = 0;
    double frameRate_ = 0;
    int64_t frameCount_ = 0;
    int audioStream_ = -1;
};

}  // namespace engine
