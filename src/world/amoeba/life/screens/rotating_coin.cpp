/*
 * Spins the coin and eases its position and scale towards stored targets, frame by frame in
 * Update. PositionIn and AnimateTo turn a rectangle into a target position and scale through
 * GetCoinPositionAndScale; the first also applies them at once, the second leaves the way there to
 * Update. Each of them drops the other's rectangle, so RecalculateCurrentAnimations can tell a
 * held coin from a flying one. ScaleIn and ScaleOut are a separate easing between startingScale
 * and scaleOutTarget, and they clear the rectangle targets first because both easings write the
 * local scale.
 */
#include "world/amoeba/life/screens/rotating_coin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/random_seed.h"
#include "engine/core/time.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

using engine::Vector3;

namespace {

Vector3 Lerp(const Vector3& from, const Vector3& to, float t) {
    // With t clamped to 1, a long frame lands on the target instead of overshooting it.
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

float LengthSq(const Vector3& v) {
    return glm::dot(v, v);
}

// The coins' own stream, seeded from the run's seed whenever that is set again.
engine::RandomStream& OwnStream() {
    static engine::SeedFollowingStream stream(0x636f696e73ull);
    return stream.Get();
}

}  // namespace

void RotatingCoin::Awake() {
    // Fitting comes before TakeStartingScale, so the remembered full size is the fitted one.
    if (coinStartPosition.get()) PositionIn(coinStartPosition.get());
    coinAngle = startAngleOnOwnStream ? OwnStream().Range(0.0f, 360.0f) : engine::Random::Range(0.0f, 360.0f);
    TakeStartingScale();
}

void RotatingCoin::TakeStartingScale() {
    // Zero means "not taken yet". Once set, the value is kept, so the tiny scale at the end of a
    // ScaleOut is not mistaken for the full size.
    if (startingScale == Vector3(0.0f)) startingScale = transform().localScale();
}

// The factor corrects the present scale, so the result is right from any size, even in mid-flight.
// Example: a 200 by 80 rectangle and a world scale of 40 give r = 0.5 * 40 = 20 and a factor of 40
// / 20 = 2, so the sphere's diameter becomes 80. A coin of zero scale gets the factor 1 and stays
// at zero.
void RotatingCoin::GetCoinPositionAndScale(RectTransform& positionRT, Vector3& center, Vector3& targetScale) {
    worldCorners = positionRT.GetWorldCorners();
    // Corners run from the lower left to the upper left, upper right and lower right, so 1 to 2 is
    // the top edge and 0 to 1 the left one.
    const float width = worldCorners[2].x - worldCorners[1].x;
    const float height = worldCorners[1].y - worldCorners[0].y;
    center = (worldCorners[0] + worldCorners[2]) * 0.5f;
    // The coin keeps its own depth and is not pulled into the rectangle's plane.
    center.z = transform().position().z;
    const float r = sphereRadius * transform().lossyScale().x;
    const float factor = r > 0 ? std::min(width, height) * 0.5f / r : 1.0f;
    targetScale = transform().localScale() * factor;
}

void RotatingCoin::PositionIn(RectTransform* rt) {
    animateToRT = {};
    if (rt)
        coinStartPosition = rt;
    else
        rt = coinStartPosition.get();
    if (!rt) return;
    Vector3 center, scale;
    GetCoinPositionAndScale(*rt, center, scale);
    transform().setLocalScale(scale);
    // The easing targets are set to the same values; otherwise Update would drag the coin back
    // towards an earlier target.
    animateToScale = scale;
    transform().setPosition(center);
    animateToPosition = center;
}

void RotatingCoin::AnimateTo(RectTransform* targetRT) {
    coinStartPosition = {};
    animateToRT = targetRT;
    // A null target drops both rectangles but leaves the stored position and scale, towards which
    // Update goes on easing.
    if (!targetRT) return;
    Vector3 center, scale;
    GetCoinPositionAndScale(*targetRT, center, scale);
    animateToPosition = center;
    animateToScale = scale;
}

void RotatingCoin::RecalculateCurrentAnimations() {
    // A coin that has already arrived still has its flight rectangle, so after a layout change it
    // glides to the new place rather than jumping.
    if (RectTransform* flight = animateToRT.get())
        AnimateTo(flight);
    else if (RectTransform* held = coinStartPosition.get())
        PositionIn(held);
}

void RotatingCoin::ClearAnimation() {
    coinStartPosition = {};
    animateToRT = {};
    animateToPosition.reset();
    animateToScale.reset();
    scaleIn = false;
    scaleOut = false;
    scaleInOutSkipFrames = 0;
}

// The full size must be taken before the scale is overwritten with scaleOutTarget. A coin that is
// already active just loses its animations and keeps its present size.
void RotatingCoin::ScaleIn() {
    TakeStartingScale();
    ClearAnimation();
    if (gameObject().activeSelf()) return;
    // The first Update after activation spins the coin without growing it; growth starts with the
    // next one.
    scaleInOutSkipFrames = 1;
    transform().setLocalScale(scaleOutTarget);
    scaleIn = true;
    scaleOut = false;
    gameObject().SetActive(true);
}

void RotatingCoin::ScaleOut() {
    TakeStartingScale();
    ClearAnimation();
    if (!gameObject().activeSelf()) return;
    scaleOut = true;
    scaleIn = false;
}

void RotatingCoin::Update() {
    // This stops flights and scaling as well as the spin.
    if (disableRotating) return;
    const float dt = engine::Time::deltaTime();
    coinAngle += coinAngleSpeed * dt;
    // One turn is added or taken off per frame: at -300 degrees a second and 0.02 s, an angle of 3
    // becomes -3 and then 357.
    if (coinAngle > 360.0f) coinAngle -= 360.0f;
    if (coinAngle < 0.0f) coinAngle += 360.0f;
    // The spin axis itself turns slowly about right-plus-up, so the coin wobbles.
    coinRotationAxis =
        engine::QuaternionAngleAxis(40.0f * dt, glm::normalize(Vector3(1.0f, 1.0f, 0.0f))) * coinRotationAxis;
    transform().setRotation(engine::QuaternionAngleAxis(coinAngle, coinRotationAxis));
    // Each frame covers a share of the remaining way, so the coin slows as it nears: at 0.02 s the
    // share is 10 * 0.02 = 0.2, and from 0.1 s on it is the whole way.
    if (animateToPosition)
        transform().setPosition(Lerp(transform().position(), *animateToPosition, coinTranslateSpeed * dt));
    if (animateToScale)
        transform().setLocalScale(Lerp(transform().localScale(), *animateToScale, coinScaleSpeed * dt));

    if (!scaleIn && !scaleOut) return;
    if (scaleInOutSkipFrames >= 1) {
        --scaleInOutSkipFrames;
        return;
    }
    const Vector3 target = scaleIn ? startingScale : scaleOutTarget;
    Vector3 next = Lerp(transform().localScale(), target, scaleInOutSpeed * dt);
    // The limit is on the squared length, so the easing ends within 0.1 of the target and then
    // snaps to it. Without this it would approach the target ever more slowly and a shrinking coin
    // would stay active.
    if (LengthSq(target - next) < 0.01f) {
        if (scaleOut) gameObject().SetActive(false);
        scaleIn = false;
        scaleOut = false;
        next = target;
    }
    transform().setLocalScale(next);
}

std::shared_ptr<engine::Mesh> RotatingCoin::MakeCoinMesh() {
    constexpr int sides = 32;
    constexpr float radius = 0.5f, halfThickness = 0.06f, innerRadius = 0.4f;
    const engine::Color face{0.98f, 0.80f, 0.22f, 1.0f}, inner{1.0f, 0.88f, 0.38f, 1.0f},
        rim{0.78f, 0.56f, 0.10f, 1.0f};
    std::vector<Vector3> vertices;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;
    auto vertex = [&](Vector3 p, const engine::Color& c) {
        vertices.push_back(p);
        colors.push_back(c);
        return int(vertices.size()) - 1;
    };
    auto ring = [&](float r, float z, const engine::Color& c) {
        const int first = int(vertices.size());
        for (int i = 0; i < sides; ++i) {
            const float a = 6.2831853f * float(i) / sides;
            vertex({r * std::cos(a), r * std::sin(a), z}, c);
        }
        return first;
    };
    // Each face: a bright centre disc inside a darker band; then the rim joining the faces.
    for (const float z : {-halfThickness, halfThickness}) {
        const int centre = vertex({0.0f, 0.0f, z}, inner);
        const int innerRing = ring(innerRadius, z, inner);
        // The same circle again in the other colour: vertex colours blend across a triangle, so
        // shared vertices would blur the border between disc and band.
        const int innerEdge = ring(innerRadius, z, face);
        const int outerRing = ring(radius, z, face);
        const bool front = z < 0;
        for (int i = 0; i < sides; ++i) {
            // The last side wraps round to vertex 0 and closes the ring.
            const int j = (i + 1) % sides;
            // Callers give the winding for the face towards -z; the other face swaps two corners
            // so that it is turned towards +z.
            auto tri = [&](int a, int b, int c) {
                if (front)
                    triangles.insert(triangles.end(), {a, b, c});
                else
                    triangles.insert(triangles.end(), {a, c, b});
            };
            tri(centre, innerRing + j, innerRing + i);
            tri(innerEdge + i, innerEdge + j, outerRing + j);
            tri(innerEdge + i, outerRing + j, outerRing + i);
        }
    }
    // The rim has its own vertices, since those of the faces carry the band's colour.
    const int frontRim = ring(radius, -halfThickness, rim);
    const int backRim = ring(radius, halfThickness, rim);
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        triangles.insert(triangles.end(), {frontRim + i, frontRim + j, backRim + j});
        triangles.insert(triangles.end(), {frontRim + i, backRim + j, backRim + i});
    }
    auto mesh = engine::Mesh::Create();
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}

RotatingCoin& RotatingCoin::Create(engine::Transform* parent) {
    auto& object = engine::GameObject::Create("RotatingCoin", parent);
    object.AddComponent<engine::MeshFilter>().sharedMesh = MakeCoinMesh();
    object.AddComponent<engine::MeshRenderer>().sharedMaterials = {engine::Material::Default()};
    return object.AddComponent<RotatingCoin>();
}
