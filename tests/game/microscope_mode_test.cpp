// The microscope mode in the running game (tools/input_scripts/microscope.txt): a player with 600
// coins buys the microscope, an amoeba lifts it to its eyes and a tap opens the colony of this
// microscope. A new colony is saved at once with one egg and a score of 0; a tap hatches the egg,
// taps inside the dish drop food, the young microbe eats and grows as the game clock runs, and
// the colony reads back the same after the screen is left and opened again. A run takes a
// minute of play: a day passes by the game clock between two meals.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "activities/microscope/flagellum.h"
#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_egg.h"
#include "activities/microscope/microbe_food.h"
#include "activities/microscope/microbe_line_renderer.h"
#include "activities/microscope/microbe_marker.h"
#include "activities/microscope/microscope_instructions_screen.h"
#include "activities/microscope/microscope_screen.h"
#include "activities/toys/aquarium/microscope/microscope_behavior.h"
#include "activities/toys/aquarium/microscope/microscope_item.h"
#include "aim_at_items.h"
#include "base/records/single_owned_item_instance.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/microscope_files.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using game_run::GameRun;
using game_run::Ledger;

MicroscopeScreen* Colony() {
    return dynamic_cast<MicroscopeScreen*>(game_run::ScreenInFront());
}

std::vector<Microbe*> Microbes(MicroscopeScreen& screen) {
    std::vector<Microbe*> found;
    for (const auto& ref : screen.microbes)
        if (Microbe* microbe = ref.get()) found.push_back(microbe);
    return found;
}

// Whether an amoeba holds a microscope at its eyes and looks through it.
bool Looking() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (auto* b = manager->GetActiveBehavior<MicroscopeBehavior>();
                b && b->IsRunning() && b->IsAmoebaLooking())
                return true;
    return false;
}

// Plays the lines of the script from the one starting with `from` (the start when empty) to the
// one before `to` (the end when empty), with the frames of a closing wait; aimed, its touches are
// moved so that the first lands on `aim` (see game_run::AimedAt).
bool PlaySection(GameRun& run, const std::string& name, const std::string& from, const std::string& to,
                 std::optional<engine::Vector2> aim = std::nullopt) {
    const std::string whole = engine::Files::ReadAllText(game_run::InputScriptPath(name)).value_or("");
    const size_t start = from.empty() ? 0 : game_run::InputScriptUpTo(name, from).size();
    const size_t end = to.empty() ? whole.size() : game_run::InputScriptUpTo(name, to).size();
    if (start >= end) return false;
    const std::string section = whole.substr(start, end - start);
    if (!run.Play(aim ? game_run::AimedAt(section, *aim) : section)) return false;
    size_t last = section.find_last_not_of("\n");
    const size_t lineStart = section.rfind('\n', last);
    const std::string line = section.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    if (line.rfind("wait ", 0) == 0) run.Frames(std::stoi(line.substr(5)));
    return true;
}

// Whether an amoeba is on its way to the microscope, lifting it or looking through it.
bool CalledToLook() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (auto* b = manager->GetActiveBehavior<MicroscopeBehavior>(); b && b->IsRunning()) return true;
    return false;
}

// A player with 600 coins buys the microscope, an amoeba looks through it and a tap on it opens
// its new colony (the script up to the colony's first egg). The script's tap on the microscope,
// wherever it stands, calls an amoeba to look through it; an amoeba busy with what it cannot
// leave answers no tap, and one whose head cannot reach the foot gives up, so the player, tidying
// the insects and poos that come meanwhile, taps again until one looks.
void OpenNewColony(GameRun& run, const std::string& name) {
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 600));

    // Timed as the whole script plays it.
    game_run::ScriptSteps script(name, "");
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# An amoeba called"));
    EXPECT_TRUE(game_run::InPlay()) << "the microscope bought, back in the playground";
    const MicroscopeItem* microscope = game_run::PlacedItem<MicroscopeItem>();
    ASSERT_NE(microscope, nullptr);
    const std::string tap = script.NextStep();
    ASSERT_TRUE(script.SkipTo("# A tap on the microscope while"));
    const std::vector<const PlaygroundItem*> keepOff{microscope};
    std::string unanswered;
    for (int taps = 0; taps < 4 && !Looking(); ++taps) {
        game_run::CloseShownHints(run);
        ASSERT_TRUE(run.Play(tap));
        if (!CalledToLook()) {
            unanswered += "\n  tap " + std::to_string(taps) + " called no amoeba:" + game_run::Doings();
            run.Frames(60);
            continue;
        }
        game_run::FramesUntilTidying(
            run, [] { return Looking() || !CalledToLook(); }, 60 * 40, keepOff);
    }
    ASSERT_TRUE(Looking()) << "a tap calls an amoeba to look" << unanswered;
    // Its next tap while the amoeba looks opens the colony.
    game_run::CloseShownHints(run);
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# The colony's first egg"));
    ASSERT_NE(Colony(), nullptr) << "a tap while it looks opens the colony";
}

