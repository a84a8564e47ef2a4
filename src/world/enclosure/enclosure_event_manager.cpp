/*
 * Schedules and triggers an enclosure's daily events: visitors, gifts, extra items and one
 * tutorial hint. The constructor builds fixed tables of groups and events, and BeginManager must
 * run once the enclosure has a GUID, since Step does nothing before it. On each new calendar day
 * in playground mode, Step advances the day count and has every group draw appearance times; at
 * short intervals it then lets the groups fire what is due through TriggerEvent. What happened is
 * kept as one record per event id in the enclosure's metadata, which gives the limits and
 * separations their memory between sessions.
 */
#include "world/enclosure/enclosure_event_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/coin_items.h"
#include "world/playground/flying_visitors.h"
#include "world/playground/playground_item_container.h"

using engine::DateTime;

namespace {

// The record under this id is the day counter itself, not something shown to the player. The id is
// stored with the enclosure, so changing it would make existing enclosures start again from day 0.
constexpr const char* uniqueDayEventId = "uniqueday";

// Reached when an id in the tables has no branch in PreloadEvent, IsPlaygroundGoodToTrigger or
// TriggerEvent. A new event needs a branch in all three. Without one it is still triggered,
// counted and saved, but nothing appears.
void LogMissingCase(const std::string& eventId) {
    engine::Log::Warning("Missing case statement for event " + eventId);
}

}  // namespace

// Delay ranges are in seconds, counted from the moment the day's schedule is made.
const EnclosureEventManager::DelayInfo EnclosureEventManager::specialDelayInfo{
    FloatRange(60, 90), FloatRange(5, 6), FloatRange(30, 60)};
const EnclosureEventManager::DelayInfo EnclosureEventManager::specialTemporaryDelayInfo{
    FloatRange(150, 180), FloatRange(9, 10), FloatRange(30, 60)};

// ---- Set-up

EnclosureEventManager::EnclosureEventManager() {
    // Each list may hold several template names; MakeVisitor picks one at random.
    alienShipPrefabs = {VisitingAlienShip::TemplateName};
    butterflyPrefabs = {FlyingVisitors::butterflyTemplate};
    hummingBirdPrefabs = {FlyingVisitors::hummingBirdTemplate};
    bloppoBirdPrefabs = {FlyingVisitors::bloppoBirdTemplate};
    BuildTables();
}

// The tables are rebuilt rather than copied because their entries hold raw pointers to the manager
// and to each other; copied pointers would lead back to the other manager. The schedule, the
// visitors in the scene and the begun state are not carried over, so a copy needs its own
// BeginManager.
EnclosureEventManager::EnclosureEventManager(const EnclosureEventManager& other)
    : AmoebaObject(other),
      alienShipPrefabs(other.alienShipPrefabs),
      butterflyPrefabs(other.butterflyPrefabs),
      hummingBirdPrefabs(other.hummingBirdPrefabs),
      bloppoBirdPrefabs(other.bloppoBirdPrefabs),
      numberOfSpheresForBuyMoreAmoebasTutorial(other.numberOfSpheresForBuyMoreAmoebasTutorial),
      playground(other.playground) {
    BuildTables();
}

void EnclosureEventManager::BuildTables() {
    // Groups come before events, because AddEvent looks its group up by id. The numbers are the
    // most occurrences a day, the most first-ever occurrences a day and the least seconds between
    // events; -1 turns a limit off.
    AddGroup("None", -1, -1, -1);
    AddGroup("SpecialDaily", -1, 3, 60);
    AddGroup("SpecialTemporaryDaily", -1, 1, 60);

    // This entry never reaches the schedule. UpdateUniqueDay runs before each calculation and
    // leaves the record on the current day, so the distance is 0, below the separation of 1.
    AddEvent(uniqueDayEventId, "None", -1, 0, 1, std::nullopt, FloatRange(0, 0), FloatRange(0, 0));
    AddEvent("alien", "None", -1, 0, 2, FloatRange(150, 180), FloatRange(10, 20), FloatRange(10, 20));
    AddEvent("buymoreamoebas", "None", 2, 0, 3, FloatRange(5, 5), FloatRange(5, 5), FloatRange(5, 5));
    // An earliest day of 1 keeps the gift away on day 0, and the separation of 2 then allows it at
    // most every other unique day: 1, 3, 5 and so on.
    AddEvent("dailygift", "None", -1, 1, 2, FloatRange(90, 100), FloatRange(0, 0), FloatRange(0, 0));
    // Both birds can be scheduled for the same day, but their group allows one first-ever
    // occurrence a day, so a new enclosure meets them on different days.
    AddEvent("bloppobird", "SpecialTemporaryDaily", -1, 0, 0, specialTemporaryDelayInfo);
    AddEvent("hummingbird", "SpecialTemporaryDaily", -1, 0, 0, specialTemporaryDelayInfo);
    AddEvent("butterfly", "SpecialDaily", -1, 0, 0, FloatRange(60, 90), FloatRange(1, 5), FloatRange(1, 5));
    // A maximum of 1 means once in the enclosure's lifetime, not once a day.
    AddEvent("habibasnail", "SpecialDaily", 1, 0, 0, specialDelayInfo);
    AddEvent("minisnail", "SpecialDaily", 1, 0, 0, specialDelayInfo);
    AddEvent("zorks", "SpecialDaily", 1, 0, 0, specialDelayInfo);
}

