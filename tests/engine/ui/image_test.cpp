/*
 * Checks the geometry an Image generates, without drawing anything: each test sets up an image of
 * known size, has PopulateMesh fill a UiMesh, and measures that mesh. Area and Bounds are the two
 * measures, the first catching missing or overlapping triangles, the second a shape in the wrong
 * place. Partial fills run as a table of cases, while sliced borders, a fill from the right and a
 * kept aspect have tests of their own. Rectangles are centred on the origin, so expected
 * coordinates run from minus half to plus half of the size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_mesh.h"
#include "ui_test_fixture.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::UiMesh;

// Sums half the cross product of each index triple. The absolute value makes winding irrelevant,
// and overlapping triangles count twice, so an overlap shows up as too large an area. An empty
// mesh gives 0.
float Area(const UiMesh& mesh) {
    float area = 0;
    // Written as i + 2 < size, since size - 2 would wrap round for an empty index list.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector2 a = mesh.vertices[mesh.indices[i]].position;
        Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Looks at vertices, not indices, so a vertex that no triangle uses widens the result too. The
// mesh needs at least one vertex, or the starting extremes come back inside out.
Rect Bounds(const UiMesh& mesh) {
    Vector2 lo(1e9f), hi(-1e9f);
    for (auto& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

class ImageTest : public ui_test::UiTest {
protected:
    Image& MakeImage(Vector2 size) {
        auto& go = MakeRect("Image", MakeCanvas(), {0, 0}, size);
        return go.AddComponent<Image>();
    }
    // No pixel is set, as these tests look only at positions, areas and uv, for which the
    // texture's size is enough.
    static std::shared_ptr<engine::Sprite> Square(int size) {
        auto t = engine::Texture2D::Create(size, size);
        return engine::Sprite::Create(t, Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, 100,
                                      engine::SpriteMeshType::FullRect);
    }
};

struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
    // Held apart from amount because a sweep by angle does not cover area evenly in general. The
    // radial cases use amounts such as a quarter or a half, where symmetry makes the two equal on
    // a square.
    float areaFraction;
    bool withSprite;
};

class FillTable : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTable, FilledPartCoversTheFillAmount) {
    const FillCase& c = GetParam();
    Image& image = MakeImage({100, 100});
    if (c.withSprite) image.sprite = Square(32);
    image.type = Image::Type::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.setFillAmount(c.amount);
    UiMesh mesh;
    image.PopulateMesh(mesh);
    // The image is 100 x 100, so a fraction of 0.3 expects an area of 3000. For amount 0 an empty
    // mesh passes as well, since its area is 0.
    EXPECT_NEAR(Area(mesh), 10000.0f * c.areaFraction, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FillTable,
                         ::testing::Values(FillCase{Image::FillMethod::Horizontal, 0, 0.3f, 0.3f, true},
                                           FillCase{Image::FillMethod::Vertical, 1, 0.6f, 0.6f, true},
                                           FillCase{Image::FillMethod::Radial360, 0, 0.25f, 0.25f, true},
                                           FillCase{Image::FillMethod::Radial360, 2, 0.5f, 0.5f, true},
                                           FillCase{Image::FillMethod::Radial180, 1, 0.5f, 0.5f, true},
                                           FillCase{Image::FillMethod::Radial90, 3, 0.5f, 0.5f, true},
                                           FillCase{Image::FillMethod::Radial360, 0, 1.0f, 1.0f, true},
                                           FillCase{Image::FillMethod::Horizontal, 0, 0.0f, 0.0f, true},
                                           // Plain-colour bars fill part way too.
                                           FillCase{Image::FillMethod::Horizontal, 0, 0.4f, 0.4f, false}));

TEST_F(ImageTest, HorizontalFillFromTheRightKeepsTheRightEdge) {
    Image& image = MakeImage({100, 50});
    image.sprite = Square(16);
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillOrigin = 1;
    image.setFillAmount(0.25f);
    UiMesh mesh;
    image.PopulateMesh(mesh);
    // The image spans x from -50 to 50. A quarter of its width is 25, kept at the right from 25 to
    // 50, over the full height of 50.
    EXPECT_EQ(Bounds(mesh), Rect(25, -25, 25, 50));
}

TEST_F(ImageTest, SlicedBordersKeepTheirSizeAndShrinkWhenTooWide) {
    Image& image = MakeImage({200, 100});
    image.sprite = Square(40);
    image.type = Image::Type::Sliced;
    image.border = engine::Vector4(10, 10, 10, 10);
    UiMesh mesh;
    image.PopulateMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
    // The bottom-left corner quad is the border's size and shows the border's part of the sprite.
    EXPECT_EQ(mesh.vertices[0].position, Vector2(-100, -50));
    // Vertex 2 is the corner of the first quad diagonally opposite vertex 0, here one border of 10
    // inwards on both axes.
    EXPECT_EQ(mesh.vertices[2].position, Vector2(-90, -40));
    // The border takes 10 of the sprite's 40 pixels, hence 0.25.
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 0.25f);
    EXPECT_NEAR(Area(mesh), 20000.0f, 0.5f);

    image.fillCenter = false;
    mesh.Clear();
    image.PopulateMesh(mesh);
    // The centre measures 200 - 20 by 100 - 20, so leaving it out removes 14400 and the frame
    // keeps 5600.
    EXPECT_NEAR(Area(mesh), 20000.0f - 180.0f * 80.0f, 0.5f);

    // Borders wider than the rectangle meet in the middle instead of overlapping.
    image.fillCenter = true;
    // Two borders of 10 need 20 where only 10 is available. The bounds alone could hide an overlap
    // inside the rectangle, so the area is checked as well.
    image.rectTransform().setSizeDelta({10, 10});
    mesh.Clear();
    image.PopulateMesh(mesh);
    EXPECT_EQ(Bounds(mesh), Rect(-5, -5, 10, 10));
    EXPECT_NEAR(Area(mesh), 100.0f, 0.01f);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Image& image = MakeImage({200, 100});
    image.sprite = Square(32);
    image.preserveAspect = true;
    UiMesh mesh;
    image.PopulateMesh(mesh);
    // A square sprite in a 200 x 100 rectangle is limited by the height: 100 x 100, centred, with
    // 50 left free on each side.
    EXPECT_EQ(Bounds(mesh), Rect(-50, -50, 100, 100));
}

}  // namespace
