/*
 * Builds the bag's template and registers it together with its behaviour and its exposure values.
 * The root carries the placement box, while the child carries the body, collider, spring, picture
 * and PunchingBagItem, so it is the child that swings.
 */
#include "activities/toys/aquarium/punchingbag/punching_bag_templates.h"

#include <string>

#include "activities/toys/aquarium/punchingbag/punching_bag_behavior.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/care/care_template_parts.h"

namespace PunchingBagTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The bag's values, in one place
constexpr float bagRadius = 6;
constexpr float bagMass = 4;
constexpr float bagDrag = 2;
// A soft spring that swings the bag back to where it hangs.
constexpr float springFrequency = 1.2f;
// Below 1 the bag swings past its rest point before it settles. Leaving the body's drag aside,
// each half swing reaches about 44% of the one before, so 10 units become 4.4.
constexpr float springDamping = 0.25f;
const Color leather(0.70f, 0.16f, 0.14f, 1);

void BuildItem(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    CareItems::ContainerBox(root, Vector2(2 * bagRadius, 2 * bagRadius));
    auto& body = CareItems::FloatingBody(child, bagMass, bagDrag);
    auto& circle = child.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(bagRadius);
    engine::SpringJoint2DDef hang;
    // Both automatic settings are off so that the joint keeps the values given here;
    // PunchingBagItem sets the anchor when the bag is placed.
    hang.autoConfigureConnectedAnchor = false;
    hang.autoConfigureDistance = false;
    // Almost zero, so the bag comes to rest on its anchor and not at some distance from it.
    hang.distance = 0.005f;
    hang.frequency = springFrequency;
    hang.dampingRatio = springDamping;
    child.AddComponent<engine::SpringJoint2D>(hang);
    // The picture is 13 wide around a collider 12 across, so it reaches half a unit past it on
    // either side.
    auto& look = CareItems::SpriteOn(child, "items/punchingbag", 2 * bagRadius + 1, "Bag");
    if (!look.sprite) {
        look.sprite = CareItems::PlainSquare();
        look.color = leather;
        look.transform().setLocalScale(Vector3(2 * bagRadius, 2 * bagRadius, 1));
    }
    // Added after the spring, because PunchingBagItem looks for that joint in Awake.
    auto& bag = child.AddComponent<PunchingBagItem>();
    bag.rb = &body;
}

}  // namespace

void Register() {
    // The check keeps a second call from registering the template again.
    if (!engine::Templates::Has(std::string(ItemTemplate)))
        engine::Templates::Register(std::string(ItemTemplate), BuildItem);
    BehaviorCatalogue::Add<PunchingBagBehavior>(
        270, "Punching Bag",
        {BehaviorManager::BehaviorTypes::playing, BehaviorManager::BehaviorTypes::stressRelief});
    // How the toy stimulates the amoebas near it.
    AmoebaExposureInfo::Register(
        "item_pokerbag",
        ItemExposureInfo::Toy(ItemExposureInfo::twoToThreeDays, Range::FloatRange(0.3f, 0.5f),
                              Range::FloatRange(0.15f, 0.25f), {{"cur", 1}, {"phy", 1}}));
}

}  // namespace PunchingBagTemplates
