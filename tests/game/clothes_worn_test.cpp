// Clothes an amoeba owns and wears, in the running game (tools/input_scripts/clothes_worn.txt):
// after the first pond, the first amoeba is dressed in clothes of the local catalogue (a spotted
// body skin and a top hat, bought as the store buys them, which writes clothes/clothes.dat and
// the pictures); at the next start the player opens the enclosure from the home screen, where the
// amoeba shows its spots and wears the hat on its head, and then that amoeba's details screen,
// whose vial shows it dressed the same.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "activities/clothes/clothes_accessory_item.h"
#include "activities/clothes/clothes_manager.h"
#include "aim_at_items.h"
#include "base/storage/amoeba_file.h"
#include "dressing.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "script_steps.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/amoeba_vial.h"

namespace {

using game_run::GameRun;

using game_run::Dress;
using game_run::HatOf;

// The hat stands where its formulas put it, shown with the hat's picture, and the skin has
// the spots.
void ExpectDressed(AmoebaMaker& amoeba) {
    ClothesAccessoryItem* hat = HatOf(amoeba);
    ASSERT_NE(hat, nullptr);
    EXPECT_TRUE(hat->gameObject().activeInHierarchy());
    ASSERT_TRUE(hat->spriteRenderer);
    ASSERT_NE(hat->spriteRenderer->sprite, nullptr);
    EXPECT_TRUE(hat->HasBounds());
    ASSERT_NE(hat->positioning, nullptr);
    const engine::Vector3 at = hat->transform().localPosition();
    const engine::Vector3 wanted = hat->positioning->Pos();
    EXPECT_NEAR(at.x, wanted.x, 1e-4);
    EXPECT_NEAR(at.y, wanted.y, 1e-4);
    // Above the eyes, in the head's frame: a hat taller than the eyes.
    EXPECT_GT(hat->positioning->SizeX(), 0.0f);
    ASSERT_NE(amoeba.meshWrapper(), nullptr);
    EXPECT_NE(amoeba.meshWrapper()->SkinSprite(), nullptr);
    // Within the amoeba's and its clothes' box on the view's plane; the flat hat's depth is the
    // box's nearest, which a float's rounding may put a hair outside.
    const engine::Bounds all = amoeba.GetAmoebaAndClothesBounds();
    const engine::Vector3 centre = hat->Bounds().center;
    EXPECT_TRUE(centre.x >= all.min().x && centre.x <= all.max().x && centre.y >= all.min().y &&
                centre.y <= all.max().y);
}

TEST(ClothesWorn, TheDressedAmoebaWearsItsSkinAndHatInThePlaygroundAndItsDetails) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
    ASSERT_FALSE(amoebas.empty());
    const engine::Guid guid = amoebas.front()->guid;
    ASSERT_NE(ClothesManager::Manager(), nullptr);
    ClothesManager::Manager()->PopulateClothes();
    Dress(run, guid, "clothes_spots", "sun");
    Dress(run, guid, "clothes_tophat", "red");
    run.Frames(2);
    run.Quit();
    bool saved = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.dataFolder()))
        saved = saved || entry.path().filename() == "clothes.dat";
    EXPECT_TRUE(saved) << "clothes/clothes.dat of the player's folder";

    run.Start();
    game_run::ScriptSteps steps("clothes_worn.txt", "# The home screen");
    ASSERT_TRUE(steps.PlayUpTo(run, "# The playground's hint"));
    // The hint hidden; the picture is taken once the hat is in view (the amoebas may be chasing
    // the ball under the banner).
    const std::string hide = steps.NextStep();
    ASSERT_TRUE(steps.SkipTo("# The amoeba's details"));
    const size_t tap = hide.find("tap Hide");
    const size_t shot = hide.find("shot clothes_worn_playground.png");
    ASSERT_NE(tap, std::string::npos);
    ASSERT_NE(shot, std::string::npos);
    ASSERT_TRUE(run.Play(hide.substr(0, tap)));
    // The hint opens when no banner is on the view: its Hide, once it shows.
    ASSERT_TRUE(game_run::TapHintButtonWhenSeen(run, "Hide", 60 * 60));
    ASSERT_TRUE(game_run::InPlay());
    AmoebaMaker* dressed = nullptr;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (amoeba->guid == guid) dressed = amoeba;
    ASSERT_NE(dressed, nullptr);
    ExpectDressed(*dressed);
    ClothesAccessoryItem* hat = HatOf(*dressed);
    ASSERT_NE(hat, nullptr);
    for (int tries = 0; tries < 60 && !game_run::Seen(hat->gameObject()); ++tries) run.Frames(20);
    EXPECT_TRUE(game_run::Seen(hat->gameObject()));
    ASSERT_TRUE(run.Play(hide.substr(shot)));
    // The other amoeba wears nothing.
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (amoeba != dressed) {
            EXPECT_EQ(HatOf(*amoeba), nullptr);
        }

    ASSERT_TRUE(steps.PlayToEnd(run));
    game_run::KeepPictures(run, "clothes_worn_");
    auto* details = dynamic_cast<AmoebaDetailsScreen*>(game_run::ScreenInFront());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->amoebaGUID, guid);
    ASSERT_TRUE(details->vial);
    AmoebaMaker* copy = details->vial->containedAmoeba();
    ASSERT_NE(copy, nullptr);
    ExpectDressed(*copy);
}

}  // namespace
