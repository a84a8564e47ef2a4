/*
 * Keeps the register of amoeba controllers and gives each a number, a depth, a sphere tag and a
 * pair of layers. The records are owned by one list, while the active and inactive lists point
 * into it; a controller is in one of the two from registration until it is unregistered. Hiding
 * and showing an amoeba moves its record between them and keeps its layer pair reserved. Random
 * picks, layer look-ups and the banners read the active list only, so hidden amoebas take no part
 * in them.
 */
#include "world/amoeba/life/scene/amoeba_master.h"

#include <algorithm>

#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"
#include "world/amoeba/life/scene/amoeba_playground_link.h"

using Info = AmoebaMaster::AmoebaControllerInfo;

// Copies the settings only. Registered controllers, layer usage and listeners stay with the
// original, so a copy starts with an empty register.
AmoebaMaster::AmoebaMaster(const AmoebaMaster& other)
    : AmoebaObject(other),
      uniqueAmoebaLayers(other.uniqueAmoebaLayers),
      amoebaDeltaZ(other.amoebaDeltaZ),
      firstAmoebaOffset(other.firstAmoebaOffset),
      minTimeBetweenStateWarnings(other.minTimeBetweenStateWarnings) {}

AmoebaMaster::~AmoebaMaster() = default;

// ---- Layer pairs

int AmoebaMaster::CountAmoebaLayerPairs() {
    int pairs = 0;
    // Counts from 0 and stops at the first number that lacks either layer: body layers 0, 1 and 2
    // with skeletal layers 0 and 1 make two pairs. Pairs after a gap are not found.
    while (engine::Layers::NameToLayer(std::string(GlobalLayers::MainBody) + std::to_string(pairs)) >= 0 &&
           engine::Layers::NameToLayer(std::string(GlobalLayers::Skeletal) + std::to_string(pairs)) >= 0)
        ++pairs;
    return pairs;
}

void AmoebaMaster::SetupAmoebaLayers() {
    // Counting again would clear the marks of pairs in use. When no pair was found the usage stays
    // unset, so a later call tries again.
    if (amoebaLayerUsage) return;
    const int pairs = CountAmoebaLayerPairs();
    if (pairs == 0) {
        engine::Log::Error(std::string("ERROR: No amoeba layers exist. Amoeba layers must start with \"") +
                           std::string(GlobalLayers::MainBody) + "\" and \"" +
                           std::string(GlobalLayers::Skeletal) +
                           "\" followed by as number, starting at 0 and increasing consecutively.");
        return;
    }
    amoebaLayerUsage = std::vector<bool>(static_cast<size_t>(pairs), false);
}

int AmoebaMaster::UseAvailableAmoebaLayer() {
    // Without unique layers all amoebas share pair 0, and nothing is marked or freed.
    if (!uniqueAmoebaLayers) return 0;
    SetupAmoebaLayers();
    if (!amoebaLayerUsage) {
        engine::Log::Error("ERROR: No amoeba layer pair is defined; the amoeba gets no layers of its own.");
        return -1;
    }
    std::vector<bool>& usage = *amoebaLayerUsage;
    // The lowest free pair is taken, so a freed number is the next to be reused once those below
    // it are in use.
    for (size_t i = 0; i < usage.size(); ++i) {
        if (usage[i]) continue;
        usage[i] = true;
        return static_cast<int>(i);
    }
    engine::Log::Error(
        engine::StringFormat("ERROR: All amoeba layers are used! Total number of layers is: {0}",
                             static_cast<int64_t>(usage.size())));
    return -1;
}

void AmoebaMaster::UnuseAmoebaLayer(int layer) {
    if (!uniqueAmoebaLayers) return;
    if (!amoebaLayerUsage) {
        engine::Log::Error("ERROR: SetupAmoebaLayers not yet called in UnuseAmoebaLayer.");
        return;
    }
    std::vector<bool>& usage = *amoebaLayerUsage;
    const int count = static_cast<int>(usage.size());
    // Checked before the access below, since indexing a vector out of range is undefined.
    if (layer < 0 || layer >= count) {
        engine::Log::Error(
            engine::StringFormat("ERROR: Amoeba layer ({0}) out of range. Max is: {1}", layer, count - 1));
        return;
    }
    if (!usage[static_cast<size_t>(layer)])
        engine::Log::Error(
            engine::StringFormat("ERROR: Amoeba layer ({0}) is not in use in UnuseAmoebaLayer.", layer));
    usage[static_cast<size_t>(layer)] = false;
}

// ---- Registration

