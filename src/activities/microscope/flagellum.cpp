/*
 * Builds and drives a tail of jointed bodies. Start makes the first segment, Update compares the
 * chain with the length the owner's growth cycles ask for, and GrowBy adds what is missing and
 * then resets drag and push for the new length. The first segment brings the FlagellumMotor, which
 * AddSegment ties to the body segment and which turns and pushes in FixedUpdate. Values from a
 * config string have to be read before Start, because AddSegment copies the beat values into the
 * motor only when it first finds one.
 */
#include "activities/microscope/flagellum.h"

#include <algorithm>
#include <cmath>

#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_line_renderer.h"
#include "activities/microscope/microbe_segment.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"

namespace {

// A config number: 0 when the text is no number.
float ParsedFloat(const std::string& text) {
    const std::optional<float> value = engine::ParseFloat(text);
    // Infinity and NaN become 0 as well, so neither can get into the angles or the push.
    return value && std::isfinite(*value) ? *value : 0.0f;
}

// A radius or a base scale keeps the value it has unless the text gives a positive finite one,
// so that no circle of size zero reaches the physics.
void ParsePositive(const std::string& text, float& field) {
    const std::optional<float> value = engine::ParseFloat(text);
    if (value && std::isfinite(*value) && *value > 0) field = *value;
}

float RotationAngle(const engine::Transform& t) {
    return t.localEulerAngles().z;
}

// Joins the joint's body to `body` as the two stand now: the connected anchor is the joint's own
// anchor as seen from `body`, worked out here once and then kept. (Left to configure itself, the
// anchor would only be worked out when the physics next builds the joint, after it is fixed, and
// would pin the joint's anchor onto the middle of `body`.)
void JoinAsPlaced(engine::AnchoredJoint2D& joint, engine::Rigidbody2D& body) {
    joint.setAutoConfigureConnectedAnchor(false);
    joint.setConnectedBody(&body);
    const engine::Vector3 anchor(joint.worldAnchor(), 0.0f);
    joint.setConnectedAnchor(engine::Vector2(body.transform().InverseTransformPoint(anchor)));
}

}  // namespace

// In world units, so the result follows the microbe's growth. Without a circle it is 0, and
// AddSegment then falls back on a growth ratio of 1 if Awake recorded that 0.
float Flagellum::CurrentBodySegmentRadius() const {
    const engine::CircleCollider2D* circle = bodyCircleCollider.get();
    return circle ? circle->radius() * transform().lossyScale().x : 0;
}

// Adds one entry such as "key=ss:9,sr:1,fb:1". The inner marks are ',' and ':' because the
// microbe's string already splits on ';' and '=', and a second '=' would make its parser drop the
// entry.
void Flagellum::AppendConfigString(std::string& builder) const {
    Microbe::AppendToConfigString(
        builder, engine::StringFormat("{0}={1}:{2},{3}:{4},{5}:{6},{7}:{8},{9}:{10},{11}:{12}",
                                      flagellumConfigKey, startingSegmentsKey, startingSegments,
                                      segmentRadiusKey, segmentRadius, flagellumBaseScaleKey,
                                      flagellumBaseScale, maxTailAngleKey, maxTailAngle, tailAngleSpeedKey,
                                      tailAngleSpeed, forwardForceMultiplierKey, forwardForceMultiplier));
}

// False means the entry belongs to another flagellum and the caller may offer it to the next one.
// Once the key matches the answer is true, even if some values cannot be read; a subkey that is
// absent leaves its field at the template value.
bool Flagellum::ParseConfigString(const std::string& key, const std::string& configString) {
    if (key != flagellumConfigKey) return false;
    const auto values = Microbe::DictionaryFromConfigString(configString, ',', ':');
    const auto text = [&](const char* subkey) -> const std::string* {
        auto it = values.find(subkey);
        return it == values.end() ? nullptr : &it->second;
    };
    // An unreadable count becomes 0, which leaves the chain at the single segment made in Start.
    if (const std::string* t = text(startingSegmentsKey)) startingSegments = engine::ParseInt(*t).value_or(0);
    if (const std::string* t = text(segmentRadiusKey)) ParsePositive(*t, segmentRadius);
    if (const std::string* t = text(maxTailAngleKey)) maxTailAngle = ParsedFloat(*t);
    if (const std::string* t = text(tailAngleSpeedKey)) tailAngleSpeed = ParsedFloat(*t);
    if (const std::string* t = text(forwardForceMultiplierKey)) forwardForceMultiplier = ParsedFloat(*t);
    if (const std::string* t = text(flagellumBaseScaleKey)) ParsePositive(*t, flagellumBaseScale);
    return true;
}

int Flagellum::DesiredSegmentCount() const {
    const Microbe* owner = microbe.get();
    const int cycles = owner ? owner->NumberOfGrowthCycles() : 0;
    // With a factor of 0.5, five cycles give floor(2.5) + 1 = 3 segments. A cap of 9 is reached at
    // 16 cycles.
    return std::min(int(std::floor(float(cycles) * flagellumGrowthFactor)) + 1, startingSegments);
}

