#pragma once
// The kinds of microbe. Each kind's template fixes its body (segments, joints, head, flagella);
// when a microbe of a kind is made anew the kind draws its flagella's lengths, radii, beats and
// pushes and its largest body scale from the ranges here. A microbe rebuilt from its record takes
// the same values back from its config string instead.

#include <vector>

#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_segment.h"
#include "engine/core/object.h"

class Flagellum;

// An integer range; the upper end is included unless `excludeMax` says otherwise.
struct IntRange {
    int min = 0, max = 0;
    bool excludeMax = false;
    int RandomValueInRange() const;
};

// The values a kind draws for one tail, slow or fast.
struct TailRanges {
    FloatRange maxTailAngle, forwardForce, tailAngleSpeed;
};

// The values drawn once for every tail of a microbe.
struct TailDraw {
    int length = 0;
    float radius = 0, maxTailAngle = 0, forwardForce = 0, tailAngleSpeed = 0;
};

// A microbe whose tails all get one draw of values: a length and radius (unless the template's
// stay), and a beat and push from a slow or, by chance, a fast set of ranges.
class TailedMicrobe : public Microbe {
public:
    IntRange tailLengthRange{4, 8};
    FloatRange tailRadiusRange{0.7f, 1.4f};
    TailRanges slow{{45, 65}, {10000, 35000}, {350, 550}};
    TailRanges fast{{80, 90}, {10000, 35000}, {1000, 1500}};
    float fastTailProb = 0.33f;
    FloatRange maxScaleRange{0.5f, 1};
    // Kinds without a fast variant draw no chance of one; kinds whose tails keep the template's
    // length and radius draw neither.
    bool hasFastVariant = true;
    bool drawsLengthAndRadius = true;

    // The tails the draws go to.
    virtual std::vector<Flagellum*> Tails();
    // Writes the draw to one tail.
    virtual void ApplyTail(Flagellum& tail, const TailDraw& draw);
    void CreateNewMicrobe(const MicrobeData* data) override;

    // Every flagellum in the microbe's tree, in tree order.
    std::vector<Flagellum*> AllFlagella();
    // The push share of a tail by the direction it grows in: whole straight back, else half.
    static float RearFactor(float growthAngle);
};

class StandardMicrobe : public TailedMicrobe {
public:
    engine::Ref<Flagellum> tailFlagellum;
    std::vector<Flagellum*> Tails() override;
};

class LongMicrobe : public TailedMicrobe {
public:
    engine::Ref<Flagellum> tailFlagellum;
    LongMicrobe();
    std::vector<Flagellum*> Tails() override;
};

class TwoTailedMicrobe : public TailedMicrobe {
public:
    engine::Ref<Flagellum> leftFlagellum, rightFlagellum;
    TwoTailedMicrobe();
    std::vector<Flagellum*> Tails() override;
};

// A small microbe whose tail is 3 or 4 segments long; its beat and push stay as on the template.
class MiniMicrobe : public Microbe {
public:
    engine::Ref<Flagellum> tailFlagellum;
    IntRange tailLengthRange{3, 5, true};
    FloatRange tailRadiusRange{0.6f, 0.8f};
    FloatRange maxScaleRange{0.8f, 1.5f};
    void CreateNewMicrobe(const MicrobeData* data) override;
};

// A three-cornered microbe; its tail, when its template has one, draws like the standard one's.
class TriangleMicrobe : public TailedMicrobe {
public:
    engine::Ref<Flagellum> tailFlagellum;
    std::vector<Flagellum*> Tails() override;
};

// Tails all round, all alike, pushing whole only where they point straight back.
class RearTailedMicrobe : public TailedMicrobe {
public:
    RearTailedMicrobe();
    std::vector<Flagellum*> Tails() override { return AllFlagella(); }
    void ApplyTail(Flagellum& tail, const TailDraw& draw) override;
};

class GoofyMicrobe : public RearTailedMicrobe {
public:
    GoofyMicrobe();
};

class SpiralMicrobe : public RearTailedMicrobe {
public:
    float flagellumBaseScale = 0.75f;
    SpiralMicrobe();
    void ApplyTail(Flagellum& tail, const TailDraw& draw) override;
};

