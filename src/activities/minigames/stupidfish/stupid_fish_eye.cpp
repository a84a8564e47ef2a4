/*
 * Draws one fish eye and blinks it, with one eye able to act as master for another. Awake finds
 * the transforms and mesh filter, Start sizes the sprites and makes the master's mesh and
 * material, and Update moves the eye, then calls UpdateEyelidMeshes. On the master, eyelid_blink
 * drives the lid heights and CreateEyelids rebuilds the shared mesh from them. A follower builds
 * no geometry: each frame it points its filter at the master's mesh and copies the pupil position.
 */
#include "activities/minigames/stupidfish/stupid_fish_eye.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/body/eyelid_blink.h"

namespace StupidFishGame {

using engine::Vector3;

void EyeScript::Awake() {
    // An eye without an assigned master becomes its own; assigning masterEye later turns it into a
    // follower, because the role is looked up on each call.
    if (!masterEye.get()) masterEye = *this;
    if (auto* renderer = eyelidRenderer.get()) {
        if (auto* filter = renderer->gameObject().GetComponent<engine::MeshFilter>())
            eyelidMeshFilter = *filter;
        eyelidTransform = renderer->transform();
    }
    if (auto* pupil = pupilRenderer.get()) pupilTransform = pupil->transform();
    if (auto* sclera = scleraRenderer.get()) scleraTransform = sclera->transform();
}

void EyeScript::Start() {
    if (IsMaster()) {
        eyelidMesh = std::make_shared<engine::Mesh>();
        if (auto* filter = eyelidMeshFilter.get()) filter->sharedMesh = eyelidMesh;
        GetEyelidMaterialAsMasterEye();
    }
    vertexRotation = engine::Quaternion(1, 0, 0, 0);
    // Makes the closed lids meet: with the upper at 0.7 of the eye's height the lower gets 0.3,
    // whatever the field held before.
    lowerEyelidClosedHeight = 1 - upperEyelidClosedHeight;
    const float eyeScaleX = transform().lossyScale().x;
    if (auto* sclera = scleraRenderer.get()) {
        const float half = sclera->bounds().extents.x;
        if (half > 0) {
            // The bounds are in world units, so this brings the sclera to a half-width of 0.5 of
            // the eye's own scale: eye scale 0.4, measured half-width 0.1 and local scale 1 give
            // 2, and so a half-width of 0.2.
            const float s = eyeScaleX / half * sclera->transform().localScale().x * 0.5f;
            sclera->transform().setLocalScale(Vector3(s, s, 1));
        }
    }
    if (auto* pupil = pupilRenderer.get()) {
        const float half = pupil->bounds().extents.x;
        // The local scale at which the pupil's half-width would equal the eye's scale;
        // setPupilRadius multiplies it by the wanted radius, so it must be known before the call
        // below.
        if (half > 0) pupilRadiusMultiplier = eyeScaleX / half * pupil->transform().localScale().x;
    }
    setPupilRadius(_pupilRadius);
    UpdateEyelidColor();
    setPupilColor(_pupilColor);
    eyelidAction = EyelidAction::open;
    eyelidActionRemain = engine::Random::Range(minOpenDuration, maxOpenDuration);
    CreateInitialEyeMeshes();
}

void EyeScript::setBaseEyelidColor(const engine::Color& color) {
    _baseEyelidColor = color;
    UpdateEyelidColor();
}

void EyeScript::setPupilColor(const engine::Color& color) {
    _pupilColor = color;
    if (auto* pupil = pupilRenderer.get()) pupil->color = color;
}

void EyeScript::setPupilRadius(float radius) {
    _pupilRadius = radius;
    if (auto* pupil = pupilTransform.get())
        pupil->setLocalScale(Vector3(radius * pupilRadiusMultiplier, radius * pupilRadiusMultiplier, 1));
}

// Creates the material on first use, whichever eye asks first, so the two eyes may start in either
// order.
engine::Material* EyeScript::GetEyelidMaterialAsMasterEye() {
    EyeScript* master = Master();
    if (!master->eyelidMaterial) {
        engine::MeshRenderer* renderer = master->eyelidRenderer.get();
        if (!renderer) return nullptr;
        std::shared_ptr<engine::Material> shared = renderer->sharedMaterial();
        // A private copy, so that tinting this fish's lids leaves other users of the template's
        // material alone.
        master->eyelidMaterial =
            shared ? std::make_shared<engine::Material>(*shared) : engine::Material::Create("Unlit/Color");
        renderer->setSharedMaterial(master->eyelidMaterial);
    }
    return master->eyelidMaterial.get();
}

void EyeScript::UpdateEyelidColor() {
    if (!IsMaster()) {
        engine::Material* material = GetEyelidMaterialAsMasterEye();
        if (material && eyelidRenderer.get()) eyelidRenderer->setSharedMaterial(Master()->eyelidMaterial);
        return;
    }
    if (!eyelidMaterial) return;
    const float f = eyelidDarknessFactor;
    const engine::Color& c = _baseEyelidColor;
    eyelidMaterial->setColor(engine::Color(c.r * f, c.g * f, c.b * f, c.a));
}

void EyeScript::CreateEyelidMesh(float height, bool isUpperEyelid) {
    float h = height;
    if (doNotBlink) h = isUpperEyelid ? upperEyelidOpenHeight : lowerEyelidOpenHeight;
    if (h == 0) return;
    constexpr float toRadians = 3.14159265358979f / 180.0f;
    const float a = std::asin(std::clamp(1 - 2 * h, -1.0f, 1.0f)) / toRadians;
    const float b = 180 - 2 * a;
    // At least four points keep the division by c - 1 valid and a thin lid rounded; an arc of
    // 106.3 degrees gets 7.
    const int c = std::max(4, int(b / desiredEyelidAngleIncrement));
    const float theta0 = h < 0.5f ? -(180 - a) : a + 180;
    const int first = int(eyelidVertices.size());
    for (int k = 0; k < c; ++k) {
        const float theta = (theta0 + float(k) * b / float(c - 1)) * toRadians;
        Vector3 v(eyelidRadius * std::cos(theta), eyelidRadius * std::sin(theta), 0);
        // The arc is laid out for the lower lid; flipping y gives the upper one and reverses the
        // point order, which is why the fan below swaps its last two indices to keep one winding.
        if (isUpperEyelid) v.y = -v.y;
        eyelidVertices.push_back(vertexRotation * v);
    }
    for (int k = 0; k <= c - 3; ++k) {
        eyelidTriangles.push_back(first);
        eyelidTriangles.push_back(isUpperEyelid ? first + k + 1 : first + k + 2);
        eyelidTriangles.push_back(isUpperEyelid ? first + k + 2 : first + k + 1);
    }
}

void EyeScript::CreateEyelids(float upperEyelidHeight, float lowerEyelidHeight) {
    eyelidVertices.clear();
    eyelidTriangles.clear();
    CreateEyelidMesh(upperEyelidHeight, true);
    CreateEyelidMesh(lowerEyelidHeight, false);
    if (!eyelidMesh) eyelidMesh = std::make_shared<engine::Mesh>();
    eyelidMesh->Clear();
    eyelidMesh->SetVertices(eyelidVertices);
    eyelidMesh->SetTriangles(eyelidTriangles, 0);
}

void EyeScript::CopyEyelidsFromMasterEye() {
    EyeScript* master = masterEye.get();
    if (!master || master == this) return;
    // Repeated each frame, so a follower that started before its master still gets the mesh once
    // it exists.
    if (auto* filter = eyelidMeshFilter.get()) filter->sharedMesh = master->eyelidMesh;
}

void EyeScript::CreateInitialEyeMeshes() {
    if (IsMaster())
        CreateEyelids(upperEyelidOpenHeight, lowerEyelidOpenHeight);
    else
        CopyEyelidsFromMasterEye();
}

void EyeScript::BuildAt(float t, bool closingWay) {
    CreateEyelids(eyelid_blink::Height(upperEyelidOpenHeight, upperEyelidClosedHeight, t, closingWay),
                  eyelid_blink::Height(lowerEyelidOpenHeight, lowerEyelidClosedHeight, t, closingWay));
}

void EyeScript::UpdateEyelidMeshes() {
    _changedSinceLastFrame = true;
    const float dt = engine::Time::deltaTime();
    if (!IsMaster()) {
        CopyEyelidsFromMasterEye();
    } else {
        // Switching blinking off in mid-blink sends the lids to opening rather than leaving them
        // half shut.
        if (doNotBlink && eyelidAction != EyelidAction::open) eyelidAction = EyelidAction::opening;
        if (eyelidAction == EyelidAction::open &&
            (upperEyelidMeshAngerLevel != 0 || upperEyelidMeshSadLevel != 0))
            CreateEyelids(upperEyelidOpenHeight, lowerEyelidOpenHeight);
        const eyelid_blink::Lids lids = eyelid_blink::Step(*this, dt, !doNotBlink, [this] {
            return engine::Random::Range(minOpenDuration, maxOpenDuration);
        });
        if (lids.moving)
            BuildAt(lids.t, lids.closing);
        else
            _changedSinceLastFrame = false;
    }
    if (auto* lid = eyelidTransform.get()) lid->setRotation(transform().rotation());
    upperEyelidMeshAngerLevel = 0;
    upperEyelidMeshSadLevel = 0;
}

// A follower ignores the call, as its lids come from the master; passing false only clears the
// flag and rebuilds nothing here.
void EyeScript::ForceClose(bool close) {
    if (!IsMaster()) return;
    forceClosed = close;
    if (close) eyelid_blink::CloseNow(*this);
}

void EyeScript::BeginAnimateToPositionAndScale(Vector3 targetPosition, float targetScale) {
    animateToPositionAndScaleRemain = animateToPositionAndScaleDuration;
    animateStartPosition = transform().localPosition();
    animateStartScale = transform().localScale().x;
    animateTargetPosition = targetPosition;
    animateTargetScale = targetScale;
}

void EyeScript::Update() {
    if (animateToPositionAndScaleRemain > 0) {
        // Clamping at zero makes t exactly 1 on the last frame, so the eye lands on its target;
        // with 0.125 of 0.5 seconds left, t is 0.75.
        animateToPositionAndScaleRemain =
            std::max(0.0f, animateToPositionAndScaleRemain - engine::Time::deltaTime());
        const float t = 1 - animateToPositionAndScaleRemain / animateToPositionAndScaleDuration;
        transform().setLocalPosition(animateStartPosition +
                                     (animateTargetPosition - animateStartPosition) * t);
        const float s = animateStartScale + t * (animateTargetScale - animateStartScale);
        transform().setLocalScale(Vector3(s, s, 1));
    }
    if (!IsMaster())
        if (auto* mine = pupilTransform.get())
            if (auto* theirs = Master()->pupilTransform.get())
                mine->setLocalPosition(theirs->localPosition());
    UpdateEyelidMeshes();
}

void EyeScript::OnDestroy() {
    if (IsMaster()) {
        eyelidMesh.reset();
        eyelidMaterial.reset();
    }
}

}  // namespace StupidFishGame
