/*
 * Holds one amoeba's genes as plain values and passes them to a visitor under fixed names. The
 * gender enum comes with free functions that turn it into text and back. The state set points are
 * optional and Sanitize is there to supply them after a load, so code that runs before it has to
 * allow for their absence.
 */
#pragma once
// An amoeba's genes, drawn once at birth; saved per amoeba as genetics.dat.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/geometry/float4.h"
#include "base/records/amoeba_state_genetic_values.h"
#include "engine/core/guid.h"

enum class Gender { Female = 0, Male = 1 };
// Only the argument's type matters: it picks the overload for this enum, and the value is ignored.
constexpr std::string_view RecordEnumName(Gender) {
    return "AmoebaGenetics+Gender";
}
// A value outside the two gives an empty string, which RecordEnumFromName refuses, so such a value
// does not survive a round trip through text.
constexpr std::string_view RecordEnumValueName(Gender gender) {
    return gender == Gender::Female ? "Female" : gender == Gender::Male ? "Male" : "";
}
// Matches the exact spelling, so "female" returns false. On false, gender keeps the value it had,
// so the caller has to check the result.
constexpr bool RecordEnumFromName(std::string_view name, Gender& gender) {
    if (name == "Female")
        gender = Gender::Female;
    else if (name == "Male")
        gender = Gender::Male;
    else
        return false;
    return true;
}

struct GeneticsValues {
    static constexpr std::string_view RecordClassName = "AmoebaGenetics+GeneticsValues";

    int32_t versionCode = 1;
    Gender gender = Gender::Female;
    // The zeros from here on are placeholders: a default-constructed record has no eyes and a body
    // aspect ratio of 0 until its values are drawn or read.
    float bodyAspectRatio = 0;
    float anchorSpacing = 0;
    float naturalGrowthRate = 0;
    float speedMultiplier = 0;
    float relativeSphereScale = 0;
    float lumberingMovementsFactor = 0;
    float eyeScale = 0;
    float eyeBlinkRate = 0;
    float eyePupilRadius = 0;
    float relativeEyeSeparation = 0;
    float eyelidDarknessFactor = 0;
    int32_t numberOfEyes = 0;
    float relativeEyeToNoseDistance = 0;
    float undulationFactor = 0;
    float bodyStiffness = 0;
    float appendageProbability = 0;
    int32_t defaultAppendageDepth = 0;
    float defaultAppendageStretch = 0;
    float defaultAppendageScaleFactor = 0;
    float appendageRigidity = 0;
    float headPointiness = 0;
    float tailPointiness = 0;
    float pudginess = 0;
    float overeater = 0;
    float random1 = 0;
    float random2 = 0;
    float random3 = 0;
    float random4 = 0;
    float random5 = 0;
    Float4 bodyColor;
    Float4 eyePupilColor;
    // Absent in a record that has not been given its state set points yet.
    std::optional<AmoebaStateGeneticValues> amoebaStateValues;

    // Run on every load: a record without state entries gets a complete drawn set, not saved here.
    void Sanitize(const engine::Guid& amoebaGUID);

    // The visitor gets each member with its own name string, so a member can be renamed in C++ as
    // long as its string stays. A gene added above but not here would never reach the visitor.
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("gender", gender);
        v.Field("bodyAspectRatio", bodyAspectRatio);
        v.Field("anchorSpacing", anchorSpacing);
        v.Field("naturalGrowthRate", naturalGrowthRate);
        v.Field("speedMultiplier", speedMultiplier);
        v.Field("relativeSphereScale", relativeSphereScale);
        v.Field("lumberingMovementsFactor", lumberingMovementsFactor);
        v.Field("eyeScale", eyeScale);
        v.Field("eyeBlinkRate", eyeBlinkRate);
        v.Field("eyePupilRadius", eyePupilRadius);
        v.Field("relativeEyeSeparation", relativeEyeSeparation);
        v.Field("eyelidDarknessFactor", eyelidDarknessFactor);
        v.Field("numberOfEyes", numberOfEyes);
        v.Field("relativeEyeToNoseDistance", relativeEyeToNoseDistance);
        v.Field("undulationFactor", undulationFactor);
        v.Field("bodyStiffness", bodyStiffness);
        v.Field("appendageProbability", appendageProbability);
        v.Field("defaultAppendageDepth", defaultAppendageDepth);
        v.Field("defaultAppendageStretch", defaultAppendageStretch);
        v.Field("defaultAppendageScaleFactor", defaultAppendageScaleFactor);
        v.Field("appendageRigidity", appendageRigidity);
        v.Field("headPointiness", headPointiness);
        v.Field("tailPointiness", tailPointiness);
        v.Field("pudginess", pudginess);
        v.Field("overeater", overeater);
        v.Field("random1", random1);
        v.Field("random2", random2);
        v.Field("random3", random3);
        v.Field("random4", random4);
        v.Field("random5", random5);
        v.Field("bodyColor", bodyColor);
        v.Field("eyePupilColor", eyePupilColor);
        // Passed as the optional itself, so the visitor can tell an absent set from a present one.
        v.Field("amoebaStateValues", amoebaStateValues);
    }
};
