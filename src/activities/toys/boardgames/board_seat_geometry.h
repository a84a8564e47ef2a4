#pragma once
// Where an amoeba stands at a board for two: beside the board's play area on its side (left,
// right or bottom), and whether its head has come out past that place. Tic-tac-toe and card
// match seat their players alike; their side enumerations have the same values.

#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"

namespace board_seat_geometry {

using engine::Vector2;
using engine::Vector3;

// The point `padding` away from the play area's world box, in the middle of the side's edge.
template <class Side>
Vector2 BesidePlayArea(const engine::BoxCollider2D* area, Side side, float padding) {
    Vector2 centre(0.0f), extents(0.0f);
    if (area) {
        const engine::Transform& t = area->transform();
        const Vector2 half = area->size() * 0.5f, offset = area->offset();
        Vector2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const Vector3 w =
                    t.TransformPoint(Vector3(offset.x + sx * half.x, offset.y + sy * half.y, 0));
                lo = glm::min(lo, Vector2(w.x, w.y));
                hi = glm::max(hi, Vector2(w.x, w.y));
            }
        centre = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    switch (side) {
        case Side::Left:
            return {centre.x - extents.x - padding, centre.y};
        case Side::Right:
            return {centre.x + extents.x + padding, centre.y};
        default:
            return {centre.x, centre.y - extents.y - padding};
    }
}

// Whether a head at `head` lies beyond its play position `play`, away from the board.
template <class Side>
bool HeadPastPlayPosition(Side side, const Vector3& head, const Vector2& play) {
    switch (side) {
        case Side::Left:
            return head.x < play.x;
        case Side::Right:
            return head.x > play.x;
        case Side::Bottom:
            return head.y < play.y;
        default:
            return true;
    }
}

}  // namespace board_seat_geometry
