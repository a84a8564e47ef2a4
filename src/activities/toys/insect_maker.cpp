#include "activities/toys/insect_maker.h"

#include <memory>

#include "world/enclosure/enclosure_links.h"
#include "world/playground/playground_item_templates.h"
#include "world/playground/transient_playground_items.h"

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
