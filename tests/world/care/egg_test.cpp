/*
 * Checks an egg from laying to hatching, together with its nests, its shells and the behaviours of
 * amoebas that lay, warm or carry it. Eggs load their state from a config string, and EggString
 * dates the last update as the test wishes, so hours away need no waiting. EggInNest supplies a
 * nest and egg already in play. ConnectNewItems lets the playground create items and has to be
 * called before a test relies on a laid egg or a bird nest appearing. Timed rules are checked by
 * advancing the game to either side of the limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <typeindex>
#include <utility>
#include <vector>

#include "care_fixture.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/bird_nest_item.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/care_for_egg_behavior.h"
#include "world/care/egg_cracked_item.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/care/lay_egg_behavior.h"
#include "world/care/move_egg_to_nest_behavior.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_placement.h"
#include "world/playground/transient_playground_items.h"

using engine::TimeSpan;
using engine::Vector3;

namespace {

class EggTest : public care_test::CareTest {
protected:
    // The same date is written as laying time and last update. An egg dated 12 hours back thus
    // loads as one that nobody has looked after since it was laid.
    static std::string EggString(const engine::DateTime& last, double progress, double dirt) {
        PlaygroundItem::ConfigDictionary pairs;
        pairs.Set("lay", PlaygroundItem::ConfigStringDate(last));
        pairs.Set("last", PlaygroundItem::ConfigStringDate(last));
        pairs.Set("prog", PlaygroundItem::ConfigStringNumber(progress));
        pairs.Set("dirt", PlaygroundItem::ConfigStringNumber(dirt));
        return PlaygroundItem::CreateConfigString(pairs);
    }
    EggItem& MakeEgg(Vector3 at, const std::string& config) {
        return Make<EggItem>(CareItems::EggTemplate, at, config);
    }
    EggNestItem& MakeEggNest(Vector3 at, const std::string& config = "") {
        return Make<EggNestItem>(CareItems::EggNestTemplate, at, config);
    }
    // An egg lying in its nest in play mode, with the progress and dirt given.
    std::pair<EggNestItem*, EggItem*> EggInNest(double progress, double dirt,
                                                Vector3 at = Vector3(40, 40, 0)) {
        // Both are made at the same spot, well within the nest's reach, and dated now so that no
        // time away is credited. The nest takes the egg during the frames after both are set up
        // for play. These frames also add a trace of dirt, which matters to tests that sit exactly
        // on a limit.
        EggItem& egg = MakeEgg(at, EggString(engine::DateTime::Now(), progress, dirt));
        EggNestItem& nest = MakeEggNest(at);
        game.Step();
        egg.SetupForPlayground();
        nest.SetupForPlayground();
        game.Step(2);
        return {&nest, &egg};
    }
    // The playground adds new items from their templates, with an owned instance, and puts them
    // in play as the placement does: the item then stands outside its container.
    void ConnectNewItems() {
        // Stands for the playground's own way of adding items. An unknown template gives null. The
        // instance is set before the item is put in play, so that its state is loaded by then.
        playground->addAndPlaceNewPlaygroundItem = [this](std::string_view sku,
                                                          Vector3 at) -> PlaygroundItemContainer* {
            engine::GameObject* root = engine::Templates::Instantiate(sku, &enclosure->transform());
            if (!root) return nullptr;
            root->transform().setPosition(at);
            auto* container = root->GetComponent<PlaygroundItemContainer>();
            if (auto* item = root->GetComponentInChildren<PlaygroundItem>(true)) {
                item->SetOwnedInstance(Instance(std::string(sku), ""));
                enclosure->SetIsInEnclosure(true, *item);
                // With a container the setup goes through it, since it is the container that moves
                // the item out into the enclosure. An item without one is set up directly, and the
                // caller then gets null although the item exists.
                if (container)
                    container->SetupForPlayground(&enclosure->transform(), at);
                else
                    item->SetupForPlayground();
            }
            return container;
        };
    }
};

// What an update credits: time since the last update and dirt cleaned off since.
TEST_F(EggTest, ProgressFollowsTimeAwayAndCleaning) {
    const engine::DateTime now = engine::DateTime::Now();
    {
        SCOPED_TRACE("12 hours away: a quarter on, and fully dirty");
        // Progress runs at 1/48 per hour, so 12 hours add 0.25 to the stored 0.1. Dirt would reach
        // 6 at one full measure per 2 hours and is clamped to 1.
        EggItem& egg = MakeEgg(Vector3(0), EggString(now - TimeSpan::FromHours(12), 0.1, 0));
        EXPECT_NEAR(egg.progress, 0.35, 1e-6);
        EXPECT_DOUBLE_EQ(egg.dirtiness, 1);
    }
    {
        SCOPED_TRACE("three days away: at most a day is credited");
        // 72 hours would give 1.5, but the credit stops at 24 hours, which is 24/48 = 0.5.
        EggItem& egg = MakeEgg(Vector3(0), EggString(now - TimeSpan::FromHours(72), 0, 0));
        EXPECT_NEAR(egg.progress, 0.5, 1e-6);
    }
    {
        SCOPED_TRACE("cleaned from full dirt to none");
        EggItem& egg = MakeEgg(Vector3(0), EggString(now, 0.2, 1));
        // Removing a full measure of dirt is worth 0.1 of progress. The update date is now, so the
        // step from 0.2 to 0.3 comes from cleaning alone.
        egg.CleanEgg(1);
        egg.UpdateProgressAndSave(false);
        EXPECT_NEAR(egg.progress, 0.3, 1e-6);
    }
    {
        SCOPED_TRACE("dirt grown more than removed: nothing");
        EggItem& egg = MakeEgg(Vector3(0), EggString(now, 0.2, 0.5));
        egg.CleanEgg(0.1f);
        // IncreaseDirtiness takes seconds, and 7200 of them make an egg fully dirty, so this adds
        // 0.2. Dirt goes 0.5, 0.4, 0.6: it ends above where it began, and the net cleaning that
        // would be credited is less than nothing. Progress must not fall because of it.
        egg.IncreaseDirtiness(0.2 * 7200);
        egg.UpdateProgressAndSave(false);
        EXPECT_NEAR(egg.progress, 0.2, 1e-6);
    }
    {
        SCOPED_TRACE("clock set back: nothing, and the count starts again from then");
        EggItem& egg = MakeEgg(Vector3(0), EggString(now + TimeSpan::FromHours(5), 0.2, 0));
        // A date in the future gives a negative time away, which must not take progress from the
        // egg. The update date is moved back to the present, or the egg would gain nothing for the
        // next five hours.
        EXPECT_NEAR(egg.progress, 0.2, 1e-9);
        EXPECT_LE(egg.lastUpdate, engine::DateTime::Now());
    }
    {
        SCOPED_TRACE("a loaded 1.3 is clamped by the next update");
        EggItem& egg = MakeEgg(Vector3(0), "prog=1.3");
        EXPECT_DOUBLE_EQ(egg.progress, 1);
    }
}

// A clean egg is fully dirty after 2 hours, away or in play.
TEST_F(EggTest, ACleanEggIsFullyDirtyAfterTwoHours) {
    struct Case {
        double hoursAway, dirt;
    };
    // Dirt grows in a straight line, hours / 2, so 1.9 hours give 0.95. The case of 3 hours shows
    // the clamp at 1.
    for (Case c : {Case{0.5, 0.25}, Case{1, 0.5}, Case{1.9, 0.95}, Case{2, 1}, Case{3, 1}}) {
        EggItem& egg =
            MakeEgg(Vector3(0), EggString(engine::DateTime::Now() - TimeSpan::FromHours(c.hoursAway), 0, 0));
        EXPECT_NEAR(egg.dirtiness, c.dirt, 1e-6) << c.hoursAway << " hours away";
    }
    EggItem& egg = MakeEgg(Vector3(0), EggString(engine::DateTime::Now(), 0, 0.5));
    // 36 minutes are 2160 seconds, and 2160 / 7200 = 0.3 on top of 0.5.
    egg.IncreaseDirtiness(36 * 60);
    EXPECT_NEAR(egg.dirtiness, 0.8, 1e-9) << "36 minutes on half dirt";
}

TEST_F(EggTest, AnUnforcedUpdateSavesEveryThirdTime) {
    EggItem& egg = MakeEgg(Vector3(0), EggString(engine::DateTime::Now(), 0.2, 0));
    std::vector<std::string> written;
    for (int i = 0; i < 6; ++i) {
        // Half an hour passes before each update, so the egg's progress differs every time. An
        // unchanged string therefore means that nothing was written. The string changes at the
        // third and sixth updates, indices 2 and 5.
        game.AdvanceDeviceClock(TimeSpan::FromMinutes(30));
        egg.UpdateProgressAndSave(false);
        written.push_back(egg.ownedInstance->ConfigString());
    }
    EXPECT_EQ(written[0], written[1]);
    EXPECT_NE(written[1], written[2]);
    EXPECT_EQ(written[2], written[3]);
    EXPECT_EQ(written[3], written[4]);
    EXPECT_NE(written[4], written[5]);
}

TEST_F(EggTest, UnparsableValuesKeepTheDefaultsAndAreLogged) {
    std::vector<std::string> errors;
    const int token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    // NaN and Infinity are words that many number parsers accept. Here they must be refused, since
    // neither could be compared or clamped into a sensible progress. Dirt given as Infinity falls
    // back to 0 and is not clamped to 1. Each error quotes the whole pair, key and value.
    EggItem& egg = MakeEgg(Vector3(0), "prog=NaN;dirt=Infinity;last=yesterday");
    // The listener refers to the local errors list, so it is removed before the test can end.
    engine::Log::RemoveListener(token);
    EXPECT_DOUBLE_EQ(egg.progress, 0);
    EXPECT_DOUBLE_EQ(egg.dirtiness, 0);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Error parsing progress: prog=NaN"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Error parsing dirtiness: dirt=Infinity"),
              errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Error parsing lastUpdate: last=yesterday"),
              errors.end());
}

TEST_F(EggTest, TheEnginesGeneralDateFormIsReadToo) {
    const engine::DateTime then = engine::DateTime::Now() - TimeSpan::FromHours(6);
    EggItem& egg = MakeEgg(Vector3(0), "last=" + then.ToString() + ";prog=0");
    // Six hours are 6/48 = 0.125. The tolerance of 0.001 equals nearly three minutes of time away,
    // which leaves room for a text form that drops fractions of a second.
    EXPECT_NEAR(egg.progress, 0.125, 1e-3);
}

// An egg rolled a quarter turn, sideways or upwards, still shows an egg's outline: no narrower
// than 3 of the 5 units across that the egg's picture spans, as at rest.
TEST_F(EggTest, ARolledEggKeepsAnEggsOutline) {
    struct Case {
        const char* name;
        Vector3 along;
    };
    for (const Case& c : {Case{"sideways", Vector3(1, 0, 0)}, Case{"upwards", Vector3(0, 1, 0)}}) {
        SCOPED_TRACE(c.name);
        EggItem& egg = MakeEgg(Vector3(0), EggString(engine::DateTime::Now(), 0, 0));
        game.Step();
        engine::MeshRenderer* ball = egg.ballRenderer.get();
        ASSERT_NE(ball, nullptr);
        // A quarter of the way round an egg of radius 2.5.
        egg.transform().setPosition(egg.transform().position() +
                                    c.along * (2.5f * std::numbers::pi_v<float> / 2));
        // Roll takes no arguments and has to work out the turn from how far the egg has moved. A
        // quarter turn is 2.5 * pi / 2, about 3.93 units. The bounds are then checked in both
        // directions, because a ball turned flat side on would look thin in one of them.
        egg.Roll();
        const Vector3 size = ball->bounds().size();
        EXPECT_GT(size.x, 3.0f);
        EXPECT_GT(size.y, 3.0f);
    }
}

TEST_F(EggTest, TheTextureIsRedrawnOnlyPastTheThresholdOrAtTheEnds) {
    EggItem& egg = MakeEgg(Vector3(0), EggString(engine::DateTime::Now(), 0, 0.5));
    egg.RedrawTextureIfRequired(true);
    const int drawn = egg.redrawCount;
    // The difference from the drawn value of 0.5 is 0.005 here and brings no redraw, while 0.511
    // is far enough away. The drawn value is the reference, not the previous call, so slow changes
    // still add up to a redraw.
    egg.dirtiness = 0.505;
    egg.RedrawTextureIfRequired(false);
    EXPECT_EQ(egg.redrawCount, drawn);
    egg.dirtiness = 0.511;
    egg.RedrawTextureIfRequired(false);
    EXPECT_EQ(egg.redrawCount, drawn + 1);
    egg.dirtiness = 0.995;
    egg.RedrawTextureIfRequired(false);
    // From 0.995 to 1 is a change of 0.005, too small by the threshold, yet it is drawn because 1
    // is an end value. The three redraws are those at 0.511, 0.995 and 1.
    egg.dirtiness = 1;
    egg.RedrawTextureIfRequired(false);
    EXPECT_EQ(egg.redrawCount, drawn + 3);
    EXPECT_DOUBLE_EQ(egg.textureDirtiness, 1);
}

// A ready egg in its nest hatches on a tap only when clean enough, free and in the player's own
// playground with room for the newborn.
TEST_F(EggTest, HatchingNeedsItsPreconditions) {
    struct Case {
        const char* name;
        double dirt;
        bool friendMode;
        int amoebas;
        bool hatches;
    };
    // Each case in its own spot: the shells of a hatched egg stay where it lay.
    float x = -60;
    for (const Case& c :
         {Case{"dirt 0.25", 0.25, false, 0, true}, Case{"dirt 0.26", 0.26, false, 0, false},
          Case{"friend mode", 0, true, 0, false}, Case{"three amoebas", 0, false, 3, false}}) {
        SCOPED_TRACE(c.name);
        playground->loadAsFriendAmoebas = c.friendMode;
        playground->amoebas.clear();
        for (int i = 0; i < c.amoebas; ++i) playground->amoebas.emplace_back(&MakeAmoebaWith(1));
        auto [nest, egg] = EggInNest(1, c.dirt, Vector3(x += 30, 40, 0));
        ASSERT_TRUE(egg->eggInNest());
        // The frames run by EggInNest have made the egg slightly dirtier. The dirt is set again so
        // that 0.25 is tested exactly, since the smallest excess would fail the limit.
        egg->dirtiness = c.dirt;
        // Shaking is the player's sign that a tap will hatch the egg, so it has to agree with
        // HatchEgg in each case.
        EXPECT_EQ(egg->IsShaking(), c.hatches);
        EXPECT_EQ(egg->HatchEgg(), c.hatches);
        // Amoebas and items are destroyed at once, with the items' containers, so that nothing
        // left from this case can crowd or touch the next one.
        for (const auto& a : playground->amoebas) engine::DestroyImmediate(a->gameObject());
        playground->amoebas.clear();
        for (PlaygroundItem* item : CareBehavior::ItemsInEnclosure<PlaygroundItem>(enclosure))
            engine::DestroyImmediate(item->container->gameObject());
    }
}

TEST_F(EggTest, AnEggUnderAnAmoebaDoesNotHatch) {
    auto [nest, egg] = EggInNest(1, 0);
    AmoebaMaker& amoeba = MakeAmoebaWith(4);
    amoeba.CenterAmoebaAtWorldPosition(egg->transform().position(), false, true);
    // Pausing the controller keeps the body from wandering off the egg in the two frames that
    // follow. The overlap is asserted before hatching is tried, so the refusal cannot pass for
    // another reason: the egg is otherwise ready, clean and in its nest.
    amoeba.amoebaController()->paused = true;
    game.Step(2);
    ASSERT_TRUE(egg->HasAmoebaOverlap());
    EXPECT_FALSE(egg->HatchEgg());
}

TEST_F(EggTest, AHatchedEggLeavesItsAmoebaTwoShellsAndABirdNest) {
    for (const bool withHidden : {true, false}) {
        SCOPED_TRACE(withHidden);
        ConnectNewItems();
        AmoebaMaker* hidden = nullptr;
        // Cleared so that the second round does not find the amoeba of the first one.
        playground->amoebaForHatching.reset();
        playground->makeHiddenAmoeba = [&](Vector3) -> AmoebaMaker* {
            if (!withHidden) return nullptr;
            hidden = &MakeAmoebaWith(1);
            hidden->gameObject().SetActive(false);
            return hidden;
        };
        auto [nest, egg] = EggInNest(1, 0, Vector3(withHidden ? 40.0f : -40.0f, 40, 0));
        // The playground has already been asked for the newborn when the ready egg lies in its
        // nest, before any tap. In the second round the maker returns null and both sides are
        // null; the egg must still hatch, leaving shells and a bird nest without an amoeba.
        EXPECT_EQ(playground->amoebaForHatching.get(), hidden);
        const Vector3 at = nest->transform().position();
        // The list is copied before hatching, so the halves can be followed whatever the egg does
        // with its own list. The top half comes first.
        std::vector<engine::Ref<EggCrackedItem>> halves = egg->crackedItems;
        ASSERT_EQ(halves.size(), 2u);
        EXPECT_TRUE(halves[0]->IsTop());
        EXPECT_FALSE(halves[1]->IsTop());
        EXPECT_TRUE(egg->HatchEgg());
        EXPECT_EQ(egg->hatchedAmoeba.get(), hidden);
        if (hidden) {
            EXPECT_TRUE(hidden->gameObject().activeSelf());
        }
        game.Step();
        for (const auto& half : halves) {
            ASSERT_NE(half.get(), nullptr);
            EXPECT_TRUE(half->isCracked);
            EXPECT_NE(half->inheritedRenderTexture, nullptr);
        }
        std::vector<BirdNestItem*> birdNests = CareBehavior::ItemsInEnclosure<BirdNestItem>(enclosure);
        ASSERT_FALSE(birdNests.empty());
        BirdNestItem* birdNest = birdNests.back();
        EXPECT_NEAR(birdNest->transform().position().x, at.x, 1e-3);
        EXPECT_TRUE(birdNest->usingAlternateSprite);
        // Removed at the end of each round, together with the shells, so that the next round's
        // search finds its own bird nest.
        for (auto* b : birdNests) engine::DestroyImmediate(b->container->gameObject());
        for (const auto& half : halves)
            if (half.get()) engine::DestroyImmediate(half->container->gameObject());
    }
}

TEST_F(EggTest, TheDetailsScreensReadTheEggThroughItsSource) {
    auto [nest, egg] = EggInNest(0.4, 0.2);
    const EggDetailsSource& source = egg->detailsSource();
    EXPECT_DOUBLE_EQ(source.progress(), egg->progress);
    EXPECT_FLOAT_EQ(source.dirtiness(), float(egg->dirtiness));
    EXPECT_TRUE(source.eggInNest());
    EXPECT_EQ(source.RenderTexture(), egg->RenderTexture());
    // The source was obtained before this change and must show it, so it reads the egg at each
    // call and keeps no values of its own.
    egg->progress = 0.75;
    EXPECT_DOUBLE_EQ(source.progress(), 0.75);

    // A copy of the egg answers for itself, not for the egg it was copied from.
    engine::GameObject& copyObject = engine::Instantiate(egg->gameObject());
    EggItem* copy = copyObject.GetComponent<EggItem>();
    ASSERT_NE(copy, nullptr);
    copy->progress = 0.1;
    EXPECT_DOUBLE_EQ(copy->detailsSource().progress(), 0.1);
    EXPECT_DOUBLE_EQ(source.progress(), 0.75);
    engine::DestroyImmediate(copyObject);
}

TEST_F(EggTest, TheShellsComeFromThePoolAndGoBackToIt) {
    ConnectNewItems();
    // The pool's record for shells. Each half is counted either as active or in inactiveItems, and
    // the test follows the pair through 0 and 2 while waiting, 2 and 0 after hatching, then 1 and
    // 1 once a tapped half has gone back.
    auto* row = coins->GetItemData<EggCrackedItem>();
    ASSERT_NE(row, nullptr);
    auto [nest, egg] = EggInNest(1, 0);
    // Made for the egg, then parked hidden until it hatches.
    ASSERT_EQ(egg->crackedItems.size(), 2u);
    EXPECT_EQ(row->inactiveItems.size(), 2u);
    EXPECT_EQ(row->ActiveCount(), 0);
    std::vector<engine::Ref<EggCrackedItem>> halves = egg->crackedItems;
    ASSERT_TRUE(egg->HatchEgg());
    game.Step();
    EXPECT_EQ(row->ActiveCount(), 2);
    EXPECT_TRUE(row->inactiveItems.empty());
    EXPECT_TRUE(halves[0]->container->gameObject().activeInHierarchy());

    // A tapped half scales out into the pool, ready for the next egg.
    TouchHandler::TouchInfo touch(0, engine::Vector2(0.0f), engine::TouchPhase::Began, nullptr,
                                  TouchHandler::TouchType::PlaygroundItem, nullptr);
    halves[0]->HandleSingleTap(touch);
    EXPECT_TRUE(halves[0]->ScalingOut());
    game.Advance(1);
    EXPECT_EQ(row->ActiveCount(), 1);
    ASSERT_EQ(row->inactiveItems.size(), 1u);
    EXPECT_EQ(row->inactiveItems[0].get(), halves[0]->container.get());
}

// In play the playground's placement controller stands a hatched egg's halves in the enclosure and
// leaves their containers switched off: a container's trigger box left where the egg lay would
// block placement there. Without a placement controller a half stays inside its container, which
// is switched on so that the half shows.
TEST_F(EggTest, TheHatchedShellsLeaveNoSwitchedOnContainerBehindInPlay) {
    ConnectNewItems();
    // The placement is attached before the egg hatches, because it decides where the shells end
    // up. New items are then parented to its transform.
    enclosure->placement =
        &engine::GameObject::Create("Placement", &enclosure->transform()).AddComponent<PlaygroundPlacement>();
    ASSERT_TRUE(enclosure->placement->playgroundMode());
    auto [nest, egg] = EggInNest(1, 0);
    std::vector<engine::Ref<EggCrackedItem>> halves = egg->crackedItems;
    ASSERT_EQ(halves.size(), 2u);
    ASSERT_TRUE(egg->HatchEgg());
    game.Step();
    for (const auto& half : halves) {
        ASSERT_NE(half.get(), nullptr);
        EXPECT_TRUE(half->gameObject().activeInHierarchy());
        EXPECT_TRUE(half->isCracked);
        // A half can be active while its container is switched off only because it no longer hangs
        // below that container in the hierarchy.
        EXPECT_EQ(half->transform().parent(), &enclosure->placement->transform());
        EXPECT_FALSE(half->container->gameObject().activeSelf());
    }
}

TEST_F(EggTest, AShellHandedOutAgainStartsAfreshForItsNewEgg) {
    auto [nest, egg] = EggInNest(0.5, 0);
    EggCrackedItem* top = egg->crackedItems[0].get();
    // Leaves the marks of an earlier hatching on the shell. ResetForEgg has to clear them, or a
    // shell from the pool would appear already cracked and tied to the wrong half. The false
    // passed to it makes this former top half a bottom one.
    top->isCracked = true;
    top->otherCrackedItem = egg->crackedItems[1].get();
    EggItem& other = MakeEgg(Vector3(-40, 0, 0), EggString(engine::DateTime::Now(), 0, 0));
    top->ResetForEgg(&other, false);
    EXPECT_FALSE(top->isCracked);
    EXPECT_EQ(top->otherCrackedItem.get(), nullptr);
    EXPECT_EQ(top->matchEgg.get(), &other);
    EXPECT_FALSE(top->IsTop());
}

class EggNestTest : public EggTest {};

TEST_F(EggNestTest, TheReachIsStrict) {
    EggNestItem& nest = MakeEggNest(Vector3(0));
    EggItem& egg = MakeEgg(Vector3(30, 0, 0), EggString(engine::DateTime::Now(), 0, 0));
    game.Step();
    nest.SetupForPlayground();
    egg.SetupForPlayground();
    ASSERT_EQ(nest.eggItem(), &egg);
    const float reach = nest.Reach();
    // The reach is the sum of two lengths, 1.5 + 2.5 = 4. An egg exactly 4 units away stays
    // outside and one at 3.99 is taken. Being taken is also written to the nest's string as
    // "egg=1".
    EXPECT_FLOAT_EQ(reach, 1.5f + 2.5f);
    egg.transform().setPosition(Vector3(reach, 0, 0));
    nest.TryToPutEggInNest(true);
    EXPECT_FALSE(nest.eggInNest());
    egg.transform().setPosition(Vector3(reach - 0.01f, 0, 0));
    nest.TryToPutEggInNest(true);
    EXPECT_TRUE(nest.eggInNest());
    EXPECT_EQ(nest.ownedInstance->ConfigString(), "egg=1");
}

// With two nests an added egg is one nest's; handing it to the other moves it there.
TEST_F(EggNestTest, AnEggBelongsToOneNestOfTwo) {
    EggItem& egg = MakeEgg(Vector3(40, 0, 0), EggString(engine::DateTime::Now(), 0, 0));
    EggNestItem& first = MakeEggNest(Vector3(-40, 0, 0));
    EggNestItem& second = MakeEggNest(Vector3(40, 0, 0));
    game.Step();
    first.SetupForPlayground();
    second.SetupForPlayground();
    egg.SetupForPlayground();
    game.Step();
    // Which nest gets the egg first is left open; what counts is that exactly one does. The test
    // then picks whichever nest does not have it, so the handover is a real change and the former
    // owner has to let go.
    const int owners = (first.eggItem() == &egg ? 1 : 0) + (second.eggItem() == &egg ? 1 : 0);
    EXPECT_EQ(owners, 1);
    EggNestItem& other = first.eggItem() == &egg ? second : first;
    other.setEggItem(&egg);
    EXPECT_EQ(other.eggItem(), &egg);
    EXPECT_EQ((&other == &first ? second : first).eggItem(), nullptr);
    EXPECT_EQ(egg.owningNest.get(), &other);
}

// A loaded nest takes its egg back after a second and keeps "egg=1" saved meanwhile.
TEST_F(EggNestTest, ALoadedEggIsRetakenAfterASecondAndAQuitMeanwhileLosesNothing) {
    EggItem& egg = MakeEgg(Vector3(0), EggString(engine::DateTime::Now(), 0, 0));
    EggNestItem& nest = MakeEggNest(Vector3(0), "egg=1");
    EXPECT_TRUE(nest.loadedWithEggInNest);
    nest.SetupForPlayground();
    egg.SetupForPlayground();
    game.Step(2);
    // The nest does not hold the egg yet, although both lie at the same spot. It is still out
    // after two frames and 0.5 s, and in after another 0.6 s, which puts the retaking at about one
    // second.
    EXPECT_FALSE(nest.eggInNest());
    game.Advance(0.5);
    EXPECT_FALSE(nest.eggInNest());
    EXPECT_EQ(nest.ownedInstance->ConfigString(), "egg=1");
    game.Advance(0.6);
    EXPECT_TRUE(nest.eggInNest());
    EXPECT_TRUE(egg.eggInNest());
    EXPECT_EQ(nest.ownedInstance->ConfigString(), "egg=1");
}

TEST_F(EggNestTest, ALoadedEggOutOfReachReallyLeaves) {
    EggItem& egg = MakeEgg(Vector3(30, 0, 0), EggString(engine::DateTime::Now(), 0, 0));
    EggNestItem& nest = MakeEggNest(Vector3(0), "egg=1");
    nest.SetupForPlayground();
    egg.SetupForPlayground();
    game.Step(2);
    // The egg is put back 30 units away after the first frames, so its distance is known when the
    // nest looks for it. The nest finds nothing within its reach of 4 and drops "egg=1" from its
    // string, which is now empty.
    egg.transform().setPosition(Vector3(30, 0, 0));
    game.Advance(1.2);
    EXPECT_FALSE(nest.eggInNest());
    EXPECT_EQ(nest.ownedInstance->ConfigString(), "");
}

TEST_F(EggNestTest, TheLampInAFullPlaygroundIsLitWhileNobodySleepsThere) {
    EggNestItem& nest = MakeEggNest(Vector3(0));
    game.Step();
    nest.SetupForPlayground();
    nest.DoLights();
    EXPECT_FALSE(nest.LampLit());
    // With no amoebas in the playground the lamp stayed dark. Three make it full: the nest then
    // serves for sleeping and the lamp can be lit.
    AmoebaMaker* amoebas[3];
    for (auto*& a : amoebas) {
        a = &MakeAmoebaWith(1);
        playground->amoebas.emplace_back(a);
    }
    EXPECT_TRUE(nest.CanSleepOnNest());
    nest.DoLights();
    EXPECT_TRUE(nest.LampLit());
    nest.AddSleeping(*amoebas[0]);
    // The lamp outlasts the arrival of a sleeper by about half a second: lit after 0.4 s, dark
    // after 0.6 s.
    game.Advance(0.4);
    EXPECT_TRUE(nest.LampLit());
    game.Advance(0.2);
    EXPECT_FALSE(nest.LampLit());
    // The help stays closed in a full playground.
    nest.ToggleCanvas();
    EXPECT_FALSE(nest.helpCanvas->activeSelf());
}

TEST_F(EggNestTest, ATapWhileTheCanvasScalesInReversesIt) {
    EggNestItem& nest = MakeEggNest(Vector3(0));
    game.Step();
    nest.ToggleCanvas();
    EXPECT_EQ(nest.canvasScale, EggNestItem::CanvasScale::ScaleIn);
    game.Step();
    EXPECT_TRUE(nest.helpCanvas->activeSelf());
    // The second tap comes one frame into the scaling, when the canvas is already active. It turns
    // the direction round at once. The canvas is switched off when the scaling out is over, and
    // the state then returns to None, ready for the next tap.
    nest.ToggleCanvas();
    EXPECT_EQ(nest.canvasScale, EggNestItem::CanvasScale::ScaleOut);
    game.Advance(1);
    EXPECT_FALSE(nest.helpCanvas->activeSelf());
    EXPECT_EQ(nest.canvasScale, EggNestItem::CanvasScale::None);
}

TEST_F(EggNestTest, TheLayEggDetailsNameAMissingSecondAmoebaAsNone) {
    EggNestItem& nest = MakeEggNest(Vector3(0));
    AmoebaMaker* left = nullptr;
    // Starts out pointing at a real amoeba, so that the null found at the end must have come from
    // the callback. That amoeba is not listed in the playground and so cannot be taken for the
    // second one.
    AmoebaMaker* right = &MakeAmoebaWith(1);
    int calls = 0;
    EggNestItem::showLayEggDetails = [&](AmoebaMaker* l, AmoebaMaker* r) {
        left = l;
        right = r;
        ++calls;
    };
    AmoebaMaker& only = MakeAmoebaWith(1);
    playground->amoebas.emplace_back(&only);
    nest.ShowDetailsScreen();
    // The callback is static and refers to locals of this test, so it is cleared before they go
    // out of scope.
    EggNestItem::showLayEggDetails = nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(left, &only);
    EXPECT_EQ(right, nullptr);
}

class LayAndCareTest : public EggTest {};

TEST_F(LayAndCareTest, PettingIsSummedOverTheStrainsOfARun) {
    EggNestItem& nest = MakeEggNest(Vector3(0, 30, 0));
    game.Step();
    AmoebaMaker& amoeba = MakeAmoebaWith(9);
    auto& lay = Get<LayEggBehavior>(amoeba);
    lay.SetSkillLevel(0.5f);
    RunAlone(Manager(amoeba), lay,
             std::make_shared<BehaviorSessionInfo>(false, static_cast<PlaygroundItem*>(&nest)));
    ASSERT_TRUE(lay.IsRunning());
    TouchHandler::TouchInfo touch(0, engine::Vector2(0.0f), engine::TouchPhase::Began, nullptr,
                                  TouchHandler::TouchType::Amoeba, nullptr);
    // Petting during the approach does not count.
    lay.HandleTouchDown(touch);
    game.Advance(0.5);
    EXPECT_FLOAT_EQ(lay.petDurationDuringStrain, 0);
    // The finger has been down since the approach, and its time starts to count from here. The
    // strain's remaining time is then set to 10 s so that it cannot end while the clock runs.
    lay.StartState(LayEggBehavior::LayState::StrainToLay);
    EXPECT_FALSE(lay.AllowPetting());
    lay.strainRemain = 10;
    game.Advance(0.7);
    lay.HandleTouchUp(touch);
    lay.StartState(LayEggBehavior::LayState::WaitToRedoStrain);
    lay.StartState(LayEggBehavior::LayState::StrainToLay);
    lay.strainRemain = 10;
    lay.HandleTouchDown(touch);
    game.Advance(0.85);
    // 0.7 s in the first strain and 0.85 s in the second make 1.55 s. The pause between them does
    // not reset the sum, and the 0.5 s of the approach are left out.
    EXPECT_NEAR(lay.petDurationDuringStrain, 1.55f, 0.05f);
    EXPECT_TRUE(lay.isPetting);
}

TEST_F(LayAndCareTest, TheEggIsLaidBehindTheTailIntoTheNestAndPushedOutOfTheBody) {
    ConnectNewItems();
    EggNestItem& nest = MakeEggNest(Vector3(0, 30, 0));
    game.Step();
    AmoebaMaker& amoeba = MakeAmoebaWith(9);
    auto& lay = Get<LayEggBehavior>(amoeba);
    RunAlone(Manager(amoeba), lay,
             std::make_shared<BehaviorSessionInfo>(false, static_cast<PlaygroundItem*>(&nest)));
    ASSERT_TRUE(lay.IsRunning());
    AmoebaSphere& tail = *amoeba.amoebaController()->tail;
    // Read before the egg is laid, as the egg is expected where the rear of the tail was at that
    // moment.
    const Vector3 spot = tail.RearPosition();
    lay.StartState(LayEggBehavior::LayState::LayEgg);
    EggItem* egg = lay.layedEgg.get();
    ASSERT_NE(egg, nullptr);
    EXPECT_TRUE(egg->gameObject().activeInHierarchy());
    EXPECT_NEAR(egg->transform().position().x, spot.x, 1e-3f);
    EXPECT_NEAR(egg->transform().position().y, spot.y, 1e-3f);
    EXPECT_EQ(nest.eggItem(), egg);
    EXPECT_EQ(egg->expellingFromAmoeba.get(), &amoeba);
    EXPECT_DOUBLE_EQ(egg->progress, 0);
    EXPECT_DOUBLE_EQ(egg->dirtiness, 0);
    EXPECT_LT((engine::DateTime::Now() - egg->layDate).TotalSeconds(), 1);
    // While that egg exists no second one is laid.
    lay.StartState(LayEggBehavior::LayState::LayEgg);
    EXPECT_EQ(lay.layedEgg.get(), egg);
    EXPECT_EQ(enclosure->CountItemsInEnclosure(EggItem::SKU), 1);
    // Pushed backwards out of the tail with 500 times its mass: 10 units per second more in each
    // physics step of 0.02 s.
    engine::Rigidbody2D* body = egg->rb.get();
    ASSERT_NE(body, nullptr);
    const Vector3 back = amoeba.amoebaController()->TailUnitBackward();
    ASSERT_TRUE(egg->expellingFromAmoeba.get());
    // The dot product takes the part of the egg's speed that points out of the tail. Comparing it
    // before and after one frame singles out the push from any speed the egg had already.
    const float before = glm::dot(body->velocity(), engine::Vector2(back.x, back.y));
    game.Step();
    const float after = glm::dot(body->velocity(), engine::Vector2(back.x, back.y));
    EXPECT_GT(after - before, 5.0f);
    // Pushed out of the body until it no longer touches it, then left alone.
    for (int frame = 0; frame < 240 && egg->expellingFromAmoeba.get(); ++frame) game.Step();
    EXPECT_EQ(egg->expellingFromAmoeba.get(), nullptr);
    const Vector3 at = egg->transform().position();
    EXPECT_FALSE(amoeba.PointInsideAmoeba(engine::Vector2(at.x, at.y)));
}

TEST_F(LayAndCareTest, AnEggInsideABodyIsPutBesideTheNearestSphere) {
    AmoebaMaker& amoeba = MakeAmoebaWith(5);
    AmoebaMaker& single = MakeAmoebaAt(Vector3(60, -40, 0));
    EggItem& egg = MakeEgg(Vector3(-60, -40, 0), EggString(engine::DateTime::Now(), 0, 0));
    game.Step();
    // Outside the body, or by an amoeba of one sphere: nothing moves.
    EXPECT_FALSE(egg.ExcludeFromAmoeba(amoeba, true));
    // The egg now lies at the very centre of the one-sphere amoeba, and still nothing moves: a
    // single sphere encloses no inside for this purpose.
    egg.transform().setPosition(single.bodySpheres.front()->transform().position());
    EXPECT_FALSE(egg.ExcludeFromAmoeba(single, true));
    // Inside: beside the body sphere nearest to it, egg and sphere just touching.
    AmoebaSphere& sphere = *amoeba.bodySpheres[2];
    // A point 70 percent of the way from the anchor centre to the third sphere, which lies inside
    // the outline. The egg keeps its own z, since the test compares positions in the plane only.
    const Vector3 inside = sphere.transform().position() * 0.7f + amoeba.AnchorCenter() * 0.3f;
    egg.transform().setPosition(Vector3(inside.x, inside.y, egg.transform().position().z));
    ASSERT_TRUE(amoeba.PointInsideAmoeba(engine::Vector2(inside.x, inside.y)));
    auto planar = [](const Vector3& a, const Vector3& b) {
        return glm::length(engine::Vector2(a.x - b.x, a.y - b.y));
    };
    // The nearest sphere is searched for and not assumed to be the one used for the mix, because a
    // neighbour could be closer to the mixed point.
    AmoebaSphere* nearest = nullptr;
    for (const auto& ref : amoeba.bodySpheres)
        if (!nearest ||
            planar(ref->transform().position(), inside) < planar(nearest->transform().position(), inside))
            nearest = ref.get();
    const float z = egg.transform().position().z;
    EXPECT_TRUE(egg.ExcludeFromAmoeba(amoeba, true));
    const Vector3 at = egg.transform().position();
    EXPECT_FLOAT_EQ(at.z, z);
    // Touching means that the centres are exactly the two radii apart, so the egg neither overlaps
    // the sphere nor is thrown far from it.
    EXPECT_NEAR(planar(at, nearest->transform().position()), egg.WorldRadius() + nearest->Radius(), 1e-3f);
    EXPECT_FALSE(amoeba.PointInsideAmoeba(engine::Vector2(at.x, at.y)));
    // Its container went with it.
    ASSERT_NE(egg.container.get(), nullptr);
    EXPECT_NEAR(egg.container->transform().position().x, at.x, 1e-3f);
    EXPECT_NEAR(egg.container->transform().position().y, at.y, 1e-3f);
}

TEST_F(LayAndCareTest, ATapSendsTheNearestAmoebaToCareForTheEggOrToCarryItToItsNest) {
    AmoebaMaker& amoeba = MakeAmoebaWith(4);
    EggItem& loose = MakeEgg(Vector3(-30, 0, 0), EggString(engine::DateTime::Now(), 0.2, 0));
    EggNestItem& nest = MakeEggNest(Vector3(40, 40, 0));
    game.Step();
    // The requests a tap adds for the amoeba: what each is and what it is about.
    auto queued = [&](size_t from) {
        std::vector<std::pair<std::type_index, engine::GameObject*>> found;
        const auto& queue = Manager(amoeba).behaviorQueue();
        for (size_t i = from; i < queue.size(); ++i) {
            PlaygroundItem* item = queue[i]->parameters.playgroundItemParam.get();
            found.emplace_back(typeid(*queue[i]->behavior), item ? &item->gameObject() : nullptr);
        }
        return found;
    };
    struct Case {
        const char* name;
        bool nestHoldsIt, inNest;
        std::type_index then;
    };
    const Case cases[] = {{"an egg of no nest", false, false, typeid(CareForEggBehavior)},
                          {"an egg of a nest, lying outside it", true, false, typeid(MoveEggToNestBehavior)},
                          {"an egg lying in its nest", true, true, typeid(CareForEggBehavior)}};
    for (const Case& c : cases) {
        // Passing null takes the egg away from the nest, which gives the first case an egg without
        // an owner. The in-nest flag is set only when the nest holds the egg.
        nest.setEggItem(c.nestHoldsIt ? &loose : nullptr);
        if (c.nestHoldsIt) nest.setEggInNest(c.inNest);
        ASSERT_EQ(loose.owningNest.get() == &nest, c.nestHoldsIt) << c.name;
        Manager(amoeba).EndActiveBehaviors();
        const size_t before = Manager(amoeba).behaviorQueue().size();
        loose.HandleTap();
        const auto requests = queued(before);
        // A tap queues two requests about the same egg, first exploring it and then the case's own
        // behaviour. Carrying is chosen only for an egg that has a nest but lies outside it.
        ASSERT_EQ(requests.size(), 2u) << c.name;
        EXPECT_EQ(requests[0].first, std::type_index(typeid(ExploreItemBehavior))) << c.name;
        EXPECT_EQ(requests[1].first, c.then) << c.name;
        for (const auto& [type, about] : requests) EXPECT_EQ(about, &loose.gameObject()) << c.name;
    }
}

TEST_F(LayAndCareTest, TheSkillGrowsPerSecondAndFasterWhenPetted) {
    EggNestItem& nest = MakeEggNest(Vector3(0, 30, 0));
    game.Step();
    AmoebaMaker& amoeba = MakeAmoebaWith(9);
    auto& lay = Get<LayEggBehavior>(amoeba);
    lay.SetSkillLevel(0);
    RunAlone(Manager(amoeba), lay,
             std::make_shared<BehaviorSessionInfo>(false, static_cast<PlaygroundItem*>(&nest)));
    lay.StartState(LayEggBehavior::LayState::WaitToRedoStrain);
    lay.currentRemain = 100;
    // With no time remaining, the next AdjustSkill makes its one-second step at once. A step adds
    // 1/120. With petting it adds 1.5/120, so the sum after both is 2.5/120, about 0.0208.
    lay.updateSkillRemain = 0;
    lay.AdjustSkill();
    EXPECT_NEAR(lay.SkillLevel(), 1.0f / 120, 1e-4);
    lay.wasPetting = true;
    lay.updateSkillRemain = 0;
    lay.AdjustSkill();
    EXPECT_NEAR(lay.SkillLevel(), 2.5f / 120, 1e-4);
}

TEST_F(LayAndCareTest, NoSecondEggAndNoLayingBelowNineSpheres) {
    MakeEggNest(Vector3(0, 30, 0));
    game.Step();
    AmoebaMaker& small = MakeAmoebaWith(1);
    // Eight spheres against nine, with a nest present for both, so size is what tells the two
    // amoebas apart. Later an egg lying loose, far from the nest, is enough to stop the grown one
    // and bring its weight to 0.
    small.setNumberOfSpheres(8);
    AmoebaMaker& grown = MakeAmoebaWith(1);
    grown.setNumberOfSpheres(9);
    EXPECT_FALSE(Get<LayEggBehavior>(small).CanRunBehavior());
    EXPECT_TRUE(Get<LayEggBehavior>(grown).CanRunBehavior());
    MakeEgg(Vector3(-30, 0, 0), EggString(engine::DateTime::Now(), 0, 0));
    EXPECT_FALSE(Get<LayEggBehavior>(grown).CanRunBehavior());
    EXPECT_EQ(Get<LayEggBehavior>(grown).GetSelectionWeight(), 0);
}

TEST_F(LayAndCareTest, ARandomActionNeverSitsOnAShakingEgg) {
    auto [nest, egg] = EggInNest(1, 0);
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    auto& care = Get<CareForEggBehavior>(amoeba);
    RunAlone(Manager(amoeba), care,
             std::make_shared<BehaviorSessionInfo>(false, static_cast<PlaygroundItem*>(egg)));
    ASSERT_TRUE(care.IsRunning());
    ASSERT_TRUE(care.IsEggCanShake());
    // Tries the picks 0 to 8 on an egg that is ready to hatch. Pick 7 means sitting when the egg
    // is not shaking, as the last check shows, so the loop does pass through a pick that has to be
    // replaced.
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(care.RandomAction(i), CareForEggBehavior::CareState::ApproachToSitOnEgg);
    egg->progress = 0.5;
    EXPECT_EQ(care.RandomAction(7), CareForEggBehavior::CareState::ApproachToSitOnEgg);
}

TEST_F(LayAndCareTest, SittingMakesTheTailHeavyAndTheEndMakesItNatural) {
    auto [nest, egg] = EggInNest(0.5, 0);
    AmoebaMaker& amoeba = MakeAmoebaWith(4);
    auto& care = Get<CareForEggBehavior>(amoeba);
    RunAlone(Manager(amoeba), care,
             std::make_shared<BehaviorSessionInfo>(false, static_cast<PlaygroundItem*>(egg)));
    ASSERT_TRUE(care.IsRunning());
    AmoebaSphere& tail = *amoeba.amoebaController()->tail;
    AmoebaSphere& head = *amoeba.amoebaController()->head;
    care.EnterState(CareForEggBehavior::CareState::SitOnEgg);
    // Twenty times the natural mass holds the tail down on the egg. The head keeps its own mass
    // and can still move about.
    EXPECT_FLOAT_EQ(tail.rb->mass(), tail.NaturalMass() * 20);
    EXPECT_FLOAT_EQ(head.rb->mass(), head.NaturalMass());
    egg->AddIgnoreAmoeba(amoeba);
    care.EndBehavior();
    EXPECT_FLOAT_EQ(tail.rb->mass(), tail.NaturalMass());
    // Ending the behaviour turns the lasting ignore into one that holds until the amoeba has left
    // the egg. Restoring the collision at once would make the two bodies push each other apart
    // while they overlap.
    EXPECT_FALSE(egg->IsIgnoringAmoeba(amoeba));
    EXPECT_TRUE(egg->IsIgnoringAmoebaCollisionsUntilExited(amoeba));
}

TEST_F(LayAndCareTest, TheCareWeightIsThreeTimesTheTableWithAnEgg) {
    AmoebaMaker& lonely = MakeAmoebaWith(1, {{"moo", 1}, {"int", 1}});
    EXPECT_EQ(Get<CareForEggBehavior>(lonely).GetSelectionWeight(), 0);
    MakeEgg(Vector3(-30, 0, 0), EggString(engine::DateTime::Now(), 0, 0));
    AmoebaMaker& amoeba = MakeAmoebaWith(1, {{"moo", 1}, {"int", 1}});
    auto& care = Get<CareForEggBehavior>(amoeba);
    // The qualified call goes past the override and gives the plain table weight for the same
    // amoeba. It is checked to be above 0, since three times nothing would match without proving
    // anything.
    const float table = care.BaseBehavior::GetSelectionWeight();
    EXPECT_GT(table, 0);
    EXPECT_FLOAT_EQ(care.GetSelectionWeight(), 3 * table);
}

TEST_F(LayAndCareTest, TheLooseEggIsPushedWithTheEggsForceAndRadius) {
    auto [nest, inNest] = EggInNest(0.5, 0, Vector3(40, 40, 0));
    EggNestItem& free = MakeEggNest(Vector3(-40, 40, 0));
    EggItem& loose = MakeEgg(Vector3(0, 30, 0), EggString(engine::DateTime::Now(), 0, 0));
    game.Step();
    // A nest set up in the enclosure takes the first egg no other nest has, and a nest without an
    // egg takes one that enters: give the eggs back to their places.
    free.setEggItem(nullptr);
    nest->setEggItem(inNest);
    // Owning the egg and having it lie in the nest are separate facts. Both are set, so that this
    // egg counts as settled and the loose one is left as the egg to move, with the free nest as
    // its goal.
    nest->setEggInNest(true);
    ASSERT_TRUE(inNest->eggInNest());
    AmoebaMaker& amoeba = MakeAmoebaWith(4, {{"moo", 1}, {"int", 1}});
    auto& move = Get<MoveEggToNestBehavior>(amoeba);
    EXPECT_GT(move.GetSelectionWeight(), 0);
    RunAlone(Manager(amoeba), move, std::make_shared<BehaviorSessionInfo>(false, &amoeba.gameObject()));
    ASSERT_TRUE(move.IsRunning());
    EXPECT_EQ(move.currentEgg.get(), &loose);
    EXPECT_EQ(move.currentNest.get(), &free);
    EXPECT_FLOAT_EQ(move.forceToTarget, 200);
    // The radius is the width of the head plus the egg's radius, which leaves the head room to get
    // round the egg and push from the far side.
    EXPECT_FLOAT_EQ(move.movementRadius, 2 * amoeba.amoebaController()->head->Radius() + loose.WorldRadius());
    EXPECT_TRUE(loose.IsInUseByAmoeba(amoeba));
    Manager(amoeba).EndActiveBehaviors();
    // The claim on the egg has to end with the behaviour, or the egg would still count as taken by
    // this amoeba.
    EXPECT_FALSE(loose.IsInUseByAmoeba(amoeba));
}

TEST_F(LayAndCareTest, WithEveryEggInANestNothingIsPushed) {
    EggInNest(0.5, 0);
    AmoebaMaker& amoeba = MakeAmoebaWith(1, {{"moo", 1}, {"int", 1}});
    EXPECT_EQ(Get<MoveEggToNestBehavior>(amoeba).GetSelectionWeight(), 0);
    std::vector<std::string> errors;
    const int token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    auto& move = Get<MoveEggToNestBehavior>(amoeba);
    // RunAlone requests the behaviour although its weight is 0. It has to notice by itself that
    // there is neither an egg nor a nest to use, log both as missing and stop.
    RunAlone(Manager(amoeba), move, std::make_shared<BehaviorSessionInfo>(false, &amoeba.gameObject()));
    engine::Log::RemoveListener(token);
    EXPECT_FALSE(move.IsRunning());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Missing: Egg: <null>, Nest: <null>"), errors.end());
}

}  // namespace
