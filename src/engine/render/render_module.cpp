#include "engine/render/render_module.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>
#include <type_traits>

#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/camera_draw_root.h"
#include "engine/render/device_state.h"
#include "engine/render/draw_filter.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_warm_up.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/render_device.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_draw.h"
#include "engine/render/shader.h"

namespace engine {
namespace {

RenderView ViewOf(Camera& camera) {
    RenderView view;
    view.viewProjection = camera.viewProjection();
    Quaternion q = camera.transform().rotation();
    view.cameraPosition = camera.transform().position();
    view.cameraForward = q * Vector3(0, 0, 1);
    view.cameraRight = q * Vector3(1, 0, 0);
    view.cameraUp = q * Vector3(0, 1, 0);
    view.cullingMask = camera.cullingMask;
    view.frame = Time::frameCount();
    return view;
}

// What a picture is drawn from beyond the list's items, which the list compares itself (their
// places, matrices and the objects they name): the camera's view, the shaders' shared values,
// and the contents of every mesh, texture, material and block the items use. Equal keys, with
// the list unchanged, draw the same picture.
class PictureKey {
public:
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ = (hash_ ^ (value & 0xffu)) * 1099511628211ull;
            value >>= 8;
        }
    }
    void Add(const void* pointer) { Add(uint64_t(reinterpret_cast<uintptr_t>(pointer))); }
    void Add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(uint64_t(bits));
    }
    void Add(const Vector4& v) {
        for (int i = 0; i < 4; ++i) Add(v[i]);
    }
    void Add(std::string_view text) {
        Add(uint64_t(text.size()));
        for (char c : text) Add(uint64_t(uint8_t(c)));
    }
    void Add(const Texture* texture) {
        Add(static_cast<const void*>(texture));
        if (texture) Add(texture->changeStamp());
    }
    template <class Values>
    void AddValues(const Values& values) {
        Add(uint64_t(values.size()));
        for (const auto& [name, value] : values) {
            Add(std::string_view(name));
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::shared_ptr<Texture>>)
                Add(value.get());
            else
                Add(value);
        }
    }
    void Add(const Material& material) {
        Add(static_cast<const void*>(material.shader().get()));
        Add(uint64_t(material.blend));
        Add(uint64_t(material.stencil.enabled) | uint64_t(material.stencil.reference & 0xff) << 8 |
            uint64_t(material.stencil.comparison) << 16 | uint64_t(material.stencil.pass) << 24 |
            uint64_t(material.stencil.fail) << 32 | uint64_t(material.stencil.depthFail) << 40 |
            uint64_t(material.stencil.readMask & 0xff) << 48 |
            uint64_t(material.stencil.writeMask & 0xff) << 56);
        Add(uint64_t(material.colorWrite) | uint64_t(material.depthTest) << 8 |
            uint64_t(material.depthWrite) << 16);
        AddValues(material.textures());
        AddValues(material.vectors());
        AddValues(material.floats());
    }
    void Add(const DrawCall& call) {
        if (call.material) Add(*call.material);
        if (call.mainTexture) Add(call.mainTexture->changeStamp());
        if (call.properties) {
            AddValues(call.properties->textures());
            AddValues(call.properties->vectors());
            AddValues(call.properties->floats());
        }
        if (call.mesh) Add(call.mesh->changeStamp());
    }
    uint64_t value() const { return hash_ ? hash_ : 1; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

uint64_t PictureKeyOf(const Camera& camera, const DrawList& list, const RenderView& view,
                      const Rect& pixels) {
    PictureKey key;
    for (int column = 0; column < 4; ++column) key.Add(Vector4(view.viewProjection[column]));
    key.Add(pixels.x), key.Add(pixels.y), key.Add(pixels.width), key.Add(pixels.height);
    key.Add(uint64_t(camera.clearFlags));
    const Color& bg = camera.backgroundColor;
    key.Add(Vector4(bg.r, bg.g, bg.b, bg.a));
    key.Add(gl::Generation());
    key.Add(Shader::globalsStamp());
    for (size_t i = 0; i < list.size(); ++i) key.Add(list.call(i));
    return key.value();
}

bool Culled(int layer, const Camera& camera) {
    return layer < 0 || layer > 31 || !((camera.cullingMask >> unsigned(layer)) & 1u);
}

// The cameras limited to one part of the world, with that part's root.
struct DrawingRoot {
    Ref<Camera> camera;
    Ref<Transform> root;
    bool kept = false;  // left undrawn by the cameras limited to no part
};
std::vector<DrawingRoot>& DrawingRoots() {
    static std::vector<DrawingRoot> roots;
    return roots;
}

// Outside the part of the world the camera is limited to.
bool OutsideDrawRoot(const Renderer& renderer, const Transform* root) {
    return root && !renderer.transform().IsChildOf(*root);
}

// Under a part kept to the cameras limited to it.
bool InKeptPart(const Renderer& renderer) {
    for (const DrawingRoot& r : DrawingRoots())
        if (r.kept && r.camera && r.root && renderer.transform().IsChildOf(*r.root)) return true;
    return false;
}

bool Culled(const Renderer& renderer, const Camera& camera) {
    const Transform* root = CameraDrawingRoot(camera);
    return Culled(renderer.gameObject().layer(), camera) || OutsideDrawRoot(renderer, root) ||
           (!root && InKeptPart(renderer));
}

template <class T>
void Prune(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

}  // namespace

void LimitCameraDrawing(Camera& camera, Transform* root, bool keptToIt) {
    auto& roots = DrawingRoots();
    std::erase_if(roots, [&](const DrawingRoot& r) { return !r.camera || r.camera.get() == &camera; });
    if (root) roots.push_back({Ref<Camera>(camera), Ref<Transform>(*root), keptToIt});
}

Transform* CameraDrawingRoot(const Camera& camera) {
    for (const DrawingRoot& r : DrawingRoots())
        if (r.camera.get() == &camera) return r.root.get();
    return nullptr;
}

RenderModule::RenderModule() = default;
RenderModule::~RenderModule() {
    // What this engine's game asked to draw and make ahead is its own.
    DrawWarmUp::Clear();
    RenderTexture::ForgetAhead();
}

RenderModule& RenderModule::Get() {
    return Engine::Instance().RequireModule<RenderModule>();
}

void RenderModule::Register(Renderer& renderer) {
    Ref<Renderer> ref(renderer);
    if (std::find(renderers_.begin(), renderers_.end(), ref) == renderers_.end()) renderers_.push_back(ref);
}

void RenderModule::Unregister(Renderer& renderer) {
    Ref<Renderer> ref(renderer);
    renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), ref), renderers_.end());
}

