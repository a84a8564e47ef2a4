/*
 * Builds the television's object tree and registers what the game needs to offer it. BuildTV puts
 * body, collider, look and sound on one child and gives the screen an object of its own below it,
 * so that TVItem can switch the picture and player off while the set stays visible. Register
 * stores that builder under the item's identifier and adds the behaviour and the exposure values.
 */
#include "activities/toys/activity/television/tv_templates.h"

#include <string>

#include "activities/toys/activity/television/tv_behavior.h"
#include "activities/toys/activity/television/tv_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/audio/audio_source.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/video/video_player.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/care/care_template_parts.h"

namespace TVTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The television's values, in one place (world units): the set and its screen, on which the
// clip is fitted to the width.
constexpr Vector2 setSize{20, 15};
// Against a set 20 wide this leaves a frame of 1.5 on either side.
constexpr float screenWidth = 17;
constexpr Vector3 screenAt{0, 1.25f, -0.01f};

void BuildTV(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 40, 20);
    // The container box is 20 by 17, two units higher than the set's own collider.
    CareItems::ContainerBox(root, setSize + Vector2(0, 2));
    auto& box = child.AddComponent<engine::BoxCollider2D>();
    box.setSize(setSize);

    auto& look = CareItems::SpriteOn(child, "items/tv_set", setSize.x, "Set");
    look.transform().setLocalPosition(Vector3(0, 0, 0.01f));
    // Without artwork a brown square scaled by the set's size stands in, so the television can
    // still be seen.
    if (!look.sprite) {
        look.sprite = CareItems::PlainSquare();
        look.color = Color(0.5f, 0.3f, 0.17f, 1);
        look.transform().setLocalScale(Vector3(setSize.x, setSize.y, 1));
    }

    auto& sound = child.AddComponent<engine::AudioSource>();
    // This source carries the clip's sound for the player below, so it must not start by itself.
    sound.setPlayOnAwake(false);
    sound.setVolume(0.3f);

    auto& screen = engine::GameObject::Create("Screen", &child.transform());
    screen.transform().setLocalPosition(screenAt);
    auto& picture = screen.AddComponent<engine::SpriteRenderer>();
    picture.sortingOrder = 2;
    auto& player = screen.AddComponent<engine::VideoPlayer>();
    player.setLooping(true);
    player.SetTargetAudioSource(&sound);

    auto& tv = child.AddComponent<TVItem>();
    // TVItem::Start gives up at once when it has no player, so these references must be filled in
    // before it runs.
    tv.rb = &body;
    tv.tvCollider = &box;
    tv.videoPlayer = &player;
    tv.screenRenderer = &picture;
    tv.screenWidth = screenWidth;
}

}  // namespace

void Register() {
    // A template already stored under this identifier is kept, so a second call does not register
    // the builder again.
    if (!engine::Templates::Has(std::string(TVTemplate)))
        engine::Templates::Register(std::string(TVTemplate), BuildTV);
    BehaviorCatalogue::Add<TVBehavior>(50, "Watch TV", {BehaviorManager::BehaviorTypes::playing});
    // How the toy stimulates the amoebas near it.
    AmoebaExposureInfo::Register(
        "item_tv", ItemExposureInfo::Toy(ItemExposureInfo::threeToFourDays, Range::FloatRange(1.5f, 2.5f),
                                         Range::FloatRange(0.75f, 1.25f), {{"cur", 1}}));
}

}  // namespace TVTemplates
