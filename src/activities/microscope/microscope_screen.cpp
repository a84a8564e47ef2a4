/*
 * Runs a microscope colony: it restores saved microbes and eggs, places new things inside a
 * circle, and keeps health, score, sound, food and suckers up to date. Awake wires the listeners
 * and makes the prefab copies, Start loads the records and begins the once-a-second monitor with
 * time sped up, and StepLoading, called from Update, ends that fast period. Microbes, eggs, food
 * and suckers are tracked in lists of refs that may go null, so loops check each ref before use.
 * The score, visit time and hint counters live in microscopeData, which stays empty until Start
 * loads it and is written back to storage after changes.
 */
#include "activities/microscope/microscope_screen.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "activities/economy/display/brick_display_manager.h"
#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_egg.h"
#include "activities/microscope/microbe_food.h"
#include "activities/microscope/microbe_marker.h"
#include "activities/microscope/microbe_segment.h"
#include "activities/microscope/microbe_sucker.h"
#include "activities/microscope/microscope_instructions_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/input/amoeba_touch.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/screens/screen_banner_ad.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/microscope_files.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"

namespace {

// Triangle wave between 0 and length. With length 1, t = 0.25 gives 0.25, t = 1.5 gives 0.5 and t
// = 2 is back at 0. fmod keeps the sign of t, so a negative remainder is moved up by one period
// first.
float PingPong(float t, float length) {
    const float period = 2 * length;
    float m = std::fmod(t, period);
    if (m < 0) m += period;
    return length - std::abs(m - length);
}

}  // namespace

// ---- The colony

bool MicroscopeScreen::DisableDeaths() const {
    // With no parental manager present, deaths stay enabled.
    const ParentalControlsManager* parental = ParentalControlsManager::Manager();
    return parental && parental->ShouldDisableMicrobeDeaths();
}

// Before the data is loaded this answers with the present moment, so a caller that works out the
// time away gets about zero instead of a huge span.
engine::DateTime MicroscopeScreen::LastVisitTime() const {
    return microscopeData ? microscopeData->lastVisitTime : engine::DateTime::Now();
}

// Changes the record in memory only; the callers save afterwards. MonitorColonyPass repeats it on
// each pass, so the stored time is at most about a pass old even if the screen ends abruptly.
void MicroscopeScreen::StampLastVisitTime() {
    if (microscopeData) microscopeData->lastVisitTime = engine::DateTime::Now();
}

// Adding the same microbe twice has no effect. A duplicate would weigh double in the health
// average and in the count per kind.
void MicroscopeScreen::AddMicrobe(Microbe& microbe) {
    engine::Ref<Microbe> ref(&microbe);
    if (std::find(microbes.begin(), microbes.end(), ref) == microbes.end()) microbes.push_back(ref);
}

// Also sweeps out refs whose microbe is gone. They would otherwise keep counting in
// microbes.size(), which is what the maxMicrobes checks compare.
void MicroscopeScreen::RemoveMicrobe(Microbe& microbe) {
    std::erase_if(microbes, [&](const engine::Ref<Microbe>& ref) { return !ref || ref.get() == &microbe; });
}

// Kinds are told apart by exact run-time class, so a derived class does not count towards its
// base, and two prefabs of one class share a single count.
int MicroscopeScreen::GetNumberOfMicrobes(const Microbe& kind) const {
    int count = 0;
    for (const auto& ref : microbes)
        if (const Microbe* microbe = ref.get(); microbe && typeid(*microbe) == typeid(kind)) ++count;
    return count;
}

// Plain average over the microbes still present, held to 0..1: healths of 0.8 and 0.4 give 0.6. An
// empty colony gives 0, which also avoids a division by zero. The result is stored, so readers see
// the value of the last pass.
void MicroscopeScreen::RecalculateColonyHealth() {
    float sum = 0;
    int count = 0;
    for (const auto& ref : microbes)
        if (const Microbe* microbe = ref.get()) {
            sum += microbe->health();
            ++count;
        }
    colonyHealth = count == 0 ? 0 : std::clamp(sum / float(count), 0.0f, 1.0f);
}

// The score counts departures. It is saved straight away instead of waiting for the next monitor
// pass.
void MicroscopeScreen::MicrobeHasLeft(Microbe&) {
    PlayAudioClip(microbeLeavingAudio, 1);
    if (microscopeData) ++microscopeData->score;
    ShowScore();
    SaveMicroscopeData();
}

void MicroscopeScreen::SaveMicroscopeData() {
    if (microscopeData) MicroscopeFiles::SaveMicroscopeData(*microscopeData);
}

// Takes the first source that is idle; if all are busy, the one with the least left to play. With
// 2.0 s and 0.5 s remaining, the second is chosen. The result is -1 only when no source in the
// list still exists.
int MicroscopeScreen::PickAudioSource() const {
    int best = -1;
    float bestLeft = 0;
    for (size_t i = 0; i < audioSources.size(); ++i) {
        const engine::AudioSource* source = audioSources[i].get();
        if (!source) continue;
        // A source without a clip counts as free, which also keeps the length calculation below
        // from reading a null clip.
        if (!source->isPlaying() || !source->clip()) return int(i);
        const float left = source->clip()->length() - source->time();
        if (best < 0 || left < bestLeft) {
            best = int(i);
            bestLeft = left;
        }
    }
    return best;
}

// The chosen source is taken over outright, so when all of them are busy the sound nearest its end
// is cut off. With no clip or no sources the request is dropped silently.
void MicroscopeScreen::PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (audioSources.empty() || !clip) return;
    const int index = PickAudioSource();
    if (index < 0) return;
    engine::AudioSource* source = audioSources[size_t(index)].get();
    source->setClip(clip);
    source->setVolume(volume);
    source->Play();
}

void MicroscopeScreen::PlayRandomAudioClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                                           float volume) {
    if (clips.empty() || audioSources.empty()) return;
    // The index is valid only because the integer Range leaves out its upper bound; the float
    // Range used elsewhere has no such need.
    PlayAudioClip(clips[size_t(engine::Random::Range(0, int(clips.size())))], volume);
}

// Being at the microbe limit returns before the timer is touched, so once there is room again and
// the time has passed, the next monitor pass makes an egg at once.
void MicroscopeScreen::CreateNewEggIfRequired() {
    if (int(microbes.size()) >= maxMicrobes) return;
    const engine::DateTime now = engine::DateTime::Now();
    if (now < nextEggCreationTime) return;
    // Moved forward before the egg is made, so an attempt that yields no egg also waits out the
    // full separation instead of being retried each second.
    nextEggCreationTime = now.AddSeconds(eggCreationSeparation);
    PlayAudioClip(eggCreationAudio, 1);
    CreateAndLoadEgg(nullptr);
}