Info* AmoebaMaster::RegisterAmoebaController(AmoebaController& controller) {
    // Taken before the new record is added, so with no active controllers n is 0 and the amoeba is
    // placed at this object's z plus firstAmoebaOffset; each step of n adds amoebaDeltaZ.
    const int n = static_cast<int>(allControllers.size());
    const float z = static_cast<float>(n) * amoebaDeltaZ + transform().position().z + firstAmoebaOffset;
    // Each record has its own allocation, so the pointers in the lists and the one returned here
    // stay valid when infos_ grows.
    auto owned = std::make_unique<Info>();
    Info* info = owned.get();
    info->amoebaController = &controller;
    info->amoebaMaker = controller.RegisteredAmoeba();
    info->amoebaNumber = n;
    info->amoebaLayerNumber = UseAvailableAmoebaLayer();
    info->amoebaSphereTag = std::string(GlobalTags::AmoebaSphereBaseName) + std::to_string(n);
    controller.SetRegistration(info->amoebaNumber, info->amoebaLayerNumber, info->amoebaSphereTag);

    // Both layers of a pair end in the same number. A missing one is logged and its negative
    // result is stored; registration goes on.
    auto lookUp = [info](std::string_view base, const char* what) {
        const std::string name = std::string(base) + std::to_string(info->amoebaLayerNumber);
        const int layer = engine::Layers::NameToLayer(name);
        if (layer < 0)
            engine::Log::Error(std::string(what) + "\"" + name + "\" does not exist! Please create it.");
        return layer;
    };
    // An amoeba beyond the layer pairs was told of above; it has no layers to look up.
    if (info->amoebaLayerNumber >= 0) {
        info->amoebaMainBodyLayer = lookUp(GlobalLayers::MainBody, "ERROR: Body layer ");
        info->amoebaSkeletalLayer = lookUp(GlobalLayers::Skeletal, "ERROR: Skeletal layer ");
    }

    engine::Transform& t = controller.RegisteredObject().transform();
    // Only the depth is replaced; x and y stay where the object was.
    engine::Vector3 position = t.position();
    position.z = z;
    t.setPosition(position);
    info->zOffset = z;

    infos_.push_back(std::move(owned));
    allControllers.push_back(info);
    return info;
}

Info* AmoebaMaster::FindIn(const std::vector<Info*>& list, const AmoebaController& controller) const {
    for (Info* info : list)
        if (info->amoebaController == &controller) return info;
    return nullptr;
}

void AmoebaMaster::UnregisterAmoebaController(AmoebaController& controller) {
    Info* info = GetInfoForController(controller);
    bool wasInactive = false;
    if (!info) {
        // An amoeba destroyed while hidden leaves the inactive list and frees its pair too.
        info = FindIn(inactiveControllers, controller);
        wasInactive = info != nullptr;
    }
    if (!info) {
        engine::Log::Error("ERROR: AmoebaController has not been registered with RegisterAmoebaController.");
        return;
    }
    // A number of -1 means the amoeba never had a pair, so there is none to free.
    if (info->amoebaLayerNumber >= 0) UnuseAmoebaLayer(info->amoebaLayerNumber);
    std::erase(wasInactive ? inactiveControllers : allControllers, info);
    // This destroys the record, so it comes last: the lines above still read it, and the pointer
    // that RegisterAmoebaController returned is invalid from here on.
    std::erase_if(infos_, [info](const std::unique_ptr<Info>& owned) { return owned.get() == info; });
}

// Searches active controllers only and gives null for a hidden one; callers that must also find
// hidden ones search the inactive list themselves.
Info* AmoebaMaster::GetInfoForController(const AmoebaController& controller) const {
    return FindIn(allControllers, controller);
}

float AmoebaMaster::GetWorldZPosition(const AmoebaController& controller) const {
    if (Info* info = GetInfoForController(controller)) return info->zOffset;
    engine::Log::Error("Could not find matching ameobaController");
    return 0;
}

// Moves the record and takes the amoeba out of the playground's data, but leaves switching the
// object off to the caller. The layer pair and depth stay reserved for its return.
void AmoebaMaster::InactivateController(AmoebaController& controller) {
    Info* info = GetInfoForController(controller);
    if (!info) {
        engine::Log::Error("Could not find matching ameobaController in InactivateController");
        return;
    }
    std::erase(allControllers, info);
    if (std::find(inactiveControllers.begin(), inactiveControllers.end(), info) == inactiveControllers.end())
        inactiveControllers.push_back(info);
    // Without a playground above this object only the lists change.
    if (AmoebaPlaygroundLink* link = playground(); link && info->amoebaMaker)
        link->RemoveAmoebaFromData(*info->amoebaMaker);
}

