/*
 * Lays out a photo frame over the playground and turns a button press into a saved picture. Build
 * creates the objects, and Layout sizes them from the hole's height whenever that changes. A press
 * goes through RequestCaptureScreenshot, which hides the flash and the buttons, then
 * CaptureAfterDrawing waits for the end of the frame, takes the photo and starts the flash. Update
 * fades the flash, and its opacity also drives the buttons back into view. The capture flags and
 * rectangle carry the request from the press to the end of the frame.
 */
#include "activities/media/capture_overlay.h"

#include <algorithm>
#include <cmath>

#include "activities/media/media_manager.h"
#include "activities/media/media_viewer.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/vertical_layout_group.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"

namespace ui = engine::ui;

namespace {

// A capture button's opacity: its picture's and its caption's, their colours otherwise kept.
void SetButtonOpacity(ui::Image& button, float alpha) {
    for (ui::Graphic* graphic : button.gameObject().GetComponentsInChildren<ui::Graphic>(true)) {
        engine::Color color = graphic->color();
        color.a = alpha;
        graphic->setColor(color);
    }
}

}  // namespace

// Buttons are connected once, here, so captureButtons must be filled beforehand; an image added
// later gets no listener. Entries without a Button component are passed over.
void CaptureOverlay::Start() {
    for (const engine::Ref<ui::Image>& image : captureButtons)
        if (ui::Image* i = image.get())
            if (auto* button = i->gameObject().GetComponent<ui::Button>())
                button->onClick.AddListener(*this, &CaptureOverlay::OnCaptureButtonPressed);
}

void CaptureOverlay::OnCaptureButtonPressed() {
    if (ui::RectTransform* hole = holeRT.get()) RequestCaptureScreenshot(*hole);
}

// The setup happens on the first enable alone. Showing the overlay again keeps the layout and
// leaves any flash in progress as it was.
void CaptureOverlay::OnEnable() {
    if (laidOutOnce_) return;
    laidOutOnce_ = true;
    if (ui::Image* snap = snapImage.get()) snap->gameObject().SetActive(false);
    if (ui::Image* gif = captureGIFButton.get()) gif->gameObject().SetActive(false);
    Layout();
}

// Changes of size are ignored until the first enable has done its setup.
void CaptureOverlay::OnRectTransformDimensionsChange() {
    if (laidOutOnce_) Layout();
}

void CaptureOverlay::Update() {
    // The canvas lays out its rectangles after the overlay first shows: the hole's first real
    // height lays the frame out, as any later change of size does.
    if (ui::RectTransform* hole = holeRT.get(); hole && hole->rect().height != laidOutHeight_) Layout();
    // Runs each frame after the layout check and does nothing unless the flash is showing.
    FadeOutSnapImage();
}

