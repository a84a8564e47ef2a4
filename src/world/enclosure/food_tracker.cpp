/*
 * Keeps references to the enclosure's food, read in once by Start and then updated by the
 * enclosure's add and remove events. Update combines that list with a countdown to decide when to
 * warn. An event for a food item sets the countdown to zero, so the first Update that finds no
 * food afterwards warns without waiting.
 */
#include "world/enclosure/food_tracker.h"

#include <algorithm>

#include "base/shell/screens/on_screen_notifications.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/care/food_item.h"
#include "world/playground/amoeba_playground.h"

OnScreenNotifications* FoodTracker::Notifications() {
    if (OnScreenNotifications* set = notifications.get()) return set;
    AmoebaPlayground* playground = amoebaPlayground();
    return playground ? playground->onScreenNotifications.get() : nullptr;
}

void FoodTracker::Start() {
    Enclosure* home = enclosure();
    if (!home) {
        engine::Log::Error("The food tracker has no enclosure to watch.");
        return;
    }
    for (std::type_index type : FoodItem::FoodItemTypes()) {
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemAdded, type);
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved, type);
    }
    registered = true;
    // Food that was there before the listeners were added is read in directly.
    allFoodItems.clear();
    for (FoodItem* food : home->GetItemsInEnclosure<FoodItem>()) allFoodItems.emplace_back(food);
}

void FoodTracker::Update() {
    // Unscaled time goes on when game time is slowed or paused. With food present the countdown
    // simply runs on below zero.
    timeUntilNextWarning -= engine::Time::unscaledDeltaTime();
    // Food destroyed without a removal event leaves a null reference, which would make the list
    // look filled.
    std::erase_if(allFoodItems, [](const engine::Ref<FoodItem>& r) { return !r.get(); });
    if (!allFoodItems.empty() || timeUntilNextWarning > 0.0f) return;
    if (OnScreenNotifications* banner = Notifications())
        banner->ShowNotification(OnScreenNotifications::NotificationID::NoFood, nullptr, "");
    // Restarted even when there was nowhere to show the banner.
    timeUntilNextWarning = minTimeBetweenWarnings;
}

void FoodTracker::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* food = dynamic_cast<FoodItem*>(item);
    if (!food) return;
    timeUntilNextWarning = 0.0f;
    auto it = std::find_if(allFoodItems.begin(), allFoodItems.end(),
                           [&](const engine::Ref<FoodItem>& r) { return r.get() == food; });
    if (type == Enclosure::ChangeListenerType::ItemRemoved) {
        if (it == allFoodItems.end())
            engine::Log::Error("Removed food item is not in list: " + food->gameObject().name());
        else
            allFoodItems.erase(it);
        return;
    }
    if (it != allFoodItems.end()) {
        engine::Log::Error("Food item already exists in list: " + food->gameObject().name());
        return;
    }
    allFoodItems.emplace_back(food);
    if (OnScreenNotifications* banner = Notifications())
        banner->RemoveNotification(OnScreenNotifications::NotificationID::NoFood, nullptr, false);
}

void FoodTracker::OnDestroy() {
    if (!registered) return;
    // The enclosure may be gone before the tracker is.
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
    registered = false;
}
