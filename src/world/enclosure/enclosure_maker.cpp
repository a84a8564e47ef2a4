// The wall shape of an enclosure: drawing a new one wall by wall, loading and saving it, and the
// queries about the space inside the walls.

#include "world/enclosure/enclosure_maker.h"

#include <algorithm>
#include <cmath>

#include "base/shell/constants/global_layers.h"
#include "base/shell/input/touch_camera.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/physics2d.h"

using engine::Log;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

namespace {

// The coordinate along a wall: x for the top and bottom walls, y for the side walls. Depth is the
// other coordinate.
float LengthOf(const Vector3& p, bool horizontal) {
    return horizontal ? p.x : p.y;
}

}  // namespace

void EnclosureMaker::Awake() {
    // Awake and Start both try this, and the flag lets only one of them build. Start catches the
    // case where createTemporaryEnclosure was set after Awake had run.
    if (createTemporaryEnclosure && !temporaryEnclosureBuilt) {
        temporaryEnclosureBuilt = true;
        CreateNewEnclosure(engine::Guid(), true);
    }
}

void EnclosureMaker::Start() {
    if (EnclosureInventory* inventory = EnclosureLinks::Inventory()) {
        inventory->AddPopulatedListener(*this);
        // Remembered so that OnDestroy can tell whether the inventory it registered with is still
        // the registered one.
        populatedInventory = inventory;
    }
    if (createTemporaryEnclosure && !temporaryEnclosureBuilt) {
        temporaryEnclosureBuilt = true;
        CreateNewEnclosure(engine::Guid(), true);
    }
}

void EnclosureMaker::OnDestroy() {
    mainMesh.reset();
    DestroyTestObjects();
    // Only while that inventory is still the registered one: a gone inventory has no list.
    if (populatedInventory && populatedInventory == EnclosureLinks::Inventory())
        populatedInventory->RemovePopulatedListener(*this);
    populatedInventory = nullptr;
}

// The store's list has just been filled, so the expand entry is brought up to date again; whether
// the filling succeeded makes no difference here.
void EnclosureMaker::PopulatedInStoreItems(bool) {
    UpdateStoreExpandEnclosureEntry();
}

void EnclosureMaker::DestroyTestObjects() {
    for (auto& marker : testObjects)
        if (engine::GameObject* object = marker.get()) engine::Destroy(*object);
    testObjects.clear();
}

// ---- A new shape

void EnclosureMaker::ResetColumns(PointList& startColumn, PointList& endColumn, int count, bool horizontal,
                                  float fixed, float startLength, float endLength, float step,
                                  float stepSign) const {
    startColumn.clear();
    endColumn.clear();
    for (int i = 0; i < count; ++i) {
        // Both columns share this depth and differ only in their place along the wall. With fixed
        // 10, step 0.5 and stepSign -1 the points lie at 10, 9.5, 9 and so on.
        float across = fixed + stepSign * step * float(i);
        if (horizontal) {
            startColumn.emplace_back(startLength, across, 0.0f);
            endColumn.emplace_back(endLength, across, 0.0f);
        } else {
            startColumn.emplace_back(across, startLength, 0.0f);
            endColumn.emplace_back(across, endLength, 0.0f);
        }
    }
}