EnclosureEventManager& EnclosureEventManager::Create(engine::GameObject& playgroundRoot) {
    return playgroundRoot.AddComponent<EnclosureEventManager>();
}

// Groups and events are held through unique_ptr so that the raw pointers between them stay valid
// while the vectors grow.
void EnclosureEventManager::AddGroup(const std::string& groupId, int maxOccurrencesPerDay,
                                     int maxFirstOccurrencesPerDay, float minTimeBetweenEvents) {
    auto group = std::make_unique<EventGroupInfo>();
    group->manager = this;
    group->groupId = groupId;
    group->maxOccurrencesPerDay = maxOccurrencesPerDay;
    group->maxFirstOccurrencesPerDay = maxFirstOccurrencesPerDay;
    group->minTimeBetweenEvents = minTimeBetweenEvents;
    groupInfo.push_back(std::move(group));
}

void EnclosureEventManager::AddEvent(const std::string& eventId, const std::string& groupId,
                                     int maxOccurences, int earliestUniqueDay, int uniqueDaySeparation,
                                     std::optional<FloatRange> firstDay, FloatRange first,
                                     FloatRange repeat) {
    auto info = std::make_unique<EventInfo>();
    info->manager = this;
    info->eventId = eventId;
    info->groupId = groupId;
    info->maxOccurences = maxOccurences;
    info->earliestUniqueDay = earliestUniqueDay;
    info->uniqueDaySeparation = uniqueDaySeparation;
    info->uniqueDayZeroFirstOccurenceDelay = firstDay;
    info->firstOccurenceDelay = first;
    info->nonFirstOccurenceDelay = repeat;
    // An event whose group is unknown is still listed but never scheduled, since only groups build
    // schedules.
    info->groupInfo = GetEventGroupInfo(groupId);
    if (info->groupInfo)
        info->groupInfo->AddEventInfo(*info);
    else
        engine::Log::Error("Invalid event group " + groupId + " for event " + eventId);
    eventInfo.push_back(std::move(info));
}

void EnclosureEventManager::AddEvent(const std::string& eventId, const std::string& groupId,
                                     int maxOccurences, int earliestUniqueDay, int uniqueDaySeparation,
                                     const DelayInfo& delays) {
    AddEvent(eventId, groupId, maxOccurences, earliestUniqueDay, uniqueDaySeparation,
             delays.uniqueDayZeroFirstOccurenceDelay, delays.firstOccurenceDelay,
             delays.nonFirstOccurenceDelay);
}

// Visitors are made here in advance and left inactive, so that triggering them later only has to
// switch them on. The day count is brought up to date in memory only.
void EnclosureEventManager::BeginManager() {
    Enclosure* home = enclosure();
    if (!home || home->enclosureMetaData.enclosureGUID().IsEmpty()) {
        engine::Log::Error("The daily events cannot begin without an enclosure");
        return;
    }
    begun_ = true;
    UpdateUniqueDay(false);
    for (const auto& info : eventInfo)
        if (!IsEventPermanentlyFinished(*info)) PreloadEvent(info->eventId, true);
}

// ---- Records

std::vector<EnclosureEventManager::EnclosureEvent>* EnclosureEventManager::Records() {
    Enclosure* home = enclosure();
    return home ? &home->enclosureMetaData.Events() : nullptr;
}

