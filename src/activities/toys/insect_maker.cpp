#include "activities/toys/insect_maker.h"

#include <iterator>
#include <memory>
#include <typeinfo>

#include "activities/parental/parental_controls_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "world/enclosure/enclosure_links.h"
#include "world/playground/playground_item_templates.h"
#include "world/playground/playground_links.h"
#include "world/playground/transient_playground_items.h"

PlaygroundItemContainer* InsectMaker::CreateRandomInsect() {
    ++insectsRequested;
    if (ParentalControlsManager* parental = ParentalControlsManager::Manager();
        parental && parental->ShouldDisableInsectSquashing())
        return nullptr;
    TransientPlaygroundItems* pools = transientItems();
    if (!pools) return nullptr;
    const std::type_info* kinds[] = {&typeid(MpomopoplInsectItem), &typeid(ImpapopoplInsectItem)};
    const int count = int(std::size(kinds));
    const int start = engine::Random::Range(0, count);
    for (int i = 0; i < count; ++i)
        if (PlaygroundItemContainer* insect =
                pools->NewItem(*kinds[(start + i) % count], engine::Vector3(0, 0, 0), true, true))
            return insect;
    return nullptr;
}

void InsectMaker::AddToPlaygroundTemplate() {
    PlaygroundLinks::addSceneWildlife = [](engine::GameObject& playgroundRoot) {
        playgroundRoot.AddComponent<InsectMaker>();
    };
}

bool InsectMaker::CheckIfRecognizedInsectItemType(std::type_index type) {
    return type == std::type_index(typeid(MpomopoplInsectItem)) ||
           type == std::type_index(typeid(ImpapopoplInsectItem));
}

void InsectMaker::RegisterInsectItems() {
    using PlaygroundItemTemplates::ItemLook;
    using PlaygroundItemTemplates::Shape;
    PlaygroundItemTemplates::RegisterItem(
        "item_mpomopoplinsect", ItemLook{Shape::Circle, 5.0f, 5.0f, engine::Color(0.20f, 0.55f, 0.25f, 1.0f)},
        [](engine::GameObject& o) -> PlaygroundItem& { return o.AddComponent<MpomopoplInsectItem>(); });
    PlaygroundItemTemplates::RegisterItem(
        "item_impapopoplinsect",
        ItemLook{Shape::Circle, 4.0f, 4.0f, engine::Color(0.30f, 0.25f, 0.60f, 1.0f)},
        [](engine::GameObject& o) -> PlaygroundItem& { return o.AddComponent<ImpapopoplInsectItem>(); });
    TransientPlaygroundItems::SetPoolKind("MpomopoplInsectItem", [] {
        return std::unique_ptr<PlaygroundItem>(std::make_unique<MpomopoplInsectItem>());
    });
    TransientPlaygroundItems::SetPoolKind("ImpapopoplInsectItem", [] {
        return std::unique_ptr<PlaygroundItem>(std::make_unique<ImpapopoplInsectItem>());
    });
    EnclosureLinks::isInsectItemType = CheckIfRecognizedInsectItemType;
}