// Gives a wall its two columns of end points, stepping outward from about the inner edge.
// CreateWallEdge starts its first line at the front of each column, so the innermost point must
// come first.
void EnclosureMaker::CornerColumns(Wall wall, PointList& startColumn, PointList& endColumn) const {
    const float s = maxOutwardPointSeparation / 4.0f;
    const EnclosureShapeInfo& shape = shapeInfo;
    // The count uses the difference of the full sizes, which spans both sides, so a column runs on
    // past the outer boundary. With inner width 100, outer width 120, minCornerFirstDistance 2 and
    // s 1 it is 23 points, while one side is only 10 deep.
    const int widthCount = int((shape.outerWidth - shape.innerWidth + minCornerFirstDistance) / s) + 1;
    const int heightCount = int((shape.outerHeight - shape.innerHeight + minCornerFirstDistance) / s) + 1;
    const float halfInnerWidth = shape.innerWidth / 2.0f, halfInnerHeight = shape.innerHeight / 2.0f;
    const float halfOuterWidth = shape.outerWidth / 2.0f, halfOuterHeight = shape.outerHeight / 2.0f;
    switch (wall) {
        case Wall::Top:
            ResetColumns(startColumn, endColumn, heightCount, true, halfInnerHeight - minCornerFirstDistance,
                         -halfOuterWidth, halfOuterWidth, s, 1.0f);
            break;
        case Wall::Bottom:
            ResetColumns(startColumn, endColumn, heightCount, true, -halfInnerHeight + minCornerFirstDistance,
                         -halfOuterWidth, halfOuterWidth, s, -1.0f);
            break;
        case Wall::Left:
            ResetColumns(startColumn, endColumn, widthCount, false, -halfInnerWidth, -halfOuterHeight,
                         halfOuterHeight, s, -1.0f);
            break;
        case Wall::Right:
            ResetColumns(startColumn, endColumn, widthCount, false, halfInnerWidth, -halfOuterHeight,
                         halfOuterHeight, s, 1.0f);
            break;
    }
}

// Draws the top and bottom walls first, because their corner points become the ends of the side
// walls. All shapes are random, so a failed wall is simply drawn again; the triangles gather in a
// local list and reach shapeInfo only when the four walls fit together.
void EnclosureMaker::CreateNewEnclosure(const engine::Guid& newEnclosureGUID,
                                        bool populatePlacementWhenDone) {
    EnclosureShapeInfo& shape = shapeInfo;
    enclosureGUID = newEnclosureGUID;
    shape.enclosureGUID = newEnclosureGUID;
    // The sizes must be set before any wall is drawn, since CornerColumns and CreateWallEdge read
    // them from shapeInfo.
    shape.innerWidth = initialInnerWidth;
    shape.innerHeight = initialInnerHeight;
    shape.outerWidth = shape.innerWidth + expandForOuterWidth;
    shape.outerHeight = shape.innerHeight + expandForOuterHeight;
    shape.expandedBottomHeight = expandedBottomHeight;
    shape.gutterWidth = initialGutterWidth;

    const float s = maxOutwardPointSeparation / 4.0f;
    const int widthCount = int((shape.outerWidth - shape.innerWidth + minCornerFirstDistance) / s) + 1;

    PointList startColumn, endColumn;
    PointList topStartCorner, topEndCorner, bottomStartCorner, bottomEndCorner;
    PointList topCentral, rightCentral, bottomCentral, leftCentral;
    std::vector<EnclosureTriangle> combined;

    for (;;) {
        combined.clear();

        for (;;) {
            // CreateWallEdge appends to the central points, so what a failed try left there has to
            // go first.
            topCentral.clear();
            topStartCorner.clear();
            topEndCorner.clear();
            CornerColumns(Wall::Top, startColumn, endColumn);
            // A fresh list for each try: a wall that fails halfway has already added some bands,
            // and these must not reach the combined mesh.
            std::vector<EnclosureTriangle> wall;
            if (CreateWallEdge(wall, true, 1.0f, startColumn, endColumn, &topStartCorner, &topEndCorner,
                               topCentral)) {
                combined.insert(combined.end(), wall.begin(), wall.end());
                break;
            }
        }
        for (;;) {
            bottomCentral.clear();
            bottomStartCorner.clear();
            bottomEndCorner.clear();
            CornerColumns(Wall::Bottom, startColumn, endColumn);
            std::vector<EnclosureTriangle> wall;
            if (CreateWallEdge(wall, true, -1.0f, startColumn, endColumn, &bottomStartCorner,
                               &bottomEndCorner, bottomCentral)) {
                combined.insert(combined.end(), wall.begin(), wall.end());
                break;
            }
        }

        // The side walls start and end on the corner points of the top and bottom walls.
        auto sideWall = [&](float outward, const PointList& bottomCorner, const PointList& topCorner,
                            PointList& central, std::vector<EnclosureTriangle>& wall) {
            // The corner points stay the same during these tries and only the random line between
            // them changes. If 100 lines fail, the corners themselves may be the obstacle, so the
            // outer loop draws the top and bottom again.
            for (int attempt = 0; attempt < 100; ++attempt) {
                central.clear();
                startColumn.clear();
                endColumn.clear();
                // Own columns are needed only when a corner list is empty. The bottom corner is
                // the start and the top corner the end, because a side wall is drawn towards
                // growing y.
                if (widthCount >= 1 && (bottomCorner.empty() || topCorner.empty()))
                    CornerColumns(outward < 0 ? Wall::Left : Wall::Right, startColumn, endColumn);
                wall.clear();
                if (CreateWallEdge(wall, false, outward, bottomCorner.empty() ? startColumn : bottomCorner,
                                   topCorner.empty() ? endColumn : topCorner, nullptr, nullptr, central))
                    return true;
            }
            return false;
        };
        std::vector<EnclosureTriangle> leftWall, rightWall;
        if (sideWall(-1.0f, bottomStartCorner, topStartCorner, leftCentral, leftWall) &&
            sideWall(1.0f, bottomEndCorner, topEndCorner, rightCentral, rightWall)) {
            combined.insert(combined.end(), leftWall.begin(), leftWall.end());
            combined.insert(combined.end(), rightWall.begin(), rightWall.end());
            break;
        }
        Log::Info("Full enclosure could not be created, retrying from scratch.");
    }

    // Must come before the moves below, which empty these lists.
    GenerateObjects(combined, topCentral, rightCentral, bottomCentral, leftCentral,
                    populatePlacementWhenDone);
    shape.triangles = std::move(combined);
    shape.topCentralPoints = std::move(topCentral);
    shape.rightCentralPoints = std::move(rightCentral);
    shape.bottomCentralPoints = std::move(bottomCentral);
    shape.leftCentralPoints = std::move(leftCentral);
    CreateBackground();
    UpdateScrollLimits();
    UpdateStoreExpandEnclosureEntry();
    // Saved last, when shapeInfo holds the triangles and central points as well as the sizes.
    SaveEnclosureToDisk(UploadPriority::High);
    newEnclosureCreated = true;
}

