/*
 * Builds two snail templates from code, both through the same path: an item child under the
 * template's root, its physics and path finding, a SnailItem, and then the visible parts.
 * BuildSnailParts hands pointers to the tail, head chain, antennae, knobs and shells to the
 * SnailItem, so the parts must stay in the order and hierarchy made here. RegisterTemplates has to
 * run before either template can be created by name. The larger snail differs in its scale and its
 * master flag, not in its parts.
 */
#include "activities/toys/snail_items.h"

#include <cstdio>
#include <string>

#include "activities/toys/aquarium/snail/snail_behavior.h"
#include "activities/toys/aquarium/zork/zork_templates.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/care/care_template_parts.h"

namespace SnailItems {
namespace {

using engine::Color;
using engine::Vector3;

// ---- The snail's values, in one place (mini snail units; Habiba is the same snail, larger)

constexpr float bodyRadius = 3.2f;
// Other positions derive from this width: the tail's root lies at 0.3 * 11 = 3.3 and the first
// neck segment at -0.32 * 11 = -3.52, so a new width moves them along with the foot.
constexpr float footWidth = 11;
constexpr float shellWidth = 7.5f;
constexpr float segmentSpacing = 1.6f;
constexpr float antennaLength = 3;
constexpr float habibaScale = 2.2f;
const Color footColour(0.86f, 0.80f, 0.66f, 1), shellColour(0.80f, 0.55f, 0.30f, 1),
    tipColour(0.20f, 0.16f, 0.14f, 1);

// The new object is a child of `parent`, so `at` is in the parent's own units and grows with its
// scale.
engine::Transform& Part(engine::GameObject& parent, const char* name, Vector3 at) {
    auto& part = engine::GameObject::Create(name, &parent.transform());
    part.transform().setLocalPosition(at);
    return part.transform();
}

// A picture on `part`, drawn `width` units wide at `offset` from the part's origin.
void Look(engine::Transform& part, std::string_view art, float width, Vector3 offset, int order,
          Color stand) {
    // The picture gets its own transform below the part, so `offset` shifts the picture while the
    // part's origin stays the point it turns about.
    auto& look = CareItems::SpriteOn(part.gameObject(), art, width);
    look.transform().setLocalPosition(offset);
    look.sortingOrder = order;
    // Without a loaded picture the part still shows, as a plain square in the colour `stand`. A
    // loaded picture keeps its own colours.
    if (!look.sprite) {
        look.sprite = CareItems::PlainSquare();
        look.color = stand;
    }
}

void BuildSnail(engine::GameObject& root, bool master) {
    const float scale = master ? habibaScale : 1.0f;
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    child.transform().setLocalScale(Vector3(scale, scale, 1));
    // The first figure grows with the snail's area: 4 for the mini snail and 4 * 2.2 * 2.2 = 19.36
    // for the large one. The collider's radius below is left unscaled because the child's own
    // scale already enlarges it, to 3.2 * 2.2 = 7.04.
    auto& body = CareItems::FloatingBody(child, 4 * scale * scale, 30, 30);
    child.AddComponent<engine::CircleCollider2D>().setRadius(bodyRadius);
    // The box is made on the unscaled root, so here the scale must be multiplied in by hand: 11 by
    // 7.7 units for the mini snail, 24.2 by 16.94 for the large one.
    CareItems::ContainerBox(root, engine::Vector2(footWidth, footWidth * 0.7f) * scale);
    child.AddComponent<PathFinder>();

    auto& snail = child.AddComponent<SnailItem>();
    snail.rb = &body;
    snail._isMasterSnail = master;
    BuildSnailParts(child, snail);
}

}  // namespace

void BuildSnailParts(engine::GameObject& child, SnailItem& snail) {
    // Seen from above, heading left: the foot under everything, the tail at the back, the neck
    // chain to the head in front, the shell over the foot.
    engine::Transform& foot = Part(child, "Foot", Vector3(0, 0, 0.03f));
    Look(foot, "items/snail_foot", footWidth, Vector3(0, 0, 0), 1, footColour);
    engine::Transform& tail = Part(child, "Tail", Vector3(footWidth * 0.3f, 0, 0.025f));
    // The picture sits 1.4 units behind the part's origin, so a turn of the tail swings it from
    // its root and not about its middle.
    Look(tail, "items/snail_tail", 3.5f, Vector3(1.4f, 0, 0), 1, footColour);
    snail.tail = &tail;

    // Each segment becomes the parent of the next, so turning one carries all those in front of
    // it. In the child's units the three lie at x = -3.52, -5.12 and -6.72.
    engine::GameObject* parent = &child;
    Vector3 at(-footWidth * 0.32f, 0, 0.02f);
    const char* names[] = {"Neck", "Segment", "Head"};
    for (int i = 0; i < 3; ++i) {
        engine::Transform& segment = Part(*parent, names[i], at);
        const bool head = i == 2;
        Look(segment, head ? "items/snail_head" : "items/snail_neck", head ? 3.4f : 2.8f, Vector3(0, 0, 0),
             2 + i, footColour);
        snail.headSegments.emplace_back(&segment);
        parent = &segment.gameObject();
        at = Vector3(-segmentSpacing, 0, -0.001f);
    }
    // The head is the last entry because the loop above adds the segments from the body outwards.
    // The antennae hang on it and follow every turn of the neck.
    engine::Transform& head = *snail.headSegments.back().get();
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        const float y = left ? -0.8f : 0.8f;
        // The stalk grows from its root along local -x; its knob is placed at its end each frame.
        engine::Transform& antenna =
            Part(head.gameObject(), left ? "LeftAntenna" : "RightAntenna", Vector3(-0.6f, y, -0.001f));
        antenna.setLocalEulerAngles(Vector3(0, 0, left ? 40.0f : -40.0f));
        Look(antenna, "items/snail_antenna", antennaLength, Vector3(-antennaLength / 2, 0, 0), 5, footColour);
        // The knob is a child of the head and not of the stalk, so it does not follow when the
        // stalk turns and has to be placed again.
        engine::Transform& tip =
            Part(head.gameObject(), left ? "LeftAntennaTip" : "RightAntennaTip", Vector3(0, 0, -0.002f));
        Look(tip, "items/snail_antenna_tip", 0.9f, Vector3(0, 0, 0), 6, tipColour);
        // This needs the stalk's angle set beforehand. For the left one, 3 units along local -x at
        // 40 degrees from (-0.6, -0.8) ends near (-2.9, -2.73) in the head's units.
        tip.setPosition(antenna.TransformPoint(Vector3(-antennaLength, 0, 0)));
        (left ? snail.leftAntenna : snail.rightAntenna) = &antenna;
        (left ? snail.leftAntennaTip : snail.rightAntennaTip) = &tip;
    }

