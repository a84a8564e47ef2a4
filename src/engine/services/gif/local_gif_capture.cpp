/*
 * Feeds game frames into a recorder, shows them as a live or looping preview, and shares them as
 * an encoded GIF. Update runs with the current time and sets renderThisFrame when the recorder
 * wants a frame; the frame then comes in through CaptureFromSource or SubmitFrame. Changes of the
 * preview raise previewVersion_, so a viewer can tell when to fetch the picture again. Share
 * encodes the frames, hands them to the share sheet and turns the outcome into one of three
 * events.
 */
#include "engine/services/gif/local_gif_capture.h"

#include <cmath>
#include <cstdio>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/gif/gif_encoder.h"
#include "engine/services/image_file.h"

namespace engine {

const char* ToString(GifShareNetwork network) {
    switch (network) {
        case GifShareNetwork::Native:
            return "Native";
        case GifShareNetwork::Twitter:
            return "Twitter";
        case GifShareNetwork::Messenger:
            return "Messenger";
        case GifShareNetwork::Messages:
            return "Messages";
        case GifShareNetwork::Mail:
            return "Mail";
    }
    return "Unknown";
}

LocalGifCapture::LocalGifCapture(MainThreadQueue& queue, ShareSheet& shareSheet,
                                 GifRecorder::Settings settings)
    : queue_(queue), shareSheet_(shareSheet), recorder_(settings) {}

// Raises the dismissal from the queue, so it does not fire while the caller is still inside Share.
// The weak pointer tells the queued work whether this object still exists; that check holds as
// long as the object is destroyed on the thread that runs the queue.
void LocalGifCapture::DismissLater() {
    std::weak_ptr<int> life = lifetime_;
    queue_.Post([this, life] {
        if (!life.expired()) shareDismissed.Raise();
    });
}

void LocalGifCapture::StartService() {
    started_ = true;
    char seconds[32];
    // %g drops trailing zeros: the default 10.0f is logged as "10", where std::to_string would
    // give "10.000000".
    std::snprintf(seconds, sizeof(seconds), "%g", double(recorder_.settings().maxDurationSeconds));
    Log::Info("GIF capture started: " + std::to_string(recorder_.settings().framesPerSecond) +
              " frames a second, " + std::to_string(recorder_.settings().width) + " pixels wide, at most " +
              seconds + " s");
}

void LocalGifCapture::SetDefaultLastFrameOverlay(const std::string& imagePath) {
    // A failed load also drops an overlay set earlier, because the empty result is assigned before
    // the check.
    overlay_ = ImageFile::Load(imagePath);
    if (!overlay_)
        Log::Warning("The GIF overlay " + imagePath + " could not be loaded; GIFs are shared without it");
}

void LocalGifCapture::StartRecording() {
    if (!started_) Log::Warning("GIF recording started before the capture service was started");
    // Playback ends here, so the preview does not go on looping once the new recording stops.
    playing_ = false;
    recorder_.Start();
    ++previewVersion_;
}

void LocalGifCapture::PauseRecording() {
    recorder_.Pause();
    // Cleared by hand because Update sets the flag only while recording; otherwise a true left
    // from the last Update would stay.
    renderThisFrame = false;
}

void LocalGifCapture::StopRecording() {
    recorder_.Stop();
    renderThisFrame = false;
}

void LocalGifCapture::SubmitFrame(const RgbaImage& frame, double time) {
    if (recorder_.AddFrame(frame, time)) ++previewVersion_;
}

void LocalGifCapture::CaptureFromSource(double time) {
    // The due check comes before the source is called, so no frame is pulled that the recorder
    // would turn down.
    if (!frameSource_ || !recorder_.FrameDue(time)) return;
    if (auto frame = frameSource_()) SubmitFrame(*frame, time);
}

void LocalGifCapture::Update(double time) {
    now_ = time;
    if (recorder_.isRecording()) renderThisFrame = recorder_.FrameDue(time);
    if (playing_ && hasRecording()) {
        // Elapsed time picks the looping frame: 1.5 s at 15 frames a second gives floor(22.5) =
        // 22, and with 20 frames kept that wraps to frame 2. A time earlier than playStart_ counts
        // as 0, which keeps the conversion to size_t in range.
        double elapsed = std::max(0.0, time - playStart_);
        size_t frame =
            size_t(std::floor(elapsed * recorder_.settings().framesPerSecond)) % recorder_.frames().size();
        if (frame != playFrame_) ++previewVersion_;
        playFrame_ = frame;
    }
}

void LocalGifCapture::StartPlayback() {
    playing_ = hasRecording();
    // Playback counts from the time of the last Update, as this call gets no time of its own.
    playStart_ = now_;
    playFrame_ = 0;
    ++previewVersion_;
}

const RgbaImage* LocalGifCapture::previewImage() const {
    const auto& frames = recorder_.frames();
    if (frames.empty()) return nullptr;
    // While recording or paused the newest frame is shown, even if playback was started; when
    // idle, the playing frame or else the first.
    if (recorder_.state() != GifRecorder::State::Idle) return &frames.back();
    if (playing_) return &frames[playFrame_ % frames.size()];
    return &frames.front();
}

std::vector<uint8_t> LocalGifCapture::EncodeLastRecording(std::string* error) const {
    std::vector<RgbaImage> frames(recorder_.frames().begin(), recorder_.frames().end());
    if (!frames.empty() && overlay_) {
        // The overlay goes on a copy that is appended, so the plain last frame stays and 30
        // recorded frames become 31. The recorder's own frames are untouched.
        RgbaImage last = frames.back();
        last.BlendOver(*overlay_);
        frames.push_back(std::move(last));
    }
    return GifEncoder::Encode(frames, recorder_.frameDelayCentiseconds(), error);
}

void LocalGifCapture::Share(GifShareNetwork network, const GifShareConfig& config) {
    ShareRequest request;
    request.text = shareText_;
    if (!config.link.empty()) request.text += (request.text.empty() ? "" : "\n") + config.link;
    request.contentDescription = "AnimatedGIF";
    if (hasRecording()) {
        std::string error;
        request.fileBytes = EncodeLastRecording(&error);
        request.fileName = "zindelo.gif";
        // Empty bytes are the sign of failure here; the share sheet is then not called and the
        // share ends as dismissed.
        if (request.fileBytes.empty()) {
            Log::Error("The GIF could not be encoded for sharing: " + error);
            DismissLater();
            return;
        }
    } else if (!config.fallbackImagePath.empty() && Files::FileExists(config.fallbackImagePath)) {
        request.imagePath = config.fallbackImagePath;
    } else {
        Log::Error("There is no GIF recording to share");
        DismissLater();
        return;
    }
    std::weak_ptr<int> life = lifetime_;
    shareSheet_.Share(std::move(request), [this, life, network](const ShareOutcome& outcome) {
        // The outcome may arrive after this object is gone, so nothing of it is touched before
        // this check.
        if (life.expired()) return;
        if (outcome.result != ShareResult::Completed) {
            shareDismissed.Raise();
        } else if (network == GifShareNetwork::Native) {
            shareCompleted.Raise();
        } else {
            Log::Info(std::string("The GIF meant for ") + ToString(network) + " is in the share outbox at " +
                      outcome.location + "; the desktop build posts nothing to " + ToString(network));
            sharePossiblyCompleted.Raise();
        }
    });
}

}  // namespace engine
