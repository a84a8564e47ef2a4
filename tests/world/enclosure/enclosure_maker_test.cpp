/*
 * Checks the wall generator from its single geometric rules up to finished, saved and reloaded
 * enclosures. Many tests seed the global random stream, let the maker build a shape and measure
 * its triangles, central lines, mesh and colliders against distances worked out from 240 x 180
 * inside and 250 x 190 outside. Tests that call one building step on its own first create a full
 * shape, because that call sets the sizes the step works with. Others feed hand-made points to the
 * geometry helpers or look at what the maker tells the camera, the log and its listeners.
 */
#include <algorithm>
#include <cmath>

#include "base/shell/input/touch_camera.h"
#include "enclosure_fixture.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"

using engine::Vector2;
using engine::Vector3;
using PointList = EnclosureMaker::PointList;

namespace {

// Twice the signed area of the triangle, positive when a, b, c run counter-clockwise with y up:
// (0, 0), (10, 0), (0, 10) gives 100, and swapping the last two gives -100.
float Cross(const Float3& a, const Float3& b, const Float3& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The top wall's two corner columns as a new shape makes them.
void TopColumns(PointList& start, PointList& end) {
    // The heights are 78, 83.5, 89, 94.5 and 100, from 12 inside the inner boundary at 90 to 10
    // beyond it; x = 125 is half the outer width of 250.
    for (int i = 0; i < 5; ++i) {
        start.emplace_back(-125.0f, 90.0f - 12.0f + 5.5f * float(i), 0.0f);
        end.emplace_back(125.0f, 90.0f - 12.0f + 5.5f * float(i), 0.0f);
    }
}

}  // namespace

TEST_F(EnclosureTest, NewShapesFinishAtEveryEnclosureSize) {
    const Vector2 sizes[] = {{240, 180}, {280, 220}, {300, 300}, {380, 320}, {400, 400}, {500, 400}};
    auto& maker = NewMaker(1);
    // One maker serves all 1200 shapes, so each creation also has to replace what the one before
    // it left behind.
    for (Vector2 size : sizes) {
        maker.initialInnerWidth = size.x;
        maker.initialInnerHeight = size.y;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            engine::Random::InitState(seed);
            maker.CreateNewEnclosure(engine::Guid(), false);
            const auto& shape = maker.ShapeInfo();
            ASSERT_FALSE(shape.triangles.empty()) << size.x << " x " << size.y << " seed " << seed;
            EXPECT_EQ(shape.outerWidth, size.x + 10);
            EXPECT_FALSE(shape.topCentralPoints.empty());
            EXPECT_FALSE(shape.leftCentralPoints.empty());
        }
    }
}

TEST_F(EnclosureTest, OneSeedGivesOneShape) {
    auto& first = NewMaker(77);
    first.CreateNewEnclosure(engine::Guid(), false);
    // The first shape must be complete before this call reseeds the shared stream; with
    // interleaved draws the two makers would get different numbers.
    auto& second = NewMaker(77);
    second.CreateNewEnclosure(engine::Guid(), false);
    ASSERT_EQ(first.ShapeInfo().triangles.size(), second.ShapeInfo().triangles.size());
    for (size_t i = 0; i < first.ShapeInfo().triangles.size(); ++i) {
        EXPECT_EQ(first.ShapeInfo().triangles[i].a.x, second.ShapeInfo().triangles[i].a.x);
        EXPECT_EQ(first.ShapeInfo().triangles[i].uv.y, second.ShapeInfo().triangles[i].uv.y);
    }
}