void EnclosureEventManager::SaveEnclosure(bool updateLastActiveDate, UploadPriority priority) {
    if (Enclosure* home = enclosure()) home->SaveEnclosureMetaData(updateLastActiveDate, priority);
}

// The pointer leads into the enclosure's own vector, so adding a record for another event may
// invalidate it. Don't hold it across a call that can reach AddEnclosureEvent. With duplicate ids
// the first record wins.
EnclosureEventManager::EnclosureEvent* EnclosureEventManager::GetEnclosureEvent(std::string_view eventId) {
    std::vector<EnclosureEvent>* records = Records();
    if (!records) return nullptr;
    for (EnclosureEvent& record : *records)
        if (record.eventID == eventId) return &record;
    return nullptr;
}

std::vector<EnclosureEventManager::EnclosureEvent*> EnclosureEventManager::GetAllEnclosureEvents(
    std::string_view eventId) {
    std::vector<EnclosureEvent*> found;
    if (std::vector<EnclosureEvent>* records = Records())
        for (EnclosureEvent& record : *records)
            if (record.eventID == eventId) found.push_back(&record);
    return found;
}

// Keeps one record per id. A repeat overwrites the last date, last day and configuration but
// leaves the first date, first day and occurrence count alone. A negative uniqueDay stands for the
// current one. Raising the count is left to the caller, so a new record starts at 0.
EnclosureEventManager::EnclosureEvent* EnclosureEventManager::AddEnclosureEvent(
    const std::string& eventId, DateTime eventDate, const std::string& configString, int uniqueDay) {
    if (uniqueDay < 0) uniqueDay = GetUniqueDay();
    if (EnclosureEvent* record = GetEnclosureEvent(eventId)) {
        record->eventDate = eventDate;
        record->eventUniqueDay = uniqueDay;
        record->configString = configString;
        return record;
    }
    std::vector<EnclosureEvent>* records = Records();
    if (!records) {
        engine::Log::Error("No enclosure to keep the event " + eventId);
        return nullptr;
    }
    EnclosureEvent record;
    record.eventID = eventId;
    record.eventFirstDate = eventDate;
    record.eventDate = eventDate;
    record.eventFirstUniqueDay = uniqueDay;
    record.eventUniqueDay = uniqueDay;
    record.configString = configString;
    record.numOccurences = 0;
    records->push_back(std::move(record));
    return &records->back();
}

EnclosureEventManager::EnclosureEvent* EnclosureEventManager::AddEnclosureEvent(
    const UpcomingEvent& upcoming, const std::string& configString, int uniqueDay) {
    return AddEnclosureEvent(upcoming.info->eventId, upcoming.appearTime, configString, uniqueDay);
}

int EnclosureEventManager::GetUniqueDay() {
    const EnclosureEvent* record = GetEnclosureEvent(uniqueDayEventId);
    return record ? record->eventUniqueDay : 0;
}

// Counts days on which the enclosure was in use, not days elapsed. If the record says day 3 on a
// Monday and the next run is on Friday, the result is day 4. A second call on the same date
// changes nothing, nor does a clock set back. The first call creates the record at day 0.
void EnclosureEventManager::UpdateUniqueDay(bool save) {
    const DateTime now = DateTime::Now();
    EnclosureEvent* record = GetEnclosureEvent(uniqueDayEventId);
    if (record) {
        // One more unique day however many calendar days have passed.
        if (now.Date() > record->eventDate.Date()) {
            record->eventUniqueDay += 1;
            record->eventDate = now;
        }
    } else {
        record = AddEnclosureEvent(uniqueDayEventId, now, "", 0);
    }
    currentUniqueDay_ = record ? record->eventUniqueDay : 0;
    if (save) SaveEnclosure(false, UploadPriority::Low);
}

// Returns null for an unknown id, as do the event lookups; callers test for it.
EnclosureEventManager::EventGroupInfo* EnclosureEventManager::GetEventGroupInfo(std::string_view groupId) {
    for (const auto& group : groupInfo)
        if (group->groupId == groupId) return group.get();
    return nullptr;
}

EnclosureEventManager::EventInfo* EnclosureEventManager::GetEventInfo(std::string_view eventId) {
    for (const auto& info : eventInfo)
        if (info->eventId == eventId) return info.get();
    return nullptr;
}