// Derives every size from the hole's height and the view's width. For a hole 800 high with an
// aspect ratio of 1, the hole is 800 wide and one capture button is 200 square.
void CaptureOverlay::Layout() {
    ui::RectTransform* hole = holeRT.get();
    if (!hole) return;
    const float h = hole->rect().height;
    // Remembered even when it is 0, so that Update waits for the height to change and does not
    // call this again each frame.
    laidOutHeight_ = h;
    if (h == 0.0f) return;
    const float w = h * holeAspectRatio;
    // The width alone is set. The vertical size is left as it is because the hole's vertical
    // anchors span its parent, which supplies the height.
    hole->setSizeDelta({w, hole->sizeDelta().y});
    if (ui::RectTransform* snap = snapImageRT.get()) snap->setSizeDelta({w, hole->sizeDelta().y});
    const float viewWidth = float(CameraManager::mainPixelWidth());
    // On a view 1024 pixels wide the border is 6 pixels and the shadow's shift is 4.
    const float b = viewWidth * borderSizeFrac, s = viewWidth * shadowSizeFrac;
    // Frames drawn as their edges only: the playground shows through the hole.
    auto frameWidth = [](ui::RectTransform& rect, float width) {
        if (auto* image = rect.gameObject().GetComponent<ui::Image>();
            image && image->type == ui::Image::Type::Sliced)
            image->border = engine::Vector4(width);
    };
    if (ui::RectTransform* border = holeBorderRT.get()) {
        // Larger than the hole by the border's width on each side, so the drawn edges lie around
        // the opening and cover none of it.
        border->setSizeDelta(hole->sizeDelta() + engine::Vector2(2.0f * b, 2.0f * b));
        frameWidth(*border, b);
    }
    if (ui::RectTransform* shadow = holeShadowRT.get()) {
        // The same size as the border's rectangle, moved right and down by s. With b = 6 and s = 4
        // the lower edge is 10 below the hole and the upper edge 2 above it.
        shadow->setOffsetMin({-w / 2.0f - b + s, -b - s});
        shadow->setOffsetMax({w / 2.0f + b + s, b - s});
        // The shadow's edges stop where the hole begins: it falls beside the border, never into
        // the picture.
        frameWidth(*shadow, std::max(b - s, 0.0f));
    }
    // Inactive buttons take no room in the column.
    int n = 0;
    for (const engine::Ref<ui::Image>& button : captureButtons)
        if (ui::Image* image = button.get(); image && image->gameObject().activeSelf()) ++n;
    // A button is a quarter of the hole's height. The column starts 0.35 of a button inside the
    // hole's right edge, so the buttons straddle that edge.
    const float q = h * 0.25f;
    const float x0 = w * 0.5f - 0.35f * q;
    if (ui::RectTransform* column = buttonContainer.get()) {
        // Offsets run from the middle of the hole's top edge, with negative values going down. For
        // q = 200 and two buttons the lower end is -(400 + 10) = -410: two buttons and the one gap
        // between them.
        column->setOffsetMin({x0, -(q * float(n) + 0.05f * q * float(n - 1))});
        // The column reaches 0.15 of a button above the hole's top edge.
        column->setOffsetMax({x0 + q, 0.15f * q});
        if (auto* group = column->gameObject().GetComponent<ui::VerticalLayoutGroup>())
            group->spacing = 0.05f * q;
    }
}

// Shrinks the rectangle to the whole pixels that lie fully inside it, so no sliver of the border
// is photographed. For x = 10.3 and width 100.5, dx is 0.7, x becomes 11 and the width floor(99.8)
// = 99. The right end is then 110, within the original 110.8.
engine::Rect CaptureOverlay::GetCaptureRect(const ui::RectTransform& location) {
    const engine::Rect r = RectTransformCalculations::RectTransformToScreenRect(location);
    const float dx = std::ceil(r.x) - r.x, dy = std::ceil(r.y) - r.y;
    return {std::ceil(r.x), std::ceil(r.y), std::floor(r.width - dx), std::floor(r.height - dy)};
}

// Records what to photograph and clears the view for it; the photo itself is taken once the frame
// ends. If this is called again before then, the later rectangle replaces the earlier one.
void CaptureOverlay::RequestCaptureScreenshot(ui::RectTransform& location) {
    captureScreenshot = true;
    captureScreenshotRect = GetCaptureRect(location);
    // A flash still fading from the last photo would otherwise be in this one.
    if (ui::Image* snap = snapImage.get()) snap->gameObject().SetActive(false);
    for (const engine::Ref<ui::Image>& button : captureButtons)
        if (ui::Image* image = button.get()) SetButtonOpacity(*image, 0.0f);
    // One capture however often the buttons are pressed before the frame is drawn.
    if (!captureWaiting_) {
        captureWaiting_ = true;
        StartRoutine(CaptureAfterDrawing());
    }
}

// The frame is drawn (buttons transparent) before the screen's pixels are read.
engine::Routine CaptureOverlay::CaptureAfterDrawing() {
    // Resumes after the current frame, by which time the opacity changes made by the request can
    // have been drawn.
    co_await engine::EndOfFrame{};
    // Cleared before the photo is taken, so the next press can start a new wait.
    captureWaiting_ = false;
    // Clearing captureScreenshot while the routine waits withdraws the request.
    if (!captureScreenshot) co_return;
    captureScreenshot = false;
    TakeImmediateScreenshot(captureScreenshotRect);
    // Runs even when the photo could not be taken or written, because the flash's fade is what
    // brings the transparent buttons back.
    StartCaptureFlash();
}

