/*
 * Builds the boombox from its parts and makes it known to the game. Register stores BuildBoombox
 * under the item's identifier and adds the dance to the behaviour catalogue and the toy's effect
 * on amoebas to the exposure table. The builder puts body, collider, picture, sound source and
 * meter on one child object, then hands them to a BoomboxItem and fills in its tracks and lights.
 */
#include "activities/toys/aquarium/boombox/boombox_templates.h"

#include <cstdio>
#include <string>

#include "activities/toys/aquarium/boombox/boombox_item.h"
#include "activities/toys/aquarium/boombox/dance_behavior.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "base/shell/managers/audio_source_processor.h"
#include "engine/audio/audio_source.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/care/care_template_parts.h"

namespace BoomboxTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The boombox's values, in one place

constexpr float boxWidth = 30, boxHeight = 16;
// One step up a column is 2.2 + 0.6 = 2.8. The five centres run from -5.6 to 5.6, inside the box's
// half height of 8.
constexpr float lightSize = 2.2f, lightGap = 0.6f;
constexpr float lightColumnX = 12.5f;
// How loud a slow dance's move must be, per track.
const Range::FloatRange trackMoveLevels[trackCount] = {{0.17f, 0.2f}, {0.19f, 0.22f}, {0.15f, 0.19f}};

// Makes one light as a child object and returns its renderer for the column lists.
engine::SpriteRenderer& Light(engine::GameObject& parent, const char* name, Vector3 at) {
    auto& object = engine::GameObject::Create(name, &parent.transform());
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(Vector3(lightSize, lightSize, 1));
    auto& look = object.AddComponent<engine::SpriteRenderer>();
    look.sprite = CareItems::Art("items/boombox_light");
    if (!look.sprite) look.sprite = CareItems::PlainSquare();
    // This equals BoomboxItem's default lightsOffColor, so a new light starts at rest instead of
    // fading from another colour. Change the two together.
    look.color = Color(0.39215687f, 0.40392157f, 0.42352942f, 1);
    look.sortingOrder = 2;
    return look;
}

void BuildBoombox(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    CareItems::FloatingBody(child, 10, 5);
    // The container on the root and the collider on the child take the same size; keep them equal
    // when the box changes.
    CareItems::ContainerBox(root, Vector2(boxWidth, boxHeight));
    auto& box = child.AddComponent<engine::BoxCollider2D>();
    box.setSize(Vector2(boxWidth, boxHeight));
    auto& look = CareItems::SpriteOn(child, "items/boombox", boxWidth, "Body");
    look.transform().setLocalPosition(Vector3(0, 0, 0.01f));
    // The art is drawn to the box's proportions; the plain stand-in square is stretched to them.
    if (!look.sprite) {
        look.transform().setLocalScale(Vector3(boxWidth, boxHeight, 1));
        look.sprite = CareItems::PlainSquare();
        look.color = Color(0.2f, 0.2f, 0.25f, 1);
    }

    auto& source = child.AddComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    // Without looping a track ends by itself, and the dancers take that silence as their signal to
    // stop.
    source.setLoop(false);
    source.setVolume(0.7f);
    auto& meter = child.AddComponent<AudioSourceProcessor>();

    // Source, meter and collider are added before the item, so its Awake can find them on the
    // object even if these references are not set yet.
    auto& boombox = child.AddComponent<BoomboxItem>();
    boombox.audioSource = &source;
    boombox.audioProcessor = &meter;
    boombox.boxCollider = &box;
    for (int i = 0; i < trackCount; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "items/boombox_track_%d", i);
        BoomboxItem::MusicInfo track;
        track.audioClip = CareItems::Sound(name);
        track.finalEmphasisTime = trackFinalEmphasisTimes[i];
        track.volumeForMovementRange = trackMoveLevels[i];
        // A track whose sound is missing is left out, so musicInfo can be shorter than trackCount.
        // Each entry carries its own closing time and levels, so these stay matched to the clip
        // when an earlier track drops out. With no sounds at all, StartMusic logs a warning and
        // plays nothing.
        if (track.audioClip) boombox.musicInfo.push_back(track);
    }
    // The columns light up from the bottom.
    const float step = lightSize + lightGap;
    // The factor -2 centres five lights; another lightsPerColumn needs -(count - 1) / 2.
    const float bottom = -2 * step;
    // Index 0 must be the lowest light, because LightTarget fills the lists from index 0 upwards.
    for (int j = 0; j < lightsPerColumn; ++j) {
        char name[24];
        std::snprintf(name, sizeof name, "LightL%d", j);
        boombox.leftLights.emplace_back(
            &Light(child, name, Vector3(-lightColumnX, bottom + step * float(j), -0.01f)));
        std::snprintf(name, sizeof name, "LightR%d", j);
        boombox.rightLights.emplace_back(
            &Light(child, name, Vector3(lightColumnX, bottom + step * float(j), -0.01f)));
    }
}

}  // namespace

void Register() {
    if (!engine::Templates::Has(std::string(BoomboxTemplate)))
        engine::Templates::Register(std::string(BoomboxTemplate), BuildBoombox);
    // The row name is the same "Dance" that DanceBehavior gives itself in its constructor.
    BehaviorCatalogue::Add<DanceBehavior>(110, "Dance", {BehaviorManager::BehaviorTypes::playing});
    // How the toy stimulates the amoebas near it.
    // Its worn-off range falls to 0.1, below its lower end.
    AmoebaExposureInfo::Register(
        "item_boombox",
        ItemExposureInfo::Toy(ItemExposureInfo::threeToFourDays, Range::FloatRange(1, 2),
                              Range::FloatRange(0.5f, 0.1f), {{"phy", 1}, {"fri", 0.5f}, {"cre", 1}}));
}

}  // namespace BoomboxTemplates