bool EnclosureEventManager::IsEventPermanentlyFinished(const EventInfo& info) {
    return info.GetEnclosureEvent() && info.HasReachedMaxOccurrences();
}

// ---- Events

EnclosureEventManager::EnclosureEvent* EnclosureEventManager::EventInfo::GetEnclosureEvent() const {
    return manager->GetEnclosureEvent(eventId);
}

// A negative maximum means unlimited, and an event without a record has not reached any limit.
bool EnclosureEventManager::EventInfo::HasReachedMaxOccurrences() const {
    const EnclosureEvent* record = GetEnclosureEvent();
    return maxOccurences >= 0 && record && record->numOccurences >= maxOccurences;
}

bool EnclosureEventManager::EventInfo::HasHadFirstOccurence() const {
    const EnclosureEvent* record = GetEnclosureEvent();
    return record && record->numOccurences > 0;
}

// Tests the earliest day, then the separation from the last occurrence, then the lifetime maximum.
// With a separation of 2, an event last seen on day 4 is refused on day 5 (5 - 4 = 1) and allowed
// on day 6. A separation of 0 never refuses, so such an event can be scheduled again on the same
// unique day.
bool EnclosureEventManager::EventInfo::CanEventOccur() const {
    const int today = manager->currentUniqueDay();
    if (today < earliestUniqueDay) return false;
    const EnclosureEvent* record = GetEnclosureEvent();
    if (record && record->eventUniqueDay >= 0 && today - record->eventUniqueDay < uniqueDaySeparation)
        return false;
    if (maxOccurences < 0) return true;
    return (record ? record->numOccurences : 0) < maxOccurences;
}

bool EnclosureEventManager::EventInfo::IsPlaygroundGoodToTrigger() const {
    return manager->IsPlaygroundGoodToTrigger(eventId);
}

// The record argument is not used; later questions go through evt(). The random delay is drawn
// once, here, so the appearance time stays fixed unless the group pushes it back for spacing.
EnclosureEventManager::UpcomingEvent::UpcomingEvent(EventInfo& eventInfo, EnclosureEvent*, int uniqueDay)
    : info(&eventInfo), currentUniqueDay(uniqueDay) {
    prepareTime = DateTime::Now();
    appearTime = prepareTime.AddSeconds(GetOccurrenceDelayRange().RandomValueInRange());
}

// Repeats use the non-first range. A first occurrence uses the day-zero range on unique day 0 if
// the event has one, and the ordinary first range otherwise. The butterfly thus waits 60 to 90
// seconds in a brand new enclosure but only 1 to 5 on a later day.
Range::FloatRange EnclosureEventManager::UpcomingEvent::GetOccurrenceDelayRange() const {
    const EnclosureEvent* record = evt();
    if (record && record->numOccurences != 0) return info->nonFirstOccurenceDelay;
    if (currentUniqueDay != 0 || !info->uniqueDayZeroFirstOccurenceDelay) return info->firstOccurenceDelay;
    return *info->uniqueDayZeroFirstOccurenceDelay;
}

int EnclosureEventManager::UpcomingEvent::NumberOfOccurences() const {
    const EnclosureEvent* record = evt();
    return record ? record->numOccurences : 0;
}

std::string EnclosureEventManager::UpcomingEvent::ToString() const {
    std::string text = "[ ID: " + info->eventId + ", Group: " + info->groupId + " / ";
    if (const EnclosureEvent* record = evt()) {
        text += "FirstD: " + record->eventFirstDate.ToString("D") +
                ", LastD: " + record->eventDate.ToString("D") +
                ", FirstU: " + std::to_string(record->eventFirstUniqueDay) +
                ", LastU: " + std::to_string(record->eventUniqueDay) +
                ", Occurs: " + std::to_string(record->numOccurences);
    } else {
        text += "Empty";
    }
    return text + " ]";
}

// ---- Groups

EnclosureEventManager::EventInfo* EnclosureEventManager::EventGroupInfo::GetEventInfo(
    std::string_view eventId) const {
    for (EventInfo* info : eventInfo)
        if (info->eventId == eventId) return info;
    return nullptr;
}

// Must run before the saved records are registered, or they would be counted on top of the
// previous totals.
void EnclosureEventManager::EventGroupInfo::ResetToday() {
    upcomingEvents.clear();
    occurrencesToday.clear();
    firstOccurrencesToday = 0;
}

