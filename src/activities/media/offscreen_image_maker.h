#pragma once
// The base of the off-screen image makers: a scene object made from a template that carries its
// own camera, renders what lies in front of that camera into a texture a few frames after it is
// created, and hands the texture on. The camera draws into its target render texture, so nothing
// of it reaches the screen; callers place a maker far from everything else (the badge screen puts
// it at (-5000, -5000, 0)), so the camera sees only the maker's own content. Each maker raises its
// own event when done and then destroys its own scene object.
//
// The maker's content is world renderers and world-space canvases in front of its camera; the
// canvases whose camera is the maker's are drawn into the capture as well.
//
// The portrait (AmoebaSnapshotMaker), birth certificate (BirthCertificateMaker) and simple
// (SimpleImageMaker) makers derive from this base.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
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
    // The base frame step: counts down, arms the capture, captures.
    void Update() override;

    // Renders the camera once into its target and copies the target into a new texture, then
    // hands it to OnImageCaptured (null when nothing could be drawn).
    void PerformCapture();

protected:
    virtual void OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) = 0;
    // Removes the maker's scene object at the end of the frame.
    void DestroyMaker();

private:
    void DrawOwnCanvases(engine::Camera& camera);
};
