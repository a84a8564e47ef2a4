/*
 * Builds small source trees in a temporary folder and checks that the layout checker reports
 * exactly the includes that break a layer map. Each tree test writes files, hands a map text to
 * the parser, runs the checker over the folder and compares the described findings, in order, with
 * an expected list. Several tests first expect an empty list and then plant the offending files,
 * so the findings can only come from what was planted. The last test needs no tree and feeds the
 * parser a bad map directly.
 */
#include "layout_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine_test/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A tree of three targets in three tiers: low <- mid <- top, plus a sibling of mid that mid
// does not depend on.
const char* const kMap =
    "tiers engine base world\n"
    "low 0 src/low\n"
    "mid 1 src/mid low\n"
    "side 1 src/side low\n"
    "top 2 src/top mid\n";

// The same tree with the world tier cut as the build cuts it: the amoeba below its place.
const std::string kWorldMap = std::string(kMap) +
                              "world_amoeba 2 src/world/amoeba low\n"
                              "world_place 2 src/world/playground,src/world/enclosure,src/world/care "
                              "world_amoeba\n";

// Every test starts from the tree that SetUp writes, which breaks no rule of kMap. The longer maps
// only append targets to kMap, so the same base files stay valid under them.
class LayoutRules : public ::testing::Test {
protected:
    // Takes a path relative to the tree's root, creates missing folders and replaces a file that
    // already exists, which lets a test rewrite a file between two checks. The stream is a
    // temporary, so the text is flushed and closed before the next statement reads the tree.
    void Write(const std::string& relative, const std::string& text) {
        fs::path path = fs::path(temp.path()) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Parses the map anew and walks the whole tree on each call, so files written since the last
    // call are seen. Findings keep the checker's order, and the tests compare whole lists: an
    // extra, missing or reordered finding fails them.
    std::vector<std::string> Check(const std::string& mapText = kMap) {
        std::string error;
        auto map = layout::ParseLayerMap(mapText, error);
        EXPECT_TRUE(map) << error;
        std::vector<std::string> found;
        for (const auto& v : layout::CheckTree(temp.path(), *map)) found.push_back(layout::Describe(v));
        return found;
    }
    void SetUp() override {
        Write("src/low/low.h", "#pragma once\n");
        // This include goes from tier 1 down to tier 0, to a target that mid lists.
        Write("src/mid/mid.h", "#pragma once\n#include \"low/low.h\"\n");
        Write("src/side/side.h", "#pragma once\n");
        Write("src/top/top.cpp", "#include \"mid/mid.h\"\n#include \"low/low.h\"\n#include <vector>\n");
    }
    // GoogleTest constructs a new fixture object for each test, so each one gets its own folder
    // object and SetUp fills it again.
    engine_test::TempFolder temp;
};

TEST_F(LayoutRules, ADownwardTreePasses) {
    EXPECT_TRUE(Check().empty());
}

TEST_F(LayoutRules, APlantedUpwardIncludeIsNamedWithFileAndLine) {
    Write("src/low/low.cpp", "#include \"low/low.h\"\n\n#include \"mid/mid.h\"\n");
    EXPECT_EQ(Check(), std::vector<std::string>{
                           "src/low/low.cpp:3: includes src/mid/mid.h of mid (tier base), above its own low "
                           "(tier engine)"});
}

TEST_F(LayoutRules, AnIncludeIntoATargetNotDependedOnFails) {
    // Mid and side are both in tier 1, so the include does not point upward; only the missing
    // dependency can refuse it.
    Write("src/mid/mid.cpp", "#include \"side/side.h\"\n");
    EXPECT_EQ(Check(),
              std::vector<std::string>{
                  "src/mid/mid.cpp:1: includes src/side/side.h of side, which mid does not depend on"});
}

TEST_F(LayoutRules, TheAmoebaIncludingItsPlaceIsRefusedWithFileAndLine) {
    Write("src/world/amoeba/body/amoeba_maker.h", "#pragma once\n#include \"low/low.h\"\n");
    Write("src/world/playground/playground_item.h",
          "#pragma once\n#include \"world/amoeba/body/amoeba_maker.h\"\n");
    // The enclosure and the playground are two folders of the one target world_place, so an
    // include between them needs no dependency.
    Write("src/world/enclosure/enclosure.h",
          "#pragma once\n#include \"world/playground/playground_item.h\"\n");
    EXPECT_TRUE(Check(kWorldMap).empty());
    // Both targets are in tier 2 and world_place depends on world_amoeba, so this include runs
    // against the dependency and is reported as such, not as a tier violation.
    Write("src/world/amoeba/body/amoeba_maker.cpp",
          "#include \"world/amoeba/body/amoeba_maker.h\"\n\n#include \"world/enclosure/enclosure.h\"\n");
    EXPECT_EQ(Check(kWorldMap),
              std::vector<std::string>{"src/world/amoeba/body/amoeba_maker.cpp:3: includes "
                                       "src/world/enclosure/enclosure.h of world_place, which "
                                       "world_amoeba does not depend on"});
}

// The activities as the build orders them, lowest first: online < economy < clothes.
const std::string kActivitiesMap = std::string(kMap) +
                                   "activities_online 2 src/activities/online low\n"
                                   "activities_economy 2 src/activities/economy activities_online\n"
                                   "activities_clothes 2 src/activities/clothes activities_economy\n";

TEST_F(LayoutRules, AnActivityIncludingOneAboveItIsRefusedWithFileAndLine) {
    Write("src/activities/online/account_manager.h", "#pragma once\n#include \"low/low.h\"\n");
    Write("src/activities/economy/iap_manager.h",
          "#pragma once\n#include \"activities/online/account_manager.h\"\n");
    // Clothes lists only economy, but economy lists online, so both includes are allowed.
    Write("src/activities/clothes/clothes_manager.h",
          "#pragma once\n#include \"activities/economy/iap_manager.h\"\n#include "
          "\"activities/online/account_manager.h\"\n");
    EXPECT_TRUE(Check(kActivitiesMap).empty());
    Write("src/activities/online/account_manager.cpp",
          "#include \"activities/online/account_manager.h\"\n\n#include "
          "\"activities/economy/iap_manager.h\"\n");
    Write("src/activities/economy/store_screen.cpp", "#include \"activities/clothes/clothes_manager.h\"\n");
    // The economy file comes first although it was written second: the expected order follows the
    // paths, not the writing. The extra parentheses around the list are needed because braces do
    // not stop the preprocessor from splitting macro arguments at the comma between entries.
    EXPECT_EQ(
        Check(kActivitiesMap),
        (std::vector<std::string>{
            "src/activities/economy/store_screen.cpp:1: includes src/activities/clothes/clothes_manager.h "
            "of activities_clothes, which activities_economy does not depend on",
            "src/activities/online/account_manager.cpp:3: includes src/activities/economy/iap_manager.h "
            "of activities_economy, which activities_online does not depend on"}));
}

TEST_F(LayoutRules, DependenciesAreFollowedThroughTheirOwn) {
    // top depends on mid only, and mid on low: top may include low.
    EXPECT_TRUE(Check().empty());
    // Blanks after the hash and before the quote are legal in a directive, so this spelling must
    // bring no finding.
    Write("src/top/top.h", "#  include   \"low/low.h\"\n");
    EXPECT_TRUE(Check().empty());
}

TEST_F(LayoutRules, RelativeIncludesResolveFromTheFileFirst) {
    Write("src/top/detail/helper.h", "#pragma once\n");
    // A bare "helper.h" is found beside the including file; there is no such file directly under
    // src. The second path climbs from src/top/detail to src and reaches side, which top does not
    // get through mid or low. The finding names the resolved path, without the dots.
    Write("src/top/detail/helper.cpp", "#include \"helper.h\"\n#include \"../../side/side.h\"\n");
    EXPECT_EQ(Check(), std::vector<std::string>{"src/top/detail/helper.cpp:2: includes src/side/side.h of "
                                                "side, which top does not depend on"});
}

TEST_F(LayoutRules, FilesOutsideEveryLayerAndMissingIncludesAreReported) {
    // With no include in it, this file is reported for its place alone, so its finding carries no
    // line number.
    Write("src/stray/stray.cpp", "\n");
    // Nothing resolves here, so the finding quotes the include as written instead of naming a file
    // and target.
    Write("src/top/gone.cpp", "#include \"top/missing.h\"\n");
    EXPECT_EQ(Check(), (std::vector<std::string>{"src/stray/stray.cpp: is in no layer of the map",
                                                 "src/top/gone.cpp:1: includes \"top/missing.h\", which is "
                                                 "not in the tree"}));
}

// A toy's art lies in its folder but is the asset maker's: it includes the maker's helpers, and
// nothing of the game; the game includes none of the helpers.
TEST_F(LayoutRules, AToysArtIncludesOnlyTheAssetMakersHelpers) {
    const std::string map = kActivitiesMap + "activities_toys 2 src/activities/toys activities_economy\n";
    // No map line covers tools/, yet the first check below expects no finding for these files.
    Write("tools/make_assets/pixel_canvas.h", "#pragma once\n");
    Write("tools/make_assets/toy_art.h", "#pragma once\n#include \"pixel_canvas.h\"\n");
    Write("tools/make_assets/ball/ball_art.h", "#pragma once\n");
    Write("src/activities/economy/iap_manager.h", "#pragma once\n");
    Write("src/activities/toys/kite/kite_item.h",
          "#pragma once\n#include \"activities/economy/iap_manager.h\"\n");
    Write("src/activities/toys/kite/kite_art.cpp",
          "#include \"toy_art.h\"\n\n#include <cmath>\n#include \"pixel_canvas.h\"\n");
    EXPECT_TRUE(Check(map).empty());

    Write("src/activities/toys/kite/kite_art.cpp",
          "#include \"toy_art.h\"\n#include \"activities/toys/kite/kite_item.h\"\n#include "
          "\"ball/ball_art.h\"\n"
          "#include \"../../../../tools/make_assets/pixel_canvas.h\"\n");
    // Lies in the same folder but is not the toy's art, so the maker's folder is not searched for
    // it and the helper counts as absent from the tree.
    Write("src/activities/toys/kite/kite_item.cpp", "#include \"toy_art.h\"\n");
    EXPECT_EQ(
        Check(map),
        (std::vector<std::string>{
            "src/activities/toys/kite/kite_art.cpp:2: includes \"activities/toys/kite/kite_item.h\", but a "
            "toy's or mini game's art includes only the asset maker's helpers (tools/make_assets)",
            "src/activities/toys/kite/kite_art.cpp:3: includes \"ball/ball_art.h\", but a toy's or mini "
            "game's art includes only the asset maker's helpers (tools/make_assets)",
            "src/activities/toys/kite/kite_art.cpp:4: includes "
            "\"../../../../tools/make_assets/pixel_canvas.h\", "
            "but a toy's or mini game's art includes only the asset maker's helpers (tools/make_assets)",
            "src/activities/toys/kite/kite_item.cpp:1: includes \"toy_art.h\", which is not in the tree"}));
}

TEST_F(LayoutRules, AMiniGamesArtIncludesOnlyTheAssetMakersHelpers) {
    const std::string map =
        kActivitiesMap + "activities_minigames 2 src/activities/minigames activities_economy\n";
    Write("tools/make_assets/pixel_canvas.h", "#pragma once\n");
    Write("tools/make_assets/toy_art.h", "#pragma once\n#include \"pixel_canvas.h\"\n");
    // The header must exist so that the later refusal comes from the rule for art and not from a
    // missing file.
    Write("src/activities/minigames/kart/kart_scene.h", "#pragma once\n");
    Write("src/activities/minigames/kart/kart_art.cpp",
          "#include \"toy_art.h\"\n#include \"pixel_canvas.h\"\n");
    EXPECT_TRUE(Check(map).empty());

    // The game's own header is open to the game's code, not to its art; and a file of another
    // folder named like art is the game's code, which cannot reach the maker's helpers.
    Write("src/activities/minigames/kart/kart_art.cpp",
          "#include \"toy_art.h\"\n#include \"activities/minigames/kart/kart_scene.h\"\n");
    Write("src/activities/economy/coin_art.cpp", "#include \"toy_art.h\"\n");
    EXPECT_EQ(Check(map),
              (std::vector<std::string>{
                  "src/activities/economy/coin_art.cpp:1: includes \"toy_art.h\", which is not in the tree",
                  "src/activities/minigames/kart/kart_art.cpp:2: includes "
                  "\"activities/minigames/kart/kart_scene.h\", but a toy's or mini game's art includes only "
                  "the asset maker's helpers (tools/make_assets)"}));
}

TEST(LayerMap, AMalformedLineIsRefused) {
    std::string error;
    EXPECT_FALSE(layout::ParseLayerMap("tiers a b\nlow notanumber\n", error));
    EXPECT_EQ(error, "line 2 of the layer map is not \"<target> <tier> <folders>\"");
}

}  // namespace
