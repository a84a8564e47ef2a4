// The amoebas' life in the real playground, after the first pond: each carries its monitor and
// its exposure record, dirt rises with the seconds of play, a happy amoeba drops coins into the
// enclosure, and after days away the amoebas come back hungry, sad and dirty to an enclosure with
// poo and insects in it, too hungry to play. Display copies and the pond's babies drop nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "activities/toys/insect_maker.h"
#include "aim_at_items.h"
#include "base/records/amoeba_state_values.h"
#include "base/shell/managers/sound_player.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game_run/game_run.h"
#include "startup/launch_payload.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_exposure.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"
#include "world/care/poo_item.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/ball_items.h"
#include "world/playground/coin_items.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;
using game_run::ScreenInFront;
using Notification = OnScreenNotifications::NotificationID;

const std::string firstPond = game_run::InputScriptPath("first_pond.txt");

const auto Amoebas = game_run::LiveAmoebas;

const AmoebaStateGeneticEntry& Gene(AmoebaMaker& amoeba, const std::string& state) {
    return amoeba.genetics->geneticsRawValues.amoebaStateValues->geneticEntries.at(state);
}

float State(AmoebaMaker& amoeba, const char* key) {
    return amoeba.stateDynamics->GetStateValue(key, false);
}

// Whether a banner of this kind shows or waits its turn.
bool BannerRaised(Notification id) {
    auto* banners = engine::GameObject::FindObjectOfType<OnScreenNotifications>();
    if (!banners) return false;
    const auto is = [id](const auto& n) { return n && n->notificationID == id; };
    return std::any_of(banners->notifications.begin(), banners->notifications.end(), is) ||
           std::any_of(banners->queuedNotifications.begin(), banners->queuedNotifications.end(), is);
}

// The extra text of the first banner of this kind, showing or waiting.
std::string BannerExtra(Notification id) {
    auto* banners = engine::GameObject::FindObjectOfType<OnScreenNotifications>();
    if (!banners) return "";
    for (const auto* list : {&banners->notifications, &banners->queuedNotifications})
        for (const auto& n : *list)
            if (n && n->notificationID == id) return n->additionalString;
    return "";
}

int ActiveCoins() {
    int n = 0;
    for (CoinItem* coin : engine::GameObject::FindObjectsOfType<CoinItem>())
        if (coin->gameObject().activeInHierarchy() && std::abs(coin->transform().position().x) < 1000.0f) ++n;
    return n;
}

// A script that taps the view where a world position is seen.
std::string TapOn(const engine::Vector3& world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return "";
    const engine::Vector3 seen = camera->WorldToViewportPoint(world);
    const std::string at = std::to_string(seen.x) + " " + std::to_string(1.0f - seen.y);
    return "down 0 " + at + "\nwait 2\nup 0\n";
}

class AmoebaLifeInPlay : public ::testing::Test {
protected:
    void SetUp() override {
        run.Start();
        ASSERT_TRUE(run.PlayFile(firstPond));
        ASSERT_TRUE(run.FramesUntil(InPlay, 600));
        ASSERT_EQ(Amoebas().size(), 2u);
    }

    // Away for `days`: the game quits, the clock moves on, and the reminder opens the enclosure.
    // The states each amoeba left with are kept in `leftWith`.
    void ComeBackAfter(double days) {
        const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
        std::vector<engine::Guid> guids;
        for (AmoebaMaker* amoeba : Amoebas()) {
            guids.push_back(amoeba->guid);
            spheresLeftWith[amoeba->guid.ToString()] = amoeba->numberOfSpheres();
        }
        run.Quit();
        for (const engine::Guid& guid : guids) {
            std::optional<AmoebaStateValues> saved = AmoebaFile::LoadAmoebaStateValues(guid);
            ASSERT_TRUE(saved.has_value());
            leftWith[guid.ToString()] = saved->rawValues;
        }
        engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromSeconds(days * 86400.0));
        run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
        ASSERT_TRUE(run.FramesUntil(
            [] {
                const std::vector<AmoebaMaker*> amoebas = Amoebas();
                return amoebas.size() == 2 && std::all_of(amoebas.begin(), amoebas.end(),
                                                          [](AmoebaMaker* a) { return a->IsBuilt(); });
            },
            900));
    }

    float LeftWith(AmoebaMaker& amoeba, const char* key) { return leftWith[amoeba.guid.ToString()].at(key); }

    GameRun run;
    std::map<std::string, std::map<std::string, float>> leftWith;
    std::map<std::string, int> spheresLeftWith;
};