TEST(MicroscopeMode, AColonyIsHatchedFedAndKeptByItsMicroscope) {
    GameRun run;
    const std::string name = "microscope.txt";
    ASSERT_NO_FATAL_FAILURE(OpenNewColony(run, name));
    // A new colony for this microscope: saved at once, a score of 0 and its first egg.
    MicroscopeScreen* screen = Colony();
    ASSERT_NE(screen, nullptr);
    MicroscopeItem* microscope = nullptr;
    for (MicroscopeItem* item : engine::GameObject::FindObjectsOfType<MicroscopeItem>(true))
        if (item->ownedInstance) microscope = item;
    ASSERT_NE(microscope, nullptr);
    const engine::Guid guid = microscope->ownedInstance->guid;
    EXPECT_EQ(screen->microscopeGUID, guid);
    EXPECT_TRUE(MicroscopeFiles::LoadMicroscopeData(guid).has_value());
    EXPECT_EQ(screen->scoreText->text(), "Score: 0");
    ASSERT_EQ(screen->eggs.size(), 1u);
    ASSERT_EQ(Microbes(*screen).size(), 1u);
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_NE(screen->tutorialPanel.get(), nullptr);

    // The instructions hidden, a tap on the egg hatches its microbe.
    ASSERT_TRUE(PlaySection(run, name, "# The colony's first egg", "# Food dropped"));
    EXPECT_EQ(screen->tutorialPanel.get(), nullptr);
    Microbe* first = Microbes(*screen).front();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->hasHatched());
    EXPECT_FALSE(screen->eggs.front()->gameObject().activeSelf());
    const engine::Guid firstGuid = first->microbeData->microbeGuid;

    // Food beside it: it eats and grows, and its tail gets a second segment.
    ASSERT_TRUE(PlaySection(run, name, "# Food dropped", "# The back button"));
    ASSERT_TRUE(first->microbeData.has_value());
    EXPECT_GE(first->NumberOfGrowthCycles(), 2);
    EXPECT_GT(first->totalScale, 0.2f);
    EXPECT_GE(first->allSegments.size(), first->segments.size() + 2);
    // A day of wall-clock time laid eggs again, one every ten seconds at most.
    EXPECT_GE(Microbes(*screen).size(), 2u);
    const auto stored = MicroscopeFiles::LoadMicroscopeMicrobe(guid, firstGuid);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->growthProgress, first->growthProgress());
    const size_t colonySize = Microbes(*screen).size();

    // Two days away: the colony is in danger and its hatched microbe dies, under red rings.
    ASSERT_TRUE(PlaySection(run, name, "# Two days away", "# The back button"));
    EXPECT_TRUE(screen->IsColonyHealthInDangerZone());
    EXPECT_TRUE(first->isDead());
    ASSERT_NE(first->microbeMarker.get(), nullptr);
    EXPECT_TRUE(first->microbeMarker->touchCollider->gameObject().activeSelf());
    // The colony-health hint has been shown for the colony's fall into danger, once.
    EXPECT_EQ(screen->microscopeData->colonyHealthTutorialCount, 1);
    // A sucker came after twenty seconds and stands in the dish, with its hint shown once.
    EXPECT_FALSE(screen->activeMicrobeSuckers.empty());
    EXPECT_EQ(screen->microscopeData->microbeSuckerTutorialCount, 1);
    game_run::KeepPictures(run, "microscope_mode_");

    // Left and opened again: the same colony.
    ASSERT_TRUE(PlaySection(run, name, "# The back button", ""));
    EXPECT_TRUE(game_run::InPlay());
    // The screen is opened again as the microscope opens it. (A second tap on the microscope in
    // the same run does not reach it yet: the toy still holds the finger of the tap that opened
    // the colony.)
    ScreenManager* screens = ScreenManager::Manager();
    ASSERT_NE(screens, nullptr);
    MicroscopeScreen* reopened =
        screens->CreateActiveScreen<MicroscopeScreen>(ScreenManager::ScreenGroup::Normal, true);
    ASSERT_NE(reopened, nullptr);
    reopened->microscopeGUID = guid;
    run.Frames(90);
    MicroscopeScreen* again = Colony();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->microscopeGUID, guid);
    EXPECT_GE(Microbes(*again).size(), colonySize);
    bool foundFirst = false;
    for (Microbe* microbe : Microbes(*again))
        if (microbe->microbeData->microbeGuid == firstGuid) {
            foundFirst = true;
            EXPECT_TRUE(microbe->hasHatched());
            EXPECT_TRUE(microbe->isDead());
            EXPECT_EQ(microbe->ConfigString(), stored->configString);
        }
    EXPECT_TRUE(foundFirst);
    EXPECT_EQ(again->tutorialPanel.get(), nullptr);
    // The dish covers the playground: a tap by the name of the microscope standing there finds
    // nothing on the view, while the dish's own things are tapped through the dish's camera.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(run.Play("tap item_microscope\nwait 5\n")),
                            "tap item_microscope: nothing on the view is named so");
    EXPECT_EQ(Colony(), again);
}

