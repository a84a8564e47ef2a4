#include "activities/toys/snail_items.h"

#include <glm/glm.hpp>
#include <limits>

#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item_templates.h"
#include "world/playground/zork_item.h"

engine::Vector2 SnailItem::ChooseHeading() {
    Enclosure* home = enclosure();
    const engine::Vector3 here = transform().position();
    HabibaSnailItem* nearest = nullptr;
    float nearestSq = std::numeric_limits<float>::infinity();
    if (home)
        for (HabibaSnailItem* habiba : home->GetItemsInEnclosure<HabibaSnailItem>()) {
            const engine::Vector3 d = habiba->transform().position() - here;
            const float sq = d.x * d.x + d.y * d.y;
            if (sq < nearestSq) {
                nearestSq = sq;
                nearest = habiba;
            }
        }
    // Close behind Habiba it wanders a little instead of pushing.
    if (!nearest || nearestSq < 15.0f * 15.0f) return CrawlingPlaygroundItem::ChooseHeading();
    const engine::Vector3 d = nearest->transform().position() - here;
    return glm::normalize(engine::Vector2(d.x, d.y));
}

namespace SnailItems {

void RegisterTemplates() {
    using PlaygroundItemTemplates::ItemLook;
    using PlaygroundItemTemplates::Shape;
    PlaygroundItemTemplates::RegisterItem(
        "item_habibasnail", ItemLook{Shape::Circle, 16.0f, 16.0f, engine::Color(0.80f, 0.55f, 0.30f, 1.0f)},
        [](engine::GameObject& o) -> PlaygroundItem& { return o.AddComponent<HabibaSnailItem>(); });
    PlaygroundItemTemplates::RegisterItem(
        "item_snail", ItemLook{Shape::Circle, 7.0f, 7.0f, engine::Color(0.85f, 0.70f, 0.40f, 1.0f)},
        [](engine::GameObject& o) -> PlaygroundItem& { return o.AddComponent<SnailItem>(); });
    PlaygroundItemTemplates::RegisterItem(
        "item_zork", ItemLook{Shape::Circle, 6.0f, 6.0f, engine::Color(0.45f, 0.80f, 0.55f, 1.0f)},
        [](engine::GameObject& o) -> PlaygroundItem& { return o.AddComponent<ZorkItem>(); });
}

}  // namespace SnailItems
