#pragma once
// The state and the operations of a paper that is drawn on: numbered strokes stamped with brush
// sprites by the GPU into a render texture, the eraser's diagonal sweep, and the painting stored
// for the amoeba that drew it. The desk's paper (DrawableItem) and the drawing book's page
// (DrawingBookItem) both carry it; each says how a world point falls on its paper, which object
// changes layer while a drawing runs, and where the texture is shown.
//
// A draw point is a point in fractions of the drawing area: x 0 at the left edge to 1 at the right,
// y 0 at the bottom to 1 at the top, z 0. Pen widths are fractions of the texture's width.

#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

class AmoebaMaker;
class TouchCamera;

class DrawableCanvas {
public:
    using FloatRange = Range::FloatRange;

    // One stroke in progress.
    struct PenEntry {
        int touchId = 0;
        engine::Vector3 previousPos{0.0f};
        engine::Vector3 currentPos{0.0f};
        engine::Color color = engine::Color::black();
        float size = 0;
    };

    static constexpr float maxColorComponent = 0.9f;
    static constexpr float eraserPenSize = 0.15f;
    static constexpr float eraseSpeed = 8.0f;

    // Given by the scene.
    engine::Ref<engine::SpriteRenderer> drawingRenderer;
    std::shared_ptr<engine::Material> drawingMaterial;
    std::vector<std::shared_ptr<engine::Sprite>> penAtlas;
    engine::Ref<engine::BoxCollider2D> boxCollider;

    // Settings.
    engine::Color canvasColor = engine::Color::white();
    float userPenSize = 0.07f;
    FloatRange penSizeRange{0.04f, 0.2f};
    FloatRange penSizeMassRange{80.0f, 650.0f};
    float eraseAngle = 45.0f;
    float erasePad = 0.1f;
    int textureWidth = 128;
    AmoebaFile::ImageFormat drawingFormat = AmoebaFile::ImageFormat::PNG;
    int nextUniqueTouchID = -100;

    // State.
    std::shared_ptr<engine::RenderTexture> renderTexture;
    int textureHeight = 0;
    engine::MaterialPropertyBlock propertyBlock;
    bool hasSetup = false;
    bool hasMarks = false;
    std::vector<PenEntry> penEntries;
    bool erasing = false;
    int eraseTouchID = 0;
    engine::Vector2 erasePos{0.0f};
    engine::Vector2 eraseDir{0.0f};
    int originalLayer = 0;
    engine::DateTime drawingDate;

    DrawableCanvas() = default;
    // A copy takes the scene's parts and the settings; its texture and strokes are its own.
    DrawableCanvas(const DrawableCanvas& other)
        : drawingRenderer(other.drawingRenderer),
          drawingMaterial(other.drawingMaterial),
          penAtlas(other.penAtlas),
          boxCollider(other.boxCollider),
          canvasColor(other.canvasColor),
          userPenSize(other.userPenSize),
          penSizeRange(other.penSizeRange),
          penSizeMassRange(other.penSizeMassRange),
          eraseAngle(other.eraseAngle),
          erasePad(other.erasePad),
          textureWidth(other.textureWidth),
          drawingFormat(other.drawingFormat),
          originalLayer(other.originalLayer) {}
    DrawableCanvas& operator=(const DrawableCanvas&) = delete;
    virtual ~DrawableCanvas() = default;

    // ---- Strokes (draw points unless the name says world position)
    void StartTouch(int touchID, engine::Vector3 drawPos, bool disableScrolling, bool eraser,
                    AmoebaMaker* amoeba);
    void ContinueTouch(int touchID, engine::Vector3 drawPos);
    void EndTouch(int touchID, engine::Vector3 worldPos);
    void StartTouchWithWorldPos(int touchID, engine::Vector3 worldPos, bool disableScrolling, bool eraser,
                                AmoebaMaker* amoeba);
    void ContinueTouchWithWorldPos(int touchID, engine::Vector3 worldPos);
    void EndTouchWithWorldPos(int touchID, engine::Vector3 worldPos);
    void EndAllTouches() { penEntries.clear(); }
    int GetUniqueTouchID() { return nextUniqueTouchID--; }
    float GetPenSize(const AmoebaMaker* amoeba) const;
    // The width for an amoeba of that mass.
    float GetPenSizeForMass(float mass) const;
    static engine::Color RandomPenColor();
    const PenEntry* FindPenEntry(int touchID) const;

    // ---- Geometry
    virtual engine::Vector3 WorldToDrawPoint(engine::Vector3 worldPos) const = 0;
    engine::Vector3 ScreenToDrawPoint(engine::Vector2 screenPos) const;
    engine::Vector3 RandomPositionForDrawing() const;

    // ---- Beginning and ending a drawing
    void BeginDrawing();
    void StartErasingDrawing();
    bool IsErasing() const { return erasing; }
    virtual void EndDrawing(AmoebaMaker* amoeba, bool saveIfMarked);
    // The painting's path relative to the user root; empty when nothing was stored.
    std::string SaveDrawing(AmoebaMaker* amoeba);
    void ClearDrawingCanvas();

    // The stamps of a segment `pixelLength` long at pen width `widthPixels`: a third of the width
    // apart, at least one.
    static int StampCount(float pixelLength, float widthPixels);

protected:
    // The object whose layer changes while a drawing runs.
    virtual engine::GameObject* CanvasObject() const = 0;
    virtual TouchCamera* CanvasTouchCamera() const { return nullptr; }
    // Sets `textureHeight` from the unrotated paper and returns the paper's size in the renderer's
    // local units (over which the texture is shown).
    virtual engine::Vector2 MeasureCanvas() = 0;
    // The canvas's per-frame step: set-up on the first frame, the texture shown, the eraser sweep.
    void CanvasUpdate();
    void SetupCanvas();
    // Makes the texture `textureWidth` × `textureHeight` (the caller measured the height), shows it
    // on the renderer and clears it.
    void CreateCanvasTexture(engine::Vector2 shownSize);
    void ApplyPropertyBlock();
    void ReleaseCanvasTexture();
    void SetCanvasLayer(int layer);
    void MakeMark(PenEntry& entry);
    void UpdateEraser(float deltaTime);

private:
    std::shared_ptr<engine::Sprite> shownSprite_;
    bool loggedEmptyAtlas_ = false;
};
