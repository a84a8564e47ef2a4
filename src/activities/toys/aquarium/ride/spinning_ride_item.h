#pragma once
// A round ride for two: a spinning section carries two seats, each behind its own door. An amoeba
// gets in and out only through the seat protocol below, which its ride behaviour drives: it
// registers for a seat, walks to the seat's approach point, enters while the door stands open,
// settles and reports that it is ready. When every registered rider is ready the ride waits a
// second, starts its music and spins up; it spins for the music's length less 5.5 s (15 s
// without music) or until the music stops, slows down, comes to rest with the section near 0° or
// 180°, plays its stop sound, waits 2 s, opens the doors and lets the riders out. A ring of lights
// chases round the rim while it turns. A tap sends the closest amoeba that is not riding yet.
//
// A rider that cannot settle leaves again: its seat keeps the door open until the body is out of
// the ride's circle, so the ride never spins with that door open. A rider wedged on its way out
// is let go with a collision ignore that lasts until it has left the ride.

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/playground_item.h"

class SpinningRideItem : public PlaygroundItem {
public:
    enum class RideState : int {
        Stationary = 0,
        WaitBeforeAccelerate = 1,
        SpinAccelerate = 2,
        SpinDecelerate = 3,
        DecelerateEnded = 4,
        OpeningWhenEnded = 5,
        ExitRide = 6
    };

    static constexpr float maxRotateSpeed = 300;
    static constexpr float rotateAccel = 0.2f;
    static constexpr float rotateDecel = 0.5f;
    static constexpr float minRotateSpeedWhenStopping = 60;
    static constexpr float rotateDurationWithoutMusic = 15;
    static constexpr float rotateDurationSubtractWithMusic = 5.5f;
    static constexpr float waitBeforeAccelerateDuration = 1;
    static constexpr float rideEndedDuration = 2;
    static constexpr float openAngle = 120;
    static constexpr float approachHeadRadiusDistance = 4;
    static constexpr float lightPosRadiusFrac = 0.75f;
    static constexpr float minLightsDeltaTimeFrac = 0.25f;

    // One seat and its rider.
    class RidingAmoeba {
    public:
        static constexpr float openSpeed = 7;
        static constexpr float closeSpeed = 7;

        RidingAmoeba(SpinningRideItem& owningItem, engine::Collider2D* fullRide,
                     engine::CircleCollider2D* seatMarker, engine::Transform* door, float openDoorAngle,
                     engine::GameObject* seatClosed, engine::GameObject* seatOpen);

        bool enteringRide = false;
        bool readyToRide = false;
        bool exitingRide = false;
        // The rider gave up before it settled: it walks out through the open door, and the seat
        // clears once its body has left the ride.
        bool leavingRide = false;
        engine::Ref<engine::Transform> door;
        engine::Ref<engine::GameObject> seatClosed, seatOpen;
        engine::Ref<engine::CircleCollider2D> seatMarker;
        bool doorOpen = false, doorClosed = false;
        engine::Ref<engine::Collider2D> fullRide;
        engine::ContactFilter2D contactFilter;
        std::vector<engine::Collider2D*> overlapAmoebaResults = std::vector<engine::Collider2D*>(1);
        bool playedOpenDoorAudio = false, playedClosedDoorAudio = false;
        SpinningRideItem* owningItem = nullptr;

        AmoebaMaker* amoeba() const { return amoeba_.get(); }
        // Setting a rider also points the seat's overlap filter at the rider's layers.
        void setAmoeba(AmoebaMaker* rider);
        // A rider was set and has since been destroyed.
        bool RiderIsGone() const { return hasRider_ && !amoeba_.get(); }
        bool HoldsAmoeba() const { return amoeba_.get() != nullptr; }
        void Clear();
        bool DoorShouldBeOpen() const {
            return HoldsAmoeba() && (enteringRide || exitingRide || leavingRide);
        }
        // Whether the whole ride's circle still overlaps the rider's body.
        bool RiderOverlapsRide();
        void UpdateDoor();
        void CloseDoorImmediately();
        void KeepInside();

    private:
        engine::Ref<AmoebaMaker> amoeba_;
        bool hasRider_ = false;
    };

