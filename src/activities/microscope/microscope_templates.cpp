// The microscope mode's templates: the screen with its dish, rim, camera and controls; the egg,
// the food, the bubble burst; the flagellum segments and line; and one template per microbe kind.

#include <cmath>
#include <string>
#include <vector>

#include "activities/microscope/flagellum.h"
#include "activities/microscope/microbe_egg.h"
#include "activities/microscope/microbe_food.h"
#include "activities/microscope/microbe_kinds.h"
#include "activities/microscope/microbe_line_renderer.h"
#include "activities/microscope/microbe_marker.h"
#include "activities/microscope/microbe_segment.h"
#include "activities/microscope/microbe_sucker.h"
#include "activities/microscope/microscope_instructions_screen.h"
#include "activities/microscope/microscope_screen.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "base/shell/input/amoeba_touch.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/managers/asset_folder.h"
#include "base/ui/store_look.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"

namespace ui = engine::ui;

namespace {

// Registers the recipes for everything in the microbe dish under the template names below.
// RegisterTemplate registers the tail parts, egg, food and bubbles, then the marker, the sucker
// and the microbe kinds, and last the screen, whose recipe is handed those names. Recipes thus
// refer to each other by string, and a name must be the same where it is registered and where it
// is handed out. The microbe recipes share MakeMicrobe, which builds the sprung circles and gives
// them back through `made`; the order of that list decides which circle a flagellum grows from.
constexpr const char* eggTemplate = "MicrobeEgg";
constexpr const char* foodTemplate = "MicrobeFood";
constexpr const char* popTemplate = "MicrobeBubblePop";
constexpr const char* tailBaseTemplate = "MicrobeTailBase";
constexpr const char* tailSegmentTemplate = "MicrobeTailSegment";
constexpr const char* flagellumLineTemplate = "MicrobeFlagellumLine";
constexpr const char* markerTemplate = "MicrobeMarker";
constexpr const char* suckerTemplate = "MicrobeSucker";

// The rim, the dish picture, the ground disc, the camera height and worldRadius are all computed
// from this value. The movement radius of 120, the start circle of 55 and the sideways view limits
// of 292 are plain numbers, so they need adjusting by hand if it changes.
constexpr float fieldRadius = 140;
// Mass of one body circle. Tail parts take fractions of it, 5 for a base and 2.5 for a segment, so
// a tail stays light beside the body that carries it.
constexpr float segmentMass = 20;
constexpr float bodyDrag = 10;

// A negative result of the lookup becomes layer 0. This matters beyond setLayer, since
// RegisterTemplate shifts a bit by this number to build a mask, and a negative index would turn
// into a huge shift.
int Layer(std::string_view name) {
    return std::max(engine::Layers::NameToLayer(std::string(name)), 0);
}

// Gives an object a body that floats: without gravity nothing sinks towards the bottom of the
// dish, and the drag brings it to rest once nothing pushes it. The body is returned so that a
// caller can override a setting, as the food does with its drag.
engine::Rigidbody2D& AddBody(engine::GameObject& object, float mass) {
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.setGravityScale(0);
    body.setMass(mass);
    body.setDrag(bodyDrag);
    body.setAngularDrag(5);
    return body;
}

void AddSprite(engine::GameObject& object, std::string_view picture, float worldSize, int sortingOrder) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = AssetFolder::LoadSprite(picture).sprite;
    renderer.sortingOrder = sortingOrder;
    // Without a picture the object keeps its scale and shows nothing.
    if (const auto& sprite = renderer.sprite) {
        // The lower bound keeps a sprite of zero width from causing a division by zero.
        const float size = std::max(sprite->bounds().size().x, 0.001f);
        object.transform().setLocalScale(engine::Vector3(worldSize / size, worldSize / size, 1));
    }
}

// One circle of a microbe's body.
struct BodyCircle {
    const char* name;
    // Measured from the microbe's root, with the head towards positive y and the microbe's left at
    // negative x.
    engine::Vector2 position;
    float radius;
    bool isHead = false;
};

