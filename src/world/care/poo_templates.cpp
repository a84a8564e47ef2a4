/*
 * Registers the builders for the poo, the toilet, the robot and its remote control, along with the
 * behaviour named "Poo". Each builder receives a root object, adds children, bodies, colliders and
 * components to it, and then connects the references between them. The three items share one
 * shape: the root carries the container, and a child named "Item" carries the body and the item
 * component. Templates find each other by name, as the robot does with its remote control. Without
 * an asset folder pictures and sounds are null, but the objects are still built.
 */
#include "world/care/poo_templates.h"

#include <memory>
#include <string>

#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/care/care_template_parts.h"
#include "world/care/poo_behavior.h"
#include "world/care/poo_item.h"
#include "world/care/poo_robot_controller.h"
#include "world/care/poo_robot_item.h"
#include "world/care/toilet_item.h"
#include "world/care/toilet_main_bowl.h"
#include "world/playground/playground_item_container.h"

namespace PooTemplates {
namespace {

using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

std::shared_ptr<engine::Sprite> Art(std::string_view name, bool worldUnit = true) {
    if (AssetFolder::Path().empty()) return nullptr;
    SpriteAsset asset = AssetFolder::LoadSprite(name);
    // Pictures for the UI, and those without a texture or width, are returned as loaded; a width
    // of zero could not serve as pixels per unit below.
    if (!worldUnit || !asset.sprite || !asset.sprite->texture() || asset.sprite->rect().width <= 0)
        return asset.sprite;
    // Using the picture's width as its pixels per unit makes it exactly one unit wide: 256 pixels
    // at 256 per unit. An object's scale is then its drawn width, and the height keeps the
    // picture's proportions.
    return engine::Sprite::Create(asset.sprite->texture(), asset.sprite->rect(), {0.5f, 0.5f},
                                  asset.sprite->rect().width, engine::SpriteMeshType::FullRect);
}
std::shared_ptr<engine::AudioClip> Sound(std::string_view name) {
    return AssetFolder::Path().empty() ? nullptr : AssetFolder::LoadClip(name);
}
engine::SpriteRenderer& Look(engine::Transform& parent, std::string_view name, std::string_view art,
                             Vector3 at, float width) {
    auto& look = engine::GameObject::Create(std::string(name), &parent);
    look.transform().setLocalPosition(at);
    // Since Art returns pictures one unit wide, a width of 24 here draws the picture 24 units
    // wide, before any scale of the parents.
    look.transform().setLocalScale(Vector3(width, width, 1));
    auto& renderer = look.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = Art(art);
    return renderer;
}
int Mask(int layer) {
    // A negative layer gives an empty mask, because shifting by a negative count is undefined.
    // Layer 3 gives 8.
    return layer >= 0 ? 1 << layer : 0;
}
engine::GameObject& ItemChild(engine::GameObject& root) {
    root.AddComponent<PlaygroundItemContainer>();
    auto& child = engine::GameObject::Create("Item", &root.transform());
    // The tag sits on the child that also carries the body and colliders; the robot checks it
    // before it collects anything.
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    return child;
}
engine::Rigidbody2D& Body(engine::GameObject& object, float mass, float drag, engine::RigidbodyType2D type) {
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.setBodyType(type);
    // Automatic mass would be worked out from the colliders, so it is switched off before the mass
    // is set.
    body.setUseAutoMass(false);
    // The playground is seen from above, so nothing may fall toward the bottom of the screen.
    body.setGravityScale(0);
    body.setMass(mass);
    body.setDrag(drag);
    body.setAngularDrag(drag);
    return body;
}

void RegisterPoo() {
    engine::Templates::Register(std::string(PooTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = ItemChild(root);
        // The box by which edit mode measures and touches the poo. The poo switches it on in edit
        // mode alone: poo lies about everywhere, and keeps no new item off the floor.
        CareItems::ContainerBox(root, {10, 10}).setEnabled(false);
        // The drawn size for an amoeba of ordinary width; each poo scales itself from it.
        child.transform().setLocalScale(Vector3(11, 11, 1));
        // A dynamic body lets the robot's suction move the poo: a pull of 20 on a mass of 0.5
        // accelerates it by 40 units per second squared, which the drag of 3 then limits.
        Body(child, 0.5f, 3, engine::RigidbodyType2D::Dynamic);
        auto& circle = child.AddComponent<engine::CircleCollider2D>();
        // The child's scale applies to the collider too: 0.45 times 11 gives a radius of 4.95, a
        // little inside the picture's half width of 5.5.
        circle.setRadius(0.45f);
        auto& renderer = child.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = Art(PooSprite);
        auto& poo = child.AddComponent<PooItem>();
        poo.collider = &circle;
        poo.spriteRenderer = &renderer;
        // Pushed out on a layer no amoeba touches; afterwards an ordinary item.
        poo.initialLayer = Mask(GlobalLayers::PlaygroundItemNotAllAmoebasLayer());
        poo.finalLayer = Mask(GlobalLayers::PlaygroundItemLayer());
        // A sound that failed to load is not added, so the list holds no null entries.
        if (auto clip = Sound("items/poo_plop")) poo.pooSounds.push_back(clip);
    });
}

void RegisterToilet() {
    engine::Templates::Register(std::string(ToiletTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = ItemChild(root);
        CareItems::ContainerBox(root, {24, 28});
        // Kinematic, so that amoebas and poo bumping into the toilet cannot push it away.
        Body(child, 10, 10, engine::RigidbodyType2D::Kinematic);
        child.AddComponent<engine::AudioSource>();
        // The tank along the top: the solid part that amoebas bump into.
        auto& tank = engine::GameObject::Create("Tank", &child.transform());
        tank.transform().setLocalPosition(Vector3(0, 10.3f, 0));
        // This object has no body of its own, so the box belongs to the item's body. It covers
        // heights from 7.3 to 13.3 and leaves the bowl below it open.
        tank.AddComponent<engine::BoxCollider2D>().setSize(Vector2(17, 6));
        Look(child.transform(), "Look", "items/toilet_bowl", Vector3(0, 1.92f, 0.3f), 24);
        auto& lever = engine::GameObject::Create("Lever", &child.transform());
        lever.transform().setLocalPosition(Vector3(10, 11, -0.3f));
        auto& leverCollider = lever.AddComponent<engine::CircleCollider2D>();
        leverCollider.setRadius(1.6f);
        // A trigger can be touched without blocking anything that passes over the lever.
        leverCollider.setIsTrigger(true);
        Look(lever.transform(), "LeverLook", "items/toilet_lever", Vector3(0.0f), 4);
        // The bowl: its rim is only touched, so poo floats inside it.
        auto& bowlObject = engine::GameObject::Create("Bowl", &child.transform());
        bowlObject.setLayer(GlobalLayers::PlaygroundItemLayer());
        bowlObject.transform().setLocalPosition(Vector3(0, 0, 0.2f));
        // With a body of its own the bowl owns the rim and the drain, so their contacts are not
        // counted as the toilet's.
        auto& bowlBody = Body(bowlObject, 10, 10, engine::RigidbodyType2D::Kinematic);
        auto& rim = bowlObject.AddComponent<engine::CircleCollider2D>();
        rim.setRadius(8);
        rim.setIsTrigger(true);
        auto& seat = engine::GameObject::Create("Seat", &bowlObject.transform());
        seat.transform().setLocalPosition(Vector3(0, 0, -0.4f));
        Look(seat.transform(), "SeatLook", "items/toilet_seat", Vector3(0.0f), 21);
        auto& drain = engine::GameObject::Create("Drain", &bowlObject.transform());
        drain.transform().setLocalPosition(Vector3(0, 3, -0.1f));
        auto& drainCollider = drain.AddComponent<engine::CircleCollider2D>();
        // The drain's far edge is 3 + 1.2 = 4.2 units from the bowl's centre, well inside the rim
        // of 8, so poo crosses the rim before it gets there.
        drainCollider.setRadius(1.2f);
        drainCollider.setIsTrigger(true);
        Look(drain.transform(), "DrainLook", "items/toilet_drain", Vector3(0.0f), 2.8f);
        auto& bowl = bowlObject.AddComponent<ToiletMainBowl>();
        bowl.circleCollider = &rim;
        bowl.body = &bowlBody;
        bowl.seat = &seat.transform();
        bowl.flushDrain = &drain.transform();
        bowl.drainCollider = &drainCollider;
        bowl.dropAudio = Sound("items/poo_plop");
        auto& toilet = child.AddComponent<ToiletItem>();
        toilet.flushAudio = Sound("items/toilet_flush");
        toilet.flushLever = &leverCollider;
        toilet.mainBowl = &bowl;
        // Toilet and bowl refer to each other, so this last link can only be made once both exist.
        bowl.toilet = &toilet;
    });
}

void RegisterRobot() {
    engine::Templates::Register(std::string(PooRobotTemplate), [](engine::GameObject& root) {
        engine::GameObject& child = ItemChild(root);
        CareItems::ContainerBox(root, {7, 7});
        Body(child, 2, 4, engine::RigidbodyType2D::Dynamic);
        // Solid, not a trigger, so poo is bumped into and reaches the robot as a collision. The
        // radius of 3 stays just inside the body picture, which is 6.4 wide.
        child.AddComponent<engine::CircleCollider2D>().setRadius(3);
        // The sound source and the path finder are added before the robot item, whose Awake looks
        // for both.
        child.AddComponent<engine::AudioSource>();
        child.AddComponent<PathFinder>();
        Look(child.transform(), "Look", "items/poorobot_body", Vector3(0, 0, 0.1f), 6.4f);
        // The depths 0.1, -0.1 and -0.2 bring the body, the top and the light successively nearer
        // to the camera, which looks from negative z.
        auto& top = Look(child.transform(), "Top", "items/poorobot_top", Vector3(0, -0.3f, -0.1f), 3.6f);
        auto& light = Look(child.transform(), "Light", "items/poorobot_light", Vector3(0, 1.6f, -0.2f), 1.6f);
        light.color = engine::Color(0.4f, 1, 0.6f, 1);
        auto& robot = child.AddComponent<PooRobotItem>();
        robot.robotTop = &top.transform();
        robot.robotLight = &light;
        if (auto clip = Sound("items/poorobot_suck")) robot.suckAudioClips.push_back(clip);
        robot.powerUpAudioClip = Sound("items/poorobot_powerup");
        robot.powerDownAudioClip = Sound("items/poorobot_powerdown");
        // Must be the name under which RegisterController registers its builder, since the robot
        // makes its remote control by this name at a tap.
        robot.controllerPrefab = std::string(PooRobotControllerTemplate);
    });
}

PooRobotSlider& Slider(engine::GameObject& parent, std::string_view name, bool vertical) {
    // Starts without any size; the controller's LayoutForScreen gives the slider its place and
    // extent.
    auto& object = ui::Child(parent, name, {0, 0}, {0, 0});
    auto& groove = ui::Child(object, "Groove", {0, 0}, {1, 1});
    auto& grooveRect = ui::RectTransform::Of(groove);
    grooveRect.setAnchors(Vector2(0.5f), Vector2(0.5f));
    grooveRect.setSizeDelta(Vector2(0.0f));
    auto& grooveImage = groove.AddComponent<ui::Image>();
    grooveImage.sprite = Art("ui/poorobot_groove", false);
    auto& mark = ui::Child(object, "ZeroMark", {0.5f, 0.5f}, {0.5f, 0.5f});
    mark.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 0.8f));
    auto& area = ui::FillChild(object, "Handle Slide Area");
    auto& handle = ui::Child(area, "Handle", {0, 0}, {0, 1});
    auto& handleImage = handle.AddComponent<ui::Image>();
    handleImage.sprite = Art("ui/poorobot_handle", false);
    auto& slider = object.AddComponent<PooRobotSlider>();
    // Up and right are the positive ends: pushing the throttle up drives forward, and pushing the
    // turn slider right turns clockwise.
    slider.direction = vertical ? ui::Slider::Direction::BottomToTop : ui::Slider::Direction::LeftToRight;
    slider.handleRect = &ui::RectTransform::Of(handle);
    slider.sliderGroove = &grooveRect;
    slider.zeroMark = &ui::RectTransform::Of(mark);
    slider.handleSliderArea = &ui::RectTransform::Of(area);
    // The range is symmetrical so that zero lies in the middle, where the mark is and where a
    // released slider comes to rest.
    slider.setMinValue(-1);
    slider.setMaxValue(1);
    // The starting value is set without telling listeners, since nobody has moved the slider.
    slider.SetValueWithoutNotify(0);
    return slider;
}

void RegisterController() {
    engine::Templates::Register(std::string(PooRobotControllerTemplate), [](engine::GameObject& root) {
        // The root fills its parent, so the sliders' coordinates, counted from the lower left
        // corner, span the whole area.
        ui::Fill(root);
        auto& controller = root.AddComponent<PooRobotController>();
        controller.throttleSlider = &Slider(root, "Throttle", true);
        controller.turnSlider = &Slider(root, "Turn", false);
        // Stays switched off until a robot is handed to the controller, which then activates the
        // object itself.
        root.SetActive(false);
    });
}

}  // namespace

// Has to run before any of these templates is instantiated. The order of the calls is free,
// because the builders refer to other templates only by name.
void Register() {
    BehaviorCatalogue::Register<PooBehavior>("Poo");
    RegisterPoo();
    RegisterToilet();
    RegisterRobot();
    RegisterController();
}

}  // namespace PooTemplates
