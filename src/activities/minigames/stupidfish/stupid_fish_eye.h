/*
 * Holds an eye's settings and its running state. The renderers have to be set before Awake and the
 * lid heights before Start, which read them; later changes of colour or pupil radius take effect
 * through the setters, while a move to a new place is carried out by Update. The master is
 * resolved on every call, so an eye whose masterEye refers to nothing acts for itself.
 */
#pragma once
// The eye of a Vevidi Zaru fish: a sclera, a pupil and two eyelids drawn as one mesh in the
// fish's colour, darkened. The left eye is the master: it blinks at random intervals and builds
// the lids; the right eye shows the master's mesh, material and pupil position.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace StupidFishGame {

class EyeScript : public engine::Component {
public:
    // The phases of a blink in order; at the default durations closing, staying closed and opening
    // take 0.05 + 0.008 + 0.05 = 0.108 seconds.
    enum class EyelidAction { closing = 0, remainClosed = 1, opening = 2, open = 3 };

    bool isLeftEye = false;
    engine::Ref<EyeScript> masterEye;
    float eyelidDarknessFactor = 0.85f;
    float minOpenDuration = 0.5f;
    float maxOpenDuration = 8;
    bool doNotBlink = false;
    engine::Ref<engine::SpriteRenderer> pupilRenderer, scleraRenderer;
    engine::Ref<engine::MeshRenderer> eyelidRenderer;
    float _pupilRadius = 0.25f;
    // Found in Start from the sprite's size; 1 until then.
    float pupilRadiusMultiplier = 1;
    engine::Color _baseEyelidColor{0, 0, 0, 1};
    engine::Color _pupilColor{0, 0, 0, 1};
    engine::Ref<engine::MeshFilter> eyelidMeshFilter;
    std::shared_ptr<engine::Mesh> eyelidMesh;
    std::shared_ptr<engine::Material> eyelidMaterial;
    engine::Ref<engine::Transform> pupilTransform, eyelidTransform, scleraTransform;
    // Lid heights are shares of the eye's diameter, 0 for no lid and 1 for the whole disc.
    float upperEyelidOpenHeight = 0.2f;
    float lowerEyelidOpenHeight = 0.1f;
    float upperEyelidClosedHeight = 0.7f;
    // Start overwrites this with 1 minus the upper closed height.
    float lowerEyelidClosedHeight = 0.3f;
    bool forceClosed = false;
    // Slightly more than scleraRadius, so the lids cover the sclera's rim.
    float eyelidRadius = 0.52f;
    engine::Quaternion vertexRotation{1, 0, 0, 0};
    float closeAnimationDuration = 0.05f;
    float remainClosedDuration = 0.008f;
    float openAnimationDuration = 0.05f;
    EyelidAction eyelidAction = EyelidAction::open;
    float eyelidActionRemain = 0;
    float animateToPositionAndScaleRemain = 0;
    engine::Vector3 animateTargetPosition{0.0f}, animateStartPosition{0.0f};
    float animateTargetScale = 1, animateStartScale = 1;
    // Stays true on a follower; the master clears it on a frame without lid movement.
    bool _changedSinceLastFrame = true;
    // Cleared at the end of each UpdateEyelidMeshes, so a value lasts one frame; while the lids
    // are open, a nonzero one makes the master rebuild the mesh.
    float upperEyelidMeshAngerLevel = 0;
    float upperEyelidMeshSadLevel = 0;
    std::optional<engine::Vector3> lookDirection;
    // Working buffers for both lids, kept between builds so that their storage is reused.
    std::vector<engine::Vector3> eyelidVertices;
    std::vector<int> eyelidTriangles;

    static constexpr float scleraRadius = 0.5f;
    static constexpr float desiredEyelidAngleIncrement = 14;
    static constexpr float animateToPositionAndScaleDuration = 0.5f;

    const engine::Color& baseEyelidColor() const { return _baseEyelidColor; }
    void setBaseEyelidColor(const engine::Color& color);
    const engine::Color& pupilColor() const { return _pupilColor; }
    void setPupilColor(const engine::Color& color);
    float pupilRadius() const { return _pupilRadius; }
    void setPupilRadius(float radius);
    bool changedSinceLastFrame() const { return _changedSinceLastFrame; }

    EyeScript* Master() { return masterEye.get() ? masterEye.get() : this; }
    bool IsMaster() { return Master() == this; }

    void UpdateEyelidColor();
    engine::Material* GetEyelidMaterialAsMasterEye();
    void CreateEyelids(float upperEyelidHeight, float lowerEyelidHeight);
    void CreateEyelidMesh(float height, bool isUpperEyelid);
    void CopyEyelidsFromMasterEye();
    void CreateInitialEyeMeshes();
    void UpdateEyelidMeshes();
    void ForceClose(bool close);
    void BeginAnimateToPositionAndScale(engine::Vector3 targetPosition, float targetScale);
    void SetLookDirection(engine::Vector3 look) { lookDirection = look; }
    void ClearLookDirection() { lookDirection.reset(); }
    float AngerLevel() const { return 0; }
    float SadLevel() const { return 0; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildAt(float t, bool closingWay);
};

}  // namespace StupidFishGame
