#pragma once
// One eye: a round sclera sprite, a pupil sprite in front of it and an eyelid mesh the eye builds
// each time the lids move. It blinks at random, moves its pupil towards a look direction, tilts
// and lowers its upper lid when the amoeba is stressed or unhappy, can be forced shut, and glides
// to a new place and size when the body grows. All eyes of an amoeba follow one master eye,
// which alone runs the blink and computes the pupil, so the eyes blink and look together. The
// pet fish and the zorks use the same eye.
//
// Units: the eye's centre is its origin and the sclera radius is 0.5; lid heights are fractions
// of the diameter; angles in degrees; times in seconds of scaled frame time.

#include <memory>
#include <optional>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_object.h"

class EyeScript : public AmoebaObject {
public:
    enum class EyelidAction { closing = 0, remainClosed = 1, opening = 2, open = 3 };

    static constexpr float scleraRadius = 0.5f;
    static constexpr float desiredEyelidAngleIncrement = 14;
    static constexpr float animateToPositionAndScaleDuration = 0.5f;
    static constexpr float maxMoodForTiltedEyelids = 0.5f, minStressForTiltedEyelids = 0.5f;
    static constexpr float angerRotationAngle = 35, sadRotationAngle = -35;
    static constexpr float emotionUpperEyelidMaxHeight = 0.3f;
    static constexpr float additionalEyelidDarkness = 0.04f;

    bool isLeftEye = false;
    engine::Ref<EyeScript> masterEye;
    bool constrainForward = false;
    float eyelidDarknessFactor = 0.85f;
    float minOpenDuration = 0.5f, maxOpenDuration = 8;
    float pupilSpeed = 1;
    bool doNotBlink = false;
    bool noEyelidStates = false;
    engine::Ref<engine::SpriteRenderer> pupilRenderer;
    engine::Ref<engine::MeshRenderer> eyelidRenderer;
    engine::Ref<engine::SpriteRenderer> scleraRenderer;
    // Stored values; an assignment is applied at the eye's next step, a setter at once.
    float pupilRadius = 0.25f;
    engine::Color baseEyelidColor{0, 0, 0, 1};
    engine::Color pupilColor{0, 0, 0, 1};
    float pupilRadiusMultiplier = 1;
    bool isAmoebaEye = false;
    std::shared_ptr<engine::Material> eyelidMaterial;
    float upperEyelidOpenHeight = 0, lowerEyelidOpenHeight = 0;
    float upperEyelidClosedHeight = 0.7f;
    float lowerEyelidClosedHeight = 0.3f;
    bool forceClosed = false;
    float eyelidRadius = 0.52f;
    float scleraPadding = 0.05f;
    engine::Quaternion vertexRotation{1, 0, 0, 0};
    float closeAnimationDuration = 0.05f, remainClosedDuration = 0.008f, openAnimationDuration = 0.05f;
    EyelidAction eyelidAction = EyelidAction::open;
    float eyelidActionRemain = 0;
    float animateToPositionAndScaleRemain = 0;
    engine::Vector3 animateTargetPosition{0.0f}, animateStartPosition{0.0f};
    float animateTargetScale = 0, animateStartScale = 0;
    float upperEyelidMeshAngerLevel = 0, upperEyelidMeshSadLevel = 0;
    std::optional<engine::Vector3> lookDirection;
    float overrideAngerLevel = -1, overrideSadLevel = -1;

    EyeScript() = default;
    EyeScript(const EyeScript& other);
    ~EyeScript() override;

    void setBaseEyelidColor(const engine::Color& color);
    void setPupilColor(const engine::Color& color);
    void setPupilRadius(float radius);
    float ScleraWorldRadius() const;
    float ScleraLocalRadius() const { return transform().localScale().x / 2; }
    bool changedSinceLastFrame() const { return _changedSinceLastFrame; }
    void setChangedSinceLastFrame(bool value) { _changedSinceLastFrame = value; }
    bool IsForceClosed() const { return forceClosed; }
    bool IsMasterEye() const { return master() == this; }
    bool IsAnimating() const { return animateToPositionAndScaleRemain > 0; }

    void ForceClose(bool closed);
    void BeginAnimateToPositionAndScale(engine::Vector3 targetPosition, float targetScale);
    void SetLookDirection(engine::Vector3 look) { lookDirection = look; }
    void ClearLookDirection() { lookDirection.reset(); }
    void SetOverrideLevels(float anger, float sad);

    // The emotion levels, each 0 to 1.
    float AngerLevel();
    float SadLevel();
    // The lid mesh (the master's, shown by the others).
    engine::Mesh* eyelidMesh() const { return _eyelidMesh.get(); }
    const std::vector<engine::Vector3>& eyelidVertices() const { return _eyelidVertices; }
    // Appends one lid (upper or lower) of height h to the scratch lists.
    void AppendEyelid(bool upper, float h, float anger, float sad);
    void CreateEyelids(float upperHeight, float lowerHeight);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    EyeScript* master() const;
    void UpdateEyelidColor();
    void ApplyStoredValues();
    void UpdatePupil(float dt);
    void EyelidStep(float dt);
    float OpenTime() const;

    bool _changedSinceLastFrame = true;
    bool started = false;
    engine::Ref<engine::MeshFilter> eyelidMeshFilter;
    std::shared_ptr<engine::Mesh> _eyelidMesh;
    engine::Ref<engine::Transform> pupilTransform, eyelidTransform, scleraTransform;
    std::vector<engine::Vector3> _eyelidVertices;
    std::vector<int> eyelidTriangles;
    float appliedPupilRadius = -1;
    engine::Color appliedPupilColor{-1, -1, -1, -1}, appliedEyelidColor{-1, -1, -1, -1};
};

// Makes its eye look around at random.
class RandomEyeDirection : public engine::Component {
public:
    engine::Ref<EyeScript> eye;
    Range::FloatRange changeEyeDirectionDuration{0.4f, 1};
    float changeEyeDirectionRemain = 0;
    engine::Vector3 eyeDirection{0.0f};

    void Awake() override;
    void Start() override { PickNewDirection(); }
    void Update() override;

private:
    void PickNewDirection();
};
