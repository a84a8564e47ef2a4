#include "activities/toys/aquarium/zork/zork_templates.h"

#include <string>

#include "activities/toys/aquarium/zork/zork_fin.h"
#include "activities/toys/aquarium/zork/zork_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/body/eye_script.h"
#include "world/care/care_template_parts.h"

namespace ZorkTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The zork's values, in one place (its front is local up)

constexpr Vector2 bodySize{12, 15};
constexpr float bodyRadius = 6.2f;
constexpr Vector2 finSize{7, 4.5f};
constexpr float finX = 3.4f, finY = -1;
constexpr float eyeSize = 5;
constexpr Vector3 eyeAt{0, 3.4f, -0.1f};
// Mass and drags: with the push of 1500 at ten units ahead the zork swims at some fifteen units a
// second and turns without spinning.
constexpr float mass = 10, drag = 10, angularDrag = 8;

void BuildZork(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& rigidbody = CareItems::FloatingBody(child, mass, drag, angularDrag);
    child.AddComponent<engine::CircleCollider2D>().setRadius(bodyRadius);
    CareItems::ContainerBox(root, Vector2(bodySize.x + finSize.x, bodySize.y));

    // The fins under the body, one each side; each swings about its own up axis from its root at
    // the body's edge.
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        auto& finObject = engine::GameObject::Create(left ? "LeftFin" : "RightFin", &child.transform());
        finObject.transform().setLocalPosition(Vector3(left ? -finX : finX, finY, 0.02f));
        auto& look =
            CareItems::LookOrSquare(finObject, "Look", left ? "items/zork_fin_left" : "items/zork_fin_right",
                                    finSize, Color::white());
        look.transform().setLocalPosition(Vector3(left ? -finSize.x / 2 : finSize.x / 2, 0, 0));
        look.sortingOrder = 1;
        finObject.AddComponent<ZorkFin>();
    }
    auto& bodyLook = CareItems::LookOrSquare(child, "Body", "items/zork_body", bodySize, Color::white());
    bodyLook.transform().setLocalPosition(Vector3(0, 0, 0.01f));
    bodyLook.sortingOrder = 2;

    EyeScript* eye = nullptr;
    if (engine::GameObject* eyeObject =
            engine::Templates::Instantiate(AmoebaTemplates::Eye, &child.transform())) {
        eyeObject->transform().setLocalPosition(eyeAt);
        eyeObject->transform().setLocalScale(Vector3(eyeSize, eyeSize, 1));
        eyeObject->SetActive(true);
        eye = eyeObject->GetComponent<EyeScript>();
        // Over the body.
        for (engine::Renderer* part : eyeObject->GetComponentsInChildren<engine::Renderer>(true))
            part->sortingOrder = 3;
    }

    ZorkItem& zork = child.AddComponent<ZorkItem>();
    zork.rb = &rigidbody;
    zork.body = &bodyLook;
    zork.masterEye = eye;
}

}  // namespace

void Register() {
    if (!engine::Templates::Has(std::string(ZorkTemplate)))
        engine::Templates::Register(std::string(ZorkTemplate), BuildZork);
}

}  // namespace ZorkTemplates
