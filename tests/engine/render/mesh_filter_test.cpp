/*
 * Checks that changing a mesh through MeshFilter::mesh() never reaches another holder of the same
 * mesh. The tests let two owners share one mesh, by instantiating an object or by assigning
 * sharedMesh, then edit through one filter and compare vertex counts on both sides.
 */
#include "engine/render/mesh_filter.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine_test/headless_engine.h"

namespace {

class MeshFilterTest : public engine_test::EngineTest {};

TEST_F(MeshFilterTest, ACopyGetsAMeshOfItsOwnOnFirstUse) {
    auto& original = engine::GameObject::Create("original");
    auto& filter = original.AddComponent<engine::MeshFilter>();
    std::vector<engine::Vector3> triangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // No mesh was assigned, so mesh() has to supply one, which sharedMesh then points to.
    filter.mesh().SetVertices(triangle);

    auto& copy = engine::Instantiate(original);
    auto* copied = copy.GetComponent<engine::MeshFilter>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->sharedMesh, filter.sharedMesh);  // shared until asked for its own

    // One vertex against the original's three, so the counts below show which mesh was written.
    copied->mesh().SetVertices(std::vector<engine::Vector3>{{5, 5, 5}});
    EXPECT_NE(copied->sharedMesh, filter.sharedMesh);
    EXPECT_EQ(filter.mesh().vertexCount(), 3);
    EXPECT_EQ(copied->mesh().vertexCount(), 1);
    EXPECT_EQ(&filter.mesh(), filter.sharedMesh.get());  // the own instance stays the same
}

TEST_F(MeshFilterTest, AnAssignedSharedMeshIsCopiedBeforeItIsChanged) {
    auto shared = engine::Mesh::Create();
    shared->SetVertices(std::vector<engine::Vector3>{{0, 0, 0}});
    auto& a = engine::GameObject::Create("a").AddComponent<engine::MeshFilter>();
    a.sharedMesh = shared;
    a.mesh().SetVertices(std::vector<engine::Vector3>{{1, 0, 0}, {2, 0, 0}});
    // The edit went to the filter's own copy, so the assigned mesh keeps its single vertex.
    EXPECT_EQ(shared->vertexCount(), 1);
    EXPECT_EQ(a.mesh().vertexCount(), 2);
}

}  // namespace
