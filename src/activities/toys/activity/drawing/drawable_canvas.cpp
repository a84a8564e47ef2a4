/*
 * Stamps coloured strokes into a render texture, wipes it and stores it as a painting. StartTouch
 * and ContinueTouch keep one entry per touch number and hand it to MakeMark, which stamps brushes
 * from the entry's previous point to its current one. CanvasUpdate has to run every frame: it
 * makes the texture first and later moves the eraser, which is itself a stroke in the paper's
 * colour. BeginDrawing and EndDrawing bracket a session; hasMarks, set by MakeMark and reset by
 * ClearDrawingCanvas, decides whether there is anything to wipe or save.
 */
#include "activities/toys/activity/drawing/drawable_canvas.h"

#include <algorithm>
#include <cmath>

#include "activities/media/media_manager.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "world/amoeba/body/amoeba_maker.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- Strokes

const DrawableCanvas::PenEntry* DrawableCanvas::FindPenEntry(int touchID) const {
    // The returned pointer aims into the vector, so it holds only until an entry is added or
    // erased.
    for (const PenEntry& entry : penEntries)
        if (entry.touchId == touchID) return &entry;
    return nullptr;
}

void DrawableCanvas::StartTouch(int touchID, Vector3 drawPos, bool disableScrolling, bool eraser,
                                AmoebaMaker* amoeba) {
    // While the eraser sweeps, only it draws.
    if (erasing && !eraser) return;
    const float size = eraser ? eraserPenSize : GetPenSize(amoeba);
    const Color color = eraser ? canvasColor : RandomPenColor();
    drawPos.z = 0;
    PenEntry* entry = const_cast<PenEntry*>(FindPenEntry(touchID));
    if (!entry) {
        // Both points are the same, so the segment has length 0 and MakeMark leaves a single dab.
        penEntries.push_back(PenEntry{touchID, drawPos, drawPos, color, size});
        entry = &penEntries.back();
        if (disableScrolling)
            if (TouchCamera* camera = CanvasTouchCamera()) camera->StealTouchID(touchID);
    } else {
        // A number in use starts afresh: no line from its old point.
        entry->previousPos = drawPos;
        entry->currentPos = drawPos;
        entry->color = color;
        entry->size = size;
    }
    MakeMark(*entry);
}

// Numbers without an entry are ignored, so strokes that StartErasingDrawing cut off leave nothing
// more until they are started again.
void DrawableCanvas::ContinueTouch(int touchID, Vector3 drawPos) {
    auto* entry = const_cast<PenEntry*>(FindPenEntry(touchID));
    if (!entry) return;
    drawPos.z = 0;
    entry->previousPos = entry->currentPos;
    entry->currentPos = drawPos;
    MakeMark(*entry);
}

void DrawableCanvas::EndTouch(int touchID, Vector3 /*worldPos*/) {
    std::erase_if(penEntries, [touchID](const PenEntry& entry) { return entry.touchId == touchID; });
}

void DrawableCanvas::StartTouchWithWorldPos(int touchID, Vector3 worldPos, bool disableScrolling, bool eraser,
                                            AmoebaMaker* amoeba) {
    StartTouch(touchID, WorldToDrawPoint(worldPos), disableScrolling, eraser, amoeba);
}

void DrawableCanvas::ContinueTouchWithWorldPos(int touchID, Vector3 worldPos) {
    ContinueTouch(touchID, WorldToDrawPoint(worldPos));
}

void DrawableCanvas::EndTouchWithWorldPos(int touchID, Vector3 worldPos) {
    // Passed on unconverted, since EndTouch makes no mark and ignores the position.
    EndTouch(touchID, worldPos);
}

float DrawableCanvas::GetPenSizeForMass(float mass) const {
    return penSizeRange.ValueInRange(penSizeMassRange.FracInRange(mass, true), false);
}

float DrawableCanvas::GetPenSize(const AmoebaMaker* amoeba) const {
    return amoeba ? GetPenSizeForMass(amoeba->GetRealWorldMass()) : userPenSize;
}

