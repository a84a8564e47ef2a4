/*
 * Gives a newly made microbe its random build: each override of CreateNewMicrobe lets Microbe set
 * itself up first, then writes drawn values into the flagella and ends with the largest body
 * scale. The tailed kinds share one such method, which takes a single draw, asks Tails() which
 * flagella get it and hands each to ApplyTail(), where a kind can bend the values for one tail.
 * Their constructors change only the ranges and switches that the draw reads. Two kinds also put
 * body segments back in place as they go, one on physics steps and one on frames.
 */
#include "activities/microscope/microbe_kinds.h"

#include <cmath>
#include <limits>

#include "activities/microscope/flagellum.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics2d.h"

// The integer draw leaves out its upper end, so an included maximum is passed as one more: {4, 8}
// asks for 4 up to 9 and gives 4 to 8, while {3, 5, true} gives 3 or 4.
int IntRange::RandomValueInRange() const {
    return engine::Random::Range(min, excludeMax ? max : max + 1);
}

// With no override the draw is still made but reaches no flagellum; only the body scale takes
// effect.
std::vector<Flagellum*> TailedMicrobe::Tails() {
    return {};
}

void TailedMicrobe::ApplyTail(Flagellum& tail, const TailDraw& draw) {
    // When length and radius aren't drawn, the draw holds zeros for them, and writing those would
    // wipe out the template's values.
    if (drawsLengthAndRadius) {
        tail.startingSegments = draw.length;
        tail.segmentRadius = draw.radius;
    }
    tail.maxTailAngle = draw.maxTailAngle;
    tail.forwardForceMultiplier = draw.forwardForce;
    tail.tailAngleSpeed = draw.tailAngleSpeed;
}

// One draw serves the whole microbe, so its tails match unless ApplyTail() changes them. The base
// call comes first and the tails are written afterwards, so the drawn values are the ones that
// stand.
void TailedMicrobe::CreateNewMicrobe(const MicrobeData* data) {
    Microbe::CreateNewMicrobe(data);
    TailDraw draw;
    if (drawsLengthAndRadius) {
        draw.length = tailLengthRange.RandomValueInRange();
        draw.radius = tailRadiusRange.RandomValueInRange();
    }
    // The chance is drawn only for kinds with a fast variant. With fastTailProb at 0.33, a draw of
    // 0.2 picks the fast ranges and 0.6 the slow ones; angle, push and beat then come from the
    // same set, never mixed.
    const bool isFast = hasFastVariant && engine::Random::Range(0.0f, 1.0f) < fastTailProb;
    const TailRanges& ranges = isFast ? fast : slow;
    draw.maxTailAngle = ranges.maxTailAngle.RandomValueInRange();
    draw.forwardForce = ranges.forwardForce.RandomValueInRange();
    draw.tailAngleSpeed = ranges.tailAngleSpeed.RandomValueInRange();
    for (Flagellum* tail : Tails()) ApplyTail(*tail, draw);
    setMaxScaleTarget(maxScaleRange.RandomValueInRange());
}

std::vector<Flagellum*> TailedMicrobe::AllFlagella() {
    return gameObject().GetComponentsInChildren<Flagellum>(true);
}

// The angle must be less than 5 degrees off 180: 176 gives the whole push, 185 already gives half.
float TailedMicrobe::RearFactor(float growthAngle) {
    return std::abs(growthAngle - 180) < 5 ? 1.0f : 0.5f;
}

std::vector<Flagellum*> StandardMicrobe::Tails() {
    if (Flagellum* tail = tailFlagellum.get()) return {tail};
    return {};
}

// Slow and fast get the same push range, so the even chance of a fast tail changes only its swing
// angle and beat speed.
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

// Either side may be missing; the one that is there still gets the draw.
std::vector<Flagellum*> TwoTailedMicrobe::Tails() {
    std::vector<Flagellum*> tails;
    if (Flagellum* left = leftFlagellum.get()) tails.push_back(left);
    if (Flagellum* right = rightFlagellum.get()) tails.push_back(right);
    return tails;
}

