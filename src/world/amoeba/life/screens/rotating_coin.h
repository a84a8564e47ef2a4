#pragma once
// A small three-dimensional coin that spins on its own over the user interface. Screens that show
// a price or a prize place it over a rectangle, fly it smoothly to another rectangle, and grow it
// in or shrink it out. Its size is measured by a sphere of `sphereRadius` (in the coin's own
// units) scaled by the object's world scale: fitted to a rectangle, the sphere's diameter equals
// the rectangle's shorter side. The coin's mesh is made by code (MakeCoinMesh).

#include <array>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/ui/rect_transform.h"

class RotatingCoin : public engine::Component {
public:
    using RectTransform = engine::ui::RectTransform;
    using Vector3 = engine::Vector3;

    RotatingCoin() = default;
    RotatingCoin(const RotatingCoin&) = default;

    engine::Ref<RectTransform> coinStartPosition;
    bool disableRotating = false;
    // The starting angle drawn from the coins' own random stream rather than the shared one, for
    // coins that come and go with the player's choices.
    bool startAngleOnOwnStream = false;
    float coinAngle = 150.0f;
    float coinAngleSpeed = -300.0f;
    Vector3 coinTargetScale{0.0f};
    Vector3 coinEndTargetPosition{0.0f};
    Vector3 coinEndTargetScale{0.0f};
    Vector3 coinRotationAxis{0.0f, 1.0f, 0.0f};
    static constexpr float coinScaleSpeed = 10.0f;
    static constexpr float coinTranslateSpeed = 10.0f;
    engine::Ref<RectTransform> animateToRT;
    std::optional<Vector3> animateToPosition;
    std::optional<Vector3> animateToScale;
    std::array<Vector3, 4> worldCorners{};
    // The radius of the coin's measuring sphere in its own units (template setting).
    float sphereRadius = 0.5f;
    Vector3 startingScale{0.0f};
    bool scaleIn = false;
    bool scaleOut = false;
    int scaleInOutSkipFrames = 0;
    static constexpr float scaleInOutSpeed = 8.0f;
    Vector3 scaleOutTarget{0.01f, 0.01f, 0.01f};

    // Jumps onto `rt` (or, when null, onto the remembered coinStartPosition) and stays there.
    void PositionIn(RectTransform* rt);
    // Flies from where it is onto `targetRT`.
    void AnimateTo(RectTransform* targetRT);
    void StopAnimatingTo() { animateToRT = {}; }
    bool HasAnimateToTarget() const { return animateToRT.get() != nullptr; }
    // After a layout change: the flight re-targeted, or the held coin re-placed.
    void RecalculateCurrentAnimations();
    void ClearAnimation();
    void ZeroScale() { transform().setLocalScale(Vector3(0.0f)); }
    void ScaleIn();
    void ScaleOut();
    void GetCoinPositionAndScale(RectTransform& positionRT, Vector3& center, Vector3& targetScale);

    void Awake() override;
    void Update() override;

    // A gold coin of radius 0.5 and thickness 0.12 facing -z, with a rim: vertex colours only.
    static std::shared_ptr<engine::Mesh> MakeCoinMesh();
    // A new coin object (mesh and component) under `parent`.
    static RotatingCoin& Create(engine::Transform* parent);

private:
    void TakeStartingScale();
};