Color DrawableCanvas::RandomPenColor() {
    // Very light colours would hardly show on white paper.
    const float limit = 3 * maxColorComponent * maxColorComponent;
    // Draws again until the squared length is below 3 * 0.81 = 2.43: white (3) is refused, full
    // yellow (2) passes.
    Color c;
    do {
        c = Color(engine::Random::value(), engine::Random::value(), engine::Random::value(), 1);
    } while (c.r * c.r + c.g * c.g + c.b * c.b >= limit);
    return c;
}

// ---- Geometry

Vector3 DrawableCanvas::ScreenToDrawPoint(Vector2 screenPos) const {
    engine::Camera* camera = CameraManager::main();
    // A point outside the 0 to 1 area, which callers can recognise as off the paper.
    if (!camera) return Vector3(-1, -1, 0);
    return WorldToDrawPoint(camera->ScreenToWorldPoint(Vector3(screenPos, 0.0f)));
}

Vector3 DrawableCanvas::RandomPositionForDrawing() const {
    engine::BoxCollider2D* box = boxCollider.get();
    if (!box) return Vector3(0.0f);
    const Vector2 size = box->size();
    // Stays within the middle 80 percent of the box in both directions, away from the edges. The
    // result is a world point, to be used with the WithWorldPos methods.
    const float x = engine::Random::Range(-0.4f, 0.4f) * size.x;
    const float y = engine::Random::Range(-0.4f, 0.4f) * size.y;
    return box->transform().TransformPoint(Vector3(x, y, 0));
}

// ---- Beginning and ending a drawing

void DrawableCanvas::BeginDrawing() {
    // An unmarked page needs no sweep, so IsErasing stays false and drawing can start at once.
    if (hasMarks) StartErasingDrawing();
    SetCanvasLayer(engine::Layers::NameToLayer(GlobalLayers::InertNoPathFinder));
}

void DrawableCanvas::StartErasingDrawing() {
    erasing = true;
    // Starts beyond the top left corner; with the default pad of 0.1 that is (-0.1, 1.1).
    erasePos = Vector2(-erasePad, 1 + erasePad);
    const float angle = eraseAngle * float(M_PI) / 180.0f;
    eraseDir = Vector2(std::cos(angle), std::sin(angle));
    eraseTouchID = GetUniqueTouchID();
    // Must come before StartTouch, or it would remove the eraser's own entry and the sweep would
    // leave no marks.
    EndAllTouches();
    StartTouch(eraseTouchID, Vector3(erasePos, 0.0f), false, true, nullptr);
}

void DrawableCanvas::EndDrawing(AmoebaMaker* amoeba, bool saveIfMarked) {
    SetCanvasLayer(originalLayer);
    // Set before saving, because SaveDrawing hands this date to the gallery.
    drawingDate = engine::DateTime::Now();
    if (saveIfMarked && hasMarks) SaveDrawing(amoeba);
}

// Each failure returns an empty path and leaves the page and hasMarks as they were. A missing
// gallery is no failure: the file was taken, so its path is still returned.
std::string DrawableCanvas::SaveDrawing(AmoebaMaker* amoeba) {
    if (!hasMarks) return {};
    if (!amoeba) {
        engine::Log::Error("A painting without an amoeba is not stored");
        return {};
    }
    engine::RenderTexture* texture = renderTexture.get();
    if (!texture) {
        engine::Log::Error("The paper has no texture yet: the painting is not stored");
        return {};
    }
    // Everything that touches the texture runs here, on the main thread: the read-back into a new
    // RGB picture now, its encoding in the storage layer's next frame step. Only the file's bytes
    // go to the storage layer's writer thread, which frees nothing of the engine.
    std::shared_ptr<engine::Texture2D> picture = texture->ReadToTexture(engine::TextureFormat::RGB24);
    if (!picture) {
        engine::Log::Error("The paper's pixels could not be read: the painting is not stored");
        return {};
    }
    const std::string path =
        AmoebaFile::SaveAmoebaDrawing(amoeba->guid, picture, drawingFormat, true, nullptr);
    // The gallery lists only a painting that the storage layer took.
    if (path.empty()) return {};
    if (MediaManager* media = MediaManager::Manager())
        media->AddMedia(MediaManager::MediaType::AmoebaDrawing, "", drawingDate, path, {amoeba->guid},
                        UploadPriority::Low);
    else
        engine::Log::Warning("No gallery to list the painting " + path);
    return path;
}