// Draws one wall: a random jagged inner line, then band after band of triangles outward until the
// outer boundary is covered. outward is 1 for the top and right walls and -1 for the bottom and
// left ones. On false, triangles and colliderPoints may hold part of a wall, and the caller must
// drop them.
bool EnclosureMaker::CreateWallEdge(std::vector<EnclosureTriangle>& triangles, bool horizontal, float outward,
                                    const PointList& startPointsIn, const PointList& endPointsIn,
                                    PointList* newSharedStartPoints, PointList* newSharedEndPoints,
                                    PointList& colliderPoints) {
    // The strips consume the side points, so they work on copies.
    PointList startPoints = startPointsIn;
    PointList endPoints = endPointsIn;
    DestroyTestObjects();
    if (startPoints.empty() || endPoints.empty()) return false;

    const float halfInnerWidth = shapeInfo.innerWidth / 2.0f, halfInnerHeight = shapeInfo.innerHeight / 2.0f;
    const float half = horizontal ? halfInnerWidth : halfInnerHeight;

    // The first line: the jagged inner edge.
    PointList line;
    {
        Vector3 p = startPoints.front();
        const Vector3 e = endPoints.front();
        const float middle = (minFirstDistance + maxFirstDistance) / 2.0f;
        std::optional<float> previousDepth;
        for (;;) {
            line.push_back(p);
            float low = minFirstDistance, high = maxFirstDistance;
            // With chance pointyWallsFactor the next depth comes from the half of the range
            // opposite the last one, which makes the line zigzag. With depths from 1 to 5 and a
            // last depth of 4, the next then lies between 1 and 3; otherwise the whole range is
            // open.
            if (previousDepth && Random::value() <= pointyWallsFactor) {
                if (*previousDepth > middle)
                    high = middle;
                else
                    low = middle;
            }
            const float t = Random::Range(low, high);
            previousDepth = t;
            const float step = Random::Range(minLengthPointSeparation, maxLengthPointSeparation);
            float nx, ny;
            if (horizontal) {
                nx = p.x + step;
                // Stops when the next point would land almost on the end point, so that the
                // closing segment does not become a sliver. With a minimum separation of 4 and the
                // end at 60, a point at 58.5 is dropped and the line runs straight to 60.
                if (std::fabs(e.x - nx) < minLengthPointSeparation / 2.0f) break;
                // The depth is measured inward from the inner rectangle: with half height 50, t 4
                // and outward -1 the point lies at y -46.
                ny = (halfInnerHeight - t) * outward;
            } else {
                ny = p.y + step;
                if (std::fabs(e.y - ny) < minLengthPointSeparation / 2.0f) break;
                nx = (halfInnerWidth - t) * outward;
            }
            p = Vector3(nx, ny, p.z);
            // A point at or past the end is never added, since points are added only at the top of
            // the loop.
            if (horizontal ? !(nx < e.x) : !(ny < e.y)) break;
        }
        line.push_back(e);
    }

    if (newSharedStartPoints) newSharedStartPoints->clear();
    if (newSharedEndPoints) newSharedEndPoints->clear();

    // Corners: the points up to the first one inside the inner rectangle, pushed to corner depth.
    auto cornerDepth = [&](Float3& point) {
        // Only the top and bottom walls move their corner points. A side wall gets its ends from
        // those walls and must leave them where they are, or the seam between the walls would
        // open.
        if (horizontal)
            point.y =
                (halfInnerHeight - Random::Range(minCornerFirstDistance, maxCornerFirstDistance)) * outward;
    };
    auto secondInner = [&](Float3& point) {
        point.x = (halfInnerWidth - Random::Range(minSecondInnerFirstDistance, maxSecondInnerFirstDistance)) *
                  outward;
    };
    int startCount = 0;
    // Takes points from the start until one lies inside the inner rectangle. With half 50 and
    // points at -60, -54, -48 and -40 it takes three, as -48 is the first above -50.
    for (auto it = line.begin(); it != line.end(); ++it) {
        cornerDepth(*it);
        // Adding at the front turns the order round, so the innermost point comes first. The side
        // wall then begins its inner line there and finds the points further out behind it.
        if (newSharedStartPoints) newSharedStartPoints->push_front(*it);
        ++startCount;
        if (LengthOf(*it, horizontal) > -half) {
            auto next = std::next(it);
            // The point next to a side wall's corner gets a depth range of its own, unless it
            // already lies in the corner at the other end.
            if (!horizontal && next != line.end() && LengthOf(*next, horizontal) < half) secondInner(*next);
            break;
        }
    }
    int endCount = 0;
    // The same from the other end, walking backwards, with the comparisons mirrored.
    for (auto it = line.end(); it != line.begin();) {
        --it;
        cornerDepth(*it);
        if (newSharedEndPoints) newSharedEndPoints->push_front(*it);
        ++endCount;
        if (LengthOf(*it, horizontal) < half) {
            if (!horizontal && it != line.begin()) {
                auto before = std::prev(it);
                if (LengthOf(*before, horizontal) > -half) secondInner(*before);
            }
            break;
        }
    }

    // The central points, between the two corners.
    const int n = int(line.size());
    {
        int index = 0;
        for (const Float3& point : line) {
            // Both innermost corner points belong to the central points, so neighbouring walls
            // meet in a common point. With 10 points, startCount 3 and endCount 3, the indices 2
            // to 7 are taken.
            if (index >= startCount - 1 && index <= n - endCount) colliderPoints.push_back(point);
            ++index;
        }
    }

    // The strips, outward until the whole line lies at or past the outer boundary.
    float depth = horizontal ? (shapeInfo.outerHeight - shapeInfo.innerHeight) / 2.0f
                             : (shapeInfo.outerWidth - shapeInfo.innerWidth) / 2.0f;
    float outerLevel = (horizontal ? shapeInfo.outerHeight : shapeInfo.outerWidth) / 2.0f * outward;
    // Only the bottom wall is made thicker. With outer height 120, inner height 100 and
    // expandedBottomHeight 30, depth grows from 10 to 40 and the level moves from -60 to -90.
    if (horizontal && outward < 0) {
        depth += shapeInfo.expandedBottomHeight;
        outerLevel -= shapeInfo.expandedBottomHeight;
    }
    // Ten times the strips needed if each advanced by just the minimum separation: a depth of 40
    // and a separation of 2 allow 200. It ends a wall whose lines do not get outward.
    const int stripLimit = int(engine::RoundHalfToEven(depth / minOutwardPointSeparation * 10.0f));

    PointList previous = line;
    for (int k = 0;; ++k) {
        PointList newLine;
        if (!CreateStrip(newLine, horizontal, outward, previous, startPoints, endPoints)) {
            Log::Info("Could not create strip.");
            return false;
        }
        auto band = TriangulateStrip(previous, newLine, horizontal, outward);
        if (!band) {
            Log::Info("Could not triangulate strip.");
            return false;
        }
        // The band is added before the test for the boundary, so the last one reaches the boundary
        // or crosses it and leaves no gap at the outer edge.
        triangles.insert(triangles.end(), band->begin(), band->end());
        bool allOutside = std::all_of(newLine.begin(), newLine.end(), [&](const Float3& point) {
            float d = horizontal ? point.y : point.x;
            return outward > 0 ? d >= outerLevel : d <= outerLevel;
        });
        if (allOutside) return true;
        // The new outer line becomes the inner line of the next band, so neighbouring bands share
        // their points.
        previous = std::move(newLine);
        if (k + 1 > stripLimit) {
            Log::Info("Too many strips in CreateWallEdge.");
            return false;
        }
    }
}

