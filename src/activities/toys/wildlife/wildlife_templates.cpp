/*
 * Builds the flying visitors and the hummingbird feeder out of nested parts and registers each
 * builder under its template name. A builder places the root, hangs pictures and joints under it,
 * adds the item component and hands it pointers to the parts. Wings are joints: an empty part sits
 * at the wing's root and the picture hangs half its length further out in a child, so turning the
 * joint swings the wing about its root.
 */
#include "activities/toys/wildlife/wildlife_templates.h"

#include <string>

#include "activities/toys/wildlife/butterfly_item.h"
#include "activities/toys/wildlife/general_bird_head.h"
#include "activities/toys/wildlife/general_bird_item.h"
#include "activities/toys/wildlife/hummingbird_feeder_item.h"
#include "activities/toys/wildlife/hummingbird_item.h"
#include "base/shell/constants/global_tags.h"
#include "base/shell/input/touch_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/care/care_template_parts.h"

namespace WildlifeTemplates {
namespace {

using engine::Color;
using engine::Vector3;

// Flyers hang in front of the items (a more negative z is nearer); their shadows lie on the floor.
constexpr float flyingDepth = -25;

// The position is relative to the parent, so depths add up along the chain: the butterfly's shadow
// at 24 under a root at −25 ends at −1.
engine::Transform& Part(engine::GameObject& parent, const char* name, Vector3 at) {
    auto& part = engine::GameObject::Create(name, &parent.transform());
    part.transform().setLocalPosition(at);
    return part.transform();
}

// Orders run 1 for shadows, 31 to 32 for the butterfly, 50 to 52 for birds and 61 to 64 for
// hummingbirds, so shadows sort below every flyer and the parts of different kinds do not
// interleave.
engine::SpriteRenderer& Picture(engine::Transform& on, const std::string& art, engine::Vector2 size,
                                int order, const Color& fallback) {
    engine::SpriteRenderer& look = CareItems::LookOrSquare(on.gameObject(), "Look", art, size, fallback);
    look.sortingOrder = order;
    return look;
}

engine::Transform& Shadow(engine::GameObject& root, Vector3 offset, float width) {
    engine::Transform& shadow = Part(root, "Shadow", offset);
    Picture(shadow, "wildlife/visitor_shadow", engine::Vector2(width, width), 1, Color(0, 0, 0, 0.25f));
    return shadow;
}

// ---- Butterfly: about eight units across, its wings hinged along the body.

constexpr float butterflyWingWidth = 3.6f;
// 3.6 by 5.4 keeps the 64 by 96 shape of the picture. With hinges 0.3 from the middle the wings
// reach 0.3 + 3.6 = 3.9 to each side, 7.8 across.
constexpr float butterflyWingHeight = 5.4f;

void BuildButterfly(engine::GameObject& root) {
    root.transform().setLocalPosition(Vector3(0, 0, flyingDepth));
    root.AddComponent<TouchHandler>();
    // Slightly nearer than the wings and one order above them, so the body covers the wing roots.
    engine::Transform& bodyPart = Part(root, "Body", Vector3(0, 0, -0.02f));
    Picture(bodyPart, "wildlife/butterfly_body", engine::Vector2(1.0f, 4.0f), 32,
            Color(0.2f, 0.14f, 0.1f, 1));
    engine::Transform& left = Part(root, "LeftWing", Vector3(-0.3f, 0, 0));
    // Centred at −1.8, the 3.6 wide picture spans −3.6 to 0, which puts its right edge, the wing's
    // root, on the hinge.
    engine::Transform& leftLook = Part(left.gameObject(), "Wing", Vector3(-butterflyWingWidth / 2, 0, 0));
    Picture(leftLook, "wildlife/butterfly_wing", engine::Vector2(butterflyWingWidth, butterflyWingHeight), 31,
            Color(0.98f, 0.55f, 0.15f, 1));
    engine::Transform& right = Part(root, "RightWing", Vector3(0.3f, 0, 0));
    engine::Transform& rightLook = Part(right.gameObject(), "Wing", Vector3(butterflyWingWidth / 2, 0, 0));
    // The same wing turned over.
    rightLook.setLocalScale(Vector3(-1, 1, 1));
    Picture(rightLook, "wildlife/butterfly_wing", engine::Vector2(butterflyWingWidth, butterflyWingHeight),
            31, Color(0.98f, 0.55f, 0.15f, 1));
    engine::Transform& shadow = Shadow(root, Vector3(2.0f, -2.5f, 24.0f), 6.0f);

    // The item gets the hinges, not the pictures under them; turning a picture itself would spin
    // the wing about its middle.
    auto& butterfly = root.AddComponent<ButterflyItem>();
    butterfly.leftWing = &left;
    butterfly.rightWing = &right;
    butterfly.shadow = &shadow;
    butterfly.body.mass = 1;
    butterfly.body.drag = 3;
    butterfly.body.angularDrag = 4;
    butterfly.body.inertia = 0.4f;
}

// ---- Birds: about eight units long with a span of fourteen, flying twenty units above the floor.

struct Plumage {
    // Prefix of the picture names: "_body", "_wing_inner", "_wing_outer" and "_head" are added to
    // it, so a colouring needs all four.
    const char* art;  // "wildlife/bird_<colouring>"
    Color body;
    Color wing;
};
// The colours repeat the body and dark colours that the art is painted with; they are handed on as
// the pictures' fallbacks.
const Plumage blueBird{"wildlife/bird_blue", Color(0.3f, 0.5f, 0.85f, 1), Color(0.18f, 0.3f, 0.6f, 1)};
const Plumage brownBird{"wildlife/bird_brown", Color(0.6f, 0.45f, 0.3f, 1), Color(0.4f, 0.28f, 0.18f, 1)};
constexpr float birdRootDepth = -5;
// Added to the root's −5 this puts the bird at −25, the same depth as the other flyers, while its
// root stays at −5.
constexpr float birdPictureDepth = -20;
constexpr float birdBodyWidth = 3.6f;
constexpr float birdBodyLength = 7.2f;
constexpr float wingPartLength = 3.6f;
constexpr float wingPartWidth = 2.4f;
// Flaps push with about 40,000 and the drag holds the cruise near 35 units a second.
constexpr float birdMass = 100;
// A steady push of 40,000 on a mass of 100 gives 400 units/s², and 400 / 11 is about 36 units a
// second. Changing mass or drag alone shifts the cruising speed.
constexpr float birdDrag = 11;

// Builds one wing as a chain of container, inner and outer part, so turning the inner part carries
// the outer one along while the outer one can still fold by itself. Sideways offsets are
// multiplied by side, −1 for left and 1 for right.
void Wing(engine::Transform& picture, const Plumage& look, bool left, GeneralBirdItem& item) {
    const float side = left ? -1.0f : 1.0f;
    engine::Transform& container =
        Part(picture.gameObject(), left ? "LeftWingContainer" : "RightWingContainer",
             Vector3(side * 1.1f, 0.9f, -0.05f));
    engine::Transform& inner = Part(container.gameObject(), "Inner", Vector3(0, 0, 0));
    engine::Transform& innerLook =
        Part(inner.gameObject(), "Picture", Vector3(side * wingPartLength / 2, 0, 0));
    // The art has its root at the right edge, as a left wing needs. For the left, −side is 1 and
    // leaves it as it is; for the right it is −1 and turns it over. Only the picture is flipped,
    // so the joints stay unscaled.
    innerLook.setLocalScale(Vector3(-side, 1, 1));
    Picture(innerLook, std::string(look.art) + "_wing_inner", engine::Vector2(wingPartLength, wingPartWidth),
            51, look.body);
    // The outer joint sits at the inner wing's far end, 3.6 out. Both pictures share order 51, so
    // the 0.01 step in depth is what sets the outer one nearer.
    engine::Transform& outer = Part(inner.gameObject(), "Outer", Vector3(side * wingPartLength, 0, -0.01f));
    engine::Transform& outerLook =
        Part(outer.gameObject(), "Picture", Vector3(side * wingPartLength / 2, 0, 0));
    outerLook.setLocalScale(Vector3(-side, 1, 1));
    Picture(outerLook, std::string(look.art) + "_wing_outer", engine::Vector2(wingPartLength, wingPartWidth),
            51, look.wing);
    if (left) {
        item.leftWingContainer = &container;
        item.leftWingInner = &inner;
        item.leftWingOuter = &outer;
    } else {
        item.rightWingContainer = &container;
        item.rightWingInner = &inner;
        item.rightWingOuter = &outer;
    }
}

void BuildBird(engine::GameObject& root, const Plumage& look) {
    root.transform().setLocalPosition(Vector3(0, 0, birdRootDepth));
    root.AddComponent<TouchHandler>();
    // Hung on the root and not on the "Bird" part, so moving or turning that part leaves the
    // shadow alone.
    engine::Transform& shadow = Shadow(root, Vector3(3.0f, -3.5f, -17.0f), 7.0f);
    engine::Transform& picture = Part(root, "Bird", Vector3(0, 0, birdPictureDepth));
    engine::Transform& bodyLook = Part(picture.gameObject(), "Body", Vector3(0, -0.6f, 0));
    Picture(bodyLook, std::string(look.art) + "_body", engine::Vector2(birdBodyWidth, birdBodyLength), 50,
            look.body);
    // Added before the wings are built, because Wing() writes the joints into it.
    auto& item = root.AddComponent<GeneralBirdItem>();
    Wing(picture, look, true, item);
    Wing(picture, look, false, item);
    engine::Transform& headPart = Part(picture.gameObject(), "Head", Vector3(0, 2.9f, -0.1f));
    Picture(headPart, std::string(look.art) + "_head", engine::Vector2(2.6f, 3.6f), 52, look.wing);
    // An empty marker, since the beak is painted into the head picture. That picture is 3.6 long
    // and reaches 1.8 above its centre, so 1.6 lies just short of the beak's tip.
    engine::Transform& beak = Part(headPart.gameObject(), "Beak", Vector3(0, 1.6f, 0));
    auto& birdHead = headPart.gameObject().AddComponent<GeneralBirdHead>();
    birdHead.beak = &beak;
    birdHead.beakRadius = 1.0f;
    // A name that yields no clip is left out, so the list can hold fewer than three, or none.
    for (const char* name : {"wildlife/bird_chirp_0", "wildlife/bird_chirp_1", "wildlife/bird_chirp_2"})
        if (auto clip = CareItems::Sound(name)) birdHead.birdClips.push_back(clip);
    item.bird = &picture;
    item.shadow = &shadow;
    item.body.mass = birdMass;
    item.body.drag = birdDrag;
}

// ---- Hummingbirds: about five units long, darting at a hundred units a second.

struct Hummer {
    const char* templateName;
    const char* art;  // "wildlife/hummingbird_<colouring>"
    Color body;
};
// The feeder's list and the registered templates are both made from this table, and its first
// entry also serves as the plain hummingbird. A new colouring needs a row here and its pictures.
const Hummer hummers[] = {
    {"hummingbird_green", "wildlife/hummingbird_green", Color(0.25f, 0.7f, 0.45f, 1)},
    {"hummingbird_violet", "wildlife/hummingbird_violet", Color(0.55f, 0.35f, 0.8f, 1)},
    {"hummingbird_ruby", "wildlife/hummingbird_ruby", Color(0.75f, 0.3f, 0.35f, 1)},
};
constexpr float hummerWingLength = 3.2f;

void BuildHummingBird(engine::GameObject& root, const Hummer& look) {
    root.transform().setLocalPosition(Vector3(0, 0, flyingDepth));
    root.AddComponent<TouchHandler>();
    engine::Transform& shadow = Shadow(root, Vector3(2.0f, -2.5f, 24.0f), 4.0f);
    engine::Transform& bodyPart = Part(root, "Body", Vector3(0, -0.4f, 0));
    Picture(bodyPart, std::string(look.art) + "_body", engine::Vector2(1.4f, 3.6f), 62, look.body);
    engine::Transform& headPart = Part(root, "Head", Vector3(0, 1.6f, -0.05f));
    Picture(headPart, std::string(look.art) + "_head", engine::Vector2(1.6f, 1.6f), 63, look.body);
    // The 1.8 long beak centred at 1.6 spans 0.7 to 2.5, while the head ends at 0.8; the small
    // overlap, drawn below the head, leaves no gap.
    engine::Transform& beakPart = Part(headPart.gameObject(), "Beak", Vector3(0, 1.6f, 0.01f));
    Picture(beakPart, "wildlife/hummingbird_beak", engine::Vector2(0.3f, 1.8f), 61,
            Color(0.15f, 0.12f, 0.1f, 1));
    // Makes a hinge beside the body with the mirrored picture under it, as for the birds' wings,
    // and returns the hinge for the item to turn.
    auto wing = [&](const char* name, float side) -> engine::Transform& {
        engine::Transform& hinge = Part(root, name, Vector3(side * 0.5f, 0.5f, -0.1f));
        engine::Transform& picture =
            Part(hinge.gameObject(), "Wing", Vector3(side * hummerWingLength / 2, 0, 0));
        picture.setLocalScale(Vector3(-side, 1, 1));
        Picture(picture, std::string(look.art) + "_wing", engine::Vector2(hummerWingLength, 1.2f), 64,
                Color(0.9f, 0.95f, 1, 0.6f));
        return hinge;
    };
    engine::Transform& left = wing("LeftWing", -1);
    engine::Transform& right = wing("RightWing", 1);
    auto& bird = root.AddComponent<HummingBirdItem>();
    bird.body = &bodyPart;
    bird.head = &headPart;
    bird.beak = &beakPart;
    bird.leftWing = &left;
    bird.rightWing = &right;
    bird.shadow = &shadow;
    bird.rb.mass = 1;
    bird.rb.drag = 5;
    for (const char* name : {"wildlife/hummingbird_chirp_0", "wildlife/hummingbird_chirp_1"})
        if (auto clip = CareItems::Sound(name)) bird.chirpClips.push_back(clip);
}

// ---- The feeder: a jar of nectar under a flower, thirteen units across.

void BuildFeeder(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    // Kinematic, so forces and collisions do not push the feeder about.
    CareItems::FloatingBody(child, 5, 10).setBodyType(engine::RigidbodyType2D::Kinematic);
    auto& circle = child.AddComponent<engine::CircleCollider2D>();
    // Ten across, within the bottle's 12 and slightly wider than the flower's 9. The same circle
    // is handed to the feeder as its feeding collider.
    circle.setRadius(5);
    CareItems::SpriteOn(child, "wildlife/feeder_bottle", 12, "Bottle");
    engine::Transform& flower = Part(child, "Flower", Vector3(0, 0, -0.5f));
    CareItems::SpriteOn(flower.gameObject(), "wildlife/feeder_flower", 9, "Look");
    auto& feeder = child.AddComponent<HummingBirdFeederItem>();
    feeder.flower = &flower;
    feeder.feedingCollider = &circle;
    for (const Hummer& kind : hummers) feeder.hummingBirdPrefabs.emplace_back(kind.templateName);
    // The container's own box, as wide as the bottle: what edit mode measures.
    CareItems::ContainerBox(root, engine::Vector2(12, 12));
}

}  // namespace

void Register() {
    // The builders keep references into the table, which lives as long as the program, so they may
    // run long after this loop.
    for (const Hummer& kind : hummers)
        engine::Templates::Register(kind.templateName,
                                    [&kind](engine::GameObject& root) { BuildHummingBird(root, kind); });
    engine::Templates::Register(HummingBirdItem::TemplateName,
                                [](engine::GameObject& root) { BuildHummingBird(root, hummers[0]); });
    engine::Templates::Register(HummingBirdFeederItem::SKU, BuildFeeder);
    engine::Templates::Register(ButterflyItem::TemplateName, BuildButterfly);
    engine::Templates::Register(GeneralBirdItem::TemplateName,
                                [](engine::GameObject& root) { BuildBird(root, blueBird); });
    // The stray is the same bird under another name and plumage.
    engine::Templates::Register(GeneralBirdItem::StrayTemplateName,
                                [](engine::GameObject& root) { BuildBird(root, brownBird); });
}

}  // namespace WildlifeTemplates