// Rebuilds today's counts from saved records, so restarting the game doesn't reset the daily
// limits. A record keeps only its latest day, so several occurrences on one day count once here.
// The day counter's record is counted as well, without effect, as its group has no limits.
void EnclosureEventManager::EventGroupInfo::RegisterEnclosureEvent(const EnclosureEvent& evt) {
    const int today = manager->currentUniqueDay();
    if (evt.eventFirstUniqueDay == today) firstOccurrencesToday += 1;
    if (evt.eventUniqueDay == today)
        if (EventInfo* info = GetEventInfo(evt.eventID)) occurrencesToday.push_back(info);
}

bool EnclosureEventManager::EventGroupInfo::HasReachedTodaysTotalLimit() const {
    return maxOccurrencesPerDay >= 0 && int(occurrencesToday.size()) >= maxOccurrencesPerDay;
}

bool EnclosureEventManager::EventGroupInfo::HasReachedTodaysFirstOccurrenceLimit() const {
    return maxFirstOccurrencesPerDay >= 0 && firstOccurrencesToday >= maxFirstOccurrencesPerDay;
}

// Makes the group's schedule for the day. Candidates that pass CanEventOccur get a random time,
// then the times are spread so that neighbours are at least minTimeBetweenEvents seconds apart.
void EnclosureEventManager::EventGroupInfo::CalculateUpcomingEvents() {
    upcomingEvents.clear();
    if (HasReachedTodaysTotalLimit()) return;
    const int today = manager->currentUniqueDay();
    for (EventInfo* info : eventInfo) {
        if (!info->CanEventOccur()) continue;
        EnclosureEvent* record = info->GetEnclosureEvent();
        const bool hasOccurred = record && record->numOccurences >= 1;
        // The first-occurrence count is not raised here, so every candidate can be scheduled.
        if (!hasOccurred && maxFirstOccurrencesPerDay >= 0 &&
            firstOccurrencesToday >= maxFirstOccurrencesPerDay)
            continue;
        upcomingEvents.emplace_back(*info, record, today);
    }
    // Removals come before the spacing, so a dropped event leaves no gap between the others.
    manager->CustomCalculateUpcomingEvents(upcomingEvents);
    if (minTimeBetweenEvents > 0) {
        // The spacing below compares each entry with the one before it, so the list must be in
        // time order. Ties keep the table's order.
        std::stable_sort(
            upcomingEvents.begin(), upcomingEvents.end(),
            [](const UpcomingEvent& x, const UpcomingEvent& y) { return x.appearTime < y.appearTime; });
        // Each delay carries forward, because the comparison uses the already adjusted time. With
        // a minimum of 60, times of 61, 70 and 150 seconds become 61, 121 and 181; a third time of
        // 200 would stay.
        for (size_t i = 1; i < upcomingEvents.size(); ++i) {
            const DateTime earliest = upcomingEvents[i - 1].appearTime.AddSeconds(minTimeBetweenEvents);
            if (upcomingEvents[i].appearTime < earliest) upcomingEvents[i].appearTime = earliest;
        }
    }
}

// Fires every event that is due and suits the playground now. One that isn't ready stays in the
// list and is tried again at the next update, without holding up those behind it.
void EnclosureEventManager::EventGroupInfo::UpdateEvents() {
    if (HasReachedTodaysTotalLimit()) return;
    const DateTime now = DateTime::Now();
    for (size_t i = 0; i < upcomingEvents.size();) {
        const UpcomingEvent& entry = upcomingEvents[i];
        // Must be read before TriggerEvent, which raises the count.
        const bool firstOccurrence = entry.NumberOfOccurences() == 0;
        // The first-occurrence limit is applied again here, as scheduling lets every candidate in.
        // In SpecialDaily four new events can be scheduled on one day, but only three may fire;
        // the fourth waits for a later day.
        if (!entry.info->IsPlaygroundGoodToTrigger() || now < entry.appearTime ||
            (firstOccurrence && HasReachedTodaysFirstOccurrenceLimit())) {
            ++i;
            continue;
        }
        if (firstOccurrence) firstOccurrencesToday += 1;
        // A copy, because erasing the element invalidates the reference to it. The index is not
        // advanced afterwards, as the next entry moves into this place.
        const UpcomingEvent due = entry;
        upcomingEvents.erase(upcomingEvents.begin() + std::ptrdiff_t(i));
        occurrencesToday.push_back(due.info);
        manager->TriggerEvent(due);
        if (HasReachedTodaysTotalLimit()) return;
    }
}

