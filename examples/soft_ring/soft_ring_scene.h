#pragma once
// The soft ring that the examples and the physics benchmark share: spheres held in a closed ring
// by distance joints and sprung to one inner anchor, and a box to drop it in.

#include <vector>

#include "engine/core/game_object.h"

struct SoftRing {
    std::vector<engine::Ref<engine::Transform>> spheres;
    engine::Ref<engine::GameObject> anchor;
};

// Spheres have a local scale equal to their diameter, so 0.5 local units is the rim.
SoftRing MakeSoftRing(engine::Vector2 centre, int count, float ringRadius, float diameter);

// A closed chain around the origin with these half sizes.
engine::GameObject& MakeBox(engine::Vector2 halfSize);