// Picks the least healthy microbe that is hatched, alive, below the health limit and old enough.
// On equal health the earlier one in the list wins. Null means nobody qualifies, and then the
// colony loses nothing in this pass.
Microbe* MicroscopeScreen::ChooseMicrobeToDie() const {
    Microbe* chosen = nullptr;
    for (const auto& ref : microbes) {
        Microbe* microbe = ref.get();
        if (!microbe || !microbe->microbeData) continue;
        if (microbe->health() >= minMicrobeHealthForAlive || microbe->microbeData->isDead ||
            !microbe->hasHatched())
            continue;
        // Young microbes are spared whatever their health, so a newly hatched one gets
        // minLifeSpanForDeath before it can be chosen.
        if (microbe->age() < minLifeSpanForDeath) continue;
        if (!chosen || microbe->health() < chosen->health()) chosen = microbe;
    }
    return chosen;
}

// One step of the colony's life. Health is recalculated before the death roll because the roll
// reads colonyHealth. A pass kills at most one microbe: with a probability of 0.1, a colony in
// poor health would lose one about every ten passes, provided ChooseMicrobeToDie finds a
// candidate.
void MicroscopeScreen::MonitorColonyPass() {
    CreateNewEggIfRequired();
    RecalculateColonyHealth();
    if (!DisableDeaths() && colonyHealth < minColonyHealthForAlive &&
        engine::Random::Range(0.0f, 1.0f) < dieWithLowColonyHealthProb)
        if (Microbe* dying = ChooseMicrobeToDie()) {
            dying->setIsDead(true);
            if (!deadAudio.empty()) PlayRandomAudioClip(deadAudio, 1);
        }
    StampLastVisitTime();
    SaveMicroscopeData();
}

// Waits in real time, so the raised time scale during loading does not make passes come faster.
// The first wait comes before any pass because Start has already done its own egg check and save.
// The loop has no exit of its own.
engine::Routine MicroscopeScreen::MonitorColony() {
    co_await engine::WaitSecondsRealtime{1};
    while (true) {
        MonitorColonyPass();
        co_await engine::WaitSecondsRealtime{1};
    }
}

void MicroscopeScreen::ShowScore() {
    engine::ui::Text* text = scoreText.get();
    if (!text) return;
    // The label's initial text is the format pattern. It must be captured before the first
    // setText, which overwrites it with a finished score; later calls reuse the stored pattern.
    if (scoreFormat.empty()) scoreFormat = text->text();
    text->setText(engine::StringFormat(scoreFormat, microscopeData ? microscopeData->score : int64_t(0)));
}

// ---- Creation and placement

Microbe* MicroscopeScreen::GetMicrobePrefab() {
    // Two steps: gather the kinds that may be made, then draw one by weight. Until a kind below
    // its desired minimum turns up, any kind with room is gathered, and a maxAtOnce below 1 means
    // no upper limit. From the first shortage on, only kinds that are short are taken.
    std::vector<Microbe*> available;
    bool belowMinimum = false;
    for (const auto& ref : microbePrefabs) {
        Microbe* prefab = ref.get();
        if (!prefab) continue;
        const int count = GetNumberOfMicrobes(*prefab);
        if (!belowMinimum) {
            if (count < prefab->desiredMinimum) {
                // Throws away the kinds gathered so far, so that those already at their minimum
                // cannot compete with one that is short.
                available.clear();
                available.push_back(prefab);
                belowMinimum = true;
            } else if (prefab->maxAtOnce < 1 || count < prefab->maxAtOnce) {
                available.push_back(prefab);
            }
        } else if (count < prefab->desiredMinimum) {
            available.push_back(prefab);
        }
    }
    if (available.empty()) return nullptr;
    float total = 0;
    for (const Microbe* prefab : available) total += prefab->selectionWeight;
    // Weighted draw by running sum. With weights 1 and 3, r lies between 0 and 4; r = 2.5 is above
    // the first sum, 1, but not above the second, 4, so the second kind is chosen.
    const float r = engine::Random::Range(0.0f, total);
    float sum = 0;
    for (Microbe* prefab : available) {
        sum += prefab->selectionWeight;
        if (r <= sum) return prefab;
    }
    // Reached only if r fits under none of the running sums; an even pick then still yields a
    // valid prefab.
    engine::Log::Error("No microbe prefab selected");
    return available[size_t(engine::Random::Range(0, int(available.size())))];
}

// A saved record selects its prefab by the type string. Without a record, GetMicrobePrefab chooses
// the kind, and null comes back when it has none to offer.
Microbe* MicroscopeScreen::CreateMicrobeFromData(const MicrobeData* data,
                                                 std::optional<engine::Vector2> startPosition) {
    if (data)
        for (const auto& ref : microbePrefabs)
            if (Microbe* prefab = ref.get(); prefab && prefab->prefabMicrobeTypeString == data->microbeType)
                return CreateAndLoadMicrobe(*prefab, data, startPosition);
    Microbe* prefab = GetMicrobePrefab();
    // Every kind at its limit: no microbe this time.
    if (!prefab) return nullptr;
    // A record whose type matches no prefab also ends up here. Its data is deliberately not passed
    // on, since it belongs to a different kind, and the result is a brand-new microbe.
    return CreateAndLoadMicrobe(*prefab, nullptr, startPosition);
}

// Without a start position one is searched for with a radius of 10. The search result is not
// checked, because GetRandomStartPosition fills in a usable position even when it reports failure.
Microbe* MicroscopeScreen::CreateAndLoadMicrobe(Microbe& prefab, const MicrobeData* data,
                                                std::optional<engine::Vector2> startPosition) {
    engine::Vector2 position(0.0f);
    if (startPosition)
        position = *startPosition;
    else
        GetRandomStartPosition(position, 10, true);
    // The shared prefab copy itself is moved first, so that the new microbe already stands at its
    // place when it is instantiated. The prefab's own position therefore means nothing between
    // calls.
    prefab.transform().setLocalPosition({position.x, position.y, 0});
    prefab.transform().setLocalRotation(engine::Quaternion(1, 0, 0, 0));
    engine::GameObject& copy = engine::Instantiate(prefab.gameObject(), &transform());
    // Set again in world space: the position given above was local to the prefab's parent, while
    // the copy hangs under this screen.
    copy.transform().setPosition({position.x, position.y, 0});
    Microbe* microbe = copy.GetComponent<Microbe>();
    if (!microbe) return nullptr;
    // A record without a configuration string has nothing to restore the microbe from, so it takes
    // the creation path, which still receives the record.
    if (data && !data->configString.empty())
        microbe->LoadFromMicrobeData(*data);
    else
        microbe->CreateNewMicrobe(data);
    return microbe;
}

