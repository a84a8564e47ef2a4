#include "activities/microscope/microbe_kinds.h"

#include "activities/microscope/flagellum.h"
#include "engine/core/random.h"

int IntRange::RandomValueInRange() const {
    return engine::Random::Range(min, excludeMax ? max : max + 1);
}

std::vector<Flagellum*> TailedMicrobe::Tails() {
    return {};
}

void TailedMicrobe::CreateNewMicrobe(const MicrobeData* data) {
    Microbe::CreateNewMicrobe(data);
    const int length = tailLengthRange.RandomValueInRange();
    const float radius = tailRadiusRange.RandomValueInRange();
    const bool isFast = engine::Random::Range(0.0f, 1.0f) < fastTailProb;
    const TailRanges& ranges = isFast ? fast : slow;
    const float angle = ranges.maxTailAngle.RandomValueInRange();
    const float force = ranges.forwardForce.RandomValueInRange();
    const float speed = ranges.tailAngleSpeed.RandomValueInRange();
    for (Flagellum* tail : Tails()) {
        tail->startingSegments = length;
        tail->segmentRadius = radius;
        tail->maxTailAngle = angle;
        tail->forwardForceMultiplier = force;
        tail->tailAngleSpeed = speed;
    }
    setMaxScaleTarget(maxScaleRange.RandomValueInRange());
}

std::vector<Flagellum*> StandardMicrobe::Tails() {
    if (Flagellum* tail = tailFlagellum.get()) return {tail};
    return {};
}

LongMicrobe::LongMicrobe() {
    tailLengthRange = {5, 9};
    tailRadiusRange = {1, 1.5f};
    slow.forwardForce = fast.forwardForce = {28000, 34000};
    fastTailProb = 0.5f;
}

std::vector<Flagellum*> LongMicrobe::Tails() {
    if (Flagellum* tail = tailFlagellum.get()) return {tail};
    return {};
}

TwoTailedMicrobe::TwoTailedMicrobe() {
    tailLengthRange = {3, 6};
    tailRadiusRange = {0.3f, 0.8f};
    slow.forwardForce = fast.forwardForce = {8000, 15000};
}

std::vector<Flagellum*> TwoTailedMicrobe::Tails() {
    std::vector<Flagellum*> tails;
    if (Flagellum* left = leftFlagellum.get()) tails.push_back(left);
    if (Flagellum* right = rightFlagellum.get()) tails.push_back(right);
    return tails;
}

void MiniMicrobe::CreateNewMicrobe(const MicrobeData* data) {
    Microbe::CreateNewMicrobe(data);
    if (Flagellum* tail = tailFlagellum.get()) {
        tail->startingSegments = tailLengthRange.RandomValueInRange();
        tail->segmentRadius = tailRadiusRange.RandomValueInRange();
        tail->motorFractionAtOneLength = 0.2f;
    }
    setMaxScaleTarget(maxScaleRange.RandomValueInRange());
}
