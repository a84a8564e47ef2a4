#pragma once
// A snail that crawls about the enclosure on its own: a steady push along its heading and a torque
// that turns it toward its target. It wanders to random points inside the walls, swings its chain
// of head segments toward where it goes, swings its tail the other way, tilts its shell with the
// head and waves two antennae. It wears one of several shells, chosen once and kept in the placed
// item's config string. A master snail leads the other snails of its enclosure, each following a
// point just behind it. While an amoeba plays with it, it stands and turns to look at the amoeba.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item.h"

class SnailItem : public PlaygroundItem, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class SnailState : int { RandomTarget = 0, LookAtAmoeba = 1 };

    static constexpr std::string_view shellKey = "shell";
    static constexpr float childFollowSeparation = 6;
    static constexpr float headRotationSpeed = 0.8f;
    static constexpr float headRotationSpeedFrac = 0.9f;
    static constexpr float headRotationSpeedInPlacementMode = 1.5f;
    static constexpr float antennaAngleSpeed = 2;
    static constexpr float antennaScaleSpeed = 1;
    static constexpr float shellRestingTiltAngle = 15;
    static constexpr float shellMinTiltAngle = 0;
    static constexpr float shellMaxTiltAngle = 30;
    static constexpr float extremeTurnHeadAngle = 60;
    static constexpr float extremeTurnHeadAngleMultiplier = 0.2f;
    static constexpr float maxHeadSegmentAngle = 40;
    static constexpr float swapHeadAngleSignProbability = 0.75f;
    static constexpr float maxTorqueForceAtAngle = 100;
    static constexpr float maxTailRotationForTarget = 90;
    static constexpr float maxTailRotation = 20;
    static constexpr float tailRotationSpeed = 2;

    SnailItem() = default;
    SnailItem(const SnailItem&) = default;

    // ---- Template parts
    std::vector<engine::Ref<engine::Transform>> headSegments;  // neck first, head last
    engine::Ref<engine::Transform> leftAntenna, rightAntenna;
    engine::Ref<engine::Transform> leftAntennaTip, rightAntennaTip;
    engine::Ref<engine::Transform> tail;
    engine::Ref<engine::Transform> targetMarker;
    std::vector<engine::Ref<engine::Transform>> shells;
    bool _isMasterSnail = false;

    // ---- Tuning
    float moveForce = 75;
    float maxTorqueForce = 200;
    bool childSnailsFollowing = true;
    engine::Vector2 bottomLeftBounds{-100, -100};
    engine::Vector2 topRightBounds{100, 100};
    float boundsShrink = 30;
    FloatRange targetPositionDuration{5, 15};
    float shellMaxRotate = 20;
    FloatRange newTargetHeadAngleDuration{0.5f, 2};
    FloatRange targetHeadAngleRange{-30, 30};
    FloatRange antennaAngleRange{18, 100};
    FloatRange antennaXScaleRange{0.15f, 1};
    FloatRange newAntennaTargetDuration{0.3f, 1};

    // ---- Set by other code
    std::optional<engine::Vector3> constantTargetDirection;
    std::optional<engine::Vector3> constantTargetPosition;
    bool pauseLocomotion = false;
    engine::Ref<engine::GameObject> lookAtObject;

    // ---- Run time
    bool hasPathFinder = false;
    engine::Ref<engine::Transform> shell;
    int shellIndex = -1;
    std::vector<engine::Ref<SnailItem>> childSnails;
    engine::Ref<SnailItem> masterSnail;
    float initialShellZ = 0, initialTailZ = 0, initialNeckZ = 0;
    float targetPositionRemain = 0;
    engine::Vector3 leftAntennaTipPosition{0.0f}, rightAntennaTipPosition{0.0f};
    float newTargetHeadAngleRemain = 0;
    float targetHeadAngle = 0;
    float toTargetAngle = 0;
    float leftAntennaTargetAngle = 0, rightAntennaTargetAngle = 0;
    float leftAntennaTargetXScale = 1, rightAntennaTargetXScale = 1;
    float leftAntennaRemain = 0, rightAntennaRemain = 0;
    float torqueForce = 0;
    engine::Vector3 currentTargetPosition{0.0f};
    SnailState currentState = SnailState::RandomTarget;

    // The uniform draw in 0..1 behind the head swing's side; the engine's by default.
    std::function<float()> drawUnit;

    bool isMasterSnail() const { return _isMasterSnail; }
    void setIsMasterSnail(bool master);
    void FollowMasterSnail(SnailItem* master) { masterSnail = master; }
    void ClearMasterSnail(SnailItem* master);
    void StartLookingAt(engine::GameObject* obj) { lookAtObject = obj; }
    void StopLookingAt(engine::GameObject* obj);
    engine::Transform* GetHead() const;
    engine::Vector3 HeadForwardDirection() const;
    engine::Vector3 GetChildFollowPosition(SnailItem* snail);

    // The shell to wear for this config string and number of shells, and whether the string must be
    // written back; `draw(n)` is a uniform integer in 0..n-1.
    struct ShellChoice {
        int index = -1;
        bool writeBack = true;
    };
    static ShellChoice ChooseShellIndex(const std::string* configString, int shellCount,
                                        const std::function<int(int)>& draw);
    // The target point, the first that applies of: constant direction, constant point, look
    // object, master, path finder.
    engine::Vector3 CalculateTargetPosition();

    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void HandleSingleTap(TouchInfo& info) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
    void MovePositionOnBar(bool onBar) override;
    void SetupForPlayground() override;
    void ScalingOutComplete() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void StartState(SnailState state);
    void UpdateCurrentState();

private:
    void ChooseShell();
    void NewHeadAngle();
    void NewAntennaTarget(bool left);
    void NewTargetPosition();
    void UpdateHeadSegments();
    void UpdateAntenna(bool left);
    void CollectChildSnails();
    void MakeChildSnailsFollow();
    float Unit();
    bool listening = false;
};
