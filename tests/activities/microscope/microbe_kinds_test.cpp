// The fourteen kinds of microbe: each is made from its template and comes back unchanged from its
// record; the kinds' own draws; the leech's chain and the hammerhead's folded lobe.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "activities/microscope/flagellum.h"
#include "activities/microscope/microbe_kinds.h"
#include "activities/microscope/microbe_segment.h"
#include "colony_fixture.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"

namespace {

using MicrobeKinds = ColonyFixture;

// These names must match the templates' prefabMicrobeTypeString letter for letter, as Prefab()
// compares them exactly.
const char* const kindNames[] = {"StandardMicrobe",   "TriangleMicrobe", "LongMicrobe", "TwoTailedMicrobe",
                                 "GoofyMicrobe",      "SpiralMicrobe",   "BearMicrobe", "PudgyMicrobe",
                                 "BallMicrobe",       "LeechMicrobe",    "MiniMicrobe", "NoseMicrobe",
                                 "HammerHeadMicrobe", "AntennaMicrobe"};

// The argument true takes in flagella on inactive objects as well.
std::vector<Flagellum*> Flagella(Microbe& microbe) {
    return microbe.gameObject().GetComponentsInChildren<Flagellum>(true);
}

TEST_F(MicrobeKinds, EveryKindIsMadeAnewAndComesBackFromItsRecordUnchanged) {
    MicroscopeScreen& screen = OpenColony();
    for (const char* name : kindNames) {
        SCOPED_TRACE(name);
        Microbe* prefab = Prefab(screen, name);
        ASSERT_NE(prefab, nullptr);
        Microbe* made = screen.CreateAndLoadMicrobe(*prefab, nullptr, engine::Vector2(-60, 0));
        ASSERT_NE(made, nullptr);
        // typeid on the objects compares their exact classes; a dynamic_cast would also accept a
        // class derived from the kind.
        EXPECT_EQ(typeid(*made), typeid(*prefab));
        EXPECT_EQ(made->microbeData->microbeType, name);
        // The config string stores each flagellum under its key. Two with the same key would
        // shrink this set below the number of flagella, and on reading back the later entry would
        // replace the earlier one.
        std::set<std::string> keys;
        for (Flagellum* flagellum : Flagella(*made)) keys.insert(flagellum->flagellumConfigKey);
        EXPECT_EQ(keys.size(), Flagella(*made).size()) << "every flagellum has a key of its own";
        // The key "v" belongs to the entry that opens a config string, as in "v=1;K=...", so a
        // flagellum using it would clash with that entry.
        EXPECT_FALSE(keys.contains("v"));
        EXPECT_FALSE(keys.empty());
        const std::string config = made->CreateConfigString();
        MicrobeData record = *made->microbeData;
        record.hasHatched = true;
        // The first microbe is still alive under its own guid, so the copy of its record gets
        // another.
        record.microbeGuid = engine::Guid::NewGuid();
        Microbe* again = screen.CreateMicrobeFromData(&record, engine::Vector2(60, 0));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(typeid(*again), typeid(*prefab));
        game.Step(3);
        std::string text;
        // AppendConfigString adds to the text it is given, so it starts from an empty one to be
        // comparable with the whole string.
        again->AppendConfigString(text);
        EXPECT_EQ(text, config);
        EXPECT_EQ(again->maxScaleTarget(), made->maxScaleTarget());
        EXPECT_FALSE(again->allSegments.empty());
        // Both microbes leave before the next kind is made, so they do not pile up over the
        // fourteen rounds.
        made->DoImmediateDeath();
        again->DoImmediateDeath();
        game.Step(1);
    }
}

// Draws a kind anew many times on one microbe of it and hands each result to `check`.
template <class Check>
void DrawMany(Microbe& microbe, int times, Check check) {
    for (int i = 0; i < times; ++i) {
        // Without the reset the microbe would still count as made, and CreateNewMicrobe is meant
        // to draw its shape afresh on each turn.
        microbe.hasInitialized = false;
        microbe.CreateNewMicrobe(nullptr);
        check();
    }
}

// A slow tail has an amplitude of 45 to 65 and a fast one 80 to 90. The empty stretch between them
// makes the split at 80 clear, and an amplitude of 70 would fail as a slow tail that is too wide.
TEST_F(MicrobeKinds, FastTailsComeByEachKindsShare) {
    MicroscopeScreen& screen = OpenColony();
    struct Case {
        const char* kind;
        double fastShare;
    } cases[] = {{"StandardMicrobe", 0.33}, {"LongMicrobe", 0.5}, {"TwoTailedMicrobe", 0.33},
                 {"GoofyMicrobe", 0},       {"SpiralMicrobe", 0}, {"BearMicrobe", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Microbe* microbe =
            screen.CreateAndLoadMicrobe(*Prefab(screen, c.kind), nullptr, engine::Vector2(0, 60));
        ASSERT_NE(microbe, nullptr);
        int fast = 0;
        const int times = 600;
        DrawMany(*microbe, times, [&] {
            // The first flagellum stands for the whole draw, so each draw counts once however many
            // tails the kind has.
            const float amplitude = Flagella(*microbe).front()->maxTailAngle;
            if (amplitude >= 80) {
                ++fast;
                EXPECT_LE(amplitude, 90);
            } else {
                EXPECT_GE(amplitude, 45);
                EXPECT_LE(amplitude, 65);
            }
        });
        // Over 600 draws a share of 0.5 strays by about 0.02 as its standard deviation, so 0.06
        // allows roughly three of those.
        EXPECT_NEAR(double(fast) / times, c.fastShare, 0.06);
        microbe->DoImmediateDeath();
    }
}

TEST_F(MicrobeKinds, TailsPushWholeOnlyWhenTheyPointStraightBack) {
    // An angle of 178 counts as straight back and keeps the full push. Angles of 120 and 185, on
    // either side of it, get half, so the range that counts as straight ends less than seven
    // degrees past 178.
    EXPECT_FLOAT_EQ(TailedMicrobe::RearFactor(120), 0.5f);
    EXPECT_FLOAT_EQ(TailedMicrobe::RearFactor(178), 1);
    EXPECT_FLOAT_EQ(TailedMicrobe::RearFactor(185), 0.5f);
    MicroscopeScreen& screen = OpenColony();
    Microbe* spiral =
        screen.CreateAndLoadMicrobe(*Prefab(screen, "SpiralMicrobe"), nullptr, engine::Vector2(0, 60));
    ASSERT_NE(spiral, nullptr);
    DrawMany(*spiral, 50, [&] {
        const Flagellum* back = nullptr;
        const Flagellum* side = nullptr;
        for (const Flagellum* f : Flagella(*spiral)) {
            // The two tails are told apart by their growth angle. The comparison can be exact
            // because both angles are whole numbers, which a float holds without rounding.
            if (f->growthAngle == 178) back = f;
            if (f->growthAngle == 120) side = f;
            EXPECT_FLOAT_EQ(f->flagellumBaseScale, 0.75f);
        }
        // A failed ASSERT leaves only this lambda: it protects the lines below from a null
        // pointer, while the remaining draws still run.
        ASSERT_TRUE(back && side);
        EXPECT_GE(back->forwardForceMultiplier, 300);
        EXPECT_LE(back->forwardForceMultiplier, 500);
        // Both tails share a single draw: a back tail with 400 goes with a side tail of exactly
        // 200, not with a number drawn separately.
        EXPECT_FLOAT_EQ(side->forwardForceMultiplier, back->forwardForceMultiplier * 0.5f);
        EXPECT_EQ(side->startingSegments, back->startingSegments);
    });
}

TEST_F(MicrobeKinds, TheBearsStubIsTwoLongAndTheHammerheadsAntennaeDoNotPush) {
    MicroscopeScreen& screen = OpenColony();
    auto* bear = dynamic_cast<BearMicrobe*>(
        screen.CreateAndLoadMicrobe(*Prefab(screen, "BearMicrobe"), nullptr, engine::Vector2(0, 60)));
    ASSERT_NE(bear, nullptr);
    DrawMany(*bear, 50, [&] {
        const Flagellum* stub = bear->tailStubFlagellum.get();
        ASSERT_NE(stub, nullptr);
        // The stub has a fixed length, while the bear's other flagella are drawn between 2 and 4
        // and may happen to be just as long. That is why it is recognised by its pointer and not
        // by its length.
        EXPECT_EQ(stub->startingSegments, 2);
        EXPECT_GE(stub->tailAngleSpeed, 800);
        EXPECT_LE(stub->tailAngleSpeed, 1000);
        for (const Flagellum* f : Flagella(*bear))
            if (f != stub) {
                EXPECT_GE(f->startingSegments, 2);
                EXPECT_LE(f->startingSegments, 4);
            }
    });
    auto* hammer = dynamic_cast<HammerHeadMicrobe*>(
        screen.CreateAndLoadMicrobe(*Prefab(screen, "HammerHeadMicrobe"), nullptr, engine::Vector2(0, -60)));
    ASSERT_NE(hammer, nullptr);
    std::set<int> tailLengths;
    DrawMany(*hammer, 100, [&] {
        for (const Flagellum* f : Flagella(*hammer)) {
            // Everything that is not the tail is treated as an antenna: short, thin and with a
            // push of exactly zero, so only the tail drives the animal.
            if (f == hammer->tailFlagellum.get()) {
                tailLengths.insert(f->startingSegments);
                EXPECT_GE(f->forwardForceMultiplier, 15000);
                EXPECT_LE(f->forwardForceMultiplier, 25000);
            } else {
                EXPECT_EQ(f->forwardForceMultiplier, 0);
                EXPECT_GE(f->startingSegments, 2);
                EXPECT_LE(f->startingSegments, 4);
                EXPECT_GE(f->segmentRadius, 0.6f);
                EXPECT_LE(f->segmentRadius, 0.8f);
            }
        }
    });
    // Comparing the whole set checks both directions: no length outside 4 to 6 turned up and none
    // of the three is missing. With an even draw, a hundred rounds practically cannot miss one.
    EXPECT_EQ(tailLengths, (std::set<int>{4, 5, 6}));
}

TEST_F(MicrobeKinds, AStretchedLeechIsPulledBackIntoAChainInOneStep) {
    MicroscopeScreen& screen = OpenColony();
    auto* leech = dynamic_cast<LeechMicrobe*>(
        screen.CreateAndLoadMicrobe(*Prefab(screen, "LeechMicrobe"), nullptr, engine::Vector2(0, 0)));
    ASSERT_NE(leech, nullptr);
    leech->BeginBirth();
    game.Step(5);
    // Three segments are the least with which the pull has to pass through a middle one and not
    // just between two neighbours.
    ASSERT_GE(leech->bodySegments.size(), 3u);
    MicrobeSegment& last = *leech->bodySegments.back();
    last.rb()->setPosition(engine::Vector2(last.transform().position()) + engine::Vector2(60, 0));
    // The moved body is synchronised by hand because KeepChainTogether is called directly, with no
    // game step in between.
    engine::Physics2D::SyncTransforms();
    leech->KeepChainTogether();
    for (size_t i = 1; i < leech->bodySegments.size(); ++i) {
        const MicrobeSegment& before = *leech->bodySegments[i - 1];
        const MicrobeSegment& segment = *leech->bodySegments[i];
        // Neighbours may stand apart by the sum of their radii and half a unit: radii of 4 and 3
        // allow 7.5. Only this upper limit is checked, so segments that overlap pass.
        const float gap = before.CurrentWorldRadius() + segment.CurrentWorldRadius() + 0.5f;
        const float d = glm::length(engine::Vector2(segment.transform().position()) -
                                    engine::Vector2(before.transform().position()));
        EXPECT_LE(d, gap + 1e-3f) << i;
    }
}

// A tail grown from a body segment hangs out of it as it was laid down: its first segment half
// sunk into the body segment, each further one touching the one before, so that the chain reaches
// out past the body segment's rim (its joints are soft and it beats, so loosely).
TEST_F(MicrobeKinds, AGrownTailHangsOutOfItsBodySegmentEachSegmentTouchingTheOneBefore) {
    MicroscopeScreen& screen = OpenColony();
    for (const char* name : {"StandardMicrobe", "MiniMicrobe", "LongMicrobe"}) {
        SCOPED_TRACE(name);
        Microbe* microbe = screen.CreateAndLoadMicrobe(*Prefab(screen, name), nullptr, engine::Vector2(0, 0));
        ASSERT_NE(microbe, nullptr);
        microbe->BeginBirth();
        // Six growth cycles: a chain of four segments, three for a short tail.
        microbe->microbeData->growthProgress = 0.6f;
        game.Step(120);
        Flagellum* tail = Flagella(*microbe).front();
        ASSERT_GE(tail->segments.size(), 3u);
        // The flagellum sits on the same object as the body segment it grows from, so that segment
        // is found through the tail.
        const MicrobeSegment* body = tail->GetComponent<MicrobeSegment>();
        ASSERT_NE(body, nullptr);
        const auto apart = [](const MicrobeSegment& a, const MicrobeSegment& b) {
            return glm::length(engine::Vector2(a.transform().position()) -
                               engine::Vector2(b.transform().position()));
        };
        const float bodyRadius = body->CurrentWorldRadius();
        const MicrobeSegment& first = *tail->segments.front();
        // Laid down half sunk, the first segment lies at the body radius less half its own. Half
        // of that distance is demanded here: a body of 10 and a segment of 4 give 0.5 * (10 - 2) =
        // 4.
        EXPECT_GT(apart(*body, first), 0.5f * (bodyRadius - first.CurrentWorldRadius() / 2));
        for (size_t i = 1; i < tail->segments.size(); ++i) {
            const MicrobeSegment& before = *tail->segments[i - 1];
            const MicrobeSegment& segment = *tail->segments[i];
            const float touching = before.CurrentWorldRadius() + segment.CurrentWorldRadius();
            // A quarter of the touching distance is allowed either way, so radii that add up to 6
            // accept anything from 4.5 to 7.5.
            EXPECT_NEAR(apart(before, segment), touching, 0.25f * touching) << i;
        }
        EXPECT_GT(apart(*body, *tail->segments.back()), bodyRadius) << "the tip lies out past the rim";
        // The next kind is made at the same spot, so this microbe has to be gone first.
        microbe->DoImmediateDeath();
        game.Step(1);
    }
}

TEST_F(MicrobeKinds, AHammerheadLobeFoldedOverTheTailIsPutBackBesideIt) {
    MicroscopeScreen& screen = OpenColony();
    auto* hammer = dynamic_cast<HammerHeadMicrobe*>(
        screen.CreateAndLoadMicrobe(*Prefab(screen, "HammerHeadMicrobe"), nullptr, engine::Vector2(0, 0)));
    ASSERT_NE(hammer, nullptr);
    game.Step(3);
    // The repair below places the lobe by the first segment of the tail, so the tail must have
    // begun to grow.
    ASSERT_FALSE(hammer->tailFlagellum->segments.empty());
    EXPECT_EQ(hammer->SideSegmentToFix(), -1) << "the lobes stand well apart as made";
    // The left lobe folded round to lie beside the right one.
    MicrobeSegment& left = *hammer->leftSegment;
    MicrobeSegment& right = *hammer->rightSegment;
    // Three units below the right lobe. Only x and y are taken over on the next line; the left
    // lobe keeps its own depth.
    const engine::Vector3 folded = right.transform().position() + engine::Vector3(0, -3, 0);
    left.transform().setPosition({folded.x, folded.y, left.transform().position().z});
    engine::Physics2D::SyncTransforms();
    // The result is the index of the lobe to move, 0 for the left one, and -1 when nothing needs
    // fixing.
    ASSERT_EQ(hammer->SideSegmentToFix(), 0);
    hammer->CheckAndFixSideSegments();
    const MicrobeSegment& first = *hammer->tailFlagellum->segments.front();
    // The lobe goes to the left of the first tail segment, against that segment's own right axis,
    // so that the two just touch: radii of 5 and 3 put their centres 8 apart.
    const engine::Vector3 expected =
        first.transform().position() -
        first.transform().right() * (first.CurrentWorldRadius() + left.CurrentWorldRadius());
    EXPECT_NEAR(left.transform().position().x, expected.x, 1e-3f);
    EXPECT_NEAR(left.transform().position().y, expected.y, 1e-3f);
}

}  // namespace
