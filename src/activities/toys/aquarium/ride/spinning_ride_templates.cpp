#include "activities/toys/aquarium/ride/spinning_ride_templates.h"

#include <cmath>
#include <string>

#include "activities/toys/aquarium/ride/spinning_ride_behavior.h"
#include "activities/toys/aquarium/ride/spinning_ride_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/audio/audio_source.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/care_template_parts.h"

namespace SpinningRideTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The ride's values, in one place

constexpr float rideRadius = 26;     // the whole ride: the main collider
constexpr float seatOffset = 12.5f;  // seat centres from the hub
constexpr float seatRadius = 8;      // the seat marker
constexpr float wallRadius = 8.8f;   // the seat's wall ring
constexpr int wallPieces = 10;       // the closed wall; the open one leaves out the door's piece
constexpr float doorHalfAngle = 18;  // the door spans the wall piece at the bottom of the seat
constexpr float pi = 3.14159265f;

engine::SpriteRenderer& Look(engine::GameObject& on, std::string_view art, float width, int order,
                             Color stand, const char* name = "Look") {
    auto& look = CareItems::SpriteOn(on, art, width, name);
    look.sortingOrder = order;
    if (!look.sprite) {
        look.sprite = CareItems::PlainSquare();
        look.color = stand;
    }
    return look;
}

// The pieces of a seat's wall ring, in the seat's frame (its down axis out through the door).
engine::GameObject& Wall(engine::GameObject& seat, const char* name, bool withDoorPiece,
                         std::vector<engine::Ref<engine::Collider2D>>& walls) {
    auto& wall = engine::GameObject::Create(name, &seat.transform());
    wall.setLayer(GlobalLayers::PlaygroundItemLayer());
    const float chord = 2 * wallRadius * std::sin(pi / float(wallPieces));
    for (int i = 0; i < wallPieces; ++i) {
        const float degrees = -90 + 360.0f * float(i) / float(wallPieces);
        if (i == 0 && !withDoorPiece) continue;
        auto& piece = engine::GameObject::Create("Piece", &wall.transform());
        piece.setLayer(GlobalLayers::PlaygroundItemLayer());
        const float a = degrees * pi / 180;
        piece.transform().setLocalPosition(Vector3(std::cos(a), std::sin(a), 0) * wallRadius);
        piece.transform().setLocalEulerAngles(Vector3(0, 0, degrees + 90));
        auto& box = piece.AddComponent<engine::BoxCollider2D>();
        box.setSize(Vector2(chord + 0.4f, 1.2f));
        walls.emplace_back(&box);
    }
    return wall;
}

void BuildSeat(engine::GameObject& section, SpinningRideItem& ride, bool left) {
    auto& seat = engine::GameObject::Create(left ? "LeftSeat" : "RightSeat", &section.transform());
    seat.setLayer(GlobalLayers::PlaygroundItemLayer());
    seat.transform().setLocalPosition(Vector3(left ? -seatOffset : seatOffset, 0, -0.01f));
    // The seat's down axis points out through its door, away from the hub.
    seat.transform().setLocalEulerAngles(Vector3(0, 0, left ? -90.0f : 90.0f));
    auto& marker = seat.AddComponent<engine::CircleCollider2D>();
    marker.setRadius(seatRadius);
    marker.setIsTrigger(true);

    // The riders sit on the floor, under the seat's rim and its door.
    auto& floor = engine::GameObject::Create("Floor", &seat.transform());
    floor.transform().setLocalPosition(Vector3(0, 0, CareItems::underAmoebasDepth - 0.01f));
    Look(floor, "items/ride_seat_floor", 2 * seatRadius, 0, Color(0.22f, 0.42f, 0.78f, 1));
    Look(seat, "items/ride_seat_rim", 2 * wallRadius + 1.2f, 3, Color(0.95f, 0.75f, 0.2f, 1), "Rim");

    engine::GameObject& closed = Wall(seat, "ClosedWall", true, ride.collidersForIgnoringAmoebas);
    engine::GameObject& open = Wall(seat, "OpenWall", false, ride.collidersForIgnoringAmoebas);
    open.SetActive(false);

    // The door hangs on the right end of the gap and swings outward, turning the other way round
    // on the right seat, which is the left one turned half round.
    const float hinge = (-90 + doorHalfAngle) * pi / 180;
    auto& door = engine::GameObject::Create("Door", &seat.transform());
    door.transform().setLocalPosition(Vector3(std::cos(hinge), std::sin(hinge), -0.002f) * wallRadius);
    const float chord = 2 * wallRadius * std::sin(doorHalfAngle * pi / 180);
    auto& panel = Look(door, "items/ride_door", chord + 0.6f, 4, Color(0.86f, 0.22f, 0.24f, 1), "Panel");
    panel.transform().setLocalPosition(Vector3(-chord / 2, 0, 0));

    (left ? ride.leftSeatMarker : ride.rightSeatMarker) = &marker;
    (left ? ride.leftDoor : ride.rightDoor) = &door.transform();
    (left ? ride.leftSeatClosed : ride.rightSeatClosed) = &closed;
    (left ? ride.leftSeatOpen : ride.rightSeatOpen) = &open;
    ride.floors.emplace_back(&floor.transform());
}

