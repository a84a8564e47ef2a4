#include "activities/toys/aquarium/microscope/microscope_templates.h"

#include <memory>
#include <string>
#include <vector>

#include "activities/toys/aquarium/microscope/microscope_behavior.h"
#include "activities/toys/aquarium/microscope/microscope_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/audio/audio_source.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/care_template_parts.h"

namespace MicroscopeTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The microscope's values, in one place (world units)
//
// The item stands on its foot, whose centre is the item's own point: an amoeba noses under the
// foot and holds the microscope by it, so the eyepieces sit just below the foot, where the
// amoeba's eyes come to be, and the body rises above it.

constexpr float width = 7, bodyHeight = 11;
// The foot's box is narrower than its picture: a head that noses under the foot lifts the
// microscope when it touches it within the wedge through the box's bottom corners.
constexpr Vector2 baseSize{3, 2.4f};
constexpr float footWidth = 7, footTop = 1.0f;
constexpr float eyePieceWidth = 1.3f, eyeSeparation = 1.5f, eyePieceY = -1.9f;
constexpr float lampWidth = 0.8f;
constexpr Vector3 lampAt{2.4f, -0.1f, -0.004f};
// The look outline leaves the foot and the eyepieces free of the head that holds it.
constexpr float lookOutlineBottom = 2.5f;

engine::SpriteRenderer& Part(engine::GameObject& item, std::string_view art, float partWidth,
                             const char* name, Vector3 at, int order, Color fallback) {
    auto& look = CareItems::SpriteOn(item, art, partWidth, name);
    look.transform().setLocalPosition(at);
    look.sortingOrder = order;
    if (!look.sprite) {
        look.sprite = CareItems::PlainSquare();
        look.color = fallback;
    }
    return look;
}

void BuildMicroscope(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 3, 8);
    const float top = footTop + bodyHeight;
    // The placement box around foot, body and eyepieces.
    auto& container = CareItems::ContainerBox(root, Vector2(width, top + 3));
    container.setOffset(Vector2(0, (top - 3) / 2));

    // The full outline of the standing microscope: foot, stage and arm; and the smaller one of
    // its upper part that stays while an amoeba holds it at its eyes.
    const float foot = -baseSize.y / 2;
    auto& full = child.AddComponent<engine::PolygonCollider2D>();
    full.setPoints({{-footWidth / 2, foot},
                    {footWidth / 2, foot},
                    {footWidth / 2, footTop},
                    {1.2f, footTop},
                    {1.6f, top},
                    {-1.6f, top},
                    {-1.2f, footTop},
                    {-footWidth / 2, footTop}});
    auto& look = child.AddComponent<engine::PolygonCollider2D>();
    look.setPoints({{-1.4f, lookOutlineBottom}, {1.4f, lookOutlineBottom}, {1.6f, top}, {-1.6f, top}});
    look.setEnabled(false);

    auto& audio = child.AddComponent<engine::AudioSource>();
    audio.setPlayOnAwake(false);
    audio.setLoop(false);

    auto& microscope = child.AddComponent<MicroscopeItem>();
    microscope.rb = &body;
    microscope.maxAmoebasAtOnce = 1;
    microscope.defaultMaxAmoebasAtOnce = 1;
    microscope.body =
        &Part(child, "items/microscope_body", width, "Body",
              Vector3(0, footTop + bodyHeight / 2 - 0.3f, 0.01f), 1, Color(0.85f, 0.87f, 0.9f, 1));
    microscope.leftEye =
        &Part(child, "items/microscope_eyepiece", eyePieceWidth, "LeftEye",
              Vector3(-eyeSeparation / 2, eyePieceY, 0.005f), 2, Color(0.2f, 0.22f, 0.26f, 1));
    microscope.rightEye =
        &Part(child, "items/microscope_eyepiece", eyePieceWidth, "RightEye",
              Vector3(eyeSeparation / 2, eyePieceY, 0.005f), 2, Color(0.2f, 0.22f, 0.26f, 1));

    auto& base = engine::GameObject::Create("Base", &child.transform());
    auto& baseBox = base.AddComponent<engine::BoxCollider2D>();
    baseBox.setSize(baseSize);
    baseBox.setIsTrigger(true);
    baseBox.setEnabled(false);
    microscope.baseBounds = &baseBox;
    Part(base, "items/microscope_base", footWidth, "BaseLook", Vector3(0, (foot + footTop) / 2, 0.008f), 1,
         Color(0.3f, 0.32f, 0.36f, 1));
    // The lamp on the foot, drawn white so that its colour is the lamp's own.
    auto& lamp = CareItems::SpriteOn(child, "items/microscope_lamp", lampWidth, "Lamp");
    lamp.transform().setLocalPosition(lampAt);
    lamp.sortingOrder = 3;
    if (!lamp.sprite) lamp.sprite = CareItems::PlainSquare();
    microscope.powerLight = &lamp;

    microscope.startEyePieceClip = CareItems::Sound("items/microscope_eyepiece_start");
    microscope.endEyePieceClip = CareItems::Sound("items/microscope_eyepiece_end");
}

}  // namespace

void Register() {
    if (!engine::Templates::Has(std::string(MicroscopeTemplate)))
        engine::Templates::Register(std::string(MicroscopeTemplate), BuildMicroscope);
    BehaviorCatalogue::Add<MicroscopeBehavior>(100, "Microscope", {BehaviorManager::BehaviorTypes::playing});
}

}  // namespace MicroscopeTemplates