// ---- Loading and saving

bool EnclosureMaker::LoadEnclosureFromDisk(const engine::Guid& guid) {
    enclosureGUID = guid;
    if (auto loaded = AmoebaFile::LoadEnclosureShapeInfo<EnclosureShapeInfo>(guid)) {
        shapeInfo = std::move(*loaded);
        GenerateObjects(shapeInfo.triangles, shapeInfo.topCentralPoints, shapeInfo.rightCentralPoints,
                        shapeInfo.bottomCentralPoints, shapeInfo.leftCentralPoints, true);
        CreateBackground();
        UpdateScrollLimits();
        UpdateStoreExpandEnclosureEntry();
        return true;
    }
    Log::Error("ERROR: Could not load shape info for enclosure " + guid.ToString());
    CreateNewEnclosure(guid, true);
    return true;
}

void EnclosureMaker::SaveEnclosureToDisk(UploadPriority uploadPriority) {
    // A temporary enclosure is only shown, never saved.
    if (shapeInfo.enclosureGUID.IsEmpty()) return;
    AmoebaFile::SaveEnclosureShapeInfo(shapeInfo, uploadPriority);
}

// ---- Queries

Vector2 EnclosureMaker::GetMinimumInnerBoundary() const {
    // The shape is centred on the origin, so an inner width of 100 gives x from -50 to 50. The
    // jagged wall line reaches inside this rectangle, so a point within these bounds can still lie
    // in a wall.
    return {-shapeInfo.innerWidth / 2.0f, -shapeInfo.innerHeight / 2.0f};
}
Vector2 EnclosureMaker::GetMaximumInnerBoundary() const {
    return {shapeInfo.innerWidth / 2.0f, shapeInfo.innerHeight / 2.0f};
}
Vector2 EnclosureMaker::GetMinimumOuterBoundary() const {
    return {-shapeInfo.outerWidth / 2.0f, -shapeInfo.outerHeight / 2.0f};
}
Vector2 EnclosureMaker::GetMaximumOuterBoundary() const {
    return {shapeInfo.outerWidth / 2.0f, shapeInfo.outerHeight / 2.0f};
}

