#pragma once
// The GIF capture service the game records with: recording control, a render-this-frame flag
// the frame capture reads, a live preview while recording and playback of the last recording,
// and sharing the last recording with its three notices.

#include <cstdint>
#include <string>

#include "engine/services/rgba_image.h"
#include "engine/services/service_event.h"

namespace engine {

enum class GifCaptureMethod { Blit = 0, Screen = 1, Render = 2 };
enum class GifShareNetwork { Native = 0, Twitter = 1, Messenger = 2, Messages = 3, Mail = 4 };

const char* ToString(GifShareNetwork network);

struct GifShareConfig {
    std::string fallbackImagePath;  // shared when there is no recording
    std::string link;               // the share address, as the game made it
};

class GifCapture {
public:
    virtual ~GifCapture() = default;

    virtual void StartService() = 0;
    virtual void SetCaptureMethod(GifCaptureMethod method) = 0;
    // A picture laid over the last frame of every shared GIF.
    virtual void SetDefaultLastFrameOverlay(const std::string& imagePath) = 0;

    // Starts a fresh recording, or continues a paused one.
    virtual void StartRecording() = 0;
    virtual void PauseRecording() = 0;
    virtual void StopRecording() = 0;
    virtual bool isRecording() const = 0;
    virtual bool isPaused() const = 0;
    // Set while a frame is wanted for the recording; the frame capture reads it.
    bool renderThisFrame = false;

    virtual void SetShareText(const std::string& text) = 0;
    virtual void Share(GifShareNetwork network, const GifShareConfig& config) = 0;
    ServiceEvent<> shareCompleted;
    ServiceEvent<> shareDismissed;
    ServiceEvent<> sharePossiblyCompleted;

    // The newest frame while recording, else the playing frame of the last recording; null
    // when there is nothing to show.
    virtual const RgbaImage* previewImage() const = 0;
    // Changes whenever previewImage() shows another picture.
    virtual uint64_t previewVersion() const = 0;
    virtual void StartPlayback() = 0;
    virtual void StopPlayback() = 0;
    virtual bool hasRecording() const = 0;

    // A frame of the game from the frame capture, taken at `time` (unscaled seconds).
    virtual void SubmitFrame(const RgbaImage& frame, double time) = 0;
    // Per-frame step: playback and the render-this-frame flag.
    virtual void Update(double time) = 0;
};

}  // namespace engine
