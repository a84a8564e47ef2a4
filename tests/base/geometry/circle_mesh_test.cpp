#include "base/geometry/circle_mesh.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine_test/headless_engine.h"

namespace {

class CircleMeshTest : public engine_test::EngineTest {
protected:
    engine::GameObject& go = engine::GameObject::Create("disc");
    engine::MeshFilter& filter = go.AddComponent<engine::MeshFilter>();
};

TEST_F(CircleMeshTest, BuildsTheDiscWhenCreatedWithTheTemplatesIncrement) {
    go.SetActive(false);
    auto& disc = go.AddComponent<CircleMesh>();
    disc.angleIncrement = 7;
    go.SetActive(true);
    EXPECT_EQ(filter.mesh().vertexCount(), 52);
    EXPECT_EQ(filter.mesh().triangles().size(), 51u * 3u);
}

TEST_F(CircleMeshTest, SizesItselfToACircleCollider) {
    auto& colliderObject = engine::GameObject::Create("collider");
    auto& collider = colliderObject.AddComponent<engine::CircleCollider2D>();
    collider.setRadius(0.25f);
    go.SetActive(false);
    auto& disc = go.AddComponent<CircleMesh>();
    disc.zPosition = -0.1f;
    disc.sizeToCollider = engine::Ref<engine::CircleCollider2D>(collider);
    go.SetActive(true);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 0.5f);
    const auto& v = filter.mesh().vertices();
    ASSERT_EQ(v.size(), 31u);
    EXPECT_FLOAT_EQ(v[0].z, -0.2f);
    EXPECT_FLOAT_EQ(v[1].x, 0.5f);
}

TEST_F(CircleMeshTest, AnIncrementAboveAFullTurnLeavesOnlyTheCentre) {
    go.SetActive(false);
    go.AddComponent<CircleMesh>().angleIncrement = 400;
    go.SetActive(true);
    EXPECT_EQ(filter.mesh().vertexCount(), 1);
    EXPECT_TRUE(filter.mesh().triangles().empty());
}

TEST_F(CircleMeshTest, ACopiedDiscBuildsIntoAMeshOfItsOwn) {
    go.SetActive(false);
    auto& collider = go.AddComponent<engine::CircleCollider2D>();
    collider.setRadius(0.25f);
    auto& disc = go.AddComponent<CircleMesh>();
    disc.zPosition = -0.1f;
    disc.sizeToCollider = engine::Ref<engine::CircleCollider2D>(collider);
    go.SetActive(true);

    engine::GameObject& copy = engine::Instantiate(go);
    auto* copyFilter = copy.GetComponent<engine::MeshFilter>();
    ASSERT_NE(copyFilter, nullptr);
    EXPECT_NE(copyFilter->sharedMesh.get(), filter.sharedMesh.get());
    copy.GetComponent<engine::CircleCollider2D>()->setRadius(0.5f);
    copy.SetActive(false);
    copy.SetActive(true);

    EXPECT_FLOAT_EQ(copyFilter->mesh().vertices()[0].z, -0.1f);
    EXPECT_FLOAT_EQ(filter.mesh().vertices()[0].z, -0.2f);  // the original keeps its own depth
}

}  // namespace
