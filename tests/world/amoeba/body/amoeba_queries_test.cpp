/*
 * Checks the answers the maker gives about an amoeba without changing how it lives: formatted
 * sizes, names, records looked up by GUID, angles, centres, overlaps and family links. The pure
 * text and number functions are static and run without a game, mostly as tables of cases. The
 * others use the fixture, which supplies live amoebas and saved records. Much of the weight lies
 * on the edges: missing records, empty lists and cleared bodies must give a defined answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body_test_fixture.h"
#include "engine/physics/physics2d.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_family.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/playground/playground_item.h"

namespace body_test {
namespace {

// One row of the table: mass picks the mass or the distance function, and units says whether the
// suffix is expected in the text.
struct TextCase {
    float value;
    bool mass;
    bool units;
    const char* text;
};

class RealWorldTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(RealWorldTexts, RoundedAndGrouped) {
    const TextCase c = GetParam();
    const std::string text = c.mass ? AmoebaMaker::GetRealWorldMassString(c.value, c.units)
                                    : AmoebaMaker::GetRealWorldDistanceString(c.value, c.units);
    EXPECT_EQ(text, c.text);
}

// Halves round to the even neighbour: 2.5 gives 2 while 3.5 gives 4, and 1234.5 gives 1,234.
// Rounding halves up would fail the first and the last. Thousands are grouped with commas whether
// or not the unit is shown.
INSTANTIATE_TEST_SUITE_P(
    Values, RealWorldTexts,
    ::testing::Values(TextCase{1234.5f, true, true, "1,234 µg"}, TextCase{1234.5f, true, false, "1,234"},
                      TextCase{2.5f, true, true, "2 µg"}, TextCase{3.5f, true, true, "4 µg"},
                      TextCase{1234567.0f, false, false, "1,234,567"}, TextCase{0.0f, false, true, "0 µm"}));

TEST(RealWorld, GameUnitsConvert) {
    // A game unit of distance is 10 µm, so 12.34 becomes 123.4 and is shown as 123. A game unit of
    // mass is 0.8 µg, so 10 becomes 8.
    EXPECT_EQ(AmoebaMaker::GameToRealWorldDistanceString(12.34f, true), "123 µm");
    EXPECT_EQ(AmoebaMaker::GameToRealWorldMassString(10.0f, true), "8 µg");
    EXPECT_FLOAT_EQ(AmoebaMaker::GameToRealWorldMass(2), 1.6f);
    EXPECT_FLOAT_EQ(AmoebaMaker::GameToRealWorldDistance(2), 20);
}

struct NamesCase {
    std::vector<std::string> names;
    bool possessive;
    const char* text;
};

class Names : public ::testing::TestWithParam<NamesCase> {};

TEST_P(Names, Concatenated) {
    const NamesCase& c = GetParam();
    EXPECT_EQ(AmoebaMaker::ConcatenatedNames(c.names, c.possessive), c.text);
}

// Empty names are dropped before joining, so an empty first name leaves "B & C" with no stray
// comma. The possessive goes on the end of the whole list, is a bare apostrophe after a final s,
// and is left off when there are no names.
INSTANTIATE_TEST_SUITE_P(Lists, Names,
                         ::testing::Values(NamesCase{{"A", "B", "C"}, false, "A, B & C"},
                                           NamesCase{{"A", "B"}, false, "A & B"},
                                           NamesCase{{"A"}, false, "A"}, NamesCase{{}, false, ""},
                                           NamesCase{{}, true, ""}, NamesCase{{"", "B", "C"}, false, "B & C"},
                                           NamesCase{{"A", "B"}, true, "A & B's"},
                                           NamesCase{{"Bess"}, true, "Bess'"}));

// The shape is a rectangle with a half circle at each end. For 2 by 5 that is 2 * (5 - 2) = 6 plus
// a circle of radius 1, 3.14159, together 9.14159. The smaller side counts as the width whichever
// comes first, and equal sides leave just the circle.
TEST(Area, OfTwoByFive) {
    EXPECT_NEAR(AmoebaMaker::AreaFromWidthAndLength(2, 5), 9.1415927f, 1e-6f);
    EXPECT_NEAR(AmoebaMaker::AreaFromWidthAndLength(5, 2), 9.1415927f, 1e-6f);
    EXPECT_NEAR(AmoebaMaker::AreaFromWidthAndLength(2, 2), 3.1415927f, 1e-6f);
}

TEST_F(BodyTest, SizesAndAge) {
    AmoebaMaker& maker = MakeAmoeba();
    maker.setAmoebaWidth(2);
    maker.setAmoebaLength(5);
    EXPECT_NEAR(maker.amoebaArea(), 9.1415927f, 1e-6f);
    // Age is judged by the sphere count: 8 is still too young, 9 is the first count that may lay.
    maker.setNumberOfSpheres(8);
    EXPECT_FALSE(maker.IsOldEnoughToLayEgg());
    maker.setNumberOfSpheres(9);
    EXPECT_TRUE(maker.IsOldEnoughToLayEgg());
}

TEST_F(BodyTest, NamesByGuid) {
    const engine::Guid named = SaveBody(1, 1);
    const engine::Guid unnamed = engine::Guid::NewGuid();
    {
        // Traits are saved with no name set. This record exists, unlike the missing one, yet both
        // are called "Amoeba" below.
        TraitsValues blank;
        AmoebaFile::AmoebaRecords records;
        records.guid = unnamed;
        records.traits = &blank;
        AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Low);
    }
    const engine::Guid missing = engine::Guid::NewGuid();
    EXPECT_EQ(AmoebaMaker::GetNameOfAmoeba(named, false), "Saved");
    EXPECT_EQ(AmoebaMaker::GetNameOfAmoeba(named, true), "Saved's");
    EXPECT_EQ(AmoebaMaker::GetNameOfAmoeba(missing, false), "Amoeba");
    EXPECT_EQ(AmoebaMaker::GetNameOfAmoeba(unnamed, false), "Amoeba");
    std::vector<engine::Guid> guids{named, missing, unnamed};
    // The missing GUID is dropped and the unnamed one stays, so two of the three remain. The
    // joined names follow the same rule: "Saved & Amoeba" has no entry for the missing one.
    EXPECT_EQ(AmoebaMaker::ListOfAmoebasWithTraits(guids).size(), 2u);
    // Starts at a value no count can have, so the checks prove that the call wrote it. A null list
    // must also set it, to 0, and not leave the earlier 2.
    int count = -1;
    EXPECT_EQ(AmoebaMaker::GetNamesOfAmoebas(&guids, count, false), "Saved & Amoeba");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(AmoebaMaker::GetNamesOfAmoebas(nullptr, count, false), "");
    EXPECT_EQ(count, 0);
}

// A GUID with no record yields an empty string or the minimum date. The saved body at the end
// shows that the same calls do answer when the record is there.
TEST_F(BodyTest, RecordsThatMustExistGiveEmptyAnswers) {
    const engine::Guid missing = engine::Guid::NewGuid();
    EXPECT_EQ(AmoebaMaker::GetGenderString(missing, true), "");
    EXPECT_EQ(AmoebaMaker::GetDateOfBirth(missing), engine::DateTime::MinValue());
    EXPECT_EQ(AmoebaMaker::GetAgeString(missing, std::nullopt, false), "");
    EXPECT_EQ(AmoebaMaker::GetAmoebaRealWorldMassString(missing, true), "");
    const engine::Guid saved = SaveBody(1, 1);
    EXPECT_EQ(AmoebaMaker::GetGenderString(saved, true), "Female");
    EXPECT_NE(AmoebaMaker::GetDateOfBirth(saved), engine::DateTime::MinValue());
}

TEST_F(BodyTest, InfoStringsStartAfreshEachTime) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaMaker::InfoLines lines = maker.InfoStrings();
    // The range is walked twice on purpose: each begin() has to start again at the first line, and
    // a range that could be used up would leave the second list short.
    std::vector<std::string> first(lines.begin(), lines.end());
    std::vector<std::string> second(lines.begin(), lines.end());
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0].rfind("Age: ", 0), 0u);
    EXPECT_EQ(first[1].rfind("Weight: ", 0), 0u);
    EXPECT_NE(first[1].find(" µg"), std::string::npos);
    EXPECT_EQ(first[2].rfind("Length: ", 0), 0u);
    EXPECT_NE(first[2].find(" µm"), std::string::npos);
    EXPECT_EQ(first[3], "Gender: Female");
}

TEST_F(BodyTest, BodyAxisAngle) {
    AmoebaMaker& lone = MakeAmoeba();
    // One sphere: the head's facing (+x while unturned).
    EXPECT_NEAR(lone.BodyAxisAngle(engine::Vector3(0, 1, 0)), -90.0f, 1e-3f);
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    AmoebaController* c = maker.amoebaController();
    // With more than one sphere the axis points from tail to head, here (10, 0, 0). The opposite
    // sense would swap the signs of the first two results and turn the third into 180.
    c->head->transform().setPosition(engine::Vector3(5, 0, 0));
    c->tail->transform().setPosition(engine::Vector3(-5, 0, 0));
    EXPECT_NEAR(maker.BodyAxisAngle(engine::Vector3(0, 1, 0)), -90.0f, 1e-3f);
    EXPECT_NEAR(maker.BodyAxisAngle(engine::Vector3(0, -1, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(maker.BodyAxisAngle(engine::Vector3(1, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(BodyTest, CentringMovesTheRootAndSyncsThePhysics) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    const engine::Vector3 before = maker.transform().position();
    maker.CenterAmoebaAtWorldPosition(engine::Vector3(20, 10, 7), false, true);
    const engine::Vector3 centre = maker.GetSphereAveragePosition();
    EXPECT_NEAR(centre.x, 20, 1e-3f);
    EXPECT_NEAR(centre.y, 10, 1e-3f);
    // The 7 passed as z is not used: centring works in the plane and the root keeps its depth.
    EXPECT_FLOAT_EQ(maker.transform().position().z, before.z);
    AmoebaSphere* head = maker.bodySpheres.front().get();
    // No step has run since the move, so the rigid body agrees with the transform just because the
    // call synced the physics.
    EXPECT_NEAR(head->rb->position().x, head->transform().position().x, 1e-4f);
}

TEST_F(BodyTest, OverlapCountsOnlyTheAmoebasOwnLayersWithoutTriggers) {
    AmoebaMaker& maker = MakeAmoeba();
    game.Step();
    auto& probe = engine::GameObject::Create("Probe");
    probe.transform().setPosition(maker.bodySpheres.front()->transform().position());
    auto& collider = probe.AddComponent<engine::CircleCollider2D>();
    collider.setRadius(0.5f);
    // Each move of the probe is followed by a sync, so that the overlap query works with the new
    // position without a game step.
    engine::Physics2D::SyncTransforms();
    EXPECT_TRUE(maker.HasAmoebaOverlap(collider));
    probe.transform().setPosition(engine::Vector3(500, 500, 0));
    engine::Physics2D::SyncTransforms();
    EXPECT_FALSE(maker.HasAmoebaOverlap(collider));
}

TEST_F(BodyTest, AveragesOfNothingAreZero) {
    AmoebaMaker& maker = MakeAmoeba();
    // Emptying both lists leaves nothing to average; the centres must then be zero and not the
    // result of a division by zero. The closest distance stays infinite, so it loses any
    // comparison with a real one.
    maker.anchorSpheres.clear();
    maker.bodySpheres.clear();
    EXPECT_EQ(maker.AnchorCenter(), engine::Vector3(0.0f));
    EXPECT_EQ(maker.GetAnchorWorldCenter(), engine::Vector3(0.0f));
    EXPECT_EQ(maker.GetSphereAveragePosition(), engine::Vector3(0.0f));
    EXPECT_TRUE(std::isinf(maker.ClosestDistanceSqr(engine::Vector2(0.0f))));
}

TEST_F(BodyTest, ParentsAndChildrenAmongTheRegisteredAmoebas) {
    AmoebaMaker& parent = MakeAmoeba();
    AmoebaMaker& child = MakeAmoeba();
    AmoebaMaker& stranger = MakeAmoeba();
    // The link is written on both sides by hand, since GetParents reads the child's list and
    // GetChildren the parent's.
    child.family->familyRawValues.parentGUIDs = {parent.guid};
    parent.family->familyRawValues.childGUIDs = {child.guid};
    // The list starts with an unrelated amoeba in it, which shows that the query clears what it is
    // given before filling it.
    std::vector<AmoebaMaker*> found{&stranger};
    child.GetParents(found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &parent);
    parent.GetChildren(found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &child);
    stranger.GetParents(found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(parent.HasChildren());
    EXPECT_FALSE(child.HasChildren());
}

}  // namespace
}  // namespace body_test