TEST_F(EnclosureTest, FirstLinePointsAreTwentyToThirtyApartAndEndOnTheEndPoint) {
    auto& maker = NewMaker(3);
    maker.CreateNewEnclosure(engine::Guid(), false);  // sets the 240 x 180 sizes
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        engine::Random::InitState(seed);
        PointList start, end, central, topStart, topEnd;
        TopColumns(start, end);
        std::vector<EnclosureTriangle> triangles;
        // A false return means that this seed gave no finished edge, so the seed is skipped and
        // only finished lines are measured.
        if (!maker.CreateWallEdge(triangles, true, 1.0f, start, end, &topStart, &topEnd, central)) continue;
        // The corner lists run from the innermost corner point outward, to the column's first point.
        ASSERT_FALSE(topStart.empty());
        EXPECT_EQ(topStart.back().x, -125.0f);
        EXPECT_GT(topStart.front().x, -120.0f);
        EXPECT_EQ(topEnd.back().x, 125.0f);
        std::vector<Float3> line(central.begin(), central.end());
        ASSERT_GE(line.size(), 2u);
        // The bound i + 2 leaves out the final gap, which ends on the corner point instead of a
        // regular step and has its own range below.
        for (size_t i = 0; i + 2 < line.size(); ++i) {
            const float gap = line[i + 1].x - line[i].x;
            EXPECT_GE(gap, 20.0f - 1e-4f);
            EXPECT_LE(gap, 30.0f + 1e-4f);
        }
        // The last regular point is dropped when it would fall within 10 of the corner point.
        const float last = line[line.size() - 1].x - line[line.size() - 2].x;
        EXPECT_GE(last, 10.0f - 1e-4f);
        // The limit follows from the two rules together: the dropped point lay less than 10 before
        // the corner point and at most 30 after its predecessor. With points at 90 and 119 and the
        // corner at 125, 119 is dropped and the gap is 35.
        EXPECT_LT(last, 40.0f);
        // Inner-edge depths lie between 0 and 15 inside the inner boundary.
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            EXPECT_LE(line[i].y, 90.0f + 1e-4f);
            EXPECT_GE(line[i].y, 75.0f - 1e-4f);
        }
    }
}

TEST_F(EnclosureTest, TrianglesShareOneWindingAndStripPointsNeverCrowd) {
    auto& maker = NewMaker(9);
    maker.CreateNewEnclosure(engine::Guid(), false);
    // Zero is accepted because three points in a line have no winding; a positive value would be a
    // triangle that faces the other way.
    for (const EnclosureTriangle& t : maker.ShapeInfo().triangles) EXPECT_LE(Cross(t.a, t.b, t.c), 0.0f);

    engine::Random::InitState(5);
    PointList start, end, central;
    TopColumns(start, end);
    PointList previous;
    // This first line runs left to right, while the strips come back right to left, so CreateStrip
    // is fed both orders over the three passes.
    for (float x = -125; x <= 125; x += 25) previous.emplace_back(x, 85.0f, 0.0f);
    for (int strip = 0; strip < 3; ++strip) {
        PointList next;
        ASSERT_TRUE(maker.CreateStrip(next, true, 1.0f, previous, start, end));
        std::vector<Float3> points(next.begin(), next.end());
        // The squared distance is compared, so 0.1 means that neighbours lie more than about 0.316
        // apart.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            EXPECT_GT((points[i + 1] - points[i]).sqrMagnitude(), 0.1f);
        // Ordered from the end side to the start side.
        EXPECT_GT(points.front().x, points.back().x);
        previous = next;
    }
}

TEST_F(EnclosureTest, ColourCellsRepeatAboutOneDrawInTwenty) {
    auto& maker = NewMaker(11);
    int repeats = 0, previous = maker.previousColor;
    for (int i = 0; i < 10000; ++i) {
        Vector2 uv = maker.GetRandomColorUV();
        // The uv points at the middle of a cell in a grid two cells wide, so taking off 0.5 gives
        // column and row: (1.5, 2.5) is column 1, row 2, cell 1 + 2 * 2 = 5.
        int cell = int(uv.x - 0.5f) + 2 * int(uv.y - 0.5f);
        EXPECT_EQ(cell, maker.previousColor);
        if (cell == previous) ++repeats;
        previous = cell;
    }
    // One in twenty of 10000 draws is 500, with a standard deviation of about 22, so the bounds
    // lie almost seven deviations away on both sides.
    EXPECT_GT(repeats, 350);
    EXPECT_LT(repeats, 650);
}

