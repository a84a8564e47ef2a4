#pragma once
// The line drawn along a flagellum: a smooth curve through the centres of its segments, in the
// body's colour, a little behind the body's outline.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"

class Flagellum;
class Microbe;

class MicrobeLineRenderer : public engine::Component {
public:
    static constexpr float curveSmoothness = 2;

    engine::Ref<Flagellum> flagellum;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<Microbe> microbe;
    std::vector<engine::Vector3> mainPoints, curvedPoints;
    engine::Vector3 offsetPoints{0, 0, 0.01f};

    // The curve's points for the segment centres, as the line draws them.
    void UpdatePoints();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};
