#include <string>

#include "activities/toys/activity/desk/desk_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/care/care_template_parts.h"

namespace DeskTemplates {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr Vector2 deskSize{24, 12};

void BuildDesk(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 40, 20);
    CareItems::ContainerBox(root, deskSize + Vector2(0, 2));
    child.AddComponent<engine::BoxCollider2D>().setSize(deskSize);
    auto& look = CareItems::SpriteOn(child, "items/officedesk", deskSize.x, "Desk");
    if (!look.sprite) {
        look.sprite = CareItems::PlainSquare();
        look.color = engine::Color(0.55f, 0.38f, 0.22f, 1);
        look.transform().setLocalScale(Vector3(deskSize.x, deskSize.y, 1));
    }
    child.AddComponent<DeskItem>().rb = &body;
}

}  // namespace

void Register() {
    if (!engine::Templates::Has(std::string(DeskTemplate)))
        engine::Templates::Register(std::string(DeskTemplate), BuildDesk);
}

}  // namespace DeskTemplates
