#pragma once
// The base of every object that can stand in an enclosure: toys, food, beds, nests, eggs, coins,
// poo, insects. It finds its playground, enclosure and touch handler through AmoebaObject, sits in
// a PlaygroundItemContainer (the root that the inventory creates and the edit mode moves), and
// keeps its natural size, its physics parts for play and edit mode, its bounds and its audio. The
// player drags it with up to two fingers on its rigid body; amoebas use it, hold it and are
// ignored by it through physics layers.
//
// Item kinds derive from it; a kind with its own step of a kind calls the base step from it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/records/single_owned_item_instance.h"
#include "base/records/upload_priority.h"
#include "base/shell/input/touch_handler.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/bounds.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/place_links.h"

class AmoebaMaker;
class AmoebaSphere;
class PlaygroundItemContainer;
class MiniGameAudio;

class PlaygroundItem : public AmoebaObject, public TouchHandler::Listener, public SphereContactLink {
public:
    using OwnedInstance = SingleOwnedItemInstance;
    using Clip = std::shared_ptr<engine::AudioClip>;
    using TouchInfo = TouchHandler::TouchInfo;
    // Parsed config strings: key to value, keys in the order first inserted. Keys are found
    // through a hash map, so a string of many keys parses in time linear in its length.
    class ConfigDictionary {
    public:
        using Entry = std::pair<std::string, std::optional<std::string>>;
        // A new key goes at the end; a known key keeps its place and takes the new value.
        void Set(const std::string& key, std::optional<std::string> value);
        const std::optional<std::string>* Find(const std::string& key) const;
        size_t size() const { return entries.size(); }
        bool empty() const { return entries.empty(); }
        auto begin() const { return entries.begin(); }
        auto end() const { return entries.end(); }

    private:
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> positions;  // key to its entry
    };
    // The most lines one config string logs about its invalid pairs, and the most characters of
    // one pair that a line shows.
    static constexpr int maxInvalidPairLines = 10;
    static constexpr size_t invalidPairShownCharacters = 64;

    // One physics part of the item with its settings from start-up.
    struct ChildRigidbody {
        engine::Ref<engine::Rigidbody2D> rb;
        engine::RigidbodyType2D rigidbodyTypeOnStartup = engine::RigidbodyType2D::Dynamic;
        bool kinematicOnStartup = false;
        void SetupForPlayground();
        void SetupForPlacement();
    };
    struct ChildJoint {
        engine::Ref<engine::Joint2D> joint;
        bool enabledOnStartup = true;
        void SetupForPlayground();
        void SetupForPlacement();
    };
    struct ChildCollider {
        engine::Ref<engine::Collider2D> collider;
        bool enabledOnStartup = true;
        void SetupForPlayground();
        void SetupForPlacement();
    };
    // An audio source whose play position survives leaving the playground.
    struct ResumableAudioSource {
        engine::Ref<engine::AudioSource> audioSource;
        int timeSamples = -1;
        void ClearState();
        void SaveState();
        void RestoreState();
    };
    struct TouchTracker {
        engine::Vector2 touchOffset{0.0f};
        engine::Vector2 touchPosition{0.0f};
        engine::Vector2 prevTouchPosition{0.0f};
        int pointerID = 0;
    };

    PlaygroundItem() = default;
    PlaygroundItem(const PlaygroundItem&) = default;
    ~PlaygroundItem() override = default;

    // Template settings.
    engine::Ref<engine::Collider2D> touchExpandCollider;
    float touchExpandColliderTargetSize = 8.0f;
    int maxAmoebasAtOnce = -1;
    Clip scaleOutAudio;
    Clip scaleInAudio;
    engine::Ref<engine::Transform> shadow;
    engine::Ref<engine::GameObject> placementModeObject;
    engine::Ref<PlaygroundItemContainer> container;
    std::vector<engine::Ref<engine::Collider2D>> collidersForIgnoringAmoebas;

    static constexpr char configStringSeparater = ';';
    static constexpr char configStringEquals = '=';

    int pickedUpCount = 0;
    float scaleInSpeed = 30.0f;
    float scaleOutSpeed = 30.0f;
    bool scaleInWhenCreated = false;
    bool setZScaleToOneWhenScalingInOrOut = true;
    std::vector<engine::Ref<AmoebaMaker>> inUseByAmoebas;
    engine::Ref<engine::Rigidbody2D> rb;
    bool usesTouchHandler = true;
    bool dragIsKinematic = false;
    float dragMass = 1.0f;
    float dragDrag = 1000.0f;
    float dragAngularDrag = 1000.0f;
    bool doNotSerialize = false;
    std::vector<ChildCollider> childColliders;
    std::vector<ChildJoint> childJoints;
    std::vector<ChildRigidbody> childRigidbodies;
    std::vector<ResumableAudioSource> resumableAudioSources;
    std::vector<engine::Ref<AmoebaMaker>> ignoreUntilExitedAmoebas;
    std::vector<engine::Ref<AmoebaMaker>> ignoreAmoebaCollisions;
    static constexpr float minScaleOutComp = 0.01f;
    float releaseForceScale = 1.0f;
    float maxDragReleaseForce = 30.0f;
    static constexpr float maxDragSpeed = 400.0f;
    static constexpr float dragReleaseOffsetMultiplier = 0.5f;
    static constexpr float defaultMaxDragReleaseForceMul = 100.0f;
    std::array<TouchTracker, 2> touchTrackers{};
    int numberOfTouches = 0;
    engine::Vector2 dragReleaseForce{0.0f};
    engine::Vector2 dragReleaseOffset{0.0f};
    // The inventory's material for dragged items (set from the inventory's template at start-up).
    static inline std::optional<engine::PhysicsMaterial2D> dragPhysicsMaterial;