// Reads the given screen pixels, writes them to a file and adds the gallery entry. The listed
// amoebas are found through the flash's rectangle, which Layout gives the same width as the hole.
// Each failure logs an error and returns before the gallery is touched.
void CaptureOverlay::TakeImmediateScreenshot(const engine::Rect& rect) {
    std::vector<engine::Guid> guids;
    if (ui::RectTransform* frame = snapImageRT.get())
        for (AmoebaMaker* amoeba : GetAmoebasInArea(*frame, shrinkAmoebasInAreaBy))
            guids.push_back(amoeba->guid);
    const int width = int(rect.width), height = int(rect.height);
    // GetCaptureRect can yield zero or less for a rectangle smaller than a pixel, and reading the
    // screen needs an open render device.
    if (width <= 0 || height <= 0 || !engine::RenderDevice::IsOpen()) {
        engine::Log::Error("Could not take a photo: there is nothing to capture");
        return;
    }
    // A frame the program does not draw (a headless run draws only the frames it shows) is drawn
    // now, so that the photo holds this frame, with the buttons faded, and not an older one.
    if (engine::RenderModule* render = engine::Engine::Instance().GetModule<engine::RenderModule>();
        render && !render->drawing()) {
        // The order matters: the interface is laid out, then handed to the renderer, and then
        // drawn with the frame, so the transparent buttons are part of what is read back.
        ui::UiModule& interface = ui::UiModule::Get();
        interface.LayoutAll();
        ui::UiRenderer::Submit(interface);
        render->RenderFrame();
    }
    // Three channels without alpha are enough, as the picture is saved as a JPEG.
    auto texture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGB24, false);
    engine::Graphics::ReadPixels(*texture, engine::RectInt{int(rect.x), int(rect.y), width, height}, 0, 0);
    texture->Apply();
    // The returned path is relative to the current root, which is why the root is put in front of
    // it for the check below. The gallery entry stores the relative form.
    const std::string path = AmoebaFile::SaveScreenshot(texture, AmoebaFile::ImageFormat::JPEG, nullptr);
    // A photo whose file is not there would be an entry without a picture.
    if (path.empty() || !engine::Files::FileExists(AmoebaFile::CurrentRoot() + path)) {
        engine::Log::Error("The photo was not written, so it is not added to the gallery: " + path);
        return;
    }
    if (MediaManager* media = MediaManager::Manager())
        media->AddMedia(MediaManager::MediaType::Screenshot, "", engine::DateTime::Now(), path, guids,
                        UploadPriority::Low);
}

// Turns the screen rectangle into a box in world space and collects the amoebas whose bounds
// overlap it. The result is empty without a main camera or an AmoebaMaster.
std::vector<AmoebaMaker*> CaptureOverlay::GetAmoebasInArea(const ui::RectTransform& rt, float) {
    std::vector<AmoebaMaker*> found;
    engine::Camera* camera = CameraManager::main();
    AmoebaMaster* master = amoebaMaster();
    if (!camera || !master) return found;
    const engine::Rect r = RectTransformCalculations::RectTransformToScreenRect(rt);
    // Two opposite corners are converted, which is enough for an upright rectangle; the box
    // between them is used from here on.
    const engine::Vector3 b = camera->ScreenToWorldPoint({r.x, r.y, 0.0f});
    const engine::Vector3 t = camera->ScreenToWorldPoint({r.x + r.width, r.y + r.height, 0.0f});
    const engine::Vector2 center((b.x + t.x) / 2.0f, (b.y + t.y) / 2.0f);
    // The shrink is taken off the whole width, so each side moves in by half of it. An area 25
    // units wide gives (25 - 5) / 2 = 10. An area narrower than 5 becomes 0 and not negative,
    // leaving its centre line to test against.
    const float halfWidth = std::max(0.0f, t.x - b.x - shrinkAmoebasInAreaBy) / 2.0f;
    const float halfHeight = std::max(0.0f, t.y - b.y - shrinkAmoebasInAreaBy) / 2.0f;
    for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers) {
        // Empty entries, controllers whose maker is not an AmoebaMaker and amoebas without bounds
        // are skipped.
        auto* amoeba = info ? dynamic_cast<AmoebaMaker*>(info->amoebaMaker) : nullptr;
        if (!amoeba || !amoeba->HasBounds()) continue;
        const engine::Bounds bounds = amoeba->GetAmoebaBounds();
        // Extents are half sizes, so boxes overlap on an axis when their centres are no further
        // apart than the two half sizes together. With a half width of 10 and an extent of 3, a
        // distance of 13 still counts.
        const engine::Vector3 c = bounds.center, e = bounds.extents;
        // The outline's box moved to z = 0 against the flat area, touching edges included.
        if (std::fabs(c.x - center.x) <= e.x + halfWidth && std::fabs(c.y - center.y) <= e.y + halfHeight &&
            std::fabs(0.0f) <= e.z)
            found.push_back(amoeba);
    }
    return found;
}