TEST_F(EnclosureTest, MeshHasThreeVerticesPerTriangleAtDepthMinusTen) {
    auto& maker = NewMaker(13);
    maker.CreateNewEnclosure(engine::Guid(), false);
    const auto& triangles = maker.ShapeInfo().triangles;
    engine::Mesh* mesh = maker.MainMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(size_t(mesh->vertexCount()), 3 * triangles.size());
    std::vector<int> indices = mesh->triangles();
    // Index i is simply i because no vertex is shared: triangle k owns vertices 3k to 3k + 2,
    // which lets all three carry that triangle's own uv.
    for (size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(indices[i], int(i));
    for (size_t k = 0; k < triangles.size(); ++k) {
        EXPECT_EQ(mesh->vertices()[3 * k].z, -10.0f);
        EXPECT_EQ(mesh->vertices()[3 * k + 1].x, triangles[k].b.x);
        EXPECT_EQ(mesh->uv()[3 * k + 2].y, triangles[k].uv.y);
    }
}

TEST_F(EnclosureTest, WallPolygonsCloseThroughABoxPastTheOuterCorners) {
    auto& maker = NewMaker(17);
    maker.CreateNewEnclosure(engine::Guid(), false);
    PointList top = {{-120, 80, 0}, {0, 85, 0}, {120, 82, 0}};
    // The box reaches 100 beyond the outer half sizes: 125 + 100 = 225 and 95 + 100 = 195. It
    // leaves the line at the height of its last point, 82, and comes back at that of its first,
    // 80.
    auto points = maker.CreateWallPoints(top, true, 1.0f, 100.0f, true);
    ASSERT_EQ(points.size(), 3u + 5u);
    EXPECT_EQ(points[3], Vector2(225, 82));
    EXPECT_EQ(points[4], Vector2(225, 195));
    EXPECT_EQ(points[5], Vector2(-225, 195));
    EXPECT_EQ(points[6], Vector2(-225, 80));
    EXPECT_EQ(points[7], Vector2(-120, 80));
    // With the last argument false the repeated first point is left out, so the path has one point
    // fewer.
    EXPECT_EQ(maker.CreateWallPoints(top, true, 1.0f, 100.0f, false).size(), 3u + 4u);

    const auto& colliders = maker.WallColliders();
    ASSERT_EQ(colliders.size(), 4u);
    const auto& shape = maker.ShapeInfo();
    // The order has to match that of WallColliders, as the loop pairs the two by index.
    const PointList* central[] = {&shape.topCentralPoints, &shape.bottomCentralPoints,
                                  &shape.leftCentralPoints, &shape.rightCentralPoints};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(colliders[i]->GetPath(0).size(), central[i]->size() + 5);
        EXPECT_EQ(colliders[i]->gameObject().tag(), "EnclosureStructure");
        EXPECT_EQ(colliders[i]->gameObject().layer(), wallLayer);
    }
}

TEST_F(EnclosureTest, SavedShapeLoadsIntoTheSameMeshAndColliders) {
    const engine::Guid guid = engine::Guid::NewGuid();
    auto& maker = NewMaker(19);
    maker.CreateNewEnclosure(guid, false);
    ASSERT_FALSE(uploads.entries.empty());
    EXPECT_EQ(uploads.entries.back().fileName, "enclosureshape.dat");
    EXPECT_EQ(uploads.entries.back().priority, UploadPriority::High);
    AmoebaFile::FlushPendingSaves();

    // Seed 99 differs from the 19 used above, so equal meshes can only come from the file and not
    // from equal draws.
    auto& loaded = NewMaker(99);
    ASSERT_TRUE(loaded.LoadEnclosureFromDisk(guid));
    // A true return alone does not prove a load, since an unreadable file is replaced by a new
    // shape and also returns true; this flag tells the two apart.
    EXPECT_FALSE(loaded.NewEnclosureCreated());
    ASSERT_EQ(loaded.MainMesh()->vertexCount(), maker.MainMesh()->vertexCount());
    for (int i = 0; i < maker.MainMesh()->vertexCount(); ++i)
        EXPECT_EQ(loaded.MainMesh()->vertices()[size_t(i)], maker.MainMesh()->vertices()[size_t(i)]);
    for (size_t w = 0; w < 4; ++w)
        EXPECT_EQ(loaded.WallColliders()[w]->GetPath(0), maker.WallColliders()[w]->GetPath(0));
    EXPECT_FALSE(loaded.ShapeInfo().topCentralPointsList.has_value());
}

TEST_F(EnclosureTest, TemporaryShapeIsNeverSaved) {
    auto& maker = NewMaker(23);
    maker.CreateNewEnclosure(engine::Guid(), false);
    // Creation with a default Guid and this explicit request must both leave the sink empty,
    // whatever the priority.
    maker.SaveEnclosureToDisk(UploadPriority::High);
    EXPECT_TRUE(uploads.entries.empty());
}

