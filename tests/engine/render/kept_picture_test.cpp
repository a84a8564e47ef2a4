// A camera that keeps an unchanged picture leaves its texture alone in a frame where nothing it
// draws has changed, and draws it again, showing the change at once, when anything has.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/draw_stats.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "render_test.h"

namespace {

using engine::Color32;
using render_test::kBlue;
using render_test::kClear;
using render_test::kGreen;
using render_test::kRed;

// The picture: 64 x 64, 8 pixels a unit, centre (32, 32). A red one-unit sprite at (-1.5, 0)
// (pixels 16..23 across) and a green two-by-two quad mesh at (1.5, 0) (pixels 36..51), on a
// transparent background. The screen's camera draws nothing.
struct Scene {
    // The raw pointers own nothing; `target` and `spriteTexture` share ownership. They let a case
    // change one object in place between two frames.
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::RenderTexture> target;
    engine::SpriteRenderer* sprite = nullptr;
    std::shared_ptr<engine::Texture2D> spriteTexture;
    engine::MeshRenderer* quad = nullptr;
    engine::Mesh* mesh = nullptr;
};

struct Probe {
    int x, y;
    Color32 color;
};

// `change` runs between two frames, and `drawnAgain` says whether the next one must add draws. An
// empty `after` checks no pixels.
struct KeptPictureCase {
    const char* name;
    std::function<void(Scene&)> change;
    bool drawnAgain;
    std::vector<Probe> after;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the object's raw bytes.
void PrintTo(const KeptPictureCase& c, std::ostream* os) {
    *os << c.name;
}

// Corners run counter-clockwise from the lower left, the order the triangle indices in MakeScene
// rely on. Square(1.5, 1) spans 0.5 to 2.5 units, which is pixels 32 + 4 = 36 up to, but not
// including, 32 + 20 = 52.
std::vector<engine::Vector3> Square(float x, float half) {
    return {{x - half, -half, 0}, {x + half, -half, 0}, {x + half, half, 0}, {x - half, half, 0}};
}

class KeptPicture : public render_test::RenderTest, public ::testing::WithParamInterface<KeptPictureCase> {
protected:
    Scene MakeScene() {
        Scene s;
        // With nothing to draw, the screen's camera adds nothing to the draw counter. Otherwise
        // its draws would raise the count even in frames where the other camera keeps its picture.
        MakeCamera(4).cullingMask = 0;
        s.target = engine::RenderTexture::Create(64, 64, 24);
        s.camera = &MakeCamera(4, engine::Color(0, 0, 0, 0));
        s.camera->targetTexture = s.target;
        s.camera->keepUnchangedPicture = true;
        s.sprite = &MakeSprite(kRed, {-1.5f, 0, 0});
        // The same texture object the sprite uses, so a case can change its pixels while the
        // sprite still refers to the same texture.
        s.spriteTexture = std::dynamic_pointer_cast<engine::Texture2D>(s.sprite->sprite->texture());
        auto& go = engine::GameObject::Create("Quad");
        auto& filter = go.AddComponent<engine::MeshFilter>();
        s.mesh = &filter.mesh();
        s.mesh->SetVertices(Square(1.5f, 1.0f));
        s.mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
        s.mesh->RecalculateBounds();
        s.quad = &go.AddComponent<engine::MeshRenderer>();
        auto material = engine::Material::Create("Unlit/Color");
        material->setColor(engine::Color::green());
        s.quad->setSharedMaterial(material);
        return s;
    }
    // Reads the camera's target, not the screen picture that Frame() returns. If the read fails,
    // the result is a colour no case expects, so the comparison fails instead of a null pointer
    // being followed.
    Color32 Pixel(Scene& s, int x, int y) {
        auto picture = s.target->ReadToTexture();
        return picture ? At(*picture, x, y) : Color32{1, 2, 3, 4};
    }
};

TEST_P(KeptPicture, IsDrawnAgainExactlyWhenSomethingItDrawsChanged) {
    const KeptPictureCase& c = GetParam();
    Scene s = MakeScene();
    // The picture is drawn and has already met one unchanged frame before counting starts. The
    // pixel reads below come before the count too, and must not themselves make the camera draw
    // again.
    Frame();
    Frame();
    ASSERT_EQ(Pixel(s, 20, 32), kRed);
    ASSERT_EQ(Pixel(s, 44, 32), kGreen);
    // Nothing changed: the second frame drew nothing.
    const uint64_t before = engine::DrawStats::draws();
    Frame();
    // An assertion that stops the test: if the picture were not kept here, a redraw after the
    // change would prove nothing.
    ASSERT_EQ(engine::DrawStats::draws(), before);

    c.change(s);
    // Counted after the change, so any draws the change itself makes, such as clearing the target,
    // are not taken for the camera's.
    const uint64_t atChange = engine::DrawStats::draws();
    Frame();
    // Only a rise is checked, not its size, because the cases leave different numbers of things to
    // draw: hiding the sprite leaves just the quad.
    EXPECT_EQ(engine::DrawStats::draws() > atChange, c.drawnAgain);
    for (const Probe& p : c.after) EXPECT_EQ(Pixel(s, p.x, p.y), p.color) << "pixel " << p.x << ", " << p.y;
    // And it is kept again from the frame after.
    const uint64_t settled = engine::DrawStats::draws();
    Frame();
    // In the case that turns keeping off, the right side is false, so this frame must draw
    // although nothing changed since the last.
    EXPECT_EQ(engine::DrawStats::draws() == settled, s.camera->keepUnchangedPicture);
}

// Each case changes one thing. Setting a value to what it already was must not cause a redraw,
// while pixels, material fields and mesh vertices changed in place must. Tinting red with blue
// multiplies to opaque black. The mesh moved to x = 2.5 covers pixels 44 to 59, so 38 is clear and
// 58 green.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptPicture,
    ::testing::Values(
        KeptPictureCase{"Nothing", [](Scene&) {}, false, {{20, 32, kRed}, {44, 32, kGreen}}},
        KeptPictureCase{"SpriteMoved",
                        [](Scene& s) {
                            // The centre moves to pixel 32 - 2.5 * 8 = 12, and the old centre at
                            // 20 shows the background again.
                            s.sprite->transform().setPosition({-2.5f, 0, 0});
                        },
                        true,
                        {{12, 32, kRed}, {20, 32, kClear}}},
        KeptPictureCase{"SpritePlacedWhereItWas",
                        [](Scene& s) {
                            // The same position as in MakeScene: the setter is called, but the
                            // outcome is equal.
                            s.sprite->transform().setPosition({-1.5f, 0, 0});
                        },
                        false,
                        {{20, 32, kRed}}},
        KeptPictureCase{"SpriteTinted",
                        [](Scene& s) { s.sprite->color = engine::Color::blue(); },
                        true,
                        {{20, 32, Color32{0, 0, 0, 255}}}},
        KeptPictureCase{"SpritePixelsApplied",
                        [](Scene& s) {
                            s.spriteTexture->Fill(kBlue);
                            s.spriteTexture->Apply();
                        },
                        true,
                        {{20, 32, kBlue}}},
        KeptPictureCase{"SpriteHidden",
                        [](Scene& s) { s.sprite->gameObject().SetActive(false); },
                        true,
                        {{20, 32, kClear}, {44, 32, kGreen}}},
        KeptPictureCase{"MaterialColour",
                        [](Scene& s) { s.quad->sharedMaterials[0]->setColor(engine::Color::blue()); },
                        true,
                        {{44, 32, kBlue}}},
        KeptPictureCase{"MaterialStateField",
                        [](Scene& s) { s.quad->sharedMaterials[0]->colorWrite = false; },
                        true,
                        {{44, 32, kClear}}},
        KeptPictureCase{"MeshVerticesMoved",
                        [](Scene& s) { s.mesh->SetVertices(Square(2.5f, 1.0f)); },
                        true,
                        {{38, 32, kClear}, {58, 32, kGreen}}},
        KeptPictureCase{"MeshSetToWhatItHeld",
                        [](Scene& s) { s.mesh->SetVertices(Square(1.5f, 1.0f)); },
                        false,
                        {{44, 32, kGreen}}},
        KeptPictureCase{"CameraMoved",
                        [](Scene& s) {
                            // One unit to the right shifts the picture 8 pixels left: the sprite's
                            // centre goes from 20 to 12, the quad's from 44 to 36.
                            s.camera->transform().setPosition({1, 0, -10});
                        },
                        true,
                        {{12, 32, kRed}, {36, 32, kGreen}}},
        KeptPictureCase{"BackgroundColour",
                        [](Scene& s) { s.camera->backgroundColor = engine::Color::blue(); },
                        true,
                        {{2, 2, kBlue}}},
        KeptPictureCase{"TargetDrawnIntoElsewhere",
                        [](Scene& s) { s.target->Clear(engine::Color::blue()); },
                        true,
                        {{20, 32, kRed}, {2, 2, kClear}}},
        KeptPictureCase{"NoLongerKept", [](Scene& s) { s.camera->keepUnchangedPicture = false; }, true, {}}),
    [](const ::testing::TestParamInfo<KeptPictureCase>& each) { return std::string(each.param.name); });

// A camera that does not keep its picture draws it every frame, as before.
TEST_F(KeptPicture, ACameraThatDoesNotKeepItsPictureDrawsEveryFrame) {
    Scene s = MakeScene();
    // Set before the first frame, so no picture is ever kept. The rising count also shows that an
    // unchanged scene does register draws, which gives the equal counts in the test above their
    // meaning.
    s.camera->keepUnchangedPicture = false;
    Frame();
    const uint64_t before = engine::DrawStats::draws();
    Frame();
    EXPECT_GT(engine::DrawStats::draws(), before);
}

}  // namespace
