/*
 * Runs an eye frame by frame: stored values are applied first, then the glide, the pupil and the
 * lids, so the pupil's goal is computed from the eye's new place. Awake finds the transforms and
 * measures the sprites, and Start builds the mesh and material; Update does nothing before Start
 * has run. The master eye turns the blink cycle and emotion levels into one lid mesh, which the
 * other eyes show while copying its pupil position. Each eye still tilts its own lid transform. A
 * second component at the end feeds an eye random look directions.
 */
#include "world/amoeba/body/eye_script.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eyelid_blink.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace {

// Smallest positive float, so the test against it amounts to asking whether a squared length is
// above zero.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// Exact comparison, which suits its use here: telling whether a stored colour was assigned since
// it was last applied.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Maps an excess of 0 to 0.5 onto a level of 0 to 1, rising fast at first and flattening near the
// top: 0.25 gives 1 - 0.5 * 0.5 = 0.75, and 0.5 gives 1.
float EmotionFrom(float excess) {
    const float x = 1 - 2 * excess;
    return 1 - x * x;
}

}  // namespace

// Takes over the settings but not the running state: the blink, glide, look direction, overrides,
// mesh, material and master eye start at their defaults. A copy therefore becomes its own master
// in Awake unless masterEye is set before that.
EyeScript::EyeScript(const EyeScript& other)
    : AmoebaObject(other),
      isLeftEye(other.isLeftEye),
      constrainForward(other.constrainForward),
      eyelidDarknessFactor(other.eyelidDarknessFactor),
      minOpenDuration(other.minOpenDuration),
      maxOpenDuration(other.maxOpenDuration),
      pupilSpeed(other.pupilSpeed),
      doNotBlink(other.doNotBlink),
      noEyelidStates(other.noEyelidStates),
      pupilRenderer(other.pupilRenderer),
      eyelidRenderer(other.eyelidRenderer),
      scleraRenderer(other.scleraRenderer),
      pupilRadius(other.pupilRadius),
      baseEyelidColor(other.baseEyelidColor),
      pupilColor(other.pupilColor),
      upperEyelidOpenHeight(other.upperEyelidOpenHeight),
      lowerEyelidOpenHeight(other.lowerEyelidOpenHeight),
      upperEyelidClosedHeight(other.upperEyelidClosedHeight),
      eyelidRadius(other.eyelidRadius),
      scleraPadding(other.scleraPadding),
      closeAnimationDuration(other.closeAnimationDuration),
      remainClosedDuration(other.remainClosedDuration),
      openAnimationDuration(other.openAnimationDuration) {}

EyeScript::~EyeScript() = default;

// Falls back to this eye when no master is set or the reference yields null, so callers need no
// null check.
EyeScript* EyeScript::master() const {
    EyeScript* m = masterEye.get();
    return m ? m : const_cast<EyeScript*>(this);
}

void EyeScript::Awake() {
    if (!masterEye.get()) masterEye = this;
    if (engine::MeshRenderer* lid = eyelidRenderer.get()) {
        eyelidMeshFilter = lid->GetComponent<engine::MeshFilter>();
        eyelidTransform = &lid->transform();
    }
    if (engine::SpriteRenderer* pupil = pupilRenderer.get()) pupilTransform = &pupil->transform();
    const float eyeScale = transform().lossyScale().x;
    if (engine::SpriteRenderer* sclera = scleraRenderer.get()) {
        scleraTransform = &sclera->transform();
        const float w = sclera->bounds().extents.x;
        if (w > 0) {
            // Sizes the sprite so that its world half-width is half the eye's scale, whatever its
            // image size. With an eye scale of 2, a measured half-width of 4 and a local scale of
            // 1, s is 2 / 4 * 1 * 0.5 = 0.25, which brings the half-width to 1.
            const float s = eyeScale / w * sclera->transform().localScale().x * scleraRadius;
            sclera->transform().setLocalScale(engine::Vector3(s, s, 1));
        }
    }
    if (engine::SpriteRenderer* pupil = pupilRenderer.get()) {
        const float p = pupil->bounds().extents.x;
        // The local scale at which the pupil's half-width would equal the eye's scale; multiplied
        // by pupilRadius it gives the scale for that radius. It is measured here, before
        // setPupilRadius changes the sprite's scale.
        if (p > 0) pupilRadiusMultiplier = eyeScale / p * pupil->transform().localScale().x;
    }
}

