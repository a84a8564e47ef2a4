#pragma once
// The enclosure's scheduler of daily happenings: the alien ship's visit, the daily gift box, the
// stray birds, the butterfly, the one-time visitors that stay as items (a large snail, a small
// snail, three zorks) and the prompt to adopt more amoebas. Each happening is an event; events
// belong to groups that limit how many come for the first time on one day and how close together
// they may come. The scheduler counts the enclosure's unique days (distinct calendar days on
// which its playground ran, 0 on the first), keeps one saved record per event in the enclosure
// record, schedules the day once per playground visit and once per new day, and triggers each
// event when its time has come and the playground is fit for it.
//
// How the playground drives it:
//   - Create: the playground's template puts the manager on an object inside the enclosure
//     ("Events"); `EnclosureEventManager::Create(root)` puts one on any object. The manager finds
//     the enclosure through AmoebaObject (on its object, an ancestor or a descendant of its
//     object), or takes it from `setEnclosure`. When other visitor looks are wanted, fill the
//     template name arrays.
//   - Begin: the playground fills `playground` (below) and calls `BeginManager()` once the
//     enclosure is created or loaded; until then (and without an enclosure) the per-frame step
//     does nothing.
//   - Per frame: the engine runs `Update()` (the manager is a component); a playground that
//     steps it itself calls `Step(unscaledDeltaTime)` instead and disables the component.
//   - Play mode: `playground.isInPlaygroundMode` answers whether the playground is in play mode
//     (not edit mode, not settling); without it the AmoebaPlayground above is asked.
// Dates come from the engine clock (DateTime::Now), intervals from unscaled frame time.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry/float_range.h"
#include "base/records/enclosure_meta_data.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "world/amoeba/body/amoeba_object.h"

class VisitingAlienShip;
class FlyingPlaygroundItem;
class PlaygroundItemContainer;

class EnclosureEventManager : public AmoebaObject {
public:
    using EnclosureEvent = ::EnclosureEvent;
    using FloatRange = Range::FloatRange;

    // The hints the events ask the playground to show when it is ready.
    enum class Hint {
        BuyMoreAmoebas,
        GiftBox,
        NoRoomForGift,
        Butterfly,
        StrayBloppoBird,
        StrayHummingBird,
        HabibaSnail,
        MiniSnail,
        Zorks,
        AlienGift,
    };

    // What the scheduler asks of its playground; the playground fills it when it creates the
    // manager. Empty entries answer as noted.
    struct Playground {
        // Play mode (not edit mode, not settling). Empty: the AmoebaPlayground above is asked;
        // without one, true.
        std::function<bool()> isInPlaygroundMode;
        // Adds a new owned item of the SKU and places it automatically (no error dialog, no item
        // hint, removed again when no room is found); `placed` tells whether room was found.
        // Returns the item's container, or null. Empty: nothing is added (logged).
        std::function<PlaygroundItemContainer*(const std::string& sku, bool& placed)> addAndPlaceNewItem;
        // The show-when-ready hint flags. Empty: no hint.
        std::function<void(Hint)> showHintWhenReady;
        // The most body spheres of one amoeba of the playground. Empty: the amoeba master's
        // amoebas are counted.
        std::function<int()> mostAmoebaSpheres;
    };

    struct DelayInfo {
        FloatRange uniqueDayZeroFirstOccurenceDelay;
        FloatRange firstOccurenceDelay;
        FloatRange nonFirstOccurenceDelay;
    };

    struct EventGroupInfo;

    struct EventInfo {
        EnclosureEventManager* manager = nullptr;
        std::string eventId;
        std::string groupId;
        int maxOccurences = -1;
        int earliestUniqueDay = 0;
        int uniqueDaySeparation = 0;
        std::optional<FloatRange> uniqueDayZeroFirstOccurenceDelay;
        FloatRange firstOccurenceDelay;
        FloatRange nonFirstOccurenceDelay;
        EventGroupInfo* groupInfo = nullptr;

        bool CanEventOccur() const;
        // Asked only when a record exists.
        bool HasReachedMaxOccurrences() const;
        bool HasHadFirstOccurence() const;
        EnclosureEvent* GetEnclosureEvent() const;
        bool IsPlaygroundGoodToTrigger() const;
    };

    struct UpcomingEvent {
        UpcomingEvent(EventInfo& info, EnclosureEvent* evt, int currentUniqueDay);

        // The saved record (`evt`) is found by the event's id whenever it is read, since the
        // record list may grow meanwhile.
        EventInfo* info = nullptr;
        engine::DateTime appearTime;
        engine::DateTime prepareTime;
        int currentUniqueDay = 0;

        EnclosureEvent* evt() const { return info->GetEnclosureEvent(); }
        FloatRange GetOccurrenceDelayRange() const;
        int NumberOfOccurences() const;
        std::string ToString() const;
    };

    struct EventGroupInfo {
        EnclosureEventManager* manager = nullptr;
        std::string groupId;
        std::vector<EventInfo*> eventInfo;
        int maxFirstOccurrencesPerDay = -1;
        int maxOccurrencesPerDay = -1;
        std::vector<UpcomingEvent> upcomingEvents;
        int firstOccurrencesToday = 0;
        std::vector<EventInfo*> occurrencesToday;
        float minTimeBetweenEvents = -1;

