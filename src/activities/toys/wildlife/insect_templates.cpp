/*
 * Builds the two insect kinds from one recipe and registers them. Register pairs each kind's SKU,
 * look and item class; the template callback then runs BuildInsect, which lays out colliders,
 * pictures and moving parts under the root's item child and finally adds the item component and
 * points it at those parts. The look supplies the proportions, so a change to its length or width
 * moves pieces and play-time shape together. Colliders start at the parked size, and the larger
 * shape is only recorded on the item.
 */
#include "activities/toys/wildlife/insect_templates.h"

#include <memory>
#include <string>

#include "activities/toys/insect_maker.h"
#include "activities/toys/wildlife/insect_avoid_behavior.h"
#include "activities/toys/wildlife/insect_item.h"
#include "activities/toys/wildlife/insect_parts.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/care/care_template_parts.h"
#include "world/enclosure/enclosure_links.h"
#include "world/playground/transient_playground_items.h"

namespace InsectTemplates {
namespace {

using engine::Color;
using engine::Vector3;

// ---- The insects' values, in one place. An insect heads along its local up.

struct Look {
    const char* art;  // "wildlife/<kind>_<part>"
    float length;     // body length in world units
    float width;
    Color body;
    Color wing;
    float mass;
    // One value serves twice: BuildInsect hands it to FloatingBody for both of its last two
    // arguments.
    float drag;
    float movementForce;
    float parkedSize;  // the side of the parked insect's square box and its body circle's width
};

const Look mpomopopl{"wildlife/mpomopopl",
                     6.0f,
                     3.6f,
                     Color(0.20f, 0.55f, 0.25f, 1),
                     Color(0.75f, 0.9f, 0.8f, 0.6f),
                     1.0f,
                     12.0f,
                     150.0f,
                     5.0f};
// The smaller force is more than made up for by the smaller mass: 130 / 0.8 is 162.5 per unit of
// mass, against 150 / 1 for the other kind.
const Look impapopopl{"wildlife/impapopopl",
                      5.0f,
                      3.2f,
                      Color(0.30f, 0.25f, 0.60f, 1),
                      Color(0.8f, 0.8f, 0.95f, 0.6f),
                      0.8f,
                      12.0f,
                      130.0f,
                      4.0f};
// The end part, the stalk's centre and the stalk's scale all use this length and must agree,
// because InsectAntenna::Start takes its length per unit of scale from them.
constexpr float antennaLength = 2.2f;
constexpr float splatterWidth = 9;
// A diameter: the full shape's touch radius is half of it, 4.5, and the item's touch target size
// takes it whole.
constexpr float touchSize = 9;

engine::SpriteRenderer& Picture(engine::GameObject& on, const std::string& art, engine::Vector2 size,
                                int order, const Color& fallback) {
    engine::SpriteRenderer& look = CareItems::LookOrSquare(on, "Look", art, size, fallback);
    // The orders used below stack the insect from bottom to top: splatter 1, abdomen 3, thorax 4,
    // wings 5, head 6, antennae 7.
    look.sortingOrder = order;
    return look;
}

// The position is local to the parent, so a part under a turned parent, such as an antenna's end,
// is placed along the parent's own axes.
engine::Transform& Part(engine::GameObject& parent, const char* name, Vector3 at) {
    auto& part = engine::GameObject::Create(name, &parent.transform());
    part.transform().setLocalPosition(at);
    return part.transform();
}

// The item class differs by kind, so the caller passes in the step that adds it; everything else
// here is shared by both kinds.
void BuildInsect(engine::GameObject& root, const Look& look,
                 const std::function<InsectItem&(engine::GameObject&)>& addInsect) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    engine::Rigidbody2D& body = CareItems::FloatingBody(child, look.mass, look.drag, look.drag);
    // Parked, the insect keeps the plain round shape; it takes its full one when it comes into play.
    auto& headCircle = child.AddComponent<engine::CircleCollider2D>();
    // The parked size is a width, so it is halved: 5 gives a radius of 2.5.
    headCircle.setRadius(look.parkedSize / 2);
    // The touch area on its own part: the item keeps it at its size by scaling that part.
    auto& touchPart = engine::GameObject::Create("Touch", &child.transform());
    touchPart.setLayer(GlobalLayers::PlaygroundItemLayer());
    CareItems::ContainerBox(root, engine::Vector2(look.parkedSize, look.parkedSize));
    auto& finder = child.AddComponent<PathFinder>();
    finder.padding = 4;
    const std::string art(look.art);