void BuildRide(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 50, 10);
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    CareItems::ContainerBox(root, Vector2(2 * rideRadius + 2, 2 * rideRadius + 2));
    // The whole ride: touches land on it, and a rider is out once it overlaps it no more.
    auto& whole = child.AddComponent<engine::CircleCollider2D>();
    whole.setRadius(rideRadius);
    whole.setIsTrigger(true);
    auto& music = child.AddComponent<engine::AudioSource>();
    music.setPlayOnAwake(false);
    music.setLoop(false);
    music.setVolume(0.6f);
    music.setClip(CareItems::Sound("items/ride_music"));

    // The base and the turning disc lie under the riders, the disc's seat floors over it.
    auto& base = Look(child, "items/ride_base", 2 * rideRadius + 2, 0, Color(0.45f, 0.47f, 0.55f, 1), "Base");
    base.transform().setLocalPosition(Vector3(0, 0, CareItems::underAmoebasDepth + 0.02f));

    auto& ride = child.AddComponent<SpinningRideItem>();
    ride.rb = &body;

    auto& section = engine::GameObject::Create("Section", &child.transform());
    section.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& sectionBody = section.AddComponent<engine::Rigidbody2D>();
    sectionBody.setBodyType(engine::RigidbodyType2D::Kinematic);
    sectionBody.setGravityScale(0);
    auto& disc =
        Look(section, "items/ride_section", 2 * rideRadius, 0, Color(0.86f, 0.22f, 0.24f, 1), "Disc");
    disc.transform().setLocalPosition(Vector3(0, 0, CareItems::underAmoebasDepth + 0.01f));
    ride.spinningSection = &sectionBody;
    BuildSeat(section, ride, true);
    BuildSeat(section, ride, false);
    auto& sign = engine::GameObject::Create("Sign", &section.transform());
    sign.transform().setLocalPosition(Vector3(0, 0, -0.02f));
    ride.textRenderer = &Look(sign, "items/ride_sign", 8, 5, Color(1, 1, 1, 1));

    auto& light = engine::GameObject::Create("LightTemplate", &child.transform());
    Look(light, "items/ride_light", 2.6f, 6, Color(1, 1, 1, 1));
    light.transform().setLocalPosition(Vector3(0, 0, -0.03f));
    light.SetActive(false);
    ride.lightTemplate = &light;
    ride.numLights = 12;

    ride.openDoorAudio = CareItems::Sound("items/ride_door_open");
    ride.closeDoorAudio = CareItems::Sound("items/ride_door_close");
    ride.stopRideAudio = CareItems::Sound("items/ride_stop");
}

}  // namespace

void Register() {
    if (!engine::Templates::Has(std::string(SpinningRideTemplate)))
        engine::Templates::Register(std::string(SpinningRideTemplate), BuildRide);
    BehaviorCatalogue::Add<SpinningRideBehavior>(60, "Spinning Ride",
                                                 {BehaviorManager::BehaviorTypes::playing});
}

}  // namespace SpinningRideTemplates
