// The board's fitting to the screen, its walls and lines, the start boxes, and the nearest point
// of the board to a world point.

#include <cmath>
#include <limits>

#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/mini_game_manager.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace DoduvavereGame {

namespace {

// Worked out from the transform and the collider's size alone, so the collider's offset and
// rotation do not count. Bounds takes half sizes: a size of 4 at scale 10 gives an extent of 20.
engine::Bounds BoxOf(const engine::BoxCollider2D& box) {
    const engine::Vector3 centre = box.transform().position();
    const engine::Vector3 scale = box.transform().lossyScale();
    const engine::Vector2 size = box.size();
    return {{centre.x, centre.y, 0}, {size.x * scale.x / 2, size.y * scale.y / 2, 0}};
}

// A rectangle's lower-left and upper-right corners as world points, read as viewport points.
void Corners(const engine::ui::RectTransform& rect, const engine::Camera& camera, engine::Vector3& lower,
             engine::Vector3& upper) {
    const engine::Rect r = RectTransformCalculations::RectTransformInParent(rect, true);
    lower = camera.ViewportToWorldPoint({r.x, r.y, 0});
    upper = camera.ViewportToWorldPoint({r.x + r.width, r.y + r.height, 0});
}

}  // namespace

// Uses the collider's own bounds, so it works for any ground shape. Without a ground the answer is
// 0.
float DoduvavereController::GroundLowerEdge() const {
    engine::Collider2D* ground = groundCollider.get();
    if (!ground) return 0;
    const engine::Bounds2D box = ground->bounds();
    return box.center().y - box.size().y / 2;
}

// Fits the board in three moves: scale it to the fixed height, zoom the camera until the target
// rectangle spans that height, then centre the board there and stretch its width. Walls, lines and
// start boxes are derived afterwards, because they depend on the final zoom.
void DoduvavereController::SetupCamera() {
    engine::BoxCollider2D* ground = groundBoxCollider();
    MiniGame::MiniGameManager* manager = gameManager();
    engine::Camera* camera = manager ? manager->camera.get() : nullptr;
    engine::ui::RectTransform* target = groundTargetPosition.get();
    if (!ground || !camera || !target) return;
    engine::Bounds board = BoxOf(*ground);
    engine::Vector3 size = board.size();
    if (size.x == 0 || size.y == 0) return;
    engine::Transform& node = ground->transform();

    // Applied to all axes, so the board keeps its proportions at this point: a board 100 units
    // high gets k = 0.5.
    const float k = groundHeight / size.y;
    node.setLocalScale(node.localScale() * k);
    size *= k;

    engine::Vector3 lower, upper;
    Corners(*target, *camera, lower, upper);
    const float shownHeight = upper.y - lower.y;
    // A rectangle without height would make the zoom division meaningless. The board has already
    // been scaled when this returns, but the camera is untouched.
    if (shownHeight <= 0) return;
    // The visible height grows in proportion to orthographicSize. If the rectangle spans 25 units
    // and the board is 50 high, the size is divided by 0.5 and the rectangle then spans 50.
    camera->orthographicSize /= shownHeight / size.y;
    // The corners are world points of the old zoom, so they must be read again before the board is
    // placed on them.
    Corners(*target, *camera, lower, upper);
    const engine::Vector3 middle = (lower + upper) * 0.5f;
    node.setPosition({middle.x, middle.y, node.position().z});

    const float width = upper.x - lower.x;
    engine::Vector3 scale = node.localScale();
    // Only x is stretched here; the height already matches the rectangle.
    scale.x *= width / size.x;
    node.setLocalScale(scale);

    const engine::Vector3 s0 = camera->ViewportToWorldPoint({0, 0, 0});
    const engine::Vector3 s1 = camera->ViewportToWorldPoint({1, 1, 0});
    // Never less than the board itself, so the walls cover it even when the rectangle reaches past
    // the screen.
    const float screenWidth = std::max(s1.x - s0.x, width);
    const float screenHeight = std::max(s1.y - s0.y, groundHeight);
    const engine::Vector3 p = node.position();
    // Distance from the board's centre to a side wall's centre. With a width of 80 it is 40 + 10 =
    // 50, which puts the wall's inner face at 40, right on the edge.
    const float h = width * 0.5f + wallSize / 2;
    if (engine::BoxCollider2D* wall = leftWall.get())
        PositionWall(*wall, p - engine::Vector3(h, 0, 0), wallSize, screenHeight + 40);
    // The extra 40 makes a wall reach 20 units further at each end, so that the side and top walls
    // overlap at the corners and leave no gap.
    if (engine::BoxCollider2D* wall = rightWall.get())
        PositionWall(*wall, p + engine::Vector3(h, 0, 0), wallSize, screenHeight + 40);
    // Its centre is 25 + 10 = 35 above the board's centre. No wall is placed below, where items
    // leave and balls enter.
    if (engine::BoxCollider2D* wall = topWall.get())
        PositionWall(*wall, p + engine::Vector3(0, groundHeight / 2 + wallSize / 2, 0), screenWidth + 40,
                     wallSize);

    deathLine = lower.y;
    ballInactivateLine = s0.y - 10;
    leftStartBounds = CalculateStartBounds(leftStartArea.get());
    rightStartBounds = CalculateStartBounds(rightStartArea.get());
    topStartBounds = CalculateStartBounds(topStartArea.get());
    centerStartBounds = CalculateStartBounds(centerStartArea.get());
    // These two results are dropped; the calls matter for hiding the rectangles' images.
    // TutorialStep measures the boxes again when it needs them.
    CalculateStartBounds(tutorialMovingStart.get());
    CalculateStartBounds(tutorialStationaryStart.get());
    // Hands the moved transforms to the physics engine at once; otherwise collider bounds and
    // raycasts could still answer for the old layout until the next step.
    engine::Physics2D::SyncTransforms();
}