std::string TapOn(engine::GameObject& object) {
    const engine::Rect box =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(object));
    return "down 0 " + game_run::ScriptPixel(box.x + box.width / 2.0f, box.y + box.height / 2.0f) +
           "\nwait 3\nup 0\nwait 10\n";
}

// The colony's controls as the player sees them: the back key first closes the start-up
// instructions; the music button reads what the setting holds and turns it; Help opens the
// instructions screen over the dish, every text of it whole, and the back key closes it again, as
// its OK button does.
TEST(MicroscopeMode, TheBackKeyMusicAndHelpControlsReadAndWork) {
    GameRun run;
    const std::string name = "microscope.txt";
    ASSERT_NO_FATAL_FAILURE(OpenNewColony(run, name));
    MicroscopeScreen* screen = Colony();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->tutorialPanel.get(), nullptr);
    ASSERT_TRUE(run.Play("key escape\nwait 3\n"));
    EXPECT_EQ(screen->tutorialPanel.get(), nullptr) << "the first back key closes the instructions";
    EXPECT_EQ(Colony(), screen) << "and leaves the colony open";

    // Music: on by default, off and stored by a tap, on again by the next.
    ASSERT_NE(screen->musicText.get(), nullptr);
    EXPECT_EQ(screen->musicText->text(), "Music on");
    EXPECT_TRUE(game_run::Legible(*screen->musicText));
    ASSERT_TRUE(run.Play(TapOn(screen->musicButton->gameObject())));
    EXPECT_EQ(engine::Preferences::GetInt("micromusic", 1), 0);
    EXPECT_EQ(screen->musicText->text(), "Music off");
    EXPECT_TRUE(game_run::Legible(*screen->musicText));
    ASSERT_TRUE(run.Play(TapOn(screen->musicButton->gameObject())));
    EXPECT_EQ(engine::Preferences::GetInt("micromusic", 0), 1);
    EXPECT_EQ(screen->musicText->text(), "Music on");

    // Help: the instructions screen over the colony; the back key closes it.
    ASSERT_TRUE(run.Play(TapOn(screen->helpButton->gameObject())));
    auto* instructions = dynamic_cast<MicroscopeInstructionsScreen*>(game_run::ScreenInFront());
    ASSERT_NE(instructions, nullptr) << "Help opens the instructions";
    run.Frames(30);
    EXPECT_TRUE(game_run::Seen(instructions->gameObject()));
    // Every text of the page reads whole; without parental controls, microbes die in the red zone.
    ASSERT_NE(instructions->dangerZoneText.get(), nullptr);
    EXPECT_EQ(instructions->dangerZoneText->text(),
              "Microbes will start to die when in the red danger zone.");
    int texts = 0;
    for (engine::ui::Text* text : instructions->gameObject().GetComponentsInChildren<engine::ui::Text>())
        if (!text->text().empty()) {
            EXPECT_TRUE(game_run::Legible(*text)) << text->text();
            ++texts;
        }
    EXPECT_GE(texts, 2) << "the danger line and the OK button's label at least";
    ASSERT_NE(instructions->okButton.get(), nullptr);
    EXPECT_TRUE(game_run::Seen(instructions->okButton->gameObject()));
    ASSERT_NE(instructions->ringsSystem.get(), nullptr);
    EXPECT_TRUE(game_run::Seen(*instructions->ringsSystem)) << "the example rings";
    ASSERT_TRUE(run.Play("shot microscope_mode_help.png\nkey escape\nwait 10\n"));
    EXPECT_EQ(Colony(), screen) << "the back key closes the instructions, the colony stays";
    // Opened again, its OK button closes it too.
    ASSERT_TRUE(run.Play(TapOn(screen->helpButton->gameObject())));
    instructions = dynamic_cast<MicroscopeInstructionsScreen*>(game_run::ScreenInFront());
    ASSERT_NE(instructions, nullptr);
    run.Frames(30);
    ASSERT_TRUE(run.Play(TapOn(instructions->okButton->gameObject())));
    run.Frames(20);
    EXPECT_EQ(Colony(), screen) << "OK closes the instructions, the colony stays";
    game_run::KeepPictures(run, "microscope_mode_help");
}

