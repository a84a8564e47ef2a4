#pragma once
// A drawing paper lying in the playground (the office desk's): the canvas on the paper's own
// object, whose box collider is the drawing area, and a listener of the touch handler above it,
// so that the player draws on it with fingers. Its texture is 128 pixels wide.

#include "activities/toys/activity/drawing/drawable_canvas.h"
#include "base/shell/input/touch_handler.h"
#include "world/amoeba/body/amoeba_object.h"

class DrawableItem : public AmoebaObject, public TouchHandler::Listener, public DrawableCanvas {
public:
    using TouchInfo = TouchHandler::TouchInfo;

    DrawableItem() = default;
    DrawableItem(const DrawableItem& other) : AmoebaObject(other), DrawableCanvas(other) {}

    engine::Vector3 WorldToDrawPoint(engine::Vector3 worldPos) const override;

    bool HandleTouchDown(TouchInfo& info) override;
    bool HandleLongPress(TouchInfo&) override { return true; }
    void HandleTouchMove(TouchInfo& info) override;
    void HandleTouchUp(TouchInfo& info) override;
    void HandleTouchCancel(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo&) override {}
    void HandleDoubleTap(TouchInfo&) override {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    engine::GameObject* CanvasObject() const override;
    TouchCamera* CanvasTouchCamera() const override;
    engine::Vector2 MeasureCanvas() override;

private:
    engine::Ref<TouchHandler> registeredHandler_;
};