// Goes round the shared tail draw, so only length, radius and the motor fraction are written here.
// The scale is drawn even when there is no tail.
void MiniMicrobe::CreateNewMicrobe(const MicrobeData* data) {
    Microbe::CreateNewMicrobe(data);
    if (Flagellum* tail = tailFlagellum.get()) {
        tail->startingSegments = tailLengthRange.RandomValueInRange();
        tail->segmentRadius = tailRadiusRange.RandomValueInRange();
        tail->motorFractionAtOneLength = 0.2f;
    }
    setMaxScaleTarget(maxScaleRange.RandomValueInRange());
}

std::vector<Flagellum*> TriangleMicrobe::Tails() {
    if (Flagellum* tail = tailFlagellum.get()) return {tail};
    return {};
}

RearTailedMicrobe::RearTailedMicrobe() {
    // The chance is drawn between 0 and 1 and can't fall below -1, so the slow ranges are used
    // every time, although hasFastVariant stays on.
    fastTailProb = -1;
}

void RearTailedMicrobe::ApplyTail(Flagellum& tail, const TailDraw& draw) {
    TailedMicrobe::ApplyTail(tail, draw);
    // Replaces the push the base call has just written, so it must come after it. It starts from
    // the draw and not from the tail's own value, so applying it twice doesn't halve twice: a draw
    // of 12000 gives 12000 at 180 degrees and 6000 at 90.
    tail.forwardForceMultiplier = draw.forwardForce * RearFactor(tail.growthAngle);
}

GoofyMicrobe::GoofyMicrobe() {
    tailLengthRange = {2, 4};
    tailRadiusRange = {0.5f, 0.8f};
    slow.forwardForce = fast.forwardForce = {10000, 16000};
}

SpiralMicrobe::SpiralMicrobe() {
    tailLengthRange = {2, 5};
    tailRadiusRange = {0.6f, 0.9f};
    slow.forwardForce = fast.forwardForce = {300, 500};
}

void SpiralMicrobe::ApplyTail(Flagellum& tail, const TailDraw& draw) {
    RearTailedMicrobe::ApplyTail(tail, draw);
    tail.flagellumBaseScale = flagellumBaseScale;
}

BearMicrobe::BearMicrobe() {
    tailLengthRange = {2, 4};
    tailRadiusRange = {0.15f, 0.35f};
    slow.forwardForce = fast.forwardForce = {300, 500};
}

// The stub is told apart by its address, and its values go in after the shared ones, which would
// otherwise overwrite them. It keeps the shared radius, swing angle and rear-scaled push but gets
// its own length and a beat drawn for it alone. With no stub set, no tail matches and they stay
// alike.
void BearMicrobe::ApplyTail(Flagellum& tail, const TailDraw& draw) {
    RearTailedMicrobe::ApplyTail(tail, draw);
    if (&tail == tailStubFlagellum.get()) {
        tail.startingSegments = tailStubLength;
        tail.tailAngleSpeed = tailStubAngleSpeedRange.RandomValueInRange();
    }
}

PudgyMicrobe::PudgyMicrobe() {
    tailLengthRange = {1, 2};
    tailRadiusRange = {0.2f, 0.7f};
    // The fast ranges are never read with the fast variant off, so only the slow push needs
    // setting.
    slow.forwardForce = {1500, 2500};
    hasFastVariant = false;
}

void PudgyMicrobe::ApplyTail(Flagellum& tail, const TailDraw& draw) {
    TailedMicrobe::ApplyTail(tail, draw);
    tail.flagellumBaseScale = flagellumBaseScale;
}

BallMicrobe::BallMicrobe() {
    slow.forwardForce = {300, 500};
    hasFastVariant = false;
    drawsLengthAndRadius = false;
    maxScaleRange = {0.2f, 1};
}

LeechMicrobe::LeechMicrobe() {
    slow = {{45, 70}, {10000, 20000}, {450, 600}};
    hasFastVariant = false;
    drawsLengthAndRadius = false;
    maxScaleRange = {0.4f, 1};
}

