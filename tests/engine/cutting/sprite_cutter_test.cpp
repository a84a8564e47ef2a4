// Cutting sprites and pieces along lines: pieces, their uvs, bounds and colliders, concave
// outlines, the depth limit, bodies, the destroy flag and dropped bookkeeping.

#include "engine/cutting/sprite_cutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::GameObject;
using engine::SlicedSprite;
using engine::SpriteCutter;
using engine::Vector2;
using engine::Vector3;

// Builds sprite objects to cut and measures the resulting pieces. The cutter appends one entry to
// `records` for each object it cuts. gtest makes a new fixture for every test, so the list starts
// empty.
class SpriteCutterTest : public engine_test::EngineTest {
protected:
    // A sprite 2 by 2 units (8 by 8 pixels at 4 per unit) centred on the object.
    GameObject& SpriteObject(Vector3 at = Vector3(0.0f), float scale = 1) {
        auto& object = GameObject::Create("Food");
        object.transform().setPosition(at);
        object.transform().setLocalScale(Vector3(scale, scale, 1));
        auto texture = engine::Texture2D::Create(8, 8);
        // With 8 pixels at 4 per unit and the pivot in the middle, the corners lie at -1 and 1 on
        // both axes. The areas and uvs expected below rest on these numbers.
        object.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite::Create(
            texture, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, 4, engine::SpriteMeshType::FullRect);
        return object;
    }
    // Area of the outline kept in the piece's CutSprite. The sign depends on the winding, so it is
    // dropped. An object without that component gives 0, which fails the area checks instead of
    // crashing.
    static float Area(GameObject& piece) {
        const auto* record = piece.GetComponent<engine::CutSprite>();
        return record ? std::fabs(SpriteCutter::SignedArea(record->outline)) : 0.0f;
    }
    std::vector<SlicedSprite> records;
};

TEST_F(SpriteCutterTest, ASquareCutDownTheMiddleFallsIntoTwoHalvesWithTheirUvs) {
    GameObject& food = SpriteObject();
    ASSERT_TRUE(SpriteCutter::CutObject(food, Vector2(0, -3), Vector2(0, 3), records));

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].originalObject.get(), &food);
    ASSERT_EQ(records[0].childObjects.size(), 2u);
    // Without the destroy flag the original is only switched off, so it can still be reached
    // through the record.
    EXPECT_FALSE(food.activeSelf());
    EXPECT_FALSE(food.isDestroyQueued());
    for (auto& handle : records[0].childObjects) {
        GameObject& piece = *handle.get();
        EXPECT_NEAR(Area(piece), 2.0f, 1e-4f);
        const auto& mesh = *piece.GetComponent<engine::MeshFilter>()->sharedMesh;
        EXPECT_EQ(mesh.triangles().size() % 3, 0u);
        // Pieces keep the original's local coordinates. The half to the right of x = 0 therefore
        // covers u from 0.5 to 1 and shows its own part of the texture, not the whole picture
        // squeezed into it.
        for (int i = 0; i < mesh.vertexCount(); ++i) {
            // Local (-1..1) maps onto uv (0..1).
            EXPECT_NEAR(mesh.uv()[i].x, (mesh.vertices()[i].x + 1) / 2, 1e-5f);
            EXPECT_NEAR(mesh.uv()[i].y, (mesh.vertices()[i].y + 1) / 2, 1e-5f);
        }
        // Each half is a rectangle: two corners of the square and the two points where the line
        // crosses it.
        EXPECT_EQ(piece.GetComponent<engine::PolygonCollider2D>()->points().size(), 4u);
    }
}

