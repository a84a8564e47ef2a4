// The amoebas' skins as a reminder's playground starts: each skin shows exactly what painting it
// afresh from the amoeba's state gives (its colour, its worn skin, its dirt where it lies), in
// the very frame the amoebas start, for an amoeba in its own colour and one in a bought skin and
// dirty.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "activities/clothes/clothes_manager.h"
#include "dressing.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"
#include "game_run/game_run.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace {

using game_run::GameRun;

std::vector<uint8_t> SkinPixels(AmoebaMeshWrapper& wrapper) {
    if (!wrapper.skinRenderTexture) return {};
    const std::shared_ptr<engine::Texture2D> read = wrapper.skinRenderTexture->ReadToTexture();
    if (!read) return {};
    const auto bytes = read->GetRawTextureData();
    return {bytes.begin(), bytes.end()};
}

struct EntryCase {
    const char* name;
    bool dressed;  // the first amoeba wears the spotted skin
    float dirt;    // the first amoeba's dirtiness when the game is left
};

class SkinAtEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SkinAtEntry, EachSkinIsWhatAFreshPaintOfItsStateGives) {
    const EntryCase& c = GetParam();
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
    ASSERT_FALSE(amoebas.empty());
    const engine::Guid guid = amoebas.front()->guid;
    if (c.dressed) {
        ASSERT_NE(ClothesManager::Manager(), nullptr);
        ClothesManager::Manager()->PopulateClothes();
        game_run::Dress(run, guid, "clothes_spots", "sun");
    }
    amoebas.front()->stateDynamics->SetStateValue("drt", c.dirt);
    run.Frames(2);
    const std::string enclosure = run.FirstEnclosure();
    ASSERT_FALSE(enclosure.empty());
    run.Quit();

    run.Start("screen=playground;enclosure=" + enclosure);
    // Frame by frame up to the one the amoebas start in: their skins as that frame left them.
    auto started = [] {
        const std::vector<AmoebaMaker*> live = game_run::LiveAmoebas();
        return !live.empty() && std::all_of(live.begin(), live.end(), [](AmoebaMaker* amoeba) {
            return amoeba->meshWrapper() && amoeba->meshWrapper()->skinPaintCount > 0;
        });
    };
    ASSERT_TRUE(run.FramesUntil(started, 1800));
    bool sawTheFirst = false;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        SCOPED_TRACE(amoeba->guid.ToString());
        AmoebaMeshWrapper& wrapper = *amoeba->meshWrapper();
        if (amoeba->guid == guid) {
            sawTheFirst = true;
            EXPECT_EQ(ClothesManager::Manager()->amoebaClothes.ClothesWornByAmoeba(guid, true, false).empty(),
                      !c.dressed);
            EXPECT_NEAR(amoeba->stateDynamics->GetStateValue("drt", true), c.dirt, 0.05f);
        }
        const std::vector<uint8_t> shown = SkinPixels(wrapper);
        ASSERT_EQ(shown.size(), size_t(256 * 256 * 4));
        // A dirty amoeba keeps its dirt's place; a clean one's dirt is drawn clear.
        wrapper.RedrawSkin();
        const std::vector<uint8_t> fresh = SkinPixels(wrapper);
        EXPECT_TRUE(shown == fresh) << "the skin shown differs from a fresh paint of the same state";
    }
    EXPECT_TRUE(sawTheFirst);
    run.Quit();
}

INSTANTIATE_TEST_SUITE_P(Table, SkinAtEntry,
                         ::testing::Values(EntryCase{"InItsOwnColour", false, 0.0f},
                                           EntryCase{"InTheSpottedSkinAndDirty", true, 0.6f}),
                         [](const ::testing::TestParamInfo<EntryCase>& each) {
                             return std::string(each.param.name);
                         });

}  // namespace
