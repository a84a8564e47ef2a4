// Genes: the draws of a new amoeba, the derived quantities, the state set points and their
// couplings, and the completion of records on load.

#include "world/amoeba/life/amoeba_genetics.h"

#include "life_fixture.h"

namespace {

using G = AmoebaGenetics;

// Lets tests set single genes and read what AmoebaGenetics derives from them. The reference points
// into the amoeba's own genetics, so a write through genes takes effect at once; it must stay
// declared after amoeba, which it is bound to.
class GeneticsTest : public LifeTest {
protected:
    FakeAmoeba amoeba;
    GeneticsValues& genes = amoeba.genetics.geneticsRawValues;
};

TEST_F(GeneticsTest, DerivedQuantities) {
    G& g = amoeba.genetics;
    genes.speedMultiplier = -0.5f;
    EXPECT_FLOAT_EQ(g.SpeedMultiplier(), 0.85f);
    genes.speedMultiplier = 3;
    EXPECT_FLOAT_EQ(g.SpeedMultiplier(), 1.2f);
    genes.relativeSphereScale = 1.1f;
    EXPECT_FLOAT_EQ(g.SphereRadiusForNumberOfSpheres(4), 1.75f * 1.1f);
    // Size depends on the number of spheres as well as on the gene: ten spheres give 1.3 times the
    // radius of four.
    EXPECT_FLOAT_EQ(g.SphereRadiusForNumberOfSpheres(10), 1.3f * 1.75f * 1.1f);
    genes.bodyStiffness = 0.5f;
    // A single sphere gets frequency 0, and three and nine spheres share one value, so the count
    // stops mattering somewhere up to three.
    EXPECT_EQ(g.AnchorToBodySphereSpringFrequencyForNumberOfSpheres(1), 0);
    EXPECT_FLOAT_EQ(g.AnchorToBodySphereSpringFrequencyForNumberOfSpheres(3), 4.05f);
    EXPECT_FLOAT_EQ(g.AnchorToBodySphereSpringFrequencyForNumberOfSpheres(9), 4.05f);
    genes.numberOfEyes = 1;
    genes.eyeScale = 0.5f;
    genes.relativeEyeSeparation = 0;
    // With a separation gene of 0 the eyes still keep a distance of 0.9 times the eye scale, here
    // 0.45.
    EXPECT_FLOAT_EQ(g.EyeSeparation(), 0.9f * 0.5f);
    EXPECT_FLOAT_EQ(g.TopEyeYPosition(), 0);
    genes.numberOfEyes = 2;
    genes.relativeEyeToNoseDistance = 1;
    EXPECT_FLOAT_EQ(g.EyeXPositionForNumberOfSpheres(2), -0.4f);
    EXPECT_FLOAT_EQ(g.EyeXPositionForNumberOfSpheres(7), -0.4f);
    // On a body of one sphere the eyes sit in the middle, although the nose distance gene is still
    // 1.
    EXPECT_FLOAT_EQ(g.EyeXPositionForNumberOfSpheres(1), 0);
    genes.appendageRigidity = 1;
    EXPECT_FLOAT_EQ(g.MinimumAppendageFrequency(), 2.5f);
    EXPECT_FLOAT_EQ(g.MaximumAppendageFrequency(), 3.5f);
    genes.eyeBlinkRate = 0;
    EXPECT_FLOAT_EQ(g.MinEyeOpenDuration(), 1.0f);
    EXPECT_FLOAT_EQ(g.MaxEyeOpenDuration(), 10.0f);
    EXPECT_EQ(g.RelativeSphereSpacing(), 0);
}

// A draw starts at the default depth and may go deeper, but the result is held between 2 and 5: a
// default of 4 gives 4 or 5, 9 gives 5 and 0 gives 2.
TEST_F(GeneticsTest, AppendageDepthStaysWithinTwoAndFive) {
    genes.defaultAppendageDepth = 4;
    for (int i = 0; i < 400; ++i) {
        const int depth = amoeba.genetics.ObtainRandomAppendageDepth();
        ASSERT_GE(depth, 4);
        ASSERT_LE(depth, 5);
    }
    genes.defaultAppendageDepth = 9;
    EXPECT_EQ(amoeba.genetics.ObtainRandomAppendageDepth(), 5);
    genes.defaultAppendageDepth = 0;
    EXPECT_EQ(amoeba.genetics.ObtainRandomAppendageDepth(), 2);
    genes.defaultAppendageStretch = 0.5f;
    // For stretch the default is the upper bound of the draw.
    for (int i = 0; i < 200; ++i) EXPECT_LE(amoeba.genetics.ObtainRandomAppendageStretch(), 0.5f);
}

TEST_F(GeneticsTest, DrawRangesOverManySeeds) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        // A fixed seed per round makes a failure repeatable; 200 seeds spread the draws over their
        // ranges.
        engine::Random::InitState(seed);
        FakeAmoeba a;
        a.genetics.RandomizeGenetics(a);
        const GeneticsValues& v = a.genetics.geneticsRawValues;
        ASSERT_GE(v.bodyAspectRatio, 1);
        ASSERT_LE(v.bodyAspectRatio, 2.3f);
        ASSERT_GE(v.relativeSphereScale, 0.8f);
        ASSERT_LE(v.relativeSphereScale, 1.25f);
        ASSERT_GE(v.bodyStiffness, 0);
        ASSERT_LE(v.bodyStiffness, 0.5f);
        ASSERT_GE(v.defaultAppendageDepth, 2);
        ASSERT_LE(v.defaultAppendageDepth, 4);
        ASSERT_GE(v.eyeScale, 0.5f);
        ASSERT_LE(v.eyeScale, 0.55f);
        ASSERT_EQ(v.numberOfEyes, 2);
        ASSERT_EQ(v.relativeEyeToNoseDistance, 1);
        ASSERT_EQ(v.relativeEyeSeparation, 0);
        ASSERT_EQ(v.bodyColor.w, 1);
        // Asserted before the entries are read, as the state values sit behind a pointer-like
        // member that can be empty.
        ASSERT_TRUE(v.amoebaStateValues);
        const auto& entries = v.amoebaStateValues->geneticEntries;
        ASSERT_EQ(entries.size(), 10u);
        EXPECT_FLOAT_EQ(entries.at("moo").geneticValue, 1);
        EXPECT_FLOAT_EQ(entries.at("hun").undershoot, 0.25f);
        EXPECT_LE(entries.at("str").undershoot, 0.1f);
        EXPECT_GE(entries.at("str").undershoot, 0.0f);
        EXPECT_LE(entries.at("moo").overshoot, 0.1f);
        const float r = entries.at("fri").geneticValue;
        // The fri set point lifts the floor of this sensitivity: at 0.5 it is 0.6 + 0.2 = 0.8, at
        // 1 it is 1. The 1e-6 here and below absorbs float rounding.
        EXPECT_GE(entries.at("moo").positiveSensitivity, 0.6f + r * 0.4f - 1e-6f);
        // The mean of cur and cre works on boredom in both directions. At c = 0.5 the positive
        // sensitivity is at least 0.8 and the negative one at least 0.7; a higher c raises the
        // first floor and lowers the second.
        const float c = (entries.at("cur").geneticValue + entries.at("cre").geneticValue) / 2;
        EXPECT_GE(entries.at("bor").positiveSensitivity, 0.6f + c * 0.4f - 1e-6f);
        EXPECT_GE(entries.at("bor").negativeSensitivity, 1 - c * 0.6f - 1e-6f);
        // Maps the sphere scale from 0.8..1.25 to 0..1. A scale of 1.025 gives f = 0.5 and a floor
        // of 0.7 for hunger, so the floor falls as the spheres grow.
        const float f = std::clamp((v.relativeSphereScale - 0.8f) / 0.45f, 0.0f, 1.0f);
        EXPECT_GE(entries.at("hun").positiveSensitivity, 1 - f * 0.6f - 1e-6f);
        for (const auto& [key, e] : entries) {
            EXPECT_GE(e.positiveSensitivity, 0) << key;
            EXPECT_LE(e.positiveSensitivity, 1) << key;
        }
    }
}

