#pragma once
// The drawing book: a playground item with one open page, the canvas 1024 pixels wide, on which
// amoebas draw with crayons and the player with fingers. Each amoeba's drawing begins with the
// eraser's sweep over an old page and ends with the page stored as that amoeba's painting; the
// player's drawings are never stored. Tapping the book starts nothing: amoebas come to it with a
// crayon. In play the book lies at depth 30.

#include "activities/toys/activity/drawing/drawable_canvas.h"
#include "world/playground/playground_item.h"

class DrawingBookItem : public PlaygroundItem, public DrawableCanvas {
public:
    static constexpr float zPosition = 30.0f;

    // The page sprite's size in the renderer's own local units, measured at set-up.
    engine::Vector2 pageRendererSize{0.0f};

    DrawingBookItem() { textureWidth = 1024; }
    DrawingBookItem(const DrawingBookItem& other) : PlaygroundItem(other), DrawableCanvas(other) {}

    engine::Vector3 WorldToDrawPoint(engine::Vector3 worldPos) const override;
    void EndDrawing(AmoebaMaker* amoeba, bool saveIfMarked) override;

    bool HandleTouchDown(TouchInfo& info) override;
    void HandleTouchMove(TouchInfo& info) override;
    void HandleTouchUp(TouchInfo& info) override;
    void HandleTouchCancel(TouchInfo& info) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    bool ActivateBehavior(AmoebaMaker&, bool) override { return false; }

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    engine::GameObject* CanvasObject() const override;
    TouchCamera* CanvasTouchCamera() const override;
    engine::Vector2 MeasureCanvas() override;
};
