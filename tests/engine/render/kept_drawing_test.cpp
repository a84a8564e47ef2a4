// A camera's draw list and each sprite keep what they made for the last frame. Whatever changes
// between two frames must show at once in the second, and what did not change must not be
// made again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/sorting_layers.h"
#include "render_test.h"

namespace {

using engine::Color32;

using render_test::kBlack;
using render_test::kBlue;
using render_test::kGreen;
using render_test::kMagenta;
using render_test::kRed;
using render_test::kWhite;
using render_test::kYellow;

// A 64 x 64 view, 8 pixels a unit, centre (32, 32). One-unit sprites:
//   a: red at (-1.5, 0), pixels 16..23 across;
//   b: white tinted green at (0, 0), pixels 28..35;
//   c: a child of `parent` (at the origin) at (1.5, 0), pixels 40..47, blue on its left half and
//      white on its right;
//   d: yellow at (0.5, 0), pixels 32..39, in front of b (order 1), overlapping it on 32..35.
// With `aLast`, a has order 2 and is drawn after the others although it was added first, so the
// indices are drawn rearranged rather than as added.
struct Scene {
    engine::SpriteRenderer* a;
    engine::SpriteRenderer* b;
    engine::SpriteRenderer* c;
    engine::SpriteRenderer* d;
    engine::GameObject* parent;
};

struct Probe {
    int x, y;
    Color32 color;
};

class KeptDrawing;

struct KeptCase {
    const char* name;
    std::function<void(Scene&, KeptDrawing&)> change;
    std::vector<Probe> after;
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptDrawing : public render_test::RenderTest,
                    public ::testing::WithParamInterface<std::tuple<KeptCase, bool>> {
public:
    engine::SpriteRenderer& NewSprite(Color32 color, engine::Vector3 at) { return MakeSprite(color, at); }
    static std::shared_ptr<engine::Texture2D> Solid(Color32 color) { return SolidTexture(color); }
    void DrawFrame() { Frame(); }

protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::SortingLayers::ResetToDefaults();
    }
    void TearDown() override { engine::SortingLayers::ResetToDefaults(); }