// Must run after the zoom is final, since the same rectangle covers a different world area at
// another zoom. The box is centred at the ground's depth, and a missing rectangle or camera gives
// an empty box.
engine::Bounds DoduvavereController::CalculateStartBounds(engine::ui::RectTransform* rect) {
    MiniGame::MiniGameManager* manager = gameManager();
    engine::Camera* camera = manager ? manager->camera.get() : nullptr;
    if (!rect || !camera) return {};
    if (auto* image = rect->gameObject().GetComponent<engine::ui::Image>()) image->setEnabled(false);
    engine::Vector3 lower, upper;
    Corners(*rect, *camera, lower, upper);
    const engine::Vector3 centre = (lower + upper) * 0.5f;
    engine::Collider2D* ground = groundCollider.get();
    const float depth = ground ? ground->transform().position().z : 0;
    const engine::Vector3 size = upper - lower;
    return {{centre.x, centre.y, depth}, {size.x / 2, size.y / 2, std::abs(size.z) / 2}};
}

// Multiplies the local scale by wanted size over present world size, so the scale of parent
// objects cancels out. A wall now 2 wide that should be 20 gets its local x scale times 10.
void DoduvavereController::PositionWall(engine::BoxCollider2D& wall, engine::Vector3 pos, float width,
                                        float height) {
    engine::Transform& node = wall.transform();
    const engine::Vector3 scale = node.lossyScale();
    const engine::Vector2 s{wall.size().x * scale.x, wall.size().y * scale.y};
    // A wall of zero size cannot be scaled by a ratio; it is still moved and hidden.
    if (s.x != 0 && s.y != 0) {
        const engine::Vector3 local = node.localScale();
        node.setLocalScale({width / s.x * local.x, height / s.y * local.y, 0});
    }
    node.setPosition(pos);
    if (auto* sprite = wall.gameObject().GetComponent<engine::SpriteRenderer>()) sprite->setEnabled(false);
}

// ---- Nearest points

engine::Vector2 DoduvavereController::FindClosestGroundPosition(engine::Vector3 worldPos) const {
    // The exact box and circle solutions come first; the raycast search serves the remaining
    // shapes. With no ground the origin is returned.
    if (engine::BoxCollider2D* box = groundBoxCollider())
        return FindClosestPositionToCollider(*box, worldPos);
    if (engine::CircleCollider2D* circle = groundCircleCollider())
        return FindClosestPositionToCollider(*circle, worldPos);
    if (engine::Collider2D* ground = groundCollider.get())
        return FindClosestPositionToCollider(*ground, worldPos);
    return {0, 0};
}