// ---- Scheduling

void EnclosureEventManager::CalculateUpcomingEvents() {
    for (const auto& group : groupInfo) group->ResetToday();
    if (std::vector<EnclosureEvent>* records = Records()) {
        // A copy: registering reads nothing back, but the list must not move under the loop.
        const std::vector<EnclosureEvent> saved = *records;
        // Records whose id is no longer in the tables are passed over and stay in the enclosure.
        for (const EnclosureEvent& record : saved)
            if (EventInfo* info = GetEventInfo(record.eventID))
                if (info->groupInfo) info->groupInfo->RegisterEnclosureEvent(record);
    }
    for (const auto& group : groupInfo) group->CalculateUpcomingEvents();
    // Makes the groups' update run in the same Step rather than after a full interval.
    updateRemain = 0;
}

// Called for every group, but only the one holding the tutorial event is affected. If the amoebas
// are too small when the day's schedule is made, the event is left out until the next calculation.
void EnclosureEventManager::CustomCalculateUpcomingEvents(std::vector<UpcomingEvent>& upcomingEvents) {
    auto it = std::find_if(upcomingEvents.begin(), upcomingEvents.end(),
                           [](const UpcomingEvent& e) { return e.info->eventId == "buymoreamoebas"; });
    if (it != upcomingEvents.end() && !CanTriggerBuyMoreAmoebas()) upcomingEvents.erase(it);
}

// The playground's callback, when set, takes precedence over the scan of live amoebas. The largest
// single amoeba decides, not the total.
bool EnclosureEventManager::CanTriggerBuyMoreAmoebas() {
    int most = 0;
    if (playground.mostAmoebaSpheres) {
        most = playground.mostAmoebaSpheres();
    } else if (AmoebaMaster* master = amoebaMaster()) {
        for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers)
            if (auto* amoeba = info ? dynamic_cast<AmoebaMaker*>(info->amoebaMaker) : nullptr)
                most = std::max(most, amoeba->numberOfSpheres());
    }
    return most >= numberOfSpheresForBuyMoreAmoebasTutorial;
}

// Asks the callback first, then the playground. With neither present it answers true, so that a
// manager standing alone still schedules events.
bool EnclosureEventManager::IsInPlaygroundMode() {
    if (playground.isInPlaygroundMode) return playground.isInPlaygroundMode();
    if (AmoebaPlayground* owner = amoebaPlayground()) return owner->IsInPlaygroundMode();
    return true;
}

void EnclosureEventManager::ShowHintWhenReady(Hint hint) {
    if (playground.showHintWhenReady) playground.showHintWhenReady(hint);
}

// Decides whether an event may fire at this moment; false only postpones it, since UpdateEvents
// keeps it in the list.
bool EnclosureEventManager::IsPlaygroundGoodToTrigger(const std::string& eventId) {
    if (eventId == "alien") {
        VisitingAlienShip* ship = alienShip.get();
        return !ship || !ship->IsRunning();
    }
    if (eventId == uniqueDayEventId || eventId == "dailygift" || eventId == "butterfly") return true;
    if (eventId == "buymoreamoebas") return CanTriggerBuyMoreAmoebas();
    // Stray birds stay away while the enclosure holds the matching home: a nest for the bloppo
    // bird, a feeder for the hummingbird.
    if (eventId == "bloppobird" || eventId == "hummingbird") {
        const char* blocker = eventId == "bloppobird" ? "item_birdnest" : "item_hummingbirdfeeder";
        Enclosure* home = enclosure();
        if (!home) return true;
        for (PlaygroundItem* item : home->GetAllItemsInEnclosure())
            if (PlaygroundItemContainer* box = item ? item->container.get() : nullptr)
                if (box->sku() == blocker) return false;
        return true;
    }
    if (eventId == "habibasnail" || eventId == "minisnail" || eventId == "zorks") return IsInPlaygroundMode();
    LogMissingCase(eventId);
    return true;
}

// ---- Triggering

