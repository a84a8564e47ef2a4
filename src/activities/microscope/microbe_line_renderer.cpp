/*
 * Each frame, lays a line over a flagellum by collecting its segments' centres, smoothing them
 * into a curve and handing that to the line renderer. The parts are found on waking, the body's
 * colour is taken once at the start, and the points are then rebuilt after movement.
 */
#include "activities/microscope/microbe_line_renderer.h"

#include "activities/microscope/flagellum.h"
#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_segment.h"
#include "base/geometry/curver.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"

void MicrobeLineRenderer::Awake() {
    microbe = GetComponentInParent<Microbe>(true);
    lineRenderer = GetComponent<engine::LineRenderer>();
    // Drops the template's points so that they don't show before the first curve is made.
    if (engine::LineRenderer* line = lineRenderer.get()) line->positions.clear();
    if (!microbe) engine::Log::Error("No Microbe for MicrobeLineRenderer!");
    if (!lineRenderer) engine::Log::Error("No LineRenderer for MicrobeLineRenderer!");
}

void MicrobeLineRenderer::Start() {
    engine::LineRenderer* line = lineRenderer.get();
    Microbe* owner = microbe.get();
    if (line && owner) {
        const engine::Color colour = owner->bodyColor();
        line->setStartColor(colour);
        line->setEndColor(colour);
    }
}

void MicrobeLineRenderer::UpdatePoints() {
    engine::LineRenderer* line = lineRenderer.get();
    Flagellum* owner = flagellum.get();
    // A curve needs two points; with fewer, the line keeps what it last had.
    if (!line || !owner || owner->segments.size() <= 1) return;
    mainPoints.clear();
    for (const auto& ref : owner->segments)
        if (MicrobeSegment* segment = ref.get())
            mainPoints.push_back(segment->transform().position() + offsetPoints);
    if (mainPoints.size() <= 1) return;
    Curver::MakeSmoothCurve(mainPoints, curveSmoothness, curvedPoints);
    MicrobeSegment* first = owner->segments.front().get();
    MicrobeSegment* last = owner->segments.back().get();
    line->startWidth = first ? 2 * first->CurrentWorldRadius() : line->startWidth;
    line->endWidth = last ? 2 * last->CurrentWorldRadius() : line->endWidth;
    line->SetPositions(curvedPoints);
}

void MicrobeLineRenderer::LateUpdate() {
    UpdatePoints();
}