// The body of a kind: its circles in outline order, each held to its two neighbours and to the
// circle opposite by springs, on the microbe's root with its outline, touch handler and sound.
// A chain body (`closed` false) is held to its neighbours and to the circles two away instead.
template <class Kind>
Kind& MakeMicrobe(engine::GameObject& root, const char* typeName, const std::vector<BodyCircle>& circles,
                  std::vector<engine::GameObject*>& made, bool closed = true) {
    // `made` must come in empty. The springs below use one index for both `made` and `bodies`, and
    // the mesh wrapper takes everything in `made` as part of the outline; an entry left from
    // before would shift the first and spoil the second.
    auto& handler = root.AddComponent<TouchHandler>();
    handler.touchType = TouchHandler::TouchType::PlaygroundItem;
    root.AddComponent<engine::AudioSource>();
    auto& microbe = root.AddComponent<Kind>();
    microbe.prefabMicrobeTypeString = typeName;
    std::vector<engine::Rigidbody2D*> bodies;
    for (const BodyCircle& circle : circles) {
        auto& object = engine::GameObject::Create(circle.name, &root.transform());
        object.transform().setLocalPosition({circle.position.x, circle.position.y, 0});
        bodies.push_back(&AddBody(object, segmentMass));
        object.AddComponent<engine::CircleCollider2D>().setRadius(circle.radius);
        auto& segment = object.AddComponent<MicrobeSegment>();
        segment.isHead = circle.isHead;
        // Only the head is allowed to eat, so a body needs a circle marked as head to be able to
        // feed.
        segment.canEat = circle.isHead;
        // Callers pick circles by their place in this list, made[2] for instance, so adding or
        // reordering circles in a recipe means checking each index that follows it.
        made.push_back(&object);
    }
    const size_t n = bodies.size();
    const auto spring = [&](size_t from, size_t to) {
        if (from == to) return;
        // The spring sits on the `from` circle and pulls on the `to` circle. A damping ratio below
        // 1 lets the body wobble a little before it settles.
        made[from]->AddComponent<engine::SpringJoint2D>(
            engine::SpringJoint2DDef{.connectedBody = bodies[to], .frequency = 6.0f, .dampingRatio = 0.6f});
    };
    // With `n > 1` a body of one circle gets no springs, as it has nothing to be held to.
    for (size_t i = 0; i < n && n > 1; ++i) {
        if (closed) {
            // The remainder closes the ring: with four circles, circle 3 is tied back to circle 0.
            // With two circles both passes join the same pair, which then has two springs.
            spring(i, (i + 1) % n);
            // Cross springs keep the ring from folding flat. Four circles give 0-2, 1-3, 2-0 and
            // 3-1, so with an even number each opposite pair is held twice; five circles give five
            // different diagonals. With three circles the "opposite" one would be a neighbour that
            // is already tied, hence the limit.
            if (n > 3) spring(i, (i + n / 2) % n);
        } else {
            if (i + 1 < n) spring(i, i + 1);
            // Ties across one circle resist bending without joining the ends. Five circles get
            // 0-1, 1-2, 2-3 and 3-4 from the line above and 0-2, 1-3 and 2-4 from this one.
            if (i + 2 < n) spring(i, i + 2);
        }
    }
    // The wrapper receives the circles in the order they were listed, so a recipe has to list them
    // going round the body and not crossing it.
    auto& wrapper = root.AddComponent<AmoebaMeshWrapper>();
    for (engine::GameObject* object : made)
        wrapper.allCircles.emplace_back(object->GetComponent<engine::CircleCollider2D>());
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    renderer.setSharedMaterial(engine::Material::Create("Unlit/Color"));
    renderer.sortingOrder = 5;
    return microbe;
}

