#pragma once
// The root component of one amoeba. It owns the amoeba's records (genes, traits, family, body
// outline, explored items, state values, skills, snapshots), decides at activation whether they
// are loaded from the amoeba's saved files or made new, and builds the soft body once in
// AmoebaGenesis: a ring of body spheres joined by distance joints, one or two inner anchors joined
// to each other and to every sphere, the eyes on the head sphere and the outline. Each frame it
// lets the body grow on the device clock, updates the real-world size of the life model and saves
// the state values every 12 s.
//
// The class is split over a few files by concern: the life cycle (amoeba_maker.cpp), the read
// side (amoeba_maker_queries.cpp), the layout and the objects and joints
// (amoeba_maker_layout.cpp), growth (amoeba_maker_growth.cpp) and the saved records
// (amoeba_maker_records.cpp).

#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/records/amoeba_exploration_info.h"
#include "base/records/amoeba_state_values.h"
#include "base/records/combined_amoeba_sphere_state.h"
#include "base/records/genetics_values.h"
#include "base/records/traits_values.h"
#include "base/records/upload_priority.h"
#include "base/shell/input/touch_handler.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "world/amoeba/body/amoeba_maker_records.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/amoeba_structure.h"
#include "world/amoeba/body/clothes_accessory.h"
#include "world/amoeba/body/organelle_anchor_frame.h"
#include "world/amoeba/body/place_links.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"

class AmoebaSphere;
class AmoebaAnchor;
class EyeScript;
class AmoebaMeshWrapper;
class AmoebaGenetics;
class PetMovement;
class AmoebaTraits;
class AmoebaFamily;
class AmoebaStateDynamics;
class AmoebaSkills;
class AmoebaSnapshotsHolder;
class SoundPlayer;
class PlaygroundItem;
struct SingleOwnedItemInstance;