// Finds a place near pos where a circle of the radius touches no wall. The position is first
// clamped into the inner rectangle, then moved towards the centre in steps of 5 until the circle
// is free; z is kept.
Vector3 EnclosureMaker::GetWorldPositionWithinWalls(Vector3 pos, float radius) const {
    const Vector2 lo = GetMinimumInnerBoundary(), hi = GetMaximumInnerBoundary();
    const float x0 = std::clamp(pos.x, lo.x, hi.x), y0 = std::clamp(pos.y, lo.y, hi.y);
    const Vector2 c = (lo + hi) * 0.5f;
    const float sx = x0 < c.x ? 1.0f : -1.0f, sy = y0 < c.y ? 1.0f : -1.0f;
    const float dx = std::min(x0 - lo.x, hi.x - x0), dy = std::min(y0 - lo.y, hi.y - y0);
    const int wallLayer = engine::Layers::NameToLayer(GlobalLayers::Wall);
    const unsigned wallMask = wallLayer >= 0 ? (1u << wallLayer) : 0u;
    constexpr float step = 5.0f;
    // Near a corner a move along one axis would run beside the other wall, so only the diagonal
    // pass is tried there.
    const bool nearCorner = dx < 30.0f && dy < 30.0f;

    for (int pass = 0; pass < 3; ++pass) {
        if (pass < 2 && nearCorner) continue;
        // Pass 0 moves across the nearer side, pass 1 along the other axis, pass 2 diagonally.
        bool moveX, moveY;
        if (pass == 2) {
            moveX = moveY = true;
        } else {
            // The smaller distance tells the nearer side. In a 100 by 100 enclosure the point (10,
            // 48) has dx 40 and dy 2, so pass 0 tries y 48, 43, 38 and so on down to 3.
            bool alongY = dx >= dy;
            if (pass == 1) alongY = !alongY;
            moveX = !alongY;
            moveY = alongY;
        }
        float x = x0, y = y0;
        for (;;) {
            // The starting point is tested too, so a position that is already free comes back
            // unmoved.
            if (!engine::Physics2D::OverlapCircle({x, y}, radius, wallMask)) return {x, y, pos.z};
            float nx = moveX ? x + sx * step : x, ny = moveY ? y + sy * step : y;
            bool pastX = moveX && (sx > 0 ? nx > c.x : nx < c.x);
            bool pastY = moveY && (sy > 0 ? ny > c.y : ny < c.y);
            // A straight pass ends at the centre line. The diagonal one goes on until both axes
            // have passed it, so one may overshoot: from (48, 23) the last point tried is (3,
            // -22).
            if (pass == 2 ? (pastX && pastY) : (pastX || pastY)) break;
            x = nx;
            y = ny;
        }
    }
    // The last resort when no pass found room: the centre, returned without an overlap test.
    return {c.x, c.y, pos.z};
}