// Walks from the front segment back, with p holding the corrected place of the segment before, so
// a pull at the front carries down the whole chain in one pass. The front segment itself is never
// moved. A missing segment ends the walk, as the ones behind it have nothing to be measured from.
void LeechMicrobe::KeepChainTogether() {
    if (bodySegments.empty() || !bodySegments.front()) return;
    engine::Vector2 p(bodySegments.front()->transform().position());
    for (size_t i = 1; i < bodySegments.size(); ++i) {
        MicrobeSegment* before = bodySegments[i - 1].get();
        MicrobeSegment* segment = bodySegments[i].get();
        if (!before || !segment) return;
        const float gap = before->CurrentWorldRadius() + segment->CurrentWorldRadius() + chainSlack;
        const engine::Vector2 position(segment->transform().position());
        const engine::Vector2 d = p - position;
        const float squared = glm::dot(d, d);
        // Comparing squares saves a root for segments that are close enough, and since the gap's
        // square is never negative, the division below can't be by zero.
        if (squared > gap * gap) {
            // Moves the segment along the line to the one before until it is just the gap away.
            // With radii 2 and 3 the gap is 5.5; a segment at (11, 0) behind one at (0, 0) goes to
            // (5.5, 0).
            p = p - gap * d / std::sqrt(squared);
            if (engine::Rigidbody2D* body = segment->rb()) body->setPosition(p);
        } else {
            // Close enough: the segment stays, and the next one is measured from where it is.
            p = position;
        }
    }
}

void LeechMicrobe::FixedUpdate() {
    if (hasHatched() && !isDead()) KeepChainTogether();
}

// The nose and the middle tail each get their own draw, while the outer tails share one so that
// they match. Flagella that aren't set are skipped; beat and push aren't touched.
void NoseMicrobe::CreateNewMicrobe(const MicrobeData* data) {
    Microbe::CreateNewMicrobe(data);
    if (Flagellum* nose = noseFlagellum.get()) {
        nose->startingSegments = noseLengthRange.RandomValueInRange();
        nose->segmentRadius = noseRadiusRange.RandomValueInRange();
    }
    if (Flagellum* center = centerTailFlagellum.get()) {
        center->startingSegments = centerTailLengthRange.RandomValueInRange();
        center->segmentRadius = centerTailRadiusRange.RandomValueInRange();
    }
    const int outerLength = outerTailLengthRange.RandomValueInRange();
    const float outerRadius = outerTailRadiusRange.RandomValueInRange();
    for (const auto& ref : outerTailFlagella)
        if (Flagellum* outer = ref.get()) {
            outer->startingSegments = outerLength;
            outer->segmentRadius = outerRadius;
        }
    setMaxScaleTarget(maxScaleRange.RandomValueInRange());
}

// One antenna draw is shared so the antennae match, but every tail draws its own length, radius
// and push.
void HammerHeadMicrobe::CreateNewMicrobe(const MicrobeData* data) {
    Microbe::CreateNewMicrobe(data);
    const int antennaLength = antennaLengthRange.RandomValueInRange();
    const float antennaRadius = antennaRadiusRange.RandomValueInRange();
    for (Flagellum* flagellum : gameObject().GetComponentsInChildren<Flagellum>(true)) {
        // The bound is the smallest positive float, so this holds for a push of zero or less: such
        // a flagellum counts as an antenna, one with any normal positive push as a tail. Tails are
        // given at least 15000 and so stay on their side of the test.
        if (flagellum->forwardForceMultiplier < std::numeric_limits<float>::denorm_min()) {
            flagellum->startingSegments = antennaLength;
            flagellum->segmentRadius = antennaRadius;
        } else {
            flagellum->startingSegments = tailLengthRange.RandomValueInRange();
            flagellum->segmentRadius = tailRadiusRange.RandomValueInRange();
            flagellum->forwardForceMultiplier = forwardForceRange.RandomValueInRange();
        }
    }
    setMaxScaleTarget(maxScaleRange.RandomValueInRange());
}

void HammerHeadMicrobe::Update() {
    Microbe::Update();
    if (microbeData) CheckAndFixSideSegments();
}

namespace {

// The signed angle in degrees from one direction to another, counter-clockwise positive.
float SignedAngle(engine::Vector2 from, engine::Vector2 to) {
    return glm::degrees(std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)));
}

}  // namespace

