#pragma once
// The kinds of microbe. Each kind's template fixes its body (segments, joints, head, flagella);
// when a microbe of a kind is made anew the kind draws its flagella's lengths, radii, beats and
// pushes and its largest body scale from the ranges here. A microbe rebuilt from its record takes
// the same values back from its config string instead.

#include <vector>

#include "activities/microscope/microbe.h"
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

// A microbe with one tail (or two alike) drawn from a slow or, by chance, a fast set of ranges.
class TailedMicrobe : public Microbe {
public:
    IntRange tailLengthRange{4, 8};
    FloatRange tailRadiusRange{0.7f, 1.4f};
    TailRanges slow{{45, 65}, {10000, 35000}, {350, 550}};
    TailRanges fast{{80, 90}, {10000, 35000}, {1000, 1500}};
    float fastTailProb = 0.33f;
    FloatRange maxScaleRange{0.5f, 1};

    // The tails the draws go to, all with the same values.
    virtual std::vector<Flagellum*> Tails();
    void CreateNewMicrobe(const MicrobeData* data) override;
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