// Starts at full opacity, which hides the hole and holds the buttons at zero. FadeOutSnapImage
// runs the fade from there, since it works while the flash object is active.
void CaptureOverlay::StartCaptureFlash() {
    if (ui::Image* snap = snapImage.get()) snap->gameObject().SetActive(true);
    for (const engine::Ref<ui::Image>& button : captureButtons)
        if (ui::Image* image = button.get()) image->gameObject().SetActive(true);
    if (ui::Image* gif = captureGIFButton.get()) gif->gameObject().SetActive(false);
    ApplySnapAlpha(1.0f);
}

// Flash and buttons are kept complementary: with the flash at 0.25 the buttons are at 0.75.
void CaptureOverlay::ApplySnapAlpha(float alpha) {
    if (ui::Image* snap = snapImage.get()) {
        engine::Color color = snap->color();
        color.a = alpha;
        snap->setColor(color);
    }
    for (const engine::Ref<ui::Image>& button : captureButtons)
        if (ui::Image* image = button.get()) SetButtonOpacity(*image, 1.0f - alpha);
}

// An inactive flash ends the method at once, so the buttons' opacity is left alone between photos.
void CaptureOverlay::FadeOutSnapImage() {
    ui::Image* snap = snapImage.get();
    if (!snap || !snap->gameObject().activeSelf()) return;
    // Each frame removes a share of the remaining opacity. At 60 frames a second the share is 8 /
    // 60, about 0.133, so 1 becomes 0.867 and the fade lasts 33 frames. The cap limits a slow
    // frame to 8 * 0.032 = 0.256, so a hitch while saving the photo cannot swallow the flash.
    const float factor = 8.0f * std::min(engine::Time::deltaTime(), 0.032f);
    float a = snap->color().a + (0.0f - snap->color().a) * factor;
    // The shrinking steps would not reach zero by themselves. Below 0.01 the flash is switched
    // off, and the exact 0 passed on below returns the buttons to full opacity.
    if (a < 0.01f) {
        snap->gameObject().SetActive(false);
        a = 0.0f;
    }
    ApplySnapAlpha(a);
}

void CaptureOverlay::PlaySound(engine::AudioSource* audioSource) {
    if (audioSource) audioSource->Play();
}

void CaptureOverlay::CaptureGIF(ui::RectTransform&) {}

void CaptureOverlay::OnGalleryButtonPressed() {
    if (ScreenManager* screens = ScreenManager::Manager())
        screens->CreateActiveScreen<MediaViewer>(ScreenManager::ScreenGroup::Normal, true);
}

namespace {

// A white square whose nine slices draw an edge-only frame (one sprite pixel to the unit).
std::shared_ptr<engine::Sprite> FrameSprite() {
    // Made once and shared by the border and the shadow, which differ in colour and edge width.
    static std::shared_ptr<engine::Sprite> sprite;
    if (!sprite) {
        auto texture = engine::Texture2D::Create(16, 16);
        texture->Fill(engine::Color32(255, 255, 255, 255));
        texture->Apply();
        sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 16, 16), {0.5f, 0.5f}, 100.0f,
                                        engine::SpriteMeshType::FullRect);
    }
    return sprite;
}

// Layout sets edge widths on sliced images alone, so the type is needed for the frame to get its
// size. The unfilled centre keeps the opening clear, and without raycasts the frame does not catch
// touches.
void MakeFrame(ui::Image& image) {
    image.sprite = FrameSprite();
    image.type = ui::Image::Type::Sliced;
    image.fillCenter = false;
    image.raycastTarget = false;
}

}  // namespace

