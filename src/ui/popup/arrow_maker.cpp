#include "ui/popup/arrow_maker.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace ui = engine::ui;

void ArrowMaker::CreateArrow(engine::Vector2 start, engine::Vector2 control1, engine::Vector2 control2,
                             engine::Vector2 end) {
    // The arrow's own rectangle sits at its parent's lower-left corner, so local points are view
    // pixels.
    ui::RectTransform& rt = ui::RectTransform::Of(gameObject());
    rt.setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt.setPivot({0.0f, 0.0f});
    rt.setSizeDelta({0.0f, 0.0f});
    rt.setAnchoredPosition({0.0f, 0.0f});

    points_.clear();
    for (int i = 0; i <= segments; ++i) {
        float t = float(i) / float(segments);
        float u = 1.0f - t;
        points_.push_back(u * u * u * start + 3.0f * u * u * t * control1 + 3.0f * u * t * t * control2 +
                          t * t * t * end);
    }
    engine::Vector2 last = points_[points_.size() - 1] - points_[points_.size() - 2];
    float length = std::hypot(last.x, last.y);
    headDirection_ = length > 1e-5f ? last / length : engine::Vector2(1.0f, 0.0f);

    if (ui::Image* h = head.get()) {
        ui::RectTransform& headRT = h->rectTransform();
        headRT.setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        headRT.setPivot({1.0f, 0.5f});  // the tip of the head sprite points right
        headRT.setSizeDelta({headSize, headSize});
        headRT.setAnchoredPosition(end);
        float degrees = std::atan2(headDirection_.y, headDirection_.x) * 57.29578f;
        headRT.transform().setLocalEulerAngles({0.0f, 0.0f, degrees});
    }
}

void ArrowMaker::PopulateMesh(ui::UiMesh& mesh) const {
    mesh.Clear();
    if (points_.size() < 2) return;
    const engine::Color c = color();
    const float half = lineWidth * 0.5f;
    // The line stops where the head begins, so the head's tip is the end point.
    size_t count = points_.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        engine::Vector2 a = points_[i], b = points_[i + 1];
        if (i + 2 == count && head) b = b - headDirection_ * (headSize * 0.6f);
        engine::Vector2 d = b - a;
        float len = std::hypot(d.x, d.y);
        if (len < 1e-5f) continue;
        engine::Vector2 n(-d.y / len * half, d.x / len * half);
        auto base = uint32_t(mesh.vertices.size());
        mesh.AddVertex(a - n, {0, 0}, c);
        mesh.AddVertex(a + n, {0, 1}, c);
        mesh.AddVertex(b + n, {1, 1}, c);
        mesh.AddVertex(b - n, {1, 0}, c);
        mesh.AddTriangle(base, base + 1, base + 2);
        mesh.AddTriangle(base + 2, base + 3, base);
        // A round-ish joint: a small square at each inner point keeps the bends closed.
        if (i + 1 < count - 1)
            mesh.AddQuad(engine::Rect(b.x - half, b.y - half, half * 2, half * 2), {0, 0, 1, 1}, c);
    }
}
