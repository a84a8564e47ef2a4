#pragma once
// The base of the off-screen image makers: a scene object made from a template that carries its
// own camera, renders what lies in front of that camera into a texture a few frames after it is
// created, and hands the texture on. The camera draws into its target render texture, so nothing
// of it reaches the screen; callers place a maker far from everything else (the badge screen puts
// it at (-5000, -5000, 0)), so the camera sees only the maker's own content. Each maker raises its
// own event when done and then destroys its own scene object.
//
// The capture does not make the frame wait for the drawing: the camera renders in the capture's
// frame step, and its pixels are read back and handed on at the end of that frame (PendingPixels),
// so the device draws the capture while the rest of the frame is worked out and drawn.
// A maker whose camera is on its own object and clears to a colour hands its render texture on
// to the next maker of the same size when it goes, so the target is not made again each time.
//
// The maker's content is world renderers and world-space canvases in front of its camera; the
// canvases whose camera is the maker's are drawn into the capture as well.
//
// The portrait (AmoebaSnapshotMaker), birth certificate (BirthCertificateMaker) and simple
// (SimpleImageMaker) makers derive from this base.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"

class OffscreenImageMaker : public engine::Component {
public:
    // Capture with an alpha channel (set on the template).
    bool useAlpha = true;
    // The last capture; null until the capture.
    std::shared_ptr<engine::Texture2D> capturedTexture;
    // The camera on the maker's object or its nearest ancestor that has one, found at creation;
    // its target render texture sets the capture's size.
    engine::Ref<engine::Camera> cam;
    // Frames left before the capture is armed; negative when idle.
    int captureFramesRemain = 0;
    // The capture runs in the next frame step.
    bool captureOnFrame = false;

    void Awake() override;
    // The base frame step: counts down, arms the capture, captures; hands the capture on once
    // its pixels are read back.
    void Update() override;
    void OnDestroy() override;

    // Renders the camera once into its target and asks for its pixels; at the end of the frame
    // they go to OnImageCaptured as a new texture. Null is handed on at once when nothing could
    // be drawn.
    void PerformCapture();
    // A capture has been rendered and its pixels are not handed on yet.
    bool capturePending() const { return pendingPixels_ != nullptr; }
    // Drops the targets kept for later makers; the next ones make their own.
    static void ForgetSparedTargets();

protected:
    virtual void OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) = 0;
    // Removes the maker's scene object at the end of the frame.
    void DestroyMaker();

private:
    void DrawOwnCanvases(engine::Camera& camera);
    void HandOn(std::shared_ptr<engine::Texture2D> texture);
    engine::Routine HandOnAtFrameEnd();
    // Hands the rendered capture on, its pixels read back (waiting for the device if need be).
    void HandOnRead();
    bool OwnsTarget() const;

    std::unique_ptr<engine::PendingPixels> pendingPixels_;
};
