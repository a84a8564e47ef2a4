#include "activities/toys/activity/activity_toy_templates.h"

#include <cstdio>
#include <memory>
#include <string>

#include "activities/toys/activity/piano/piano_behavior.h"
#include "activities/toys/activity/piano/piano_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/care_template_parts.h"

namespace ActivityToyTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// A plain white square one unit wide, for parts whose art is missing (tests run without assets).
const std::shared_ptr<engine::Sprite>& WhiteSquare() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        auto texture = engine::Texture2D::Create(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color::white());
        texture->Apply(false);
        return engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4);
    }();
    return sprite;
}

std::shared_ptr<engine::Sprite> ArtOrSquare(std::string_view name) {
    auto art = CareItems::Art(name);
    return art ? art : WhiteSquare();
}

// ---- The piano's values, in one place

constexpr float pianoWidth = 64, pianoHeight = 34;
constexpr Vector2 keyAreaSize{60, 16};
constexpr float keyAreaY = -pianoHeight / 2 + 2 + keyAreaSize.y / 2;

void BuildPiano(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 20, 10);
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    root.setLayer(engine::Layers::NameToLayer(GlobalLayers::PlacementItem));
    auto& placementBox = root.AddComponent<engine::BoxCollider2D>();
    placementBox.setSize(Vector2(pianoWidth, pianoHeight));
    placementBox.setIsTrigger(true);
    // The amoebas crawl up to the keys and push them with their heads: the piano pushes nobody.
    auto& cabinet = child.AddComponent<engine::BoxCollider2D>();
    cabinet.setSize(Vector2(pianoWidth, pianoHeight));
    cabinet.setIsTrigger(true);
    auto& look = CareItems::SpriteOn(child, "items/piano_body", pianoWidth, "Body");
    look.transform().setLocalScale(Vector3(pianoWidth, pianoHeight, 1));
    look.transform().setLocalPosition(Vector3(0, 0, 0.01f));
    if (!look.sprite) {
        look.sprite = WhiteSquare();
        look.color = Color(0.45f, 0.25f, 0.15f, 1);
    }

    auto& piano = child.AddComponent<PianoItem>();
    piano.rb = &body;
    piano.firstKey = PianoItem::Keys::C;
    piano.numberOfWhiteKeys = pianoWhiteKeys;
    for (int key = 0; key < pianoKeyCount; ++key) {
        char name[32];
        std::snprintf(name, sizeof name, "items/piano_key_%02d", key);
        piano.audio.push_back(CareItems::Sound(name));
    }

    auto& area = engine::GameObject::Create("Keys", &child.transform());
    area.transform().setLocalPosition(Vector3(0, keyAreaY, 0));
    auto& areaBox = area.AddComponent<engine::BoxCollider2D>();
    areaBox.setSize(keyAreaSize);
    areaBox.setIsTrigger(true);
    areaBox.setEnabled(false);
    piano.keyArea = &areaBox;

    auto& key = engine::GameObject::Create("KeyTemplate", &child.transform());
    auto& keyLook = key.AddComponent<engine::SpriteRenderer>();
    keyLook.sprite = ArtOrSquare("items/piano_key");
    keyLook.sortingOrder = 1;
    key.SetActive(false);
    piano.keyTemplate = &key;
}

}  // namespace

void Register() {
    if (!engine::Templates::Has(std::string(PianoTemplate)))
        engine::Templates::Register(std::string(PianoTemplate), BuildPiano);
    BehaviorCatalogue::Register<PianoBehavior>("Piano");
}

}  // namespace ActivityToyTemplates
