#pragma once
// "Microscope": the amoeba crawls to a microscope, noses under its foot, lifts it until the
// eyepieces stand before its eyes, holds it there and looks for 6 to 15 s, wagging its tail at
// most once. A lift that is abandoned (the microscope dragged away, a timer run out, or the
// behaviour ended before the look) returns the eyepieces and puts the lamp out, as the end of a
// look does; the third return to the approach in one run gives up.

#include <array>
#include <memory>
#include <vector>

#include "activities/toys/aquarium/microscope/microscope_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/physics/collision2d.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class MicroscopeBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class MicroscopeState : int {
        None = 0,
        Approach = 1,
        MoveInPlace = 2,
        MoveMicroscopeToEyes = 3,
        PlaceEyes = 4,
        Look = 5
    };

    static constexpr float moveInPlaceDuration = 4.0f;
    static constexpr float moveMicroscopeDuration = 3.0f;
    static constexpr float sqrDistanceMoveMicroscope = 1.0f;
    static constexpr float angleDiffMoveMicroscope = 2.0f;
    static constexpr float sqrDistanceForTarget = 25.0f;
    // Returns to the approach after which a run gives up (a foot the head cannot touch).
    static constexpr int maxReturnsToApproach = 3;
    // Seconds the crawl to the approach point may take: a point the amoeba cannot reach (beyond a
    // wall, or on the far side of a microscope lying on its side) ends the run.
    static constexpr float maxApproachDuration = 20.0f;

    explicit MicroscopeBehavior(BehaviorManager& manager);

    float currentRemain = 0;
    float subCurrentRemain = 0;
    FloatRange lookDuration{6.0f, 15.0f};
    FloatRange wagTailDuration{1.0f, 3.0f};
    FloatRange wagTailStart{0.5f, 8.0f};
    engine::Ref<MicroscopeItem> microscopeItem;
    std::vector<engine::Ref<MicroscopeItem>> microscopeItems;
    MicroscopeState currentState = MicroscopeState::None;
    float offsetFromHead = 0;
    std::array<engine::ContactPoint2D, 2> contacts{};
    // Returns to the approach in this run, and tail wags in this look.
    int returnsToApproach = 0;
    float approachRemain = 0;
    int wagsThisLook = 0;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    void FixedUpdate() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(MicroscopeState state);
    void UpdateCurrentState();
    void BeginWagTail();
    void EndWagTail();

    engine::Vector3 ApproachPosition();
    engine::Vector3 LookPosition();
    engine::Vector2 LocalEyesCenter();
    engine::Vector2 MicroscopeTargetPositionOnEyes();
    float MicroscopeTargetRotationOnEyes();
    bool IsAmoebaLooking() const { return currentState == MicroscopeState::Look; }
    // The angle still to turn, in degrees, folded into -180..180 as the lift measures it.
    static float AngleDifference(float target, float rotation);
    static bool IsUprightBeforeEyes(float sqrOffset, float angleDifference);

private:
    bool LiftUnderWay() const {
        return currentState == MicroscopeState::MoveMicroscopeToEyes ||
               currentState == MicroscopeState::PlaceEyes;
    }
    void MoveHeadTo(engine::Vector3 target);
};