TEST_F(AmoebaLifeInPlay, EveryAmoebaCarriesItsMonitorAndExposureOnItsRoot) {
    AmoebaPlayground* playground = PlaygroundInFront();
    Enclosure* enclosure = playground->GetEnclosure();
    ASSERT_NE(enclosure, nullptr);
    for (AmoebaMaker* amoeba : Amoebas()) {
        SCOPED_TRACE(amoeba->gameObject().name());
        AmoebaMonitor* monitor = amoeba->gameObject().GetComponent<AmoebaMonitor>();
        ASSERT_NE(monitor, nullptr);
        EXPECT_TRUE(monitor->enabled());
        EXPECT_EQ(monitor->playgroundLink, playground);
        AmoebaExposure* exposure = amoeba->gameObject().GetComponent<AmoebaExposure>();
        ASSERT_NE(exposure, nullptr);
        EXPECT_EQ(exposure->playgroundLink, playground);
        EXPECT_EQ(exposure->activeExposureData.amoebaGUID, amoeba->guid);
        // The behaviour manager knows of the monitor (it refuses play to a too hungry amoeba).
        EXPECT_EQ(amoeba->Monitor(), monitor);
        // The sounds reach 0.4 of the enclosure's inner width and height beyond their nearest
        // distance.
        SoundPlayer* voice = amoeba->AmoebaSoundPlayer();
        ASSERT_NE(voice, nullptr);
        ASSERT_TRUE(voice->sound3D);
        const float w = 0.4f * enclosure->enclosureMaker()->InnerWidth();
        const float h = 0.4f * enclosure->enclosureMaker()->InnerHeight();
        EXPECT_GT(w, 0.0f);
        EXPECT_NEAR(voice->sound3DMaxDistance * voice->sound3DMaxDistance -
                        voice->sound3DMinDistance * voice->sound3DMinDistance,
                    w * w + h * h, 1.0f);
    }
}

TEST_F(AmoebaLifeInPlay, DirtRisesWithTheSecondsOfPlayAndHappyAmoebasDropCoins) {
    std::vector<float> dirtBefore;
    for (AmoebaMaker* amoeba : Amoebas()) {
        EXPECT_GT(State(*amoeba, "moo"), 0.9f) << "a new amoeba starts happy";
        dirtBefore.push_back(State(*amoeba, "drt"));
    }
    // Fifty seconds of play: a coin every forty seconds from each amoeba at full mood.
    run.Frames(50 * 60);
    const std::vector<AmoebaMaker*> amoebas = Amoebas();
    int coinsAwarded = 0;
    for (size_t i = 0; i < amoebas.size(); ++i) {
        AmoebaMaker& amoeba = *amoebas[i];
        SCOPED_TRACE(amoeba.gameObject().name());
        // 0.2 units a second, times 3, the amoeba's sensitivity, 0.5 and 0.01, a second at a time.
        const float expected = 0.003f * Gene(amoeba, "drt").positiveSensitivity * 50.0f;
        EXPECT_NEAR(State(amoeba, "drt") - dirtBefore[i], expected, 0.004f);
        coinsAwarded += amoeba.Monitor()->CoinsAwardedForMoodThisSession();
        if (State(amoeba, "moo") > 0.95f) {
            EXPECT_EQ(amoeba.Monitor()->CoinsAwardedForMoodThisSession(), 1);
        }
    }
    EXPECT_GE(coinsAwarded, 1);
    EXPECT_EQ(ActiveCoins(), coinsAwarded) << "each coin lies in the enclosure";

    // Two hours on the clock in two minutes' steps: the awards count the frames' own seconds.
    std::vector<float> dirtAfterPlay;
    for (AmoebaMaker* amoeba : amoebas) dirtAfterPlay.push_back(State(*amoeba, "drt"));
    run.PassTime(7200, 120);
    for (size_t i = 0; i < amoebas.size(); ++i)
        EXPECT_LT(State(*amoebas[i], "drt") - dirtAfterPlay[i], 0.003f * 2.0f);
}