void RenderModule::Register(Camera& camera) {
    Ref<Camera> ref(camera);
    if (std::find(cameras_.begin(), cameras_.end(), ref) == cameras_.end()) cameras_.push_back(ref);
}

void RenderModule::Unregister(Camera& camera) {
    Ref<Camera> ref(camera);
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), ref), cameras_.end());
}

void RenderModule::Register(Light& light) {
    Ref<Light> ref(light);
    if (std::find(lights_.begin(), lights_.end(), ref) == lights_.end()) lights_.push_back(ref);
}

void RenderModule::Unregister(Light& light) {
    Ref<Light> ref(light);
    lights_.erase(std::remove(lights_.begin(), lights_.end(), ref), lights_.end());
}

std::vector<Light*> RenderModule::lights() const {
    std::vector<Light*> out;
    for (auto& l : lights_)
        if (Light* p = l.get(); p && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

void RenderModule::SetFrameLight() {
    Vector4 direction(0, 0, 1, 0), color(0.0f);
    for (Light* light : lights())
        if (light->type == LightType::Directional) {
            const Vector3 d = light->transform().rotation() * Vector3(0, 0, 1);
            direction = Vector4(d.x, d.y, d.z, 0);
            const Color c = light->color;
            color = Vector4(c.r * light->intensity, c.g * light->intensity, c.b * light->intensity, 1);
            break;
        }
    Shader::SetGlobal("zd_LightDirection", direction);
    Shader::SetGlobal("zd_LightColor", color);
}

std::vector<Renderer*> RenderModule::renderers() const {
    std::vector<Renderer*> out;
    for (auto& r : renderers_)
        if (Renderer* p = r.get(); p && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

std::vector<Camera*> RenderModule::cameras() const {
    std::vector<Camera*> out;
    for (auto& c : cameras_)
        if (Camera* p = c.get(); p && p->isActiveAndEnabled()) out.push_back(p);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

RenderModule::CameraList& RenderModule::ListFor(Camera& camera) {
    Ref<Camera> ref(camera);
    for (auto& entry : lists_)
        if (entry.camera == ref) return entry;
    lists_.push_back({ref, std::make_unique<DrawList>()});
    return lists_.back();
}

void RenderModule::LateFrame() {
    if (drawing_) {
        RenderFrame();
        return;
    }
    Prune(renderers_);
    Prune(cameras_);
    Prune(lights_);
    ScreenDraw::Clear();  // what the frame asked to draw over the screen goes unseen
}

void RenderModule::RenderFrame() {
    Prune(renderers_);
    Prune(cameras_);
    Prune(lights_);
    std::erase_if(lists_, [](const CameraList& e) { return !e.camera; });
    if (!RenderDevice::IsOpen()) {
        ScreenDraw::Clear();
        return;
    }
    ResetDrawState();
    Graphics::SetRenderTarget(nullptr);
    std::vector<Camera*> order = cameras();
    // The cameras that draw into textures go first (each group in depth order): the screen's
    // cameras then see this frame's pictures, and the screen is drawn in one go, not broken off
    // by drawing elsewhere in between (which would make the device finish its work on the
    // screen so far and start it anew).
    const auto screenCameras = std::stable_partition(order.begin(), order.end(),
                                                     [](const Camera* c) { return bool(c->targetTexture); });
    for (auto it = order.begin(); it != screenCameras; ++it) RenderCamera(**it);
    Graphics::SetRenderTarget(nullptr);
    // The screen's kept layers, now that the textures they show hold this frame's pictures.
    ScreenDraw::KeepPictures();
    // Under a first screen drawing that covers the whole screen and hides what lies under it,
    // the screen's cameras would draw nothing that shows.
    const auto shownCameras = ScreenDraw::FirstCoversTarget() ? order.end() : screenCameras;
    // The first camera of the screen clears it whole anyway when it draws into it edge to edge.
    bool clearedByCamera = false;
    if (shownCameras != order.end() && (*shownCameras)->clearFlags == CameraClearFlags::SolidColor) {
        Rect r = (*shownCameras)->pixelRect();
        clearedByCamera = std::lround(r.x) <= 0 && std::lround(r.y) <= 0 &&
                          std::lround(r.xMax()) >= Graphics::targetWidth() &&
                          std::lround(r.yMax()) >= Graphics::targetHeight();
    }
    if (!clearedByCamera) Graphics::Clear(true, true, Color::black());
    for (auto it = shownCameras; it != order.end(); ++it) RenderCamera(**it);
    Graphics::SetRenderTarget(nullptr);
    ScreenDraw::Flush();
    device::PresentScreen();
    gl::CheckErrors("the frame");
    ++framesRendered_;
}

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

void RenderModule::FrameBegin() {
    frameStartCpu_ = DrawWarmUp::waiting() > 0 || RenderTexture::aheadWaiting() > 0 ? ThreadCpuSeconds() : -1;
}

void RenderModule::AfterFrame() {
    // A frame that took this thread less than this has room for a draw ahead: the costliest of
    // them, a big program's first draw, takes about ten milliseconds of a frame's sixteen.
    constexpr double spareFrameWork = 0.003;
    if (!drawing_ || frameStartCpu_ < 0 ||
        (DrawWarmUp::waiting() == 0 && RenderTexture::aheadWaiting() == 0) || !RenderDevice::IsOpen() ||
        Graphics::renderTarget())
        return;
    // More than one draw while they are cheap; then a target named ahead, one a frame, as each
    // takes a millisecond or two.
    while (ThreadCpuSeconds() - frameStartCpu_ < spareFrameWork && DrawWarmUp::MakeNext()) {
    }
    if (ThreadCpuSeconds() - frameStartCpu_ < spareFrameWork) RenderTexture::MakeNextAhead();
    gl::CheckErrors("the draws made ahead");
}

void RenderModule::RenderCamera(Camera& camera) {
    if (!RenderDevice::IsOpen()) return;
    // A target that is destroyed or cannot be drawn into draws nothing, rather than the screen.
    if (camera.targetTexture && !camera.targetTexture->Framebuffer()) return;
    SetFrameLight();
    Rect r = camera.pixelRect();
    int x = int(std::lround(r.x)), y = int(std::lround(r.y));
    int w = int(std::lround(r.xMax())) - x, h = int(std::lround(r.yMax())) - y;
    CameraList& entry = ListFor(camera);
    DrawList& list = *entry.list;
    RenderView view = ViewOf(camera);
    const bool keeping = camera.keepUnchangedPicture && camera.targetTexture;
    uint64_t pictureKey = 0;
    if (w > 0 && h > 0) {
        list.Reset();
        CollectRenderers(camera, list, view);
        list.Sort();
        if (keeping) {
            pictureKey = PictureKeyOf(camera, list, view, r);
            // The same target, not drawn into since: its stamp is the one it had after this
            // camera's last picture.
            if (list.SameAsLast() && pictureKey == entry.pictureKey &&
                camera.targetTexture->changeStamp() == entry.targetStamp)
                return;
        }
    }
    entry.pictureKey = 0;
    // A camera that clears its whole texture to transparent black clears and draws only the
    // pixels its items reach, with those its last picture reached: the rest stays transparent.
    RenderTexture* target = camera.targetTexture.get();
    std::optional<RectInt> painted;
    std::optional<RectInt> lastPainted = target ? target->paintedArea() : std::nullopt;
    if (target && w > 0 && h > 0 && camera.clearFlags == CameraClearFlags::SolidColor &&
        camera.backgroundColor == Color(0, 0, 0, 0) && x <= 0 && y <= 0 && x + w >= target->width() &&
        y + h >= target->height()) {
        painted = list.CoveredPixels(view.viewProjection, {x, y, w, h});
        if (!painted) painted = RectInt{x, y, w, h};
    } else {
        lastPainted.reset();
    }
    RenderTargetScope scope(target);
    if (w > 0 && h > 0) {
        ResetDrawState();
        glViewport(x, y, w, h);
        int cx = x, cy = y, cw = w, ch = h;
        if (painted) {
            // Without a known last picture, the whole texture.
            const RectInt last = lastPainted ? *lastPainted : RectInt{x, y, w, h};
            if (painted->width > 0 && painted->height > 0) {
                cx = std::min(painted->x, last.x), cy = std::min(painted->y, last.y);
                cw = std::max(painted->x + painted->width, last.x + last.width) - cx;
                ch = std::max(painted->y + painted->height, last.y + last.height) - cy;
            } else {
                cx = last.x, cy = last.y, cw = last.width, ch = last.height;
            }
        }
        if (camera.clearFlags != CameraClearFlags::Nothing && cw > 0 && ch > 0) {
            // The screen's depth and stencil need no clear when nothing has written them since the
            // last whole clear.
            bool whole =
                x <= 0 && y <= 0 && x + w >= Graphics::targetWidth() && y + h >= Graphics::targetHeight();
            bool depthAndStencil = camera.targetTexture || ScreenDepthOrStencilWritten();
            GLbitfield bits = depthAndStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0u;
            if (!camera.targetTexture && whole) ScreenDepthAndStencilCleared();
            const Color& bg = camera.backgroundColor;
            if (camera.clearFlags == CameraClearFlags::SolidColor) {
                glClearColor(bg.r, bg.g, bg.b, bg.a);
                bits |= GL_COLOR_BUFFER_BIT;
            }
            glEnable(GL_SCISSOR_TEST);
            glScissor(cx, cy, cw, ch);
            glClearDepthf(1.0f);
            glClearStencil(0);
            if (bits) glClear(bits);
            glDisable(GL_SCISSOR_TEST);
        }
        list.Execute(view.viewProjection);
        ResetDrawState();
        glViewport(0, 0, Graphics::targetWidth(), Graphics::targetHeight());
        if (keeping) {
            entry.pictureKey = pictureKey;
            entry.targetStamp = camera.targetTexture->changeStamp();
        }
        if (painted) target->SetPaintedArea(*painted);
    }
}

void RenderModule::CollectRenderers(Camera& camera, DrawList& list, const RenderView& view) {
    collecting_.clear();
    const bool layersChanged = GameObject::layerChangeCount() != layersSeen_;
    for (auto& ref : renderers_)
        if (Renderer* renderer = ref.get()) {
            if (layersChanged) renderer->drawLayer_ = renderer->gameObject().layer();
            collecting_.push_back(renderer);
        }
    layersSeen_ = GameObject::layerChangeCount();
    // The renderers and their transforms lie spread over the heap, and a renderer that did not
    // change costs little more than reading them: each is fetched a few renderers before its turn
    // (the renderer first, then the transform and materials it names).
    constexpr size_t rendererAhead = 8, transformAhead = 4;
    const size_t count = collecting_.size();
    const Transform* root = CameraDrawingRoot(camera);
    // A camera limited to no part leaves out the parts kept to their cameras: their renderers
    // are gathered first, a walk over those parts only.
    keptOut_.clear();
    if (!root)
        for (const DrawingRoot& r : DrawingRoots())
            if (r.kept && r.camera && r.root)
                for (Renderer* kept : r.root->gameObject().GetComponentsInChildren<Renderer>())
                    keptOut_.push_back(kept);
    std::sort(keptOut_.begin(), keptOut_.end());
    for (size_t i = 0; i < count; ++i) {
        if (i + rendererAhead < count) {
            const char* next = reinterpret_cast<const char*>(collecting_[i + rendererAhead]);
            for (size_t line = 0; line < 8; ++line) __builtin_prefetch(next + 64 * line);
        }
        if (i + transformAhead < count) {
            const Renderer& soon = *collecting_[i + transformAhead];
            // A transform's first two lines hold its world flag and stamp, which the sprite asks.
            __builtin_prefetch(soon.drawTransform_);
            __builtin_prefetch(reinterpret_cast<const char*>(soon.drawTransform_) + 64);
            __builtin_prefetch(soon.sharedMaterials.data());
        }
        Renderer* renderer = collecting_[i];
        if (!renderer->isActiveAndEnabled() || Culled(renderer->drawLayer_, camera) ||
            OutsideDrawRoot(*renderer, root) ||
            (!keptOut_.empty() && std::binary_search(keptOut_.begin(), keptOut_.end(), renderer)) ||
            DrawFilter::Hides(*renderer))
            continue;
        renderer->Collect(list, view);
        renderer->lastDrawnFrame_ = view.frame;
    }
}

std::vector<Renderer*> RenderModule::DrawingOrder(Camera& camera) const {
    RenderView view = ViewOf(camera);
    DrawList list;
    std::vector<Renderer*> owners;  // the renderer of each item, in the order they were added
    for (auto& ref : renderers_) {
        Renderer* renderer = ref.get();
        if (!renderer || !renderer->isActiveAndEnabled() || Culled(*renderer, camera)) continue;
        renderer->Collect(list, view);
        owners.resize(list.size(), renderer);
    }
    list.Sort();
    std::vector<Renderer*> order;
    for (uint32_t item : list.drawingOrder())
        if (std::find(order.begin(), order.end(), owners[item]) == order.end()) order.push_back(owners[item]);
    return order;
}

std::shared_ptr<Texture2D> RenderModule::CaptureFrame(TextureFormat format) const {
    if (!RenderDevice::IsOpen()) {
        Log::Error("Drawing: no frame to capture (no device is open).");
        return nullptr;
    }
    auto texture =
        Texture2D::Create(RenderDevice::width(), RenderDevice::height(),
                          format == TextureFormat::RGB24 ? TextureFormat::RGB24 : TextureFormat::RGBA32);
    RenderTargetScope scope(nullptr);
    return Graphics::ReadPixels(*texture, {0, 0, texture->width(), texture->height()}) ? texture : nullptr;
}

bool RenderModule::SaveScreenshot(const std::string& path) const {
    auto frame = CaptureFrame(TextureFormat::RGB24);
    if (!frame) return false;
    auto png = frame->EncodeToPNG();
    if (png.empty()) return false;
    FileResult written = Files::WriteAllBytes(path, png);
    if (!written) {
        Log::Error("Drawing: the screenshot could not be written to " + path + ": " + written.error);
        return false;
    }
    return true;
}

}  // namespace engine