TEST_F(GeneticsTest, PaletteColoursDeviateWithinTheirBound) {
    // With a single colour in the palette every draw can be compared with the same base: red 0x6F,
    // green 0x83 and blue 0xFF.
    const std::array<uint32_t, 1> palette = {0x6F83FF};
    for (int i = 0; i < 300; ++i) {
        const Float4 c = G::SelectColorWithDeviation(palette, 0.15f);
        ASSERT_NEAR(c.x, 0x6F / 255.0f, 0.15f + 1e-6f);
        ASSERT_NEAR(c.y, 0x83 / 255.0f, 0.15f + 1e-6f);
        ASSERT_LE(c.z, 1.0f);  // 1.0 + deviation is clamped
        ASSERT_GE(c.z, 1.0f - 0.15f - 1e-6f);
        ASSERT_EQ(c.w, 1);
    }
    // A deviation of 0 must give the plain bytes: 0x96 is 150, 0x00 is 0 and 0xF2 is 242, each
    // divided by 255.
    const Float4 exact = G::ColorWithDeviation(0x9600F2, 0);
    EXPECT_FLOAT_EQ(exact.x, 150 / 255.0f);
    EXPECT_FLOAT_EQ(exact.y, 0);
    EXPECT_FLOAT_EQ(exact.z, 242 / 255.0f);
}

