/*
 * Builds a strip on the overlay canvas and switches its parts by the lock state of
 * ParentalControlsManager. AddToOverlayCanvas creates the objects, Awake sorts them into lists,
 * and UpdateUI picks the state and shows or hides whole lists. UpdateUI has to be called from
 * outside for a change of state to show; Update here refreshes just the elapsed time.
 */
#include "activities/parental/parental_controls_countdown.h"

#include "activities/parental/parental_controls_manager.h"
#include "base/shell/screens/overlay_canvas.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

using engine::GameObject;

namespace {

template <class T>
void AddObjectOf(std::vector<engine::Ref<GameObject>>& list, const engine::Ref<T>& component) {
    // An unset reference adds nothing; the overlay built below sets only countdown and
    // lockedObject, so its alwaysHide list stays empty.
    if (T* present = component.get()) list.emplace_back(&present->gameObject());
}

void ShowAll(const std::vector<engine::Ref<GameObject>>& list, bool show) {
    for (const auto& object : list)
        if (GameObject* present = object.get()) present->SetActive(show);
}

}  // namespace

// Needs the references to be set already, since the lists are built from them. The elapsed, lock
// and current time labels go into both showWhenPlaying and alwaysHide. The object then hides
// itself until UpdateUI finds a limit on play time.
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
    // Comes last so that it overrides the lists above: an object in both showWhenPlaying and
    // alwaysHide ends up hidden.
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
    // MaxValue stands for no coming lock, so there is nothing to count down to. The parts are
    // hidden while the root stays active.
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
    // A hidden label is skipped, so the manager isn't asked for the duration in vain.
    if (played && played->gameObject().activeSelf()) {
        const ParentalControlsManager* manager = ParentalControlsManager::Manager();
        if (manager)
            played->setTimeSpan(engine::TimeSpan::FromSeconds(manager->TotalRegularPlayDurationToday()));
    }
}

ParentalControlsCountdown* ParentalControlsCountdown::AddToOverlayCanvas() {
    namespace ui = engine::ui;
    OverlayCanvas* overlay = OverlayCanvas::Manager();
    ui::Canvas* canvas = overlay ? overlay->canvas.get() : nullptr;
    if (!canvas) return nullptr;
    // A strip tall enough for its 26 px line inside the labels' padding.
    GameObject& root =
        ui::Child(canvas->gameObject(), "ParentalControlsCountdown", {0.34f, 0.945f}, {0.66f, 0.995f});
    root.SetActive(false);
    // The locked sign shows over the lock screen, which sorts above every other screen and above
    // the overlay canvas itself.
    auto& own = root.AddComponent<ui::Canvas>();
    own.setOverrideSorting(true);
    own.setSortingOrder(ParentalControlsManager::lockScreenOrder + 1);
    const auto addBox = [&](const char* name, engine::Color color) -> GameObject& {
        GameObject& box = ui::FillChild(root, name);
        auto& image = box.AddComponent<ui::Image>();
        image.setColor(color);
        image.raycastTarget = false;
        return box;
    };
    GameObject& counting = addBox("Countdown", engine::Color(0.12f, 0.16f, 0.24f, 0.8f));
    auto& countdown = counting.AddComponent<TimeCountdownPopulator>();
    countdown.timeSpanText = &ui::AddLabel(ui::FillChild(counting, "Label", 2), "Play time left: {0}",
                                           {.size = 26, .color = engine::Color::white()});
    GameObject& locked = addBox("Locked", engine::Color(0.8f, 0.25f, 0.25f, 0.9f));
    ui::AddLabel(ui::FillChild(locked, "Label", 2), "Locked", {.size = 26, .color = engine::Color::white()});
    auto& component = root.AddComponent<ParentalControlsCountdown>();
    component.countdown = &countdown;
    component.lockedObject = &locked;
    // Switched on last, after countdown and lockedObject are set: Awake fills its lists from them
    // and would find nothing if it ran earlier. Awake then switches the object off again.
    root.SetActive(true);
    return &component;
}
