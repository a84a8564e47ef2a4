/*
 * Draws an amoeba's genes, saves them through its life records, and turns them into the sizes,
 * spacings, frequencies and durations its body uses. All instance methods share geneticsRawValues:
 * RandomizeGenetics fills it and rebuilds the state set points, and the derived getters read it on
 * each call, caching nothing. The getters apply the genes mostly as linear blends, and the
 * ObtainRandom methods scatter a fresh draw around a gene, so repeated calls can differ. The eye
 * getters build on one another, from radius to separation to column height to position.
 */
#include "world/amoeba/life/amoeba_genetics.h"

#include <algorithm>
#include <cmath>

#include "base/shell/constants/global_strings.h"
#include "base/ui/helpers/random_number.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/life_records.h"

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Uniform(float a, float b) {
    return engine::Random::Range(a, b);
}

// The record is handed over by address, so what gets written is the values passed in, and they
// must stay alive until the save returns.
bool SaveGenetics(const AmoebaLifeLink& amoeba, const GeneticsValues& values) {
    AmoebaFile::AmoebaRecords records = LifeRecords(amoeba);
    records.genetics = &values;
    return AmoebaFile::SaveAmoebaGenetics(records, UploadPriority::High);
}

}  // namespace

// The result indexes the palette array directly, so it must stay below count. Being defined here,
// it lets the header's template pick a colour without including the random number header.
int AmoebaGenetics::PickIndex(int count) {
    return engine::Random::Range(0, count);
}

// The shifts leave higher channels in place, and the 0xFF mask in the lambda drops them. For
// 0x00B5B6 and a deviation of 0.15, blue is 182 / 255 = 0.714 and a draw of 0.1 makes it 0.814,
// while red starts at 0 and a draw of -0.1 is clamped back to 0.
Float4 AmoebaGenetics::ColorWithDeviation(uint32_t rgb, float maxDeviation) {
    auto channel = [maxDeviation](uint32_t bits) {
        return Clamp01(static_cast<float>(bits & 0xFF) / 255.0f + Uniform(-maxDeviation, maxDeviation));
    };
    // Separate statements fix the order of the draws as red, green, blue; as constructor arguments
    // their order would be unspecified.
    const float r = channel(rgb >> 16);
    const float g = channel(rgb >> 8);
    const float b = channel(rgb);
    return Float4(r, g, b, 1);
}

void AmoebaGenetics::RandomizeGenetics(AmoebaLifeLink& amoeba) {
    GeneticsValues& g = geneticsRawValues;
    g.gender = engine::Random::Range(0, 2) == 0 ? Gender::Female : Gender::Male;
    g.bodyAspectRatio = Uniform(1, 2.3f);
    g.anchorSpacing = Uniform(0.2f, 0.26f);
    g.naturalGrowthRate = Uniform(0, 1);
    g.speedMultiplier = Uniform(0, 1);
    g.relativeSphereScale = Uniform(0.8f, 1.25f);
    g.lumberingMovementsFactor = Uniform(0, 1);
    g.eyeScale = Uniform(0.5f, 0.55f);
    g.eyeBlinkRate = Uniform(0, 1);
    g.eyePupilRadius = Uniform(0.15f, 0.3f);
    // Equal bounds pin this gene to 0, so EyeSeparation returns its minimum.
    g.relativeEyeSeparation = Uniform(0, 0);
    g.eyelidDarknessFactor = Uniform(0.8f, 0.9f);
    // Pinned to 1, which makes EyeXPositionForNumberOfSpheres return its fixed offset and ignore
    // the edge of the body.
    g.relativeEyeToNoseDistance = Uniform(1, 1);
    g.undulationFactor = Uniform(0, 1);
    const float r = Uniform(0, 1);
    // Squaring favours soft bodies: the result lies in 0 to 0.5, and a middle draw of 0.5 gives
    // only 0.125.
    g.bodyStiffness = 0.5f * r * r;
    g.appendageProbability = Uniform(0.1f, 0.55f);
    g.defaultAppendageDepth = engine::Random::Range(2, 5);
    g.defaultAppendageStretch = Uniform(0.3f, 0.5f);
    g.defaultAppendageScaleFactor = Uniform(0.5f, 0.6f);
    g.appendageRigidity = Uniform(minAppendageRigidity, maxAppendageRigidity);
    g.headPointiness = 0;
    g.tailPointiness = 0;
    g.pudginess = Uniform(0, 1);
    g.overeater = Uniform(0, 1);
    g.random1 = Uniform(0, 1);
    g.random2 = Uniform(0, 1);
    g.random3 = Uniform(0, 1);
    g.random4 = Uniform(0, 1);
    g.random5 = Uniform(0, 1);
    // Dropping the old set points forces the creation branch in the next call; otherwise a second
    // randomization would keep those made for the previous genes.
    g.amoebaStateValues.reset();
    InitiateAmoebaStateValuesIfRequired(amoeba);
    g.numberOfEyes = 2;
    g.bodyColor = SelectColorWithDeviation(allowableBodyColors, maxBodyColorDeviation);
    g.eyePupilColor = SelectColorWithDeviation(allowableEyePupilColors, maxEyePupilColorDeviation);
}