// A ring of `count` circles of one radius around the middle, the first one at the top as the head.
std::vector<BodyCircle> Ring(int count, float distance, float radius, float headRadius) {
    // The names bound the ring at ten circles. The angle step still comes from `count`, so a
    // larger count would leave part of the ring open: 12 would place ten circles 30 degrees apart
    // and stop short of the top.
    static const char* names[] = {"Head", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"};
    std::vector<BodyCircle> circles;
    for (int i = 0; i < count && i < 10; ++i) {
        // Angles run from the top towards the left. In a ring of six at distance 8, circle 1 is at
        // 60 degrees, about (-6.9, 4), and circle 3 is at the bottom, (0, -8). This is why low
        // indices are on the left and high ones on the right in the recipes that use a ring.
        const float a = float(i) * 2.0f * float(M_PI) / float(count);
        circles.push_back({names[i],
                           {-distance * std::sin(a), distance * std::cos(a)},
                           i == 0 ? headRadius : radius,
                           i == 0});
    }
    return circles;
}

// Puts a flagellum on one body circle. It stores the template names of the tail's parts and builds
// none of them here. The keys differ within each microbe, also where several flagella share a
// circle. The angles follow the body's layout: 0 points ahead, 180 to the rear, values between
// them to the left and values above 180 to the right. The result is returned so that a recipe can
// tune it or keep a reference.
Flagellum& AddFlagellum(engine::GameObject& on, const char* key, float growthAngle) {
    auto& flagellum = on.AddComponent<Flagellum>();
    flagellum.flagellumConfigKey = key;
    flagellum.flagellumBasePrefab = tailBaseTemplate;
    flagellum.flagellumSegmentPrefab = tailSegmentTemplate;
    flagellum.flagellumRendererPrefab = flagellumLineTemplate;
    flagellum.growthAngle = growthAngle;
    return flagellum;
}

// Neither tail joint names a connected body, because the neighbour exists only once a particular
// tail is put together.
void RegisterParts() {
    engine::Templates::Register(tailBaseTemplate, [](engine::GameObject& root) {
        AddBody(root, segmentMass / 4);
        root.AddComponent<engine::CircleCollider2D>().setRadius(1);
        root.AddComponent<MicrobeSegment>();
        // The hinge lets the base swing where it meets the body; the motor is on this part alone,
        // and the segments behind it have none.
        root.AddComponent<engine::HingeJoint2D>();
        root.AddComponent<FlagellumMotor>();
    });
    engine::Templates::Register(tailSegmentTemplate, [](engine::GameObject& root) {
        AddBody(root, segmentMass / 8);
        root.AddComponent<engine::CircleCollider2D>().setRadius(1);
        root.AddComponent<MicrobeSegment>();
        // A soft fixed joint: the segment bends away under load and springs back in line, so the
        // tail follows the base as a flexible whole.
        root.AddComponent<engine::FixedJoint2D>(
            engine::FixedJoint2DDef{.frequency = 5.0f, .dampingRatio = 0.5f});
    });
    engine::Templates::Register(flagellumLineTemplate, [](engine::GameObject& root) {
        auto& line = root.AddComponent<engine::LineRenderer>();
        line.setSharedMaterial(engine::Material::Create("Unlit/Color"));
        // One below the body's 5, so the root of a tail is hidden under the microbe.
        line.sortingOrder = 4;
        root.AddComponent<MicrobeLineRenderer>();
    });
    engine::Templates::Register(eggTemplate, [](engine::GameObject& root) {
        auto& handler = root.AddComponent<TouchHandler>();
        handler.touchType = TouchHandler::TouchType::PlaygroundItem;
        // Radius 14 matches the shell picture, which is 28 wide. The shell is a child, so its
        // scale leaves this collider as it is.
        root.AddComponent<engine::CircleCollider2D>().setRadius(14);
        auto& shell = engine::GameObject::Create("Shell", &root.transform());
        AddSprite(shell, "microscope/egg", 28, 3);
        auto& egg = root.AddComponent<MicrobeEgg>();
        egg.eggSprite = &shell;
        egg.popSystemPrefab = popTemplate;
        egg.popClips = AssetFolder::LoadClipSet("microscope/pop");
    });
    engine::Templates::Register(foodTemplate, [](engine::GameObject& root) {
        root.setTag("Food");
        // AddBody sets the common drag of 10 and this replaces it with 2, so a light food crumb
        // drifts further when nudged. The angular drag stays as AddBody set it.
        AddBody(root, 0.5f).setDrag(2);
        root.AddComponent<engine::CircleCollider2D>().setRadius(1.5f);
        // The picture has its own object so that its scaling does not change the 1.5 radius of the
        // collider.
        auto& picture = engine::GameObject::Create("Picture", &root.transform());
        AddSprite(picture, "microscope/food", 3.5f, 2);
        root.AddComponent<MicrobeFood>();
    });
    engine::Templates::Register(popTemplate, [](engine::GameObject& root) {
        auto& bubbles = root.AddComponent<engine::ParticleSystem>();
        // One short burst that waits to be started: 60 bubbles a second for 0.3 seconds makes
        // about 18. At speed 20 for 0.6 seconds each travels about 12 units, and the last is gone
        // roughly 0.9 seconds after the start.
        bubbles.looping = false;
        bubbles.playOnAwake = false;
        bubbles.duration = 0.3f;
        bubbles.rateOverTime = 60;
        bubbles.startLifetime = 0.6f;
        bubbles.startSpeed = 20;
        bubbles.startSize = 2.5f;
        bubbles.shapeRadius = 4;
        bubbles.endSizeMultiplier = 0.3f;
        bubbles.sortingOrder = 8;
        auto material = engine::Material::Create("Unlit/Texture");
        // If the picture cannot be loaded, the material is still assigned, just without a texture.
        if (auto picture = AssetFolder::LoadSprite("microscope/bubble"); picture.sprite)
            material->setMainTexture(picture.sprite->texture());
        bubbles.setSharedMaterial(material);
        root.AddComponent<MicrobeBubblePop>();
    });
}

// The sucker is built at unit size: the disc has radius 1 and the whirl is 2 wide, so one scale on
// the root sizes the touch area and the picture together.
void RegisterSucker() {
    engine::Templates::Register(suckerTemplate, [](engine::GameObject& root) {
        root.setLayer(Layer(GlobalLayers::Inert));
        auto& disc = root.AddComponent<engine::CircleCollider2D>();
        disc.setRadius(1);
        // As a trigger the disc notices what overlaps it but does not push the microbes away.
        disc.setIsTrigger(true);
        auto& handler = root.AddComponent<TouchHandler>();
        handler.touchType = TouchHandler::TouchType::PlaygroundItem;
        auto& whirl = engine::GameObject::Create("Whirl", &root.transform());
        whirl.setLayer(Layer(GlobalLayers::Inert));
        AddSprite(whirl, "microscope/whirl", 2, 1);
        auto& sucker = root.AddComponent<MicrobeSucker>();
        // The component is given the disc directly and need not search for it.
        sucker.circleCollider = &disc;
        sucker.scaleOutAudio = AssetFolder::LoadClip("microscope/sucker_out");
    });
}

// The marker has two separate pictures, the highlight ring and a red ring on the touch object, so
// either can be shown, moved or scaled without the other.
void RegisterMarker() {
    engine::Templates::Register(markerTemplate, [](engine::GameObject& root) {
        root.setLayer(Layer(GlobalLayers::Inert));
        auto& highlight = engine::GameObject::Create("Highlight", &root.transform());
        highlight.setLayer(Layer(GlobalLayers::Inert));
        // The renderer is added directly and not through AddSprite, so the ring keeps the sprite's
        // own size and the object keeps scale 1.
        auto& rings = highlight.AddComponent<engine::SpriteRenderer>();
        rings.sprite = AssetFolder::LoadSprite("microscope/ring").sprite;
        rings.sortingOrder = 7;
        auto& touchObject = engine::GameObject::Create("Touch", &root.transform());
        touchObject.setLayer(Layer(GlobalLayers::Inert));
        auto& touch = touchObject.AddComponent<engine::CircleCollider2D>();
        touch.setRadius(0.5f);
        // A solid collider here would shove the microbe being marked; a trigger does not.
        touch.setIsTrigger(true);
        auto& deadRing = touchObject.AddComponent<engine::SpriteRenderer>();
        deadRing.sprite = rings.sprite;
        deadRing.sortingOrder = 7;
        deadRing.color = engine::Color(1, 0, 0, 1);
        auto& marker = root.AddComponent<MicrobeMarker>();
        marker.highlightObject = &highlight;
        marker.ringsSystem = &rings;
        marker.touchCollider = &touch;
    });
}

// Fills `names` with the kinds and registers a recipe for each. A new kind needs the same string
// in three places: this list, which the screen receives, its Register call, and the type name
// given to MakeMicrobe.
void RegisterKinds(std::vector<std::string>& names) {
    names = {"StandardMicrobe", "LongMicrobe",   "TwoTailedMicrobe",  "MiniMicrobe",   "TriangleMicrobe",
             "GoofyMicrobe",    "SpiralMicrobe", "BearMicrobe",       "PudgyMicrobe",  "BallMicrobe",
             "LeechMicrobe",    "NoseMicrobe",   "HammerHeadMicrobe", "AntennaMicrobe"};
    engine::Templates::Register("StandardMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        auto& microbe = MakeMicrobe<StandardMicrobe>(root, "StandardMicrobe",
                                                     {{"Head", {0, 6}, 5, true},
                                                      {"Left", {-5, 0}, 4.5f},
                                                      {"Rear", {0, -6}, 4.5f},
                                                      {"Right", {5, 0}, 4.5f}},
                                                     made);
        // made[2] is "Rear", the third circle listed. This recipe leaves selectionWeight at its
        // default; the other kinds set their own, from 0.5 to 0.8.
        microbe.tailFlagellum = &AddFlagellum(*made[2], "tail", 180);
    });
    engine::Templates::Register("LongMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        auto& microbe = MakeMicrobe<LongMicrobe>(root, "LongMicrobe",
                                                 {{"Head", {0, 18}, 8, true},
                                                  {"Left", {-7, 4}, 7},
                                                  {"LeftRear", {-6, -10}, 7},
                                                  {"Rear", {0, -18}, 7},
                                                  {"RightRear", {6, -10}, 7},
                                                  {"Right", {7, 4}, 7}},
                                                 made);
        // Six circles put the opposite one three places on, so the head is sprung directly to
        // "Rear" at made[3], which keeps the long body stretched.
        microbe.tailFlagellum = &AddFlagellum(*made[3], "tail", 180);
        microbe.selectionWeight = 0.7f;
    });
    engine::Templates::Register("TwoTailedMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        // Three circles are held by their sides alone, as MakeMicrobe adds no cross springs below
        // four.
        auto& microbe = MakeMicrobe<TwoTailedMicrobe>(
            root, "TwoTailedMicrobe",
            {{"Head", {0, 10}, 10, true}, {"Left", {-10, -4}, 9}, {"Right", {10, -4}, 9}}, made);
        microbe.leftFlagellum = &AddFlagellum(*made[1], "left", 160);
        microbe.rightFlagellum = &AddFlagellum(*made[2], "right", 200);
        microbe.selectionWeight = 0.7f;
    });
    engine::Templates::Register("MiniMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        // Head and rear are the whole body, joined by two springs, one from each side.
        auto& microbe = MakeMicrobe<MiniMicrobe>(root, "MiniMicrobe",
                                                 {{"Head", {0, 5}, 7, true}, {"Rear", {0, -5}, 6}}, made);
        microbe.tailFlagellum = &AddFlagellum(*made[1], "tail", 180);
        // The setting is changed on the stored flagellum after AddFlagellum has filled in the
        // shared values; the smaller radius suits the small body.
        microbe.tailFlagellum->startingSegments = 4;
        microbe.tailFlagellum->segmentRadius = 0.7f;
        microbe.selectionWeight = 0.6f;
    });
    engine::Templates::Register("TriangleMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        // The outline has four circles: the head and two corners form the triangle, and the small
        // "Rear" between the corners gives the tail a place to grow from.
        auto& microbe = MakeMicrobe<TriangleMicrobe>(root, "TriangleMicrobe",
                                                     {{"Head", {0, 8}, 5, true},
                                                      {"Left", {-7, -4}, 5},
                                                      {"Rear", {0, -5}, 3.5f},
                                                      {"Right", {7, -4}, 5}},
                                                     made);
        microbe.tailFlagellum = &AddFlagellum(*made[2], "tail", 180);
        microbe.selectionWeight = 0.8f;
    });
    engine::Templates::Register("GoofyMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        // Five circles are 72 degrees apart, so no circle is exactly at the bottom; made[2] and
        // made[3] lie left and right of it and each carries a rear flagellum.
        auto& microbe = MakeMicrobe<GoofyMicrobe>(root, "GoofyMicrobe", Ring(5, 7, 4.5f, 5), made);
        AddFlagellum(*made[1], "left", 120);
        AddFlagellum(*made[2], "rearLeft", 180);
        AddFlagellum(*made[3], "rearRight", 180);
        AddFlagellum(*made[4], "right", 240);
        microbe.selectionWeight = 0.6f;
    });
    engine::Templates::Register("SpiralMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        auto& microbe = MakeMicrobe<SpiralMicrobe>(root, "SpiralMicrobe", Ring(6, 8, 4, 5), made);
        // Each circle except the head carries a flagellum, with angles that fan out from the left
        // side through the rear to the right.
        AddFlagellum(*made[1], "a", 120);
        AddFlagellum(*made[2], "b", 150);
        AddFlagellum(*made[3], "c", 178);
        AddFlagellum(*made[4], "d", 210);
        AddFlagellum(*made[5], "e", 240);
        microbe.selectionWeight = 0.5f;
    });
    engine::Templates::Register("BearMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        auto& microbe = MakeMicrobe<BearMicrobe>(
            root, "BearMicrobe",
            {{"Head", {0, 9}, 6, true}, {"Left", {-7, 0}, 6}, {"Rear", {0, -8}, 6}, {"Right", {7, 0}, 6}},
            made);
        AddFlagellum(*made[1], "armLeft", 100);
        AddFlagellum(*made[3], "armRight", 260);
        // Three flagella share the rear circle: two legs 30 degrees to either side of straight
        // back, and the stub between them.
        AddFlagellum(*made[2], "legLeft", 150);
        AddFlagellum(*made[2], "legRight", 210);
        microbe.tailStubFlagellum = &AddFlagellum(*made[2], "stub", 180);
        microbe.selectionWeight = 0.5f;
    });
    engine::Templates::Register("PudgyMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        auto& microbe = MakeMicrobe<PudgyMicrobe>(root, "PudgyMicrobe", Ring(6, 9, 6.5f, 6.5f), made);
        // In a ring of six, made[3] is the bottom one and made[2] and made[4] flank it, so the
        // three tails trail almost side by side.
        AddFlagellum(*made[2], "rearLeft", 170);
        AddFlagellum(*made[3], "rear", 180);
        AddFlagellum(*made[4], "rearRight", 190);
        microbe.selectionWeight = 0.5f;
    });
    engine::Templates::Register("BallMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        auto& microbe = MakeMicrobe<BallMicrobe>(root, "BallMicrobe", Ring(8, 8, 3.5f, 4), made);
        static const char* keys[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7"};
        // Starts at 1 to leave the head bare, hence `i - 1` for the key: circle 1 gets "f1" and
        // circle 7 gets "f7". The list of keys must grow along with the ring.
        for (int i = 1; i < 8; ++i) {
            Flagellum& flagellum = AddFlagellum(*made[size_t(i)], keys[i - 1], 180);
            flagellum.startingSegments = 2;
            flagellum.segmentRadius = 0.6f;
        }
        microbe.selectionWeight = 0.5f;
    });
    engine::Templates::Register("LeechMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        // The circles form a line, so `closed` is false below; as a ring, the last circle would be
        // sprung to the head and the body would be pulled into a loop.
        auto& microbe = MakeMicrobe<LeechMicrobe>(root, "LeechMicrobe",
                                                  {{"Head", {0, 16}, 4, true},
                                                   {"Body1", {0, 8}, 4.5f},
                                                   {"Body2", {0, 0}, 5},
                                                   {"Body3", {0, -8}, 4.5f},
                                                   {"Body4", {0, -15.5f}, 4}},
                                                  made, false);
        // Filled from head to tail, in the order of the circles. This has to run after
        // MakeMicrobe, which adds the segments.
        for (engine::GameObject* object : made)
            microbe.bodySegments.emplace_back(object->GetComponent<MicrobeSegment>());
        Flagellum& tail = AddFlagellum(*made[4], "tail", 180);
        tail.startingSegments = 3;
        tail.segmentRadius = 0.8f;
        microbe.selectionWeight = 0.5f;
    });
    engine::Templates::Register("NoseMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        auto& microbe = MakeMicrobe<NoseMicrobe>(root, "NoseMicrobe",
                                                 {{"Head", {0, 8}, 6, true},
                                                  {"Left", {-7, -1}, 5.5f},
                                                  {"Rear", {0, -8}, 5.5f},
                                                  {"Right", {7, -1}, 5.5f}},
                                                 made);
        // Grows straight ahead from the head. The zero multiplier on the next line takes away its
        // forward push, so the three tails do the driving.
        microbe.noseFlagellum = &AddFlagellum(*made[0], "nose", 0);
        microbe.noseFlagellum->forwardForceMultiplier = 0;
        microbe.centerTailFlagellum = &AddFlagellum(*made[2], "center", 180);
        microbe.outerTailFlagella = {engine::Ref<Flagellum>(&AddFlagellum(*made[1], "outerLeft", 165)),
                                     engine::Ref<Flagellum>(&AddFlagellum(*made[3], "outerRight", 195))};
        microbe.selectionWeight = 0.5f;
    });
    engine::Templates::Register("HammerHeadMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        // In outline order the lobes are opposite each other, as are head and neck, so the cross
        // springs hold the width of the hammer and its length.
        auto& microbe = MakeMicrobe<HammerHeadMicrobe>(root, "HammerHeadMicrobe",
                                                       {{"Head", {0, 4}, 6, true},
                                                        {"LeftLobe", {-10, 6}, 5},
                                                        {"Neck", {0, -5}, 4},
                                                        {"RightLobe", {10, 6}, 5}},
                                                       made);
        microbe.leftSegment = made[1]->GetComponent<MicrobeSegment>();
        microbe.rightSegment = made[3]->GetComponent<MicrobeSegment>();
        microbe.tailFlagellum = &AddFlagellum(*made[2], "tail", 180);
        // The antennas point 20 degrees to either side of straight ahead, 340 being 360 less 20,
        // and have no forward push of their own.
        AddFlagellum(*made[1], "antennaLeft", 20).forwardForceMultiplier = 0;
        AddFlagellum(*made[3], "antennaRight", 340).forwardForceMultiplier = 0;
        microbe.selectionWeight = 0.5f;
    });
    engine::Templates::Register("AntennaMicrobe", [](engine::GameObject& root) {
        std::vector<engine::GameObject*> made;
        auto& microbe = MakeMicrobe<AntennaMicrobe>(root, "AntennaMicrobe",
                                                    {{"Head", {0, 7}, 5, true},
                                                     {"Left", {-6, -1}, 4.5f},
                                                     {"Rear", {0, -7}, 4.5f},
                                                     {"Right", {6, -1}, 4.5f}},
                                                    made);
        microbe.antennaSegment = made[0];
        // Both antennas grow from the head, 25 degrees to either side of straight ahead, while the
        // side flagella stand out almost at right angles to the body.
        AddFlagellum(*made[0], "antennaLeft", 25);
        AddFlagellum(*made[0], "antennaRight", 335);
        microbe.sideFlagella = {engine::Ref<Flagellum>(&AddFlagellum(*made[1], "sideLeft", 95)),
                                engine::Ref<Flagellum>(&AddFlagellum(*made[3], "sideRight", 265))};
        microbe.tailFlagellum = &AddFlagellum(*made[2], "tail", 180);
        microbe.selectionWeight = 0.5f;
    });
}

