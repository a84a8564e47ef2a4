/*
 * Checks how nests are rebuilt from text, how they take in loose pieces, and how an amoeba builds
 * one. A nest's config string holds unit records parted by semicolons; taking in a piece writes
 * the same format that making a nest reads, so the two are tested against each other. The build
 * tests start the behaviour with or without a chosen piece and follow it from the claim on the
 * piece to sleep on the full nest. Pieces get a game step after they are made, before their units
 * are used.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "care_fixture.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/build_nest_behavior.h"
#include "world/care/poo_item.h"

using engine::Vector3;

namespace {

class NestTest : public care_test::CareTest {};

TEST_F(NestTest, TwoRecordsRebuildTwoUnitsInRecordOrder) {
    AmoebaNestItem& nest =
        MakeNest(Vector3(0, 0, 0), Record("twig", 1.5f, -2, 1, 1.25f, 30) + ";" + Record("leaf", -1, 0.5f));
    ASSERT_EQ(nest.ownedUnits.size(), 2u);
    EXPECT_EQ(nest.numberOfMaterials, 2);
    // Two units are too few to sleep on; the test with seven records shows the place with five.
    EXPECT_FALSE(nest.CanSleepOnNest());
    const engine::Transform& first = nest.ownedUnits[0]->transform();
    EXPECT_EQ(nest.ownedUnits[0]->unitID, "twig");
    EXPECT_FLOAT_EQ(first.localPosition().x, 1.5f);
    // Units are set slightly apart in depth by their order, 0.001 for each: the first at -0.001,
    // the second at -0.002.
    EXPECT_FLOAT_EQ(first.localPosition().z, -0.001f);
    EXPECT_FLOAT_EQ(first.localScale().y, 1.25f);
    EXPECT_NEAR(first.localEulerAngles().z, 30, 1e-3);
    EXPECT_FLOAT_EQ(nest.ownedUnits[1]->transform().localPosition().z, -0.002f);
}

TEST_F(NestTest, BadRecordsAreSkippedAndTheRestRebuilt) {
    struct Case {
        std::string record;
        bool kept;
    };
    // A record has seven fields, so those with six or eight are dropped. So are unknown units,
    // numbers that are not finite, and numbers with letters after them.
    const Case cases[] = {
        {Record("leaf", 1, 1, 1, 1, 0, "0"), true},
        {Record("leaf", 1, 1, 1, 1, 0, "2"), false},
        {Record("moss", 1, 1), false},
        {"1,leaf,NaN,1,1,1,0", false},
        {"1,leaf,1,Infinity,1,1,0", false},
        {"1,leaf,1,1,1,1", false},
        {"1,leaf,1,1,1,1,0,9", false},
        {"1,leaf,1,1x,1,1,0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // The good twig comes after the record under test, so a count of 1 also proves that a bad
        // record does not stop the reading.
        AmoebaNestItem& nest = MakeNest(Vector3(0), c.record + ";" + Record("twig", 0, 0));
        EXPECT_EQ(nest.numberOfMaterials, c.kept ? 2 : 1);
    }
}

TEST_F(NestTest, AtMostFiveUnitsAreRebuiltAndFourAreASleepPlace) {
    std::string text;
    // A separator goes before each record but the first, so the text has no empty record at either
    // end.
    for (int i = 0; i < 7; ++i) text += (i ? ";" : "") + Record("leaf", float(i), 0);
    AmoebaNestItem& nest = MakeNest(Vector3(0), text);
    EXPECT_EQ(nest.numberOfMaterials, 5);
    // Five units fill the nest, so it takes no more material while being ready to sleep on.
    EXPECT_FALSE(nest.CanAcceptMaterial());
    EXPECT_TRUE(nest.CanSleepOnNest());
    AmoebaNestItem& empty = MakeNest(Vector3(30, 0, 0));
    EXPECT_EQ(empty.numberOfMaterials, 0);
    EXPECT_TRUE(empty.ownedUnits.empty());
}

TEST_F(NestTest, AUnitRecordReadsBackExactly) {
    AmoebaNestItem& nest = MakeNest(Vector3(0));
    NestMaterialItem& piece = MakePiece(Vector3(0.1f, 0.3f, 0), "pebble");
    // The piece has its unit after this step, and the scale below is set on that unit.
    game.Step();
    ASSERT_NE(piece.MaterialUnit(), nullptr);
    // One third has no short decimal form, so it comes back unchanged only if the record is
    // written with enough digits for a float.
    piece.MaterialUnit()->transform().setLocalScale(Vector3(1.0f / 3, 0.7f, 1));
    nest.MakePartOfNest(piece);
    const std::string written = nest.ownedInstance->ConfigString();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the prefix.
    EXPECT_EQ(written.rfind("1,pebble,", 0), 0u);
    EXPECT_EQ(written.find(' '), std::string::npos);

    AmoebaNestItem& copy = MakeNest(Vector3(40, 0, 0), written);
    ASSERT_EQ(copy.ownedUnits.size(), 1u);
    // The comparison is exact on purpose; a tolerance would hide digits lost in writing.
    EXPECT_EQ(copy.ownedUnits[0]->transform().localScale().x, 1.0f / 3);
    // Writing the copy's unit again must give the same text, so saving and loading over and over
    // does not let a nest drift.
    EXPECT_EQ(AmoebaNestItem::UnitRecord(*copy.ownedUnits[0]),
              AmoebaNestItem::UnitRecord(*nest.ownedUnits[0]));
}

TEST_F(NestTest, AUnitIDWithACommaOrSemicolonIsRefused) {
    // Commas part the fields of a record and semicolons part the records, so a name containing
    // either could not be read back.
    EXPECT_FALSE(NestMaterialUnits::Register("bad,id", {}));
    EXPECT_FALSE(NestMaterialUnits::Register("bad;id", {}));
    EXPECT_FALSE(NestMaterialUnits::Has("bad,id"));
    EXPECT_TRUE(NestMaterialUnits::Register("moss", {}));
}

TEST_F(NestTest, AFullNestRefusesAPieceAndTheFifthFillsIt) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (i ? ";" : "") + Record("leaf", 0, 0);
    AmoebaNestItem& nest = MakeNest(Vector3(0), text);
    NestMaterialItem& fifth = MakePiece(Vector3(1, 0, 0), "twig");
    NestMaterialItem& sixth = MakePiece(Vector3(2, 0, 0), "twig");
    game.Step();
    // The four units from the text and the piece taken in count towards the same limit of five.
    nest.MakePartOfNest(fifth);
    EXPECT_EQ(nest.numberOfMaterials, 5);
    EXPECT_EQ(nest.ownedUnits.size(), 5u);
    nest.MakePartOfNest(sixth);
    EXPECT_EQ(nest.numberOfMaterials, 5);
    // A refused piece keeps its unit, so it stays a whole piece outside the nest.
    EXPECT_NE(sixth.MaterialUnit(), nullptr);
}

TEST_F(NestTest, APieceWithoutAKnownKindDrawsOneAndAPieceWithNoKindsGoesOnWithout) {
    NestMaterialItem& piece = MakePiece(Vector3(0), "moss-that-is-gone");
    game.Step();
    EXPECT_NE(piece.MaterialUnit(), nullptr);
    // The unknown name must have been replaced in the state info by a kind from the piece's own
    // list, not merely covered by a drawn unit.
    EXPECT_NE(std::find(piece.materialUnits.begin(), piece.materialUnits.end(), piece.stateInfo.unitID),
              piece.materialUnits.end());

    int errors = 0;
    const int token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    engine::GameObject* root =
        engine::Templates::Instantiate(CareItems::NestMaterialTemplate, &enclosure->transform());
    auto* bare = root->GetComponentInChildren<NestMaterialItem>(true);
    // The list is emptied and the state processed by hand before any game step, so the piece has
    // no kind to draw from.
    bare->materialUnits.clear();
    bare->ProcessStateInfo();
    EXPECT_EQ(bare->MaterialUnit(), nullptr);
    EXPECT_GE(errors, 1);
    // The listener holds a reference to the local counter, so it has to be removed before the test
    // returns.
    engine::Log::RemoveListener(token);
}

// Where the head grips a piece: beyond the nearer end of a long box, beyond any face of a square
// one, and towards the amoeba on a round one.
TEST_F(NestTest, TheGripPointFollowsTheKindAndShapeOfTheUnit) {
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    // The controller is paused because the head position is read once and used for all cases,
    // while the game keeps stepping.
    amoeba.amoebaController()->paused = true;
    const Vector3 head = amoeba.amoebaController()->head->transform().position();
    const float h = amoeba.amoebaController()->head->Radius();
    struct Case {
        const char* unit;
        Vector3 offsetFromHead;  // where the piece lies
        Vector3 expectedFromPiece;
    };
    // Twig 1.2 x 6, pebble 3 x 3.2, leaf radius 2.
    const Case cases[] = {
        {"twig", Vector3(-10, 0, 0), Vector3(0, 3 + h, 0)},
        {"pebble", Vector3(-10, 0, 0), Vector3(1.5f + h, 0, 0)},
        {"pebble", Vector3(10, 0, 0), Vector3(-1.5f - h, 0, 0)},
        {"pebble", Vector3(0, -10, 0), Vector3(0, 1.6f + h, 0)},
        {"leaf", Vector3(0, 10, 0), Vector3(0, -2 - h, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        NestMaterialItem& piece = MakePiece(head + c.offsetFromHead, c.unit);
        game.Step();
        // The twig's two ends are equally far from a head straight to its side; lift the head's
        // side a little so that the upper end is nearer.
        if (std::string(c.unit) == "twig")
            piece.transform().setPosition(head + c.offsetFromHead - Vector3(0, 1, 0));
        const Vector3 p = piece.transform().position();
        // The second argument chooses between the grip point in the world and the anchor in the
        // piece's own space.
        const Vector3 grip = piece.PickupTargetPosition(amoeba, false);
        EXPECT_NEAR(grip.x - p.x, c.expectedFromPiece.x, 0.05f);
        EXPECT_NEAR(grip.y - p.y, c.expectedFromPiece.y, 0.05f);
        // The anchor lies one head radius inside the face nearest the head, in the piece's own space.
        const Vector3 anchor = piece.PickupTargetPosition(amoeba, true);
        const float length = std::hypot(c.expectedFromPiece.x, c.expectedFromPiece.y);
        // The expected length is half the size plus h, so taking off 2h leaves half the size minus
        // h. With h = 1 a pebble's 2.5 would become 0.5. The absolute value keeps the anchor on
        // the same side when the head is larger than half the unit.
        const Vector3 inside = c.expectedFromPiece * (std::fabs(length - 2 * h) / length);
        EXPECT_NEAR(anchor.x, inside.x, 0.05f);
        EXPECT_NEAR(anchor.y, inside.y, 0.05f);
        // The piece is destroyed at once, so that it is gone before the next case makes its own.
        engine::DestroyImmediate(piece.container->gameObject());
    }
}

class BuildTest : public care_test::CareTest {
protected:
    // With a null item the behaviour has to find a piece by itself. The behaviour is returned even
    // when it did not start, so callers check IsRunning.
    BuildNestBehavior& StartBuild(AmoebaMaker& amoeba, PlaygroundItem* item) {
        auto& build = Get<BuildNestBehavior>(amoeba);
        RunAlone(Manager(amoeba), build, std::make_shared<BehaviorSessionInfo>(false, item));
        return build;
    }
};

TEST_F(BuildTest, OfTwoPiecesAtEqualDistanceTheEarlierIsFetched) {
    MakeNest(Vector3(0, 30, 0));
    NestMaterialItem& first = MakePiece(Vector3(10, 0, 0), "leaf");
    NestMaterialItem& second = MakePiece(Vector3(-10, 0, 0), "leaf");
    game.Step();
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    amoeba.amoebaController()->paused = true;
    amoeba.CenterAmoebaAtWorldPosition(Vector3(0), false, true);
    game.Step();
    // Equal distances from the head: put the pieces level with it, either side.
    const Vector3 head = amoeba.amoebaController()->head->transform().position();
    first.transform().setPosition(head + Vector3(10, 0, 0));
    second.transform().setPosition(head + Vector3(-10, 0, 0));
    BuildNestBehavior& build = StartBuild(amoeba, nullptr);
    ASSERT_TRUE(build.IsRunning());
    EXPECT_EQ(build.currentMaterial(), &first);
    // Starting the run claims the chosen piece for this amoeba and leaves the other one free.
    EXPECT_TRUE(first.IsInUseByAmoeba(amoeba));
    EXPECT_FALSE(second.IsInUseByAmoeba(amoeba));
}

TEST_F(BuildTest, WithoutANestThatTakesMaterialNothingStarts) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += (i ? ";" : "") + Record("leaf", 0, 0);
    MakeNest(Vector3(0, 30, 0), text);
    NestMaterialItem& piece = MakePiece(Vector3(10, 0, 0), "leaf");
    game.Step();
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    // Even a piece handed over with the session does not start a run when the nest is full, and
    // the piece must not stay claimed.
    BuildNestBehavior& build = StartBuild(amoeba, &piece);
    EXPECT_FALSE(build.IsRunning());
    EXPECT_FALSE(piece.IsInUseByAmoeba(amoeba));
}

TEST_F(BuildTest, TheFifthPieceFillsTheNestAndTheAmoebaGoesToSleepOnIt) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (i ? ";" : "") + Record("leaf", 0, 0);
    AmoebaNestItem& nest = MakeNest(Vector3(0, 30, 0), text);
    NestMaterialItem& piece = MakePiece(Vector3(10, 0, 0), "twig");
    game.Step();
    AmoebaMaker& amoeba = MakeAmoebaWith(1);
    BuildNestBehavior& build = StartBuild(amoeba, &piece);
    ASSERT_TRUE(build.IsRunning());
    // Entering this state directly skips the walk and the pick-up. The nest has the fifth unit as
    // soon as the call returns, before any step.
    build.EnterState(BuildNestBehavior::NestState::DropOnNest);
    EXPECT_EQ(nest.numberOfMaterials, 5);
    // The change from building to sleeping takes place in the steps after the drop, so it cannot
    // be checked earlier.
    game.Step(2);
    EXPECT_FALSE(build.IsRunning());
    EXPECT_TRUE(Manager(amoeba).IsActiveBehaviorOfType<SleepOnNestBehavior>());
    // The sleep must be on the nest just filled, so the builder has to pass it on.
    EXPECT_EQ(Get<SleepOnNestBehavior>(amoeba).Nest(), &nest);
}

TEST_F(BuildTest, TheWeightIsZeroWithoutAnAmoebaNest) {
    // The amoeba is given raised state values so that the missing nest is what brings the weight
    // to zero.
    AmoebaMaker& amoeba = MakeAmoebaWith(1, {{"cur", 1}, {"fri", 1}, {"moo", 1}});
    EXPECT_EQ(Get<BuildNestBehavior>(amoeba).GetSelectionWeight(), 0);
}

}  // namespace

namespace {

TEST_F(NestTest, PooIsKnownByItsClassNotByItsStoreName) {
    auto& poo = engine::GameObject::Create("Poo");
    auto& dropped = engine::GameObject::Create("item_poo");  // a plain item under poo's name
    EXPECT_TRUE(AmoebaNestItem::IsPoo(poo.AddComponent<PooItem>()));
    // The object's name alone does not make it poo: it carries a plain PlaygroundItem.
    EXPECT_FALSE(AmoebaNestItem::IsPoo(dropped.AddComponent<PlaygroundItem>()));
    engine::DestroyImmediate(poo);
    engine::DestroyImmediate(dropped);
}

}  // namespace
