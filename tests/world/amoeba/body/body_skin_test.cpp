/*
 * Checks how an amoeba's body gets its mesh, skin texture, dirt layers and bounding collider, on
 * amoebas made in a stepped test game. The hook that would draw pictures into the skin texture is
 * replaced by one that records each request, so the tests read sprites, opacities and places from
 * a list instead of comparing pixels. Paints also draw random numbers and count themselves, which
 * lets paints that draw nothing be told apart from paints that never ran. The hooks are global, so
 * they are put back after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "body_test_fixture.h"
#include "engine/core/random.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/skin_links.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace body_test {
namespace {

// Each call makes a new sprite on a new texture, so comparing pointers is enough to tell which
// picture a layer used or which texture was destroyed.
std::shared_ptr<engine::Sprite> Picture() {
    auto texture = engine::Texture2D::Create(4, 4);
    return engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4));
}

// Records skin layers in the order they are requested. The recorder is in place before a test
// makes its amoeba, so layers painted while the amoeba is set up land in the list too; tests clear
// it just before the paint they look at.
class BodyDrawing : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        SkinLinks::blitClothesTexture = [this](engine::RenderTexture&, const SkinLinks::Blit& blit) {
            blits.push_back(blit);
        };
    }
    void TearDown() override {
        // The hooks hold this fixture and, in some tests, locals of the test body that are already
        // gone by now. They are dropped before the base class tears the game down, so that nothing
        // run there can call them.
        SkinLinks::Reset();
        BodyTest::TearDown();
    }
    // Frames until the amoeba has grown to four spheres (the first growth step, after 120 s).
    void GrowToFour(AmoebaMaker& maker) {
        // The target counts from the amoeba's creation, so the clock moves only by what is left:
        // if 2 s have passed since, it advances 118.05 s. The extra 0.05 s puts the time just past
        // the growth step rather than on it.
        const engine::DateTime target = maker.lastCreationDate + engine::TimeSpan::FromSeconds(120.05);
        game.AdvanceDeviceClock(target - engine::DateTime::Now());
        game.Step(2);
    }
    std::vector<SkinLinks::Blit> blits;
};

TEST_F(BodyDrawing, ANewAmoebaIsASkinnedDisc) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    EXPECT_TRUE(w.isAmoeba);
    EXPECT_FALSE(w.isSubWrapper);
    EXPECT_TRUE(w.HasMesh());
    EXPECT_EQ(w.vertices().size(), 31u);
    EXPECT_EQ(w.uvs().size(), 31u);
    EXPECT_EQ(w.uvs()[0], engine::Vector2(0.5f, 0.5f));
    ASSERT_NE(w.skinRenderTexture, nullptr);
    EXPECT_EQ(w.skinRenderTexture->width(), 256);
    EXPECT_EQ(w.skinRenderTexture->depthBits(), 24);
    EXPECT_EQ(w.skinRenderTexture->wrapMode(), engine::TextureWrapMode::Repeat);
    engine::MaterialPropertyBlock block;
    w.meshRenderer->GetPropertyBlock(block);
    // The skin reaches the renderer through its property block, and it must be the very texture
    // the wrapper paints into, not a copy of it.
    EXPECT_EQ(block.GetTexture("_MainTex"), w.skinRenderTexture);
    EXPECT_EQ(w.MainBodyCollider()->GetPath(0).size(), 10u);
}

TEST_F(BodyDrawing, AGrownAmoebaIsATexturedRing) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowToFour(maker);
    ASSERT_EQ(maker.numberOfSpheres(), 4);
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    ASSERT_EQ(w.circleInfo.size(), 4u);
    for (const auto& info : w.circleInfo) {
        EXPECT_NE(info.sphere.get(), nullptr);
        EXPECT_GE(info.angle, 0);
        EXPECT_LT(info.angle, 360);
        // The rim's texture positions lie on a circle of radius 0.49 about the texture's middle,
        // so they stay between 0.01 and 0.99 and never reach the border, where a repeating texture
        // would wrap.
        EXPECT_NEAR(glm::length(info.outerUV - engine::Vector2(0.5f)), 0.49f, 1e-4f);
    }
    ASSERT_EQ(w.uvs().size(), w.vertices().size());
    for (const auto& uv : w.uvs()) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
    EXPECT_EQ(w.mesh()->vertexCount(), int(w.vertices().size()));
}

// Side growths are drawn by wrappers of their own on their body spheres, which build only when
// the main outline has built: each frame, after it.
TEST_F(BodyDrawing, TheMainOutlineRebuildsTheSideGrowthWrappersAfterItself) {
    AmoebaMaker& maker = MakeAmoebaWithGenes(TailGenes());
    game.Step(30);
    AmoebaMeshWrapper* tail = nullptr;
    AmoebaSphere* tip = nullptr;
    // Looks for a body sphere whose wrapper is not the maker's own and whose chain of first
    // growths is at least two long, since a single growth gives its wrapper no circles to outline.
    // If several fit, the last one found is used.
    for (const auto& ref : maker.bodySpheres)
        if (AmoebaSphere* sphere = ref.get())
            if (AmoebaMeshWrapper* w = sphere->meshWrapper(); w && w != maker.meshWrapper()) {
                int depth = 0;
                AmoebaSphere* last = nullptr;
                // Follows the first growth of each sphere outwards. An empty growth reference ends
                // the walk but still counts towards the depth; last stays on the outermost sphere
                // that exists.
                for (AmoebaSphere* s = sphere; s && !s->growths.empty(); ++depth) {
                    s = s->growths.front().growthScript.get();
                    if (s) last = s;
                }
                if (depth >= 2) {
                    tail = w;
                    tip = last;
                }
            }
    ASSERT_NE(tail, nullptr) << "no side growth of two spheres or more";
    EXPECT_TRUE(tail->isSubWrapper);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tail->HasMesh());
    ASSERT_FALSE(tail->vertices().empty());
    // The tip moves: the side growth's outline follows when the main outline builds.
    const std::vector<engine::Vector3> before = tail->vertices();
    // No frame is stepped after the move and only the main wrapper is told to build, so a changed
    // side growth can only come from that one call. The earlier vertices are held as a copy, since
    // a reference would show the new ones.
    tip->transform().setPosition(tip->transform().position() + engine::Vector3(0.5f, 0.5f, 0));
    maker.meshWrapper()->CreateWrapping();
    EXPECT_TRUE(tail->vertices() != before) << "the side growth kept its old outline";
}

TEST_F(BodyDrawing, DirtWithoutSkinIsOneLayer) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    w.dirtyTexture = Picture();
    maker.stateDynamics->SetStateValue("drt", 0.5f);
    blits.clear();
    w.RedrawSkin();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_NEAR(blits[0].alpha, 0.15f, 1e-6f);
    EXPECT_FLOAT_EQ(blits[0].outputScale, 2);
    // The place of the dirt is chosen at random, so only its range can be checked.
    ASSERT_TRUE(blits[0].outputOrigin.has_value());
    EXPECT_LE(blits[0].outputOrigin->x, 0);
    EXPECT_GE(blits[0].outputOrigin->x, -1);
    // The paint notes the dirtiness it used; SkinRepaintDue later compares the current value with
    // this one.
    EXPECT_FLOAT_EQ(w.lastSkinRedrawDirtiness, 0.5f);
}

TEST_F(BodyDrawing, DirtWithASkinIsTwoLayersAroundIt) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    w.dirtyTexture = Picture();
    w.drawDirtinessOnTwoLayers = true;
    maker.stateDynamics->SetStateValue("drt", 0.5f);
    auto skin = Picture();
    blits.clear();
    // Setting the sprite paints at once, so no RedrawSkin is needed before looking at the layers.
    w.SetSkinSprite(skin);
    ASSERT_EQ(blits.size(), 3u);
    // The 0.15 that a single layer has at dirtiness 0.5 is split evenly, 0.075 under the skin and
    // 0.075 over it. The order of the list is the order of drawing.
    EXPECT_NEAR(blits[0].alpha, 0.075f, 1e-6f);
    EXPECT_EQ(blits[1].sprite, skin);
    EXPECT_FLOAT_EQ(blits[1].alpha, 1);
    EXPECT_NEAR(blits[2].alpha, 0.075f, 1e-6f);
    // A dirty amoeba keeps its dirt where it is.
    const auto origin = w.dirtyOutputOrigin();
    w.RedrawSkin();
    EXPECT_EQ(w.dirtyOutputOrigin(), origin);
}

TEST_F(BodyDrawing, HiddenOverlaysLeaveOnlyTheBodyColour) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    w.dirtyTexture = Picture();
    w.hideTextureOverlays = true;
    // Dirt and a skin are both present, so an empty list is the work of the flag and not of having
    // nothing to draw.
    maker.stateDynamics->SetStateValue("drt", 0.8f);
    blits.clear();
    w.SetSkinSprite(Picture());
    EXPECT_TRUE(blits.empty());
}

// The dirtiness at the last paint, the dirtiness now, and whether a repaint is expected.
struct RepaintCase {
    float last, now;
    bool repaint;
};

class SkinRepaint : public BodyDrawing, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(SkinRepaint, OnlyWhenTheDirtChanged) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    w.lastSkinRedrawDirtiness = GetParam().last;
    // Of the countdown 0.01 s is left and 0.02 s passes, so it runs out in this call and the
    // dirtiness is compared. It ends at -1 whether or not a repaint is due.
    w.skinRedrawRemain = 0.01f;
    EXPECT_EQ(w.SkinRepaintDue(0.02f, GetParam().now), GetParam().repaint);
    EXPECT_FLOAT_EQ(w.skinRedrawRemain, -1);
}

// A change of 0.01 is too small and one of 0.03 is enough, yet 0.99 to 1 repaints although it is
// only 0.01: arriving at the full value counts by itself. Staying at 0 or at 1 does not.
INSTANTIATE_TEST_SUITE_P(Table, SkinRepaint,
                         ::testing::Values(RepaintCase{0.5f, 0.51f, false}, RepaintCase{0.5f, 0.53f, true},
                                           RepaintCase{0.99f, 1.0f, true}, RepaintCase{0.1f, 0.0f, true},
                                           RepaintCase{0.0f, 0.0f, false}, RepaintCase{1.0f, 1.0f, false}));

TEST_F(BodyDrawing, TheSkinIsPaintedAtMostEveryPointTwoSeconds) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    w.setApplyBodySkinTextureIfAvailable(true);  // repaints at every check
    // Read after the setter, so a paint made by the setter itself is not counted.
    const int before = w.skinPaintCount;
    game.Advance(1.0);
    const int painted = w.skinPaintCount - before;
    // One second holds five intervals of 0.2 s; one more or less is allowed for where the
    // countdown stood at the start and for the length of the frames.
    EXPECT_GE(painted, 4);
    EXPECT_LE(painted, 6);
    // While the countdown runs nothing is checked.
    w.skinRedrawRemain = 0.2f;
    // Of 0.2 s only 0.1 s passes, so the answer is no even though this wrapper repaints at every
    // check.
    EXPECT_FALSE(w.SkinRepaintDue(0.1f, 1));
}

TEST_F(BodyDrawing, ADisplayCopyShowsTheSameDirtAndLeavesTheOriginalsSkin) {
    AmoebaMaker& shown = MakeAmoeba();
    AmoebaMeshWrapper& original = *shown.meshWrapper();
    original.dirtyTexture = Picture();
    shown.stateDynamics->SetStateValue("drt", 0.6f);
    auto skin = Picture();
    original.SetSkinSprite(skin);
    AmoebaMaker& copy = MakeAmoeba();
    // Set before the settings are copied: a paint of a clean amoeba chooses a new place for the
    // dirt, which could then differ from the original's.
    copy.stateDynamics->SetStateValue("drt", 0.6f);  // a copy of the same amoeba, as dirty
    copy.meshWrapper()->CopyAllSkinSettings(shown);
    EXPECT_EQ(copy.meshWrapper()->dirtyOutputOrigin(), original.dirtyOutputOrigin());
    EXPECT_EQ(copy.meshWrapper()->flipDirtyX(), original.flipDirtyX());
    EXPECT_EQ(copy.meshWrapper()->flipDirtyY(), original.flipDirtyY());
    EXPECT_EQ(copy.meshWrapper()->SkinSprite(), skin);
    // The copy shares the original's sprite without owning it, so destroying the copy must leave
    // the texture alive. The step lets the destruction take effect before the check.
    engine::Destroy(copy.gameObject());
    game.Step();
    EXPECT_FALSE(skin->texture()->isDestroyed());
    EXPECT_EQ(original.SkinSprite(), skin);
}

TEST_F(BodyDrawing, TheWornSkinComesFromTheClothesAndBelongsToTheBody) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    auto worn = Picture();
    SkinLinks::clothesManagerExists = [] { return true; };
    SkinLinks::createFullBodySkinTexture = [&](const engine::Guid& guid) {
        EXPECT_EQ(guid, maker.guid);
        return worn;
    };
    w.LoadWornBodySkinFromInventory();
    EXPECT_EQ(w.SkinSprite(), worn);
    // Unlike a sprite handed over with SetSkinSprite, one loaded from the clothes is owned by the
    // wrapper, and replacing it destroys its texture at once, with no frame in between. The test's
    // own pointer keeps the sprite itself alive to be asked.
    w.SetSkinSprite(nullptr);
    EXPECT_TRUE(worn->texture()->isDestroyed());
}

// Loading the worn skin paints twice (once as the skin is set, once after): both paints choose
// where a clean amoeba's dirt goes, drawing the same random numbers in the same order, but only
// the second, which covers the first at once, is drawn.
TEST_F(BodyDrawing, LoadingTheWornSkinChoosesTheDirtTwiceAndDrawsItOnce) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    w.dirtyTexture = Picture();
    // Only a clean amoeba chooses the place of its dirt anew at each paint, so without this the
    // two paints would draw no random numbers to compare.
    maker.stateDynamics->SetStateValue("drt", 0.0f);
    auto worn = Picture();
    SkinLinks::clothesManagerExists = [] { return true; };
    SkinLinks::createFullBodySkinTexture = [&](const engine::Guid&) { return worn; };

    // The reference run: two plain paints from a fixed seed. The number drawn after them shows how
    // far the random sequence has moved, so one choice too many or too few in the load below would
    // change it.
    engine::Random::InitState(20270101);
    w.RedrawSkin();
    w.RedrawSkin();
    const auto twoPaints = w.dirtyOutputOrigin();
    const bool flipX = w.flipDirtyX(), flipY = w.flipDirtyY();
    const float next = engine::Random::value();

    blits.clear();
    const int paintsBefore = w.skinPaintCount;
    engine::Random::InitState(20270101);
    w.LoadWornBodySkinFromInventory();
    EXPECT_EQ(w.dirtyOutputOrigin(), twoPaints);
    EXPECT_EQ(w.flipDirtyX(), flipX);
    EXPECT_EQ(w.flipDirtyY(), flipY);
    EXPECT_EQ(engine::Random::value(), next);
    EXPECT_EQ(w.skinPaintCount - paintsBefore, 2);
    // One paint's layers: the worn skin and the dirt over it, where the last choice put it.
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].sprite, worn);
    EXPECT_EQ(blits[1].sprite, w.dirtyTexture);
    EXPECT_EQ(blits[1].outputOrigin, twoPaints);
}

TEST_F(BodyDrawing, TheSingleSphereBoundingColliderComesAndGoes) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    w.boundingColliderOnlyWhenSingleSphered = true;
    w.boundingColliderIsBox = false;
    w.boundingColliderExpand = 0.5f;
    // The setter takes a mask of layers while the object carries a layer's index, so bit 9 becomes
    // layer 9.
    w.setBoundingColliderLayer(1u << 9);
    game.Step(2);
    ASSERT_NE(w.boundingCircleCollider.get(), nullptr);
    EXPECT_EQ(w.boundingColliderObject->name(), "BoundingCollider");
    EXPECT_EQ(w.boundingColliderObject->layer(), 9);
    const engine::Bounds b = w.GetShapeBounds(true);
    // The circle's radius is half the longer side of the shape's bounds plus the expansion: bounds
    // of 2 by 1.8 would give 1 + 0.5 = 1.5.
    EXPECT_NEAR(w.boundingCircleCollider->radius(), std::max(b.size().x, b.size().y) / 2 + 0.5f, 1e-5f);
    GrowToFour(maker);
    ASSERT_EQ(maker.numberOfSpheres(), 4);
    EXPECT_EQ(w.boundingColliderObject.get(), nullptr);
}

TEST_F(BodyDrawing, AMaskOfZeroMeansNoBoundingCollider) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMeshWrapper& w = *maker.meshWrapper();
    w.setBoundingColliderLayer(1u << 9);
    EXPECT_NE(w.boundingBoxCollider.get(), nullptr);
    w.setBoundingColliderLayer(0);
    // The collider is there as soon as a layer is set, but its removal is checked only after a
    // frame.
    game.Step();
    EXPECT_EQ(w.boundingColliderObject.get(), nullptr);
    EXPECT_EQ(w.boundingBoxCollider.get(), nullptr);
}

}  // namespace
}  // namespace body_test