    // One rim light: it flashes once a cycle at its own phase and fades over 0.2 s.
    struct Light {
        static constexpr float cycleDuration = 1;
        static constexpr float litDuration = 0.2f;
        engine::Ref<engine::SpriteRenderer> renderer;
        engine::Color litColor{1, 0.922f, 0.016f, 1};
        engine::Color unlitColor{0.3f, 0.3f, 0.3f, 1};
        float positionInCycleFrac = 0;
        float elapsed = 0;
        float litRemain = -1;
        float litTime = 0;
        int lastLitCycleNum = -1;

        void Advance(float x, float deltaTime);
        void SwitchOffForFrame(float deltaTime);
        void TurnOff();
        bool IsLit() const { return litRemain > 0; }

    private:
        void Show(float deltaTime);
    };

    SpinningRideItem() = default;
    SpinningRideItem(const SpinningRideItem&) = default;

    // ---- Template parts
    engine::Ref<engine::Rigidbody2D> spinningSection;
    engine::Ref<engine::SpriteRenderer> textRenderer;
    engine::Ref<engine::Transform> leftDoor, rightDoor;
    engine::Ref<engine::CircleCollider2D> leftSeatMarker, rightSeatMarker;
    engine::Ref<engine::GameObject> leftSeatClosed, rightSeatClosed;
    engine::Ref<engine::GameObject> leftSeatOpen, rightSeatOpen;
    std::vector<engine::Ref<engine::Transform>> floors;
    engine::Ref<engine::GameObject> lightTemplate;
    engine::Ref<engine::Transform> lightsParent;
    int numLights = 12;
    Clip openDoorAudio, closeDoorAudio, stopRideAudio;

    // ---- Run time
    engine::Ref<engine::CircleCollider2D> mainCollider;
    engine::Ref<engine::AudioSource> audioSource;
    RideState currentState = RideState::Stationary;
    float currentRemain = -1;
    float rotateSpeed = 0;
    float minRotateSpeedAngle = std::numeric_limits<float>::infinity();
    std::vector<RidingAmoeba> ridingAmoebas;
    std::vector<Light> lights;
    engine::ContactFilter2D contactFilter;
    std::vector<engine::Collider2D*> overlapAmoebaResults = std::vector<engine::Collider2D*>(1);
    std::vector<AmoebaMaker*> allAmoebas;

    // ---- Seat protocol
    bool CanRegisterAmoebaForRiding(AmoebaMaker* amoeba);
    bool RegisterAmoebaForRiding(AmoebaMaker& amoeba);
    void UnregisterAmoeba(AmoebaMaker& amoeba);
    engine::Vector3 GetApproachPosition(AmoebaMaker& amoeba);
    void AmoebaReachedApproachPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetEnterPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetPrepareToRidePosition(AmoebaMaker& amoeba);
    engine::Vector3 GetInwardDirection(AmoebaMaker& amoeba);
    void AmoebaReadyToRide(AmoebaMaker& amoeba);
    bool NoSeatOverlapWithOtherAmoebas(AmoebaMaker& amoeba);
    engine::Vector3 GetCenterOfSeatPosition(AmoebaMaker& amoeba);
    bool ReadyToExit(AmoebaMaker& amoeba);
    engine::Vector3 GetExitDirection(AmoebaMaker& amoeba);
    bool HasAmoebaExited(AmoebaMaker& amoeba);
    // The rider could not settle in time: its door opens (or stays open) and its seat clears once
    // its body is out of the ride's circle.
    void AmoebaLeavingRide(AmoebaMaker& amoeba);
    // The rider could not get out in time: its seat clears now, and the ride ignores its body
    // until it has left the ride.
    void ReleaseWedgedAmoeba(AmoebaMaker& amoeba);
    bool IsTurning() const {
        return currentState == RideState::SpinAccelerate || currentState == RideState::SpinDecelerate;
    }
    RidingAmoeba* SeatOf(const AmoebaMaker* amoeba);

    // The amoebas in tap order: nearest the ride first, equal distances in the order given.
    static void SortByDistance(std::vector<AmoebaMaker*>& amoebas, engine::Vector3 from);
    void UpdateColliders();

    void HandleSingleTap(TouchInfo& info) override;
    void SetupForPlacement() override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    void StartState(RideState state);

protected:
    void PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& list) override;

private:
    void UpdateCurrentState();
    void UpdateLights();
    void LevelFloors();
    void TurnLightsOff();
    void ClearDepartedSeats();
    float SectionLocalAngle() const;
};