TEST_F(AmoebaLifeInPlay, TheStatesAtQuitAreSavedInTheAccountsFolder) {
    // An hour on the clock, then a second and a half of play: the values move on after the
    // amoebas' last regular save, so only the save at quit can keep them.
    run.PassTime(3600, 120);
    run.Frames(90);
    std::map<std::string, std::map<std::string, float>> atQuit;
    bool changedSinceLastSave = false;
    for (AmoebaMaker* amoeba : Amoebas()) {
        atQuit[amoeba->guid.ToString()] = amoeba->stateDynamics->amoebaStateValues.rawValues;
        std::optional<AmoebaStateValues> saved = AmoebaFile::LoadAmoebaStateValues(amoeba->guid);
        ASSERT_TRUE(saved.has_value());
        changedSinceLastSave |= saved->rawValues != atQuit[amoeba->guid.ToString()];
    }
    ASSERT_TRUE(changedSinceLastSave);

    engine::LogCapture log;
    run.Quit();
    for (const auto& [guid, values] : atQuit) {
        SCOPED_TRACE(guid);
        // The device account's folder.
        EXPECT_TRUE(engine::Files::FileExists(run.dataFolder() + "/p2/0/amoebas/" + guid + "/states.dat"));
        std::optional<AmoebaStateValues> saved =
            AmoebaFile::LoadAmoebaStateValues(*engine::Guid::Parse(guid));
        ASSERT_TRUE(saved.has_value());
        for (const auto& [key, value] : values) EXPECT_FLOAT_EQ(saved->rawValues.at(key), value) << key;
    }
    for (const engine::LogCapture::Entry& entry : log.entries())
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
}

TEST_F(AmoebaLifeInPlay, ABoredOrDirtyAmoebaIsToldOfInABanner) {
    // No toy of the first enclosure counts as stimulating, so boredom rises within the first
    // minute; five seconds after a state turns bad its banner is raised.
    ASSERT_TRUE(run.FramesUntil(
        [] { return BannerRaised(Notification::AmoebaIsBad) || BannerRaised(Notification::AmoebaIsDirty); },
        120 * 60));
    bool anyBad = false;
    for (AmoebaMaker* amoeba : Amoebas()) {
        AmoebaMonitor* monitor = amoeba->Monitor();
        anyBad |= monitor->IsBadBoredom() || monitor->IsBadDirtiness() || monitor->IsBadMood() ||
                  monitor->IsBadStress();
    }
    EXPECT_TRUE(anyBad);
}

