#include "activities/parental/parental_controls_countdown.h"

#include "activities/parental/parental_controls_manager.h"
#include "engine/core/game_object.h"

using engine::GameObject;

namespace {

template <class T>
void AddObjectOf(std::vector<engine::Ref<GameObject>>& list, const engine::Ref<T>& component) {
    if (T* present = component.get()) list.emplace_back(&present->gameObject());
}

void ShowAll(const std::vector<engine::Ref<GameObject>>& list, bool show) {
    for (const auto& object : list)
        if (GameObject* present = object.get()) present->SetActive(show);
}

}  // namespace

void ParentalControlsCountdown::Awake() {
    AddObjectOf(showWhenPlaying, countdown);
    AddObjectOf(showWhenPlaying, elapsed);
    AddObjectOf(showWhenPlaying, lockTime);
    AddObjectOf(showWhenPlaying, currentTime);
    if (lockedObject) showWhenLocked.push_back(lockedObject);
    AddObjectOf(alwaysHide, elapsed);
    AddObjectOf(alwaysHide, lockTime);
    AddObjectOf(alwaysHide, currentTime);
    gameObject().SetActive(false);
}

void ParentalControlsCountdown::ShowLockObjects(bool show) {
    ShowAll(showWhenPlaying, !show);
    ShowAll(showWhenLocked, show);
    ShowAll(alwaysHide, false);
}

void ParentalControlsCountdown::HideAll() {
    ShowAll(showWhenPlaying, false);
    ShowAll(showWhenLocked, false);
    ShowAll(alwaysHide, false);
}

void ParentalControlsCountdown::UpdateUI() {
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    if (!manager || !manager->ShouldLimitPlayTime()) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    if (manager->IsLocked()) {
        ShowLockObjects(true);
        return;
    }
    if (manager->NextLockTime() == engine::DateTime::MaxValue()) {
        HideAll();
        return;
    }
    ShowLockObjects(false);
    if (TimeCountdownPopulator* counter = countdown.get())
        counter->setTargetDateTime(manager->NextLockTime());
    if (TimeSpanPopulator* played = elapsed.get())
        played->setTimeSpan(engine::TimeSpan::FromSeconds(manager->TotalRegularPlayDurationToday()));
    if (TimePopulator* clock = lockTime.get()) clock->setTime(manager->NextLockTime());
}

void ParentalControlsCountdown::Update() {
    TimeSpanPopulator* played = elapsed.get();
    if (played && played->gameObject().activeSelf()) {
        const ParentalControlsManager* manager = ParentalControlsManager::Manager();
        if (manager)
            played->setTimeSpan(engine::TimeSpan::FromSeconds(manager->TotalRegularPlayDurationToday()));
    }
}
