#include "activities/toys/activity/phone/phone_templates.h"

#include <string>

#include "activities/toys/activity/phone/phone_behavior.h"
#include "activities/toys/activity/phone/phone_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "base/shell/managers/audio_source_processor.h"
#include "engine/audio/audio_source.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/care/care_template_parts.h"

namespace PhoneTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The phone's values, in one place

constexpr Vector2 phoneSize{5, 7};
// Held close to a talking amoeba's head, the phone takes up less room.
constexpr Vector2 talkingSize{3.5f, 5};
// Heavy enough that a crawling amoeba does not shove it about, light enough that the ring makes
// it hop.
constexpr float phoneMass = 12, phoneDrag = 8;
constexpr Vector2 displaySize{30, 5};
constexpr float displayY = phoneSize.y / 2 + 3.5f;
constexpr float canvasPixelsPerUnit = 10;
const Color ink(0.08f, 0.2f, 0.1f, 1);

void BuildPhone(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, phoneMass, phoneDrag);
    CareItems::ContainerBox(root, phoneSize + Vector2(1, 1));
    auto& normal = child.AddComponent<engine::BoxCollider2D>();
    normal.setSize(phoneSize);
    auto& shrunk = child.AddComponent<engine::BoxCollider2D>();
    shrunk.setSize(talkingSize);
    shrunk.setEnabled(false);
    auto& look = CareItems::SpriteOn(child, "items/phone", phoneSize.x, "Body");
    if (look.sprite) {
        look.transform().setLocalScale(Vector3(phoneSize.y * 80.0f / 112.0f, phoneSize.y, 1));
    } else {
        look.sprite = CareItems::PlainSquare();
        look.color = Color(0.85f, 0.18f, 0.16f, 1);
        look.transform().setLocalScale(Vector3(phoneSize, 1));
    }
    // Drawn by depth among the amoebas: held, the phone lies behind its holder's head, which is
    // seen over it.
    look.sortingOrder = 0;

    auto& audio = child.AddComponent<engine::AudioSource>();
    audio.setPlayOnAwake(false);
    child.AddComponent<AudioSourceProcessor>();

    auto& phone = child.AddComponent<PhoneItem>();
    phone.rb = &body;
    phone.dialAudio = CareItems::Sound("items/phone_dial");
    phone.ringAudio = CareItems::Sound("items/phone_ring");
    phone.hangupAudio = CareItems::Sound("items/phone_hangup");
    for (int i = 0; i < talkPieceCount; ++i)
        if (auto piece = CareItems::Sound("items/phone_talk_" + std::to_string(i)))
            phone.babbleAudio.push_back(piece);

    // The display over the phone: who calls, who is on line.
    auto& display = engine::GameObject::Create("Display", &child.transform());
    display.transform().setLocalPosition(Vector3(0, displayY, -0.01f));
    auto& panel = CareItems::SpriteOn(display, "items/phone_display", displaySize.x, "Panel");
    if (!panel.sprite) {
        panel.sprite = CareItems::PlainSquare();
        panel.color = Color(0.70f, 0.88f, 0.72f, 1);
    }
    panel.transform().setLocalScale(Vector3(displaySize, 1));
    panel.sortingOrder = 2;
    auto& canvas = engine::GameObject::Create("Canvas", &display.transform());
    canvas.AddComponent<engine::ui::Canvas>().setRenderMode(engine::ui::RenderMode::WorldSpace);
    engine::ui::RectTransform::Of(canvas).setSizeDelta(displaySize * canvasPixelsPerUnit);
    canvas.transform().setLocalPosition(Vector3(0, 0, -0.01f));
    canvas.transform().setLocalScale(Vector3(1 / canvasPixelsPerUnit, 1 / canvasPixelsPerUnit, 1));
    auto& label = engine::ui::Child(canvas, "Text", Vector2(0.03f, 0.05f), Vector2(0.97f, 0.95f));
    phone.displayText = &engine::ui::AddLabel(label, "", {.size = 34, .color = ink});
    // A long name shrinks the text until the whole of it fits the display.
    phone.displayText->resizeTextForBestFit = true;
    phone.displayText->resizeTextMaxSize = 34;
    phone.display = &display;
    display.SetActive(false);
}

}  // namespace

void Register() {
    if (!engine::Templates::Has(std::string(ItemTemplate)))
        engine::Templates::Register(std::string(ItemTemplate), BuildPhone);
    BehaviorCatalogue::Add<PhoneBehavior>(40, "Phone", {BehaviorManager::BehaviorTypes::playing});
    // How the toy stimulates the amoebas near it.
    AmoebaExposureInfo::Register(
        "item_phone", ItemExposureInfo::Toy(ItemExposureInfo::threeToFourDays, Range::FloatRange(1, 2),
                                            Range::FloatRange(0.5f, 1), {{"cur", 1}, {"fri", 1}}));
}

}  // namespace PhoneTemplates