// Adds a canvas that fills the screen root. A higher sorting order is drawn on top, which puts the
// hints canvas at 2 over the controls at 1.
ui::Canvas& AddCanvas(engine::GameObject& root, const char* name, int sortingOrder) {
    auto& object = engine::GameObject::Create(name, &root.transform());
    ui::Fill(object);
    auto& canvas = object.AddComponent<ui::Canvas>();
    canvas.setSortingOrder(sortingOrder);
    return canvas;
}

// `min` and `max` are fractions of the parent, with y counted from the bottom, so {0.01, 0.9} to
// {0.13, 0.99} is the top left corner whatever the screen size.
ui::Button& AddControlButton(engine::GameObject& parent, const char* name, const char* caption,
                             engine::Vector2 min, engine::Vector2 max) {
    auto& object = ui::Child(parent, name, min, max);
    object.AddComponent<ui::Image>().setColor(engine::Color(0.22f, 0.5f, 0.62f, 0.9f));
    return ui::AddButton(object, caption, {.size = 26, .color = engine::Color::white()});
}

}  // namespace

void MicroscopeScreen::RegisterTemplate() {
    RegisterParts();
    RegisterMarker();
    RegisterSucker();
    // Static because the recipe below captures nothing and reads the list whenever a screen is
    // built, long after this method may have returned. Each screen gets its own copy.
    static std::vector<std::string> kindNames;
    RegisterKinds(kindNames);
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        auto& screen = root.AddComponent<MicroscopeScreen>();
        screen.allowAds = false;
        screen.microbePrefabNames = kindNames;
        screen.eggPrefab = eggTemplate;
        screen.microbeFoodPrefab = foodTemplate;
        screen.popSystemPrefab = popTemplate;
        screen.microbeMarkerPrefab = markerTemplate;
        screen.microbeSuckerPrefab = suckerTemplate;
        screen.microbeSuckerAudio = AssetFolder::LoadClip("microscope/sucker");
        screen.worldRadius = fieldRadius;
        // Stays 20 units inside the rim, so that targets are not placed against the wall.
        screen.movementTargetRadius = 120;
        // A mask with the bit of the default layer alone. The ground disc covers the whole dish;
        // being on the inert layer, it stays out of this mask as long as the two layers differ,
        // and does not make every spot look taken.
        screen.findPositionLayerMask = 1u << unsigned(Layer(GlobalLayers::Default));
        // Several sources let effects overlap; the music has a source of its own further down.
        for (int i = 0; i < 3; ++i) root.AddComponent<engine::AudioSource>();
        screen.foodAudioClips = AssetFolder::LoadClipSet("microscope/food");
        screen.deadAudio = AssetFolder::LoadClipSet("microscope/dead");
        screen.eggCreationAudio = AssetFolder::LoadClip("microscope/egg");
        screen.scaleOutDeadAudio = AssetFolder::LoadClip("microscope/scale_out");
        screen.microbeLeavingAudio = AssetFolder::LoadClip("microscope/leave");

        // The dish, its rim and the camera that shows it.
        auto& dish = engine::GameObject::Create("Dish", &root.transform());
        dish.transform().setLocalPosition({0, 0, 2});
        // 304 units wide, so the picture reaches 12 units past the rim on each side.
        AddSprite(dish, "microscope/dish", 2 * (fieldRadius + 12), 0);
        auto& rim = engine::GameObject::Create("Rim", &root.transform());
        auto& edge = rim.AddComponent<engine::EdgeCollider2D>();
        std::vector<engine::Vector2> points;
        // Runs to 72 inclusive: 73 points at 5 degree steps, the last one on top of the first. An
        // edge collider does not close itself, and stopping at 71 would leave a gap about 12 units
        // wide on the right, enough for food to slip out.
        for (int i = 0; i <= 72; ++i) {
            const float a = float(i) * 2.0f * float(M_PI) / 72.0f;
            points.emplace_back(fieldRadius * std::cos(a), fieldRadius * std::sin(a));
        }
        edge.setPoints(points);
        screen.boundaryColliders = {engine::Ref<engine::Collider2D>(&edge)};
        auto& groundObject = engine::GameObject::Create("Ground", &root.transform());
        groundObject.setLayer(Layer(GlobalLayers::Inert));
        groundObject.setTag(GlobalTags::PlaygroundItemLowTouch);
        groundObject.transform().setLocalPosition({0, 0, 1});
        auto& groundCollider = groundObject.AddComponent<engine::CircleCollider2D>();
        // Reaches 60 units past the rim, so taps just outside the dish also land on the ground;
        // FeedAt decides whether they give food. As a trigger it does not block the bodies lying
        // over it.
        groundCollider.setRadius(fieldRadius + 60);
        groundCollider.setIsTrigger(true);
        auto& groundHandler = groundObject.AddComponent<TouchHandler>();
        groundHandler.touchType = TouchHandler::TouchType::PlaygroundItem;
        screen.ground = &groundHandler;
        auto& cameraObject = engine::GameObject::Create("MicroscopeCamera", &root.transform());
        cameraObject.transform().setLocalPosition({0, 0, -60});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographic = true;
        // This is half the height of the view: 170 shows y from -170 to 170, the dish with 30
        // units to spare above and below.
        camera.orthographicSize = fieldRadius + 30;
        camera.depth = 1;
        camera.clearFlags = engine::CameraClearFlags::SolidColor;
        // The same colour as the loading panel, so no change of background shows when the panel
        // goes away.
        camera.backgroundColor = engine::Color(0.08f, 0.1f, 0.14f, 1);
        screen.microscopeCamera = &camera;
        // The view holds the dish with room at the sides on a wide screen; it is fitted to these
        // extents at the start and moved up under a banner.
        auto& touchCamera = cameraObject.AddComponent<TouchCamera>();
        touchCamera.minVisibleX = -292;
        touchCamera.maxVisibleX = 292;
        touchCamera.minVisibleY = -(fieldRadius + 30);
        touchCamera.maxVisibleY = fieldRadius + 30;
        touchCamera.fitVisibleLimitsAtMaxOrthoSize = true;
        // Default and largest size are both 170, so the player can zoom in as far as 50 but never
        // out beyond the opening view. Keep these in step with the camera's own size and the
        // vertical limits above.
        touchCamera.defaultOrthoSize = fieldRadius + 30;
        touchCamera.cameraMinOrthoSize = 50;
        touchCamera.cameraMaxOrthoSize = fieldRadius + 30;
        screen.touchCamera = &touchCamera;
        auto& touch = root.AddComponent<AmoebaTouch>();
        // Touches are worked out through the microscope's camera alone, since the main camera
        // looks at another scene position and would give wrong world points.
        touch.addMainCameraInList = AmoebaTouch::MainCameraLocation::None;
        touch.additionalCameras = {engine::Ref<engine::Camera>(camera)};
        touch.calculateClosestToTouch = true;
        touch.additionalCamerasCalculateClosestToTouch = true;
        // Start places around the middle of the dish.
        for (int i = 0; i < 8; ++i) {
            auto& marker = engine::GameObject::Create("MicrobeStartPosition", &root.transform());
            // Eight places 45 degrees apart on a circle of radius 55. The second is at about
            // (38.9, 38.9), and neighbours are about 42 units apart.
            const float a = float(i) * 2.0f * float(M_PI) / 8.0f;
            marker.transform().setLocalPosition({55 * std::cos(a), 55 * std::sin(a), 0});
        }
        auto& music = engine::GameObject::Create("Music", &root.transform());
        auto& musicSource = music.AddComponent<engine::AudioSource>();
        musicSource.setClip(AssetFolder::LoadClip("microscope/music"));
        musicSource.setLoop(true);
        musicSource.setVolume(0.4f);
        // Without a music clip the reference stays empty, so code that uses it has to check first.
        if (musicSource.clip()) screen.musicAudioSource = &musicSource;

        // The controls.
        ui::Canvas& canvas = AddCanvas(root, "MicroscopeCanvas", 1);
        screen.mainCanvas = &canvas.gameObject();
        engine::GameObject& controls = canvas.gameObject();
        screen.backButton = &AddControlButton(controls, "Back", "Back", {0.01f, 0.9f}, {0.13f, 0.99f});
        screen.helpButton = &AddControlButton(controls, "Help", "Help", {0.87f, 0.9f}, {0.99f, 0.99f});
        screen.musicButton = &AddControlButton(controls, "Music", "Music on", {0.87f, 0.8f}, {0.99f, 0.89f});
        // Picks up the caption label that AddControlButton made, so the wording can follow the
        // music's state.
        screen.musicText = screen.musicButton->GetComponentInChildren<ui::Text>(true);
        screen.scoreText = &ui::AddLabel(ui::Child(controls, "Score", {0.15f, 0.9f}, {0.45f, 0.99f}),
                                         "Score: {0}", {.size = 30, .color = engine::Color::white()});
        auto& bar = ui::Child(controls, "HealthBar", {0.55f, 0.92f}, {0.85f, 0.97f});
        auto& barImage = bar.AddComponent<ui::Image>();
        barImage.setColor(engine::Color::white());
        // The bar is for display only; with this off it does not catch touches meant for what lies
        // behind it.
        barImage.raycastTarget = false;
        screen.healthFlashImage = &barImage;
        // Covers the lowest quarter of the bar, the same 0.25 as minColonyHealthForAlive. It is
        // created before the slider and so drawn beneath it: the green fill hides most of the red
        // until health drops into that range.
        auto& dangerMark = ui::Child(bar, "DangerMark", {0, 0}, {0.25f, 1});
        auto& dangerImage = dangerMark.AddComponent<ui::Image>();
        dangerImage.setColor(engine::Color(0.9f, 0.15f, 0.15f, 0.8f));
        dangerImage.raycastTarget = false;
        auto& sliderObject = ui::FillChild(bar, "Slider", 3);
        auto& fill = ui::Child(sliderObject, "Fill", {0, 0}, {1, 1});
        auto& fillImage = fill.AddComponent<ui::Image>();
        fillImage.setColor(engine::Color(0.3f, 0.8f, 0.45f, 1));
        fillImage.raycastTarget = false;
        auto& slider = sliderObject.AddComponent<ui::Slider>();
        // The slider shows its value by resizing this rectangle, and it cannot be dragged because
        // it is not interactable.
        slider.fillRect = &ui::RectTransform::Of(fill);
        slider.setInteractable(false);
        screen.healthSlider = &slider;
        screen.healthDangerMark = &ui::RectTransform::Of(dangerMark);
        // Created after the buttons, score and bar, so it covers them when shown. It starts
        // switched off.
        auto& loading = ui::FillChild(controls, "Loading");
        loading.AddComponent<ui::Image>().setColor(engine::Color(0.08f, 0.1f, 0.14f, 1));
        ui::AddLabel(ui::FillChild(loading, "Text"), "Loading...",
                     {.size = 40, .color = engine::Color::white()});
        loading.SetActive(false);
        screen.loadingPanel = &loading;
        ui::Canvas& hints = AddCanvas(root, "HintsCanvas", 2);
        screen.microscopeCanvas = &hints.gameObject();
        // Hints go on the upper canvas, so they are drawn over the controls and over the loading
        // panel.
        screen.tutorialsContainer = &ui::RectTransform::Of(ui::FillChild(hints.gameObject(), "Tutorials"));
        // The colony-health hint under the health bar; a tap on it closes it.
        auto& colonyHint = ui::Child(controls, "ColonyHealthHint", {0.5f, 0.76f}, {0.9f, 0.9f});
        // The image gives the button below a surface that can be tapped; the label starts empty
        // because its wording depends on whether deaths are disabled.
        colonyHint.AddComponent<ui::Image>().setColor(engine::Color(0.12f, 0.16f, 0.22f, 0.92f));
        colonyHint.AddComponent<ui::Button>();
        screen.colonyHealthTutorialText = &ui::AddLabel(ui::FillChild(colonyHint, "Text"), "",
                                                        {.size = 24, .color = engine::Color::white()});
        screen.colonyHealthTutorial = &colonyHint;
    });
}