    // ---- Owned instance
    // The inventory record behind the item; none for temporary items. Set it through
    // SetOwnedInstance so that kinds read their state from it.
    std::shared_ptr<OwnedInstance> ownedInstance;
    void SetOwnedInstance(std::shared_ptr<OwnedInstance> instance);

    // ---- Derived values
    bool IsDragging() const { return numberOfTouches > 0; }
    bool IsPickedUp() const { return pickedUpCount > 0; }
    bool requiresRegenerate() const { return requiresRegenerate_; }
    bool IsExplorable() const { return isExplorable_; }
    void SetExplorable(bool explorable) { isExplorable_ = explorable; }
    const engine::Vector3& relativeScale() const { return relativeScale_; }
    float TimeSinceLastUserInteraction() const { return timeSinceLastUserInteraction; }
    bool ScalingIn() const { return scalingIn; }
    bool ScalingOut() const { return scalingOut; }
    bool IsInPlaygroundMode() const { return playgroundMode; }
    bool IsOnBar() const { return isOnBar; }
    const engine::Vector3& naturalOverallScale() const { return naturalOverallScale_; }
    const engine::Vector3& naturalInContainerScale() const { return naturalInContainerScale_; }
    float initialContainingRadius() const { return initialContainingRadius_; }
    const engine::Bounds& initialContainingBounds() const { return initialContainingBounds_; }
    bool IsInUse() const { return !inUseByAmoebas.empty(); }
    int NumberInUse() const { return int(inUseByAmoebas.size()); }
    bool IsTouchTracking();

    // ---- Scales
    void RecalculateNaturalScales();
    engine::Vector3 CurrentNaturalScale(bool overall) const;
    void RestoreOriginalScale();
    void SetRelativeScale(const engine::Vector3& v);
    void BeginScalingIn(bool playAudio);
    void BeginScalingOut(bool playAudio);

    void RepopulateChildObjects();
    void UpdateChildObjects();
    engine::Bounds CurrentBounds() const;
    bool OwnsObject(const engine::GameObject& object) const;
    static float FixEulerAngle(float angle);

    // ---- Config string
    static ConfigDictionary ParseConfigString(const std::string* configString);
    static std::optional<std::string> GetConfigStringValue(const std::string* configString,
                                                           const std::string& key);
    // Pairs whose key is empty are left out; a key or value holding ";" or "=" cannot be stored and
    // that pair is refused (logged, naming the key).
    static std::string CreateConfigString(const ConfigDictionary& parameters);
    static std::string CreateConfigString(const std::string& key, const std::string& value);
    static std::string AppendConfigString(const std::string& configString, const std::string& key,
                                          const std::string& value);
    // Numbers and dates in config strings: one fixed text whatever the machine's locale.
    static std::string ConfigStringNumber(double value);
    static std::optional<double> ConfigStringToNumber(const std::string& text);
    static std::string ConfigStringDate(const engine::DateTime& date);
    static std::optional<engine::DateTime> ConfigStringToDate(const std::string& text);

