#pragma once
// The desktop's GIF capture: frames from the frame capture go into a GifRecorder; sharing
// encodes the last recording with giflib (the overlay laid over an extra last frame) and puts it
// in the share outbox with the share text and link. The outbox is the desktop's share sheet:
// a general (Native) share that reached it counts as completed; a share meant for a named
// network (Twitter, Messenger, Messages, Mail) was not posted there, so it counts only as
// possibly completed; a share that could not be written is dismissed.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/gif/gif_capture.h"
#include "engine/services/gif/gif_recorder.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/share/share_sheet.h"

namespace engine {

class LocalGifCapture : public GifCapture {
public:
    LocalGifCapture(MainThreadQueue& queue, ShareSheet& shareSheet, GifRecorder::Settings settings = {});

    void StartService() override;
    void SetCaptureMethod(GifCaptureMethod method) override { method_ = method; }
    GifCaptureMethod captureMethod() const { return method_; }
    void SetDefaultLastFrameOverlay(const std::string& imagePath) override;

    void StartRecording() override;
    void PauseRecording() override;
    void StopRecording() override;
    bool isRecording() const override { return recorder_.isRecording(); }
    bool isPaused() const override { return recorder_.state() == GifRecorder::State::Paused; }

    void SetShareText(const std::string& text) override { shareText_ = text; }
    void Share(GifShareNetwork network, const GifShareConfig& config) override;

    const RgbaImage* previewImage() const override;
    uint64_t previewVersion() const override { return previewVersion_; }
    void StartPlayback() override;
    void StopPlayback() override { playing_ = false; }
    bool hasRecording() const override { return !recorder_.frames().empty(); }

    void SubmitFrame(const RgbaImage& frame, double time) override;
    void Update(double time) override;

    // Where frames come from when the services module pulls one at the end of a frame (the
    // renderer's frame capture); unset, frames only arrive through SubmitFrame.
    using FrameSource = std::function<std::optional<RgbaImage>()>;
    void SetFrameSource(FrameSource source) { frameSource_ = std::move(source); }
    // Pulls a frame from the source when one is wanted; the services module calls it.
    void CaptureFromSource(double time);

    const GifRecorder& recorder() const { return recorder_; }
    // The GIF bytes of the last recording as shared (with the overlay frame).
    std::vector<uint8_t> EncodeLastRecording(std::string* error = nullptr) const;

private:
    void DismissLater();

    MainThreadQueue& queue_;
    ShareSheet& shareSheet_;
    GifRecorder recorder_;
    GifCaptureMethod method_ = GifCaptureMethod::Blit;
    std::optional<RgbaImage> overlay_;
    std::string shareText_;
    FrameSource frameSource_;
    bool started_ = false;
    bool playing_ = false;
    double playStart_ = 0;
    double now_ = 0;
    size_t playFrame_ = 0;
    uint64_t previewVersion_ = 0;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace engine
