/*
 * Eases an insect's loose parts toward their goals, a share of the remaining way each frame. A
 * squash piece remembers its resting pose once, scatters to a random spot near it on StartSquash
 * and returns to it through Unsquash. Eating builds on the scatter: StartEating draws a delay, and
 * ContinueEating waits until the piece has settled. An antenna alternates between moving and
 * resting on a timer, within lengths measured in Start.
 */
#include "activities/toys/wildlife/insect_parts.h"

#include <algorithm>
#include <cmath>

#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/time.h"

using engine::Vector3;

namespace {

// The result lies above -180 and up to 180: 350 becomes -10, and -180 becomes 180. fmod keeps the
// sign of its input, hence the two corrections.
float Folded(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle > 180) angle -= 360;
    if (angle <= -180) angle += 360;
    return angle;
}

// With speed 10 a frame of 0.02 s covers 0.2 of the way. The cap of 1 makes a long frame land on
// the goal instead of shooting past it.
float Factor(float speed) {
    return std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
}

void SetLocalZ(engine::Transform& t, float angle) {
    Vector3 e = t.localEulerAngles();
    e.z = angle;
    t.setLocalEulerAngles(e);
}

}  // namespace

// ---- Squash piece

void InsectSquasher::Awake() {
    AmoebaObject::Awake();
    RememberRestingPose();
}

void InsectSquasher::RememberRestingPose() {
    // Reading the transform again after a scatter would store the scattered pose as the resting
    // one.
    if (restingPoseKnown) return;
    initialScale = transform().localScale();
    initialPosition = transform().localPosition();
    initialEulerAngles = transform().localEulerAngles();
    restingPoseKnown = true;
}

void InsectSquasher::StartSquash() {
    RememberRestingPose();
    isSquashed = true;
    squashComplete = false;
    const float dx = WildlifeRandom::InRange(positionDelta) * WildlifeRandom::RandomSign();
    const float dy = WildlifeRandom::InRange(positionDelta) * WildlifeRandom::RandomSign();
    targetPosition = initialPosition + Vector3(dx, dy, 0.0f);
    zAngleDeltaRemain = WildlifeRandom::InRange(angleDelta) * WildlifeRandom::RandomSign();
}

void InsectSquasher::Unsquash() {
    RememberRestingPose();
    isSquashed = false;
    squashComplete = false;
    transform().setLocalScale(initialScale);
    transform().setLocalPosition(initialPosition);
    transform().setLocalEulerAngles(initialEulerAngles);
}

void InsectSquasher::StartEating() {
    eatScaleDelayRemain = WildlifeRandom::InRange(eatScaleDelayDuration);
}

void InsectSquasher::Update() {
    if (!isSquashed || squashComplete) return;
    const float k = Factor(animationSpeed);
    engine::Transform& t = transform();
    Vector3 p = t.localPosition();
    p += (targetPosition - p) * k;
    const float current = Folded(t.localEulerAngles().z);
    // The turn is kept as degrees still to go, so crossing 180 does no harm: with 8 left and k at
    // 0.25, this frame turns 2 and leaves 6.
    const float goal = current + zAngleDeltaRemain;
    const float next = current + (goal - current) * k;
    zAngleDeltaRemain = goal - next;
    const Vector3 d = targetPosition - p;
    // The 0.1 is a squared distance, about 0.32 units, so a piece offset by 0.2 on both axes
    // (0.08) lands on its first frame.
    const bool arrived = d.x * d.x + d.y * d.y + d.z * d.z < 0.1f;
    const bool turned = std::abs(goal - next) < 0.1f;
    t.setLocalPosition(arrived ? targetPosition : p);
    SetLocalZ(t, turned ? goal : next);
    if (turned) zAngleDeltaRemain = 0;
    squashComplete = arrived && turned;
}

bool InsectSquasher::ContinueEating(Vector3 pos) {
    // Until the scatter ends Update still writes the position, so the two never pull at the piece
    // together.
    if (!isSquashed || !squashComplete) return false;
    engine::Transform& t = transform();
    const Vector3 at = t.position();
    const float k = Factor(eatTranslateSpeed);
    t.setPosition(Vector3(at.x + (pos.x - at.x) * k, at.y + (pos.y - at.y) * k, at.z));
    eatScaleDelayRemain -= engine::Time::deltaTime();
    if (eatScaleDelayRemain > 0) return false;
    const Vector3 s = t.localScale();
    const Vector3 next = s - s * Factor(eatScaleSpeed);
    t.setLocalScale(next);
    // This is the squared length of the scale, so the piece counts as gone below a length of 0.1.
    return next.x * next.x + next.y * next.y + next.z * next.z < 0.01f;
}

// ---- Antenna

void InsectAntenna::Start() {
    AmoebaObject::Start();
    engine::Transform* base = antennaBase.get();
    engine::Transform* end = antennaEnd.get();
    float resting = 0;
    if (base && end) {
        const Vector3 d = end->localPosition() - base->localPosition();
        resting = std::sqrt(d.x * d.x + d.y * d.y);
    }
    maxLength = resting;
    minLength = resting * minLengthFrac;
    targetLength = maxLength;
    const float stalkScale = antennaStalk.get() ? antennaStalk->transform().localScale().x : 1.0f;
    stalkLengthMul = stalkScale != 0 ? resting / stalkScale : 1.0f;
}

void InsectAntenna::Update() {
    const float dt = engine::Time::deltaTime();
    stalkLengthRemain -= dt;
    // The timer starts at -1, so the first Update already picks a move.
    if (stalkLengthRemain < 0) {
        if (stalkLengthChanging) {
            stalkLengthRemain = WildlifeRandom::InRange(stalkLengthRestDuration);
        } else {
            targetLength = WildlifeRandom::Range(minLength, maxLength);
            targetAngle = WildlifeRandom::Range(minAngle, maxAngle);
            stalkLengthRemain = WildlifeRandom::InRange(stalkLengthDuration);
        }
        stalkLengthChanging = !stalkLengthChanging;
    }
    if (!stalkLengthChanging) return;
    engine::SpriteRenderer* stalk = antennaStalk.get();
    if (!stalk || stalkLengthMul == 0) return;
    engine::Transform& s = stalk->transform();
    const float k = std::clamp(dt * stalkLengthSpeed, 0.0f, 1.0f);
    const float current = s.localScale().x * stalkLengthMul;
    const float length = current + (targetLength - current) * k;
    Vector3 scale = s.localScale();
    scale.x = length / stalkLengthMul;
    s.setLocalScale(scale);
    const Vector3 at = s.localPosition();
    // Half the length keeps the stalk's near end at the antenna's origin while only the far end
    // moves.
    s.setLocalPosition(Vector3(length / 2, 0, at.z));
    if (engine::Transform* end = antennaEnd.get())
        end->setLocalPosition(Vector3(length, 0, end->localPosition().z));
    const float angle = Folded(transform().localEulerAngles().z);
    SetLocalZ(transform(), angle + (targetAngle - angle) * std::clamp(dt * stalkAngleSpeed, 0.0f, 1.0f));
}