TEST_F(EnclosureTest, DamagedShapeFileGivesANewShapeSavedHigh) {
    const engine::Guid guid = engine::Guid::NewGuid();
    std::string folder = game.dataFolder().path() + "/p2/device_4242/enclosures/" + guid.ToString();
    auto& maker = NewMaker(29);
    maker.CreateNewEnclosure(guid, false);
    // The real file must be on disk before it is overwritten; a save still pending could otherwise
    // replace the damaged bytes later.
    AmoebaFile::FlushPendingSaves();
    // Emptied so that the entry checked below can only come from the replacement shape and not
    // from the first creation.
    uploads.entries.clear();
    std::string path = AmoebaFile::CurrentRoot() + "/enclosures/" + guid.ToString() + "/enclosureshape.dat";
    ASSERT_TRUE(engine::Files::FileExists(path)) << path;
    ASSERT_TRUE(engine::Files::WriteAllBytes(path, std::vector<uint8_t>{1, 2, 3}));

    auto& loaded = NewMaker(31);
    EXPECT_TRUE(loaded.LoadEnclosureFromDisk(guid));
    EXPECT_TRUE(log.Contains("ERROR: Could not load shape info for enclosure " + guid.ToString()));
    EXPECT_TRUE(loaded.NewEnclosureCreated());
    ASSERT_FALSE(uploads.entries.empty());
    EXPECT_EQ(uploads.entries.back().priority, UploadPriority::High);
    EXPECT_EQ(loaded.EnclosureGUID(), guid);
}

TEST_F(EnclosureTest, PositionWithinWallsSearchesDiagonallyNearACornerAndFallsBackToTheCentre) {
    auto& maker = NewMaker(37);
    maker.CreateNewEnclosure(engine::Guid(), false);
    // The overlap queries below need the new wall colliders at their current positions, so
    // transforms are pushed to physics first.
    engine::Physics2D::SyncTransforms();
    // Near a corner only the diagonal pass runs: the answer lies on the diagonal towards the centre.
    Vector3 found = maker.GetWorldPositionWithinWalls({-200, -200, 3}, 4.0f);
    // Equal offsets from the inner corner (-120, -90) put the answer on the 45 degree line through
    // it: (-100, -70) passes with 20 on both axes.
    EXPECT_NEAR(found.x - -120.0f, found.y - -90.0f, 1e-3f);
    EXPECT_EQ(found.z, 3.0f);
    EXPECT_FALSE(engine::Physics2D::OverlapCircle({found.x, found.y}, 4.0f, 1u << wallLayer));

    // A wall over the whole inner rectangle blocks every tried place.
    auto& block = engine::GameObject::Create("Block");
    block.setLayer(wallLayer);
    block.AddComponent<engine::BoxCollider2D>().setSize({400, 400});
    engine::Physics2D::SyncTransforms();
    // The centre is returned although the block covers it too, so a caller cannot take the result
    // as proof of a free place. The z of the request is kept.
    EXPECT_EQ(maker.GetWorldPositionWithinWalls({50, 20, 1}, 2.0f), Vector3(0, 0, 1));
}

TEST_F(EnclosureTest, ProjectionOfEqualLengthPointsTakesTheMeanDepth) {
    // Both points have x = 0, so the segment has no length along the axis and interpolation would
    // divide by zero; the mean of 10 and 20 is expected.
    PointList line = {{0, 10, 0}, {0, 20, 0}};
    Vector3 at;
    ASSERT_TRUE(EnclosureMaker::ProjectionIntersection({0, 99, 0}, line, true, at));
    EXPECT_EQ(at, Vector3(0, 15, 0));
    EXPECT_FALSE(EnclosureMaker::ProjectionIntersection({1, 0, 0}, line, true, at));
    // x = 15 lies halfway between (10, 10) and (20, 0), which gives a depth of 5.
    PointList slope = {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}};
    ASSERT_TRUE(EnclosureMaker::ProjectionIntersection({15, 0, 0}, slope, true, at));
    EXPECT_FLOAT_EQ(at.y, 5.0f);
}