void DrawableCanvas::ClearDrawingCanvas() {
    if (engine::RenderTexture* texture = renderTexture.get()) texture->Clear(canvasColor);
    hasMarks = false;
}

int DrawableCanvas::StampCount(float pixelLength, float widthPixels) {
    // Written as a negation so that a NaN width also ends here, as does zero, which would
    // otherwise be divided by.
    if (!(widthPixels > 0)) return 1;
    // With a texture 128 wide and a pen of 0.07 the width is 8.96 pixels and the spacing about 3,
    // so a segment of 30 pixels gets 10 stamps.
    return std::max(1, int(std::lround(pixelLength / (widthPixels / 3))));
}

// ---- Frames

void DrawableCanvas::CanvasUpdate() {
    // Runs before ApplyPropertyBlock, which does nothing without a texture. Without a canvas
    // object hasSetup stays false and the set-up is tried again next frame.
    if (!hasSetup) SetupCanvas();
    ApplyPropertyBlock();
    if (erasing) UpdateEraser(engine::Time::deltaTime());
}

void DrawableCanvas::SetupCanvas() {
    engine::GameObject* object = CanvasObject();
    if (!object) return;
    // Sizes are measured unrotated.
    const engine::Quaternion rotation = object->transform().rotation();
    object->transform().setRotation(engine::Quaternion(1, 0, 0, 0));
    const Vector2 shown = MeasureCanvas();
    CreateCanvasTexture(shown);
    object->transform().setRotation(rotation);
    // Also resets hasMarks, which a stroke begun before the texture existed has set without
    // leaving a mark.
    ClearDrawingCanvas();
    hasSetup = true;
}

void DrawableCanvas::CreateCanvasTexture(Vector2 shownSize) {
    // A very flat paper can measure 0 pixels high; the texture needs at least one row.
    textureHeight = std::max(1, textureHeight);
    renderTexture = engine::RenderTexture::Create(textureWidth, textureHeight, 24);
    renderTexture->Clear(canvasColor);
    // The renderer shows the texture over the paper's own size in its local units.
    if (engine::SpriteRenderer* renderer = drawingRenderer.get()) {
        const float unitsWide = shownSize.x > 0 ? shownSize.x : 1.0f;
        // The pixels per unit make the sprite as wide as the paper: 128 pixels over 2 units give
        // 64 per unit, so a height of 64 pixels covers 1 unit.
        shownSprite_ = engine::Sprite::Create(
            renderTexture, engine::Rect(0, 0, float(textureWidth), float(textureHeight)), Vector2(0.5f, 0.5f),
            float(textureWidth) / unitsWide, engine::SpriteMeshType::FullRect);
        // Reads the renderer's present block first, so that setting it again keeps its other
        // properties.
        renderer->GetPropertyBlock(propertyBlock);
        propertyBlock.SetTexture("_MainTex", renderTexture);
        renderer->sprite = shownSprite_;
        renderer->SetPropertyBlock(propertyBlock);
    }
}

void DrawableCanvas::ApplyPropertyBlock() {
    if (!renderTexture) return;
    if (engine::SpriteRenderer* renderer = drawingRenderer.get()) {
        // Puts the canvas's sprite back if something else has replaced it since the last call.
        if (shownSprite_ && renderer->sprite != shownSprite_) renderer->sprite = shownSprite_;
        renderer->SetPropertyBlock(propertyBlock);
    }
}

