#pragma once
// The zork: a flat creature with flapping fins and one eye that lives in the playground on its own,
// moved only by forces and torques on its body. It swims forward along wandering or jerky lines,
// stops to sit and turn, sleeps with its eye shut and its fins still, and chases zork balls, the
// fish of an aquarium and the amoeba exploring it. The player drags it, wakes it with a touch and
// taps it to send the closest amoeba to explore it. Each zork keeps its body colour in its config
// string ("body=r,g,b").

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/toys/aquarium/zork/zork_fin.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/physics/collision2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/eye_script.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/zork_creature.h"

class BallItem;
class FishAquariumItem;
class PetFish;

class ZorkItem : public ZorkCreature, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class ZorkStates : int {
        RandomForward = 0,
        SitAndRotate = 1,
        Sleep = 2,
        ChaseBall = 3,
        ChaseAmoeba = 4,
        ChaseFish = 5
    };

    static const std::array<engine::Color, 6> colors;
    static constexpr float forwardForce = 1500;
    static constexpr float minDistSqrForZorkBall = 62500;
    static constexpr float forcePositionDistance = 10;
    static constexpr float finDarkenFactor = 0.75f;
    static constexpr float stopMovingWhenAquariumHitProb = 0.5f;
    static constexpr float reverseDirectionWhenRandomForwardHitProb = 0.75f;
    static constexpr std::string_view configBodyColor = "body";
    // Steering gains: how fast the steering angle follows its aim, and the turning torques per
    // degree while sitting (alone, and facing an explorer).
    static constexpr float forceAngleSpeed = 20;
    static constexpr float sitAndRotateTorquePerDegree = 50;
    static constexpr float faceExplorerTorquePerDegree = 20;

    ZorkItem() = default;
    ZorkItem(const ZorkItem&) = default;

    // ---- Template parts
    engine::Ref<EyeScript> masterEye;
    engine::Ref<engine::SpriteRenderer> body;
    // The store identifier of the zork ball's container: it picks the zork balls out of all balls.
    std::string zorkBallTemplate = "item_zorkball";
    std::vector<engine::Ref<ZorkFin>> fins;
    std::vector<engine::Ref<EyeScript>> eyes;

    // ---- Tuning
    FloatRange forceTargetAngleRange{0, 20};
    FloatRange forceTargetAngleSitAndRotateRange{10, 20};
    FloatRange newTargetAngleDuration{0.5f, 1.5f};
    FloatRange newTargetAngleJerkyDuration{0.1f, 0.6f};
    FloatRange newTargetAngleSitAndRotateDuration{0.3f, 0.6f};
    FloatRange randomForwardDuration{1, 8};
    FloatRange chaseItemDuration{1, 8};
    FloatRange sitAndRotateDuration{1, 5};
    FloatRange sleepDuration{3, 15};

    // ---- Run time
    ZorkStates currentState = ZorkStates::RandomForward;
    float currentRemain = 0;
    engine::Ref<BallItem> chaseBall;
    engine::Ref<AmoebaMaker> chaseAmoeba;
    engine::Ref<PetFish> chaseFish;
    float forceAngle = 0;
    float forceTargetAngle = 0;  // positive infinity: no swimming force
    float newTargetAngleRemain = 0;
    bool lastRotationWasPositive = true;
    bool jerkyRandomForward = false;
    std::vector<engine::Ref<BallItem>> zorkBalls;
    std::vector<engine::Ref<FishAquariumItem>> aquariumItems;
    engine::Color bodyColor{1, 1, 1, 1};

    // The uniform draw in 0..1 behind the state choices, the jerky choice and the bump turns; the
    // engine's by default.
    std::function<float()> drawUnit;

    // ---- Settings
    // The body colour a config string holds: exactly "body=r,g,b", three numbers read in the fixed
    // culture; none for anything else.
    static std::optional<engine::Color> ParseSettings(const std::string& configString);
    // "body=r,g,b" for a colour, each component in its shortest form with a point.
    static std::string SettingsString(const engine::Color& color);
    void LoadSettings();
    void CreateInitialSettings();
    void SetBodyColor(const engine::Color& color);

    // ---- States
    // The state after `from` for the draw `r`; a movement state is then drawn by
    // RandomMovementState.
    static bool NextIsMovement(ZorkStates from, float r, ZorkStates& next);
    static ZorkStates RandomMovementState(float r, bool hasBalls, bool hasAquariums, bool hasUsers);
    void PickNewRandomState();
    void StartRandomMovementState();
    void StartState(ZorkStates state);
    void NewTargetAngle();
    // A backward direction turned to the side nearer to it: the zork never pushes itself back.
    engine::Vector2 FixMoveDirection(engine::Vector2 direction) const;
    engine::Vector2 Up() const;
    // The signed angle in degrees, anticlockwise positive, from `from` to `to`.
    static float SignedAngle(engine::Vector2 from, engine::Vector2 to);
    static engine::Vector2 Rotate(engine::Vector2 v, float degrees);
    // One physics step of the state's movement.
    void Move(float step);

    // ---- Playground item
    void SetupForPlayground() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
    bool HandleTouchDown(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnDestroy() override;

private:
    float Unit();
    bool Moving() const;
    void SteeredPush(float step);
    void PushAlong(engine::Vector2 direction);
    void ListenToEnclosure();
    BallItem* NearestZorkBall() const;
    FishAquariumItem* NearestAquarium() const;
    bool IsZorkBall(const PlaygroundItem& item) const;
    bool listening_ = false;
    bool settingsLoaded_ = false;
};