void AmoebaMaster::ActivateController(AmoebaController& controller, const engine::Vector3& worldPos) {
    Info* info = FindIn(inactiveControllers, controller);
    if (!info) {
        engine::Log::Error("Could not find matching ameobaController in ActivateController");
        return;
    }
    std::erase(inactiveControllers, info);
    if (std::find(allControllers.begin(), allControllers.end(), info) == allControllers.end())
        allControllers.push_back(info);
    if (AmoebaPlaygroundLink* link = playground(); link && info->amoebaMaker)
        link->AddAmoebaToData(*info->amoebaMaker);
    // Works only after the record is back in the active list, as GetWorldZPosition searches no
    // other and would log an error and return 0. The depth is the one given at registration; the z
    // of worldPos is ignored.
    const float z = GetWorldZPosition(controller);
    // The object is switched on before the amoeba is centred and the listeners are told, so they
    // meet an active one.
    controller.RegisteredObject().SetActive(true);
    if (info->amoebaMaker) {
        info->amoebaMaker->CenterAmoebaAtWorldPosition({worldPos.x, worldPos.y, z}, true, false);
        // Listeners may add or remove themselves while being called. Looping over a copy keeps the
        // iteration valid, and such changes count from the next activation.
        const std::vector<AmoebaActivatedListener*> listeners = amoebaActivatedListeners;
        for (AmoebaActivatedListener* listener : listeners) listener->AmoebaActivated(*info->amoebaMaker);
    }
}

void AmoebaMaster::AddAmoebaActivatedListener(AmoebaActivatedListener* listener) {
    // A listener added twice is still called once for each activation.
    if (std::find(amoebaActivatedListeners.begin(), amoebaActivatedListeners.end(), listener) ==
        amoebaActivatedListeners.end())
        amoebaActivatedListeners.push_back(listener);
}

void AmoebaMaster::RemoveAmoebaActivatedListener(AmoebaActivatedListener* listener) {
    std::erase(amoebaActivatedListeners, listener);
}

// ---- Look-ups

AmoebaLifeLink* AmoebaMaster::GetRandomOtherAmoeba(const AmoebaLifeLink* notAmoeba1,
                                                   const AmoebaLifeLink* notAmoeba2,
                                                   bool onlyIfNoHighPriorityBehavior,
                                                   std::optional<std::type_index> nonActiveBehavior) {
    const int c = static_cast<int>(allControllers.size());
    // An empty list leaves c at 0 and skips both the random draw and the loop, so the modulo by c
    // is never reached. A test value of 0 or more replaces the draw and is wrapped: 5 with three
    // controllers starts at 2.
    int start = 0;
    if (c > 0)
        start = nextRandomStartForTests >= 0 ? nextRandomStartForTests % c : engine::Random::Range(0, c);
    // Walks once around the list from the random start and returns the first amoeba that fits, so
    // one is found whenever one exists. The chances are not equal: of three with the middle one
    // excluded, starts 1 and 2 both give the last.
    for (int i = 0; i < c; ++i) {
        AmoebaLifeLink* amoeba = allControllers[static_cast<size_t>((start + i) % c)]->amoebaMaker;
        // Records without an amoeba are skipped, so passing null for an exclusion excludes
        // nothing.
        if (!amoeba || amoeba == notAmoeba1 || amoeba == notAmoeba2) continue;
        if (onlyIfNoHighPriorityBehavior && amoeba->IsActiveBehaviorHighPriority()) continue;
        if (nonActiveBehavior && amoeba->IsActiveBehaviorOfType(*nonActiveBehavior)) continue;
        return amoeba;
    }
    return nullptr;
}

AmoebaLifeLink* AmoebaMaster::GetRandomOtherAmoeba(const AmoebaLifeLink* notAmoeba,
                                                   bool onlyIfNoHighPriorityBehavior,
                                                   std::optional<std::type_index> nonActiveBehavior) {
    return GetRandomOtherAmoeba(notAmoeba, nullptr, onlyIfNoHighPriorityBehavior, nonActiveBehavior);
}

AmoebaMaster::AmoebaController* AmoebaMaster::GetRandomOtherAmoebaController(
    const AmoebaLifeLink* notAmoeba1, const AmoebaLifeLink* notAmoeba2, bool onlyIfNoHighPriorityBehavior,
    std::optional<std::type_index> nonActiveBehavior) {
    AmoebaLifeLink* amoeba =
        GetRandomOtherAmoeba(notAmoeba1, notAmoeba2, onlyIfNoHighPriorityBehavior, nonActiveBehavior);
    if (!amoeba) return nullptr;
    // The pick yields an amoeba, so the list is searched again for the controller of the same
    // record.
    for (Info* info : allControllers)
        if (info->amoebaMaker == amoeba) return info->amoebaController;
    return nullptr;
}

