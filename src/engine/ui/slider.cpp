/*
 * Turns presses and drags into a number within a range and shows it through the anchors or fill
 * amount of two rectangles. The setters and drags end in Set, which limits the value, redraws and
 * only then calls listeners. UpdateDrag maps the pointer to a 0..1 fraction of the track, and
 * UpdateVisuals maps the value back to such a fraction. offset_ is set on a press and read by the
 * drag steps after it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine::ui {

float Slider::ClampValue(float v) const {
    // std::clamp needs its low bound first, so the bounds are sorted and a minimum above the
    // maximum simply reverses the range.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

float Slider::value() const {
    return ClampValue(value_);
}

// Set returns early when the value stays the same, yet its fraction of the range has moved, hence
// the extra UpdateVisuals. From 0..1 at 0, setMinValue(5) sorts the range to 1..5 and moves the
// value to 1; setMaxValue(10) then moves it to 5, so listeners hear two changes.
void Slider::setMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::setMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    // In a reversed range both differences are negative: minimum 10, maximum 0 and value 2.5 give
    // -7.5 / -10 = 0.75.
    return std::clamp((value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float v) {
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) {
        Log::Warning("The slider " + gameObject().name() +
                     " was given a value that is not a number; it keeps " + std::to_string(value_) + ".");
        return;
    }
    float clamped = ClampValue(v);
    // Ending here without an event also stops a listener that sets the same value again from
    // looping.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        auto* image = fill->gameObject().GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->setFillAmount(n);
        } else {
            // The anchors on the other axis are written back as read. At 0.25 a reversed fill
            // spans 0.75 to 1 and the handle sits at 0.75.
            Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
            if (reverse()) {
                mn[a] = 1.0f - n;
                mx[a] = 1.0f;
            } else {
                mn[a] = 0.0f;
                mx[a] = n;
            }
            fill->setAnchors(mn, mx);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
        mn[a] = mx[a] = reverse() ? 1.0f - n : n;
        handle->setAnchors(mn, mx);
    }
}

// Handle and fill are anchored to fractions of their parent, so a pointer fraction measured there
// matches what UpdateVisuals sets.
RectTransform* Slider::ClickRect() const {
    if (RectTransform* h = handleRect.get())
        if (RectTransform* p = h->parentRect()) return p;
    if (RectTransform* f = fillRect.get())
        if (RectTransform* p = f->parentRect()) return p;
    return nullptr;
}

bool Slider::MayDrag(const PointerEventData& data) const {
    return isActiveAndEnabled() && IsInteractable() && data.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* click = ClickRect();
    if (!click) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*click, data.position, local)) return;
    Rect r = click->rect();
    int a = axis();
    if (r.size()[a] <= 0) return;
    // For a track that starts at -100 and is 200 long, a pointer at 50 with no offset gives (50 +
    // 100) / 200 = 0.75.
    float n = std::clamp((local[a] - offset_[a] - r.position()[a]) / r.size()[a], 0.0f, 1.0f);
    setNormalizedValue(reverse() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!MayDrag(data)) return;
    Selectable::OnPointerDown(data);
    // Cleared on each accepted press, so the offset of an earlier grab does not shift this one.
    offset_ = Vector2(0.0f);
    RectTransform* handle = handleRect.get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, data.position)) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, data.position, local))
            offset_ = local - handle->rect().center();
    } else {
        UpdateDrag(data);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnBeginDrag(PointerEventData& data) {
    if (!MayDrag(data)) return;
    onBeginDrag.Invoke(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (!MayDrag(data)) return;
    UpdateDrag(data);
    onDrag.Invoke(data);
}

void Slider::OnEndDrag(PointerEventData& data) {
    // Only the button is checked, so the end is still reported if the slider stopped being
    // interactable during the drag.
    if (data.button != PointerEventData::InputButton::Left) return;
    onEndDrag.Invoke(data);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

}  // namespace engine::ui