// ---- Camera, background and border fill

void EnclosureMaker::setExpandTop(float value) {
    expandTop_ = value;
    UpdateScrollLimits();
}

void EnclosureMaker::UpdateScrollLimits() {
    TouchCamera* camera = cachedTouchCamera.get();
    // Looked up only while the cached reference is empty, so a camera that appears later is found
    // on the next call.
    if (!camera) {
        camera = GetComponentInParent<TouchCamera>(true);
        cachedTouchCamera = camera;
    }
    if (!camera) {
        // A view that does not scroll (the pond's, an example's fixed camera) has no limits to
        // keep: nothing is wrong, so it is told, not warned of.
        Log::Info(
            "No touchCamera in UpdateScrollLimits: the enclosure's view has no TouchCamera, on purpose, "
            "and does not scroll");
        return;
    }
    camera->minVisibleX = -(shapeInfo.innerWidth + expandScrollWidth) / 2.0f;
    camera->maxVisibleX = (shapeInfo.innerWidth + expandScrollWidth) / 2.0f;
    camera->minVisibleY = -(shapeInfo.innerHeight + expandScrollHeight) / 2.0f;
    // expandTop_ raises the top limit alone. With inner height 80, expandScrollHeight 20 and
    // expandTop_ 15, the view runs from -50 to 65.
    camera->maxVisibleY = expandTop_ + (shapeInfo.innerHeight + expandScrollHeight) / 2.0f;
    // The fill takes its width from the camera limits, so this has to follow the assignments
    // above.
    if (expandTop_ > 0)
        ShowBorderFill();
    else
        HideBorderFill();
    camera->ConstrainCameraPosition();
}

