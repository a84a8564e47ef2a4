/*
 * Builds the figure as a fixed torso with five hinged parts and registers it together with the
 * behaviour that plays with it. The builder makes the torso first, because each part's hinge
 * connects to it, then the sound components, then the parts, and last the item component, whose
 * refs it fills with what it has just made. The item finds its sound components by itself, so they
 * must sit on the same object as the item.
 */
#include "activities/toys/aquarium/bobblehead/bobble_head_templates.h"

#include <cstdio>
#include <string>

#include "activities/toys/aquarium/bobblehead/bobble_head_behavior.h"
#include "activities/toys/aquarium/bobblehead/bobble_head_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "base/shell/managers/audio_source_processor.h"
#include "engine/audio/audio_source.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/care_template_parts.h"

namespace BobbleHeadTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The figure's values, in one place (figure units, the figure's centre at the origin)

constexpr Vector2 torsoSize{8, 12};
constexpr Vector2 headSize{12, 11};
// The head is 11 high, so its lower edge is at 11.5 - 5.5 = 6, which is both the torso's top edge
// and the neck joint. Change one and the others must follow.
constexpr Vector3 headAt{0, 11.5f, 0};
constexpr Vector2 neck{0, 6};
// An arm centred at x = -7 spans -11 to -3 and so overlaps the torso, whose edge is at -4, by 1
// unit; its joint at -3.5 lies inside that overlap. The legs overlap the torso's lower edge in the
// same way.
constexpr Vector2 armSize{8, 3};
constexpr Vector2 legSize{3, 9};
// Encloses the figure at rest: the arms reach 11 either side against a half width of 13, and with
// the offset of 2 the height runs from -16 to 20 around feet at -14 and a head top at 17. The
// width also sets how far off the amoebas stand.
constexpr float roughWidth = 26, roughHeight = 36;

// One movable part: its body, collider and picture, hinged to the torso at `joint` (torso
// units), turning at most `limit` degrees either way.
engine::Rigidbody2D& Part(engine::GameObject& figure, engine::Rigidbody2D& torso, const char* name,
                          const char* art, Vector3 at, Vector2 size, engine::CapsuleDirection2D direction,
                          Vector2 joint, float limit, Color fallback) {
    auto& part = engine::GameObject::Create(name, &figure.transform());
    part.setTag(GlobalTags::PlaygroundItem);
    part.setLayer(GlobalLayers::PlaygroundItemLayer());
    part.transform().setLocalPosition(at);
    auto& body = CareItems::FloatingBody(part, 0.5f, 2, 4);
    auto& capsule = part.AddComponent<engine::CapsuleCollider2D>();
    capsule.setSize(size);
    capsule.setDirection(direction);
    // The art is drawn to the part's proportions; the plain stand-in square is stretched to them.
    auto& look = CareItems::SpriteOn(part, art, size.x, "Look");
    look.transform().setLocalPosition(Vector3(0, 0, -0.01f));
    look.sortingOrder = 2;
    if (!look.sprite) {
        look.transform().setLocalScale(Vector3(size.x, size.y, 1));
        look.sprite = CareItems::PlainSquare();
        look.color = fallback;
    }
    auto& hinge = part.AddComponent<engine::HingeJoint2D>();
    hinge.setConnectedBody(&torso);
    // The anchor is in the part's own space, and the subtraction is enough because the part is
    // neither turned nor scaled. The left arm's joint (-3.5, 3.5) less its centre (-7, 3) gives
    // (3.5, 0.5), near its inner end.
    hinge.setAnchor(Vector2(joint.x - at.x, joint.y - at.y));
    // The torso's end of the hinge is derived from where the two bodies stand, so the part must
    // already be in place.
    hinge.setAutoConfigureConnectedAnchor(true);
    hinge.setUseLimits(true);
    hinge.setLimits({-limit, limit});
    // A weak motor at rest: the part swings and settles.
    hinge.setUseMotor(true);
    hinge.setMotor({0, 20});
    return body;
}