// Returns an egg only when it holds a microbe. In the other cases what was built is removed and
// the result is null, which LoadMicrobeData takes as a record that could not be restored.
MicrobeEgg* MicroscopeScreen::CreateAndLoadEgg(const MicrobeData* data) {
    engine::GameObject* made = engine::Templates::Instantiate(eggPrefab, &transform());
    if (!made) return nullptr;
    MicrobeEgg* egg = made->GetComponent<MicrobeEgg>();
    if (!egg) {
        engine::Destroy(*made);
        return nullptr;
    }
    engine::Vector2 position(0.0f);
    GetRandomStartPosition(position, egg->Radius(), true);
    // The template's own depth is kept; only x and y come from the search.
    const float z = made->transform().position().z;
    made->transform().setPosition({position.x, position.y, z});
    // Pushes the move into the physics world now. CanPlaceItem works on colliders, so without this
    // the next egg placed in the same frame could be tested against this one's old position.
    engine::Physics2D::SyncTransforms();
    egg->CreateMicrobe(data);
    if (!egg->microbe) {
        // Nothing could be made: no egg either.
        engine::DestroyImmediate(*made);
        return nullptr;
    }
    return egg;
}

// Restores hatched records as microbes and the others as eggs. A record that cannot be made is
// deleted from storage, and that includes those reached once the list holds maxMicrobes. Lowering
// that limit therefore permanently removes saved microbes.
void MicroscopeScreen::LoadMicrobeData() {
    std::vector<MicrobeData> records = AmoebaFile::LoadAllMicroscopeMicrobes<MicrobeData>(microscopeGUID);
    std::vector<engine::Guid> notMade;
    for (MicrobeData& record : records) {
        // Must run before the record's fields are read, the hatched flag included.
        record.FixAfterLoad();
        bool made = false;
        if (int(microbes.size()) < maxMicrobes) {
            if (record.hasHatched)
                made = CreateMicrobeFromData(&record, std::nullopt) != nullptr;
            else
                made = CreateAndLoadEgg(&record) != nullptr;
        }
        if (!made) notMade.push_back(record.microbeGuid);
    }
    // Deletion waits until the whole list has been gone through, and works from copied ids.
    for (const engine::Guid& guid : notMade) AmoebaFile::DeleteMicroscopeMicrobe(microscopeGUID, guid);
}

// Tries the prepared start points first if allowed, then up to 1000 random points in the circle.
// On failure it still writes a position and returns false. Microbes and eggs accept that position,
// while a sucker is not created. A caller's own stream keeps its draws apart from the shared
// generator.
bool MicroscopeScreen::GetRandomStartPosition(engine::Vector2& position, float radius,
                                              bool includeMicrobeStartPositions,
                                              engine::RandomStream* stream) {
    engine::RandomStream& random = stream ? *stream : engine::Random::Shared();
    if (includeMicrobeStartPositions && !microbeStartPositions.empty()) {
        const int n = int(microbeStartPositions.size());
        const int k = random.Range(0, n);
        // Starts at a random index and wraps round, so each point is tried once: with n = 4 and k
        // = 3 the order is 3, 0, 1, 2.
        for (int i = 0; i < n; ++i) {
            const int index = (k + i) % n;
            const engine::Vector2 point = microbeStartPositions[size_t(index)];
            if (CanPlaceItem({point.x, point.y, 0}, radius)) {
                // A start point is used up when it is handed out, so two items are not given the
                // same one.
                microbeStartPositions.erase(microbeStartPositions.begin() + index);
                position = point;
                return true;
            }
        }
    }
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Keeps the item well inside the edge: a worldRadius of 100 and a radius of 10 allow
        // distances up to 70. The max guards against a negative range for large items. Distance is
        // drawn evenly, not by area, so points gather towards the centre.
        const float d = random.Range(0.0f, std::max(0.0f, worldRadius - 3 * radius));
        const float a = glm::radians(random.Range(0.0f, 360.0f));
        // The angle runs from the positive y axis, turning left: 0 degrees gives (0, 1) and 90
        // degrees gives (-1, 0).
        const engine::Vector2 point = worldCenter + d * engine::Vector2(-std::sin(a), std::cos(a));
        if (CanPlaceItem({point.x, point.y, 0}, radius)) {
            position = point;
            return true;
        }
    }
    engine::Log::Error("Did not find random position for item!");
    // Last resort: a start point is taken without testing whether it is free, or the origin if
    // none remain.
    if (!microbeStartPositions.empty()) {
        const int index = random.Range(0, int(microbeStartPositions.size()));
        position = microbeStartPositions[size_t(index)];
        microbeStartPositions.erase(microbeStartPositions.begin() + index);
    } else {
        position = engine::Vector2(0.0f);
    }
    return false;
}

// Free means that no collider on the layers of findPositionLayerMask touches the circle. Colliders
// on other layers are ignored, so a new kind of obstacle has to be on a layer in that mask.
bool MicroscopeScreen::CanPlaceItem(engine::Vector3 position, float radius) const {
    return engine::Physics2D::OverlapCircle({position.x, position.y}, radius, findPositionLayerMask) ==
           nullptr;
}

void MicroscopeScreen::AddEgg(MicrobeEgg& egg) {
    engine::Ref<MicrobeEgg> ref(&egg);
    if (std::find(eggs.begin(), eggs.end(), ref) == eggs.end()) eggs.push_back(ref);
}

// Like RemoveMicrobe, this also drops refs to eggs that no longer exist.
void MicroscopeScreen::RemoveEgg(MicrobeEgg& egg) {
    std::erase_if(eggs, [&](const engine::Ref<MicrobeEgg>& ref) { return !ref || ref.get() == &egg; });
}

MicrobeMarker* MicroscopeScreen::CreateMicrobeMarker(Microbe& microbe) {
    engine::GameObject* made = engine::Templates::Instantiate(microbeMarkerPrefab, &transform());
    MicrobeMarker* marker = made ? made->GetComponent<MicrobeMarker>() : nullptr;
    if (!marker) return nullptr;
    marker->setMicrobe(&microbe);
    return marker;
}