void EyeScript::Start() {
    started = true;
    if (IsMasterEye()) {
        if (engine::MeshFilter* filter = eyelidMeshFilter.get()) {
            filter->sharedMesh = std::make_shared<engine::Mesh>();
            _eyelidMesh = filter->sharedMesh;
            // Room for the largest lids (both shut all the way round) is made once, in the lists and
            // in the mesh, so a blink allocates nothing.
            const int most = std::max(4, int(360.0f / desiredEyelidAngleIncrement));
            // With 14 degrees a step, most is 25: 50 vertices for two lids, and 3 * 23 indices for
            // each, 138 in all. Clearing the vectors afterwards keeps their capacity.
            _eyelidVertices.assign(size_t(2 * most), engine::Vector3(0.0f));
            eyelidTriangles.assign(size_t(6 * (most - 2)), 0);
            _eyelidMesh->SetVertices(_eyelidVertices);
            _eyelidMesh->SetTriangles(eyelidTriangles, 0);
            _eyelidMesh->Clear();
            _eyelidVertices.clear();
            eyelidTriangles.clear();
        }
        if (!eyelidMaterial)
            if (engine::MeshRenderer* lid = eyelidRenderer.get(); lid && lid->sharedMaterial()) {
                lid->material();
                eyelidMaterial = lid->sharedMaterial();
            }
    }
    AmoebaMaker* maker = amoebaMaker();
    isAmoebaEye = maker != nullptr;
    vertexRotation = engine::Quaternion(1, 0, 0, 0);
    if (isAmoebaEye && maker->initialRotationAngle != 0)
        vertexRotation = engine::QuaternionAngleAxis(maker->initialRotationAngle, engine::Vector3(0, 0, 1));
    if (AmoebaController* controller = amoebaController()) controller->AddEye(*this);
    // The closed heights add up to 1, so the shut lids meet without a gap: 0.7 from above and 0.3
    // from below.
    lowerEyelidClosedHeight = 1 - upperEyelidClosedHeight;
    // Values no real radius or colour has, so ApplyStoredValues below applies all three settings
    // at least once.
    appliedPupilRadius = -1;
    appliedPupilColor = appliedEyelidColor = engine::Color(-1, -1, -1, -1);
    ApplyStoredValues();
    eyelidAction = EyelidAction::open;
    eyelidActionRemain = OpenTime();
    if (IsMasterEye()) {
        CreateEyelids(upperEyelidOpenHeight, lowerEyelidOpenHeight);
    } else if (engine::MeshFilter* filter = eyelidMeshFilter.get()) {
        // The master may not have started yet and have no mesh; EyelidStep assigns it again on
        // each step, so the order in which eyes start does not matter.
        filter->sharedMesh = master()->_eyelidMesh;
    }
}

void EyeScript::OnDestroy() {
    // Only a master holds a mesh here, so destroying a follower leaves the shared lids alone,
    // while destroying the master empties them for the eyes that show them.
    if (_eyelidMesh) _eyelidMesh->Clear();
    _eyelidMesh.reset();
    eyelidMaterial.reset();
}

float EyeScript::OpenTime() const {
    return engine::Random::Range(minOpenDuration, maxOpenDuration);
}

float EyeScript::ScleraWorldRadius() const {
    engine::SpriteRenderer* sclera = scleraRenderer.get();
    return sclera ? sclera->bounds().extents.x : 0.0f;
}

void EyeScript::setBaseEyelidColor(const engine::Color& color) {
    baseEyelidColor = color;
    UpdateEyelidColor();
}

void EyeScript::setPupilColor(const engine::Color& color) {
    pupilColor = color;
    appliedPupilColor = color;
    if (engine::SpriteRenderer* pupil = pupilRenderer.get()) pupil->color = color;
}

void EyeScript::setPupilRadius(float radius) {
    pupilRadius = radius;
    appliedPupilRadius = radius;
    if (engine::Transform* pupil = pupilTransform.get())
        pupil->setLocalScale(
            engine::Vector3(radius * pupilRadiusMultiplier, radius * pupilRadiusMultiplier, 1));
}