TEST_F(SpriteCutterTest, PiecesKeepThePlaceAndScaleAndReportWorldBounds) {
    GameObject& food = SpriteObject(Vector3(10, 0, 0), 2);
    // The line is given in world space. At scale 2 the object spans x 8 to 12 and y -2 to 2, so a
    // cut at y = 1 leaves strips 1 and 3 high, both 4 wide and centred on x = 10.
    ASSERT_TRUE(SpriteCutter::CutObject(food, Vector2(8, 1), Vector2(12, 1), records));
    ASSERT_EQ(records[0].childObjects.size(), 2u);
    std::vector<float> heights;
    for (auto& handle : records[0].childObjects) {
        engine::Bounds box = handle.get()->GetComponent<engine::MeshRenderer>()->bounds();
        EXPECT_NEAR(box.center.x, 10, 1e-4f);
        EXPECT_NEAR(box.size().x, 4, 1e-4f);
        heights.push_back(box.size().y);
    }
    // Sorting keeps the test independent of the order in which the cutter lists the pieces.
    std::sort(heights.begin(), heights.end());
    EXPECT_NEAR(heights[0], 1, 1e-4f);
    EXPECT_NEAR(heights[1], 3, 1e-4f);
}

TEST_F(SpriteCutterTest, ASegmentThatMissesTheOutlineCutsNothing) {
    GameObject& food = SpriteObject();
    // On the line through the food, but the segment stops short of it.
    EXPECT_FALSE(SpriteCutter::CutObject(food, Vector2(3, 0), Vector2(5, 0), records));
    // A failed cut adds no record and leaves the object active.
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(food.activeSelf());
}

TEST_F(SpriteCutterTest, AConcaveOutlineCutAcrossBothArmsGivesThreePieces) {
    GameObject& food = SpriteObject();
    // A U: two arms standing on a base.
    food.AddComponent<engine::PolygonCollider2D>().setPoints(
        {{-1, -1}, {1, -1}, {1, 1}, {0.5f, 1}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}});
    // The line at y = 0 passes above the notch floor at -0.5 and crosses both arms. It cuts off
    // two arm tops of 0.5 each and leaves a base of 1.5 in one piece.
    ASSERT_TRUE(SpriteCutter::CutObject(food, Vector2(-2, 0), Vector2(2, 0), records));
    ASSERT_EQ(records[0].childObjects.size(), 3u);
    float total = 0;
    for (auto& handle : records[0].childObjects) total += Area(*handle.get());
    EXPECT_NEAR(total, 4 - 1.5f, 1e-4f);
}

TEST_F(SpriteCutterTest, PiecesAreCutAgainUntilTheDepthLimit) {
    GameObject& food = SpriteObject();
    ASSERT_TRUE(SpriteCutter::CutObject(food, Vector2(0, -3), Vector2(0, 3), records, 2));
    // The handles are copied out because clearing the records would drop the list that holds them.
    std::vector<engine::Ref<GameObject>> pieces = records[0].childObjects;
    records.clear();
    // The return value counts the objects cut, not the pieces made: two halves are cut and four
    // quarters come out.
    EXPECT_EQ(SpriteCutter::CutObjects(pieces, Vector2(-3, 0), Vector2(3, 0), records, 2), 2);
    ASSERT_EQ(records.size(), 2u);
    std::vector<engine::Ref<GameObject>> quarters;
    for (auto& record : records)
        for (auto& piece : record.childObjects) quarters.push_back(piece);
    EXPECT_EQ(quarters.size(), 4u);
    EXPECT_NEAR(Area(*quarters[0].get()), 1, 1e-4f);
    records.clear();
    // The line at y = 0.5 does cross the two upper quarters, so only the depth limit can refuse
    // it. The quarters have already been through two cuts, and the limit is 2.
    EXPECT_EQ(SpriteCutter::CutObjects(quarters, Vector2(-3, 0.5f), Vector2(3, 0.5f), records, 2), 0);
    EXPECT_TRUE(records.empty());
}

