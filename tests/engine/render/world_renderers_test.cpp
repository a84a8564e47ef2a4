/*
 * Builds meshes, sprites, lines and particles in code and checks them through single pixels of a
 * frame or through their own state. The camera shows 8 world units across 64 pixels, so one unit
 * is 8 pixels and the world origin falls at pixel 32, which is where the pixel offsets come from.
 * Most particle tests need no frame: they turn playOnAwake off and advance time by hand with
 * Simulate, so counts and lifetimes follow from the numbers set. Properties are set before Emit or
 * Play, since new particles take their starting values from them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "render_test.h"

namespace {

class WorldRendererTest : public render_test::RenderTest {};

using engine::Color32;

TEST_F(WorldRendererTest, MeshRendererDrawsEachSubmeshWithItsMaterial) {
    MakeCamera(4);
    auto& go = engine::GameObject::Create("Mesh");
    auto& filter = go.AddComponent<engine::MeshFilter>();
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    auto& mesh = filter.mesh();
    // Two quads that meet at x = 0. Each has four vertices of its own, so the submeshes share
    // none.
    mesh.SetVertices(std::vector<engine::Vector3>{
        {-2, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-2, 1, 0}, {0, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0, 1, 0}});
    // The count comes before the triangles, so that submesh 1 exists when its indices are set.
    mesh.setSubMeshCount(2);
    mesh.SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3}, 0);
    mesh.SetTriangles(std::vector<int>{4, 5, 6, 4, 6, 7}, 1);
    mesh.RecalculateBounds();
    auto left = engine::Material::Create("Unlit/Color");
    left->setColor(engine::Color::red());
    auto right = engine::Material::Create("Unlit/Color");
    right->setColor(engine::Color::green());
    // The position in the list is the submesh index: left colours submesh 0, right submesh 1.
    renderer.sharedMaterials = {left, right};
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 32 - 8, 32), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*frame, 32 + 8, 32), Color32(0, 255, 0, 255));
    // Twelve pixels are 1.5 units, above the quads' top edge at y = 1.
    EXPECT_EQ(At(*frame, 32, 32 + 12), Color32(0, 0, 0, 255));
    EXPECT_TRUE(renderer.isVisible());

    // An instanced material changes only this renderer.
    renderer.material()->setColor(engine::Color::blue());
    // The first material() call gave the renderer its own copy in place of left, so the blue shows
    // in the next frame while left stays red.
    EXPECT_EQ(left->color(), engine::Color::red());
    EXPECT_EQ(At(*Frame(), 32 - 8, 32), Color32(0, 0, 255, 255));
    // A shared material put back in the slot is copied again before it is changed.
    renderer.sharedMaterials[0] = left;
    // The slot now holds left and no longer the renderer's copy. If material() returned the slot
    // as it is, left itself would turn white.
    renderer.material()->setColor(engine::Color::white());
    EXPECT_EQ(left->color(), engine::Color::red());
}

TEST_F(WorldRendererTest, PropertyBlockOverridesTheSharedMaterialForOneRenderer) {
    MakeCamera(4);
    auto material = engine::Material::Create("Unlit/Texture");
    material->setMainTexture(SolidTexture({255, 0, 0, 255}));
    // Builds a unit quad centred on x. The quads share one material, captured from outside, so a
    // difference between them can come only from the property block.
    auto quad = [&](float x) -> engine::MeshRenderer& {
        auto& go = engine::GameObject::Create("Quad");
        go.transform().setPosition({x, 0, 0});
        auto& filter = go.AddComponent<engine::MeshFilter>();
        filter.mesh().SetVertices(std::vector<engine::Vector3>{
            {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
        filter.mesh().SetUVs(std::vector<engine::Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        filter.mesh().SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
        auto& renderer = go.AddComponent<engine::MeshRenderer>();
        renderer.setSharedMaterial(material);
        return renderer;
    };
    quad(-2);
    auto& second = quad(2);
    engine::MaterialPropertyBlock block;
    // The block is filled from the renderer, changed and set back, so overrides it already had
    // would be carried along.
    second.GetPropertyBlock(block);
    block.SetTexture("_MainTex", SolidTexture({0, 255, 0, 255}));
    second.SetPropertyBlock(block);
    auto frame = Frame();
    // The quads sit at x = -2 and 2, which is 16 pixels to either side of the centre. The first
    // keeps the red of the shared material.
    EXPECT_EQ(At(*frame, 32 - 16, 32), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*frame, 32 + 16, 32), Color32(0, 255, 0, 255));
    EXPECT_EQ(material->mainTexture()->width(), 4);
}

TEST_F(WorldRendererTest, SpriteFlipAndTintApply) {
    MakeCamera(4);
    // Left half red, right half green, pivot at the left edge.
    auto texture = engine::Texture2D::Create(2, 1);
    texture->SetPixel(0, 0, engine::Color::red());
    texture->SetPixel(1, 0, engine::Color::green());
    // Point filtering keeps the border between the two texels sharp, so the exact colour
    // comparisons hold.
    texture->setFilterMode(engine::FilterMode::Point);
    texture->Apply();
    auto& go = engine::GameObject::Create("Sprite");
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    // At one pixel per unit the sprite is 2 units wide, 16 on screen. With the pivot at its left
    // edge it covers x from 0 to 2, so offset 4 falls in the red texel and 12 in the green.
    renderer.sprite = engine::Sprite::Create(texture, {0, 0, 2, 1}, {0, 0.5f}, 1.0f);
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 32 + 4, 32), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*frame, 32 + 12, 32), Color32(0, 255, 0, 255));
    EXPECT_NEAR(renderer.bounds().min().x, 0.0f, 1e-5);
    renderer.flipX = true;
    renderer.color = {1, 1, 1, 0.5f};
    EXPECT_NEAR(renderer.bounds().min().x, -2.0f, 1e-5);  // the box follows the mirrored quad
    EXPECT_NEAR(renderer.bounds().max().x, 0.0f, 1e-5);
    frame = Frame();
    // Flipping mirrors about the pivot, so red now lies just left of the centre. At half alpha
    // over black, 255 becomes about 128.
    EXPECT_TRUE(render_test::Near(At(*frame, 32 - 4, 32), {128, 0, 0, 255}));
    EXPECT_EQ(At(*frame, 32 + 4, 32), Color32(0, 0, 0, 255));
}

TEST(SpriteShape, TightMeshTrimsTransparentBorders) {
    auto texture = engine::Texture2D::Create(8, 8);
    // Opaque pixels fill columns 3 to 6 and rows 2 to 4, which gives the tight rectangle its
    // origin (3, 2) and size 4 by 3.
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 7; ++x) texture->SetPixel(x, y, engine::Color::white());
    auto tight =
        engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 8, engine::SpriteMeshType::Tight);
    auto full =
        engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 8, engine::SpriteMeshType::FullRect);
    EXPECT_EQ(tight->textureRect(), engine::Rect(3, 2, 4, 3));
    EXPECT_EQ(full->textureRect(), engine::Rect(0, 0, 8, 8));
    // At 8 pixels per unit the full sprite is 1 unit wide with its left edge at -0.5. Trimming 3
    // columns moves the edge to -0.125 and leaves the pivot where it was.
    EXPECT_FLOAT_EQ(tight->localQuad().x, -0.5f + 3.0f / 8.0f);
    engine::LogCapture log;
    // The rectangle would reach from 4 to 12 in a texture 8 wide, so no sprite is made.
    EXPECT_EQ(engine::Sprite::Create(texture, {4, 4, 8, 8}), nullptr);
    // NaN compares false with every number, so a bounds check of the form "too small or too large"
    // would let it through.
    EXPECT_EQ(engine::Sprite::Create(texture, {std::nanf(""), 0, 2, 2}), nullptr);
}

TEST_F(WorldRendererTest, LineRendererDrawsAStripWithItsGradient) {
    MakeCamera(4);
    auto& go = engine::GameObject::Create("Line");
    auto& line = go.AddComponent<engine::LineRenderer>();
    line.SetPositions(std::vector<engine::Vector3>{{-3, 0, 0}, {3, 0, 0}});
    // One unit is 8 pixels, 4 on either side of the axis, so the sample 6 pixels above must stay
    // black.
    line.startWidth = line.endWidth = 1.0f;
    line.colorGradient = engine::Gradient::FromTo(engine::Color::red(), engine::Color::blue());
    auto frame = Frame();
    // Pixel centres 10.5 and 54.5 lie 5 % from either end of the 6-unit line.
    EXPECT_TRUE(render_test::Near(At(*frame, 10, 32), {242, 0, 13, 255}, 3));
    // Pixel centre 54.5 is at x = (54.5 - 32) / 8 = 2.8125, a fraction of 5.8125 / 6 = 0.969 along
    // the line. That gives blue 247 and red 8.
    EXPECT_TRUE(render_test::Near(At(*frame, 54, 32), {8, 0, 247, 255}, 3));
    EXPECT_EQ(At(*frame, 32, 32 + 6), Color32(0, 0, 0, 255));
}

TEST_F(WorldRendererTest, ParticlesLiveEmitAndFall) {
    auto& go = engine::GameObject::Create("Particles");
    auto& particles = go.AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.rateOverTime = 0;
    particles.startLifetime = 1.0f;
    particles.startSpeed = 0;
    particles.gravityModifier = 1.0f;
    particles.maxParticles = 5;
    particles.Emit(8);
    // Emit stops at maxParticles: of the 8 asked for, 5 are born.
    EXPECT_EQ(particles.particleCount(), 5);
    particles.Simulate(0.5f);
    std::vector<engine::Vector3> positions;
    particles.GetPositions(positions);
    // The bound is loose on purpose of the integration step: with a gravity of 9.81 the exact fall
    // after half a second is 1.23 units, and a coarse single step may give more.
    EXPECT_LT(positions[0].y, -1.0f);
    std::vector<float> lifetimes;
    particles.GetRemainingLifetimes(lifetimes);
    EXPECT_NEAR(lifetimes[0], 0.5f, 1e-5);
    // The list is shorter than the particle count and changes just the first particle; the other
    // four keep 0.5 s. The next 0.2 s therefore end one and leave four.
    particles.SetRemainingLifetimes(std::vector<float>{0.1f});
    particles.Simulate(0.2f);
    EXPECT_EQ(particles.particleCount(), 4);
    particles.Simulate(1.0f);
    EXPECT_EQ(particles.particleCount(), 0);

    particles.rateOverTime = 10;
    particles.Play();
    particles.Simulate(1.0f);
    // A rate of 10 for one second asks for 10 births.
    EXPECT_EQ(particles.particleCount(), 5);  // capped by maxParticles
}

TEST_F(WorldRendererTest, StopEndsEmissionAndColourFollowsLife) {
    auto& go = engine::GameObject::Create("Particles");
    auto& particles = go.AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.rateOverTime = 10;
    particles.startLifetime = 2.0f;
    particles.colorOverLifetimeEnabled = true;
    particles.colorOverLifetime = engine::Gradient::FromTo(engine::Color::white(), engine::Color::black());
    particles.Play();
    particles.Simulate(0.5f);
    // Ten per second for half a second. None has reached its lifetime of 2 s.
    EXPECT_EQ(particles.particleCount(), 5);
    particles.Stop();
    particles.Simulate(0.5f);
    EXPECT_EQ(particles.particleCount(), 5);  // no new ones, the old ones live on
    // A stopped system still counts as playing while it has live particles.
    EXPECT_TRUE(particles.isPlaying());
    // The first ones were born at 0.5 s and have lived a quarter of their two seconds.
    EXPECT_NEAR(particles.particles()[0].color.r, 0.75f, 1e-4);
    // With true, Stop also removes the live particles, so playing ends at once.
    particles.Stop(true);
    EXPECT_EQ(particles.particleCount(), 0);
    EXPECT_FALSE(particles.isPlaying());
}

TEST_F(WorldRendererTest, LocalParticlesMoveWithTheirObjectWorldOnesStay) {
    const struct {
        engine::ParticleSimulationSpace space;
        float expectedX;
    } cases[] = {{engine::ParticleSimulationSpace::Local, 3.0f},
                 {engine::ParticleSimulationSpace::World, 0.0f}};
    for (const auto& c : cases) {
        auto& go = engine::GameObject::Create("Particles");
        auto& particles = go.AddComponent<engine::ParticleSystem>();
        particles.playOnAwake = false;
        particles.startSpeed = 0;
        particles.simulationSpace = c.space;
        particles.Emit(1);
        // Moved after the emission: the particle was born at the origin, so a local one is carried
        // to x = 3 and a world one stays at 0.
        go.transform().setPosition({3, 0, 0});
        EXPECT_NEAR(particles.bounds().center.x, c.expectedX, 1e-4) << int(c.space);
    }
}

TEST_F(WorldRendererTest, TriggerReportsAndChangesParticlesInsideColliders) {
    auto& go = engine::GameObject::Create("Particles");
    auto& particles = go.AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.simulationSpace = engine::ParticleSimulationSpace::World;
    std::vector<engine::Particle> start(3);
    start[0].position = {0, 0, 0};
    start[1].position = {5, 0, 0};
    start[2].position = {0.5f, 0, 0};
    // Ten seconds, so that the short step below ends none of them by age.
    for (auto& p : start) p.remainingLifetime = p.startLifetime = 10;
    particles.SetParticles(start);
    particles.trigger.enabled = true;
    // A collider is a test on position and particle radius, here a unit sphere at the origin
    // widened by that radius. The particles at 0 and 0.5 are inside, the one at 5 is not.
    particles.trigger.colliders.push_back(
        [](const engine::Vector3& p, float radius) { return glm::length(p) < 1.0f + radius; });
    int reported = 0;
    // The callback gets the inside particles as a list it may edit, and the edits return to the
    // system within the same Simulate call. It captures reported by reference, so that variable
    // must outlive the call.
    particles.trigger.onInside = [&](std::vector<engine::Particle>& inside) {
        reported = int(inside.size());
        inside[0].remainingLifetime = 0;  // removes it
    };
    particles.Simulate(0.01f);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(particles.particleCount(), 2);
    std::vector<engine::Particle> stillInside;
    particles.GetTriggerParticles(stillInside);
    ASSERT_EQ(stillInside.size(), 1u);  // the removed one is gone, the other is still inside
    EXPECT_FLOAT_EQ(stillInside[0].position.x, 0.5f);
}

TEST_F(WorldRendererTest, ParticlesDrawAsCameraFacingQuads) {
    MakeCamera(4);
    auto& go = engine::GameObject::Create("Particles");
    auto& particles = go.AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.startSpeed = 0;
    particles.startSize = 1.0f;
    particles.startColor = engine::Color::green();
    particles.Emit(1);
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 32, 32), Color32(0, 255, 0, 255));
    // The quad is one unit wide and reaches 4 pixels from its centre, so an offset of 6 is past
    // its edge.
    EXPECT_EQ(At(*frame, 32 + 6, 32), Color32(0, 0, 0, 255));
}

}  // namespace
