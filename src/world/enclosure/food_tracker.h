#pragma once
// Watches the food items in the enclosure and shows the NoFood banner when there is none: on the
// first frame without food, then every 90 seconds of real time, and on the frame after the last
// food item goes. Adding food takes the banner away at once.

#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/enclosure/enclosure.h"

class FoodItem;
class OnScreenNotifications;

class FoodTracker : public AmoebaObject, public Enclosure::ChangeListener {
public:
    FoodTracker() = default;
    FoodTracker(const FoodTracker&) = default;

    static constexpr float minTimeBetweenWarnings = 90.0f;
    std::vector<engine::Ref<FoodItem>> allFoodItems;
    float timeUntilNextWarning = 0.0f;
    // Where the banner shows; the playground's notifications when not set.
    engine::Ref<OnScreenNotifications> notifications;

    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    OnScreenNotifications* Notifications();
    bool registered = false;
};
