/*
 * Brings insects to the playground from two timers: a wall-clock due time for single insects and a
 * countdown in unscaled time that leads to a swarm. A periodic check counts the poos and lets that
 * count shorten the first timer and run the second. Both end in the same creation path, which
 * takes insects from the playground's pools and puts off the next single one. Registration hooks
 * the maker into the playground and life model through function links.
 */
#include "activities/toys/insect_maker.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "activities/parental/parental_controls_manager.h"
#include "activities/toys/wildlife/insect_templates.h"
#include "activities/toys/wildlife/wildlife_random.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "world/amoeba/life/life_links.h"
#include "world/care/care_template_parts.h"
#include "world/care/poo_item.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_links.h"
#include "world/playground/transient_playground_items.h"

// Holds pointers because type_info can't be copied; the objects live as long as the program.
const std::vector<const std::type_info*> InsectMaker::insectItemTypes = {&typeid(MpomopoplInsectItem),
                                                                         &typeid(ImpapopoplInsectItem)};

engine::DateTime InsectMaker::Now() {
    // Universal time, so that a change of the clocks for summer time neither brings an insect
    // early nor holds one back for an hour.
    return engine::DateTime::UtcNow();
}

void InsectMaker::Start() {
    nextInsectTime = Now().AddSeconds(baseInsectCreationInterval);
}

void InsectMaker::Update() {
    // The remainder starts at 0, so the first update already runs a check. The check comes before
    // the due time is compared, so its speed-up can bring an insect in the same frame.
    nextUpdateRemain -= engine::Time::unscaledDeltaTime();
    if (nextUpdateRemain <= 0) UpdateNextInsectTime();
    // After time away only one insect comes: making it moves the due time on from now.
    if (Now() > nextInsectTime) CreateInsect();
}

void InsectMaker::UpdateNextInsectTime() {
    // Counts at most once per frame; a second call in that frame reuses the count but still
    // advances the timers below.
    if (lastNumberOfPoosFrame != engine::Time::frameCount()) {
        lastNumberOfPoosFrame = engine::Time::frameCount();
        const int oldNumberOfPoos = lastNumberOfPoos;
        TransientPlaygroundItems* pools = transientItems();
        lastNumberOfPoos = pools ? pools->NumberOfActiveItems<PooItem>(false) : 0;
        // Only the crossing raises the banner: 9 to 10 does, 10 to 12 does not, and falling below
        // ten arms it again.
        if (oldNumberOfPoos < minPoosForSwarmInvasion && lastNumberOfPoos >= minPoosForSwarmInvasion)
            if (AmoebaPlayground* playground = amoebaPlayground())
                if (OnScreenNotifications* banners = playground->onScreenNotifications.get())
                    banners->ShowNotification(OnScreenNotifications::NotificationID::InsectSwarmWarning,
                                              nullptr, "");
    }
    // Set rather than added to, so one long frame leads to one check, not a burst of them.
    nextUpdateRemain = updateInterval;
    // Lowered before it is tested below. From 180 it reaches 0 after 36 checks, which still counts
    // as quiet; the 37th makes it negative and starts the countdown.
    if (noSwarmRemain >= 0) noSwarmRemain -= updateInterval;
    if (lastNumberOfPoos < minPoosForSwarmInvasion) {
        // Cleaning below ten poos gives back the full 20 seconds.
        swarmInvasionRemain = swarmInvasionDuration;
    } else if (noSwarmRemain < 0) {
        // Two more poos take half a check more off the countdown.
        const int extraPairs = (lastNumberOfPoos - minPoosForSwarmInvasion) / 2;
        // With 10 or 11 poos a check takes off 5, so a swarm comes on the fourth; with 12 it takes
        // off 7.5, so it comes on the third.
        swarmInvasionRemain -= updateInterval + 0.5f * updateInterval * float(extraPairs);
        if (swarmInvasionRemain <= 0) CreateInsectSwarm();
    }
    // At 12 poos each 5 second check pulls the due time 2.5 seconds closer, so a 120 second wait
    // lasts about 80.
    nextInsectTime = nextInsectTime.AddSeconds(-double(GetCurrentPooFrac() * updateInterval));
}

