#pragma once
// Turns a list of points into a smooth sampled curve: the single Bezier curve whose control points
// are all the given points (it starts at the first, ends at the last and passes near the others).
// The microscope draws the line through a microbe's segments with it.

#include <vector>

#include "engine/core/transform.h"

class Curver {
public:
    // Clears curvedPoints and fills it with round(count × smoothness) samples, halves to even;
    // none when that is below 1. Uses a shared scratch list: main thread only.
    static void MakeSmoothCurve(const std::vector<engine::Vector3>& pointsToJoin, float smoothness,
                                std::vector<engine::Vector3>& curvedPoints);
};