// Meals dropped by taps just beside a microbe's head, as the script drops its meals beside the
// young microbe, until it has eaten one (another microbe may eat it first); whether it has.
bool FeedBeside(GameRun& run, MicroscopeScreen& screen, Microbe& microbe) {
    const engine::DateTime lastMeal = microbe.microbeData->lastFoodTime;
    for (int tries = 0; tries < 8; ++tries) {
        const engine::Vector2 head = microbe.HeadPosition();
        const engine::Vector3 pixel =
            screen.microscopeCamera->WorldToScreenPoint(engine::Vector3(head.x, head.y, 0));
        if (!run.Play("down 0 " + game_run::ScriptPixel(pixel.x + 12, pixel.y + 10) + "\nwait 3\nup 0\n"))
            return false;
        if (run.FramesUntil([&] { return microbe.microbeData->lastFoodTime != lastMeal; }, 300)) {
            run.Frames(60);
            return true;
        }
    }
    return false;
}

// A drag from the microbe's head, where the view shows it now, to the view's middle.
std::string DragToMiddle(MicroscopeScreen& screen, engine::Vector2 from) {
    engine::Camera& camera = *screen.microscopeCamera;
    const engine::Vector2 middle(float(camera.pixelWidth()) / 2, float(camera.pixelHeight()) / 2);
    from.x = std::clamp(from.x, 1.0f, 2 * middle.x - 1);
    from.y = std::clamp(from.y, 1.0f, 2 * middle.y - 1);
    std::string script = "down 0 " + game_run::ScriptPixel(from.x, from.y) + "\nwait 2\n";
    const engine::Vector2 start = from, end = middle;
    for (int step = 1; step <= 10; ++step) {
        const float f = float(step) / 10;
        script += "move 0 " +
                  game_run::ScriptPixel(start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f) +
                  "\nwait 1\n";
    }
    return script + "up 0\nwait 30\n";
}

// Where the view shows the microbe's head now, in view pixels.
engine::Vector2 HeadPixel(MicroscopeScreen& screen, Microbe& microbe) {
    const engine::Vector2 head = microbe.HeadPosition();
    const engine::Vector3 at =
        screen.microscopeCamera->WorldToScreenPoint(engine::Vector3(head.x, head.y, 0));
    return {at.x, at.y};
}

