#include "activities/media/offscreen_image_maker.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/render/graphics.h"
#include "engine/render/render_device.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_draw.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_module.h"

namespace {

// Targets left by makers that went, for the next makers of the same size.
constexpr size_t kSparedTargetsKept = 4;

std::vector<std::shared_ptr<engine::RenderTexture>>& SparedTargets() {
    static std::vector<std::shared_ptr<engine::RenderTexture>> targets;
    return targets;
}

}  // namespace

void OffscreenImageMaker::ForgetSparedTargets() {
    SparedTargets().clear();
}

void OffscreenImageMaker::Awake() {
    engine::Camera* camera = GetComponentInParent<engine::Camera>(true);
    cam = camera;
    // The maker's camera draws only when the maker captures, never with the frame's cameras.
    if (camera) camera->setEnabled(false);
    if (!OwnsTarget()) return;
    auto& spared = SparedTargets();
    const engine::RenderTexture& fresh = *camera->targetTexture;
    for (auto it = spared.begin(); it != spared.end(); ++it) {
        engine::RenderTexture& old = **it;
        if (old.isDestroyed() || old.width() != fresh.width() || old.height() != fresh.height() ||
            old.depthBits() != fresh.depthBits())
            continue;
        camera->targetTexture = *it;
        spared.erase(it);
        return;
    }
}

void OffscreenImageMaker::OnDestroy() {
    pendingPixels_.reset();
    if (!OwnsTarget() || cam->targetTexture->isDestroyed()) return;
    auto& spared = SparedTargets();
    if (spared.size() >= kSparedTargetsKept) spared.erase(spared.begin());
    spared.push_back(cam->targetTexture);
    cam->targetTexture.reset();
}

// The camera is the maker's own and clears its whole target on each render, so nothing of an
// earlier maker's picture can stay in a target handed on.
bool OffscreenImageMaker::OwnsTarget() const {
    const engine::Camera* camera = cam.get();
    return camera && camera->targetTexture && &camera->gameObject() == &gameObject() &&
           camera->clearFlags == engine::CameraClearFlags::SolidColor;
}

void OffscreenImageMaker::Update() {
    // A capture whose frame end passed without handing it on (the maker was switched off then).
    if (pendingPixels_) {
        HandOnRead();
        return;
    }
    if (captureOnFrame) {
        PerformCapture();
        return;
    }
    if (captureFramesRemain >= 0) {
        --captureFramesRemain;
        if (captureFramesRemain < 0) captureOnFrame = true;
    }
}

void OffscreenImageMaker::PerformCapture() {
    captureOnFrame = false;
    captureFramesRemain = -1;
    engine::Camera* camera = cam.get();
    if (camera && camera->targetTexture && engine::RenderDevice::IsOpen()) {
        engine::RenderTargetScope scope(camera->targetTexture.get());
        camera->Render();
        DrawOwnCanvases(*camera);
        pendingPixels_ = camera->targetTexture->ReadLater(useAlpha ? engine::TextureFormat::RGBA32
                                                                   : engine::TextureFormat::RGB24);
        if (pendingPixels_) {
            // The device draws the capture while the frame's other work goes on.
            if (gameObject().activeInHierarchy() && enabled()) {
                StartRoutine(HandOnAtFrameEnd());
                return;
            }
            HandOnRead();
            return;
        }
    }
    HandOn(nullptr);
}

engine::Routine OffscreenImageMaker::HandOnAtFrameEnd() {
    co_await engine::EndOfFrame{};
    if (pendingPixels_) HandOnRead();
}

void OffscreenImageMaker::HandOnRead() {
    std::shared_ptr<engine::Texture2D> texture = pendingPixels_->Take();
    pendingPixels_.reset();
    HandOn(std::move(texture));
}

void OffscreenImageMaker::HandOn(std::shared_ptr<engine::Texture2D> texture) {
    capturedTexture = texture;
    OnImageCaptured(std::move(texture));
}

void OffscreenImageMaker::DestroyMaker() {
    engine::Destroy(gameObject());
}

// The world-space canvases under the maker that its camera sees are drawn into the camera's
// target, with the camera's view, over what the camera rendered.
void OffscreenImageMaker::DrawOwnCanvases(engine::Camera& camera) {
    engine::ui::UiModule* module = engine::ui::UiModule::Find();
    if (!module) return;
    // Whatever the frame has asked to draw over the screen so far stays for the screen.
    if (engine::ScreenDraw::pendingCount() > 0) return;
    engine::ScreenDrawState state;
    state.viewProjection = camera.viewProjection();
    engine::ui::UiMesh mesh;
    std::vector<engine::ScreenVertex> vertices;
    for (engine::ui::Canvas* canvas : module->SortedCanvases()) {
        engine::ui::Canvas& root = canvas->rootCanvas();
        if (root.renderMode() != engine::ui::RenderMode::WorldSpace || root.worldCamera.get() != &camera)
            continue;
        if (!canvas->transform().IsChildOf(transform()) || !canvas->isActiveAndEnabled()) continue;
        for (const engine::ui::UiModule::DrawItem& item : module->CollectDrawItems(*canvas)) {
            if (item.kind != engine::ui::UiModule::DrawItem::Kind::Graphic) continue;
            engine::ui::Graphic& graphic = *item.graphic;
            const engine::Color tint = graphic.tint();
            if (tint.a * item.alpha * graphic.color().a <= 0.0f) continue;
            mesh.Clear();
            graphic.PopulateMesh(mesh);
            if (mesh.indices.empty()) continue;
            const engine::Matrix4x4& m = graphic.transform().localToWorldMatrix();
            vertices.clear();
            for (const engine::ui::UiVertex& v : mesh.vertices) {
                const engine::Vector4 p = m * engine::Vector4(v.position, 0.0f, 1.0f);
                const engine::Color c(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b,
                                      v.color.a * tint.a * item.alpha);
                vertices.push_back({engine::Vector3(p), c.ToColor32(), v.uv});
            }
            engine::ScreenDraw::Triangles(vertices, mesh.indices, graphic.mainTexture(),
                                          engine::Color::white(), state, graphic.material);
        }
    }
    engine::ScreenDraw::Flush();
}