void EyeScript::UpdateEyelidColor() {
    appliedEyelidColor = baseEyelidColor;
    EyeScript* m = master();
    if (m != this) {
        // A follower can get here before its master's Start, so it prepares the master's material
        // itself; Start then finds it set and keeps it. The follower's own base colour does not
        // reach the lids.
        if (!m->eyelidMaterial)
            if (engine::MeshRenderer* lid = m->eyelidRenderer.get(); lid && lid->sharedMaterial()) {
                lid->material();
                m->eyelidMaterial = lid->sharedMaterial();
            }
        if (engine::MeshRenderer* lid = eyelidRenderer.get(); lid && m->eyelidMaterial)
            lid->setSharedMaterial(m->eyelidMaterial);
        return;
    }
    if (!eyelidMaterial) return;
    // The default 0.85 less 0.04 gives 0.81, so a base channel of 0.5 becomes 0.405. The
    // material's alpha is kept.
    const float f = eyelidDarknessFactor - additionalEyelidDarkness;
    eyelidMaterial->setColor(engine::Color(baseEyelidColor.r * f, baseEyelidColor.g * f,
                                           baseEyelidColor.b * f, eyelidMaterial->color().a));
}

void EyeScript::ApplyStoredValues() {
    if (pupilRadius != appliedPupilRadius) setPupilRadius(pupilRadius);
    if (!SameColor(pupilColor, appliedPupilColor)) setPupilColor(pupilColor);
    if (!SameColor(baseEyelidColor, appliedEyelidColor)) setBaseEyelidColor(baseEyelidColor);
}

// Acts on the master alone; calls on a follower are ignored. Closing merely starts the movement,
// which later steps carry out. Passing false just clears the flag, and the blink then reopens the
// lids once their shut time is over.
void EyeScript::ForceClose(bool closed) {
    if (!IsMasterEye()) return;
    forceClosed = closed;
    if (closed) eyelid_blink::CloseNow(*this);
}

// Starts from wherever the eye is now, so a call during a glide turns it to the new target without
// a jump and gives it the full duration again.
void EyeScript::BeginAnimateToPositionAndScale(engine::Vector3 targetPosition, float targetScale) {
    animateStartPosition = transform().localPosition();
    animateStartScale = transform().localScale().x;
    animateTargetPosition = targetPosition;
    animateTargetScale = targetScale;
    animateToPositionAndScaleRemain = animateToPositionAndScaleDuration;
}

// A negative level hands that emotion back to the amoeba's state. The zero-length step shows the
// new levels at once without using up blink time.
void EyeScript::SetOverrideLevels(float anger, float sad) {
    overrideAngerLevel = anger;
    overrideSadLevel = sad;
    EyelidStep(0);
}

float EyeScript::AngerLevel() {
    if (overrideAngerLevel >= 0) return overrideAngerLevel;
    AmoebaMaker* maker = isAmoebaEye ? amoebaMaker() : nullptr;
    if (!maker || noEyelidStates || !maker->stateDynamics) return 0;
    const float s = maker->stateDynamics->GetStateValue("str", true);
    return s <= minStressForTiltedEyelids ? 0.0f : EmotionFrom(s - minStressForTiltedEyelids);
}

// The mirror of AngerLevel: the level grows as "moo" falls below 0.5, so 0.25 gives 0.75 and 0
// gives 1.
float EyeScript::SadLevel() {
    if (overrideSadLevel >= 0) return overrideSadLevel;
    AmoebaMaker* maker = isAmoebaEye ? amoebaMaker() : nullptr;
    if (!maker || noEyelidStates || !maker->stateDynamics) return 0;
    const float m = maker->stateDynamics->GetStateValue("moo", true);
    return m >= maxMoodForTiltedEyelids ? 0.0f : EmotionFrom(maxMoodForTiltedEyelids - m);
}

void EyeScript::Update() {
    if (!started) return;
    const float dt = engine::Time::deltaTime();
    ApplyStoredValues();
    if (animateToPositionAndScaleRemain > 0) {
        // Clamping at zero makes f exactly 1 on the last frame, so the eye lands on its target
        // even after a long frame.
        animateToPositionAndScaleRemain = std::max(animateToPositionAndScaleRemain - dt, 0.0f);
        const float f = 1 - animateToPositionAndScaleRemain / animateToPositionAndScaleDuration;
        transform().setLocalPosition(animateStartPosition +
                                     (animateTargetPosition - animateStartPosition) * f);
        const float s = animateStartScale + f * (animateTargetScale - animateStartScale);
        transform().setLocalScale(engine::Vector3(s, s, 1));
    }
    UpdatePupil(dt);
    EyelidStep(dt);
}

