#include "activities/toys/activity/desk/desk_templates.h"

#include <string>

#include "activities/toys/activity/desk/desk_behavior.h"
#include "activities/toys/activity/desk/desk_item.h"
#include "activities/toys/activity/drawing/drawable_item.h"
#include "activities/toys/activity/drawing/drawing_templates.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/audio/audio_source.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/care_template_parts.h"

namespace DeskTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The desk's values, in one place (world units, the desk's own frame, y up): the desktop, and
// on it the areas an amoeba is let into. The worker comes in over the desk's top edge (either
// approach point lies just inside it) and sits above the paper, left of the computer and level with
// it; the drawer slides up out of the top edge; the bell, the delivery area and the paper clip's
// place are reached from below.
constexpr Vector2 deskSize{40, 24};
constexpr Vector3 computerAt{9, 5, 0};
constexpr Vector2 computerSize{7, 6};
constexpr Vector3 paperAt{-6, -4, 0};
constexpr Vector2 paperSize{12, 8};
constexpr Vector3 keyboardAt{2, 5, 0};
constexpr Vector2 keyboardSize{2.5f, 6};
constexpr Vector3 bellAreaAt{16, -5.5f, 0};
constexpr Vector2 bellAreaSize{5, 11};
constexpr Vector3 bellAt{16, -8, 0};
constexpr float bellRadius = 1.8f;
constexpr Vector3 deliveryAt{-16, -6, 0};
constexpr Vector2 deliverySize{8, 8};
constexpr Vector3 paperClipAreaAt{5, -7, 0};
constexpr Vector2 paperClipAreaSize{7, 6};
constexpr Vector3 drawerAt{-16, 7, 0.005f};
constexpr Vector2 drawerSize{7, 6};
constexpr float paperClipLength = 2.5f;
// The copy takes the poo's own scale: its picture is one unit wide, as on the poo.
constexpr float pooCopySize = 1;
constexpr float loopVolume = 0.4f;

engine::BoxCollider2D& Area(engine::GameObject& desk, const char* name, Vector3 at, Vector2 size) {
    auto& area = engine::GameObject::Create(name, &desk.transform());
    area.setTag(GlobalTags::PlaygroundItem);
    area.setLayer(GlobalLayers::PlaygroundItemLayer());
    area.transform().setLocalPosition(at);
    auto& box = area.AddComponent<engine::BoxCollider2D>();
    box.setSize(size);
    return box;
}

