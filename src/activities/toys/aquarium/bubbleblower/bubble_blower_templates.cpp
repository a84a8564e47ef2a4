/*
 * Registers a builder for the blower's item and adds its behaviour to the catalogue. The builder
 * hangs the collider, pictures, sound source and blower component on one child of the root, with
 * the bubble emitter below the fish. The blower is added last and then given references to the
 * parts made before it. A missing picture is replaced by a plain square or left out, and a missing
 * sound leaves the blower silent at that point.
 */
#include "activities/toys/aquarium/bubbleblower/bubble_blower_templates.h"

#include <cstdio>
#include <memory>
#include <string>

#include "activities/toys/aquarium/bubbleblower/bubble_blower_behavior.h"
#include "activities/toys/aquarium/bubbleblower/bubble_blower_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/audio/audio_source.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/care_template_parts.h"

namespace BubbleBlowerTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The blower's values, in one place

constexpr float baseRadius = 7;
constexpr float fishWidth = 12;
// The fish's mouth: the bubbles leave it along the fish's up.
constexpr Vector3 mouthAt{0, 6, -0.2f};

void BuildBubbleBlower(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    CareItems::FloatingBody(child, 5, 5);
    // The box measures 2 * 7 = 14 each way, the diameter of the circle collider, so change both
    // through baseRadius.
    CareItems::ContainerBox(root, Vector2(2 * baseRadius, 2 * baseRadius));
    child.AddComponent<engine::CircleCollider2D>().setRadius(baseRadius);

    auto& shadow = CareItems::SpriteOn(child, "items/bubbleblower_shadow", fishWidth, "Shadow");
    // Down and to the right of the fish. MovePositionOnBar measures the fish's raised z from this
    // shadow's z.
    shadow.transform().setLocalPosition(Vector3(0.6f, -0.6f, 0.02f));
    if (!shadow.sprite) {
        shadow.sprite = CareItems::PlainSquare();
        shadow.color = Color(0, 0, 0, 0.25f);
    }
    auto& fish = CareItems::SpriteOn(child, "items/bubbleblower_fish", fishWidth, "Fish");
    fish.transform().setLocalPosition(Vector3(0, 0, 0.01f));
    fish.sortingOrder = 1;
    if (!fish.sprite) {
        fish.sprite = CareItems::PlainSquare();
        fish.color = Color(1, 0.55f, 0.2f, 1);
    }

    // The emitter rides on the fish, so the bubbles follow its sway; they live in the world.
    auto& mouth = engine::GameObject::Create("Bubbles", &fish.transform());
    // The offset is given in the fish's own scale: 6 / 12 sets the mouth at local y 0.5. The z is
    // passed on undivided.
    mouth.transform().setLocalPosition(Vector3(mouthAt.x / fishWidth, mouthAt.y / fishWidth, mouthAt.z));
    auto& bubbles = mouth.AddComponent<engine::ParticleSystem>();
    bubbles.looping = true;
    // The emitter waits for SetOn to play it.
    bubbles.playOnAwake = false;
    // At 2.5 a second and 7 seconds of life about 17 bubbles are alive at once, well under the
    // maximum of 40, which also sizes the blower's work buffers.
    bubbles.rateOverTime = 2.5f;
    bubbles.startSpeed = 7;
    bubbles.startLifetime = 7;
    bubbles.startSize = 5;
    bubbles.shapeArc = 30;
    bubbles.maxParticles = 40;
    bubbles.endSizeMultiplier = 1.4f;
    bubbles.startColor = Color(0.75f, 0.9f, 1, 0.8f);
    // HandleBubbles compares particle positions directly with touches and heads in world space;
    // with local positions the hits would land in the wrong places.
    bubbles.simulationSpace = engine::ParticleSimulationSpace::World;
    // Without the picture the emitter keeps the material it came with.
    if (std::shared_ptr<engine::Sprite> bubble = CareItems::Art("items/bubbleblower_bubble")) {
        auto material = engine::Material::Create("Unlit/Texture");
        material->setMainTexture(bubble->texture());
        bubbles.setSharedMaterial(material);
    }

    auto& source = child.AddComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);

    auto& blower = child.AddComponent<BubbleBlowerItem>();
    blower.fishTransform = &fish.transform();
    blower.fishShadowTransform = &shadow.transform();
    blower.particleSystem = &bubbles;
    blower.audioSource = &source;
    for (int i = 0; i < popCount; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "items/bubbleblower_pop_%d", i);
        // Missing clips are skipped, so popClips may be shorter than popCount; PlayPopSound picks
        // by the list's real length. The names end in 0 to 2 and must match those in the art file.
        if (auto clip = CareItems::Sound(name)) blower.popClips.push_back(clip);
    }
    blower.onClip = CareItems::Sound("items/bubbleblower_on");
    blower.offClip = CareItems::Sound("items/bubbleblower_off");
}

}  // namespace

void Register() {
    // A template already registered under this name is kept, while the catalogue row is added on
    // each call.
    if (!engine::Templates::Has(std::string(BubbleBlowerTemplate)))
        engine::Templates::Register(std::string(BubbleBlowerTemplate), BuildBubbleBlower);
    BehaviorCatalogue::Add<BubbleBlowerBehavior>(230, "Bubble Blower",
                                                 {BehaviorManager::BehaviorTypes::playing});
}

}  // namespace BubbleBlowerTemplates
