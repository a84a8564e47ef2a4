#pragma once
// The registry of the amoebas of one scene (a playground, the pond). It numbers each amoeba when
// its controller is created, gives it its own pair of physics layers and its depth, keeps the
// active list that the rest of the game walks, parks the hidden amoeba made for hatching, and in
// the playground raises the bad-state and too-hungry banners.

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/transform.h"
#include "world/amoeba/body/amoeba_object.h"

class AmoebaLifeLink;
class AmoebaPlaygroundLink;

// What the registry reads and writes on a registered controller; the body's controller
// implements it.
class AmoebaRegistrant {
public:
    virtual ~AmoebaRegistrant() = default;
    virtual AmoebaLifeLink* RegisteredAmoeba() = 0;
    virtual engine::GameObject& RegisteredObject() = 0;
    virtual void SetRegistration(int amoebaNumber, int amoebaLayerNumber,
                                 const std::string& amoebaSphereTag) = 0;
};

class AmoebaMaster : public AmoebaObject {
public:
    using AmoebaController = AmoebaRegistrant;

    struct AmoebaControllerInfo {
        AmoebaController* amoebaController = nullptr;
        AmoebaLifeLink* amoebaMaker = nullptr;
        std::string amoebaSphereTag;
        int amoebaNumber = 0;
        int amoebaLayerNumber = -1;
        int amoebaMainBodyLayer = -1;
        int amoebaSkeletalLayer = -1;
        float zOffset = 0;
    };

    class AmoebaActivatedListener {
    public:
        virtual ~AmoebaActivatedListener() = default;
        virtual void AmoebaActivated(AmoebaLifeLink& amoeba) = 0;
    };

    static constexpr float tooHungryNotificationSeparation = 20.0f;
    static constexpr float stateWarningDuration = 5.0f;

    bool uniqueAmoebaLayers = true;
    float amoebaDeltaZ = 1.0f;
    std::vector<AmoebaControllerInfo*> allControllers;
    float firstAmoebaOffset = 0;
    std::vector<AmoebaActivatedListener*> amoebaActivatedListeners;
    std::optional<std::vector<bool>> amoebaLayerUsage;
    engine::DateTime nextTooHungryNotification = engine::DateTime::MinValue();
    std::vector<std::string> amoebaNames;
    std::vector<AmoebaControllerInfo*> inactiveControllers;
    bool isInPlayground = false;
    float stateWarningRemain = stateWarningDuration;
    float minTimeBetweenStateWarnings = 120.0f;
    float noStateWarningRemain = 0;

    AmoebaMaster() = default;
    AmoebaMaster(const AmoebaMaster& other);
    ~AmoebaMaster() override;

    void SetupAmoebaLayers();
    // The lowest free pair; 0 without unique layers; -1 (logged) when all are used or none exist.
    int UseAvailableAmoebaLayer();
    void UnuseAmoebaLayer(int layer);

    AmoebaControllerInfo* RegisterAmoebaController(AmoebaController& controller);
    void UnregisterAmoebaController(AmoebaController& controller);
    AmoebaControllerInfo* GetInfoForController(const AmoebaController& controller) const;
    float GetWorldZPosition(const AmoebaController& controller) const;
    void InactivateController(AmoebaController& controller);
    void ActivateController(AmoebaController& controller, const engine::Vector3& worldPos);
    void AddAmoebaActivatedListener(AmoebaActivatedListener* listener);
    void RemoveAmoebaActivatedListener(AmoebaActivatedListener* listener);

    // A rotation over the active amoebas from a random start; null when every one is skipped.
    AmoebaLifeLink* GetRandomOtherAmoeba(const AmoebaLifeLink* notAmoeba1, const AmoebaLifeLink* notAmoeba2,
                                         bool onlyIfNoHighPriorityBehavior,
                                         std::optional<std::type_index> nonActiveBehavior = std::nullopt);
    AmoebaLifeLink* GetRandomOtherAmoeba(const AmoebaLifeLink* notAmoeba, bool onlyIfNoHighPriorityBehavior,
                                         std::optional<std::type_index> nonActiveBehavior = std::nullopt);
    AmoebaController* GetRandomOtherAmoebaController(
        const AmoebaLifeLink* notAmoeba1, const AmoebaLifeLink* notAmoeba2, bool onlyIfNoHighPriorityBehavior,
        std::optional<std::type_index> nonActiveBehavior = std::nullopt);
    AmoebaController* GetRandomOtherAmoebaController(
        const AmoebaLifeLink* notAmoeba, bool onlyIfNoHighPriorityBehavior,
        std::optional<std::type_index> nonActiveBehavior = std::nullopt);
    AmoebaLifeLink* GetAmoebaFromLayer(int layer) const;

    void ShowTooHungryToPlay();
    void DisplayBadStatesIfRequired();

    // The number of layer pairs "MainBody"+n / "Skeletal"+n defined from 0 on.
    static int CountAmoebaLayerPairs();
    // The start of the next random rotation, for tests; -1 draws it.
    int nextRandomStartForTests = -1;

    // The playground above this object, if any.
    AmoebaPlaygroundLink* playground() const;

    void Awake() override;
    void Update() override;

private:
    AmoebaControllerInfo* FindIn(const std::vector<AmoebaControllerInfo*>& list,
                                 const AmoebaController& controller) const;
    std::vector<std::unique_ptr<AmoebaControllerInfo>> infos_;  // owns every info of both lists
};
