// The soap and the spray bottle: their templates and the bottle play's behaviour row.

#include <memory>
#include <string>

#include "base/shell/constants/global_tags.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/care_items.h"
#include "world/care/care_template_parts.h"
#include "world/care/soap_item.h"
#include "world/care/spray_bottle_behavior.h"
#include "world/care/spray_bottle_item.h"
#include "world/playground/playground_item_container.h"

namespace CareItems {
namespace {

// Shared start of both templates. The root holds only the container box, while body, colliders and
// item script go on this child, so the tag has to sit here as well.
engine::GameObject& TaggedItemChild(engine::GameObject& root) {
    engine::GameObject& child = ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    return child;
}

}  // namespace

// Adds the bottle's behaviour row and both templates. Each lambda receives a root object and fills
// it, so whatever an item needs must be set inside its lambda.
void RegisterCleaningItems() {
    BehaviorCatalogue::Register<SprayBottleBehavior>("Spray Bottle");

    engine::Templates::Register(std::string(SoapTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = TaggedItemChild(root);
        ContainerBox(root, {6, 6});
        FloatingBody(child, 1, 3, 3);
        auto& solid = child.AddComponent<engine::CircleCollider2D>();
        solid.setRadius(2.2f);
        // A slightly larger trigger reports the amoebas the soap rubs against.
        auto& touch = child.AddComponent<engine::CircleCollider2D>();
        // Against the solid radius of 2.2 this leaves a ring 0.4 wide, in local units, where an
        // overlap is noticed without a hard contact.
        touch.setRadius(2.6f);
        touch.setIsTrigger(true);
        auto& soap = child.AddComponent<SoapItem>();
        // The child carries two circle colliders, so the solid one is handed over by name; a
        // lookup by type could not tell them apart.
        soap.mainCollider = &solid;
        SpriteOn(child, "items/soap", 6);
    });

    engine::Templates::Register(std::string(SprayBottleTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = TaggedItemChild(root);
        ContainerBox(root, {10, 8});
        FloatingBody(child, 2, 5, 5);
        auto& collider = child.AddComponent<engine::CircleCollider2D>();
        collider.setRadius(3);
        auto& bottle = child.AddComponent<SprayBottleItem>();
        bottle.bottleCollider = &collider;
        // The bottle's drawing stays upright; the nozzle on its left turns with the item.
        bottle.sprayBody = &SpriteOn(child, "items/spraybottle", 8, "Body").transform();
        SpriteOn(child, "items/spraybottle_nozzle", 3, "Nozzle")
            .transform()
            .setLocalPosition(engine::Vector3(-3.5f, 2, -0.1f));
        // Placed one unit further left than the nozzle sprite, at the same height of 2. As a child
        // of the item it moves and turns with it.
        auto& jet = engine::GameObject::Create("Spray", &child.transform());
        jet.transform().setLocalPosition(engine::Vector3(-4.5f, 2, -0.2f));
        // The emitter's up points along the nozzle (the item's local left).
        jet.transform().setLocalRotation(engine::QuaternionAngleAxis(90, engine::Vector3(0, 0, 1)));
        auto& spray = jet.AddComponent<engine::ParticleSystem>();
        // With no looping, no play on awake and a rate of zero, the system emits nothing on its
        // own; drops have to be requested through the pointer stored in the bottle.
        spray.looping = false;
        spray.playOnAwake = false;
        spray.rateOverTime = 0;
        // At 45 units a second for 0.7 seconds a drop travels about 31.5 units if nothing slows
        // it.
        spray.startSpeed = 45;
        spray.startLifetime = 0.7f;
        spray.startSize = 0.9f;
        spray.shapeArc = 24;
        spray.maxParticles = 400;
        spray.endSizeMultiplier = 0.6f;
        spray.startColor = engine::Color(0.7f, 0.85f, 1, 0.85f);
        // Drops already in the air keep their own course when the bottle is moved or turned.
        spray.simulationSpace = engine::ParticleSimulationSpace::World;
        // A missing picture only skips the material; the rest of the bottle is still built.
        if (std::shared_ptr<engine::Sprite> drop = Art("items/water_drop")) {
            auto material = engine::Material::Create("Unlit/Texture");
            material->setMainTexture(drop->texture());
            spray.setSharedMaterial(material);
        }
        bottle.spraySystem = &spray;
        bottle.sprayClip = Sound("items/spray");
    });
}

}  // namespace CareItems
