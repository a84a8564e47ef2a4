/*
 * Turns a list of points into a flat ribbon that faces the camera. Collect rebuilds it on each
 * call with two vertices a point, pushed apart by the width there; width, colour and u follow the
 * distance travelled, not the point's index. The ribbon is then queued at the depth of the centre
 * of bounds().
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/draw_list.h"

namespace engine {

LineRenderer::LineRenderer() {
    sharedMaterials.push_back(Material::Default());
}

void LineRenderer::setStartColor(const Color& c) {
    // The other end is read before SetKeys replaces the keys; keys in between are lost.
    Color end = colorGradient.Evaluate(1.0f);
    colorGradient.SetKeys({{c, 0.0f}, {end, 1.0f}}, {{c.a, 0.0f}, {end.a, 1.0f}});
}

void LineRenderer::setEndColor(const Color& c) {
    Color start = colorGradient.Evaluate(0.0f);
    colorGradient.SetKeys({{start, 0.0f}, {c, 1.0f}}, {{start.a, 0.0f}, {c.a, 1.0f}});
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return {transform().position(), Vector3(0.0f)};
    auto world = [this](const Vector3& p) { return useWorldSpace ? p : transform().TransformPoint(p); };
    Bounds b{world(positions[0]), Vector3(0.0f)};
    for (const auto& p : positions) b.Encapsulate(world(p));
    return b;
}

void LineRenderer::Collect(DrawList& list, const RenderView& view) {
    if (positions.size() < 2 || sharedMaterials.empty() || !sharedMaterials[0]) return;
    std::vector<Vector3> points;
    points.reserve(positions.size() + 1);
    for (const auto& p : positions) points.push_back(useWorldSpace ? p : transform().TransformPoint(p));
    if (loop) points.push_back(points.front());
    const size_t n = points.size();
    std::vector<float> along(n, 0.0f);
    float length = 0.0f;
    // Running distance: points 3 and then 4 units apart give 0, 3 and 7, so t is 0, about 0.43 and
    // 1.
    for (size_t i = 1; i < n; ++i) along[i] = length += glm::length(points[i] - points[i - 1]);
    // When the points all coincide, 1 avoids a division by zero and t stays 0.
    float total = length > 0 ? length : 1.0f;

    std::vector<DrawVertex> vertices(n * 2);
    std::vector<uint32_t> indices;
    indices.reserve((n - 1) * 6);
    for (size_t i = 0; i < n; ++i) {
        // The side direction is perpendicular to the mean of the neighbouring segments, in the
        // plane facing the camera.
        Vector3 before = i > 0 ? points[i] - points[i - 1] : points[1] - points[0];
        Vector3 after = i + 1 < n ? points[i + 1] - points[i] : points[i] - points[i - 1];
        // The last point repeats the first, so both take the segments on either side of the seam
        // and their edges meet.
        if (loop && (i == 0 || i + 1 == n)) {
            before = points[n - 1] - points[n - 2];
            after = points[1] - points[0];
        }
        Vector3 tangent = glm::length(before) > 0 ? glm::normalize(before) : Vector3(0.0f);
        if (glm::length(after) > 0) tangent += glm::normalize(after);
        // Segments that double back cancel out, and normalising a zero vector would give NaN.
        if (glm::length(tangent) < 1e-6f) tangent = view.cameraRight;
        Vector3 side = glm::cross(view.cameraForward, glm::normalize(tangent));
        // A line running along the view direction has no side of its own.
        if (glm::length(side) < 1e-6f) side = view.cameraUp;
        side = glm::normalize(side);
        float t = along[i] / total;
        float width = (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
        Color32 c = colorGradient.Evaluate(t).ToColor32();
        DrawVertex& a = vertices[i * 2];
        DrawVertex& b = vertices[i * 2 + 1];
        a.position = points[i] + side * (width * 0.5f);
        b.position = points[i] - side * (width * 0.5f);
        a.color = b.color = c;
        a.uv = {t, 1.0f};
        b.uv = {t, 0.0f};
        if (i + 1 < n) {
            auto k = uint32_t(i * 2);
            // Two triangles a segment: for i = 1, k is 2 and they are 2, 3, 5 and 2, 5, 4.
            indices.insert(indices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
        }
    }
    DrawCall call = list.AddGeometry(vertices.data(), vertices.size(), indices.data(), indices.size());
    call.material = sharedMaterials[0].get();
    call.properties = drawBlock();
    list.Add(*this, view.Depth(bounds().center), call);
}

}  // namespace engine