// Variant for something that is not a microbe: the marker is given a collider as its target, and
// its microbe is left unset.
MicrobeMarker* MicroscopeScreen::CreateMicrobeMarker(engine::Collider2D& target) {
    engine::GameObject* made = engine::Templates::Instantiate(microbeMarkerPrefab, &transform());
    MicrobeMarker* marker = made ? made->GetComponent<MicrobeMarker>() : nullptr;
    if (!marker) return nullptr;
    marker->setAlternateTarget(&target);
    return marker;
}

// ---- Suckers

void MicroscopeScreen::StepSuckerTimer(float realDeltaTime) {
    // Fed with unscaled time, so the loading speed-up does not bring suckers sooner. The countdown
    // restarts at the full duration and drops any overshoot, so a long frame produces one sucker
    // at most. An attempt that fails waits the full duration as well.
    if (microbeSuckerPrefab.empty()) return;
    nextMicrobeSuckerRemain -= realDeltaTime;
    if (nextMicrobeSuckerRemain > 0) return;
    nextMicrobeSuckerRemain = nextMicrobeSuckerDuration;
    CreateMicrobeSucker();
}

MicrobeSucker* MicroscopeScreen::CreateMicrobeSucker() {
    if (microbeSuckerPrefab.empty() || int(activeMicrobeSuckers.size()) >= maxMicrobeSuckers) return nullptr;
    // The size and the place are both drawn from suckerRandom, so adding or reordering draws here
    // changes the sequence that follows for a given seed.
    const float radius = suckerRandom.Range(microbeSuckerRadiusMin, microbeSuckerRadiusMax);
    engine::Vector2 place(0.0f);
    // The search uses a 10% margin, so a radius of 50 needs 55 clear. Prepared start points are
    // left out of the search, and with no free place no sucker appears.
    if (!GetRandomStartPosition(place, 1.1f * radius, false, &suckerRandom)) return nullptr;
    MicrobeSucker* sucker = nullptr;
    // Reuses a pooled sucker before building a new one. Refs that have gone null are popped and
    // skipped on the way.
    while (!sucker && !inactiveMicrobeSuckers.empty()) {
        sucker = inactiveMicrobeSuckers.back().get();
        inactiveMicrobeSuckers.pop_back();
    }
    if (!sucker) {
        engine::GameObject* made = engine::Templates::Instantiate(microbeSuckerPrefab, &transform());
        sucker = made ? made->GetComponent<MicrobeSucker>() : nullptr;
        if (!sucker) return nullptr;
        made->transform().setPosition({place.x, place.y, 0});
    }
    engine::Ref<MicrobeSucker> ref(sucker);
    if (std::find(activeMicrobeSuckers.begin(), activeMicrobeSuckers.end(), ref) ==
        activeMicrobeSuckers.end())
        activeMicrobeSuckers.push_back(ref);
    PlayAudioClip(microbeSuckerAudio, 1);
    sucker->Regenerate(place, radius);
    return sucker;
}

// Moves a sucker from the active list to the pool. Start also uses it to fill the pool with new
// suckers, for which the erase finds nothing. The duplicate check matters because a sucker pooled
// twice could be handed out while still in use.
void MicroscopeScreen::MicrobeSuckerInactivated(MicrobeSucker& sucker) {
    sucker.gameObject().SetActive(false);
    engine::Ref<MicrobeSucker> ref(&sucker);
    std::erase(activeMicrobeSuckers, ref);
    if (std::find(inactiveMicrobeSuckers.begin(), inactiveMicrobeSuckers.end(), ref) ==
        inactiveMicrobeSuckers.end())
        inactiveMicrobeSuckers.push_back(ref);
}

// Appends to the caller's list without clearing it. Distance is measured to the head, not the
// object's origin, and compared as squares to avoid a root; a head exactly on the radius is left
// out.
void MicroscopeScreen::GetMicrobesInRange(std::vector<engine::Ref<Microbe>>& list, engine::Vector2 position,
                                          float radius) const {
    for (const auto& ref : microbes)
        if (Microbe* microbe = ref.get()) {
            const engine::Vector2 d = microbe->HeadPosition() - position;
            if (glm::dot(d, d) < radius * radius) list.emplace_back(microbe);
        }
}

// ---- Hint counters

namespace {

// The member pointer selects which counter to test. Without loaded data the answer is no, so no
// hint appears before Start has run.
bool CanShow(const std::optional<MicroscopeData>& data, int32_t MicroscopeData::*count) {
    return data && (*data).*count < MicroscopeScreen::maxTutorialCount;
}

}  // namespace

// Each hint has a counter behind what looks like a flag. Setting it to false adds one and saves;
// setting it to true takes one back. One false call therefore does not switch a hint off: with a
// limit of 3, canShow stays true until the third.
#define MICROSCOPE_HINT_COUNTER(Name, field)                    \
    bool MicroscopeScreen::canShow##Name() const {              \
        return CanShow(microscopeData, &MicroscopeData::field); \
    }                                                           \
    void MicroscopeScreen::setCanShow##Name(bool value) {       \
        if (!microscopeData) return;                            \
        microscopeData->field += value ? -1 : 1;                \
        SaveMicroscopeData();                                   \
    }
MICROSCOPE_HINT_COUNTER(HatchTutorial, hatchTutorialCount)
MICROSCOPE_HINT_COUNTER(UnhealthyTutorial, unhealthyTutorialCount)
MICROSCOPE_HINT_COUNTER(DeadTutorial, deadTutorialCount)
MICROSCOPE_HINT_COUNTER(BabyTutorial, babyTutorialCount)
MICROSCOPE_HINT_COUNTER(MicrobeSuckerTutorial, microbeSuckerTutorialCount)
MICROSCOPE_HINT_COUNTER(ColonyHealthTutorial, colonyHealthTutorialCount)
#undef MICROSCOPE_HINT_COUNTER

// ---- Food