void EnclosureEventManager::TriggerEvent(const UpcomingEvent& upcoming) {
    const std::string& eventId = upcoming.info->eventId;
    EnclosureEvent* record = AddEnclosureEvent(upcoming, "", GetUniqueDay());
    if (!record) return;
    record->numOccurences += 1;
    // Copied because the calls below may add records and move the vector this one lives in.
    const int occurrences = record->numOccurences;
    SaveEnclosure(true, UploadPriority::Medium);
    // Does nothing if the visitor made in advance still exists; otherwise makes a new one, already
    // active.
    PreloadEvent(eventId, false);
    engine::Log::Info("Triggering event " + upcoming.ToString());

    if (eventId == "alien") {
        if (VisitingAlienShip* ship = alienShip.get()) {
            const EnclosureManager* enclosures = EnclosureManager::Manager();
            ship->LoadParameters(enclosures ? enclosures->GetAlienParemeters(occurrences) : nullptr);
            ship->RestartAlien();
        }
    } else if (eventId == "buymoreamoebas") {
        ShowHintWhenReady(Hint::BuyMoreAmoebas);
    } else if (eventId == "dailygift") {
        bool placed = false;
        PlaygroundItemContainer* box = AddAndPlaceItem("item_gift", placed);
        if (box)
            if (auto* gift = dynamic_cast<GiftItem*>(box->playgroundItem.get()))
                gift->SetDailyGiftNumber(occurrences);
        // The gift may exist without having found a place, so this hint depends on the placement
        // result and not on the box.
        if (!placed) ShowHintWhenReady(Hint::NoRoomForGift);
        if (occurrences <= 1) ShowHintWhenReady(Hint::GiftBox);
    } else if (eventId == "butterfly") {
        ActivateVisitor(butterfly.get());
        if (occurrences <= 1) ShowHintWhenReady(Hint::Butterfly);
    } else if (eventId == "bloppobird") {
        ActivateVisitor(bloppoBird.get());
        if (occurrences <= 1) ShowHintWhenReady(Hint::StrayBloppoBird);
    } else if (eventId == "hummingbird") {
        ActivateVisitor(hummingBird.get());
        if (occurrences <= 1) ShowHintWhenReady(Hint::StrayHummingBird);
    } else if (eventId == "habibasnail") {
        CreateHabiba();
    } else if (eventId == "minisnail") {
        CreateMiniSnail();
    } else if (eventId == "zorks") {
        CreateZorks();
    } else if (eventId != uniqueDayEventId) {
        LogMissingCase(eventId);
    }
}

// Returns the new container, or null if there is no callback or it made nothing. Whether a spot
// was found is reported separately through placed, which is false on every early exit.
PlaygroundItemContainer* EnclosureEventManager::AddAndPlaceItem(const std::string& sku, bool& placed) {
    placed = false;
    if (!playground.addAndPlaceNewItem) {
        engine::Log::Warning("No playground to place a new " + sku);
        return nullptr;
    }
    PlaygroundItemContainer* box = playground.addAndPlaceNewItem(sku, placed);
    if (box)
        if (PlaygroundItem* item = box->playgroundItem.get()) item->BeginScalingIn(true);
    return box;
}

void EnclosureEventManager::CreateHabiba() {
    bool placed = false;
    if (AddAndPlaceItem("item_habibasnail", placed)) ShowHintWhenReady(Hint::HabibaSnail);
}

void EnclosureEventManager::CreateMiniSnail() {
    bool placed = false;
    if (AddAndPlaceItem("item_snail", placed)) ShowHintWhenReady(Hint::MiniSnail);
}

// All three belong to a single occurrence, and the event's maximum is 1, so the schedule brings
// them once per enclosure.
void EnclosureEventManager::CreateZorks() {
    for (int i = 0; i < 3; ++i) {
        bool placed = false;
        if (AddAndPlaceItem("item_zork", placed)) ShowHintWhenReady(Hint::Zorks);
    }
}

// Bypasses the schedule: no record, count or daily limit is touched.
void EnclosureEventManager::DebugShowButterflyImmediately() {
    PreloadEvent("butterfly", false);
    ActivateVisitor(butterfly.get());
}

void EnclosureEventManager::DebugShowHabibaImmediately() {
    CreateHabiba();
}

// ---- Visitors

void EnclosureEventManager::ActivateVisitor(FlyingPlaygroundItem* visitor) {
    if (!visitor) return;
    visitor->gameObject().SetActive(true);
}