AmoebaMaster::AmoebaController* AmoebaMaster::GetRandomOtherAmoebaController(
    const AmoebaLifeLink* notAmoeba, bool onlyIfNoHighPriorityBehavior,
    std::optional<std::type_index> nonActiveBehavior) {
    return GetRandomOtherAmoebaController(notAmoeba, nullptr, onlyIfNoHighPriorityBehavior,
                                          nonActiveBehavior);
}

AmoebaLifeLink* AmoebaMaster::GetAmoebaFromLayer(int layer) const {
    // Either layer of the pair identifies the amoeba. When all share pair 0, the first active one
    // is returned.
    for (Info* info : allControllers)
        if (info->amoebaMainBodyLayer == layer || info->amoebaSkeletalLayer == layer)
            return info->amoebaMaker;
    return nullptr;
}

// ---- Banners

void AmoebaMaster::ShowTooHungryToPlay() {
    const engine::DateTime now = engine::DateTime::Now();
    if (now < nextTooHungryNotification) return;
    // Set before the hungry amoebas are looked for, so a call that finds none also starts the
    // waiting time.
    nextTooHungryNotification = now + engine::TimeSpan::FromSeconds(tooHungryNotificationSeparation);
    amoebaNames.clear();
    for (Info* info : allControllers) {
        AmoebaLifeLink* amoeba = info->amoebaMaker;
        if (!amoeba) continue;
        AmoebaMonitor* monitor = amoeba->Monitor();
        if (monitor && monitor->IsBadHunger()) amoebaNames.push_back(amoeba->AmoebaName());
    }
    if (amoebaNames.empty()) return;
    // Only the beginning of the sentence is built here: one hungry amoeba is named, several become
    // "Amoebas are".
    const std::string text = amoebaNames.size() == 1 ? amoebaNames[0] + " is" : std::string("Amoebas are");
    if (AmoebaPlaygroundLink* link = playground())
        link->ShowNotification(OnScreenNotifications::NotificationID::AmoebaTooHungry, text);
}

// Two timers work in turn. While noStateWarningRemain runs after a banner, nothing is checked;
// then a bad state has to last for stateWarningDuration before the next banner appears. Two
// banners are therefore at least the sum of both times apart. Unscaled time is used, so neither
// timer depends on the time scale.
void AmoebaMaster::DisplayBadStatesIfRequired() {
    if (!isInPlayground) return;
    const float dt = engine::Time::unscaledDeltaTime();
    if (noStateWarningRemain > 0) {
        noStateWarningRemain -= dt;
        // In the frame in which the quiet time ends, the check below runs at once.
        if (noStateWarningRemain > 0) return;
    }
    bool mood = false, stress = false, boredom = false, dirtiness = false;
    // The flags are gathered over all active amoebas, so one amoeba's stress and another's boredom
    // end up in the same banner. Hunger is left to ShowTooHungryToPlay.
    for (Info* info : allControllers) {
        AmoebaMonitor* monitor = info->amoebaMaker ? info->amoebaMaker->Monitor() : nullptr;
        if (!monitor) continue;
        mood |= monitor->IsBadMood();
        stress |= monitor->IsBadStress();
        boredom |= monitor->IsBadBoredom();
        dirtiness |= monitor->IsBadDirtiness();
    }
    if (!mood && !stress && !boredom && !dirtiness) {
        // One frame without a bad state starts the countdown afresh, so short dips never raise a
        // banner.
        stateWarningRemain = stateWarningDuration;
        return;
    }
    stateWarningRemain -= dt;
    if (stateWarningRemain > 0) return;
    // Dirtiness decides the kind of banner even when other states are bad too; the text is made
    // from all four flags.
    if (AmoebaPlaygroundLink* link = playground())
        link->ShowNotification(dirtiness ? OnScreenNotifications::NotificationID::AmoebaIsDirty
                                         : OnScreenNotifications::NotificationID::AmoebaIsBad,
                               AmoebaMonitor::EmotionalString(mood, stress, boredom, dirtiness));
    // Both timers are set even if no playground was there to show the banner.
    noStateWarningRemain = minTimeBetweenStateWarnings;
    stateWarningRemain = stateWarningDuration;
}

AmoebaPlaygroundLink* AmoebaMaster::playground() const {
    return GetComponentInParent<AmoebaPlaygroundLink>(true);
}

void AmoebaMaster::Awake() {
    SetupAmoebaLayers();
    // Decided once: an object moved under a playground later still shows no state banners,
    // although playground() itself searches anew on each call.
    isInPlayground = playground() != nullptr;
}

void AmoebaMaster::Update() {
    DisplayBadStatesIfRequired();
}