// Creates the objects and hands their references to the overlay. Widths and the column's size are
// left to Layout, so the frame takes shape once the hole has a height.
CaptureOverlay& CaptureOverlay::Build(engine::GameObject& canvas) {
    auto& overlay = canvas.AddComponent<CaptureOverlay>();
    // The hole sits left of the side bar, as high as 70 % of the view.
    auto& area = ui::Child(canvas, "Frame", {0.05f, 0.1f}, {0.85f, 0.9f});
    // Anchors a rectangle to its parent's full height along the vertical centre line. The width
    // starts at 0 for Layout to set, and equal left and right growth keeps the frame parts centred
    // on one another.
    auto centered = [](engine::GameObject& object) -> ui::RectTransform& {
        ui::RectTransform& rect = ui::RectTransform::Of(object);
        rect.setAnchorMin({0.5f, 0.0f});
        rect.setAnchorMax({0.5f, 1.0f});
        rect.setOffsetMin({0.0f, 0.0f});
        rect.setOffsetMax({0.0f, 0.0f});
        return rect;
    };
    auto& shadowObject = engine::GameObject::Create("HoleShadow", &area.transform());
    centered(shadowObject);
    auto& shadow = shadowObject.AddComponent<ui::Image>();
    shadow.setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.35f));
    MakeFrame(shadow);
    overlay.holeShadowRT = &ui::RectTransform::Of(shadowObject);
    auto& borderObject = engine::GameObject::Create("HoleBorder", &area.transform());
    auto& borderRect = centered(borderObject);
    auto& border = borderObject.AddComponent<ui::Image>();
    border.setColor(engine::Color::white());
    MakeFrame(border);
    overlay.holeBorderRT = &borderRect;
    // The hole itself is clear: the playground shows through it.
    auto& holeObject = engine::GameObject::Create("Hole", &area.transform());
    overlay.holeRT = &centered(holeObject);
    auto& holeView = holeObject.AddComponent<ui::Image>();
    holeView.setColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    holeView.raycastTarget = false;
    auto& snapObject = engine::GameObject::Create("Flash", &area.transform());
    overlay.snapImageRT = &centered(snapObject);
    auto& snap = snapObject.AddComponent<ui::Image>();
    snap.sprite = AssetFolder::LoadSprite("ui/photo_flash").sprite;
    // The sliced border is set up for the picture alone; without it the flash is a plain white
    // image.
    if (snap.sprite) {
        snap.type = ui::Image::Type::Sliced;
        snap.border = engine::Vector4(12.0f);
    }
    snap.setColor(engine::Color::white());
    snap.raycastTarget = false;
    overlay.snapImage = &snap;
    auto& column = ui::Child(holeObject, "CaptureButtons", {1.0f, 1.0f}, {1.0f, 1.0f});
    ui::RectTransform& columnRect = ui::RectTransform::Of(column);
    // Layout measures the column from the middle of the hole's top edge, so both anchors are moved
    // there from the corner given at creation.
    columnRect.setAnchorMin({0.5f, 1.0f});
    columnRect.setAnchorMax({0.5f, 1.0f});
    column.AddComponent<ui::VerticalLayoutGroup>();
    overlay.buttonContainer = &columnRect;
    auto& captureObject = engine::GameObject::Create("Capture", &column.transform());
    ui::RectTransform::Of(captureObject);
    auto& captureImage = captureObject.AddComponent<ui::Image>();
    // The round shutter, or a flat red square without the game's pictures.
    captureImage.sprite = AssetFolder::LoadSprite("ui/photo_capture_button").sprite;
    captureImage.preserveAspect = true;
    captureImage.setColor(captureImage.sprite ? engine::Color::white()
                                              : engine::Color(0.85f, 0.3f, 0.25f, 1.0f));
    ui::AddButton(captureObject, "Snap", {.size = 24, .color = engine::Color::white()});
    // Being in this list gives the button its listener in Start, its place in the column's height,
    // and its fading around a photo.
    overlay.captureButtons.push_back(&captureImage);
    auto& gifObject = engine::GameObject::Create("CaptureGIF", &column.transform());
    ui::RectTransform::Of(gifObject);
    // Kept out of captureButtons, so Start gives it no listener and Layout does not count it.
    overlay.captureGIFButton = &gifObject.AddComponent<ui::Image>();
    return overlay;
}