// Short legs all round and a stub of a tail that is always two segments long and beats fast.
class BearMicrobe : public RearTailedMicrobe {
public:
    static constexpr int tailStubLength = 2;
    engine::Ref<Flagellum> tailStubFlagellum;
    FloatRange tailStubAngleSpeedRange{800, 1000};
    BearMicrobe();
    void ApplyTail(Flagellum& tail, const TailDraw& draw) override;
};

class PudgyMicrobe : public TailedMicrobe {
public:
    float flagellumBaseScale = 1;
    PudgyMicrobe();
    std::vector<Flagellum*> Tails() override { return AllFlagella(); }
    void ApplyTail(Flagellum& tail, const TailDraw& draw) override;
};

// A ball with many small flagella that keep the template's length and radius.
class BallMicrobe : public TailedMicrobe {
public:
    BallMicrobe();
    std::vector<Flagellum*> Tails() override { return AllFlagella(); }
};

// A chain of body segments that keeps together: each physics step every segment is pulled back
// to within touching distance (plus a little) of the one before it.
class LeechMicrobe : public TailedMicrobe {
public:
    static constexpr float chainSlack = 0.5f;
    std::vector<engine::Ref<MicrobeSegment>> bodySegments;
    LeechMicrobe();
    std::vector<Flagellum*> Tails() override { return AllFlagella(); }
    // One physics step of the chain rule.
    void KeepChainTogether();
    void FixedUpdate() override;
};

// A nose in front, a middle tail and outer tails behind.
class NoseMicrobe : public Microbe {
public:
    engine::Ref<Flagellum> noseFlagellum, centerTailFlagellum;
    std::vector<engine::Ref<Flagellum>> outerTailFlagella;
    IntRange noseLengthRange{2, 3};
    FloatRange noseRadiusRange{1.5f, 3};
    IntRange centerTailLengthRange{2, 6};
    FloatRange centerTailRadiusRange{1, 2.5f};
    IntRange outerTailLengthRange{2, 6};
    FloatRange outerTailRadiusRange{0.7f, 1.5f};
    FloatRange maxScaleRange{0.9f, 1.4f};
    void CreateNewMicrobe(const MicrobeData* data) override;
};

// A wide head of two side lobes with antennae, and tails. A lobe that folds over to the other
// side of the tail is put back beside the tail's first segment.
class HammerHeadMicrobe : public Microbe {
public:
    engine::Ref<MicrobeSegment> leftSegment, rightSegment;
    engine::Ref<Flagellum> tailFlagellum;
    IntRange antennaLengthRange{2, 4};
    FloatRange antennaRadiusRange{0.6f, 0.8f};
    IntRange tailLengthRange{4, 6};
    FloatRange tailRadiusRange{1.25f, 1.75f};
    FloatRange forwardForceRange{15000, 25000};
    FloatRange maxScaleRange{0.85f, 1.4f};
    void CreateNewMicrobe(const MicrobeData* data) override;
    void Update() override;
    void CheckAndFixSideSegments();
    void FixSideSegment(bool left);
    // Which lobe the check puts back now: -1 none, 0 the left, 1 the right.
    int SideSegmentToFix() const;
};

// Long feelers on the head, fine side flagella and a tail.
class AntennaMicrobe : public Microbe {
public:
    engine::Ref<engine::GameObject> antennaSegment;
    std::vector<engine::Ref<Flagellum>> sideFlagella;
    engine::Ref<Flagellum> tailFlagellum;
    IntRange antennaSegments{5, 7};
    FloatRange antennaRadius{0.25f, 0.4f};
    FloatRange antennaAngleSpeedRange{150, 250};
    FloatRange antennaForwardForceRange{500, 700};
    IntRange sideLengthRange{4, 8};
    FloatRange sideRadiusRange{0.2f, 0.35f};
    FloatRange sideAngleSpeedRange{200, 600};
    FloatRange sideForwardForceRange{3000, 5000};
    IntRange tailLengthRange{4, 7};
    FloatRange tailRadiusRange{0.25f, 0.5f};
    FloatRange tailForwardForceRange{10000, 15000};
    FloatRange tailAngleSpeedRange{200, 500};
    FloatRange maxScaleRange{0.5f, 1};
    void CreateNewMicrobe(const MicrobeData* data) override;
};