// Works with angles round the head, measured from the left lobe: a to the tail, b to the right
// lobe. In the usual pose, with the left at (-1, 0), the right at (1, 0) and the tail at (0, -1),
// a is 90 and b is 180. If a part is missing there is nothing to judge, so the answer is -1.
int HammerHeadMicrobe::SideSegmentToFix() const {
    const Flagellum* tail = tailFlagellum.get();
    const MicrobeSegment* left = leftSegment.get();
    const MicrobeSegment* right = rightSegment.get();
    const MicrobeSegment* headSegment = head.get();
    if (!tail || tail->segments.empty() || !tail->segments.front() || !left || !right || !headSegment)
        return -1;
    const engine::Vector2 h(headSegment->transform().position());
    const engine::Vector2 vL = engine::Vector2(left->transform().position()) - h;
    const engine::Vector2 vR = engine::Vector2(right->transform().position()) - h;
    const engine::Vector2 vT = engine::Vector2(tail->segments.front()->transform().position()) - h;
    const float a = SignedAngle(vL, vT);
    const float b = SignedAngle(vL, vR);
    // Lobes more than 135 degrees apart are spread wide enough, wherever the tail is.
    if (b > 135 || b < -135) return -1;
    // Turning from the left lobe, the right one should come after the tail. With a = 90, b = 120
    // is fine, but b = 60 puts the right lobe before the tail, so it has crossed over. The next
    // line is the mirror case for the left lobe.
    if (a > 0 && b > 0) return b < a ? 1 : -1;
    if (a < 0 && b < 0) return b > a ? 0 : -1;
    // Here the tail and the right lobe lie on opposite turns from the left one, or an angle is
    // zero. The sign of a decides: -30 means the left lobe has passed the tail, 90 blames the
    // right one.
    return a < 0 ? 0 : 1;
}

void HammerHeadMicrobe::CheckAndFixSideSegments() {
    const int side = SideSegmentToFix();
    if (side >= 0) FixSideSegment(side == 0);
}

// Sets the lobe so that it just touches the tail's first segment, on that segment's own left or
// right: radii 3 and 2 put the centres 5 apart. The lobe keeps its depth, so the drawing order
// doesn't change.
void HammerHeadMicrobe::FixSideSegment(bool left) {
    MicrobeSegment* lobe = left ? leftSegment.get() : rightSegment.get();
    Flagellum* tail = tailFlagellum.get();
    if (!lobe || !tail || tail->segments.empty() || !tail->segments.front()) return;
    MicrobeSegment& first = *tail->segments.front();
    const engine::Vector3 side = left ? -first.transform().right() : first.transform().right();
    const engine::Vector3 at =
        first.transform().position() + side * (first.CurrentWorldRadius() + lobe->CurrentWorldRadius());
    lobe->transform().setPosition({at.x, at.y, lobe->transform().position().z});
    // The transform was moved directly, so physics has to be told of the new place.
    engine::Physics2D::SyncTransforms();
}

// Feelers, side flagella and tail are three separate draws, and within the first two groups the
// flagella share theirs. The feelers are the Flagellum components on the antenna segment itself,
// not on its children.
void AntennaMicrobe::CreateNewMicrobe(const MicrobeData* data) {
    Microbe::CreateNewMicrobe(data);
    if (engine::GameObject* antenna = antennaSegment.get()) {
        const int length = antennaSegments.RandomValueInRange();
        const float radius = antennaRadius.RandomValueInRange();
        const float speed = antennaAngleSpeedRange.RandomValueInRange();
        const float force = antennaForwardForceRange.RandomValueInRange();
        for (Flagellum* flagellum : antenna->GetComponents<Flagellum>()) {
            flagellum->startingSegments = length;
            flagellum->segmentRadius = radius;
            flagellum->tailAngleSpeed = speed;
            flagellum->forwardForceMultiplier = force;
        }
    }
    const int sideLength = sideLengthRange.RandomValueInRange();
    const float sideRadius = sideRadiusRange.RandomValueInRange();
    const float sideSpeed = sideAngleSpeedRange.RandomValueInRange();
    const float sideForce = sideForwardForceRange.RandomValueInRange();
    for (const auto& ref : sideFlagella)
        if (Flagellum* side = ref.get()) {
            side->startingSegments = sideLength;
            side->segmentRadius = sideRadius;
            side->tailAngleSpeed = sideSpeed;
            side->forwardForceMultiplier = sideForce;
        }
    if (Flagellum* tail = tailFlagellum.get()) {
        tail->startingSegments = tailLengthRange.RandomValueInRange();
        tail->segmentRadius = tailRadiusRange.RandomValueInRange();
        tail->forwardForceMultiplier = tailForwardForceRange.RandomValueInRange();
        tail->tailAngleSpeed = tailAngleSpeedRange.RandomValueInRange();
    }
    setMaxScaleTarget(maxScaleRange.RandomValueInRange());
}
