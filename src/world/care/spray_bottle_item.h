#pragma once
// The spray bottle: a draggable item whose nozzle turns towards the nearest egg within 40 units,
// or else the nearest amoeba's head. A tap sprays a burst of 30 water particles; the bottle also
// sprays by itself in bursts of 2 to 5 when an amoeba bumps into it. Particles that reach an egg
// clean it by 1/360; every particle counts for the amoeba whose body is nearest, in a short
// history of three frames: enough hits start (or renew) the amoeba's spray bottle play, enough
// cleaning washes it.

#include <array>
#include <vector>

#include "base/geometry/int_range.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/particle_system.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item.h"

class AmoebaMaker;
class AmoebaSphere;
class EggItem;

class SprayBottleItem : public PlaygroundItem,
                        public Enclosure::ChangeListener,
                        public AmoebaMaster::AmoebaActivatedListener {
public:
    static constexpr const char* SKU = "item_spraybottle";

    static constexpr float dirtinessUnitsForSpray = -1.5f;
    static constexpr double minTrackTimeToSwitch = 0.5;
    static constexpr float maxSqrDistForEgg = 1600;
    static constexpr float autoSprayAmoebaClosePadding = 10;
    static constexpr float autoSprayDuration = 0.3f;
    static constexpr int sprayNumParticles = 30;
    static constexpr int spraysForFullClean = 12;
    static constexpr float zPosition = -15;
    static constexpr float rotationSpeed = 15;
    static constexpr float eggHitRadiusMul = 1.25f;
    static constexpr float headHitRadiusMul = 1.5f;

    // One amoeba's hits: entry 0 counts the frame of the latest hit, entry k the frame k frames
    // before it.
    class AmoebaInfo {
    public:
        static constexpr float prevFrameWeight = 0.67f;
        static constexpr float hitScoreToActivate = 6;
        static constexpr float hitScoreToClean = 6;

        engine::Ref<AmoebaMaker> amoeba;
        SprayBottleItem* sprayBottle = nullptr;
        std::array<int, 3> hitHeadCounts{};
        std::array<int, 3> hitBodyCounts{};
        std::array<int, 3> cleaningCounts{};
        int frame = -1;

        AmoebaSphere* Head() const;
        engine::Vector2 HeadPosition() const;
        engine::Collider2D* MainBodyCollider() const;
        float ClosestDistanceSqr(engine::Vector2 point) const;
        static float Score(const std::array<int, 3>& counts);
        bool ShouldActivateBehavior() const {
            return Score(hitHeadCounts) + Score(hitBodyCounts) >= hitScoreToActivate;
        }
        bool ShouldCleanAmoeba() const { return Score(cleaningCounts) >= hitScoreToClean; }
        void ShiftFrameDataIfRequired(int currentFrame);
        void HandleParticle(engine::Vector2 position, bool forCleaningOnly, int currentFrame);
        void ActivateBehaviorAndCleanIfRequired(bool userInitiated);
    };

    SprayBottleItem() = default;
    SprayBottleItem(const SprayBottleItem& other);

    // Template settings.
    engine::Ref<engine::ParticleSystem> spraySystem;
    Clip sprayClip;
    engine::Ref<engine::Transform> sprayBody;
    engine::Ref<engine::CircleCollider2D> bottleCollider;
    bool doAutoSprayWhenAmoebaClose = false;
    // How many colliders the spray's trigger list holds.
    int maxTriggerColliders = 16;

    engine::Ref<engine::GameObject> pointToObject;
    engine::DateTime firstPointToObjectTrackTime = engine::DateTime::MinValue();
    bool doAutoSpraysOnCollisions = true;
    float autoSprayRemain = -1;
    int autoSprayCountRemain = 0;
    Range::IntRange autoSprayCount{2, 6};
    bool lastSprayUserInitiated = false;
    std::vector<engine::Ref<EggItem>> allEggs;
    std::vector<engine::Particle> particles;
    std::vector<AmoebaInfo> amoebaInfo;
    int spraysMade = 0;  // sprays since creation, for the sandbox and tests

    void DoSpray(bool userInitiated);
    void StartAutoSpray();
    void ClearAutoSpray() {
        autoSprayRemain = -1;
        autoSprayCountRemain = 0;
    }
    bool IsBurstRunning() const { return autoSprayRemain >= 0; }
    bool ActivateBehaviorFromSpray(AmoebaMaker* amoeba, bool userInitiated);
    bool IsChildOrSelf(const engine::Transform* candidate) const;
    // The steps, public for tests and the sandbox.
    void RebuildAmoebaRecords();
    void SetTriggers();
    void Aim(float stepLength);
    void HandleParticlesInside(std::vector<engine::Particle>& inside);

    // ---- Steps and overrides
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
    void AmoebaActivated(AmoebaLifeLink& amoeba) override;

private:
    void KeepBodyUpright();
    bool StandsInEnclosure();
    bool registeredWithEnclosure_ = false;
    bool registeredWithMaster_ = false;
};