    // ---- Virtual operations
    virtual void ScalingOutComplete() {}
    virtual void ScalingInComplete() { ResizeTouchExpandCollider(); }
    virtual void SetupForPlacement();
    virtual void FinalizedForPlacement() {}
    virtual void SetupForPlayground();
    virtual void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode);
    bool HandleTouchDown(TouchInfo& info) override;
    bool HandleLongPress(TouchInfo&) override { return false; }
    void HandleTouchMove(TouchInfo& info) override;
    void HandleTouchUp(TouchInfo& info) override;
    void HandleTouchCancel(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo&) override {}
    void HandleDoubleTap(TouchInfo&) override {}
    virtual void SaveStateToDisk(UploadPriority) {}
    virtual void LoadStateFromDisk() {}
    virtual bool ActivateBehavior(AmoebaMaker&, bool /*userInitiated*/) { return false; }
    virtual void AddInUse(AmoebaMaker& amoeba);
    virtual void RemoveInUse(AmoebaMaker& amoeba);
    virtual bool CanUse(AmoebaMaker& amoeba);
    virtual void ItemDropped(AmoebaSphere* sphere, PlaygroundItem* droppedItem,
                             engine::Rigidbody2D* droppedRB);
    virtual void ItemPickedUp(AmoebaSphere* sphere, PlaygroundItem* pickedUpItem,
                              engine::Rigidbody2D* pickedUpRB);
    virtual void Regenerate();
    virtual void Unuse();
    void HandleSphereCollision(AmoebaMaker&, AmoebaSphere&, const engine::Collision2D&, bool /*onMainBody*/,
                               bool /*collisionEnter*/) override {}
    virtual void MovePositionOnBar(bool onBar) { isOnBar = onBar; }
    virtual bool PerformCustomPurchase() { return true; }
    virtual void LeavingPlayground();
    virtual void EnteringPlayground();

    // ---- Use by amoebas
    bool IsInUseByAmoeba(const AmoebaMaker& amoeba) const;
    void RestoreDefaultMaxAmoebasAtOnce() { maxAmoebasAtOnce = defaultMaxAmoebasAtOnce; }
    void SetLayerToIgnoreAmoebaCollisions();
    void AddIgnoreAmoebaCollisionsUntilExited(AmoebaMaker& amoeba, bool immediateCalculation);
    void RemoveIgnoreAmoebaCollisionsUntilExited(AmoebaMaker& amoeba);
    void RemoveAllIgnoreAmoebaCollisionsUntilExited() { ignoreUntilExitedAmoebas.clear(); }
    bool IsIgnoringAmoebaCollisionsUntilExited(const AmoebaMaker& amoeba) const;
    void UpdateIgnoreAmoebaCollisionsUntilExited(bool alwaysSetLayer);
    static int LayerToIgnoreCollisionsWithAmoebas(AmoebaMaker* amoebaA, AmoebaMaker* amoebaB,
                                                  AmoebaMaker* amoebaC);
    static int LayerToIgnoreCollisionsWithAmoebas(std::vector<engine::Ref<AmoebaMaker>>& amoebas);
    AmoebaMaker* GetClosestInUseAmoeba(AmoebaMaker* excludeAmoeba);
    // `nonActiveBehavior`: skip amoebas whose active behaviour is of that type (none: no filter).
    AmoebaMaker* GetClosestAmoeba(AmoebaMaker* excludeAmoebaA, AmoebaMaker* excludeAmoebaB,
                                  bool onlyIfNoHighPriorityBehavior,
                                  std::optional<std::type_index> nonActiveBehavior = std::nullopt);
    bool StartExploratoryBehavior(bool userInitiated);

    // ---- Steps
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void OwnedInstanceInitialized() {}
    virtual void DragMovePosition(engine::Vector2 position);
    virtual void HandleBeginDrag() {}
    virtual void HandleEndDrag() {}
    virtual void PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>&) {}
    void SetDraggable(bool draggableValue, bool applyDragReleaseForceValue, bool dragZeroOffsetValue,
                      bool dragReleaseWithOffsetValue);
    void ClearDragReleaseForce() { dragReleaseForce = engine::Vector2(0.0f); }
    int64_t PlayAudioClip(const Clip& clip, float volume);
    void StopAudioClip(int64_t playId);
    void AddResumableAudioSource(engine::AudioSource& source);
    void ResizeTouchExpandCollider();
    void ComputeInitialBounds();

public:
    bool draggable = false;
    bool applyDragReleaseForce = false;
    bool dragReleaseWithOffset = true;
    bool dragZeroOffset = false;
    int defaultMaxAmoebasAtOnce = -1;

private:
    bool CustomPurchase() const;
    void ScaleStep();
    void DragStep();
    void UpdateTouchPosition(TouchTracker& tracker, engine::Vector2 screenPosition);
    void EndDrag(int pointerID);
    float DistanceToAmoebaSq(AmoebaMaker& amoeba) const;

    bool playgroundMode = false;
    engine::Vector3 shadowOffset{0.0f};
    bool scalingIn = false;
    bool scalingOut = false;
    float timeSinceLastUserInteraction = std::numeric_limits<float>::infinity();
    bool isOnBar = false;
    engine::Vector3 naturalOverallScale_{0.0f};
    engine::Vector3 naturalInContainerScale_{0.0f};
    engine::Vector3 relativeScale_{1.0f};
    bool isExplorable_ = true;
    bool requiresResizeTouchExpandCollider = false;
    engine::Ref<engine::CircleCollider2D> touchExpandColliderAsCircle;
    engine::Ref<engine::BoxCollider2D> touchExpandColliderAsBox;
    engine::CollisionDetectionMode2D initialDetectionMode = engine::CollisionDetectionMode2D::Discrete;
    float initialContainingRadius_ = 0.0f;
    engine::Bounds initialContainingBounds_{};
    bool initialDragIsKinematic = false;
    float initialMass = 1.0f;
    float initialDrag = 0.0f;
    float initialAngularDrag = 0.0f;
    engine::PhysicsMaterial2D initialPhysicsMaterial;
    bool requiresRegenerate_ = false;
    engine::Ref<MiniGameAudio> miniGameController;
    bool retrievedMiniGameController = false;

    friend class PlaygroundItemContainer;
};

#include "world/playground/coin_items.h"
#include "world/playground/playground_item_container.h"