TEST_F(SpriteCutterTest, PiecesCopyTheBodyAndTheDestroyFlagDestroysTheOriginal) {
    GameObject& food = SpriteObject();
    food.AddComponent<engine::Rigidbody2D>().setMass(3);
    // INT_MAX keeps the depth limit out of the way. Destruction is only queued here, which is why
    // `food` can still be read on the next line.
    ASSERT_TRUE(SpriteCutter::CutObject(food, Vector2(0, -3), Vector2(0, 3), records, INT_MAX, true));
    EXPECT_TRUE(food.isDestroyQueued());
    for (auto& handle : records[0].childObjects) {
        auto* body = handle.get()->GetComponent<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        // Each piece gets the full mass of 3; it is not shared out by area.
        EXPECT_FLOAT_EQ(body->mass(), 3);
    }
}

TEST_F(SpriteCutterTest, DroppingTheBookkeepingLeavesTheMesh) {
    GameObject& food = SpriteObject();
    ASSERT_TRUE(SpriteCutter::CutObject(food, Vector2(0, -3), Vector2(0, 3), records));
    GameObject& piece = *records[0].childObjects[0].get();
    SpriteCutter::DropBookkeeping(piece);
    EXPECT_EQ(piece.GetComponent<engine::CutSprite>(), nullptr);
    ASSERT_NE(piece.GetComponent<engine::MeshFilter>(), nullptr);
    // The four vertices of the half are still there, so a piece can be drawn after its cutting
    // record is gone.
    EXPECT_EQ(piece.GetComponent<engine::MeshFilter>()->sharedMesh->vertexCount(), 4);
}

TEST_F(SpriteCutterTest, BadLinesCutNothing) {
    GameObject& food = SpriteObject();
    // Two equal points give no direction to cut along, and a NaN coordinate gives no usable line.
    // Both are refused before the object is touched.
    EXPECT_FALSE(SpriteCutter::CutObject(food, Vector2(0, 0), Vector2(0, 0), records));
    EXPECT_FALSE(SpriteCutter::CutObject(food, Vector2(NAN, 0), Vector2(0, 1), records));
    EXPECT_TRUE(food.activeSelf());
}

TEST(SpriteCutterPolygons, TriangulatingAConcavePolygonCoversItsArea) {
    const std::vector<Vector2> u{{-1, -1},      {1, -1},        {1, 1},     {0.5f, 1},
                                 {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}};
    // Both windings are tried, since a caller's outline may run either way round.
    for (bool reversed : {false, true}) {
        std::vector<Vector2> polygon = u;
        if (reversed) std::reverse(polygon.begin(), polygon.end());
        std::vector<int> triangles = SpriteCutter::Triangulate(polygon);
        // A simple polygon with n corners splits into n - 2 triangles: 8 corners give 6 triangles,
        // or 18 indices.
        ASSERT_EQ(triangles.size(), (polygon.size() - 2) * 3);
        float total = 0;
        for (size_t i = 0; i < triangles.size(); i += 3) {
            const Vector2 tri[] = {polygon[triangles[i]], polygon[triangles[i + 1]],
                                   polygon[triangles[i + 2]]};
            // Absolute areas are summed so that triangles of opposite winding cannot cancel out. A
            // triangle lying over the notch would add area that the U does not have.
            total += std::fabs(SpriteCutter::SignedArea(tri));
        }
        EXPECT_NEAR(total, 2.5f, 1e-5f);
    }
}

TEST(SpriteCutterPolygons, ALineThroughACornerSplitsCleanly) {
    const std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The diagonal meets the square exactly at two of its corners, so the cut points fall on
    // existing vertices. The result must still be two triangles of 0.5 each.
    auto pieces = SpriteCutter::SplitPolygon(square, Vector2(0, 0), Vector2(1, 1));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(std::fabs(SpriteCutter::SignedArea(pieces[0])), 0.5f, 1e-4f);
    EXPECT_NEAR(std::fabs(SpriteCutter::SignedArea(pieces[1])), 0.5f, 1e-4f);
    EXPECT_EQ(SpriteCutter::SplitPolygon(square, Vector2(2, 0), Vector2(0, 1)).size(), 1u);
}

}  // namespace