TEST_F(AmoebaLifeInPlay, ThreeDaysAwayLeavePooInsectsAndHungrySadDirtyAmoebas) {
    run.Frames(2);
    ComeBackAfter(3.0);
    for (AmoebaMaker* amoeba : Amoebas()) {
        SCOPED_TRACE(amoeba->gameObject().name());
        // Three days count as 2.5 inactive days: 30 units of hunger a day; the growth the amoeba
        // catches up on costs 70 more. Each unit moves hunger by 1 x sensitivity x 0.5 x 0.01.
        const bool grew = amoeba->numberOfSpheres() > spheresLeftWith[amoeba->guid.ToString()];
        const float units = 75.0f + (grew ? 70.0f : 0.0f);
        const float hunger =
            LeftWith(*amoeba, "hun") + 0.005f * Gene(*amoeba, "hun").positiveSensitivity * units;
        EXPECT_NEAR(State(*amoeba, "hun"), hunger, 0.005f);
        // 30 units of mood a day lost at scale 3, down to no less than 0.
        const float mood = LeftWith(*amoeba, "moo") - 1.125f * Gene(*amoeba, "moo").negativeSensitivity;
        EXPECT_NEAR(State(*amoeba, "moo"), std::max(0.0f, mood), 0.005f);
        // 45 units of dirt a day at scale 3 fill it to its top, 1 and its overshoot.
        EXPECT_NEAR(State(*amoeba, "drt"), 1.0f + Gene(*amoeba, "drt").overshoot, 1e-4f);
        // Nothing in the enclosure stimulates: boredom is full.
        EXPECT_NEAR(State(*amoeba, "bor"), 1.0f, 1e-4f);
    }
    // A poo item for every twenty hours away, three for each amoeba, none taken by a cleaner.
    Enclosure* enclosure = PlaygroundInFront()->GetEnclosure();
    ASSERT_NE(enclosure, nullptr);
    EXPECT_EQ(enclosure->GetItemsInEnclosure<PooItem>().size(), 6u);
    EXPECT_EQ(PlaygroundInFront()->NumberOfActivePoos(), 6);
    // Insects follow the poo, amoeba by amoeba: the first finds 3 poo items lying, too few to
    // draw any; the second finds 6, so (6 - 4) x 0.125 x 3 steps of twenty hours x 3 gives 2,
    // with no bird nest to keep them off.
    const size_t insects = enclosure->GetItemsInEnclosure<MpomopoplInsectItem>().size() +
                           enclosure->GetItemsInEnclosure<ImpapopoplInsectItem>().size();
    EXPECT_EQ(insects, 2u);
    for (PlaygroundItem* item : enclosure->GetAllItemsInEnclosure()) {
        if (dynamic_cast<MpomopoplInsectItem*>(item) || dynamic_cast<ImpapopoplInsectItem*>(item)) {
            EXPECT_TRUE(item->gameObject().activeInHierarchy());
        }
    }
}

TEST_F(AmoebaLifeInPlay, AnAmoebaGrownTooHungryRefusesASecondGameWithABanner) {
    // Without food, the hunger of the next growth (within a day of play) makes some amoeba badly
    // hungry (above 0.7).
    const auto badlyHungry = [] {
        std::vector<AmoebaMaker*> hungry;
        for (AmoebaMaker* amoeba : Amoebas())
            if (amoeba->Monitor()->IsBadHunger()) hungry.push_back(amoeba);
        return hungry;
    };
    for (int hour = 0; hour < 24 && badlyHungry().empty(); ++hour) run.PassTime(3600, 120);
    const std::vector<AmoebaMaker*> hungry = badlyHungry();
    ASSERT_FALSE(hungry.empty());
    EXPECT_FALSE(BannerRaised(Notification::AmoebaTooHungry)) << "no banner before the player asks for play";
    // The player keeps tapping the ball: a badly hungry amoeba may start one game, and another one
    // asked of it within fifteen seconds is refused with the too-hungry banner.
    Enclosure* enclosure = PlaygroundInFront()->GetEnclosure();
    ASSERT_NE(enclosure, nullptr);
    const std::vector<BallItem*> balls = enclosure->GetItemsInEnclosure<BallItem>();
    ASSERT_FALSE(balls.empty()) << "the first enclosure has its ball";
    BallItem& ball = *balls.front();
    bool banner = false;
    for (int tap = 0; tap < 30 && !banner; ++tap) {
        // A hint that has come over the playground meanwhile is hidden first: it may cover the ball.
        if (const std::string hide = game_run::TapOnHintsHide(); !hide.empty()) {
            ASSERT_TRUE(run.Play(hide));
        }
        // So is a banner passing at the foot of the view, where the ball may lie: a tap on the
        // banner opens the store, so the player waits for it to go.
        ASSERT_TRUE(run.FramesUntil([] { return !game_run::BannerShown(); }, 1200));
        ASSERT_TRUE(run.Play(TapOn(ball.transform().position())));
        banner = run.FramesUntil([] { return BannerRaised(Notification::AmoebaTooHungry); }, 20);
    }
    ASSERT_TRUE(banner);
    // "{1} too hungry to play!": the one hungry amoeba's name with " is", or "Amoebas are".
    const std::string expected = hungry.size() == 1 ? hungry.front()->AmoebaName() + " is" : "Amoebas are";
    EXPECT_EQ(BannerExtra(Notification::AmoebaTooHungry), expected);
}