engine::GameObject* EnclosureEventManager::MakeVisitor(const std::vector<std::string>& prefabs,
                                                       const char* what, bool preloadInactivated) {
    // Must come before the random pick, which would have nothing to index in an empty list.
    if (prefabs.empty()) {
        engine::Log::Warning(std::string("No templates for the ") + what + "; it does not come");
        return nullptr;
    }
    const std::string& name = prefabs[size_t(engine::Random::Range(0, int(prefabs.size())))];
    Enclosure* home = enclosure();
    // Visitors hang under the enclosure when there is one, and under this manager's own transform
    // otherwise.
    engine::Transform* parent = home ? &home->transform() : &transform();
    engine::GameObject* made = engine::Templates::Instantiate(name, parent);
    if (!made) {
        engine::Log::Error(std::string("Could not make the ") + what + " from template " + name);
        return nullptr;
    }
    if (preloadInactivated) made->SetActive(false);
    return made;
}

// Makes sure the visitor of an event exists, at most one of each kind. A reference to a destroyed
// visitor reads as null, so the next call makes a replacement. Events that place items or only
// show a hint have nothing to prepare.
void EnclosureEventManager::PreloadEvent(const std::string& eventId, bool preloadInactivated) {
    if (eventId == "alien") {
        if (alienShip.get()) return;
        if (engine::GameObject* made = MakeVisitor(alienShipPrefabs, "alien ship", preloadInactivated))
            alienShip = made->GetComponent<VisitingAlienShip>();
    } else if (eventId == "butterfly") {
        if (butterfly.get()) return;
        if (engine::GameObject* made = MakeVisitor(butterflyPrefabs, "butterfly", preloadInactivated))
            butterfly = made->GetComponent<FlyingPlaygroundItem>();
    } else if (eventId == "bloppobird") {
        if (bloppoBird.get()) return;
        if (engine::GameObject* made =
                MakeVisitor(bloppoBirdPrefabs, "stray bloppo bird", preloadInactivated))
            bloppoBird = made->GetComponent<FlyingPlaygroundItem>();
    } else if (eventId == "hummingbird") {
        if (hummingBird.get()) return;
        if (engine::GameObject* made = MakeVisitor(hummingBirdPrefabs, "hummingbird", preloadInactivated))
            hummingBird = made->GetComponent<FlyingPlaygroundItem>();
    } else if (eventId != uniqueDayEventId && eventId != "dailygift" && eventId != "habibasnail" &&
               eventId != "minisnail" && eventId != "zorks" && eventId != "buymoreamoebas") {
        LogMissingCase(eventId);
    }
}

// ---- Frame

void EnclosureEventManager::Step(float unscaledDeltaTime) {
    // Nothing happens before the enclosure is ready, nor after it has gone.
    if (!begun_ || !Records()) return;
    const DateTime today = DateTime::Now().Date();
    // Outside playground mode a new day is left unhandled, so the day count and schedule move on
    // only when the player returns. Past midnight in a running game, the next Step in playground
    // mode starts the new day.
    if (IsInPlaygroundMode() && today > lastHandledDayWhileRunning.Date()) {
        lastHandledDayWhileRunning = today;
        // The day count must come first, because scheduling compares every record with it. It
        // stays in memory until something saves the enclosure, as TriggerEvent does.
        UpdateUniqueDay(false);
        CalculateUpcomingEvents();
    }
    // Only the checking interval uses frame time, unscaled so that slowing or pausing the game's
    // time scale doesn't stretch it. Appearance times are compared with the clock.
    updateRemain -= unscaledDeltaTime;
    if (updateRemain <= 0) {
        updateRemain = updateDuration;
        for (const auto& group : groupInfo) group->UpdateEvents();
    }
}

void EnclosureEventManager::Update() {
    Step(engine::Time::unscaledDeltaTime());
}

// Visitors placed under the enclosure would not go away with this manager's own object, so they
// are destroyed explicitly. Items added by events belong to the enclosure and stay.
void EnclosureEventManager::OnDestroy() {
    if (VisitingAlienShip* ship = alienShip.get()) engine::Destroy(ship->gameObject());
    for (engine::Ref<FlyingPlaygroundItem>* visitor : {&butterfly, &hummingBird, &bloppoBird})
        if (FlyingPlaygroundItem* flyer = visitor->get()) engine::Destroy(flyer->gameObject());
}
