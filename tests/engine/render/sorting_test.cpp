/*
 * Renders two overlapping sprites and checks which one is visible, with sorting layer deciding
 * before order in layer, order before z, and submission order breaking a tie. Each table row is
 * checked twice, by the pixel at the centre and by the drawing order the render module reports.
 * The sorting layers are shared static state, so the tests reset them to the defaults around their
 * own changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/render_module.h"
#include "engine/render/sorting_layers.h"
#include "render_test.h"

namespace {

using engine::Color32;

const Color32 kRed{255, 0, 0, 255};
const Color32 kBlue{0, 0, 255, 255};

struct SortCase {
    const char* name;
    const char* redLayer;
    int redOrder;
    float redZ;
    const char* blueLayer;
    int blueOrder;
    float blueZ;
    Color32 shown;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages.
void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlapOrder : public render_test::RenderTest, public ::testing::WithParamInterface<SortCase> {
protected:
    // Add puts a layer on top and Insert at 0 pushes the others up, so the result from bottom to
    // top is Below, Default, Background, Front.
    void SetUp() override {
        RenderTest::SetUp();
        engine::SortingLayers::ResetToDefaults();
        engine::SortingLayers::Add("Background");
        engine::SortingLayers::Insert("Below", 0);  // under "Default"
        engine::SortingLayers::Add("Front");
    }
    void TearDown() override { engine::SortingLayers::ResetToDefaults(); }
};

TEST_P(OverlapOrder, DecidesWhichSpriteShows) {
    const SortCase& c = GetParam();
    engine::Camera& camera = MakeCamera(4);
    // Red is created first, so it also comes first in submission order.
    auto& red = MakeSprite(kRed, {0, 0, c.redZ});
    red.setSortingLayerName(c.redLayer);
    red.sortingOrder = c.redOrder;
    auto& blue = MakeSprite(kBlue, {0, 0, c.blueZ});
    blue.setSortingLayerName(c.blueLayer);
    blue.sortingOrder = c.blueOrder;
    EXPECT_EQ(At(*Frame(), 32, 32), c.shown) << c.name;
    // The order the module tells is the one it draws in: the sprite that shows comes last.
    const std::vector<engine::Renderer*> order = engine::RenderModule::Get().DrawingOrder(camera);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.back(), c.shown == kRed ? static_cast<engine::Renderer*>(&red) : &blue) << c.name;
}

// The suffix comes from the index because the case names contain spaces, which GoogleTest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapOrder,
    ::testing::Values(SortCase{"later submission wins a tie", "Default", 0, 0, "Default", 0, 0, kBlue},
                      SortCase{"more negative z is in front", "Default", 0, -1, "Default", 0, 0, kRed},
                      SortCase{"z loses to order in layer", "Default", 1, 0, "Default", 0, -1, kRed},
                      SortCase{"order loses to sorting layer", "Front", -5, 0, "Default", 5, -1, kRed},
                      SortCase{"inserted layer draws below Default", "Below", 9, -3, "Default", 0, 0, kBlue},
                      SortCase{"layers added later draw above", "Background", 0, 0, "Front", 0, 0, kBlue}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(SortingLayers, UnknownNamesFallBackToDefault) {
    engine::SortingLayers::ResetToDefaults();
    EXPECT_EQ(engine::SortingLayers::NameToID("Nope"), 0);
    int id = engine::SortingLayers::Add("Top");
    // Adding a name that exists gives back its id instead of making a second layer.
    EXPECT_EQ(engine::SortingLayers::Add("Top"), id);
    EXPECT_EQ(engine::SortingLayers::IDToName(id), "Top");
    EXPECT_EQ(engine::SortingLayers::GetLayerValueFromID(id), 1);
    engine::SortingLayers::ResetToDefaults();
}

}  // namespace