// A point inside is its own answer. Beside the box one coordinate is kept and the other moves to
// the nearer side, so for a box from 0 to 10 the point (4, 15) gives (4, 10). Diagonally outside,
// the nearest corner is the answer.
engine::Vector2 DoduvavereController::FindClosestPositionToCollider(const engine::BoxCollider2D& collider,
                                                                    engine::Vector3 worldPos) {
    const engine::Bounds2D box = collider.bounds();
    const float x = worldPos.x, y = worldPos.y;
    const bool insideX = x >= box.min.x && x <= box.max.x;
    const bool insideY = y >= box.min.y && y <= box.max.y;
    if (insideX && insideY) return {x, y};
    if (insideX) return {x, std::abs(y - box.min.y) < std::abs(y - box.max.y) ? box.min.y : box.max.y};
    if (insideY) return {std::abs(x - box.min.x) < std::abs(x - box.max.x) ? box.min.x : box.max.x, y};
    const engine::Vector2 corners[4] = {
        {box.min.x, box.min.y}, {box.max.x, box.max.y}, {box.min.x, box.max.y}, {box.max.x, box.min.y}};
    const engine::Vector2 point{x, y};
    // Squared distances are enough for comparing and save the square root.
    auto distance = [&](const engine::Vector2& c) {
        const engine::Vector2 d = c - point;
        return d.x * d.x + d.y * d.y;
    };
    // A corner wins only when strictly nearer than every later one, so ties go to the later corner.
    for (int i = 0; i < 3; ++i) {
        bool nearest = true;
        for (int j = i + 1; j < 4; ++j)
            if (!(distance(corners[i]) < distance(corners[j]))) nearest = false;
        if (nearest) return corners[i];
    }
    return corners[3];
}

// Answers with a point on the rim even when the given point is inside. For a centre at the origin
// and radius 5, (6, 8) has length 10 and direction (0.6, 0.8), which gives (3, 4).
engine::Vector2 DoduvavereController::FindClosestPositionToCollider(const engine::CircleCollider2D& collider,
                                                                    engine::Vector3 worldPos) {
    const engine::Vector2 offset = collider.offset();
    const engine::Vector3 centre3 = collider.transform().TransformPoint({offset.x, offset.y, 0});
    const engine::Vector2 centre{centre3.x, centre3.y};
    const float radius = collider.radius() * collider.transform().lossyScale().x;
    engine::Vector2 d = engine::Vector2(worldPos.x, worldPos.y) - centre;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // At the exact centre there is no direction; d stays zero and the centre itself is returned.
    if (length > 0) d /= length;
    return centre + d * radius;
}

// Approximates the nearest point by casting 16 rays, 22.5 degrees apart, and keeping the closest
// hit. The true nearest point may lie between two rays. If no ray hits, the origin is returned.
engine::Vector2 DoduvavereController::FindClosestPositionToCollider(const engine::Collider2D& collider,
                                                                    engine::Vector3 worldPos) {
    const engine::Vector2 origin{worldPos.x, worldPos.y};
    // One bit for the collider's layer: layer 8 gives 256. The rays are limited by layer and not
    // to this one collider.
    const unsigned layerMask = 1u << unsigned(collider.gameObject().layer());
    float best = std::numeric_limits<float>::infinity();
    engine::Vector2 result{0, 0};
    for (int i = 0; i < 16; ++i) {
        const float angle = float(i) * 22.5f * 3.14159265f / 180.0f;
        const engine::RaycastHit2D hit = engine::Physics2D::Raycast(
            origin, {std::cos(angle), std::sin(angle)}, engine::Physics2D::Infinity, layerMask);
        if (!hit.collider()) continue;
        const engine::Vector2 d = hit.point - origin;
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            result = hit.point;
        }
    }
    return result;
}

}  // namespace DoduvavereGame
