#pragma once
// Writes the game's own video files: RGBA pictures encoded as MPEG-4 Visual, with an optional
// AAC sound track, in the container the file name asks for (.mp4, .mkv, .avi). The make_video
// tool and the tests make their clips with it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class VideoWriter {
public:
    struct Settings {
        int width = 320;   // even
        int height = 240;  // even
        int frameRate = 30;
        int quality = 2;          // MPEG-4 quantiser, 1 (best) to 31
        int audioSampleRate = 0;  // 0: no sound track
        int audioChannels = 2;
    };

    VideoWriter();
    ~VideoWriter();  // closes the file when still open
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    bool Open(const std::string& path, const Settings& settings);
    // One picture, width × height × 4 bytes, rows top first.
    bool WriteFrame(std::span<const uint8_t> rgba);
    // Interleaved float samples of the sound track, at any count per call.
    bool WriteAudio(std::span<const float> interleaved);
    // Flushes the encoders and finishes the file; false when anything failed on the way.
    bool Close();

    bool isOpen() const { return impl_ != nullptr; }
    int64_t framesWritten() const { return framesWritten_; }
    const std::string& error() const { return error_; }

private:
    struct Impl;
    bool Fail(const std::string& message);
    bool EncodeAudioFrame(bool last);

    std::unique_ptr<Impl> impl_;
    Settings settings_;
    std::string path_;
    std::string error_;
    int64_t framesWritten_ = 0;
};

}  // namespace engine