void EyeScript::UpdatePupil(float dt) {
    engine::Transform* pupil = pupilTransform.get();
    if (!pupil) return;
    EyeScript* m = master();
    if (m != this) {
        if (engine::Transform* masterPupil = m->pupilTransform.get())
            pupil->setLocalPosition(masterPupil->localPosition());
        return;
    }
    AmoebaController* controller = amoebaController();
    // Past this line a missing controller implies a set lookDirection, which is why the branch
    // below may use the controller unchecked.
    if (!controller && !lookDirection) return;
    engine::Vector3 look(0.0f);
    if (lookDirection) {
        look = *lookDirection;
    } else if (AmoebaSphere* head = controller->head.get();
               head && (head->movementTargetMode != AmoebaSphere::MovementTargetMode::None ||
                        head->headLookObject.get())) {
        look = head->headLookDirection;
    }
    look.z = 0;
    if (constrainForward) {
        const engine::Vector3 down = transform().TransformDirection(engine::Vector3(0, -1, 0));
        // Local down counts as forward. A look pointing behind it is replaced by the sideways
        // direction on its own side, so the pupil goes to the edge instead of turning backwards.
        if (glm::dot(look, down) < 0) {
            const engine::Vector3 right = transform().TransformDirection(engine::Vector3(1, 0, 0));
            look = glm::dot(look, right) < 0 ? -right : right;
        }
    }
    engine::Vector3 parentPosition = pupil->parent() ? pupil->parent()->position() : transform().position();
    engine::Vector3 goal = transform().InverseTransformPoint(parentPosition + look);
    goal.z = 0;
    // A very short goal is left as it is, which avoids dividing by nearly zero and keeps the pupil
    // near the centre when there is nothing to look at.
    if (glm::dot(goal, goal) > 0.001f) goal = glm::normalize(goal);
    // Keeps the pupil's rim inside the sclera by the padding: 0.5 - 0.25 - 0.05 lets its centre
    // move 0.2 from the middle.
    goal *= scleraRadius - pupilRadius - scleraPadding;
    engine::Vector3 offset = goal - pupil->localPosition();
    offset.z = 0;
    const float length = glm::length(offset);
    // The step is capped at the remaining distance so that the pupil does not overshoot and
    // tremble around its goal.
    if (length * length > kEpsilon)
        pupil->setLocalPosition(pupil->localPosition() + offset / length * std::min(length, pupilSpeed * dt));
}

void EyeScript::EyelidStep(float dt) {
    const float anger = AngerLevel();
    const float sad = SadLevel();
    _changedSinceLastFrame = true;
    EyeScript* m = master();
    if (m != this) {
        if (engine::MeshFilter* filter = eyelidMeshFilter.get()) filter->sharedMesh = m->_eyelidMesh;
    } else {
        if (doNotBlink && eyelidAction != EyelidAction::open && eyelidAction != EyelidAction::opening)
            eyelidAction = EyelidAction::opening;
        auto lids = [&](float p, bool closing) {
            // CreateEyelids reads the levels from these fields, so they must be set before it is
            // called.
            upperEyelidMeshAngerLevel = anger;
            upperEyelidMeshSadLevel = sad;
            CreateEyelids(eyelid_blink::Height(upperEyelidOpenHeight, upperEyelidClosedHeight, p, closing),
                          eyelid_blink::Height(lowerEyelidOpenHeight, lowerEyelidClosedHeight, p, closing));
        };
        // Resting open lids are not redrawn by the blink, so a changed emotion rebuilds them here;
        // a part of 1 on the way to open is the open height.
        if (eyelidAction == EyelidAction::open &&
            (anger != upperEyelidMeshAngerLevel || sad != upperEyelidMeshSadLevel))
            lids(1, false);
        const eyelid_blink::Lids step = eyelid_blink::Step(*this, dt, true, [this] { return OpenTime(); });
        if (step.moving)
            lids(step.t, step.closing);
        else
            _changedSinceLastFrame = false;
    }
    if (engine::Transform* lid = eyelidTransform.get()) {
        if (anger > 0 || sad > 0) {
            // Anger and sadness turn the lid in opposite ways, so equal levels cancel out. The
            // left eye's angle is negated so that a pair tilts symmetrically.
            float tilt = angerRotationAngle * anger + sadRotationAngle * sad;
            if (isLeftEye) tilt = -tilt;
            lid->setRotation(engine::QuaternionAngleAxis(tilt, engine::Vector3(0, 0, -1)) *
                             transform().rotation());
        } else {
            lid->setRotation(transform().rotation());
        }
    }
    upperEyelidMeshAngerLevel = anger;
    upperEyelidMeshSadLevel = sad;
}

