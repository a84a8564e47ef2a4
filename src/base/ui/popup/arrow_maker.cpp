/*
 * Builds a curved arrow over the view: CreateArrow samples a cubic Bezier curve into a list of
 * points and places a head at its end, and PopulateMesh turns those points into a thick band.
 * Points are kept relative to the centre of the view, where the arrow's own zero-sized rectangle
 * sits. The fade runs separately: StartFadeIn arms a countdown that Update turns into an alpha for
 * both line and head.
 */
#include "base/ui/popup/arrow_maker.h"

#include <algorithm>
#include <cmath>

#include "base/shell/input/camera_manager.h"
#include "base/ui/popup/info_popup_panel.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace ui = engine::ui;
using engine::Vector2;

int ArrowMaker::ViewWidth() {
    return CameraManager::mainPixelWidth();
}
int ArrowMaker::ViewHeight() {
    return CameraManager::mainPixelHeight();
}

void ArrowMaker::CreateArrow(Vector2 start, Vector2 control1, Vector2 control2, Vector2 end) {
    const float viewWidth = float(ViewWidth()), viewHeight = float(ViewHeight());
    const Vector2 centre(viewWidth * 0.5f, viewHeight * 0.5f);
    const Vector2 p0 = start - centre, p1 = control1 - centre, p2 = control2 - centre, p3 = end - centre;

    // The arrow's own rectangle: zero size at the centre of the view.
    ui::RectTransform& rt = ui::RectTransform::Of(gameObject());
    rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.setPivot({0.5f, 0.5f});
    rt.setSizeDelta({0.0f, 0.0f});
    rt.setAnchoredPosition({0.0f, 0.0f});

    lineWidth_ = lineWidthFrac * viewHeight;
    const float distance = glm::length(end - start);
    // A view without width counts every arrow as short.
    const float perView = viewWidth > 0 ? distance / viewWidth * pointsPerNormalizedLength : 0.0f;
    // An arrow half as long as the view is wide, at 20 points per view width, gets 10 points. The
    // minimum of 3 also keeps the division by n - 1 below from hitting zero.
    const int n = std::max(3, int(std::nearbyint(perView)));
    line_.clear();
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(n - 1);
        const float u = 1.0f - t;
        line_.push_back(u * u * u * p0 + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * p3);
    }
    // Pins both ends exactly, free of rounding in the sum, so the line meets the head at p3.
    line_.front() = p0;
    line_.back() = p3;

    engine::GameObject* prefab = arrowHeadPrefab.get();
    if (!prefab) return;
    engine::GameObject& headObject = engine::Instantiate(*prefab, &transform());
    headObject.SetActive(true);
    headImage = headObject.GetComponent<ui::Image>();
    // Measured on the prefab, for its proportions only; the head's real width follows the line
    // width.
    const engine::Rect measured = InfoPopupPanel::RectTransformScreenCoords(ui::RectTransform::Of(*prefab));
    const float aspect = measured.width > 0 ? measured.height / measured.width : 1.0f;
    const float hw = lineWidth_ * arrowHeadWidthMul;
    const float hh = hw * aspect;
    ui::RectTransform& headRT = ui::RectTransform::Of(headObject);
    // The parent has zero size, so these anchors fall on the view's centre and the offsets share
    // the line's coordinates.
    headRT.setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    headRT.setOffsetMin(p3 - Vector2(hw / 2, hh / 2));
    headRT.setOffsetMax(p3 + Vector2(hw / 2, hh / 2));

    // The last segment gives the direction, so the head follows the end of the curve and not the
    // straight line from start to end. A segment of no length counts as pointing up.
    Vector2 d = line_[line_.size() - 1] - line_[line_.size() - 2];
    const float length = glm::length(d);
    d = length > 0 ? d / length : Vector2(0.0f, 1.0f);
    // The angle is measured from straight up, in degrees. Rounding can push the dot product past
    // 1, where acos gives NaN, hence the clamp. Since acos cannot tell left from right, the sign
    // is set afterwards: an arrow pointing right gets -90.
    float angle = std::acos(std::clamp(glm::dot(d, Vector2(0.0f, 1.0f)), -1.0f, 1.0f)) * 57.29578f;
    if (d.x > 0) angle = -angle;
    headObject.transform().setRotation(engine::QuaternionAngleAxis(angle, {0.0f, 0.0f, 1.0f}));
}

void ArrowMaker::StartFadeIn() {
    // Later calls must not restart a fade that has begun, or the arrow would blink out.
    if (initiatedFadeIn) return;
    initiatedFadeIn = true;
    fadeInRemain = fadeInDuration;
    UpdateArrowAlpha(0.0f);
}

void ArrowMaker::UpdateArrowAlpha(float alpha) {
    engine::Color c = color();
    c.a = alpha;
    setColor(c);
    // The head is an image of its own and does not take the line's colour, so its alpha is set as
    // well.
    if (ui::Image* head = headImage.get()) {
        engine::Color h = head->color();
        h.a = alpha;
        head->setColor(h);
    }
}

void ArrowMaker::Update() {
    // A negative remainder means that no fade is running.
    if (fadeInRemain < 0) return;
    fadeInRemain -= engine::Time::deltaTime();
    // The alpha stays 0 until half a second is left, then rises evenly: 0.25 left gives 0.5, and 0
    // or less gives 1.
    const float alpha = 1.0f - std::clamp(fadeInRemain * 2.0f, 0.0f, 1.0f);
    if (fadeInRemain <= 0) fadeInRemain = -1.0f;
    UpdateArrowAlpha(alpha);
}

void ArrowMaker::PopulateMesh(ui::UiMesh& mesh) const {
    mesh.Clear();
    if (line_.size() < 2) return;
    const engine::Color c = color();
    const float half = lineWidth_ * 0.5f;
    for (size_t i = 0; i + 1 < line_.size(); ++i) {
        const Vector2 a = line_[i], b = line_[i + 1];
        const Vector2 d = b - a;
        const float len = glm::length(d);
        // Coinciding points have no direction, and dividing by their distance would spoil the
        // mesh.
        if (len < 1e-5f) continue;
        // Perpendicular to the segment and half the line width long: a segment along x with a half
        // width of 2 gives (0, 2), so the band reaches 2 to each side.
        const Vector2 n(-d.y / len * half, d.x / len * half);
        // Read before the four vertices are added, so the triangles index this segment's own
        // corners.
        const auto base = uint32_t(mesh.vertices.size());
        mesh.AddVertex(a - n, {0, 0}, c);
        mesh.AddVertex(a + n, {0, 1}, c);
        mesh.AddVertex(b + n, {1, 1}, c);
        mesh.AddVertex(b - n, {1, 0}, c);
        mesh.AddTriangle(base, base + 1, base + 2);
        mesh.AddTriangle(base + 2, base + 3, base);
        // A small square at each inner point keeps the bends closed.
        if (i + 2 < line_.size())
            mesh.AddQuad(engine::Rect(b.x - half, b.y - half, half * 2, half * 2), {0, 0, 1, 1}, c);
    }
}