void Flagellum::GrowBy(int count) {
    // Segments become siblings of the body segment, not its children, so scaling the body does not
    // scale them through the hierarchy.
    engine::Transform* container = transform().parent();
    for (int i = 0; i < count; ++i)
        AddSegment(segments.empty() ? flagellumBasePrefab : flagellumSegmentPrefab, container);
    // Both depend on the chain's length, so they follow the whole batch.
    ApplyDrag();
    UpdateMotorForce();
}

// Hangs one segment on the end of the chain, or on the body when the chain is empty. The order
// matters: turn, size, place, sync, and only then join, since the joints keep the offset they
// find. Returns null, with the chain unchanged, if there is no body to attach to or the template
// gives no MicrobeSegment.
MicrobeSegment* Flagellum::AddSegment(const std::string& segmentPrefab, engine::Transform* container) {
    Microbe* owner = microbe.get();
    const float k = CurrentBodySegmentRadius();
    const float s = owner ? owner->transform().localScale().x : 1;
    MicrobeSegment* previous = segments.empty() ? nullptr : segments.back().get();
    engine::Rigidbody2D* attach = previous ? previous->rb() : bodyRB.get();
    if (!attach) return nullptr;
    const float rBody = CurrentBodySegmentRadius();
    const float rPrev = previous ? previous->CurrentWorldRadius() : rBody;
    // The chain continues at growthAngle from the body it hangs on. With 180 and an unturned body,
    // theta is half a turn and dir is (0, -1), straight behind.
    const float theta = glm::radians(RotationAngle(attach->transform()) + growthAngle);
    const engine::Vector2 dir(-std::sin(theta), std::cos(theta));

    engine::GameObject* made = engine::Templates::Instantiate(segmentPrefab, container);
    if (!made) return nullptr;
    MicrobeSegment* segment = made->GetComponent<MicrobeSegment>();
    if (!segment) {
        engine::Destroy(*made);
        return nullptr;
    }
    segment->canEat = allSegmentsCanEat;
    segments.emplace_back(segment);
    // Attachment and segment share a parent, so the local rotation can be copied as it is.
    made->transform().setLocalRotation(attach->transform().localRotation());

    // The wanted world radius: segmentRadius enlarged by how far the body has grown since Awake
    // and by the microbe's own scale.
    float q = (initialBodySegmentRadius > 0 ? k / initialBodySegmentRadius : 1) * segmentRadius * s;
    // The first segment leans towards the body's size. For q = 1, a body radius of 4 and a base
    // scale of 1 it becomes (2 + 4) / 3 = 2.
    if (!previous) q = (2 * q + rBody) * flagellumBaseScale / 3;
    const float present = segment->CurrentWorldRadius();
    // Radius goes with scale, so multiplying by wanted over present gives q whatever size the
    // template has.
    if (present > 0) made->transform().setLocalScale(made->transform().localScale() * (q / present));
    // Later segments just touch the one before. The first sinks into the body: radii 4 and 2 put
    // its centre at 4 - 1 = 3, inside the body's rim.
    const float d = previous ? rPrev + q : rBody - q / 2;
    const engine::Vector3 from = attach->transform().position();
    made->transform().setPosition({from.x + dir.x * d, from.y + dir.y * d, from.z});
    // Hands the new placement to the physics before the joints are worked out from it.
    engine::Physics2D::SyncTransforms();

    if (!motor)
        if (auto* m = made->GetComponent<FlagellumMotor>()) {
            motor = m;
            m->maxTailAngle = maxTailAngle;
            m->tailBase = segment->rb();
            m->setTailAttachment(attach);
            m->localForceDirection = {-dir.x, -dir.y, 0};
            m->tailAngleSpeed = tailAngleSpeed;
        }
    if (auto* fixed = made->GetComponent<engine::FixedJoint2D>()) JoinAsPlaced(*fixed, *attach);
    MicrobeSegment* before = previous ? previous : GetComponent<MicrobeSegment>();
    if (before) {
        // Both neighbours learn of each other; for the first segment the neighbour is the
        // MicrobeSegment on this object, if it has one.
        before->AddIncomingJoints(*segment);
        segment->AddIncomingJoints(*before);
    }
    return segment;
}

void Flagellum::MakeInitialFlagellum() {
    segments.clear();
    GrowBy(1);
}

void Flagellum::ApplyDrag() {
    const int n = int(segments.size());
    for (int i = 0; i < n; ++i)
        if (MicrobeSegment* segment = segments[size_t(i)].get())
            if (engine::Rigidbody2D* body = segment->rb())
                body->setDrag(std::max(25.0f - 5.0f * float(n - 1 - i), 1.0f));
}

void Flagellum::UpdateMotorForce() {
    FlagellumMotor* m = motor.get();
    if (!m) return;
    const int n = int(segments.size());
    // The push rises in a line with length. With a fraction of 0.6 and nine segments, one segment
    // gives 0.6, five give 0.8 and nine give 1. A full length of 1 or less is taken apart first,
    // as it would divide by zero.
    const float f =
        startingSegments <= 1
            ? 1.0f
            : std::min(1.0f, motorFractionAtOneLength +
                                 (1 - motorFractionAtOneLength) * float(n - 1) / float(startingSegments - 1));
    m->forwardForceMultiplier = f * forwardForceMultiplier;
}