// Reuses the scratch lists, and the triangles index into the vertices of both lids, so the lists
// must be filled together.
void EyeScript::CreateEyelids(float upperHeight, float lowerHeight) {
    _eyelidVertices.clear();
    eyelidTriangles.clear();
    const float anger = upperEyelidMeshAngerLevel, sad = upperEyelidMeshSadLevel;
    AppendEyelid(true, upperHeight, anger, sad);
    AppendEyelid(false, lowerHeight, anger, sad);
    if (engine::Mesh* mesh = _eyelidMesh.get()) {
        mesh->Clear();
        mesh->SetVertices(_eyelidVertices);
        mesh->SetTriangles(eyelidTriangles, 0);
        mesh->RecalculateBounds();
    }
}

void EyeScript::AppendEyelid(bool upper, float h, float anger, float sad) {
    if (doNotBlink) h = upper ? upperEyelidOpenHeight : lowerEyelidOpenHeight;
    // Strong emotion lowers the upper lid by up to 0.3 of the diameter: at a level of 0.75 an open
    // height of 0 becomes 0.225. This applies after the doNotBlink choice, so such eyes still show
    // emotion.
    if (upper && (anger > 0 || sad > 0))
        h = std::min(1.0f, h + emotionUpperEyelidMaxHeight * std::max(anger, sad));
    if (h <= 0) return;
    // Heights past the whole eye would leave the arc sine's range.
    const float c = glm::degrees(std::asin(std::clamp(1 - 2 * h, -1.0f, 1.0f)));
    const float sweep = 180 - 2 * c;
    const float start = h < 0.5f ? c - 180 : c + 180;
    const int n = std::max(4, int(sweep / desiredEyelidAngleIncrement));
    // Index of this lid's first vertex, which offsets the lower lid's triangles past the upper
    // lid's vertices.
    const int f = int(_eyelidVertices.size());
    for (int k = 0; k < n; ++k) {
        const float theta = glm::radians(start + float(k) * sweep / float(n - 1));
        const engine::Vector3 v =
            upper ? engine::Vector3(eyelidRadius * std::cos(theta), -eyelidRadius * std::sin(theta), 0)
                  : engine::Vector3(eyelidRadius * std::cos(theta), eyelidRadius * std::sin(theta), 0);
        _eyelidVertices.push_back(vertexRotation * v);
    }
    // A fan around the first vertex, n - 2 triangles for n points. The lower lid is a mirror
    // image, so its order is swapped to make both lids face the same way.
    for (int k = 0; k <= n - 3; ++k) {
        if (upper)
            eyelidTriangles.insert(eyelidTriangles.end(), {f, f + k + 1, f + k + 2});
        else
            eyelidTriangles.insert(eyelidTriangles.end(), {f, f + k + 2, f + k + 1});
    }
}

void RandomEyeDirection::Awake() {
    eye = GetComponent<EyeScript>();
}

// Passes the direction on each frame, so it replaces any look direction set elsewhere and takes
// precedence over the head's.
void RandomEyeDirection::Update() {
    changeEyeDirectionRemain -= engine::Time::deltaTime();
    if (changeEyeDirectionRemain < 0) PickNewDirection();
    if (EyeScript* e = eye.get()) e->SetLookDirection(eyeDirection);
}

// x and y are drawn separately and z stays 0. The length hardly matters, because UpdatePupil
// normalizes all but very short goals.
void RandomEyeDirection::PickNewDirection() {
    changeEyeDirectionRemain = changeEyeDirectionDuration.RandomValueInRange();
    eyeDirection.x = engine::Random::Range(-1.0f, 1.0f);
    eyeDirection.y = engine::Random::Range(-1.0f, 1.0f);
}