void EnclosureMaker::ShowBorderFill() {
    // Made on first use and kept afterwards; hiding only switches it off.
    if (!borderFillPrefab.empty() && !borderFill) {
        if (engine::GameObject* fill = engine::Templates::Instantiate(borderFillPrefab, &transform()))
            borderFill = fill->GetComponent<engine::Renderer>();
    }
    engine::Renderer* fill = borderFill.get();
    if (!fill) return;
    fill->gameObject().SetActive(true);
    TouchCamera* camera = cachedTouchCamera.get();
    float minX = camera ? camera->minVisibleX : -shapeInfo.outerWidth / 2.0f;
    float maxX = camera ? camera->maxVisibleX : shapeInfo.outerWidth / 2.0f;
    engine::Transform& fillTransform = fill->transform();
    Vector3 size = fill->bounds().size();
    Vector3 scale = fillTransform.localScale();
    // The size is measured at the present scale, so multiplying by wanted over measured size gives
    // the right scale on each call without adding up. A width of 40 at scale 2 becomes 120 at
    // scale 6. A size of zero is left alone to avoid dividing by it.
    if (size.x > 0) scale.x *= (maxX - minX) / size.x;
    if (size.y > 0) scale.y *= expandTop_ / size.y;
    fillTransform.setLocalScale(scale);
    // Centres the strip directly above the outer edge: with outer height 120 and expandTop_ 15 the
    // middle is 67.5, so it covers y from 60 to 75.
    fillTransform.setPosition(
        {(minX + maxX) / 2.0f, (expandTop_ + shapeInfo.outerHeight) / 2.0f, transform().position().z + 1.0f});
}

void EnclosureMaker::HideBorderFill() {
    if (engine::Renderer* fill = borderFill.get()) fill->gameObject().SetActive(false);
}

void EnclosureMaker::CreateBackground() {
    // One background is kept and fitted again on later calls, so loading or drawing another shape
    // does not stack a second one.
    if (!background && !backgroundPrefab.empty())
        background = engine::Templates::Instantiate(backgroundPrefab, &transform());
    engine::GameObject* object = background.get();
    if (!object) return;
    object->setLayer(GlobalLayers::LayerMaskToLayer(int(backgroundLayerMask)));
    object->transform().SetParent(&transform(), false);
    object->transform().setLocalPosition({0.0f, 0.0f, backgroundZ});
    // Using the outer size as the scale covers the enclosure exactly when the template is one unit
    // wide and high.
    object->transform().setLocalScale({shapeInfo.outerWidth, shapeInfo.outerHeight, 1.0f});
}

void EnclosureMaker::AddEnclosureSizeChangedListener(EnclosureSizeChangedListener& listener) {
    // Dead entries go first: a new listener may have the address of a destroyed one and would
    // otherwise be taken for already registered.
    std::erase_if(listeners, [](const SizeListener& entry) { return !entry.Alive(); });
    for (const SizeListener& entry : listeners)
        if (entry.listener == &listener) return;
    // The cast gives null for a listener that is not a component. The last field records this, so
    // a reference that was empty from the start can be told from one whose component has gone.
    auto* component = dynamic_cast<engine::Component*>(&listener);
    listeners.push_back({&listener, engine::Ref<engine::Component>(component), component != nullptr});
}

void EnclosureMaker::RemoveEnclosureSizeChangedListener(EnclosureSizeChangedListener& listener) {
    std::erase_if(listeners, [&](const SizeListener& entry) { return entry.listener == &listener; });
}

void EnclosureMaker::TellSizeChangedListeners() {
    std::erase_if(listeners, [](const SizeListener& entry) { return !entry.Alive(); });
    auto copy = listeners;  // a listener may unregister while it is told
    // Asked again for each entry, because a listener told earlier in this round may have destroyed
    // a later one.
    for (const SizeListener& entry : copy)
        if (entry.Alive()) entry.listener->EnclosureSizeChanged(*this);
}