void AmoebaGenetics::InitiateAmoebaStateValuesIfRequired(AmoebaLifeLink& amoeba) {
    GeneticsValues& g = geneticsRawValues;
    if (!g.amoebaStateValues) {
        g.amoebaStateValues = AmoebaStateGeneticValues::Create(g, amoeba.AmoebaGUID());
        SaveGenetics(amoeba, g);
        return;
    }
    // Existing set points are kept and only gaps are filled. The result decides about the save, so
    // a complete record causes no write.
    if (g.amoebaStateValues->RandomizeMissingValues(g)) SaveGenetics(amoeba, g);
}

float AmoebaGenetics::SpeedMultiplier() const {
    // Maps the gene to 0.85 to 1.2, so 0.5 gives 1.025. The clamp keeps a stored gene outside 0 to
    // 1 from leaving that range.
    return 0.85f + 0.35f * Clamp01(geneticsRawValues.speedMultiplier);
}

float AmoebaGenetics::SphereRadiusForNumberOfSpheres(int n) const {
    // Up to four spheres share one radius, and each further sphere adds 5 percent. With a scale
    // gene of 1, ten spheres give 1.75 * (1 + 0.05 * 6) = 2.275.
    return geneticsRawValues.relativeSphereScale * defaultSphereScale *
           (1 + increaseRadiusPerSphere *
                    static_cast<float>(std::max(0, n - defaultSphereScaleForNumberOfSpheres)));
}

float AmoebaGenetics::RelativeSphereSpacing() const {
    return minRelativeSphereSpacing;
}

float AmoebaGenetics::MinimumAppendageFrequency() const {
    // Rigidity 0.5 gives 2.35 here and 3.35 in MaximumAppendageFrequency. Both limits rise by 0.3
    // over the gene's range, so the band stays 1 wide.
    return minFrequencyForLeastRigidity +
           (minFrequencyForMostRigidity - minFrequencyForLeastRigidity) * geneticsRawValues.appendageRigidity;
}

float AmoebaGenetics::MaximumAppendageFrequency() const {
    return maxFrequencyForLeastRigidity +
           (maxFrequencyForMostRigidity - maxFrequencyForLeastRigidity) * geneticsRawValues.appendageRigidity;
}

float AmoebaGenetics::appendageRigidityFrac() const {
    // The two rigidity limits must differ, or this divides by zero. With 0 and 1 the fraction
    // equals the gene.
    return (geneticsRawValues.appendageRigidity - minAppendageRigidity) /
           (maxAppendageRigidity - minAppendageRigidity);
}

