#pragma once
// A bar of soap: a ball the player rubs over amoebas and eggs. Every trigger contact with an
// amoeba's body washes it a little (once per amoeba per frame) and pets it; while the soap is
// dragged, eggs under it are scrubbed in windows of a quarter second when it travels briskly
// enough. A dragged soap passes through eggs, shells, nests and amoebas and, once let go, gives
// each its collisions back as soon as the two no longer overlap, pushing itself out meanwhile.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/ball_items.h"

class AmoebaMaker;
class BirdNestItem;
class EggCrackedItem;
class EggItem;
class EggNestItem;

class SoapItem : public BallItem,
                 public Enclosure::ChangeListener,
                 public AmoebaMaster::AmoebaActivatedListener {
public:
    static constexpr const char* SKU = "item_soap";

    static constexpr float dirtinessUnitsForClean = -0.8f;
    static constexpr float zPosition = -15;
    static constexpr float restoreForce = 2000;
    static constexpr float endRestoringVelocityMul = 0.1f;
    static constexpr float dragDistanceDuration = 0.25f;
    static constexpr float requiredDragDistanceForCleaning = 7.5f;
    static constexpr float secondsForCleanEgg = 7;
    static constexpr int overlapBufferSize = 100;

    struct CleanInfo {
        engine::Ref<AmoebaMaker> amoeba;
        int lastCleanFrame = -1;
    };

    SoapItem() = default;
    SoapItem(const SoapItem& other);

    engine::Ref<engine::Collider2D> mainCollider;
    std::vector<engine::Ref<EggItem>> allEggs;
    std::vector<engine::Ref<EggCrackedItem>> allCrackedEggs;
    std::vector<engine::Ref<EggNestItem>> allNests;
    std::vector<engine::Ref<BirdNestItem>> ignoredBirdNests;
    std::vector<engine::Ref<EggItem>> dragCleanedEggs;
    float dragDistance = 0;
    float dragDistanceRemain = 0;
    engine::Vector2 lastDragPosition{0.0f};
    std::vector<engine::Ref<engine::Collider2D>> restoringColliders;
    std::vector<engine::Ref<AmoebaMaker>> restoringAmoebas;
    engine::ContactFilter2D contactFilter;
    std::array<engine::Collider2D*, overlapBufferSize> overlapColliders{};
    std::vector<CleanInfo> amoebaInfo;

    bool IsRestoring() const { return !restoringColliders.empty() || !restoringAmoebas.empty(); }

    // The steps of the drag, public so that tests and the sandbox can drive them.
    void ResetDragWindow();
    void ApplyDragWindow();
    void IgnoreEverything();
    void HandleRestoringCollisions(bool withForce);
    // One contact of another collider with the soap's triggers.
    void HandleContact(engine::Collider2D& other);

    // ---- Steps and overrides
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void HandleBeginDrag() override;
    void HandleEndDrag() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
    void AmoebaActivated(AmoebaLifeLink& amoeba) override;

private:
    void AddCollider(engine::Collider2D* collider);
    void DropCollider(engine::Collider2D* collider);
    void SetIgnoreWithMain(engine::Collider2D* other, bool ignore);
    // The colliders a dragged soap passes through: eggs, shells, egg nests (body and lamp) and the
    // bird nests that took an egg nest's place.
    void ForEachPassableCollider(const std::function<void(engine::Collider2D*)>& visit);
    bool InPlayground();
    bool registeredWithEnclosure_ = false;
    bool registeredWithMaster_ = false;
};