TEST_F(EnclosureTest, TrianglesFixTheirWindingAndShrinkInward) {
    EnclosureTriangle t({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0.5f, 0.5f});
    EXPECT_EQ(t.b.y, 10.0f);  // (b - a) x (c - a) was positive: b and c swapped
    EnclosureTriangle copy = t.ShrunkenTriangle(0);
    EXPECT_FALSE(copy.isEmpty);
    EXPECT_EQ(copy.c.y, t.c.y);
    // Each side moves inward by 1, and the two sides through a lie on the axes, so the corner goes
    // from (0, 0) to (1, 1).
    EnclosureTriangle shrunk = t.ShrunkenTriangle(1);
    EXPECT_NEAR(shrunk.a.x, 1.0f, 1e-4f);
    EXPECT_NEAR(shrunk.a.y, 1.0f, 1e-4f);
    // Three points in a line enclose nothing to shrink, so the result is marked empty.
    EnclosureTriangle flat({0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {0, 0});
    EXPECT_TRUE(flat.ShrunkenTriangle(1).isEmpty);
}

TEST_F(EnclosureTest, PointTestsLeaveEdgesOutside) {
    Vector3 a(0, 0, 0), b(10, 0, 0), c(0, -10, 0);  // the stored winding
    EXPECT_TRUE(EnclosureMaker::PointContainedInTriangle({2, -2, 0}, a, b, c));
    EXPECT_FALSE(EnclosureMaker::PointContainedInTriangle({5, 0, 0}, a, b, c));
    EXPECT_TRUE(EnclosureMaker::PointIsOnRightSide({5, 1, 0}, a, b) == false);
}

TEST_F(EnclosureTest, ScrollLimitsFollowTheInnerSizeAndTheRoomAboveTheTop) {
    auto& playground = engine::GameObject::Create("Playground");
    auto& camera = playground.AddComponent<TouchCamera>();
    auto& maker = NewMaker(41);
    // The parent must be set before the shape is made: the limits go to the camera on the
    // Playground object, and a maker without one leaves them alone.
    maker.transform().SetParent(&playground.transform(), false);
    maker.CreateNewEnclosure(engine::Guid(), false);
    EXPECT_EQ(camera.minVisibleX, -125.0f);
    EXPECT_EQ(camera.maxVisibleX, 125.0f);
    EXPECT_EQ(camera.minVisibleY, -95.0f);
    EXPECT_EQ(camera.maxVisibleY, 95.0f);
    // The new room takes effect at once and only at the top: half the outer height, 95, plus 20
    // gives 115.
    maker.setExpandTop(20.0f);
    EXPECT_EQ(camera.maxVisibleY, 115.0f);
    EXPECT_FALSE(log.Contains("No touchCamera in UpdateScrollLimits"));
}

TEST_F(EnclosureTest, WithoutATouchCameraTheLimitsAreLeftAndTheLackLogged) {
    auto& maker = NewMaker(43);
    maker.CreateNewEnclosure(engine::Guid(), false);
    EXPECT_TRUE(log.Contains("No touchCamera in UpdateScrollLimits"));
}

TEST_F(EnclosureTest, TheBackgroundIsAQuadOfTheOuterSizeBehindTheWalls) {
    // The builder adds nothing, so the position and scale checked below come from the maker.
    engine::Templates::Register("TestBackground", [](engine::GameObject&) {});
    auto& maker = NewMaker(47);
    maker.backgroundPrefab = "TestBackground";
    maker.CreateNewEnclosure(engine::Guid(), false);
    engine::GameObject* background = maker.GetBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->transform().localPosition(), Vector3(0, 0, 200));
    EXPECT_EQ(background->transform().localScale(), Vector3(250, 190, 1));
}