float AmoebaGenetics::ObtainRandomAppendageStretch() const {
    // The limits match the range the gene is drawn from, so a gene near 0.3 or 0.5 often lands
    // exactly on the limit.
    return std::clamp(
        RandomNumber::RandomGaussian(geneticsRawValues.defaultAppendageStretch, appendageStretchStdDev), 0.3f,
        0.5f);
}

float AmoebaGenetics::ObtainRandomAppendageScaleFactor() const {
    return std::clamp(RandomNumber::RandomGaussian(geneticsRawValues.defaultAppendageScaleFactor,
                                                   appendageScaleFactorStdDev),
                      0.5f, 0.6f);
}

int AmoebaGenetics::ObtainRandomAppendageDepth() const {
    const float draw = RandomNumber::RandomGaussian(
        static_cast<float>(geneticsRawValues.defaultAppendageDepth), appendageDepthStdDev);
    // With a deviation of 0.125, rounding nearly always returns the gene itself: for gene 3, a
    // draw of 3.2 stays 3 and only 3.5 or more gives 4.
    return std::clamp(static_cast<int>(std::lround(draw)), 2, 5);
}

// Finds the lower and upper frequency for the sphere count, then lets bodyStiffness choose between
// them. A single sphere skips this and gets 0.
float AmoebaGenetics::AnchorToBodySphereSpringFrequencyForNumberOfSpheres(int n) const {
    if (n == 1) return oneSphereBodySpringJointFrequency;
    float lower, upper;
    auto lerpBand = [n](int countA, int countB, float a, float b) {
        // The clamp holds the end values outside a band, so more than 12 spheres count as 12.
        // Between 1 and 5, three spheres give t = 0.5.
        const float t =
            std::clamp(static_cast<float>(n - countA) / static_cast<float>(countB - countA), 0.0f, 1.0f);
        return a + (b - a) * t;
    };
    if (n <= countBodySpringJointFrequency2) {
        lower = lerpBand(countBodySpringJointFrequency1, countBodySpringJointFrequency2,
                         minBodySpringJointFrequency1, minBodySpringJointFrequency2);
        upper = lerpBand(countBodySpringJointFrequency1, countBodySpringJointFrequency2,
                         maxBodySpringJointFrequency1, maxBodySpringJointFrequency2);
    } else {
        lower = lerpBand(countBodySpringJointFrequency2, countBodySpringJointFrequency3,
                         minBodySpringJointFrequency2, minBodySpringJointFrequency3);
        upper = lerpBand(countBodySpringJointFrequency2, countBodySpringJointFrequency3,
                         maxBodySpringJointFrequency2, maxBodySpringJointFrequency3);
    }
    // The band limits are currently 0.1 and 8 at every count, so only stiffness matters: 0.125
    // gives 0.1 + 7.9 * 0.125 = 1.0875.
    return lower + (upper - lower) * geneticsRawValues.bodyStiffness;
}

float AmoebaGenetics::MinEyeOpenDuration() const {
    // A blink rate of 0.5 gives 0.55 here and 6.5 in MaxEyeOpenDuration; for rates from 0 to 1 the
    // minimum stays below the maximum.
    return 0.1f + 0.9f * (1 - geneticsRawValues.eyeBlinkRate);
}

float AmoebaGenetics::MaxEyeOpenDuration() const {
    return 3 + 7 * (1 - geneticsRawValues.eyeBlinkRate);
}

float AmoebaGenetics::EyeRadius() const {
    return geneticsRawValues.eyeScale / 2;
}

float AmoebaGenetics::EyeSeparation() const {
    const float b = minEyeSeparationOfRadius * EyeRadius();
    const int eyes = geneticsRawValues.numberOfEyes;
    // The check avoids dividing by zero for a single eye. For two eyes of scale 0.5, b is 1.8 *
    // 0.25 = 0.45 and a is 0.5, and the gene blends from b to a.
    const float a = eyes > 1 ? (1 - geneticsRawValues.eyeScale) / static_cast<float>(eyes - 1) : 0.0f;
    return b + (a - b) * geneticsRawValues.relativeEyeSeparation;
}