void Flagellum::ScaleSegments(float scaleBy, std::optional<engine::Vector3> repositionAround) {
    for (const auto& ref : segments)
        if (MicrobeSegment* segment = ref.get()) segment->ScaleSegments(scaleBy, repositionAround);
}

void Flagellum::Awake() {
    microbe = GetComponentInParent<Microbe>(true);
    bodyRB = GetComponent<engine::Rigidbody2D>();
    bodyCircleCollider = GetComponent<engine::CircleCollider2D>();
    // The size that later growth is measured against in AddSegment.
    initialBodySegmentRadius = CurrentBodySegmentRadius();
}

void Flagellum::Start() {
    if (!flagellumRendererPrefab.empty())
        if (engine::GameObject* line =
                engine::Templates::Instantiate(flagellumRendererPrefab, transform().parent()))
            if (auto* renderer = line->GetComponent<MicrobeLineRenderer>()) {
                renderer->flagellum = this;
                flagellumRenderer = renderer;
            }
    MakeInitialFlagellum();
}

void Flagellum::Update() {
    const Microbe* owner = microbe.get();
    if (!owner || owner->GrowthPaused) return;
    const int n = DesiredSegmentCount();
    // The chain is lengthened but never cut back. If a segment could not be made, the next frame
    // tries again.
    if (int(segments.size()) < n) GrowBy(n - int(segments.size()));
}

void Flagellum::OnDestroy() {
    // The line hangs under the parent, not under this object, so it has to be destroyed
    // separately.
    if (MicrobeLineRenderer* line = flagellumRenderer.get()) engine::Destroy(line->gameObject());
}

// ---- Motor

void FlagellumMotor::setTailAttachment(engine::Rigidbody2D* body) {
    // Call this with both bodies already in place, because the hinge keeps their offset of this
    // moment. Null lets the hinge go.
    tailAttachment_ = body;
    if (auto* hinge = GetComponent<engine::HingeJoint2D>()) {
        if (body)
            JoinAsPlaced(*hinge, *body);
        else
            hinge->setConnectedBody(nullptr);
    }
}

void FlagellumMotor::AdvanceBeat(float step) {
    if (targetTailAngle > 0) {
        currentTailAngle += step;
        // An overshoot is cut to the target before the direction flips. At 40 with a target of 45,
        // a step of 9 gives 49, so the angle becomes 45 and the target -45. With a target of 0 the
        // angle settles at 0.
        if (currentTailAngle > targetTailAngle) {
            currentTailAngle = targetTailAngle;
            targetTailAngle = -targetTailAngle;
        }
    } else {
        currentTailAngle -= step;
        if (currentTailAngle < targetTailAngle) {
            currentTailAngle = targetTailAngle;
            targetTailAngle = -targetTailAngle;
        }
    }
}

engine::Vector2 FlagellumMotor::PushForce() const {
    const Microbe* owner = microbe.get();
    const engine::Rigidbody2D* base = tailBase.get();
    if (!owner || !base) return engine::Vector2(0.0f);
    const engine::Vector3 world = base->transform().rotation() * localForceDirection;
    const float paused = owner->GrowthPaused ? pausedGrowthForceFactor : 1.0f;
    return engine::Vector2(world) * owner->ForwardForceMultiplier() * forwardForceMultiplier * paused;
}

void FlagellumMotor::Start() {
    microbe = GetComponentInParent<Microbe>(true);
    if (auto* hinge = GetComponent<engine::HingeJoint2D>()) {
        // The limits lie a little outside the beat, ±50 for a beat of ±45, so that the hinge does
        // not stop the swing before it turns.
        hinge->setLimits(
            {-(maxTailAngle + hingeAdditionalLimitAngle), maxTailAngle + hingeAdditionalLimitAngle});
        hinge->setUseLimits(true);
    }
    // A random angle and direction keep flagella from beating in step.
    currentTailAngle = engine::Random::Range(-maxTailAngle, maxTailAngle);
    targetTailAngle = engine::Random::Range(0, 2) == 0 ? -maxTailAngle : maxTailAngle;
}

void FlagellumMotor::FixedUpdate() {
    Microbe* owner = microbe.get();
    engine::Rigidbody2D* base = tailBase.get();
    engine::Rigidbody2D* attachment = tailAttachment_.get();
    if (!owner || owner->isDead() || !base || !attachment) return;
    AdvanceBeat(tailAngleSpeed * engine::Time::fixedDeltaTime());
    const engine::Vector3 up = attachment->transform().up();
    // Degrees counted anticlockwise from straight up: an up vector of (-1, 0) gives 90.
    const float heading = glm::degrees(std::atan2(-up.x, up.y));
    base->MoveRotation(heading * owner->TurnForceMultiplier() + currentTailAngle);
    // The push goes to the body the chain hangs on, not to the beating segment.
    attachment->AddForce(PushForce());
}