void DrawableCanvas::ReleaseCanvasTexture() {
    // Destroyed explicitly, since the sprite and the property block were given the texture too and
    // dropping this pointer alone need not free it.
    if (renderTexture) renderTexture->Destroy();
    renderTexture.reset();
    shownSprite_.reset();
}

void DrawableCanvas::SetCanvasLayer(int layer) {
    // A negative layer is ignored, so a failed name look-up leaves the object where it is.
    if (engine::GameObject* object = CanvasObject(); object && layer >= 0) object->setLayer(layer);
}

void DrawableCanvas::MakeMark(PenEntry& entry) {
    if (penAtlas.empty()) {
        if (!loggedEmptyAtlas_) engine::Log::Error("The paper has no brushes: strokes leave no marks");
        loggedEmptyAtlas_ = true;
        return;
    }
    hasMarks = true;
    engine::RenderTexture* texture = renderTexture.get();
    if (!texture) return;
    const float width = float(textureWidth), height = float(textureHeight);
    engine::RenderTargetScope scope(texture);
    // Pixel coordinates with y upwards, matching draw points, whose y is 0 at the bottom.
    engine::Graphics::LoadPixelMatrix(0, width, 0, height);
    const float w = entry.size * width;
    const Vector2 delta(entry.currentPos.x - entry.previousPos.x, entry.currentPos.y - entry.previousPos.y);
    // Each axis is scaled by its own pixel count, because equal fractions of x and y differ in
    // pixels on a paper that isn't square.
    const float length = glm::length(Vector2(delta.x * width, delta.y * height));
    const int n = StampCount(length, w);
    // Starts at 1 because the previous point was stamped by the segment before; the last stamp, at
    // t = 1, falls on the current point. A pen that rests still gets one stamp.
    for (int i = 1; i <= n; ++i) {
        const float t = float(i) / float(n);
        const Vector2 p(entry.previousPos.x + delta.x * t, entry.previousPos.y + delta.y * t);
        const auto& brush = penAtlas[size_t(engine::Random::Range(0, int(penAtlas.size())))];
        if (!brush || !brush->texture()) continue;
        engine::Graphics::DrawTexture(engine::Rect(p.x * width - w / 2, p.y * height - w / 2, w, w),
                                      brush->texture(), engine::Rect(0, 0, 1, 1), entry.color,
                                      drawingMaterial.get());
    }
}

void DrawableCanvas::UpdateEraser(float deltaTime) {
    erasePos += eraseDir * (eraseSpeed * deltaTime);
    ContinueTouch(eraseTouchID, Vector3(erasePos, 0.0f));
    const float lo = -erasePad, hi = 1 + erasePad;
    // The direction is tested too: after a turn the point may still lie outside, and without this
    // test it would turn back again at once.
    const bool outwards = (erasePos.y > hi && eraseDir.y > 0) || (erasePos.y < lo && eraseDir.y < 0) ||
                          (erasePos.x < lo && eraseDir.x < 0) || (erasePos.x > hi && eraseDir.x > 0);
    if (outwards) {
        // Either way this points down and to the right at the default angle: (0.71, 0.71) and
        // (-0.71, -0.71) both give (0.71, -0.71). So the passes move from the top left corner
        // towards the bottom right.
        const Vector2 side =
            eraseDir.y > 0 ? Vector2(eraseDir.y, -eraseDir.x) : Vector2(-eraseDir.y, eraseDir.x);
        // A step of 0.1, less than the eraser's width, so that neighbouring passes overlap.
        erasePos += side * (eraserPenSize / 1.5f);
        eraseDir = -eraseDir;
        ContinueTouch(eraseTouchID, Vector3(erasePos, 0.0f));
    }
    if (erasePos.x > hi && erasePos.y < lo) {
        erasing = false;
        // Clears whatever the stamps missed and resets hasMarks, which the eraser's own stamps had
        // set; otherwise the wiped page would count as drawn on.
        ClearDrawingCanvas();
        EndTouch(eraseTouchID, Vector3(erasePos, 0.0f));
    }
}