TEST_F(AmoebaLifeInPlay, TwoWeeksAwayLeaveEveryAmoebaBadlyHungry) {
    ComeBackAfter(15.0);
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    // 14.5 inactive days of 30 units fill hunger whatever the amoeba's sensitivity; the monitor
    // marks it bad, which the behaviour manager reads to refuse play.
    for (AmoebaMaker* amoeba : Amoebas()) {
        EXPECT_NEAR(State(*amoeba, "hun"), 1.0f, 1e-4f);
        EXPECT_TRUE(amoeba->Monitor()->IsBadHunger());
    }
}

TEST(AmoebaLifeDisplayCopies, TheIntrosDisplayCopiesHaveTheirMonitorsOff) {
    GameRun run;
    run.Start();
    const auto introAmoebas = [] {
        std::vector<AmoebaMaker*> shown;
        for (AmoebaMaker* amoeba : engine::GameObject::FindObjectsOfType<AmoebaMaker>())
            if (amoeba->isDisplayAmoeba && amoeba->gameObject().activeInHierarchy()) shown.push_back(amoeba);
        return shown;
    };
    ASSERT_TRUE(run.FramesUntil([&] { return !introAmoebas().empty(); }, 600));
    run.Frames(60);
    for (AmoebaMaker* amoeba : introAmoebas()) {
        AmoebaMonitor* monitor = amoeba->gameObject().GetComponent<AmoebaMonitor>();
        ASSERT_NE(monitor, nullptr) << "a display copy is made from the same template";
        EXPECT_FALSE(monitor->enabled());
        EXPECT_EQ(monitor->CoinsAwardedForMoodThisSession(), 0);
        EXPECT_NEAR(State(*amoeba, "drt"), 0.0f, 1e-6f) << "a picture of an amoeba gets no dirtier";
    }
}

TEST(AmoebaLifePond, ThePondsBabiesAndTheVialsDropNoCoinsOrPoo) {
    GameRun run;
    run.Start();
    // The first pond up to both vials filled, then longer in the pond than a coin period.
    auto text = engine::Files::ReadAllText(firstPond);
    ASSERT_TRUE(text.has_value());
    const size_t caught = text->find("shot caught.png");
    ASSERT_NE(caught, std::string::npos);
    ASSERT_TRUE(run.Play(text->substr(0, caught)));
    ASSERT_NE(engine::GameObject::FindObjectOfType<AmoebaPond>(), nullptr);
    run.Frames(45 * 60);
    const std::vector<AmoebaMaker*> babies = engine::GameObject::FindObjectsOfType<AmoebaMaker>();
    ASSERT_FALSE(babies.empty());
    for (AmoebaMaker* baby : babies) {
        AmoebaMonitor* monitor = baby->Monitor();
        ASSERT_NE(monitor, nullptr);
        EXPECT_EQ(monitor->playgroundLink, nullptr) << "the pond is no playground";
        EXPECT_EQ(monitor->CoinsAwardedForMoodThisSession(), 0);
    }
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<CoinItem>().empty());
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<PooItem>().empty());
}

}  // namespace