float InsectMaker::GetCurrentPooFrac() const {
    if (lastNumberOfPoos <= minPooForReducingInterval) return 0;
    const float span = float(maxPooForReducingInterval - minPooForReducingInterval);
    // With the default minimum of 7, 9 poos give 2/5 = 0.4 and a result of 0.2. The minimum must
    // stay below 12 to keep the span positive.
    const float frac = std::clamp(float(lastNumberOfPoos - minPooForReducingInterval) / span, 0.0f, 1.0f);
    return frac * maxReduceIntervalFrac;
}

bool InsectMaker::CreateInsect() {
    // Moved on before the attempt, so a failed one waits a whole interval instead of being
    // repeated every frame.
    nextInsectTime = Now().AddSeconds(baseInsectCreationInterval);
    const bool created = CreateRandomInsect() != nullptr;
    if (created && generateAudio)
        if (AmoebaPlayground* playground = amoebaPlayground())
            playground->PlayGeneralAudio(generateAudio, -1, false);
    return created;
}

PlaygroundItemContainer* InsectMaker::CreateRandomInsect() {
    if (ParentalControlsManager* parental = ParentalControlsManager::Manager();
        parental && parental->ShouldDisableInsectSquashing())
        return nullptr;
    TransientPlaygroundItems* pools = transientItems();
    if (!pools) return nullptr;
    const int count = int(insectItemTypes.size());
    const int start = WildlifeRandom::Range(0, count);
    // The free place is drawn, with the rest of the new insect's draws, from the wildlife's stream.
    const WildlifeRandom::SharedDraws wildlifeDraws;
    // Starts at the drawn kind and wraps round, trying each kind once: with two kinds and start 1
    // the order is 1, 0.
    for (int i = 0; i < count; ++i)
        if (PlaygroundItemContainer* insect = pools->NewItem(*insectItemTypes[size_t((start + i) % count)],
                                                             engine::Vector3(0, 0, 0), true, true))
            return insect;
    return nullptr;
}

void InsectMaker::CreateInsectSwarm() {
    // Set even if no insect can be made, so a refused swarm isn't tried again at the next check.
    noSwarmRemain = minTimeBetweenSwarms;
    swarmInvasionRemain = swarmInvasionDuration;
    // As many tries as the pools hold: a pool that kept handing out insects past its maximum
    // would otherwise hold the frame for ever.
    TransientPlaygroundItems* pools = transientItems();
    const int tries = pools ? pools->GetMaxItemsOfSubclasses<InsectItem>() : 0;
    for (int i = 0; i < tries; ++i)
        if (!CreateInsect()) break;
    if (AmoebaPlayground* playground = amoebaPlayground()) playground->ShowInsectSwarmTutorialWhenReady();
}

bool InsectMaker::PlaygroundHasActiveInsects() {
    TransientPlaygroundItems* pools = transientItems();
    if (!pools) return false;
    // The kinds are named here rather than read from the type list, so a new kind must be added in
    // both places.
    return pools->HasActiveItems<MpomopoplInsectItem>() || pools->HasActiveItems<ImpapopoplInsectItem>();
}

void InsectMaker::AddToPlaygroundTemplate() {
    PlaygroundLinks::addSceneWildlife = [](engine::GameObject& playgroundRoot) {
        playgroundRoot.AddComponent<InsectMaker>().generateAudio =
            CareItems::Sound("wildlife/insect_arrival");
    };
    // The game shows one playground at a time, each with its maker.
    PlaygroundLinks::playgroundHasActiveInsects = [] {
        for (InsectMaker* maker : engine::GameObject::FindObjectsOfType<InsectMaker>(false))
            if (maker->PlaygroundHasActiveInsects()) return true;
        return false;
    };
}

bool InsectMaker::CheckIfRecognizedInsectItemType(std::type_index type) {
    // Compares exact types, so a class derived from a listed kind is not recognised.
    return std::any_of(insectItemTypes.begin(), insectItemTypes.end(),
                       [&](const std::type_info* kind) { return std::type_index(*kind) == type; });
}

void InsectMaker::RegisterInsectItems() {
    InsectTemplates::Register();
}

void InsectMaker::Register() {
    RegisterInsectItems();
    AddToPlaygroundTemplate();
    LifeLinks::createRandomInsect = [](engine::Component& from) {
        // Calls the inner creation directly, so this insect comes without the arrival sound and
        // leaves the due time as it was.
        if (auto* insects = from.GetComponentInParent<InsectMaker>(true)) insects->CreateRandomInsect();
    };
}