    Scene MakeScene(bool aLast) {
        Scene s{};
        s.a = &MakeSprite(kRed, {-1.5f, 0, 0});
        if (aLast) s.a->sortingOrder = 2;
        s.b = &MakeSprite(kWhite, {0, 0, 0});
        s.b->color = engine::Color::green();
        s.parent = &engine::GameObject::Create("Parent");
        auto halves = engine::Texture2D::Create(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                halves->SetPixel(x, y, x < 2 ? engine::Color::blue() : engine::Color::white());
        halves->Apply();
        auto& child = engine::GameObject::Create("Child");
        child.transform().SetParent(&s.parent->transform());
        child.transform().setLocalPosition({1.5f, 0, 0});
        s.c = &child.AddComponent<engine::SpriteRenderer>();
        s.c->sprite = engine::Sprite::Create(halves, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
        s.d = &MakeSprite(kYellow, {0.5f, 0, 0});
        s.d->sortingOrder = 1;
        return s;
    }
};

// What the scene shows before any change.
const std::vector<Probe> kBefore = {
    {20, 32, kRed}, {30, 32, kGreen}, {34, 32, kYellow}, {41, 32, kBlue}, {46, 32, kWhite}, {20, 48, kBlack},
};

TEST_P(KeptDrawing, ChangeShowsInTheNextFrame) {
    const auto& [c, aLast] = GetParam();
    MakeCamera(4);
    Scene scene = MakeScene(aLast);
    auto first = Frame();
    for (const Probe& p : kBefore) EXPECT_EQ(At(*first, p.x, p.y), p.color) << "before, at " << p.x;
    // A frame with nothing changed shows the same.
    auto again = Frame();
    for (const Probe& p : kBefore) EXPECT_EQ(At(*again, p.x, p.y), p.color) << "unchanged, at " << p.x;

    c.change(scene, *this);
    auto after = Frame();
    for (const Probe& p : c.after)
        EXPECT_TRUE(render_test::Near(At(*after, p.x, p.y), p.color)) << "after, at " << p.x << ", " << p.y;

    // A camera of its own (a list made afresh) draws the changed scene the same, everywhere.
    engine::DestroyImmediate(module->cameras().front()->gameObject());
    MakeCamera(4);
    auto fresh = Frame();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(At(*after, x, y), At(*fresh, x, y)) << "at " << x << ", " << y;
}

const KeptCase kCases[] = {
    {"Moved",
     [](Scene& s, KeptDrawing&) {
         s.a->transform().setPosition({-1.5f, 2, 0});
     },
     {{20, 32, kBlack}, {20, 48, kRed}, {30, 32, kGreen}}},
    {"ParentMoved",
     [](Scene& s, KeptDrawing&) {
         s.parent->transform().setPosition({0, -2, 0});
     },
     {{41, 32, kBlack}, {41, 16, kBlue}, {46, 16, kWhite}, {20, 32, kRed}}},
    {"Turned",
     [](Scene& s, KeptDrawing&) {
         s.c->transform().setLocalEulerAngles({0, 0, 180});
     },
     {{41, 32, kWhite}, {46, 32, kBlue}}},
    {"Recoloured",
     [](Scene& s, KeptDrawing&) { s.b->color = engine::Color(1, 0, 1, 1); },
     {{30, 32, kMagenta}, {34, 32, kYellow}}},
    {"SpriteSwapped",
     [](Scene& s, KeptDrawing&) {
         s.a->sprite = engine::Sprite::Create(KeptDrawing::Solid(kGreen), {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
     },
     {{20, 32, kGreen}}},
    {"SpriteMadeLarger",
     [](Scene& s, KeptDrawing&) {
         s.a->sprite = engine::Sprite::Create(s.a->sprite->texture(), {0, 0, 4, 4}, {0.5f, 0.5f}, 2.0f);
     },
     {{20, 32, kRed}, {13, 32, kRed}, {20, 38, kRed}}},
    {"Flipped", [](Scene& s, KeptDrawing&) { s.c->flipX = true; }, {{41, 32, kWhite}, {46, 32, kBlue}}},
    {"Reordered",
     [](Scene& s, KeptDrawing&) { s.d->sortingOrder = -1; },
     {{34, 32, kGreen}, {38, 32, kYellow}}},
    {"MovedToALayerBehind",
     [](Scene& s, KeptDrawing&) { s.d->sortingLayerID = engine::SortingLayers::Insert("Back", 0); },
     {{34, 32, kGreen}, {38, 32, kYellow}}},
    {"LayerTableChanged",
     [](Scene& s, KeptDrawing& t) {
         int front = engine::SortingLayers::Add("Front");
         s.d->sortingLayerID = front;
         t.DrawFrame();
         // The same id names a layer behind the default one now, with d itself unchanged.
         engine::SortingLayers::ResetToDefaults();
         ASSERT_EQ(engine::SortingLayers::Insert("Back", 0), front);
     },
     {{34, 32, kGreen}, {38, 32, kYellow}}},
    {"Removed",
     [](Scene& s, KeptDrawing&) { engine::DestroyImmediate(s.a->gameObject()); },
     {{20, 32, kBlack}, {30, 32, kGreen}, {34, 32, kYellow}, {41, 32, kBlue}}},
    {"Disabled",
     [](Scene& s, KeptDrawing&) { s.b->setEnabled(false); },
     {{30, 32, kBlack}, {34, 32, kYellow}, {20, 32, kRed}}},
    {"Added",
     [](Scene&, KeptDrawing& t) {
         t.NewSprite(kMagenta, {-1.5f, 0, 0}).sortingOrder = 5;
     },
     {{20, 32, kMagenta}, {30, 32, kGreen}}},
    {"MaterialTinted",
     [](Scene& s, KeptDrawing&) {
         auto tinted = engine::Material::Create("Unlit/Texture");
         tinted->setColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
         s.a->setSharedMaterial(tinted);
     },
     {{20, 32, Color32(128, 0, 0, 255)}}},
    {"PropertyBlockSet",
     [](Scene& s, KeptDrawing&) {
         engine::MaterialPropertyBlock block;
         block.SetColor("_Color", engine::Color(0.5f, 0.5f, 0.5f, 1));
         s.a->SetPropertyBlock(block);
     },
     {{20, 32, Color32(128, 0, 0, 255)}, {30, 32, kGreen}}},
    {"TextureRedrawn",
     [](Scene& s, KeptDrawing&) {
         auto* texture = static_cast<engine::Texture2D*>(s.a->sprite->texture().get());
         texture->Fill(kBlue);
         texture->Apply();
     },
     {{20, 32, kBlue}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeptDrawing,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<KeptCase, bool>>& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "_DrawnRearranged" : "_DrawnAsAdded");
                         });

// The list itself: what comes again as it was (under its stamp, or as the same vertices) is
// neither written nor sorted and merged again.
class KeptList : public render_test::RenderTest {
protected:
    // Quad i stands at x = i - 2, raised by lifts[i] (none when not given).
    void Collect(engine::DrawList& list, const std::vector<uint64_t>& stamps, const std::vector<int>& orders,
                 const std::vector<float>& lifts = {}) {
        list.Reset();
        for (size_t i = 0; i < stamps.size(); ++i) {
            float x = float(i) - 2.0f, y = i < lifts.size() ? lifts[i] : 0.0f;
            const engine::Vector3 corners[4] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
            const engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            engine::DrawCall call = list.AddQuad(corners, uvs, {255, 255, 255, 255}, stamps[i]);
            call.material = material.get();
            list.Add(0, orders[i], 0.0f, call);
        }
        list.Sort();
        list.Execute(engine::Matrix4x4(0.25f));
    }
    std::shared_ptr<engine::Material> material = engine::Material::Create("Unlit/Color");
};

TEST_F(KeptList, UnchangedCollectionWritesNothingAndKeepsItsDraws) {
    engine::DrawList list;
    std::vector<uint64_t> stamps;
    for (int i = 0; i < 4; ++i) stamps.push_back(engine::DrawList::NewStamp());
    const std::vector<int> orders = {0, 0, 1, 0};
    Collect(list, stamps, orders);
    EXPECT_EQ(list.verticesWritten(), 16u);
    EXPECT_TRUE(list.drawsRebuilt());

    Collect(list, stamps, orders);
    EXPECT_EQ(list.verticesWritten(), 0u);
    EXPECT_FALSE(list.drawsRebuilt());

    // One quad made anew elsewhere: only its four vertices are written, the draws stay.
    const std::vector<float> lifted = {0, 0.5f, 0, 0};
    stamps[1] = engine::DrawList::NewStamp();
    Collect(list, stamps, orders, lifted);
    EXPECT_EQ(list.verticesWritten(), 4u);
    EXPECT_FALSE(list.drawsRebuilt());

    // Made anew just as it was: nothing to write.
    stamps[1] = engine::DrawList::NewStamp();
    Collect(list, stamps, orders, lifted);
    EXPECT_EQ(list.verticesWritten(), 0u);
    EXPECT_FALSE(list.drawsRebuilt());

    // A new order in layer: the same geometry, sorted and merged again.
    Collect(list, stamps, {0, 0, 0, 0}, lifted);
    EXPECT_EQ(list.verticesWritten(), 0u);
    EXPECT_TRUE(list.drawsRebuilt());

    // Geometry without a stamp is compared with what stands at its place, and written when it
    // differs; the rest stands where it stood.
    Collect(list, {0, stamps[1], stamps[2]}, {0, 0, 0}, {0.25f, 0.5f, 0});
    EXPECT_EQ(list.verticesWritten(), 4u);
    EXPECT_TRUE(list.drawsRebuilt());
    Collect(list, {0, stamps[1], stamps[2]}, {0, 0, 0}, {0.25f, 0.5f, 0});
    EXPECT_EQ(list.verticesWritten(), 0u);
}

TEST_F(KeptList, StampsAreNeverHandedOutTwice) {
    uint64_t a = engine::DrawList::NewStamp(), b = engine::DrawList::NewStamp();
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
}

// A stamp that once stood at one place and comes at another is written there.
TEST_F(KeptList, AStampAtAnotherPlaceIsWrittenThere) {
    engine::DrawList list;
    uint64_t a = engine::DrawList::NewStamp(), b = engine::DrawList::NewStamp();
    Collect(list, {a, b}, {0, 0});
    Collect(list, {b}, {0}, {0.5f});
    EXPECT_EQ(list.verticesWritten(), 4u);
    EXPECT_FLOAT_EQ(list.vertices()[0].position.x, -2.0f);
    EXPECT_FLOAT_EQ(list.vertices()[0].position.y, 0.5f);
}

// The transform's stamp changes exactly when its world matrix may have.
TEST(WorldStamp, ChangesWithTheTransformOrAnAncestorOnly) {
    engine_test::HeadlessEngine game;
    auto& parent = engine::GameObject::Create("Parent");
    auto& child = engine::GameObject::Create("Child");
    child.transform().SetParent(&parent.transform());
    uint64_t first = child.transform().worldStamp();
    EXPECT_EQ(child.transform().worldStamp(), first);
    parent.transform().setPosition({1, 0, 0});
    uint64_t moved = child.transform().worldStamp();
    EXPECT_NE(moved, first);
    EXPECT_FLOAT_EQ(child.transform().position().x, 1.0f);
    child.transform().setLocalScale({2, 2, 2});
    EXPECT_NE(child.transform().worldStamp(), moved);
    // Another transform never shows a stamp this one had.
    EXPECT_NE(parent.transform().worldStamp(), child.transform().worldStamp());
}

}  // namespace
