#pragma once
// The frame's drawing step (order 200): at LateFrame it draws every enabled camera in depth
// order, then the ScreenDraw submissions over the screen, then shows the frame (window) or
// finishes it (headless). The finished frame can be read back for photos, GIF frames and
// screenshots until the next frame starts.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/texture_2d.h"

namespace engine {

class Camera;
class DrawList;
struct RenderView;
class Light;
class Renderer;

class RenderModule final : public EngineModule {
public:
    RenderModule();
    ~RenderModule() override;
    int Order() const override { return 200; }
    void FrameBegin() override;
    void LateFrame() override;
    // Makes draws ahead (draw_warm_up.h) when the frame, drawn, took little of this thread.
    void AfterFrame() override;

    // The module of the running engine (made when missing).
    static RenderModule& Get();

    // Draws one frame now without stepping the engine (cameras, overlay, present).
    void RenderFrame();
    // The last finished frame as a CPU texture (RGB24 or RGBA32); null without a device.
    std::shared_ptr<Texture2D> CaptureFrame(TextureFormat format = TextureFormat::RGB24) const;
    // Writes the last finished frame as PNG (atomically); false and a logged error on failure.
    bool SaveScreenshot(const std::string& path) const;

    int64_t framesRendered() const { return framesRendered_; }

    // Off: frames step as usual but are not drawn (a headless run that keeps only its last frame).
    // Explicit renders (RenderFrame, Camera::Render) still draw.
    bool drawing() const { return drawing_; }
    void setDrawing(bool on) { drawing_ = on; }

    // Registration of switched-on renderers and cameras (they call these themselves).
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Light& light);
    void Unregister(Light& light);
    std::vector<Renderer*> renderers() const;
    std::vector<Light*> lights() const;    // switched on, in the order they were switched on
    std::vector<Camera*> cameras() const;  // in depth order, then registration order

    // Draws one camera (the module's frame and Camera::Render use it).
    void RenderCamera(Camera& camera);
    // The renderers that this camera would draw now, in the order it draws them (a renderer of
    // several draws where its first one is). The frame's own lists are left as they are.
    std::vector<Renderer*> DrawingOrder(Camera& camera) const;

private:
    // Each camera's draw list, kept from frame to frame so that what did not change is reused.
    struct CameraList {
        Ref<Camera> camera;
        std::unique_ptr<DrawList> list;
        // Of a camera that keeps an unchanged picture: what its last drawn picture was drawn from,
        // and its target's stamp just after (0: no picture kept).
        uint64_t pictureKey = 0;
        uint64_t targetStamp = 0;
    };
    CameraList& ListFor(Camera& camera);
    // Adds what each live renderer the camera sees draws to the camera's list.
    void CollectRenderers(Camera& camera, DrawList& list, const RenderView& view);
    std::vector<CameraList> lists_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Renderer*> collecting_;   // the live renderers of the camera being drawn, kept room
    uint64_t layersSeen_ = ~uint64_t(0);  // the objects' layer change count the renderers have seen
    std::vector<Renderer*> keptOut_;      // of the camera being drawn: parts kept to other cameras
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    // Hands the first directional light to the shaders as the frame's light.
    void SetFrameLight();
    int64_t framesRendered_ = 0;
    bool drawing_ = true;
    double frameStartCpu_ = -1;  // this thread's CPU seconds as the frame began
};

}  // namespace engine
