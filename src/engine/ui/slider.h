#pragma once
// A value between a minimum and a maximum chosen by dragging along a track: the fill rectangle
// grows to the value and the handle sits at it. Pressing the track jumps to the value under the
// pointer; pressing the handle keeps the pointer's offset from its centre.

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IBeginDragHandler,
               public IDragHandler,
               public IEndDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    Event<float> onValueChanged;
    Event<PointerEventData&> onBeginDrag;
    Event<PointerEventData&> onDrag;
    Event<PointerEventData&> onEndDrag;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    float value() const;
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float v);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    int axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reverse() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    RectTransform* ClickRect() const;
    void UpdateDrag(const PointerEventData& data);
    bool MayDrag(const PointerEventData& data) const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Vector2 offset_{0.0f};
};

}  // namespace engine::ui