    // The splatter lies under everything and shows only once squashed.
    engine::Transform& splat = Part(child, "Splatter", Vector3(0, 0, 0.05f));
    engine::SpriteRenderer& splatter =
        Picture(splat.gameObject(), art + "_splatter", engine::Vector2(splatterWidth, splatterWidth), 1,
                Color(look.body.r * 0.7f, look.body.g * 0.7f, look.body.b * 0.4f, 0.85f));
    splatter.setEnabled(false);

    // Body pieces: abdomen, thorax; each scatters when squashed.
    engine::Transform& abdomen = Part(child, "Abdomen", Vector3(0, -look.length * 0.2f, 0.0f));
    // The pieces overlap to fill the body length. At length 6 and width 3.6 the abdomen spans -3
    // to 0.6, the thorax -0.18 to 1.62 and the head 0.93 to 2.91.
    Picture(abdomen.gameObject(), art + "_abdomen", engine::Vector2(look.width, look.length * 0.6f), 3,
            look.body);
    // The squasher sits on the part and not on its picture, so the picture is carried along when
    // the piece scatters or shrinks.
    abdomen.gameObject().AddComponent<InsectSquasher>();
    engine::Transform& thorax = Part(child, "Thorax", Vector3(0, look.length * 0.12f, -0.01f));
    Picture(thorax.gameObject(), art + "_thorax", engine::Vector2(look.width * 0.7f, look.length * 0.3f), 4,
            look.body);
    thorax.gameObject().AddComponent<InsectSquasher>();

    // Wings over the abdomen, shaken while chirping.
    engine::Transform& leftWing =
        Part(child, "LeftWing", Vector3(-look.width * 0.2f, -look.length * 0.1f, -0.02f));
    // The tilt is set before the squasher is added, because the squasher's remembered resting pose
    // has to include it for Unsquash to restore it.
    leftWing.setLocalEulerAngles(Vector3(0, 0, 12));
    Picture(leftWing.gameObject(), art + "_wing", engine::Vector2(look.width * 0.45f, look.length * 0.6f), 5,
            look.wing);
    leftWing.gameObject().AddComponent<InsectSquasher>();
    engine::Transform& rightWing =
        Part(child, "RightWing", Vector3(look.width * 0.2f, -look.length * 0.1f, -0.02f));
    rightWing.setLocalEulerAngles(Vector3(0, 0, -12));
    Picture(rightWing.gameObject(), art + "_wing", engine::Vector2(look.width * 0.45f, look.length * 0.6f), 5,
            look.wing);
    rightWing.gameObject().AddComponent<InsectSquasher>();

