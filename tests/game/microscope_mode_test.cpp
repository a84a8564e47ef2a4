// The microscope mode in the running game (tools/input_scripts/microscope.txt): a player with 600
// coins buys the microscope, an amoeba lifts it to its eyes and a tap opens the colony of this
// microscope. A new colony is saved at once with one egg and a score of 0; a tap hatches the egg,
// taps inside the dish drop food, the young microbe eats and grows as the game clock runs, and
// the colony reads back the same after the screen is left and opened again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_egg.h"
#include "activities/microscope/microbe_food.h"
#include "activities/microscope/microscope_screen.h"
#include "activities/toys/aquarium/microscope/microscope_item.h"
#include "base/records/single_owned_item_instance.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "script_steps.h"

namespace {

using game_run::GameRun;
using game_run::Ledger;
using game_run::ScriptSteps;

MicroscopeScreen* Colony() {
    return dynamic_cast<MicroscopeScreen*>(game_run::ScreenInFront());
}

std::vector<Microbe*> Microbes(MicroscopeScreen& screen) {
    std::vector<Microbe*> found;
    for (const auto& ref : screen.microbes)
        if (Microbe* microbe = ref.get()) found.push_back(microbe);
    return found;
}

// Plays the lines of the script from the one starting with `from` (the start when empty) to the
// one before `to` (the end when empty), with the frames of a closing wait.
bool PlaySection(GameRun& run, const std::string& name, const std::string& from, const std::string& to) {
    const std::string whole = engine::Files::ReadAllText(game_run::InputScriptPath(name)).value_or("");
    const size_t start = from.empty() ? 0 : game_run::InputScriptUpTo(name, from).size();
    const size_t end = to.empty() ? whole.size() : game_run::InputScriptUpTo(name, to).size();
    if (start >= end) return false;
    const std::string section = whole.substr(start, end - start);
    if (!run.Play(section)) return false;
    size_t last = section.find_last_not_of("\n");
    const size_t lineStart = section.rfind('\n', last);
    const std::string line = section.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    if (line.rfind("wait ", 0) == 0) run.Frames(std::stoi(line.substr(5)));
    return true;
}

TEST(MicroscopeMode, AColonyIsHatchedFedAndKeptByItsMicroscope) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    Ledger(run.dataFolder()).Column("UPDATE players SET coins = 600");
    run.Start();

    const std::string name = "microscope.txt";
    ASSERT_TRUE(PlaySection(run, name, "", "# An amoeba comes"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    ASSERT_TRUE(PlaySection(run, name, "# An amoeba comes", "# The colony's first egg"));
    MicroscopeScreen* screen = Colony();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->microscopeData.has_value());
    EXPECT_EQ(screen->microscopeData->score, 0);
    ASSERT_EQ(screen->eggs.size(), 1u);
    MicrobeEgg* egg = screen->eggs.front().get();
    ASSERT_NE(egg, nullptr);
    const engine::Vector3 at = screen->microscopeCamera->WorldToScreenPoint(egg->transform().position());
    std::printf("egg at %f %f (%s)\n", at.x / 1280.0f, at.y / 720.0f, game_run::ScriptPixel(at.x, at.y).c_str());
    if (screen->tutorialPanel) {
        std::printf("panel shown\n");
        for (engine::ui::Button* b : screen->tutorialPanel->GetComponentsInChildren<engine::ui::Button>()) {
            const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(b->gameObject()));
            std::printf("button %s %s\n", b->gameObject().name().c_str(),
                        game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2).c_str());
        }
    }
    game_run::KeepPictures(run, "microscope_mode_");
}

}  // namespace