        void AddEventInfo(EventInfo& info) { eventInfo.push_back(&info); }
        EventInfo* GetEventInfo(std::string_view eventId) const;
        void ResetToday();
        void RegisterEnclosureEvent(const EnclosureEvent& evt);
        void CalculateUpcomingEvents();
        void UpdateEvents();
        bool HasReachedTodaysTotalLimit() const;
        bool HasReachedTodaysFirstOccurrenceLimit() const;
    };

    static const DelayInfo specialDelayInfo;
    static const DelayInfo specialTemporaryDelayInfo;
    static constexpr float updateDuration = 5.0f;

    EnclosureEventManager();
    // A copy (a screen made from its template is one) takes the settings and the playground's
    // hooks and builds its own groups and events; the run-time state starts afresh.
    EnclosureEventManager(const EnclosureEventManager& other);
    EnclosureEventManager& operator=(const EnclosureEventManager&) = delete;

    // A manager on the playground's root object.
    static EnclosureEventManager& Create(engine::GameObject& playgroundRoot);

    // The visitor templates by engine template name (one is chosen at random when a visitor is
    // first needed). An empty array skips that visitor, logged.
    std::vector<std::string> alienShipPrefabs;
    std::vector<std::string> butterflyPrefabs;
    std::vector<std::string> hummingBirdPrefabs;
    std::vector<std::string> bloppoBirdPrefabs;
    int numberOfSpheresForBuyMoreAmoebasTutorial = 7;
    Playground playground;

    // Groups and events in table order.
    std::vector<std::unique_ptr<EventGroupInfo>> groupInfo;
    std::vector<std::unique_ptr<EventInfo>> eventInfo;
    float updateRemain = 0;
    engine::DateTime lastHandledDayWhileRunning = engine::DateTime::MinValue();

    engine::Ref<VisitingAlienShip> alienShip;
    engine::Ref<FlyingPlaygroundItem> butterfly;
    engine::Ref<FlyingPlaygroundItem> hummingBird;
    engine::Ref<FlyingPlaygroundItem> bloppoBird;

    int currentUniqueDay() const { return currentUniqueDay_; }

    void BeginManager();
    bool HasBegun() const { return begun_; }
    int GetUniqueDay();
    void UpdateUniqueDay(bool save);
    EnclosureEvent* GetEnclosureEvent(std::string_view eventId);
    std::vector<EnclosureEvent*> GetAllEnclosureEvents(std::string_view eventId);
    EnclosureEvent* AddEnclosureEvent(const std::string& eventId, engine::DateTime eventDate,
                                      const std::string& configString, int uniqueDay);
    EnclosureEvent* AddEnclosureEvent(const UpcomingEvent& upcoming, const std::string& configString,
                                      int uniqueDay);
    EventGroupInfo* GetEventGroupInfo(std::string_view groupId);
    EventInfo* GetEventInfo(std::string_view eventId);
    bool IsEventPermanentlyFinished(const EventInfo& info);
    void PreloadEvent(const std::string& eventId, bool preloadInactivated);
    void CalculateUpcomingEvents();
    void CustomCalculateUpcomingEvents(std::vector<UpcomingEvent>& upcomingEvents);
    bool IsPlaygroundGoodToTrigger(const std::string& eventId);
    bool CanTriggerBuyMoreAmoebas();
    void TriggerEvent(const UpcomingEvent& upcoming);
    void CreateHabiba();
    void CreateMiniSnail();
    void CreateZorks();
    void DebugShowButterflyImmediately();
    void DebugShowHabibaImmediately();

    bool IsInPlaygroundMode();
    void ShowHintWhenReady(Hint hint);

    // The per-frame step with the frame's unscaled time.
    void Step(float unscaledDeltaTime);
    void Update() override;
    // The visitors it made leave with it.
    void OnDestroy() override;

private:
    void BuildTables();
    void AddGroup(const std::string& groupId, int maxOccurrencesPerDay, int maxFirstOccurrencesPerDay,
                  float minTimeBetweenEvents);
    void AddEvent(const std::string& eventId, const std::string& groupId, int maxOccurences,
                  int earliestUniqueDay, int uniqueDaySeparation, std::optional<FloatRange> firstDay,
                  FloatRange first, FloatRange repeat);
    void AddEvent(const std::string& eventId, const std::string& groupId, int maxOccurences,
                  int earliestUniqueDay, int uniqueDaySeparation, const DelayInfo& delays);
    std::vector<EnclosureEvent>* Records();
    void SaveEnclosure(bool updateLastActiveDate, UploadPriority priority);
    // Adds and places one item; true when one was made (then it scales in with its sound).
    PlaygroundItemContainer* AddAndPlaceItem(const std::string& sku, bool& placed);
    void ActivateVisitor(FlyingPlaygroundItem* visitor);
    engine::GameObject* MakeVisitor(const std::vector<std::string>& prefabs, const char* what,
                                    bool preloadInactivated);

    int currentUniqueDay_ = 0;
    bool begun_ = false;
};