    // All the shells lie on the same spot and start switched off, so none shows until one is
    // switched on. Their index in `shells` matches the number in the picture's name.
    for (int i = 0; i < shellCount; ++i) {
        char name[32], art[40];
        std::snprintf(name, sizeof name, "Shell%d", i);
        std::snprintf(art, sizeof art, "items/snail_shell_%d", i);
        engine::Transform& shell = Part(child, name, Vector3(0.6f, 0, -0.01f));
        Look(shell, art, shellWidth, Vector3(0, 0, 0), 7, shellColour);
        shell.gameObject().SetActive(false);
        snail.shells.emplace_back(&shell);
    }
}

void RegisterTemplates() {
    // A name that is already taken keeps its present builder, so calling this again does not
    // replace the snail templates.
    if (!engine::Templates::Has(std::string(HabibaSnailTemplate)))
        engine::Templates::Register(std::string(HabibaSnailTemplate),
                                    [](engine::GameObject& root) { BuildSnail(root, true); });
    if (!engine::Templates::Has(std::string(SnailTemplate)))
        engine::Templates::Register(std::string(SnailTemplate),
                                    [](engine::GameObject& root) { BuildSnail(root, false); });
    ZorkTemplates::Register();
    BehaviorCatalogue::Add<SnailBehavior>(120, "Snail", {BehaviorManager::BehaviorTypes::playing});
}

}  // namespace SnailItems
