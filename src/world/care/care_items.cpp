/*
 * Stores the start-up recipes for eggs, nests, beds and nest material: behaviour classes go into
 * the catalogue, and builder functions are kept under template names. A builder receives a root
 * object, has ItemChild put the item's object under it, gives the root the collider that stands
 * for the container, and gives the child the body, colliders and pictures the item needs. It then
 * hands the item component the addresses of the parts it works with. Register runs the whole set,
 * so it has to come before anything is made from these names.
 */
#include "world/care/care_items.h"

#include <string>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/amoeba_nest_item.h"
#include "world/care/bed_item.h"
#include "world/care/bird_nest_item.h"
#include "world/care/build_nest_behavior.h"
#include "world/care/care_for_egg_behavior.h"
#include "world/care/care_template_parts.h"
#include "world/care/egg_cracked_item.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/care/food_templates.h"
#include "world/care/lay_egg_behavior.h"
#include "world/care/move_egg_to_nest_behavior.h"
#include "world/care/nest_material_item.h"
#include "world/care/nest_material_unit.h"
#include "world/care/poo_templates.h"
#include "world/care/sleep_on_nest_behavior.h"
#include "world/playground/ball_items.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

namespace CareItems {
namespace {

// The egg's solid: a spheroid of the egg picture's outline (0.34 by 0.44 of the picture's square,
// just inside its rim) and as deep as it is wide. The picture is laid on from the front, so at
// rest the egg looks as drawn, and since every point of the solid takes a colour from inside the
// drawn shell, a rolled egg keeps a whole egg's outline instead of turning a flat picture edge-on.
std::shared_ptr<engine::Mesh> EggSolid() {
    // Built on the first call and then shared by every egg, so a change to this mesh would show on
    // all of them.
    static std::shared_ptr<engine::Mesh> mesh = BallTemplates::FrontFacedSpheroid(0.34f, 0.44f);
    return mesh;
}
// The egg's solid drawn with a texture that the item sets later (the egg's own surface).
engine::MeshRenderer& TexturedEgg(engine::GameObject& object) {
    object.AddComponent<engine::MeshFilter>().sharedMesh = EggSolid();
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    // The mesh is shared but the material is created per call, so one egg can show the dirty
    // texture while another shows the clean one.
    renderer.setSharedMaterial(engine::Material::Create("Unlit/Texture"));
    return renderer;
}

// The nest and the loose nest material both take this list, and RegisterUnits registers a builder
// under the same names. A new kind has to be added in both places.
const std::vector<std::string>& UnitKinds() {
    static const std::vector<std::string> kinds{std::string(UnitTwig), std::string(UnitLeaf),
                                                std::string(UnitPebble)};
    return kinds;
}

// The collider sits on the unit's root while SpriteOn scales only a child, so the two sizes are
// independent. Each collider is a little narrower than its picture: 1.2 under 1.5 for the twig, 4
// (twice the radius) under 4.2 for the leaf, 3 under 3.4 for the pebble.
void RegisterUnits() {
    // A long twig (a box only along its length), a round leaf and a nearly square pebble.
    NestMaterialUnits::Register(std::string(UnitTwig), [](engine::GameObject& root) {
        root.AddComponent<engine::BoxCollider2D>().setSize(engine::Vector2(1.2f, 6.0f));
        SpriteOn(root, "items/nestunit_twig", 1.5f);
    });
    NestMaterialUnits::Register(std::string(UnitLeaf), [](engine::GameObject& root) {
        root.AddComponent<engine::CircleCollider2D>().setRadius(2.0f);
        SpriteOn(root, "items/nestunit_leaf", 4.2f);
    });
    NestMaterialUnits::Register(std::string(UnitPebble), [](engine::GameObject& root) {
        root.AddComponent<engine::BoxCollider2D>().setSize(engine::Vector2(3.0f, 3.2f));
        SpriteOn(root, "items/nestunit_pebble", 3.4f);
    });
}

}  // namespace

// The catalogue names are not the class names: CareForEggBehavior, for one, goes in as "Care Egg".
void RegisterBehaviors() {
    BehaviorCatalogue::Register<SleepOnNestBehavior>("Sleep On Nest");
    BehaviorCatalogue::Register<BuildNestBehavior>("Build Nest");
    BehaviorCatalogue::Register<LayEggBehavior>("Lay Egg");
    BehaviorCatalogue::Register<CareForEggBehavior>("Care Egg");
    BehaviorCatalogue::Register<MoveEggToNestBehavior>("Move Egg To Nest");
}

void RegisterTemplates() {
    RegisterUnits();
    engine::Templates::Register(std::string(BedTemplate), [](engine::GameObject& root) {
        // This call also adds the PlaygroundItemContainer to the root, which the last statement of
        // this builder fetches back, so it has to stay ahead of it.
        engine::GameObject& child = ItemChild(root);
        auto& bed = child.AddComponent<BedItem>();
        auto& ring = engine::GameObject::Create("SelectionRing", &child.transform());
        // The renderer sits on the ring object itself, without the scaled child that SpriteOn
        // would make, so the ring's size follows from its own transform.
        auto& ringLook = ring.AddComponent<engine::SpriteRenderer>();
        ringLook.sprite = Art("items/bed_ring");
        bed.selectionMeshRenderer = &ringLook;
        // The container's own circle, by which edit mode touches, drags and measures the bed. Only
        // touched, on a layer no amoeba feels and that keeps no item off: the amoeba lies inside it.
        // The bed switches it on in edit mode alone.
        root.setLayer(GlobalLayers::PlaygroundItemNotAllAmoebasLayer());
        bed.containerCollider = &root.AddComponent<engine::CircleCollider2D>();
        bed.containerCollider->setRadius(5);
        bed.containerCollider->setIsTrigger(true);
        bed.containerCollider->setEnabled(false);
        // A bed carries its amoeba: it never leaves the enclosure for the edit bar.
        root.GetComponent<PlaygroundItemContainer>()->removable = false;
    });
    engine::Templates::Register(std::string(AmoebaNestTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = ItemChild(root);
        ContainerBox(root, {26, 26});
        child.setTag(GlobalTags::PlaygroundItem);
        // A kinematic body is not moved by forces or collisions, so amoebas cannot push the nest
        // away. Mass 5 and drag 10 matter only if the body is later made dynamic.
        FloatingBody(child, 5, 10).setBodyType(engine::RigidbodyType2D::Kinematic);
        child.AddComponent<engine::CircleCollider2D>().setRadius(12);
        SpriteOn(child, "items/amoebanest", 26);
        auto& nest = child.AddComponent<AmoebaNestItem>();
        // Filled in once AddComponent has returned, so the item's constructor cannot read these
        // fields yet.
        nest.materialUnits = UnitKinds();
        nest.makeMainColliderTrigger = true;
    });
    engine::Templates::Register(std::string(NestMaterialTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = ItemChild(root);
        ContainerBox(root, {8, 8});
        child.setTag(GlobalTags::PlaygroundItem);
        FloatingBody(child, 1, 2);
        engine::SpringJoint2DDef def;
        // A damping ratio of 1 is critical damping: the piece is drawn to its target without
        // swinging past it. The frequency sets how stiff the pull is.
        def.frequency = 5;
        def.dampingRatio = 1;
        child.AddComponent<engine::SpringJoint2D>(def);
        auto& piece = child.AddComponent<NestMaterialItem>();
        piece.materialUnits = UnitKinds();
    });
    engine::Templates::Register(std::string(BirdNestTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = ItemChild(root);
        ContainerBox(root, {13, 13});
        child.setTag(GlobalTags::PlaygroundItem);
        FloatingBody(child, 5, 10).setBodyType(engine::RigidbodyType2D::Kinematic);
        auto& nest = child.AddComponent<BirdNestItem>();
        nest.mainCollider = &child.AddComponent<engine::CircleCollider2D>();
        nest.mainCollider->setRadius(6);
        // Both pictures come through Art, which makes them one unit wide, so either one put into
        // nestRenderer is drawn 13 units wide by the child's scale.
        nest.defaultNestSprite = Art("items/birdnest");
        nest.alternateNestSprite = Art("items/birdnest_alt");
        nest.nestRenderer = &SpriteOn(child, "items/birdnest", 13);
        nest.birdPrefabs = {"bird_general"};
    });
}

void RegisterEggTemplates() {
    engine::Templates::Register(std::string(EggTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = ItemChild(root);
        ContainerBox(root, {5, 5});
        child.setTag(GlobalTags::PlaygroundItem);
        FloatingBody(child, 1, 2);
        child.AddComponent<engine::CircleCollider2D>().setRadius(2.5f);
        auto& ball = engine::GameObject::Create("Ball", &child.transform());
        // Only the Ball is scaled, not the item's object. The collider on the item keeps its
        // radius of 2.5, which fills the 5 by 5 container box; scaling the item instead would blow
        // the circle up to 12.5.
        ball.transform().setLocalScale(engine::Vector3(5, 5, 5));
        auto& egg = child.AddComponent<EggItem>();
        egg.ballRenderer = &TexturedEgg(ball);
        // Both fields refer to the same renderer, so a texture set through one also shows through
        // the other.
        egg.meshRenderer = egg.ballRenderer;
        egg.eggTexture = Art("items/egg_clean");
        egg.dirtyTexture = Art("items/egg_dirty");
        egg.crackClip = Sound("items/egg_crack");
        egg.layClip = Sound("items/egg_lay");
    });
    engine::Templates::Register(std::string(EggNestTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = ItemChild(root);
        ContainerBox(root, {17, 17});
        child.setTag(GlobalTags::PlaygroundItem);
        FloatingBody(child, 5, 10).setBodyType(engine::RigidbodyType2D::Kinematic);
        auto& nest = child.AddComponent<EggNestItem>();
        nest.circleCollider = &child.AddComponent<engine::CircleCollider2D>();
        nest.circleCollider->setRadius(8);
        // Amoebas lie on the nest to sleep: it is only touched, never pushed against.
        nest.circleCollider->setIsTrigger(true);
        SpriteOn(child, "items/eggnest", 17);
        nest.lightOnAudio = Sound("items/lamp_on");
        nest.lightOffAudio = Sound("items/lamp_off");
        // No local position is set, so the egg's place is the centre of the nest.
        auto& spot = engine::GameObject::Create("EggPosition", &child.transform());
        nest.eggPositionCollider = &spot.AddComponent<engine::CircleCollider2D>();
        nest.eggPositionCollider->setRadius(1.5f);
        nest.eggPositionCollider->setIsTrigger(true);
        auto& lamp = engine::GameObject::Create("Lamp", &child.transform());
        // Seven units above the centre, the lamp's circle spans heights 5.5 to 8.5 and so
        // straddles the rim of the nest's own circle of radius 8. The negative depth brings it in
        // front of the nest picture.
        lamp.transform().setLocalPosition(engine::Vector3(0, 7, -0.1f));
        nest.lampCollider = &lamp.AddComponent<engine::CircleCollider2D>();
        nest.lampCollider->setRadius(1.5f);
        nest.lampCollider->setIsTrigger(true);
        // Both lamp pictures are made and nothing here hides either; the nest gets both objects so
        // that it can switch between them.
        auto& on = engine::GameObject::Create("LampOn", &lamp.transform());
        SpriteOn(on, "items/eggnest_lamp_on", 3);
        nest.lampOn = &on;
        auto& off = engine::GameObject::Create("LampOff", &lamp.transform());
        SpriteOn(off, "items/eggnest_lamp_off", 3);
        nest.lampOff = &off;
        auto& glow = engine::GameObject::Create("Glow", &lamp.transform());
        auto& light = glow.AddComponent<engine::ParticleSystem>();
        // A slow warm halo: a few big soft particles that stay put and fade.
        light.startSpeed = 0;
        // Two particles a second living 1.5 seconds give about three at a time, so the cap of 4
        // does not cut the halo short. Each grows from 9 to 11.7 units.
        light.startLifetime = 1.5f;
        light.startSize = 9;
        light.rateOverTime = 2;
        light.maxParticles = 4;
        light.endSizeMultiplier = 1.3f;
        light.startColor = engine::Color(1, 0.9f, 0.5f, 0.35f);
        // Without the art there is no texture to read, so the particle system keeps the material
        // it came with.
        if (std::shared_ptr<engine::Sprite> halo = Art("items/eggnest_glow")) {
            auto material = engine::Material::Create("Unlit/Texture");
            material->setMainTexture(halo->texture());
            light.setSharedMaterial(material);
        }
        nest.lightSystem = &light;
        auto& canvas = engine::GameObject::Create("HelpCanvas", &child.transform());
        canvas.transform().setLocalPosition(engine::Vector3(0, 14, -0.2f));
        SpriteOn(canvas, "items/eggnest_help", 10);
        nest.helpCanvas = &canvas;
        // The card is the control that opens the egg's details (or the laying details without an
        // egg): a press anywhere on it, its top bar says so. The nest answers its button.
        auto& controls = engine::GameObject::Create("Controls", &canvas.transform());
        controls.AddComponent<engine::ui::Canvas>().setRenderMode(engine::ui::RenderMode::WorldSpace);
        auto& controlsRect = engine::ui::RectTransform::Of(controls);
        // At the scale of 10/160 set below, 160 by 112 canvas units become 10 by 7 world units.
        // The width matches the help picture's 10, so a change to one needs the same change to the
        // other.
        controlsRect.setSizeDelta({160, 112});
        controls.transform().setLocalPosition(engine::Vector3(0, 0, -0.05f));
        controls.transform().setLocalScale(engine::Vector3(10.0f / 160.0f, 10.0f / 160.0f, 1));
        auto& card = engine::ui::FillChild(controls, "Card");
        // With zero alpha the image lets the help picture show through, yet it still gives the
        // button an area to be pressed on.
        card.AddComponent<engine::ui::Image>().setColor(engine::Color(1, 1, 1, 0));
        card.AddComponent<engine::ui::Button>();
        engine::ui::AddLabel(engine::ui::Child(card, "Label", {0.1f, 0.6f}, {0.9f, 0.8f}), "Details",
                             {.size = 16, .color = engine::Color(0.1f, 0.2f, 0.4f, 1)});
    });
    engine::Templates::Register(std::string(EggCrackedTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = ItemChild(root);
        ContainerBox(root, {6, 6});
        child.setTag(GlobalTags::PlaygroundItem);
        FloatingBody(child, 0.3f, 2);
        auto& half = child.AddComponent<EggCrackedItem>();
        // One pass for each half of the shell; they differ only in name, picture and the field
        // that receives their transform.
        for (const bool top : {true, false}) {
            auto& shape = engine::GameObject::Create(top ? "Top" : "Bottom", &child.transform());
            shape.transform().setLocalScale(engine::Vector3(5, 5, 5));
            auto& collider = shape.AddComponent<engine::CircleCollider2D>();
            // The shape is scaled by 5, so this radius works out at 2.5, the same as the whole
            // egg's. The picture's 1.4 is scaled likewise and comes to 7 units.
            collider.setRadius(0.5f);
            auto& look = engine::GameObject::Create("Look", &shape.transform());
            SpriteOn(look, top ? "items/eggshell_top" : "items/eggshell_bottom", 1.4f);
            (top ? half.crackedTop : half.crackedBottom) = &shape.transform();
        }
        // An object without picture or collider: only its transform is used, starting at the
        // item's origin.
        auto& marker = engine::GameObject::Create("Marker", &child.transform());
        half.marker = &marker.transform();
    });
}

void Register() {
    // The pool's factory makes the item alone and does not run the EggCrackedTemplate builder. The
    // explicit conversion makes the lambda return a pointer to the base class.
    TransientPlaygroundItems::SetPoolKind(
        "EggCrackedItem", [] { return std::unique_ptr<PlaygroundItem>(std::make_unique<EggCrackedItem>()); });
    FoodTemplates::Register();
    RegisterBehaviors();
    RegisterEggTemplates();
    RegisterTemplates();
    RegisterCleaningItems();
    PooTemplates::Register();
}

}  // namespace CareItems