float AmoebaGenetics::EyesTotalHeight() const {
    return EyeSeparation() * static_cast<float>(geneticsRawValues.numberOfEyes - 1);
}

float AmoebaGenetics::TopEyeYPosition() const {
    // The eye column is centred on 0, so two eyes 0.45 apart put the top one at 0.225.
    return EyesTotalHeight() / 2;
}

float AmoebaGenetics::EyeXPositionForNumberOfSpheres(int n) const {
    const float d = n >= 2 ? -0.4f : 0.0f;
    const float h = EyesTotalHeight() / 2;
    const float r = 0.5f - EyeRadius() - eyeToEdgePadding;
    // Finds how far forward an eye at height h can sit within a circle of radius r, measured from
    // a body radius of 0.5. With eye scale 0.5, r is 0.17 and h is 0.225, so the check avoids the
    // root of a negative number and gives 0.
    const float c = h < r ? std::sqrt(r * r - h * h) : 0.0f;
    return d + (c - d) * (1 - geneticsRawValues.relativeEyeToNoseDistance);
}

std::string AmoebaGenetics::GetGenderString(bool capitalized) const {
    return GetGenderString(geneticsRawValues, capitalized);
}

std::string AmoebaGenetics::GetGenderString(const GeneticsValues& values, bool capitalized) {
    // Any value other than Male yields the female text.
    if (values.gender == Gender::Male)
        return std::string(capitalized ? GlobalStrings::MaleCapitalized : GlobalStrings::Male);
    return std::string(capitalized ? GlobalStrings::FemaleCapitalized : GlobalStrings::Female);
}

std::string AmoebaGenetics::GeneticsString() const {
    const GeneticsValues& g = geneticsRawValues;
    std::string text;
    auto item = [&text](std::string_view name, const std::string& value) {
        // Every item, the last included, ends with a comma and a space.
        text += std::string(name) + "=" + value + ", ";
    };
    auto number = [](float v) { return engine::StringFormat("{0}", v); };
    auto color = [](const Float4& c) {
        return engine::StringFormat("RGBA({0}, {1}, {2}, {3})", c.x, c.y, c.z, c.w);
    };
    item("gender", g.gender == Gender::Male ? "Male" : "Female");
    item("bodyAspectRatio", number(g.bodyAspectRatio));
    item("anchorSpacing", number(g.anchorSpacing));
    item("naturalGrowthRate", number(g.naturalGrowthRate));
    item("speedMultiplier", number(g.speedMultiplier));
    item("relativeSphereScale", number(g.relativeSphereScale));
    item("lumberingMovementsFactor", number(g.lumberingMovementsFactor));
    item("eyeScale", number(g.eyeScale));
    item("eyeBlinkRate", number(g.eyeBlinkRate));
    item("eyePupilRadius", number(g.eyePupilRadius));
    item("relativeEyeSeparation", number(g.relativeEyeSeparation));
    item("eyelidDarknessFactor", number(g.eyelidDarknessFactor));
    item("numberOfEyes", engine::StringFormat("{0}", g.numberOfEyes));
    item("relativeEyeToNoseDistance", number(g.relativeEyeToNoseDistance));
    item("undulationFactor", number(g.undulationFactor));
    item("bodyStiffness", number(g.bodyStiffness));
    item("appendageProbability", number(g.appendageProbability));
    item("defaultAppendageDepth", engine::StringFormat("{0}", g.defaultAppendageDepth));
    item("defaultAppendageStretch", number(g.defaultAppendageStretch));
    item("defaultAppendageScaleFactor", number(g.defaultAppendageScaleFactor));
    item("appendageRigidity", number(g.appendageRigidity));
    item("headPointiness", number(g.headPointiness));
    item("bodyColor", color(g.bodyColor));
    item("eyePupilColor", color(g.eyePupilColor));
    item("random1", number(g.random1));
    item("random2", number(g.random2));
    item("random3", number(g.random3));
    item("random4", number(g.random4));
    item("random5", number(g.random5));
    return text;
}