// A strip side that can never reach the middle spends its whole attempt budget: two draws before
// the steps (its target depth and the point pushed out from the anchor) and two per attempt (the
// step and the outward distance). The stream's position afterwards tells the budget.
TEST_F(EnclosureTest, StripSidesHaveAnAttemptBudgetOfTheWallLengthOverFourTimesFive) {
    auto& maker = NewMaker(51);
    maker.CreateNewEnclosure(engine::Guid(), false);  // 240 x 180: outer 250 x 190
    struct Case {
        bool horizontal;
        int budget;
    };
    // A quarter of the outer lengths 250 and 190 is 62.5 and 47.5; the budgets 62 and 48 are these
    // halves rounded to the even neighbour.
    for (Case c : {Case{true, 62}, Case{false, 48}}) {
        // The previous line is only 10 long and lies thousands of units off, so no number of
        // allowed steps gets it to the middle.
        PointList previous = c.horizontal ? PointList{{-3000, 80, 0}, {-2990, 80, 0}}
                                          : PointList{{110, -3000, 0}, {110, -2990, 0}};
        PointList start, end, next;
        engine::Random::InitState(5);
        EXPECT_FALSE(maker.CreateStrip(next, c.horizontal, 1.0f, previous, start, end));
        const float after = engine::Random::value();
        engine::Random::InitState(5);
        // Replays the seed and throws away the expected draws, 126 for the horizontal case and 98
        // for the vertical one. The next values agree only if CreateStrip used up exactly as many.
        for (int i = 0; i < 2 + 2 * c.budget; ++i) engine::Random::value();
        EXPECT_EQ(after, engine::Random::value()) << (c.horizontal ? "horizontal" : "vertical");
        EXPECT_TRUE(log.Contains("Exceeded maximum attempts in CreateStrip."));
    }
}

TEST_F(EnclosureTest, ANewShapeHasCornerColumnsOfFivePointsFivePointFiveApart) {
    auto& maker = NewMaker(53);
    maker.CreateNewEnclosure(engine::Guid(), false);  // 240 x 180
    PointList start, end;
    maker.CornerColumns(EnclosureMaker::Wall::Top, start, end);
    ASSERT_EQ(start.size(), 5u);
    ASSERT_EQ(end.size(), 5u);
    EXPECT_EQ(start.front().y, 90.0f - 12.0f);
    EXPECT_EQ(start.back().y, 90.0f + 10.0f);
    // Starts one step below the first point so that the spacing check also holds on the first
    // pass.
    float previousY = start.front().y - 5.5f;
    for (const Float3& p : start) {
        EXPECT_EQ(p.x, -125.0f);
        EXPECT_FLOAT_EQ(p.y - previousY, 5.5f);
        previousY = p.y;
    }
    EXPECT_EQ(end.front().x, 125.0f);
    // The lists still hold the top wall's points; finding five and not ten shows that the call
    // replaces their content.
    maker.CornerColumns(EnclosureMaker::Wall::Left, start, end);
    ASSERT_EQ(start.size(), 5u);
    // Side columns start on the inner boundary and run outward, -120 - 4 * 5.5 = -142, and their y
    // is that of the outer bottom and top.
    EXPECT_EQ(start.front().x, -120.0f);
    EXPECT_FLOAT_EQ(start.back().x, -142.0f);
    EXPECT_EQ(start.front().y, -95.0f);
    EXPECT_EQ(end.front().y, 95.0f);
}

namespace {

class SizeWatcher : public engine::Component, public EnclosureMaker::EnclosureSizeChangedListener {
public:
    // Shared by all watchers of a test so that the order across them can be read; it must be set
    // before the maker tells anyone.
    std::vector<int>* told = nullptr;
    int id = 0;
    void EnclosureSizeChanged(EnclosureMaker&) override { told->push_back(id); }
};

}  // namespace

TEST_F(EnclosureTest, SizeListenersAreToldOnceInOrderAndDestroyedOnesAreSkipped) {
    auto& maker = NewMaker(59);
    std::vector<int> told;
    auto& first = engine::GameObject::Create("First").AddComponent<SizeWatcher>();
    auto& second = engine::GameObject::Create("Second").AddComponent<SizeWatcher>();
    auto& third = engine::GameObject::Create("Third").AddComponent<SizeWatcher>();
    for (auto [watcher, id] : {std::pair{&first, 1}, std::pair{&second, 2}, std::pair{&third, 3}}) {
        watcher->told = &told;
        watcher->id = id;
    }
    maker.AddEnclosureSizeChangedListener(first);
    maker.AddEnclosureSizeChangedListener(second);
    maker.AddEnclosureSizeChangedListener(first);
    maker.AddEnclosureSizeChangedListener(third);
    // The watcher goes without being removed from the maker, which has to notice by itself that it
    // no longer exists.
    engine::DestroyImmediate(second.gameObject());
    maker.TellSizeChangedListeners();
    // The second registration of the first watcher adds no call and does not move it behind the
    // others.
    EXPECT_EQ(told, (std::vector<int>{1, 3}));
}