TEST_F(GeneticsTest, FreshGenesSaveTheSetPointsAtHigh) {
    amoeba.genetics.RandomizeGenetics(amoeba);
    // RandomizeGenetics saves by itself, and once only, although it also fills in the state
    // entries.
    ASSERT_EQ(uploads.For("genetics.dat").size(), 1u);
    EXPECT_EQ(uploads.For("genetics.dat")[0].priority, UploadPriority::High);
    // Complete entries change nothing and save nothing.
    amoeba.genetics.InitiateAmoebaStateValuesIfRequired(amoeba);
    EXPECT_EQ(uploads.For("genetics.dat").size(), 1u);
    // A missing entry or a sensitivity out of range is a change, saved again.
    genes.amoebaStateValues->geneticEntries.erase("cur");
    genes.amoebaStateValues->geneticEntries["str"].negativeSensitivity = 1.4f;
    amoeba.genetics.InitiateAmoebaStateValuesIfRequired(amoeba);
    EXPECT_EQ(uploads.For("genetics.dat").size(), 2u);
    EXPECT_TRUE(genes.amoebaStateValues->geneticEntries.contains("cur"));
    // The value too high is cut to the limit, not drawn anew: 1.4 becomes exactly 1.
    EXPECT_FLOAT_EQ(genes.amoebaStateValues->geneticEntries["str"].negativeSensitivity, 1);
    EXPECT_TRUE(log.Contains("Changed: str"));
}

TEST_F(GeneticsTest, HungersUndershootIsAlwaysAQuarter) {
    amoeba.genetics.RandomizeGenetics(amoeba);
    genes.amoebaStateValues->geneticEntries["hun"].undershoot = 0.1f;
    // The return value tells whether anything was changed. The second call below returns false, so
    // a repaired set is stable and would not be saved over and over.
    EXPECT_TRUE(genes.amoebaStateValues->RandomizeMissingValues(genes));
    EXPECT_FLOAT_EQ(genes.amoebaStateValues->geneticEntries["hun"].undershoot, 0.25f);
    EXPECT_FALSE(genes.amoebaStateValues->RandomizeMissingValues(genes));
}

TEST_F(GeneticsTest, ARecordWithoutStateEntriesGetsAFullSetOnLoadUnsaved) {
    amoeba.genetics.RandomizeGenetics(amoeba);
    GeneticsValues bare = genes;
    // Only the copy loses its entries; it stands for a stored record that has none.
    bare.amoebaStateValues.reset();
    AmoebaFile::AmoebaRecords records;
    records.guid = amoeba.guid;
    records.genetics = &bare;
    ASSERT_TRUE(AmoebaFile::SaveAmoebaGenetics(records, UploadPriority::Low));
    // Drops the upload of the save above, so the final check speaks for the load alone.
    uploads.entries.clear();
    auto loaded = AmoebaFile::LoadAmoebaGenetics(amoeba.guid);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->amoebaStateValues);
    // The load itself completes the set in the values it returns. Nothing is uploaded, so storing
    // the new entries is left to a later save.
    EXPECT_EQ(loaded->amoebaStateValues->geneticEntries.size(), 10u);
    EXPECT_TRUE(uploads.entries.empty());
}

TEST_F(GeneticsTest, GenderWordsAndTheGenomeText) {
    amoeba.genetics.RandomizeGenetics(amoeba);
    genes.gender = Gender::Male;
    // The flag chooses the capital letter. The overload below takes the gene values directly and
    // needs no amoeba.
    EXPECT_EQ(amoeba.genetics.GetGenderString(true), "Male");
    genes.gender = Gender::Female;
    EXPECT_EQ(G::GetGenderString(genes, false), "female");
    const std::string text = amoeba.genetics.GeneticsString();
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // these words.
    EXPECT_EQ(text.rfind("gender=Female, bodyAspectRatio=", 0), 0u);
    const size_t head = text.find("headPointiness=");
    const size_t body = text.find("bodyColor=");
    const size_t r5 = text.find("random5=");
    EXPECT_LT(head, body);
    EXPECT_LT(body, r5);
    // The text is not a full dump of the genes: tailPointiness is left out.
    EXPECT_EQ(text.find("tailPointiness"), std::string::npos);
}

}  // namespace