void BuildDesk(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 80, 20);
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    CareItems::ContainerBox(root, deskSize + Vector2(0, 2));
    // The desktop itself takes touches; what amoebas bump into are its areas, so that the worker
    // walks in over the top edge between them.
    auto& top = child.AddComponent<engine::BoxCollider2D>();
    top.setSize(deskSize);
    top.setIsTrigger(true);
    auto& look =
        CareItems::LookOrSquare(child, "Desk", "items/officedesk", deskSize, Color(0.55f, 0.38f, 0.22f, 1));
    // The desktop and what lies on it are drawn under the worker, who sits over them.
    look.transform().setLocalPosition(Vector3(0, 0, CareItems::underAmoebasDepth + 0.02f));
    look.sortingOrder = 0;

    auto& desk = child.AddComponent<DeskItem>();
    desk.rb = &body;
    desk.maxAmoebasAtOnce = 2;
    desk.defaultMaxAmoebasAtOnce = 2;
    desk.computerDeskArea = &Area(child, "ComputerArea", computerAt, computerSize);
    desk.drawingDeskArea = &Area(child, "DrawingArea", paperAt, paperSize);
    desk.bellDeskArea = &Area(child, "BellArea", bellAreaAt, bellAreaSize);
    desk.deliveryDeskArea = &Area(child, "DeliveryArea", deliveryAt, deliverySize);
    desk.paperClipDeskArea = &Area(child, "PaperClipArea", paperClipAreaAt, paperClipAreaSize);
    desk.keyboardCollider = &Area(child, "Keyboard", keyboardAt, keyboardSize);

    // The computer: a screen the typist looks at.
    auto& computer = CareItems::LookOrSquare(child, "Computer", "items/desk_computer", computerSize,
                                             Color(0.25f, 0.27f, 0.32f, 1));
    computer.transform().setLocalPosition(computerAt + Vector3(0, 0, CareItems::underAmoebasDepth - 0.01f));
    computer.sortingOrder = 0;
    desk.typingLookTarget = &computer.gameObject();
    auto& keys = CareItems::LookOrSquare(child, "Keys", "items/desk_keyboard", keyboardSize,
                                         Color(0.85f, 0.85f, 0.82f, 1));
    keys.transform().setLocalPosition(keyboardAt + Vector3(0, 0, CareItems::underAmoebasDepth - 0.01f));
    keys.sortingOrder = 0;

    // The paper: a canvas the worker and the player draw on.
    auto& paper = engine::GameObject::Create("Paper", &child.transform());
    paper.transform().setLocalPosition(paperAt + Vector3(0, 0, CareItems::underAmoebasDepth - 0.01f));
    auto& edge = paper.AddComponent<engine::BoxCollider2D>();
    edge.setSize(paperSize);
    edge.setIsTrigger(true);
    auto& sheet = paper.AddComponent<engine::SpriteRenderer>();
    sheet.sprite = CareItems::PlainSquare();
    sheet.sortingOrder = 0;
    auto& canvas = paper.AddComponent<DrawableItem>();
    canvas.drawingRenderer = &sheet;
    canvas.boxCollider = &edge;
    canvas.penAtlas = DrawingTemplates::PenAtlas();
    canvas.drawingMaterial = engine::Material::Create("Unlit/Texture");
    desk.drawingCollider = &edge;

    // The drawer, shut inside the desk's top edge until the worker pulls it out.
    auto& drawer = Area(child, "Drawer", drawerAt, drawerSize);
    drawer.setEnabled(false);
    auto& drawerLook = CareItems::LookOrSquare(drawer.gameObject(), "Look", "items/desk_drawer", drawerSize,
                                               Color(0.45f, 0.30f, 0.17f, 1));
    drawerLook.transform().setLocalPosition(Vector3(0, 0, CareItems::underAmoebasDepth));
    drawerLook.sortingOrder = 0;
    desk.drawerCollider = &drawer;

    // The bell, which amoebas hit and the player touches.
    auto& bellObject = engine::GameObject::Create("Bell", &child.transform());
    bellObject.setTag(GlobalTags::PlaygroundItem);
    bellObject.setLayer(GlobalLayers::PlaygroundItemLayer());
    bellObject.transform().setLocalPosition(bellAt + Vector3(0, 0, -0.01f));
    auto& bell = bellObject.AddComponent<engine::CircleCollider2D>();
    bell.setRadius(bellRadius);
    auto& bellLook =
        CareItems::LookOrSquare(bellObject, "Look", "items/desk_bell",
                                Vector2(bellRadius * 2, bellRadius * 2), Color(0.95f, 0.78f, 0.2f, 1));
    bellLook.sortingOrder = 2;
    desk.bellCollider = &bell;
    // The one part of the desk that stands in the way of a path to it: the visitor heads for the
    // bell itself, and its path goes through it once the visitor is let into the desk.
    desk.pathFinderObject = &bellObject;

    // The paper clip, the one loose object the desk always has.
    auto& clip = engine::GameObject::Create("PaperClip", &child.transform());
    clip.transform().setLocalPosition(paperClipAreaAt + Vector3(0, 0, -0.011f));
    auto& clipLook =
        CareItems::LookOrSquare(clip, "Look", "items/desk_paperclip",
                                Vector2(paperClipLength, paperClipLength / 2), Color(0.7f, 0.72f, 0.78f, 1));
    clipLook.sortingOrder = 3;
    desk.paperClip = &clip;

    // What a delivered poo becomes on the desk: its picture only.
    auto& pooCopy = engine::GameObject::Create("PooCopy", &child.transform());
    auto& pooLook = CareItems::LookOrSquare(pooCopy, "Look", "items/poo", Vector2(pooCopySize, pooCopySize),
                                            Color(0.45f, 0.28f, 0.12f, 1));
    pooLook.sortingOrder = 3;
    pooCopy.SetActive(false);
    desk.pooTemplate = &pooCopy;

    auto& sound = child.AddComponent<engine::AudioSource>();
    sound.setPlayOnAwake(false);
    sound.setVolume(loopVolume);
    desk.audioSource = &sound;
    desk.typingAudioClip = CareItems::Sound("items/desk_typing");
    desk.drawingAudioClip = CareItems::Sound("items/desk_scribble");
    desk.ringBellClip = CareItems::Sound("items/desk_bell");
}

}  // namespace

void Register() {
    if (!engine::Templates::Has(std::string(DeskTemplate)))
        engine::Templates::Register(std::string(DeskTemplate), BuildDesk);
    BehaviorCatalogue::Add<DeskBehavior>(200, "Desk", {BehaviorManager::BehaviorTypes::playing});
}

}  // namespace DeskTemplates
