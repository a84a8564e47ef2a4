/*
 * Builds the fish aquarium out of engine parts and registers it. Register hands BuildAquarium to
 * the engine's templates; when the template is built, the tank, water and feeder colliders are
 * made first, then the item is wired to them and to its sprites, sounds and skins, and last the
 * fish are built, with a pointer to the water collider they swim in. Positions are relative to the
 * item child, so the parts move together with it. Where a picture is absent, Look puts a plain
 * coloured square in its place.
 */
#include "activities/toys/aquarium/aquarium/aquarium_templates.h"

#include <string>

#include "activities/toys/aquarium/aquarium/aquarium_behavior.h"
#include "activities/toys/aquarium/aquarium/fish_aquarium_item.h"
#include "activities/toys/aquarium/aquarium/pet_fish.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/care/care_template_parts.h"

namespace AquariumTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The aquarium's values, in one place (world units; depths grow away from the camera)

constexpr Vector2 tankSize{60, 40};
// The water leaves a rim of 2.5 units inside the tank: (60 - 55) / 2 at the sides, (40 - 35) / 2
// above and below.
constexpr Vector2 waterSize{55, 35};
constexpr Vector2 feederSize{8, 10};
// x is -30 - 4 = -34, so the feeder covers -38 to -30 and meets the tank's left edge without
// overlapping it. FishAquariumItem takes the item's left as the way out of the feeder, so another
// side would need changes there too.
constexpr Vector3 feederAt{-tankSize.x / 2 - feederSize.x / 2, 8, 0.1f};
// From the camera backwards: border 0.1, fish 0.2, water 0.3, tank 0.35. Fish with a depth above
// waterZ would vanish behind the water.
constexpr float waterZ = 0.3f, fishZ = 0.2f, borderZ = 0.1f;
constexpr float fishRadius = 1.8f;
constexpr float fishLength = 5.0f;
// Where the fish start, in the water.
constexpr Vector2 fishStarts[fishCount] = {{-16, 8}, {-6, -8}, {8, 5}, {18, -6}, {-10, -3}, {14, 10}};

engine::SpriteRenderer& Look(engine::GameObject& parent, std::string_view art, Vector2 size, Vector3 at,
                             const char* name, Color fallback) {
    // The art is drawn to the part's proportions and SpriteOn sizes it by its width; the plain
    // stand-in square is stretched to them.
    auto& look = CareItems::SpriteOn(parent, art, size.x, name);
    look.transform().setLocalPosition(at);
    if (!look.sprite) {
        look.transform().setLocalScale(Vector3(size.x, size.y, 1));
        look.sprite = CareItems::PlainSquare();
        look.color = fallback;
    }
    return look;
}

// `index` picks the start position and must be below fishCount. The fish keeps a pointer to
// `water`, which belongs to the same item.
PetFish& BuildFish(engine::GameObject& item, engine::BoxCollider2D& water, int index) {
    auto& root = engine::GameObject::Create("Fish", &item.transform());
    root.setLayer(engine::Layers::NameToLayer(GlobalLayers::Inert));
    root.transform().setLocalPosition(Vector3(fishStarts[index], fishZ));
    CareItems::FloatingBody(root, 5, 8, 20);
    // The fish swims through everything: its circle only measures it.
    auto& circle = root.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(fishRadius);
    circle.setIsTrigger(true);
    auto& fish = root.AddComponent<PetFish>();
    // The body comes to 5 by 3.125 units. Tail and fins lie 0.004 to 0.005 deeper, just behind the
    // body but still well in front of the water.
    fish.mainBody = &Look(root, "items/fish_body", Vector2(fishLength, fishLength * 0.625f), Vector3(0, 0, 0),
                          "Body", Color::white());
    fish.tailFin = &Look(root, "items/fish_tail", Vector2(1.6f, 2.0f), Vector3(-2.6f, 0, 0.005f), "Tail",
                         Color::white());
    fish.leftFin = &Look(root, "items/fish_fin", Vector2(1.4f, 0.9f), Vector3(0.2f, 1.2f, 0.004f), "LeftFin",
                         Color::white());
    fish.rightFin = &Look(root, "items/fish_fin", Vector2(1.4f, 0.9f), Vector3(0.2f, -1.2f, 0.004f),
                          "RightFin", Color::white());
    fish.eyeTemplate = std::string(AmoebaTemplates::Eye);
    fish.swimmableCollider = &water;
    return fish;
}

