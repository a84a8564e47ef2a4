/*
 * Sets up the two turning toys: each gets a template builder, a saved-state record type and an
 * exposure entry. Register ties these together and hands the builders to the template registry,
 * which keeps them under the toys' identifiers. A builder receives a root object and equips a
 * child of it with tag, layer, body, colliders, picture, motorised hinge and, last, the item
 * component, whose fields it then fills. Both toys share the child set-up and the hinge set-up, so
 * a change there reaches both.
 */
#include "activities/toys/aquarium/rotating/rotating_templates.h"

#include <string>

#include "activities/toys/aquarium/rotating/rotating_cube_item.h"
#include "activities/toys/aquarium/rotating/rotating_gate_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/care/care_template_parts.h"

namespace RotatingTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The toys' values, in one place
constexpr float cubeSize = 10;
constexpr float cubeSpeed = 40;  // degrees per second, slow
constexpr float cubeTorque = 20000;
constexpr Vector2 gateBar{26, 2.4f};
constexpr float gateSpeed = 30;
constexpr float gateTorque = 20000;
const Color cubeColor(0.30f, 0.55f, 0.85f, 1), gateColor(0.85f, 0.65f, 0.25f, 1);

// The hinge: to the world at the placed point, the motor on.
engine::HingeJoint2D& Hinge(engine::GameObject& object, float speed, float torque) {
    engine::HingeJoint2DDef hinge;
    // Keeps the engine from working out the connected anchor from the body's position; this
    // definition names neither an anchor nor a connected body.
    hinge.autoConfigureConnectedAnchor = false;
    hinge.useMotor = true;
    // The order matters, since both values are plain floats: speed first, then torque.
    hinge.motor = {speed, torque};
    return object.AddComponent<engine::HingeJoint2D>(hinge);
}

// The extent is the side of a square container box, which goes on the root, while tag and layer go
// on the child.
engine::GameObject& ToyChild(engine::GameObject& root, float extent) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    CareItems::ContainerBox(root, Vector2(extent, extent));
    return child;
}

void BuildCube(engine::GameObject& root) {
    // A turning square needs room for its diagonal: 10 * 1.42 = 14.2, just over 10 * √2 ≈ 14.14.
    engine::GameObject& child = ToyChild(root, cubeSize * 1.42f);
    auto& body = CareItems::FloatingBody(child, 10, 2);
    child.AddComponent<engine::BoxCollider2D>().setSize(Vector2(cubeSize, cubeSize));
    CareItems::LookOrSquare(child, "Cube", "items/rotatingcube", {cubeSize, cubeSize}, cubeColor);
    auto& hinge = Hinge(child, cubeSpeed, cubeTorque);
    auto& cube = child.AddComponent<RotatingCubeItem>();
    cube.rb = &body;
    // The cube item inherits no hinge lookup of its own from its class body, so the joint is
    // handed over here.
    cube.hingeJoint = &hinge;
    cube.clickAudio = CareItems::Sound("items/rotating_click");
}

void BuildGate(engine::GameObject& root) {
    engine::GameObject& child = ToyChild(root, gateBar.x);
    auto& body = CareItems::FloatingBody(child, 10, 2);
    child.AddComponent<engine::BoxCollider2D>().setSize(gateBar);
    // The same bar with its sides swapped, 2.4 by 26, which makes a cross with the first box.
    child.AddComponent<engine::BoxCollider2D>().setSize(Vector2(gateBar.y, gateBar.x));
    CareItems::LookOrSquare(child, "Gate", "items/rotatinggate", {gateBar.x, gateBar.x}, gateColor);
    // The result is dropped because RotatingGateItem::TakeHinge fetches the joint from its own
    // object, so both must stay on this child.
    Hinge(child, gateSpeed, gateTorque);
    auto& gate = child.AddComponent<RotatingGateItem>();
    gate.rb = &body;
    gate.clickAudio = CareItems::Sound("items/rotating_click");
}

}  // namespace

void Register() {
    // These are the state types the two item classes pass to RotatingToyItem; keep them in step.
    AmoebaFile::ItemStateRecords().Register<RotatingCubeStateInfo>();
    AmoebaFile::ItemStateRecords().Register<RotatingGateStateInfo>();
    // The check keeps a repeated call from registering the template twice.
    if (!engine::Templates::Has(std::string(CubeTemplate)))
        engine::Templates::Register(std::string(CubeTemplate), BuildCube);
    if (!engine::Templates::Has(std::string(GateTemplate)))
        engine::Templates::Register(std::string(GateTemplate), BuildGate);
    // How the toy stimulates the amoebas near it.
    AmoebaExposureInfo::Register(
        "item_rotatinggate",
        ItemExposureInfo::Toy(ItemExposureInfo::twoToThreeDays, Range::FloatRange(0.3f, 0.5f),
                              Range::FloatRange(0.15f, 0.25f), {{"cur", 1}}));
    // Same ranges as the gate, with "phy" as a second entry beside "cur".
    AmoebaExposureInfo::Register(
        "item_rotatingcube",
        ItemExposureInfo::Toy(ItemExposureInfo::twoToThreeDays, Range::FloatRange(0.3f, 0.5f),
                              Range::FloatRange(0.15f, 0.25f), {{"cur", 1}, {"phy", 1}}));
}

}  // namespace RotatingTemplates