MicrobeFood* MicroscopeScreen::AddFood(engine::Vector3 worldPosition) {
    // At the limit, the first edible piece, the one longest in the list, is retired with no eater.
    // The new piece is still added, so the active count may exceed maxFood until the old one is
    // removed. Leaving the loop right after the call matters, since RemoveFood erases from this
    // same list.
    if (int(activeMicrobeFood.size()) >= maxFood)
        for (const auto& ref : activeMicrobeFood)
            if (MicrobeFood* food = ref.get(); food && food->CanEat()) {
                food->StartBeingEaten(nullptr);
                break;
            }
    MicrobeFood* food = nullptr;
    // Takes a pooled piece if one still exists, skipping null refs. Only a newly built piece gets
    // a random rotation here.
    while (!food && !inactiveMicrobeFood.empty()) {
        food = inactiveMicrobeFood.back().get();
        inactiveMicrobeFood.pop_back();
    }
    if (!food) {
        engine::GameObject* made = engine::Templates::Instantiate(microbeFoodPrefab, &transform());
        if (!made) return nullptr;
        made->transform().setPosition({worldPosition.x, worldPosition.y, 0});
        made->transform().setLocalEulerAngles({0, 0, engine::Random::Range(0.0f, 360.0f)});
        food = made->GetComponent<MicrobeFood>();
        if (!food) return nullptr;
    }
    activeMicrobeFood.emplace_back(food);
    // Needed for pooled pieces, which still stand where they were last used.
    food->transform().setPosition({worldPosition.x, worldPosition.y, 0});
    food->Regenerate();
    // Makes the new place known to physics in this same frame, so that overlap queries do not work
    // from the old one.
    engine::Physics2D::SyncTransforms();
    PlayRandomAudioClip(foodAudioClips, foodAudioVolume);
    return food;
}

// Returns the piece to the pool instead of destroying it. The check against pooling it twice keeps
// AddFood from handing out one piece as two.
void MicroscopeScreen::RemoveFood(MicrobeFood& food) {
    engine::Ref<MicrobeFood> ref(&food);
    std::erase(activeMicrobeFood, ref);
    if (std::find(inactiveMicrobeFood.begin(), inactiveMicrobeFood.end(), ref) == inactiveMicrobeFood.end())
        inactiveMicrobeFood.push_back(ref);
    food.gameObject().SetActive(false);
}

// Finds the nearest and second nearest edible pieces in one pass, using squared distances in x and
// y only. For squared distances 9, 4, 6 the nearest becomes 4 and pushes 9 into second place,
// which 6 then takes over. Null means nothing is closer than the given distance.
MicrobeFood* MicroscopeScreen::GetFoodInRange(engine::Vector3 position, float distance) {
    MicrobeFood* closest = nullptr;
    MicrobeFood* second = nullptr;
    float closestDistance = 0, secondDistance = 0;
    for (const auto& ref : activeMicrobeFood) {
        MicrobeFood* food = ref.get();
        if (!food || !food->CanEat()) continue;
        const engine::Vector3 p = food->transform().position();
        const engine::Vector2 d(p.x - position.x, p.y - position.y);
        const float squared = glm::dot(d, d);
        if (squared >= distance * distance) continue;
        if (!closest || squared < closestDistance) {
            if (closest && (!second || closestDistance < secondDistance)) {
                second = closest;
                secondDistance = closestDistance;
            }
            closest = food;
            closestDistance = squared;
        } else if ((!second || squared < secondDistance) && food != closest) {
            second = food;
            secondDistance = squared;
        }
    }
    // Now and then the second nearest is returned on purpose, so microbes close together do not
    // all go for the same piece. With only one piece in range that one is returned.
    if (second && engine::Random::Range(0.0f, 1.0f) < selectSecondClosestFoodProb) return second;
    return closest;
}

// ---- Controls

void MicroscopeScreen::OnCloseButtonPressed() {
    // Without a screen manager there is nothing to pop, so neither the event nor the close
    // happens.
    if (!ScreenManager::Manager()) return;
    // Reports the length of the visit in seconds, counted from enteredTime, which Start sets after
    // loading.
    std::map<std::string, engine::AnalyticsValue> parameters{
        {"ParameterValue", engine::AnalyticsValue((engine::DateTime::Now() - enteredTime).TotalSeconds())}};
    AmoebaAnalytics::CustomEvent("MicroscopeLeft", &parameters);
    PopScreen(nullptr, false);
}

void MicroscopeScreen::OnHelpButtonPressed() {
    if (ScreenManager* manager = ScreenManager::Manager())
        manager->CreateActiveScreen<MicroscopeInstructionsScreen>(screenGroup, false);
}

// The choice is written to preferences at once; Awake reads it back, with music on as the default.
void MicroscopeScreen::OnMusicButtonPressed() {
    musicPlaying = !musicPlaying;
    engine::Preferences::SetInt(musicPreference, musicPlaying ? 1 : 0);
    engine::Preferences::Save();
    UpdateMusicPlaying();
}

void MicroscopeScreen::UpdateMusicPlaying() {
    engine::ui::Button* button = musicButton.get();
    engine::AudioSource* music = musicAudioSource.get();
    // With no music source the button would do nothing, so it is hidden.
    if (!music) {
        if (button) button->gameObject().SetActive(false);
        return;
    }
    if (button) button->gameObject().SetActive(true);
    if (musicPlaying) {
        // Play is called only when the music is stopped, so calling this method again does not
        // start the track over.
        if (!music->isPlaying()) music->Play();
    } else {
        music->Pause();
    }
    if (engine::ui::Text* text = musicText.get()) text->setText(musicPlaying ? "Music on" : "Music off");
}

// Called each frame, so the early returns mean "not yet": it is tried again until loading is over,
// this screen is on top and the display is in play mode. Without a display manager, the play mode
// condition is skipped.
void MicroscopeScreen::ShowStartupTutorialIfRequired() {
    if (loadRemain > 0 || !microscopeData || microscopeData->hasShownStartupTutorial) return;
    if (ScreenManager::Manager() && !IsTopmostScreen()) return;
    if (const BrickDisplayManager* display = BrickDisplayManager::Manager();
        display && !display->IsInPlayMode())
        return;
    TutorialManager* tutorials = TutorialManager::Manager();
    engine::ui::RectTransform* container = tutorialsContainer.get();
    if (!tutorials || !container) return;
    const char* entry = DisableDeaths() ? "MicroscopeNoDeathsInstructions" : "MicroscopeInstructions";
    TutorialPopupPanel* panel = tutorials->ShowTutorial(
        entry, container->transform(), nullptr,
        [](InfoPopupPanel& shown) { engine::Destroy(shown.gameObject()); }, true, false);
    if (panel) {
        panel->SetPositionCenteredOnScreen(false);
        // Remembered so that the back key and a change of banner height can remove the panel.
        tutorialPanel = &panel->gameObject();
    }
    // Set even if no panel came back, so the tutorial is requested once per microscope and not on
    // every frame.
    microscopeData->hasShownStartupTutorial = true;
    SaveMicroscopeData();
}