    // The head turns on its own, its antennae on it.
    engine::Transform& head = Part(child, "Head", Vector3(0, look.length * 0.32f, -0.03f));
    Picture(head.gameObject(), art + "_head", engine::Vector2(look.width * 0.55f, look.width * 0.55f), 6,
            Color(look.body.r * 0.6f, look.body.g * 0.6f, look.body.b * 0.6f, 1));
    // The antennae hang under the head, so they scatter and shrink with it and need no squashers
    // of their own.
    head.gameObject().AddComponent<InsectSquasher>();
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        engine::Transform& antennaRoot = Part(head.gameObject(), left ? "LeftAntenna" : "RightAntenna",
                                              Vector3(left ? -0.5f : 0.5f, look.width * 0.2f, -0.01f));
        // The antenna's x axis runs along the stalk: turned to point forward and outward.
        antennaRoot.setLocalEulerAngles(Vector3(0, 0, left ? 120.0f : 60.0f));
        engine::Transform& base = Part(antennaRoot.gameObject(), "Base", Vector3(0, 0, 0));
        engine::Transform& end = Part(antennaRoot.gameObject(), "End", Vector3(antennaLength, 0, 0));
        auto& stalkObject = engine::GameObject::Create("Stalk", &antennaRoot.transform());
        stalkObject.transform().setLocalPosition(Vector3(antennaLength / 2, 0, 0));
        // The x scale equals the antenna length, so InsectAntenna works with a factor of 2.2 / 2.2
        // = 1 and the scale reads directly as a length.
        stalkObject.transform().setLocalScale(Vector3(antennaLength, 0.35f, 1));
        auto& stalk = stalkObject.AddComponent<engine::SpriteRenderer>();
        stalk.sprite = CareItems::Art(art + "_antenna");
        if (!stalk.sprite) {
            stalk.sprite = CareItems::PlainSquare();
            stalk.color = Color(0.1f, 0.1f, 0.1f, 1);
        }
        stalk.sortingOrder = 7;
        auto& antenna = antennaRoot.gameObject().AddComponent<InsectAntenna>();
        antenna.antennaBase = &base;
        antenna.antennaEnd = &end;
        antenna.antennaStalk = &stalk;
        // This must match the turn given to the antenna's root above, since InsectAntenna eases
        // toward absolute local angles. The left one swings between 105 and 135 degrees, the right
        // one between 45 and 75.
        const float rest = left ? 120.0f : 60.0f;
        antenna.minAngle = rest - 15;
        antenna.maxAngle = rest + 15;
    }

    InsectItem& insect = addInsect(child);
    insect.rb = &body;
    insect.head = &head;
    insect.leftWing = &leftWing;
    insect.rightWing = &rightWing;
    insect.squashSprite = &splatter;
    // Only stored here; the colliders above keep their parked size. For width 3.6 and length 6 the
    // body is 2.88 by 4.5, the head radius 1.08 and the container 4.32 by 7.2.
    insect.fullShape.bodySize = engine::Vector2(look.width * 0.8f, look.length * 0.75f);
    insect.fullShape.headRadius = look.width * 0.3f;
    insect.fullShape.touchPart = &touchPart.transform();
    insect.fullShape.touchRadius = touchSize / 2;
    insect.fullShape.containerSize = engine::Vector2(look.width, look.length) * 1.2f;
    insect.fullShapePending = true;
    insect.touchExpandColliderTargetSize = touchSize;
    insect.movementForce = look.movementForce;
    insect.scaleInWhenCreated = true;
    // A clip that is not found is skipped, so each list may end up with two clips, one or none.
    for (const char* name : {"_squash_0", "_squash_1"})
        if (auto clip = CareItems::Sound(art + name)) insect.squashAudio.push_back(clip);
    for (const char* name : {"_chirp_0", "_chirp_1"})
        if (auto clip = CareItems::Sound(art + name)) insect.chirpAudio.push_back(clip);
    insect.chirpVolume = 0.5f;
}

template <class T>
void RegisterKind(std::string_view sku, const Look& look, const char* kindName) {
    const std::string name(sku);
    // A name already registered keeps its template, while the pool kind below is set on every
    // call. The callback holds the look by reference and runs later, so the look must outlive it,
    // as the constants above do.
    if (!engine::Templates::Has(name))
        engine::Templates::Register(name, [&look](engine::GameObject& root) {
            BuildInsect(root, look, [](engine::GameObject& o) -> InsectItem& { return o.AddComponent<T>(); });
        });
    TransientPlaygroundItems::SetPoolKind(
        kindName, [] { return std::unique_ptr<PlaygroundItem>(std::make_unique<T>()); });
}

}  // namespace

void Register() {
    // The class, SKU, look and kind name on a line belong together; nothing checks that they
    // match, so a new kind needs all four to be consistent.
    RegisterKind<MpomopoplInsectItem>(MpomopoplSKU, mpomopopl, "MpomopoplInsectItem");
    RegisterKind<ImpapopoplInsectItem>(ImpapopoplSKU, impapopopl, "ImpapopoplInsectItem");
    EnclosureLinks::isInsectItemType = InsectMaker::CheckIfRecognizedInsectItemType;
    BehaviorCatalogue::Add<InsectAvoidBehavior>(330, "Insect Avoid",
                                                {BehaviorManager::BehaviorTypes::escape});
}

}  // namespace InsectTemplates