class AmoebaMaker : public AmoebaObject,
                    public AmoebaLifeLink,
                    public TouchHandler::Listener,
                    public EnclosureChangeListener {
public:
    using AmoebaSphereInfo = ::AmoebaSphereInfo;
    using AmoebaAnchorInfo = ::AmoebaAnchorInfo;
    using AmoebaAnchorToSphereJointInfo = ::AmoebaAnchorToSphereJointInfo;
    using AmoebaEyeInfo = ::AmoebaEyeInfo;
    using AddAfterInfo = ::AddAfterInfo;
    using AmoebaExplorationInfo = ::AmoebaExplorationInfo;
    using GrowthTable = std::array<double, 14>;

    // Time spans in seconds.
    struct SecondSpans {
        static constexpr double OneMinute = 60, TwoMinutes = 120, ThreeMinutes = 180, FourMinutes = 240,
                                FiveMinutes = 300, SixMinutes = 360, SevenMinutes = 420, EightMinutes = 480,
                                NineMinutes = 540, TenMinutes = 600, FifteenMinutes = 900,
                                ThirtyMinutes = 1800, OneHour = 3600, OneDay = 86400, TwoDays = 172800,
                                ThreeDays = 259200, FourDays = 345600, FastTime = 1, FirstFastTime = 1;
    };

    static constexpr float timeBetweenSaves = 12;
    static constexpr int numberOfCoinsPerSphere = 4;
    static constexpr int numberOfSpheresAfterOneSphere = 4;
    static constexpr int numberOfSpheresForTwoAnchors = 5;
    static constexpr double blankBehaviorDurationWhenGrowing = 1.0;
    static constexpr int growAppendageQuicklyForSpheres = 4;
    static constexpr float minGrowAppendageQuickly = 0.5f, maxGrowAppendageQuickly = 1.0f;
    static constexpr float minimumDelayUntilGrowth = 0.5f;
    static constexpr float growFromOneSpherePositionScale = 0.5f;
    static constexpr float minAmoebaAnchorRadius = 0.5f;
    static constexpr float amoebaAnchorRadiusFrac = 0.25f;
    static constexpr float expandPathFindingPaddingFactor = 1.25f;
    static constexpr float anchorFixedJointFrequency = 0, anchorFixedJointDampingRatio = 0;
    static constexpr float bodySpringJointDampingRatio = 1;
    static constexpr float shiftEyeObjectZ = -0.02f, shiftEyeObjectAdditionalZ = -0.01f;
    static constexpr float realWorldDistanceMultiplier = 10;
    static constexpr float realWorldMassMultiplier = 0.8f;
    static constexpr const char* realWorldMassUnits = "µg";
    static constexpr const char* realWorldDistanceUnits = "µm";
    static constexpr int bezierPointsForDisplayAmoeba = 20;
    static constexpr int absoluteMaxNumberOfSpheres = 10;
    static constexpr float distanceJointInsetFrac = 0.8f;
    static constexpr float pi = 3.1415927f;
    static constexpr float anchorLayoutMinRadius = minAmoebaAnchorRadius;
    static constexpr float growthSphereScaleForOneSphere = 0.1f;

    static const GrowthTable fastCreationTimes0, fastCreationTimes1, creationTimes0, creationTimes1,
        creationTimes0Child, creationTimes1Child;

    AmoebaMaker();
    AmoebaMaker(const AmoebaMaker& other);
    ~AmoebaMaker() override;

    // ---- Fields (template settings, owner flags, records, lists)
    bool temporaryFastGrower = false;
    int numAudioSources = 1;
    engine::Guid guid;
    bool forceAsTadpole = false;
    bool doNotLoadClothes = false;
    bool doNotSerialize = false;
    bool doNotUpdateServer = false;
    bool isFriendAmoeba = false;
    bool straightenAppendages = false;
    engine::Ref<SoundPlayer> soundPlayer;
    std::string amoebaSpherePrefab, amoebaAnchorPrefab, eyePrefab;  // template names
    std::string debugSpherePrefab;
    engine::Guid loadFromGUID;
    std::unique_ptr<AmoebaGenetics> genetics;
    std::unique_ptr<AmoebaTraits> traits;
    std::unique_ptr<AmoebaFamily> family;
    std::unique_ptr<AmoebaExplorationInfo> explorationInfo;
    std::unique_ptr<AmoebaStructure> structure;
    std::unique_ptr<AmoebaStateDynamics> stateDynamics;
    std::unique_ptr<AmoebaSkills> amoebaSkills;
    std::unique_ptr<AmoebaSnapshotsHolder> amoebaSnapshots;
    bool cannotGrow = false;
    bool printGenome = false;
    int currentMaxNumberOfSpheres = 10;
    std::vector<engine::Ref<AmoebaSphere>> bodySpheres;
    // What the organelle anchors and the organelles read alike each frame, kept for this amoeba.
    OrganelleAnchorFrame organelleAnchorFrame;
    std::vector<engine::Ref<AmoebaAnchor>> anchorSpheres;
    std::vector<engine::Ref<EyeScript>> amoebaEyes;
    float initialRotationAngle = 0;
    bool doNotBlink = false, noEyelidStates = false;
    engine::Ref<AmoebaSounds> amoebaSounds;
    engine::ContactFilter2D contactFilter;
    std::array<engine::Collider2D*, 1> overlapAmoebaResults{};
    bool isDisplayAmoeba = false;
    int overrideMinBezierPoints = -1, overrideMaxBezierPoints = -1;
    bool growthDateRelativeToPreviousGrowthDate = true;
    std::map<std::string, float, std::less<>> growAwardUnits{{"hun", 70.0f}};
    bool hadGenesis = false;
    bool pushActiveBehaviorsToQueueWhenGrowing = false;
    engine::Material* mainMaterial = nullptr;  // the root renderer's own material
    bool regularSaveToDisk = true;
    std::optional<GeneticsValues> inheritGeneticsValues;
    std::optional<TraitsValues> inheritTraitsValues;
    bool growInitialGrowthsImmediately = false;
    float timeToNextSave = 0;
    bool doNotCreateJoints = false;
    bool doNotCreateAmoeba = false;
    std::optional<CombinedAmoebaSphereState> matchAmoebaSphereState;
    engine::DateTime lastCreationDate = engine::DateTime::MinValue();
    float delayUntilAppendageGrowthFrac = 0.25f, delayUntilAppendageGrowthStdDevFrac = 0.2f;
    int increaseSpheresToImmediately = -1;
    static constexpr int64_t epochTicks = 621355968000000000;  // 1970-01-01 00:00
    double timeBetweenAnchorSphereImmediateIncreases = 0.5;
    double nextAnchorSphereIncrease = 0;
    AmoebaSphereInfoList amoebaSpheresInfo;
    std::list<std::shared_ptr<AmoebaAnchorInfo>> amoebaAnchorsInfo;
    std::list<std::shared_ptr<AmoebaEyeInfo>> amoebaEyesInfo;

    // ---- Owners (life cycle)
    void Inherit(const GeneticsValues* geneticsValues, const TraitsValues* traitsValues);
    void AmoebaGenesis();
    void LoadWornClothesFromInventory();
    // The accessory objects brought in line with `clothes` by instance (not by equal ids): items
    // of instances no longer listed go, listed accessories of this amoeba not yet shown come, as
    // children of the head sphere named by the clothes id. Body skins are skipped.
    void UpdateClothesAccessoryItems(const ClothesInstanceList& clothes);
    void DeleteClothesAccessoryItems();
    // The accessory items shown now, in creation order.
    std::vector<ClothesAccessory*> ClothesAccessoryItems() const;
    void SetBirthAndAllCreationDates(engine::DateTime date);
    void ClearAllObjects();
    void ClearAllSceneObjects();
    bool CreateInitialAmoebaData();
    void RecalculateNextGrowTime();
    void SetAsDisplayAmoeba();
    // Petting: a touch-down starts it, a soap contact extends a running one to a short end.
    void BeginPetMovement(bool extendIfActive);
    // Immediately, or after the pet movement's wind-down.
    void EndPetMovement(bool immediate);
    PetMovement* HeadPetMovement();
    void ApplyDisplaySwitches();
    void OverrideBezierPoints(int minBezierPoints, int maxBezierPoints);

    // ---- Switches on the whole amoeba
    // Every eye is told; only the master eye acts, the others follow it.
    void ForceEyesClosed(bool forceClosed);
    bool IsForceEyesClosed();
    // A negative level gives that emotion back to the state values.
    void SetOverrideEyeLevels(float overrideAngerLevel, float overrideSadLevel);
    // The outline meshes of the amoeba and its active descendants off (pause) or on.
    void PauseAmoebaMeshWrapper(bool pause);
    // The rigid bodies of every sphere and anchor taken out of (pause) or put back in the world.
    void PauseSpherePhysics(bool pause);
    // A display copy held still (true) looks the same frame after frame: its body is out of the
    // simulation and its spheres, nucleus, mitochondria and eyes stop moving; false lets it move
    // again. Its outline and skin still follow what is done to it (clothes tried on).
    void HoldStill(bool still);
    // The amoeba's sounds; nothing without a sound component.
    void StartAmoebaSound(AmoebaSounds::Sounds soundType);
    void StartAmoebaSoundWithAutoFadeOut(AmoebaSounds::Sounds soundType, float duration);
    void PlayShortEffortSound();
    void StopAmoebaSound(AmoebaSounds::Sounds soundType);

    // ---- Queries and descriptions
    AmoebaMeshWrapper* meshWrapper();
    void setMeshWrapper(AmoebaMeshWrapper* wrapper);
    bool IsGrowingSinceLastSave() const { return _numberOfSpheres < increaseSpheresToImmediately; }
    int numberOfSpheres() const { return _numberOfSpheres; }
    void setNumberOfSpheres(int n) { _numberOfSpheres = n; }
    int numberOfAnchors() const { return _numberOfAnchors; }
    void setNumberOfAnchors(int n) { _numberOfAnchors = n; }
    bool HadGenesis() const { return hadGenesis; }
    bool IsDisplayAmoeba() const override { return isDisplayAmoeba; }
    bool freezeStates() const { return _freezeStates; }
    void setFreezeStates(bool freeze);
    float amoebaWidth() const { return _amoebaWidth; }
    void setAmoebaWidth(float width);
    float amoebaLength() const { return _amoebaLength; }
    void setAmoebaLength(float length);
    float amoebaArea() const { return _amoebaArea; }
    void setAmoebaArea(float area) { _amoebaArea = area; }
    static float AreaFromWidthAndLength(float width, float length);
    bool ReadyToDisplay();
    bool HasBounds();
    bool HasChildren() const;
    bool IsOldEnoughToLayEgg() const { return _numberOfSpheres > 8; }
    engine::Vector3 AnchorCenter() const;

    static float GameToRealWorldMass(float mass) { return mass * realWorldMassMultiplier; }
    static float GameToRealWorldDistance(float distance) { return distance * realWorldDistanceMultiplier; }
    static std::string GetRealWorldMassString(float mass, bool includeUnits);
    static std::string GetRealWorldDistanceString(float distance, bool includeUnits);
    static std::string GameToRealWorldMassString(float mass, bool includeUnits);
    static std::string GameToRealWorldDistanceString(float distance, bool includeUnits);
    float GetRealWorldMass() const;
    float GetRealWorldLength() const;
    std::string GetAmoebaRealWorldMassString(bool includeUnits) const;
    std::string GetRealWorldLengthString(bool includeUnits) const;
    static std::string GetAmoebaRealWorldMassString(const engine::Guid& amoebaGUID, bool includeUnits);
    static std::string GetRealWorldLengthString(const engine::Guid& amoebaGUID, bool includeUnits);

    Gender GetGender() const;
    std::string GetGenderString(bool capitalized) const;
    static std::string GetGenderString(const engine::Guid& amoebaGUID, bool capitalized);
    static std::string GetNameOfAmoeba(const engine::Guid& guid, bool possessive);
    static std::vector<engine::Guid> ListOfAmoebasWithTraits(const std::vector<engine::Guid>& guids);
    static std::string GetNamesOfAmoebas(const std::vector<engine::Guid>* guids, int& namesInList,
                                         bool possessive);
    static std::string GetNamesOfAmoebas(const std::vector<AmoebaMaker*>& amoebas, int& namesInList);
    static std::string ConcatenatedNames(const std::vector<std::string>& names, bool possessive);
    std::string GetAgeString() const;
    static std::string GetAgeString(const engine::Guid& amoebaGUID, std::optional<engine::DateTime> onDate,
                                    bool useBirthString);
    static engine::DateTime GetDateOfBirth(const engine::Guid& amoebaGUID);

    // The four info lines as a sequence; every begin() starts a fresh cursor over lines made anew.
    class InfoLines {
    public:
        using Producer = std::function<std::vector<std::string>()>;
        class iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = std::string;
            using difference_type = std::ptrdiff_t;
            using pointer = const std::string*;
            using reference = const std::string&;
            iterator() = default;
            explicit iterator(std::shared_ptr<const std::vector<std::string>> lines)
                : lines_(std::move(lines)) {}
            reference operator*() const { return (*lines_)[index_]; }
            pointer operator->() const { return &(*lines_)[index_]; }
            iterator& operator++() {
                ++index_;
                return *this;
            }
            iterator operator++(int) {
                iterator before = *this;
                ++index_;
                return before;
            }
            bool AtEnd() const { return !lines_ || index_ >= lines_->size(); }
            friend bool operator==(const iterator& a, const iterator& b) {
                if (a.AtEnd() || b.AtEnd()) return a.AtEnd() && b.AtEnd();
                return a.lines_ == b.lines_ && a.index_ == b.index_;
            }

        private:
            std::shared_ptr<const std::vector<std::string>> lines_;
            size_t index_ = 0;
        };
        explicit InfoLines(Producer producer) : producer_(std::move(producer)) {}
        iterator begin() const {
            return iterator(std::make_shared<const std::vector<std::string>>(producer_()));
        }
        iterator end() const { return iterator(); }

    private:
        Producer producer_;
    };
    InfoLines InfoStrings();
    static InfoLines InfoStrings(const GeneticsValues& genetics, const TraitsValues& traits,
                                 const AmoebaStateValues& states);

    engine::Bounds GetAmoebaBounds();
    engine::Bounds GetAmoebaAndClothesBounds();
    engine::Vector3 GetSphereAveragePosition() const;
    engine::Vector3 GetAmoebaWorldCenterPosition(bool usingSphereCenter);
    engine::Vector3 GetAnchorWorldCenter() const;
    void CenterAmoebaAtWorldPosition(const engine::Vector3& center, bool updateZPosition,
                                     bool usingSphereCenter) override;
    void ScaleAmoebaAndRetainPosition(const engine::Vector3& localScale);
    std::vector<AmoebaSphere*> GetAmoebaSpheres() const;
    std::vector<AmoebaAnchor*> GetAmoebaAnchors() const;
    void StraightenSideGrowths();
    bool HasAmoebaOverlap(const engine::Collider2D& collider);
    bool PointInsideAmoeba(engine::Vector2 point);
    float DistSqrToObject(const engine::GameObject& obj);
    float DistToObject(const engine::GameObject& obj);
    float ClosestDistanceSqr(engine::Vector2 pos) const;
    float BodyAxisAngle(const engine::Vector3& direction);
    void GetParents(std::vector<AmoebaMaker*>& parents);
    void GetChildren(std::vector<AmoebaMaker*>& children);
    // The life model's size factor for body spheres and anchors (1 without state values).
    float StateAdjustSphereScale() const;

    // ---- Layout, objects and joints, eyes
    float SphereRadius() const;
    void CreateAmoebaSpheresInfo();
    void RandomizeAmoebaSphereInfo(AmoebaSphereInfo& info);
    static void MatchAmoebaSphereInfo(AmoebaSphereInfo& info, const AmoebaFile::AmoebaSphereState& saved);
    void LayoutAmoebaSphereInfo();
    void CenterBodySpheres();
    void LayoutAroundCenterPoint(const engine::Vector3& centerPoint, float distanceScale,
                                 const engine::Vector3& axisRight, const engine::Vector3& axisUp);
    void CreateAmoebaAnchorsInfo();
    void CreateAmoebaSphereDistanceJointsInfo();
    void CreateAmoebaAnchorFixedJointsInfo();
    void CreateAnchorToSphereSpringJointsInfo();
    void CreateAmoebaSphereObjects(bool positionOnlyIfGameplayPositionProvided);
    void CreateAmoebaSphereDistanceJoints();
    void CreateAmoebaAnchorObjects(bool positionOnlyIfGameplayPositionProvided);
    void CreateAmoebaAnchorFixedJoints();
    void CreateAnchorToSphereSpringJoints();
    void CreateAmoebaEyesInfo();
    void CreateAmoebaEyeObjects();

    // ---- Growth
    bool HasParents() const;
    double SecondsToTargetNumberOfSpheres(int startingNumberOfSpheres, int targetNumberOfSpheres) const;
    double SecondsSinceLastCreationDate() const;
    engine::DateTime GetCreationDate(int startingNumberOfSpheres, int targetNumberOfSpheres,
                                     engine::DateTime startingCreationDate) const;
    engine::DateTime GetCreationDate(int targetNumberOfSpheres) const {
        return GetCreationDate(_numberOfSpheres, targetNumberOfSpheres, lastCreationDate);
    }
    engine::DateTime GetAppendageCreationDate(engine::DateTime sphereCreationDate, int sphereNumber) const;
    void UpdateLastCreationDate(engine::DateTime newCreationDate);
    static double GetUnixSeconds(engine::DateTime date);
    void UpdateGrow();
    bool IncreaseNumberOfSpheresAndAnchors(int increaseSpheresBy, int increaseAnchorsBy,
                                           bool positionDuringGameplay);
    void SetNextGrowToImmediate() { nextAnchorSphereIncrease = 0; }
    // The catch-up of growth missed while away; true when the amoeba grew.
    bool CatchUpGrowth();

    // ---- Saved records
    void LoadAmoebaSphereState();
    void SaveSphereState(UploadPriority uploadPriority);
    // What the storage layer saves of this amoeba, read from the live amoeba; the body state is
    // built afresh from the live body.
    CombinedAmoebaSphereState BuildSphereState() const;
    void SaveAmoeba(bool fullSave, UploadPriority uploadPriority);
    void SaveExplorationInfo(UploadPriority uploadPriority);
    // The items explored, by their owned instance (an item without one is never recorded).
    template <class Item>
    void AddExploredPlaygroundItem(const Item& item) {
        AddExploredItem(item.ownedInstance.get());
    }
    template <class Item>
    bool HasExploredPlaygroundItem(const Item& item) const {
        return HasExploredItem(item.ownedInstance.get());
    }
    void AddExploredItem(const SingleOwnedItemInstance* ownedInstance);
    bool HasExploredItem(const SingleOwnedItemInstance* ownedInstance) const;
    void RemoveNonExistantExploredPlaygroundItems();
    void EnclosureChanged(EnclosureChangeListener::ChangeType type, PlaygroundItem* item) override;

    // ---- Touch listener
    bool HandleTouchDown(TouchHandler::TouchInfo& info) override;
    bool HandleLongPress(TouchHandler::TouchInfo& info) override;
    void HandleTouchMove(TouchHandler::TouchInfo& info) override;
    void HandleTouchUp(TouchHandler::TouchInfo& info) override;
    void HandleTouchCancel(TouchHandler::TouchInfo& info) override;
    void HandleSingleTap(TouchHandler::TouchInfo& info) override;
    void HandleDoubleTap(TouchHandler::TouchInfo& info) override;

    // ---- What the life model asks of its amoeba
    engine::Guid AmoebaGUID() const override { return guid; }
    bool DoNotSerialize() const override { return doNotSerialize; }
    bool DoNotUpdateServer() const override { return doNotUpdateServer; }
    bool CannotGrow() const override { return cannotGrow; }
    AmoebaGenetics* Genetics() override { return genetics.get(); }
    AmoebaStateDynamics* StateDynamics() override { return stateDynamics.get(); }
    float BodyArea() const override { return _amoebaArea; }
    float BodyLength() const override { return _amoebaLength; }
    float MassAdjustFromFullness(float hunger, float pudginess) const override;
    std::string AmoebaName() const override;
    bool IsBuilt() const override { return hadGenesis; }
    bool IsPaused() const override;
    engine::GameObject* AmoebaObjectRoot() override { return &gameObject(); }
    AmoebaMonitor* Monitor() override;
    AmoebaSounds* Sounds() override;
    SoundPlayer* AmoebaSoundPlayer() override;
    bool IsActiveBehaviorHighPriority() const override;
    bool IsActiveBehaviorOfType(std::type_index behavior) const override;

    // ---- Engine steps
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AmoebaFile::AmoebaRecords Records(const CombinedAmoebaSphereState* body) const;
    void MakeMissingRecords();
    void LoadRecords();
    void MakeNewValues();
    void SendCountEvent(const char* eventName, int quantity) const;
    void DropCoins(int count);
    engine::Vector3 AverageAnchorLocalPosition() const;
    engine::DateTime Now() const;

    int _numberOfSpheres = 0;
    bool _freezeStates = false;
    float _amoebaWidth = 0, _amoebaLength = 0, _amoebaArea = 0;
    int _numberOfAnchors = 1;
    engine::Ref<AmoebaMeshWrapper> _meshWrapper;
    bool listeningToEnclosure = false;
    bool listeningToTouches = false;
    // The accessory items shown on this amoeba, in creation order (components of the clothes).
    struct ShownAccessory {
        engine::Ref<engine::Component> component;
        ClothesAccessory* item = nullptr;  // the same object, valid while the component lives
    };
    std::vector<ShownAccessory> clothesAccessoryItems;
};