void MicroscopeScreen::UpdateHealthBar() {
    if (engine::ui::Slider* slider = healthSlider.get()) {
        // Moves the bar part of the way each frame: from 0.2 towards 0.8 with t = 0.5 it lands on
        // 0.5. The cap of 1 stops a long frame from overshooting the target.
        const float t = std::min(1.0f, engine::Time::deltaTime() * healthSliderSpeed);
        slider->setValue(slider->value() + (colonyHealth - slider->value()) * t);
    }
    engine::ui::Image* flash = healthFlashImage.get();
    if (!flash) return;
    engine::Color colour = flash->color();
    if (IsColonyHealthInDangerZone()) {
        // Green and blue swing together between 0 and 1 while red and alpha stay as they are, so a
        // white image pulses between white and red.
        const float p = PingPong(float(engine::Time::time()) * flashDangerSpeed, 1);
        flash->setColor(engine::Color(colour.r, p, p, colour.a));
        engine::GameObject* hint = colonyHealthTutorial.get();
        // The hint opens only while it is hidden, its counter allows it and no other screen covers
        // this one. It is activated and counted before the routine starts, so the following frames
        // find it active and do not start a second routine.
        if (hint && !hint->activeSelf() && canShowColonyHealthTutorial() &&
            (!ScreenManager::Manager() || IsTopmostScreen())) {
            UpdateColonyHealthTutorialText();
            hint->transform().setLocalScale({0.01f, 0.01f, 0.01f});
            hint->SetActive(true);
            setCanShowColonyHealthTutorial(false);
            StartRoutine(ColonyHealthTutorialRoutine());
        }
    } else if (colour.g < 1) {
        // Out of danger, green and blue ease back up: 0.5 with t = 0.5 becomes 0.75. Within 0.01
        // of full the colour snaps to white, which makes green 1 and ends this branch; easing
        // alone would only creep closer.
        const float t = std::min(1.0f, engine::Time::deltaTime() * endFlashSpeed);
        const float g = colour.g + (1 - colour.g) * t;
        flash->setColor(std::abs(1 - g) < 0.01f ? engine::Color::white()
                                                : engine::Color(colour.r, g, g, colour.a));
    }
}

// Filled in during Awake and again just before the hint is shown, so a parental setting changed in
// between is respected.
void MicroscopeScreen::UpdateColonyHealthTutorialText() {
    if (engine::ui::Text* text = colonyHealthTutorialText.get())
        text->setText(DisableDeaths() ? colonyHealthTutorialParentalControlsString
                                      : colonyHealthTutorialNoParentalControlsString);
}

// One easing step, to be called each frame until it returns true. The limit of 0.01 applies to the
// squared distance: at 0.95 on all three axes with a target of 1 it is 0.0075, so the scale snaps
// to the exact target and the step reports arrival.
bool MicroscopeScreen::ScaleToTarget(engine::Transform& target, engine::Vector3 scale, float speed) {
    const float t = std::min(1.0f, engine::Time::deltaTime() * speed);
    const engine::Vector3 blended = target.localScale() + (scale - target.localScale()) * t;
    const engine::Vector3 left = scale - blended;
    if (glm::dot(left, left) < 0.01f) {
        target.setLocalScale(scale);
        return true;
    }
    target.setLocalScale(blended);
    return false;
}

// Grows the hint, holds it for at least minColonyHealthTutorialDuration, waits until the colony is
// out of danger, then shrinks and hides it. An exit request ends the first three phases early but
// still goes through the shrinking.
engine::Routine MicroscopeScreen::ColonyHealthTutorialRoutine() {
    colonyHealthTutorialRunning = true;
    // The hint may be destroyed while the routine is suspended, so it is fetched from this ref
    // again after each wait rather than kept as a pointer.
    engine::Ref<engine::GameObject> hintRef = colonyHealthTutorial;
    while (!requestColonyHealthTutorialExit) {
        engine::GameObject* hint = hintRef.get();
        if (!hint || ScaleToTarget(hint->transform(), {1, 1, 1}, colonyHealthTutorialScaleInSpeed)) break;
        co_await engine::NextFrame{};
    }
    float shown = 0;
    while (!requestColonyHealthTutorialExit && shown < minColonyHealthTutorialDuration) {
        co_await engine::NextFrame{};
        shown += engine::Time::deltaTime();
    }
    while (!requestColonyHealthTutorialExit && IsColonyHealthInDangerZone()) co_await engine::NextFrame{};
    while (engine::GameObject* hint = hintRef.get()) {
        if (ScaleToTarget(hint->transform(), {0.01f, 0.01f, 0.01f}, colonyHealthTutorialScaleOutSpeed)) {
            hint->SetActive(false);
            break;
        }
        co_await engine::NextFrame{};
    }
    // Cleared at the end; a request left standing would make the next showing skip straight to
    // shrinking.
    requestColonyHealthTutorialExit = false;
    colonyHealthTutorialRunning = false;
}

// ---- Camera

void MicroscopeScreen::ResetCamera(bool resetPosition) {
    // In display mode the view is fitted to the circle, and the banner adjustment below does not
    // apply.
    if (const BrickDisplayManager* display = BrickDisplayManager::Manager();
        display && display->IsInDisplayMode()) {
        FitCircleInCamera();
        return;
    }
    TouchCamera* camera = touchCamera.get();
    if (!camera || !camera->cam()) return;
    float banner = 0;
    if (ScreenManager* screens = ScreenManager::Manager())
        if (const ScreenBannerAd* ad = screens->mainBannerAd()) banner = ad->BannerAdHeight();
    const float h = camera->ScreenToWorldHeight(banner, camera->cameraMaxOrthoSize);
    // Built from the value saved in Awake, not the current one, so repeated calls do not add up:
    // 500 with a banner of 40 gives 540 each time.
    camera->maxVisibleY = initialMaxVisibleY + h;
    if (resetPosition) {
        camera->ResetPosition();
        camera->SetToMaxOrthoSize();
        // maxVisibleY already includes the banner, so h is taken off again to centre on the
        // original range: -500 and 540 with h = 40 give a middle of 0.
        camera->FitHorizontalExtents(camera->minVisibleX - 10, camera->maxVisibleX + 10,
                                     (camera->minVisibleY + camera->maxVisibleY - h) / 2);
        // The fit may have changed the zoom, and the banner covers a different world height at
        // each zoom, so it is converted again before the camera is moved by half of it.
        const float h2 = camera->ScreenToWorldHeight(banner, camera->cam()->orthographicSize);
        engine::Log::Error("AdHeight at current: " + engine::FormatFloat(h2) + ", " +
                           engine::FormatFloat(camera->cam()->orthographicSize));
        engine::Transform& t = camera->cam()->transform();
        t.setPosition(t.position() + engine::Vector3(0, h2 / 2, 0));
    }
    // Comes last, because both the new limit and the moves above can leave the camera outside its
    // allowed range.
    camera->ConstrainCameraPosition();
}

