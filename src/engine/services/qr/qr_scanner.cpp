/*
 * Passes new camera pictures to the decoder and raises the first text found, at most one per
 * picture.
 */
#include "engine/services/qr/qr_scanner.h"

#include "engine/core/log.h"
#include "engine/services/qr/qr_code.h"

namespace engine {

void QrScanner::StartDecoding() {
    decoding_ = true;
    camera_.Play();
}

void QrScanner::StopDecoding() {
    decoding_ = false;
    camera_.Stop();
}

void QrScanner::Update() {
    if (!decoding_ || !camera_.isPlaying()) return;
    auto frame = camera_.TakeNewFrame();
    // The picture has already been taken from the camera, so one that comes while a flag is set is
    // dropped.
    if (!frame || decodeCompleted || resultReported) return;
    auto texts = QrCode::Decode(*frame);
    if (texts.empty()) {
        Log::Info("No QR code was found in the camera picture");
        return;
    }
    // Set before raising, so a handler can clear the flags and let scanning go on.
    decodeCompleted = true;
    resultReported = true;
    scanFinished.Raise(texts.front());
}

}  // namespace engine
