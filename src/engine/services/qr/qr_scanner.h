#pragma once
// The QR decoder on the camera: once started it reads each new camera picture; when it finds a
// code it sets its two decoding flags and raises `scanFinished` with the text. While either flag
// is set it reports nothing more, until the flags are cleared.

#include <string>

#include "engine/services/qr/camera_feed.h"
#include "engine/services/service_event.h"

namespace engine {

class QrScanner {
public:
    explicit QrScanner(CameraFeed& camera) : camera_(camera) {}

    void StartDecoding();
    void StopDecoding();
    bool isDecoding() const { return decoding_; }

    bool decodeCompleted = false;  // a code was read
    bool resultReported = false;   // its text went out with scanFinished
    void ClearDecodingFlags() { decodeCompleted = resultReported = false; }

    ServiceEvent<const std::string&> scanFinished;
    CameraFeed& camera() { return camera_; }

    // Reads the newest camera picture; the services module calls it every frame.
    void Update();

private:
    CameraFeed& camera_;
    bool decoding_ = false;
};

}  // namespace engine