void MicroscopeScreen::FitCircleInCamera() {
    TouchCamera* camera = touchCamera.get();
    if (!camera || !camera->cam()) return;
    const engine::Camera& view = *camera->cam();
    // Scales the screen's diagonal to worldRadius, which gives half the size of the largest
    // rectangle of that shape inside the circle. For 1600 x 1200 pixels and a radius of 500 it is
    // (400, 300), so the width fitted below runs from -390 to 390.
    engine::Vector2 v(float(view.pixelWidth()), float(view.pixelHeight()));
    // A view without any size cannot be normalized, so the full radius is used as the half width.
    v = glm::length(v) > 0 ? glm::normalize(v) * worldRadius : engine::Vector2(worldRadius, 0);
    camera->ResetPosition();
    camera->SetToMaxOrthoSize();
    camera->FitHorizontalExtents(10 - v.x, v.x - 10, (camera->minVisibleY + camera->maxVisibleY) / 2);
    camera->ConstrainCameraPosition();
}

void MicroscopeScreen::AdjustedForBannerAds(float height) {
    ScreenBase::AdjustedForBannerAds(height);
    // Before Start has finished there is nothing to adjust; Start does its own full camera reset.
    if (!hasStarted) return;
    ResetCamera(false);
    // An open startup tutorial is closed instead of being laid out again for the new height.
    if (engine::GameObject* panel = tutorialPanel.get()) engine::Destroy(*panel);
}

void MicroscopeScreen::BrickDisplayModeChanged(bool on) {
    if (engine::GameObject* canvas = microscopeCanvas.get()) canvas->SetActive(!on);
}

// Puts the mark's right edge at the death threshold on the bar: with bar anchors 0.2 and 0.8 and a
// threshold of 0.25 it is 0.35. The threshold is the one MonitorColonyPass tests, so the two stay
// in step. Anchors are fractions of the parent, so this relies on mark and bar sharing one.
void MicroscopeScreen::LayoutDangerMark() {
    engine::ui::RectTransform* mark = healthDangerMark.get();
    engine::ui::Slider* slider = healthSlider.get();
    if (!mark || !slider) return;
    const auto& bar = engine::ui::RectTransform::Of(slider->gameObject());
    engine::Vector2 max = mark->anchorMax();
    max.x = bar.anchorMin().x + minColonyHealthForAlive * (bar.anchorMax().x - bar.anchorMin().x);
    mark->setAnchorMax(max);
}

// Taps on or beyond the edge of the circle give no food and return null.
MicrobeFood* MicroscopeScreen::FeedAt(engine::Vector2 worldPoint) {
    const engine::Vector2 d = worldPoint - worldCenter;
    if (glm::length(d) >= worldRadius) return nullptr;
    return AddFood({worldPoint.x, worldPoint.y, 0});
}

void MicroscopeScreen::HandleSingleTap(TouchHandler::TouchInfo& touch) {
    engine::Camera* camera = microscopeCamera.get();
    if (!camera) return;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(touch.touchPosition, 0));
    FeedAt({world.x, world.y});
}

void MicroscopeScreen::LeavingScreen(bool inactivating, bool deleting) {
    ScreenBase::LeavingScreen(inactivating, deleting);
    // Drops touches still in progress, so one begun here does not carry on after the screen has
    // been left.
    if (AmoebaTouch* touch = GetComponent<AmoebaTouch>()) touch->CancelAllTouches();
    if (engine::GameObject* canvas = mainCanvas.get()) canvas->SetActive(false);
}

void MicroscopeScreen::EnteringScreen(bool wasActive) {
    ScreenBase::EnteringScreen(wasActive);
    if (engine::GameObject* canvas = mainCanvas.get()) canvas->SetActive(true);
}

// ---- Steps

void MicroscopeScreen::MakeMicrobePrefabs() {
    auto& holder = engine::GameObject::Create("MicrobePrefabs", &transform());
    // Switched off before anything is put into it, so the prefab copies stay inactive in the
    // hierarchy. CreateAndLoadMicrobe places its copies under the screen instead, outside this
    // holder.
    holder.SetActive(false);
    for (const std::string& name : microbePrefabNames)
        if (engine::GameObject* made = engine::Templates::Instantiate(name, &holder.transform()))
            if (Microbe* prefab = made->GetComponent<Microbe>()) microbePrefabs.emplace_back(prefab);
}

void MicroscopeScreen::Awake() {
    ScreenBase::Awake();
    // A preloaded screen stops here, as do Start and Update, so it registers no listeners and
    // loads no colony.
    if (isPreloading) return;
    if (engine::ui::Slider* slider = healthSlider.get()) slider->setValue(0);
    for (engine::AudioSource* source : gameObject().GetComponents<engine::AudioSource>())
        audioSources.emplace_back(source);
    if (TouchHandler* handler = ground.get()) handler->AddListener(*this);
    musicPlaying = engine::Preferences::GetInt(musicPreference, 1) != 0;
    // Has to be read before the first ResetCamera, which overwrites maxVisibleY with a value
    // derived from this one.
    if (TouchCamera* camera = touchCamera.get()) initialMaxVisibleY = camera->maxVisibleY;
    UpdateColonyHealthTutorialText();
    if (engine::GameObject* hint = colonyHealthTutorial.get()) {
        if (auto* button = hint->GetComponentInChildren<engine::ui::Button>())
            button->onClick.AddListener(*this, &MicroscopeScreen::OnColonyHealthTutorialPressed);
        hint->SetActive(false);
    }
    if (engine::ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &MicroscopeScreen::OnCloseButtonPressed);
    if (engine::ui::Button* help = helpButton.get())
        help->onClick.AddListener(*this, &MicroscopeScreen::OnHelpButtonPressed);
    if (engine::ui::Button* music = musicButton.get())
        music->onClick.AddListener(*this, &MicroscopeScreen::OnMusicButtonPressed);
    MakeMicrobePrefabs();
}

void MicroscopeScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    startedWithGUID = microscopeGUID;
    if (microscopeGUID.IsEmpty()) engine::Log::Warning("The microscope screen opened without a microscope");
    if (engine::GameObject* panel = loadingPanel.get()) panel->SetActive(true);
    ResetCamera(true);
    // Ties the sucker sequence to the microscope's id, so it does not depend on how often the
    // shared generator was used. std::hash guarantees equal results only within one run of the
    // program.
    suckerRandom.Seed(std::hash<std::string>{}(microscopeGUID.ToString()));
    // Builds the full set of suckers during loading and pools them, so CreateMicrobeSucker
    // normally has one ready and rarely has to instantiate.
    if (!microbeSuckerPrefab.empty())
        for (int i = 0; i < maxMicrobeSuckers; ++i)
            if (engine::GameObject* made =
                    engine::Templates::Instantiate(microbeSuckerPrefab, &transform())) {
                made->transform().setPosition({0, 0, 0});
                if (MicrobeSucker* sucker = made->GetComponent<MicrobeSucker>())
                    MicrobeSuckerInactivated(*sucker);
            }
    if (const BrickDisplayManager* display = BrickDisplayManager::Manager();
        display && display->IsInDisplayMode())
        if (engine::ui::Button* back = backButton.get()) back->gameObject().SetActive(false);
    if (!popSystemPrefab.empty())
        if (engine::GameObject* pop = engine::Templates::Instantiate(popSystemPrefab, &transform())) {
            pop->transform().setPosition({5000, 5000, 0});
            if (auto* effect = pop->GetComponent<MicrobeBubblePop>()) effect->Play();
        }
    // Has to come before the score, the microbes and the hints, which all read this record. A
    // microscope without a record gets a new one, saved at once.
    microscopeData = MicroscopeFiles::LoadMicroscopeData(microscopeGUID);
    if (!microscopeData) {
        microscopeData = MicroscopeData(microscopeGUID);
        SaveMicroscopeData();
    }
    ShowScore();
    UpdateMusicPlaying();
    // Start points are gathered before LoadMicrobeData, which uses them up. Counting up through
    // the children depends on Destroy not removing them from the list immediately; an immediate
    // removal would shift the rest and skip some.
    for (int i = 0; i < transform().childCount(); ++i)
        if (engine::Transform* child = transform().GetChild(i);
            child->gameObject().name() == "MicrobeStartPosition" && child->gameObject().activeSelf()) {
            microbeStartPositions.emplace_back(child->position());
            engine::Destroy(child->gameObject());
        }
    LoadMicrobeData();
    // With deaths disabled, microbes saved as dead are brought back to life. This must follow
    // loading, since it works on the restored microbes.
    if (DisableDeaths())
        for (const auto& ref : microbes)
            if (Microbe* microbe = ref.get(); microbe && microbe->microbeData && microbe->microbeData->isDead)
                microbe->setIsDead(false);
    enteredTime = engine::DateTime::Now();
    // Stamped after loading, so code that asks for LastVisitTime while microbes are being restored
    // still gets the previous visit.
    StampLastVisitTime();
    CreateNewEggIfRequired();
    StartRoutine(MonitorColony());
    LayoutDangerMark();
    // Time runs ten times as fast behind the loading panel, so two real seconds of loading move
    // the colony on by about twenty. StepLoading sets it back to 1, and OnDisable does so if the
    // screen goes away earlier.
    engine::Time::setTimeScale(10);
    hasStarted = true;
    AmoebaAnalytics::CustomEvent("MicroscopeEntered");
    SaveMicroscopeData();
}

void MicroscopeScreen::StepLoading() {
    // A negative loadRemain marks loading as finished, so the part below the second check runs
    // exactly once. The countdown uses unscaled time, as scaled time would end it ten times too
    // soon.
    if (loadRemain < 0) return;
    loadRemain -= engine::Time::unscaledDeltaTime();
    if (loadRemain >= 0) return;
    engine::Time::setTimeScale(1);
    if (engine::GameObject* panel = loadingPanel.get()) panel->SetActive(false);
    if (BrickDisplayManager* display = BrickDisplayManager::Manager()) {
        // The listener holds a ref instead of the bare pointer, so a call that arrives after the
        // screen is gone does nothing.
        engine::Ref<MicroscopeScreen> self(this);
        displayModeListener_ = display->AddDisplayModeListener([self](bool on) {
            if (MicroscopeScreen* screen = self.get()) screen->BrickDisplayModeChanged(on);
        });
        // Applies the mode already in force; the listener covers later changes.
        BrickDisplayModeChanged(display->IsInDisplayMode());
    }
}

void MicroscopeScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    ShowStartupTutorialIfRequired();
    StepSuckerTimer(engine::Time::unscaledDeltaTime());
    StepLoading();
    if (loadRemain <= 0) {
        // In display mode eggs are popped on every frame, so those the monitor adds later do not
        // stay either.
        if (const BrickDisplayManager* display = BrickDisplayManager::Manager();
            display && display->IsInDisplayMode())
            for (const auto& ref : eggs)
                if (MicrobeEgg* egg = ref.get()) egg->PopEgg();
        UpdateHealthBar();
    }
    // The first press closes an open tutorial panel and the next one leaves the screen. Presses
    // are ignored while another screen, such as the help page, is on top.
    if (ScreenManager::BackPressed(this) && (!ScreenManager::Manager() || IsTopmostScreen())) {
        if (engine::GameObject* panel = tutorialPanel.get())
            engine::Destroy(*panel);
        else
            OnCloseButtonPressed();
    }
}

void MicroscopeScreen::OnDisable() {
    // The time scale is global, so leaving during loading would otherwise keep the rest of the
    // game at ten times speed.
    engine::Time::setTimeScale(1);
}

void MicroscopeScreen::OnDestroy() {
    if (TouchHandler* handler = ground.get()) handler->RemoveListener(*this);
    // The handle is negative until StepLoading registers the listener, so a screen destroyed
    // during loading has nothing to remove.
    if (BrickDisplayManager* display = BrickDisplayManager::Manager(); display && displayModeListener_ >= 0)
        display->RemoveDisplayModeListener(displayModeListener_);
    ScreenBase::OnDestroy();
}
