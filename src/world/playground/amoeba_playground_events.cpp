// The enclosure's daily events as the playground serves them: the scheduler places its gifts and
// one-time visitors through the playground's road for new items, and its hints become the
// playground's show-when-ready flags.

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "world/enclosure/enclosure_event_manager.h"
#include "world/playground/amoeba_playground.h"

void AmoebaPlayground::BeginDailyEvents() {
    auto* events = GetComponentInChildren<EnclosureEventManager>(true);
    if (!events) {
        engine::Log::Error("The playground has no daily event scheduler.");
        return;
    }
    engine::Ref<AmoebaPlayground> self(this);
    // A new owned item placed automatically: no error dialog, no item hint, and back to the
    // inventory when no room is found.
    events->playground.addAndPlaceNewItem = [self](const std::string& sku,
                                                   bool& placed) -> PlaygroundItemContainer* {
        placed = false;
        AmoebaPlayground* playground = self.get();
        if (!playground) return nullptr;
        PlaygroundItemContainer* container = nullptr;
        std::shared_ptr<SingleOwnedItemInstance> instance;
        playground->AddAndPlaceNewPlaygroundItem(sku, container, placed, instance, false, false, true);
        return container;
    };
    events->playground.showHintWhenReady = [self](EnclosureEventManager::Hint hint) {
        AmoebaPlayground* playground = self.get();
        if (!playground) return;
        using Hint = EnclosureEventManager::Hint;
        switch (hint) {
            case Hint::BuyMoreAmoebas:
                playground->ShowBuyMoreAmoebasTutorialWhenReady();
                break;
            case Hint::GiftBox:
                playground->ShowGiftBoxTutorialWhenReady();
                break;
            case Hint::NoRoomForGift:
                playground->ShowNoRoomForGiftTutorialWhenReady();
                break;
            case Hint::Butterfly:
                playground->ShowButterflyTutorialWhenReady();
                break;
            case Hint::StrayBloppoBird:
                playground->ShowStrayBloppoBirdTutorialWhenReady();
                break;
            case Hint::StrayHummingBird:
                playground->ShowStrayHummingBirdTutorialWhenReady();
                break;
            case Hint::HabibaSnail:
                playground->ShowHabibaSnailTutorialWhenReady();
                break;
            case Hint::MiniSnail:
                playground->ShowMiniSnailTutorialWhenReady();
                break;
            case Hint::Zorks:
                playground->ShowZorksTutorialWhenReady();
                break;
            case Hint::AlienGift:
                playground->ShowAlienGiftTutorialWhenReady();
                break;
        }
    };
    events->BeginManager();
}
