#include "activities/toys/insect_maker.h"

#include <iterator>
#include <typeinfo>

#include "activities/parental/parental_controls_manager.h"
#include "activities/toys/wildlife/insect_templates.h"
#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/game_object.h"
#include "world/enclosure/enclosure_links.h"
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
    const int start = WildlifeRandom::Range(0, count);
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
    InsectTemplates::Register();
}
