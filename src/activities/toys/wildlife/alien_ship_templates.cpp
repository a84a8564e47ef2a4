/*
 * Builds the alien ship's template in code and registers it under the name that VisitingAlienShip
 * declares. The root carries the physics body, sound, touch handling and AlienShipItem; hull,
 * head, dome, shadow and engine nozzles are its children, with lamps and tentacles under the hull.
 * The builder then hands the item pointers to the parts it moves or plays, along with its gift
 * lists. Register also fills two playground hooks, through which the gift's picture and text can
 * be had from a plain component.
 */
#include "activities/toys/wildlife/alien_ship_templates.h"

#include <cmath>
#include <memory>
#include <string>

#include "activities/toys/wildlife/alien_ship_item.h"
#include "activities/toys/wildlife/alien_ship_parts.h"
#include "base/shell/input/touch_handler.h"
#include "base/shell/managers/audio_source_processor.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "world/care/care_template_parts.h"
#include "world/playground/playground_links.h"

namespace AlienShipTemplates {
namespace {

using engine::Color;
using engine::Vector3;

// ---- The ship's values, in one place

// The saucer seen from above, its forward (local up) towards the top of its picture.
constexpr float saucerWidth = 30;
constexpr float domeWidth = 14;
constexpr float headWidth = 9;
// Half the saucer's width, so the circle just reaches the rim of the hull.
constexpr float touchRadius = 15;
// In front of the items and the amoebas (a more negative z is nearer); the shadow lies on the floor.
constexpr float flyingDepth = -30;
// Relative to the root: with the ship at z −30 the shadow comes to z −2, shifted right and down in
// the picture.
constexpr Vector3 shadowOffset{3.5f, -4.5f, 28.0f};
// The body: with the thrust of 80,000 it cruises at about thrust / (mass × drag) = 25 units a second.
constexpr float mass = 1600;
constexpr float drag = 2;
constexpr float angularDrag = 3;
constexpr float humVolume = 0.6f;

// The toys the ship may give. AlienShipItem weights its draw by price, so adding a costly one
// lowers the chance of all the others.
const char* const awardToys[] = {"item_ball",         "item_plainball", "item_snail",
                                 "item_zork",         "item_boombox",   "item_bobblehead",
                                 "item_bubbleblower", "item_pachinko",  "item_rotatingcube"};
const char* const awardFood[] = {"item_foodapple", "item_foodcookie", "item_foodhotdog", "item_foodnugget",
                                 "item_foodpizza"};

// At 30 puffs a second living 0.45 seconds, about 14 are alive at once, well below the cap of 40,
// and each travels about 8 units. Simulating in world space leaves the puffs behind as the ship
// moves on. Playing is left to the ship, so the plume doesn't start by itself.
engine::ParticleSystem& Plume(engine::GameObject& root, const char* name, float x) {
    auto& nozzle = engine::GameObject::Create(name, &root.transform());
    nozzle.transform().setLocalPosition(Vector3(x, -saucerWidth * 0.4f, 0.05f));
    // Emitting along its up, turned to blow backwards.
    nozzle.transform().setLocalEulerAngles(Vector3(0, 0, 180));
    auto& plume = nozzle.AddComponent<engine::ParticleSystem>();
    plume.looping = true;
    plume.playOnAwake = false;
    plume.rateOverTime = 30;
    plume.startSpeed = 18;
    plume.startLifetime = 0.45f;
    plume.startSize = 4;
    plume.shapeArc = 20;
    plume.maxParticles = 40;
    plume.endSizeMultiplier = 0.3f;
    plume.startColor = Color(1.0f, 0.75f, 0.3f, 0.9f);
    plume.simulationSpace = engine::ParticleSimulationSpace::World;
    // Without the picture the plume keeps the particle system's own material.
    if (std::shared_ptr<engine::Sprite> puff = CareItems::Art("visitors/alienship_plume")) {
        auto material = engine::Material::Create("Unlit/Texture");
        material->setMainTexture(puff->texture());
        plume.setSharedMaterial(material);
    }
    return plume;
}

// The lights around the rim, in resting colours of warm white and pale gold.
constexpr int numLights = 8;
constexpr float lightWidth = 3.2f;
// 12.3 units; with half a lamp's width added it reaches 13.9, still inside the hull's radius of
// 15.
constexpr float lightRing = saucerWidth * 0.41f;
// The tentacles hang from the back of the hull: two pairs, each a tentacle with a child joined at
// its root and drawn in the same line.
constexpr float tentacleWidth = 0.9f;
const Color tentacleColor(0.35f, 0.75f, 0.35f, 1);

void Lights(engine::GameObject& body) {
    for (int k = 0; k < numLights; ++k) {
        // The half step puts the lamps at 22.5, 67.5 degrees and so on, evenly on both sides of
        // the ship's axis with none on it.
        const float a = (float(k) + 0.5f) * 6.2831853f / float(numLights);
        auto& lamp = engine::GameObject::Create("Light", &body.transform());
        lamp.transform().setLocalPosition(Vector3(lightRing * std::cos(a), lightRing * std::sin(a), -0.05f));
        auto& look = CareItems::SpriteOn(lamp, "visitors/alienship_light", lightWidth, "Look");
        look.sortingOrder = 43;
        if (!look.sprite) look.sprite = CareItems::PlainSquare();
        look.color = k % 2 == 0 ? Color(1, 0.97f, 0.9f, 1) : Color(1, 0.88f, 0.55f, 1);
        // Added after the colour is set, and on the sprite's own object: the light looks for its
        // sprite there in Awake and takes the colour it finds as the one to fade back to.
        look.gameObject().AddComponent<AlienShipLight>();
    }
}

AlienTentacle& Tentacle(engine::GameObject& body, const char* name, float x, float turn, bool drawn) {
    auto& object = engine::GameObject::Create(name, &body.transform());
    object.transform().setLocalPosition(Vector3(x, -saucerWidth * 0.3f, 0.1f));
    // Its own left runs backwards from the hull (a turn of 90 degrees), spread a little sideways.
    object.transform().setLocalEulerAngles(Vector3(0, 0, 90 + turn));
    // A child tentacle gets no line of its own, as its parent draws its points.
    if (drawn) {
        auto& line = object.AddComponent<engine::LineRenderer>();
        line.setSharedMaterial(engine::Material::Create("Unlit/Color"));
        // CreateLine supplies points in the tentacle's own space, so the line must not read them
        // as world positions.
        line.useWorldSpace = false;
        line.startWidth = tentacleWidth;
        line.endWidth = tentacleWidth;
        line.setStartColor(tentacleColor);
        line.setEndColor(tentacleColor);
        line.sortingOrder = 39;
    }
    auto& tentacle = object.AddComponent<AlienTentacle>();
    // Joint positions are kept in the saucer's space, so the tentacles turn and travel with the
    // hull, and their sway comes from the random swing of the first joint.
    tentacle.frameOfReference = &body.transform();
    return tentacle;
}

// Both tentacles of a pair need the same x, since their roots meet in the middle of one line; a
// gap would show as a straight stroke. On the left side the child's turn of −25 leans it outwards,
// while the parent's 10 leans it inwards; the right side mirrors this.
void Tentacles(engine::GameObject& body) {
    for (int side = 0; side < 2; ++side) {
        const float x = (side == 0 ? -1.0f : 1.0f) * saucerWidth * 0.15f;
        AlienTentacle& child = Tentacle(body, "TentacleChild", x, side == 0 ? -25.0f : 25.0f, false);
        AlienTentacle& parent = Tentacle(body, "Tentacle", x, side == 0 ? 10.0f : -10.0f, true);
        parent.attachedChildTentacle = &child;
    }
}

void BuildAlienShip(engine::GameObject& root) {
    root.transform().setLocalPosition(Vector3(0, 0, flyingDepth));
    // A negative result means the project has no such layer, and the objects then keep their
    // default one.
    const int layer = engine::Layers::NameToLayer("Ignore Raycast");
    if (layer >= 0) root.setLayer(layer);
    root.AddComponent<engine::Rigidbody2D>(
        engine::Rigidbody2DDef{.mass = mass, .drag = drag, .angularDrag = angularDrag, .gravityScale = 0});

    // The touch area first among the children: its size is how far outside the walls the visit
    // starts and ends.
    auto& body = engine::GameObject::Create("Saucer", &root.transform());
    if (layer >= 0) body.setLayer(layer);
    auto& touchArea = body.AddComponent<engine::CircleCollider2D>();
    touchArea.setRadius(touchRadius);
    // As a trigger the circle reports contacts without pushing what it flies over.
    touchArea.setIsTrigger(true);
    auto& saucer = CareItems::SpriteOn(body, "visitors/alienship_saucer", saucerWidth, "Look");
    // The sorting orders stack the ship from the back: tentacles 39, hull 40, head 41, dome 42,
    // lamps 43. The small z offsets follow the same idea, with more negative being nearer. The
    // flat colour is for the plain square alone; a loaded picture keeps its own colours.
    saucer.sortingOrder = 40;
    if (!saucer.sprite) {
        saucer.sprite = CareItems::PlainSquare();
        saucer.color = Color(0.55f, 0.58f, 0.66f, 1);
    }

    Lights(body);
    Tentacles(body);

    // A child of the root and not of the hull, so that the ship can shift and turn the pilot's
    // head by itself.
    auto& head = engine::GameObject::Create("Head", &root.transform());
    head.transform().setLocalPosition(Vector3(0, 0, -0.1f));
    auto& face = CareItems::SpriteOn(head, "visitors/alienship_head", headWidth, "Look");
    face.sortingOrder = 41;
    if (!face.sprite) {
        face.sprite = CareItems::PlainSquare();
        face.color = Color(0.45f, 0.85f, 0.4f, 1);
    }
    auto& domeObject = engine::GameObject::Create("Dome", &root.transform());
    domeObject.transform().setLocalPosition(Vector3(0, 0, -0.2f));
    auto& dome = CareItems::SpriteOn(domeObject, "visitors/alienship_dome", domeWidth, "Look");
    dome.sortingOrder = 42;
    if (!dome.sprite) {
        dome.sprite = CareItems::PlainSquare();
        // Mostly transparent, so the head below still shows through the plain square.
        dome.color = Color(0.65f, 0.9f, 1, 0.4f);
    }

    auto& shadowObject = engine::GameObject::Create("Shadow", &root.transform());
    shadowObject.transform().setLocalPosition(shadowOffset);
    auto& shadow = CareItems::SpriteOn(shadowObject, "visitors/alienship_shadow", saucerWidth, "Look");
    if (!shadow.sprite) {
        shadow.sprite = CareItems::PlainSquare();
        shadow.color = Color(0, 0, 0, 0.25f);
    }

    engine::ParticleSystem& left = Plume(root, "LeftEngine", -saucerWidth * 0.22f);
    engine::ParticleSystem& right = Plume(root, "RightEngine", saucerWidth * 0.22f);

    auto& source = root.AddComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    source.setLoop(true);
    source.setVolume(humVolume);
    source.setClip(CareItems::Sound("visitors/alienship_hum"));
    root.AddComponent<AudioSourceProcessor>();
    root.AddComponent<TouchHandler>();

    // Added last, when the body, audio source and audio processor it works with are already on the
    // root.
    auto& ship = root.AddComponent<AlienShipItem>();
    ship.leftEngine = &left;
    ship.rightEngine = &right;
    ship.alienHead = &head.transform();
    ship.shadow = &shadowObject.transform();
    ship.awardItems.assign(std::begin(awardToys), std::end(awardToys));
    ship.awardFoodItems.assign(std::begin(awardFood), std::end(awardFood));
    ship.coinsAwardSprite = CareItems::Art("visitors/alienship_coins");
    ship.alienAwardClip = CareItems::Sound("visitors/alienship_award");
}

// Gives null for a component that isn't an AlienShipItem; the hooks below then answer with no
// sprite or an empty text.
AlienShipItem* Ship(engine::Component& component) {
    return dynamic_cast<AlienShipItem*>(&component);
}

}  // namespace

// Can be called again: the template is registered once, and the hooks are simply set anew.
void Register() {
    if (!engine::Templates::Has(VisitingAlienShip::TemplateName))
        engine::Templates::Register(VisitingAlienShip::TemplateName, BuildAlienShip);
    PlaygroundLinks::alienGiftSprite = [](engine::Component& ship) -> std::shared_ptr<engine::Sprite> {
        AlienShipItem* alien = Ship(ship);
        return alien ? alien->GetGiftSprite() : nullptr;
    };
    PlaygroundLinks::alienGiftString = [](engine::Component& ship) -> std::string {
        AlienShipItem* alien = Ship(ship);
        return alien ? alien->GetGiftString() : std::string();
    };
}

}  // namespace AlienShipTemplates