void BuildAquarium(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 200, 10);
    // A kinematic body is not moved by forces or collisions, so pellets and amoebas can push
    // against the tank without shifting it.
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    // The box is centred on the item, so the feeder's 8 units count on both sides: 2 * (30 + 8) =
    // 76 wide, 40 high.
    CareItems::ContainerBox(root, Vector2(2 * (tankSize.x / 2 + feederSize.x), tankSize.y));
    auto& tank = child.AddComponent<engine::BoxCollider2D>();
    tank.setSize(tankSize);

    auto& waterObject = engine::GameObject::Create("Water", &child.transform());
    auto& water = waterObject.AddComponent<engine::BoxCollider2D>();
    water.setSize(waterSize);
    // Water and feeder are triggers that mark areas without blocking anything; the solid shape is
    // the tank's box.
    water.setIsTrigger(true);

    auto& feederObject = engine::GameObject::Create("Feeder", &child.transform());
    feederObject.transform().setLocalPosition(feederAt);
    auto& feederBox = feederObject.AddComponent<engine::BoxCollider2D>();
    feederBox.setSize(feederSize);
    feederBox.setIsTrigger(true);

    Look(child, "items/aquarium_tank", tankSize, Vector3(0, 0, waterZ + 0.05f), "Tank",
         Color(0.8f, 0.9f, 0.95f, 1));
    Look(child, "items/aquarium_water", waterSize, Vector3(0, 0, waterZ), "WaterLook",
         Color(0.25f, 0.55f, 0.8f, 1));
    auto& border = Look(child, "items/aquarium_border", tankSize, Vector3(0, 0, borderZ), "Border",
                        Color(0.22f, 0.30f, 0.38f, 0.0f));
    Look(feederObject, "items/aquarium_feeder", feederSize, Vector3(0, 0, 0), "FeederLook",
         Color(0.95f, 0.58f, 0.22f, 1));

    auto& aquarium = child.AddComponent<FishAquariumItem>();
    aquarium.rb = &body;
    aquarium.fullCollider = &tank;
    aquarium.swimmableCollider = &water;
    aquarium.aquariumBorder = &border;
    aquarium.feeder = &feederBox;
    aquarium.feederPressAudio = CareItems::Sound("items/aquarium_feeder");
    aquarium.foodDropAudio = CareItems::Sound("items/aquarium_drop");
    for (int i = 0; i < fishSkinCount; ++i) {
        auto skin = CareItems::Art("items/fish_skin_" + std::to_string(i));
        // A missing picture still takes up its entry, so a saved skin number from 0 to 5 stays a
        // valid index.
        aquarium.fishSkins.push_back(skin ? skin : CareItems::PlainSquare());
    }
    for (int i = 0; i < fishCount; ++i) {
        PetFish& fish = BuildFish(child, water, i);
        aquarium.petFish.emplace_back(&fish);
        // With six fish and two babies, indexes 4 and 5 are the babies. They are in petFish as
        // well, so saved looks cover them before they are born.
        if (i >= fishCount - babyFishCount) aquarium.babyFish.emplace_back(&fish);
    }
}

}  // namespace

void Register() {
    if (!engine::Templates::Has(std::string(FishAquariumTemplate)))
        engine::Templates::Register(std::string(FishAquariumTemplate), BuildAquarium);
    BehaviorCatalogue::Add<AquariumBehavior>(360, "Aquarium", {BehaviorManager::BehaviorTypes::playing});
}

}  // namespace AquariumTemplates
