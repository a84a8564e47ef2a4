#pragma once
// An amoeba's genes: one GeneticsValues record drawn once at birth (genetics.dat), the genetic
// set points of its states inside it, and the quantities the body derives from the genes.

#include <array>
#include <cstdint>
#include <string>

#include "base/geometry/float4.h"
#include "base/records/genetics_values.h"

class AmoebaLifeLink;

class AmoebaGenetics {
public:
    using GeneticsValues = ::GeneticsValues;
    using Gender = ::Gender;

    static constexpr float minAppendageRigidity = 0;
    static constexpr float maxAppendageRigidity = 1;
    static constexpr float minFrequencyForLeastRigidity = 2.2f;
    static constexpr float maxFrequencyForLeastRigidity = 3.2f;
    static constexpr float minFrequencyForMostRigidity = 2.5f;
    static constexpr float maxFrequencyForMostRigidity = 3.5f;
    static constexpr float defaultSphereScale = 1.75f;
    static constexpr float increaseRadiusPerSphere = 0.05f;
    static constexpr int defaultSphereScaleForNumberOfSpheres = 4;
    static constexpr float eyeToEdgePadding = 0.08f;
    static constexpr float minEyeSeparationOfRadius = 1.8f;
    static constexpr float appendageDepthStdDev = 0.125f;
    static constexpr float appendageStretchStdDev = 0.0125f;
    static constexpr float appendageScaleFactorStdDev = 0.01f;
    static constexpr float maxBodyColorDeviation = 0.15f;
    static constexpr float maxEyePupilColorDeviation = 0.1f;
    static constexpr int countBodySpringJointFrequency1 = 1;
    static constexpr int countBodySpringJointFrequency2 = 5;
    static constexpr int countBodySpringJointFrequency3 = 12;
    static constexpr float minBodySpringJointFrequency1 = 0.1f;
    static constexpr float minBodySpringJointFrequency2 = 0.1f;
    static constexpr float minBodySpringJointFrequency3 = 0.1f;
    static constexpr float maxBodySpringJointFrequency1 = 8;
    static constexpr float maxBodySpringJointFrequency2 = 8;
    static constexpr float maxBodySpringJointFrequency3 = 8;
    static constexpr float oneSphereBodySpringJointFrequency = 0;
    static constexpr float minRelativeSphereSpacing = 0;
    static constexpr float maxRelativeSphereSpacing = 0;

    static constexpr std::array<uint32_t, 16> allowableBodyColors = {
        0x6F83FF, 0x00B5B6, 0x62A679, 0x444450, 0xD2691E, 0xFFB1B4, 0xFF0080, 0xFF4648,
        0xDCDE54, 0x6C6D6F, 0xD3D5D8, 0xCB0000, 0x9D4E16, 0xFF7152, 0xA67FFD, 0x7100BC};
    static constexpr std::array<uint32_t, 4> allowableEyePupilColors = {0x000000, 0x0000FF, 0x009F00,
                                                                        0x9600F2};

    GeneticsValues geneticsRawValues;

    // Fresh genes: every drawn gene, the state set points (saved High), two eyes, the colours.
    void RandomizeGenetics(AmoebaLifeLink& amoeba);
    // Makes sure the record carries set points for all ten states; saves genetics.dat (High)
    // when it made or completed them.
    void InitiateAmoebaStateValuesIfRequired(AmoebaLifeLink& amoeba);

    // One palette entry picked uniformly, each channel moved by its own draw in
    // -maxDeviation..maxDeviation and clamped to 0..1; alpha 1.
    template <size_t N>
    static Float4 SelectColorWithDeviation(const std::array<uint32_t, N>& colors, float maxDeviation) {
        return ColorWithDeviation(colors[static_cast<size_t>(PickIndex(static_cast<int>(N)))], maxDeviation);
    }
    static Float4 ColorWithDeviation(uint32_t rgb, float maxDeviation);

    // Derived quantities.
    float SpeedMultiplier() const;
    float SphereRadiusForNumberOfSpheres(int numberOfSpheres) const;
    float RelativeSphereSpacing() const;
    float MinimumAppendageFrequency() const;
    float MaximumAppendageFrequency() const;
    float appendageRigidityFrac() const;
    float ObtainRandomAppendageStretch() const;
    float ObtainRandomAppendageScaleFactor() const;
    int ObtainRandomAppendageDepth() const;
    float AnchorToBodySphereSpringFrequencyForNumberOfSpheres(int numberOfSpheres) const;
    float MinEyeOpenDuration() const;
    float MaxEyeOpenDuration() const;
    float EyeRadius() const;
    float EyeSeparation() const;
    float EyesTotalHeight() const;
    float TopEyeYPosition() const;
    float EyeXPositionForNumberOfSpheres(int numberOfSpheres) const;

    Gender GetGender() const { return geneticsRawValues.gender; }
    std::string GetGenderString(bool capitalized) const;
    static std::string GetGenderString(const GeneticsValues& geneticsValues, bool capitalized);

    // "gender=..., bodyAspectRatio=..., ..." for the log.
    std::string GeneticsString() const;

private:
    static int PickIndex(int count);
};
