#pragma once
// A strip through points, with a width from start to end and a colour gradient along it, drawn
// facing the camera in the xy plane. Points are in world space or the object's space.

#include <span>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
public:
    LineRenderer();
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Gradient colorGradient;

    void SetPositions(std::span<const Vector3> points) { positions.assign(points.begin(), points.end()); }
    int positionCount() const { return int(positions.size()); }
    void setStartColor(const Color& c);
    void setEndColor(const Color& c);

    Bounds bounds() const override;
    void Collect(DrawList& list, const RenderView& view) override;
};

}  // namespace engine