// The wheel zooms the view in as far as it goes, and a drag brings the microbe to the view's
// middle, as a player looks closer at one microbe.
std::string ZoomInOn(MicroscopeScreen& screen, Microbe& microbe) {
    engine::Camera& camera = *screen.microscopeCamera;
    const engine::Vector2 middle(float(camera.pixelWidth()) / 2, float(camera.pixelHeight()) / 2);
    // Zoomed about the view's middle from the largest view (170 units) to the closest (50), the
    // microbe moves away from the middle by their ratio; the drag starts on it, inside the view.
    const engine::Vector2 from = middle + (HeadPixel(screen, microbe) - middle) * (170.0f / 50.0f);
    return "wheel 30\nwait 30\n" + DragToMiddle(screen, from);
}

// Grown microbes as the player sees them: the first, which has only stubs, fed on two days, and one
// with a tail hatched from a later egg and fed on three; the first is drawn in the dish long enough
// to make out, and looked at closer the second is too, its tail drawn along its chain, with the
// hints over the dish whole and apart; two days later their rings stand over them with the hint
// beside them whole.
TEST(MicroscopeMode, AGrownMicrobeIsSeenWithItsTailAndRings) {
    GameRun run;
    const std::string name = "microscope.txt";
    ASSERT_NO_FATAL_FAILURE(OpenNewColony(run, name));
    MicroscopeScreen* screen = Colony();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(PlaySection(run, name, "# The colony's first egg", "# Food dropped"));
    ASSERT_FALSE(Microbes(*screen).empty());
    Microbe* first = Microbes(*screen).front();
    ASSERT_TRUE(first->hasHatched());
    // Its meals, two of them a day after the first; the colony lays more eggs meanwhile.
    ASSERT_TRUE(PlaySection(run, name, "# Food dropped", "# Two days away"));
    EXPECT_GE(first->NumberOfGrowthCycles(), 2);

    // A later egg whose microbe grows a tail: a tap hatches it, and it is fed on two days too.
    // The colony lays an egg every ten seconds, each of a kind of its choosing: the player waits
    // for one with a tail.
    const auto tailedEgg = [&]() -> MicrobeEgg* {
        for (const auto& ref : screen->eggs)
            if (MicrobeEgg* e = ref.get(); e && !e->isPopped && e->microbe.get())
                for (Flagellum* flagellum : e->microbe->gameObject().GetComponentsInChildren<Flagellum>(true))
                    if (flagellum->startingSegments >= 2) return e;
        return nullptr;
    };
    ASSERT_TRUE(run.FramesUntil([&] { return tailedEgg() != nullptr; }, 60 * 150))
        << "the colony laid an egg of a microbe with a tail";
    MicrobeEgg* egg = tailedEgg();
    Microbe* tailed = egg->microbe.get();
    const engine::Vector3 eggPixel =
        screen->microscopeCamera->WorldToScreenPoint(egg->transform().position());
    ASSERT_TRUE(
        run.Play("down 0 " + game_run::ScriptPixel(eggPixel.x, eggPixel.y) + "\nwait 3\nup 0\nwait 30\n"));
    ASSERT_TRUE(tailed->hasHatched()) << "the tap hatched it";
    ASSERT_TRUE(FeedBeside(run, *screen, *tailed));
    for (int day = 0; day < 2; ++day) {
        ASSERT_TRUE(run.Play("clock +86400\nwait 60\n"));
        ASSERT_TRUE(FeedBeside(run, *screen, *tailed));
        ASSERT_TRUE(FeedBeside(run, *screen, *tailed));
    }
    EXPECT_GE(tailed->NumberOfGrowthCycles(), 4);

    // The first microbe as the dish shows it whole, long enough to make out: the player watches it
    // for a few seconds as it swims and bends (lying across the view's rows, its length is its
    // height; the smaller kinds grown so far reach the length only stretched out).
    EXPECT_TRUE(game_run::Seen(first->gameObject()));
    int longest = 0;
    for (int look = 0; look < 20 && longest < 24; ++look) {
        if (look > 0) run.Frames(15);
        const engine::RectInt drawn = game_run::Look(first->gameObject()).bounds;
        longest = std::max({longest, drawn.width, drawn.height});
    }
    EXPECT_GE(longest, 24) << "long enough to make out";
    // The one with the tail, looked at closer: its body and its tail drawn along its chain (a
    // one-segment stub, as the first microbe's stay, draws none).
    ASSERT_TRUE(run.Play(ZoomInOn(*screen, *tailed)));
    // It swims on, and its tail beats from side to side, now behind its body, now clear of it, or
    // under a hint: the player keeps it in the middle of the closer view, dragging it back when it
    // strays, and watches until it shows whole with its tail.
    const auto tailsShown = [&] {
        for (Flagellum* flagellum : tailed->gameObject().GetComponentsInChildren<Flagellum>())
            if (MicrobeLineRenderer* line = flagellum->flagellumRenderer.get();
                line && flagellum->segments.size() >= 2 && !game_run::Seen(line->gameObject(), 0.5f, 8))
                return false;
        return true;
    };
    engine::Camera& closeView = *screen->microscopeCamera;
    const engine::Vector2 middle(float(closeView.pixelWidth()) / 2, float(closeView.pixelHeight()) / 2);
    for (int looks = 0; looks < 40 && !(game_run::Seen(tailed->gameObject()) && tailsShown()); ++looks) {
        const engine::Vector2 head = HeadPixel(*screen, *tailed);
        if (std::abs(head.x - middle.x) > middle.x / 3 || std::abs(head.y - middle.y) > middle.y / 3) {
            ASSERT_TRUE(run.Play(DragToMiddle(*screen, head)));
        } else {
            run.Frames(15);
        }
    }
    EXPECT_TRUE(game_run::Seen(tailed->gameObject()));
    // (It swims on, lying across the view or along it.)
    const engine::RectInt closer = game_run::Look(tailed->gameObject()).bounds;
    EXPECT_GE(std::max(closer.width, closer.height), 24) << "long enough to make out";
    int tails = 0;
    for (Flagellum* flagellum : tailed->gameObject().GetComponentsInChildren<Flagellum>())
        if (MicrobeLineRenderer* line = flagellum->flagellumRenderer.get();
            line && flagellum->segments.size() >= 2) {
            EXPECT_TRUE(game_run::Seen(line->gameObject(), 0.5f, 8))
                << flagellum->segments.size() << " segments";
            ++tails;
        }
    EXPECT_GE(tails, 1) << "its tail has grown a second segment";
    // The hints shown over the dish (the rings' and the sucker's, both near the top of the closer
    // view) read whole and stand apart.
    std::vector<engine::ui::Text*> hints;
    for (engine::ui::Text* text :
         screen->tutorialsContainer->gameObject().GetComponentsInChildren<engine::ui::Text>(false))
        if (!text->text().empty()) {
            EXPECT_TRUE(game_run::Legible(*text)) << text->text();
            hints.push_back(text);
        }
    for (size_t i = 0; i < hints.size(); ++i)
        for (size_t j = i + 1; j < hints.size(); ++j) {
            const engine::RectInt a = game_run::Look(*hints[i]).bounds, b = game_run::Look(*hints[j]).bounds;
            EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                         b.y < a.y + a.height)
                << "\"" << hints[i]->text() << "\" meets \"" << hints[j]->text() << "\"";
        }
    ASSERT_TRUE(run.Play("shot microscope_mode_closer.png\nwait 2\nwheel -30\nwait 30\n"));

    // Two days away: the rings over each and the hint beside them.
    ASSERT_TRUE(PlaySection(run, name, "# Two days away", "# The back button"));
    for (Microbe* grown : {first, tailed}) {
        SCOPED_TRACE(grown->microbeData->microbeType);
        MicrobeMarker* marker = grown->microbeMarker.get();
        ASSERT_NE(marker, nullptr);
        engine::GameObject* ring = marker->touchCollider->gameObject().activeInHierarchy()
                                       ? &marker->touchCollider->gameObject()
                                       : marker->highlightObject.get();
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(game_run::Seen(*ring));
        if (marker->textMessage.get() && marker->textMessage->gameObject().activeInHierarchy()) {
            EXPECT_TRUE(game_run::Legible(*marker->textMessage)) << marker->textMessage->text();
        }
    }
    game_run::KeepPictures(run, "microscope_mode_closer");
}

}  // namespace
