// A toy's freshness in the running game: every five seconds an amoeba's boredom moves by how far
// the toys in its enclosure fall short of the stimulation it finds neutral. Without a toy of the
// table it grows bored at the bare rate; a phone bought in the store and put down
// (tools/input_scripts/toys_3.txt) stimulates as the phone's row says, so the amoeba that calls
// on it grows bored more slowly.
//
// Each measured step is the boredom change of the frame in which the amoeba's exposure updates,
// in frames where no behaviour of the amoeba awards its own units; the expected step is what the
// amoeba's state curve makes of the units that the table's numbers give at the amoeba's states of
// the frame before.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "activities/toys/activity/phone/phone_behavior.h"
#include "activities/toys/activity/phone/phone_item.h"
#include "aim_at_items.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_exposure.h"

namespace {

using game_run::GameRun;

constexpr const char* scriptName = "toys_3.txt";

// A state as the exposure reads it, between 0 and 1.
double Unit(const AmoebaStateDynamics& states, const char* key) {
    return std::clamp(double(states.GetStateValue(key)), 0.0, 1.0);
}

// The boredom units of one exposure update of `seconds` at `states`, for the stimulation
// `stimulation` of the toys present: the neutral level (6, 5) and the slopes (0.5, 0.6) and
// (0.3, 0.25), read at curiosity and half creativity.
double BoredomUnits(const AmoebaStateDynamics& states, double stimulation, double seconds) {
    const double t = (Unit(states, "cur") + 0.5 * Unit(states, "cre")) / 1.5;
    const double neutral = 6 + (5 - 6) * t;
    if (stimulation < neutral) return std::sqrt((neutral - stimulation) * (0.5 + (0.6 - 0.5) * t)) * seconds;
    return -std::sqrt((stimulation - neutral) * (0.3 + (0.25 - 0.3) * t)) * seconds;
}

// A fresh phone's stimulation: its row's most, (1, 2), read at curiosity 1 and friendliness 1.
double FreshPhone(const AmoebaStateDynamics& states) {
    const double t = (Unit(states, "cur") + Unit(states, "fri")) / 2;
    return 1 + (2 - 1) * t;
}

// How far `units` of boredom move it from `states`, by the amoeba's own state curve.
float BoredomStep(const AmoebaStateDynamics& states, double units) {
    AmoebaStateDynamics moved = states;
    moved.AddStateUnits("bor", static_cast<float>(units));
    return moved.GetStateValue("bor") - states.GetStateValue("bor");
}

// One exposure update as the game played it.
struct Update {
    AmoebaStateDynamics before;  // the states at the end of the frame before
    double seconds = 0;          // the time the update covers
    float step = 0;              // how far boredom moved in the update's frame
    bool calling = false;        // the amoeba was on the phone
};

// Each behaviour of the amoeba with the seconds it has gathered towards its next award.
std::vector<std::pair<const BaseBehavior*, float>> Awarding(AmoebaMaker& amoeba) {
    std::vector<std::pair<const BaseBehavior*, float>> gathered;
    if (BehaviorManager* manager = amoeba.behaviorManager())
        for (const BaseBehavior* behavior : manager->mergedBehaviors())
            gathered.emplace_back(behavior, behavior->timeSinceLastAwardUnits);
    return gathered;
}

// The amoeba's next `count` exposure updates whose frames no behaviour's award shares, at most
// `maxFrames` frames.
std::vector<Update> ExposureUpdates(GameRun& run, AmoebaMaker& amoeba, size_t count, int maxFrames) {
    AmoebaExposure* exposure = amoeba.gameObject().GetComponent<AmoebaExposure>();
    std::vector<Update> updates;
    if (!exposure) return updates;
    AmoebaStateDynamics before = *amoeba.stateDynamics;
    float elapsed = exposure->currentElapsed;
    auto awarding = Awarding(amoeba);
    run.FramesUntil(
        [&] {
            const AmoebaStateDynamics& now = *amoeba.stateDynamics;
            const auto nowAwarding = Awarding(amoeba);
            if (exposure->currentElapsed < elapsed) {
                bool awarded = nowAwarding.size() != awarding.size();
                for (size_t i = 0; !awarded && i < awarding.size(); ++i)
                    awarded = awarding[i].second > 0 && nowAwarding[i].second < awarding[i].second;
                if (!awarded) {
                    Update update{before, 0, 0, false};
                    update.seconds = double(
                        elapsed + std::min(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()));
                    update.step = now.GetStateValue("bor") - before.GetStateValue("bor");
                    BehaviorManager* manager = amoeba.behaviorManager();
                    const PhoneBehavior* call =
                        manager ? manager->GetActiveBehavior<PhoneBehavior>() : nullptr;
                    update.calling = call && call->IsRunning();
                    updates.push_back(std::move(update));
                }
            }
            before = now;
            elapsed = exposure->currentElapsed;
            awarding = nowAwarding;
            return updates.size() >= count;
        },
        maxFrames);
    return updates;
}

TEST(ExposureToItems, ABoughtPhoneLowersTheBoredomOfTheAmoebaThatCallsOnItAsItsRowSays) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 200));
    game_run::ScriptSteps steps(scriptName, "");
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- The book and the phone"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 1200));

    // ---- No toy of the table stands in the enclosure yet: boredom grows at the bare rate.
    const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
    ASSERT_FALSE(amoebas.empty());
    for (AmoebaMaker* amoeba : amoebas) {
        AmoebaExposure* exposure = amoeba->gameObject().GetComponent<AmoebaExposure>();
        ASSERT_NE(exposure, nullptr);
        EXPECT_TRUE(exposure->activeExposureData.itemExposureEntries.empty());
    }
    const std::vector<Update> bare = ExposureUpdates(run, *amoebas[0], 2, 20 * 60);
    ASSERT_EQ(bare.size(), 2u);
    for (const Update& update : bare) {
        const float expected = BoredomStep(update.before, BoredomUnits(update.before, 0, update.seconds));
        ASSERT_GT(expected, 0.0f);
        EXPECT_NEAR(update.step, expected, 0.01f * expected);
    }
    game_run::CloseShownHints(run);

    // ---- The phone bought in the store and put down; the bought item's hint hidden.
    ASSERT_TRUE(steps.PlayUpTo(run, "# The book's row"));
    ASSERT_TRUE(steps.SkipTo("# The phone's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Phone"}));
    ASSERT_TRUE(steps.SkipTo("# ---- A page turned"));
    const std::optional<engine::Vector2> back = game_run::PixelOnText("Back");
    ASSERT_TRUE(back) << "the store's Back is not shown";
    ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPixel(back->x, back->y) + "\nwait 3\nup 0\nwait 120\n"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    ASSERT_TRUE(game_run::TapHintButtonWhenSeen(run, "Hide", 60 * 60)) << "the bought item's hint";
    PhoneItem* phone = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (phone = game_run::PlacedItem<PhoneItem>()) != nullptr; }, 300));
    // A notice that came meanwhile (a level reached) is closed: the player sees the phone.
    game_run::CloseShownHints(run);
    EXPECT_TRUE(game_run::Seen(phone->gameObject()));
    // Every amoeba of the enclosure counts the one phone, fresh.
    for (AmoebaMaker* amoeba : amoebas) {
        const auto& entries =
            amoeba->gameObject().GetComponent<AmoebaExposure>()->activeExposureData.itemExposureEntries;
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].sku, "item_phone");
        EXPECT_EQ(entries[0].count, 1);
        EXPECT_LT(entries[0].exposurePosition, 0.01f);
    }

    // ---- A tap on the phone calls the nearest amoeba, which talks on it.
    const engine::Vector2 tap = game_run::PixelOf(phone->transform().position());
    game_run::ScriptSteps phoneSteps(scriptName, "# ---- The phone tapped");
    PhoneBehavior* call = nullptr;
    const auto called = [&] {
        for (AmoebaMaker* amoeba : amoebas)
            if (BehaviorManager* manager = amoeba->behaviorManager())
                if (PhoneBehavior* each = manager->GetActiveBehavior<PhoneBehavior>();
                    each && each->IsRunning())
                    call = each;
        return call != nullptr;
    };
    // A hint or notice over the playground would take the tap: the player closes it first, and
    // taps the phone again where it stands when no amoeba came to it.
    game_run::CloseShownHints(run);
    ASSERT_TRUE(phoneSteps.PlayUpToAimedAt(run, "# The amoeba holds", tap));
    for (int again = 0; again < 3 && !run.FramesUntil(called, 60); ++again) {
        game_run::CloseShownHints(run);
        const engine::Vector2 on = game_run::PixelOnItem(*phone);
        ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPixel(on.x, on.y) + "\nwait 3\nup 0\nwait 60\n"));
    }
    ASSERT_TRUE(run.FramesUntil(called, 60)) << game_run::Doings();
    AmoebaMaker* caller = call->amoebaMaker();
    ASSERT_NE(caller, nullptr);

    // Its boredom moves by the phone's row at each update: less than the bare rate.
    std::vector<Update> stimulated = ExposureUpdates(run, *caller, 4, 40 * 60);
    ASSERT_EQ(stimulated.size(), 4u);
    // An update that shares its frame with the call's award is not one of them: when no update
    // came while the amoeba talked, the player calls it to the phone again and watches on.
    const auto onThePhone = [&] {
        return std::any_of(stimulated.begin(), stimulated.end(), [](const Update& u) { return u.calling; });
    };
    for (int again = 0; again < 3 && !onThePhone(); ++again) {
        game_run::CloseShownHints(run);
        ASSERT_TRUE(
            run.FramesUntil([&] { return phone->IsDisconnected() && phone->NumberInUse() == 0; }, 60 * 30));
        const engine::Vector2 on = game_run::PixelOnItem(*phone);
        ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPixel(on.x, on.y) + "\nwait 3\nup 0\nwait 30\n"));
        const std::vector<Update> more = ExposureUpdates(run, *caller, 4, 40 * 60);
        ASSERT_EQ(more.size(), 4u);
        stimulated.insert(stimulated.end(), more.begin(), more.end());
    }
    EXPECT_TRUE(std::any_of(stimulated.begin(), stimulated.end(), [](const Update& u) { return u.calling; }))
        << "no update came while the amoeba was on the phone";
    for (const Update& update : stimulated) {
        const float expected = BoredomStep(
            update.before, BoredomUnits(update.before, FreshPhone(update.before), update.seconds));
        const float unstimulated = BoredomStep(update.before, BoredomUnits(update.before, 0, update.seconds));
        ASSERT_GT(expected, 0.0f);
        EXPECT_NEAR(update.step, expected, 0.01f * expected);
        EXPECT_LT(update.step, 0.9f * unstimulated);
    }
}

}  // namespace