void BuildBobbleHead(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& torso = CareItems::FloatingBody(child, 20, 10);
    // A kinematic torso is not moved by forces, so pokes and swinging limbs cannot carry the
    // figure away.
    torso.setBodyType(engine::RigidbodyType2D::Kinematic);
    CareItems::ContainerBox(root, Vector2(roughWidth, roughHeight));
    auto& box = child.AddComponent<engine::BoxCollider2D>();
    box.setSize(torsoSize);
    auto& rough = child.AddComponent<engine::CapsuleCollider2D>();
    rough.setSize(Vector2(roughWidth, roughHeight));
    rough.setOffset(Vector2(0, 2));
    rough.setIsTrigger(true);
    // Switched off because it is only a measure: BobbleHeadItem::RoughHalfWidth reads its size,
    // and it should touch nothing.
    rough.setEnabled(false);
    auto& look = CareItems::SpriteOn(child, "items/bobblehead_body", torsoSize.x, "Body");
    look.sortingOrder = 1;
    if (!look.sprite) {
        look.transform().setLocalScale(Vector3(torsoSize.x, torsoSize.y, 1));
        look.sprite = CareItems::PlainSquare();
        look.color = Color(0.2f, 0.4f, 0.8f, 1);
    }
    auto& source = child.AddComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    source.setLoop(false);
    child.AddComponent<AudioSourceProcessor>();

    const Color skin(0.95f, 0.78f, 0.62f, 1), cloth(0.2f, 0.4f, 0.8f, 1);
    using engine::CapsuleDirection2D;
    engine::Rigidbody2D& leftArm = Part(child, torso, "LeftArm", "items/bobblehead_arm", {-7, 3, 0}, armSize,
                                        CapsuleDirection2D::Horizontal, {-3.5f, 3.5f}, 50, skin);
    engine::Rigidbody2D& rightArm = Part(child, torso, "RightArm", "items/bobblehead_arm", {7, 3, 0}, armSize,
                                         CapsuleDirection2D::Horizontal, {3.5f, 3.5f}, 50, skin);
    engine::Rigidbody2D& leftLeg = Part(child, torso, "LeftLeg", "items/bobblehead_leg", {-2.2f, -9.5f, 0},
                                        legSize, CapsuleDirection2D::Vertical, {-2.2f, -5.5f}, 35, cloth);
    engine::Rigidbody2D& rightLeg = Part(child, torso, "RightLeg", "items/bobblehead_leg", {2.2f, -9.5f, 0},
                                         legSize, CapsuleDirection2D::Vertical, {2.2f, -5.5f}, 35, cloth);
    engine::Rigidbody2D& head = Part(child, torso, "Head", "items/bobblehead_head", headAt, headSize,
                                     CapsuleDirection2D::Vertical, neck, 30, skin);

    auto& figure = child.AddComponent<BobbleHeadItem>();
    figure.head = &head;
    figure.leftArm = &leftArm;
    figure.rightArm = &rightArm;
    figure.leftLeg = &leftLeg;
    figure.rightLeg = &rightLeg;
    figure.headCapsuleCollider = head.gameObject().GetComponent<engine::CapsuleCollider2D>();
    figure.roughBoundsCollider = &rough;
    figure.randomizeForceDirections = true;
    for (int i = 0; i < giggleCount; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "items/bobblehead_giggle_%d", i);
        // A sound that does not load is left out, so hitClips may be shorter than giggleCount or
        // even empty; PlayRandomHitClip copes with both.
        if (auto clip = CareItems::Sound(name)) figure.hitClips.push_back(clip);
    }
}

}  // namespace

void Register() {
    // A repeated call keeps the builder that is already registered.
    if (!engine::Templates::Has(std::string(BobbleHeadTemplate)))
        engine::Templates::Register(std::string(BobbleHeadTemplate), BuildBobbleHead);
    BehaviorCatalogue::Add<BobbleHeadBehavior>(70, "Bobble Head", {BehaviorManager::BehaviorTypes::playing});
}

}  // namespace BobbleHeadTemplates
