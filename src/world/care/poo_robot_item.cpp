/*
 * Lets a robot either chase poo by itself or obey the shared controller's sliders. Update lists
 * the poo in reach and leaves a torque and a force in members; FixedUpdate then pulls the listed
 * poo and applies those two to the robot's body. Poo that touches the robot goes through Collect,
 * which starts its scaling out and, under player control, rewards the amoebas. The controller is
 * static, so at most one robot is steered at a time.
 */
#include "world/care/poo_robot_item.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "base/shell/constants/global_tags.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/care/poo_item.h"
#include "world/care/poo_robot_controller.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 Flat(const Vector3& v) {
    return Vector2(v.x, v.y);
}
Vector2 Unit(Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The negated test also catches NaN. Callers get a zero vector, which means no push, instead
    // of a division by zero.
    if (!(length > 0) || !std::isfinite(length)) return Vector2(0.0f);
    return v / length;
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

std::vector<AmoebaMaker*> PlaygroundAmoebas(AmoebaMaster* master) {
    std::vector<AmoebaMaker*> found;
    if (!master) return found;
    for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers)
        if (info)
            if (auto* maker = dynamic_cast<AmoebaMaker*>(info->amoebaMaker)) found.push_back(maker);
    return found;
}

}  // namespace

const AmoebaStateDynamics::StateUnits& PooRobotItem::awardUnitsWhenPlayerControlled() {
    static const AmoebaStateDynamics::StateUnits units{{"moo", 1.5f}};
    return units;
}

void PooRobotItem::Awake() {
    PlaygroundItem::Awake();
    if (PathFinder* finder = pathFinder()) finder->setOriginObject(&gameObject());
    // Update fades the light back to this colour, so it is read before a flash can change it.
    if (engine::SpriteRenderer* light = robotLight.get()) lightRestColor = light->color;
    if (!audioSource.get()) audioSource = GetComponent<engine::AudioSource>();
    SetDraggable(true, true, false, true);
}

bool PooRobotItem::playerControlled() const {
    PooRobotController* shared = controller.get();
    return shared && shared->currentRobot() == this;
}

void PooRobotItem::EndFollowing() {
    if (PooRobotController* shared = controller.get()) shared->setCurrentRobot(nullptr);
    PlayPowerDown();
}

// Gives control back silently, whereas EndFollowing also plays the power-down sound.
void PooRobotItem::EndPlayerControl() {
    if (PooRobotController* shared = controller.get())
        if (shared->currentRobot()) shared->setCurrentRobot(nullptr);
}

void PooRobotItem::GetNewPooItem() {
    TransientPlaygroundItems* pool = transientItems();
    pooItem = pool ? pool->GetClosestPooNotIgnored(transform().position()) : nullptr;
}

void PooRobotItem::PlayAudioClip(const Clip& clip) {
    engine::AudioSource* source = audioSource.get();
    if (!source || !clip) return;
    source->setClip(clip);
    source->Play();
}

void PooRobotItem::PlayRandomRobotSound() {
    // An empty list has to be turned away first, since no valid index can be drawn from it.
    if (!audioSource.get() || suckAudioClips.empty()) return;
    PlayAudioClip(suckAudioClips[size_t(engine::Random::Range(0, int(suckAudioClips.size())))]);
}

void PooRobotItem::FlashLight() {
    if (engine::SpriteRenderer* light = robotLight.get()) light->color = lightFlashColor;
}

// ---- Control

bool PooRobotItem::HandleTouchDown(TouchInfo& info) {
    PlaygroundItem::HandleTouchDown(info);
    return true;
}

void PooRobotItem::HandleSingleTap(TouchInfo&) {
    ToggleControl();
}

void PooRobotItem::ToggleControl() {
    // The remote control is made at the first tap that finds none, under the playground's canvas
    // if there is one and otherwise under the playground itself.
    if (!controller.get()) {
        engine::Transform* parent =
            PooRobotFollow::playgroundCanvas ? PooRobotFollow::playgroundCanvas(*this) : nullptr;
        if (!parent)
            if (AmoebaPlayground* playground = amoebaPlayground()) parent = &playground->transform();
        engine::GameObject* made = engine::Templates::Instantiate(controllerPrefab, parent);
        if (made) {
            // The argument true includes inactive objects in the search, which matters because the
            // template switches its root off. The object stays hidden until setCurrentRobot shows
            // it.
            controller = made->GetComponentInChildren<PooRobotController>(true);
            made->SetActive(false);
        }
    }
    PooRobotController* shared = controller.get();
    if (!shared) return;
    // While any robot is steered, a tap only ends that control; steering another robot takes a
    // second tap.
    if (shared->currentRobot()) {
        shared->setCurrentRobot(nullptr);
        PlayPowerDown();
        return;
    }
    shared->setCurrentRobot(this);
    // Drops what autonomous driving left behind, so that a physics step before the next SteerStep
    // does not push with it.
    torqueForce = 0;
    moveForce = Vector2(0.0f);
    PlayAudioClip(powerUpAudioClip);
    for (AmoebaMaker* amoeba : PlaygroundAmoebas(amoebaMaster())) {
        BehaviorManager* manager = amoeba->behaviorManager();
        // Amoebas busy with something of high priority are left alone; each of the others comes to
        // look with a chance of 0.33, so about two out of six.
        if (!manager || manager->IsActiveBehaviorHighPriority()) continue;
        if (engine::Random::value() < probExploreRobot)
            manager->ReplaceActiveBehaviors<ExploreItemBehavior>(true, static_cast<PlaygroundItem*>(this),
                                                                 true);
    }
}

void PooRobotItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    EndPlayerControl();
}

void PooRobotItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    EndPlayerControl();
}

// ---- Steps

void PooRobotItem::Update() {
    PlaygroundItem::Update();
    const float dt = engine::Time::deltaTime();
    rotateTopSpeed += rotateTopAcceleration * dt;
    // At 100 per second squared the speed climbs from 0 to 500 in 5 s, then needs 10 s to reach
    // -500, and so on. Without the clamp a speed still over the limit in the next frame would flip
    // the acceleration a second time.
    if (std::abs(rotateTopSpeed) > rotateTopMaxSpeed) {
        rotateTopSpeed = std::clamp(rotateTopSpeed, -rotateTopMaxSpeed, rotateTopMaxSpeed);
        rotateTopAcceleration = -rotateTopAcceleration;
    }
    rotateTopAngle += rotateTopSpeed * dt;
    if (engine::Transform* top = robotTop.get()) top->setLocalEulerAngles(Vector3(0, 0, rotateTopAngle));
    if (engine::SpriteRenderer* light = robotLight.get())
        light->color = engine::Color::Lerp(light->color, lightRestColor, dt * lightSpeed);
    // The spinning top and the fading light run in every mode; suction and steering stop here
    // outside playground mode.
    if (!IsInPlaygroundMode()) return;
    // The list holds raw pointers and is refilled every frame. Without a pool it must be emptied,
    // or SuckStep would go on using old entries.
    if (TransientPlaygroundItems* pool = transientItems())
        pool->GetAllItemsWithinRange<PooItem>(suckingItems, transform().position(), pooDistanceThreshold);
    else
        suckingItems.clear();
    // The follow is paused first and SteerStep lifts the pause only while a slider is held, so the
    // order of these two calls matters.
    PooRobotFollow::Pause(*this, true, transform());
    SteerStep();
}

void PooRobotItem::SteerStep() {
    if (playerControlled()) {
        // If the camera has stopped following this robot, the player's control ends with it.
        if (!PooRobotFollow::IsFollowing(*this, transform())) {
            EndFollowing();
            return;
        }
        PooRobotController* shared = controller.get();
        if (shared->HasUserInput()) PooRobotFollow::Pause(*this, false, transform());
        const float t = shared->ThrottleValue(), u = shared->TurnValue();
        const Vector2 up = Unit(Flat(transform().up()));
        // Size and direction are handled apart: a throttle of -0.5 asks the range for its value at
        // 0.5, and the sign then turns the force backward.
        const float drive = playerMoveForceRange.ValueInRange(std::clamp(std::abs(t), 0.0f, 1.0f), false);
        moveForce = up * drive * (t < 0 ? -1.0f : 1.0f);
        // Positive torque turns counterclockwise, so the sign is reversed to make a slider pushed
        // to the right turn the robot right.
        torqueForce = (u < 0 ? 1.0f : -1.0f) *
                      playerTorqueForceRange.ValueInRange(std::clamp(std::abs(u), 0.0f, 1.0f), false);
        return;
    }
    PooItem* target = pooItem.get();
    // A target is kept until it is gone, inactive or ignored; a nearer poo that turns up meanwhile
    // does not divert the robot.
    if (!target || !target->gameObject().activeInHierarchy() || target->isIgnored) {
        GetNewPooItem();
        target = pooItem.get();
    }
    // Without a target the old force and torque stay in their members, and this flag keeps
    // DriveStep from applying them.
    hasTarget_ = target != nullptr;
    if (!target) return;
    Vector3 p = target->transform().position();
    if (PathFinder* finder = pathFinder()) {
        // The target has to be set before the path point is asked for. That point replaces the
        // poo's own position, so the robot steers along the route.
        finder->setTargetObject(&target->gameObject());
        p = finder->CalculatedPathPoint();
    }
    const Vector2 d = Unit(Flat(p - transform().position()));
    const Vector2 f = Unit(Flat(transform().up()));
    // Rounding can push the dot product slightly past 1, where acos gives NaN; the clamp prevents
    // that. Facing (0, 1) with the goal toward (1, 0), the angle is 90 and turns into -90 below,
    // giving a torque of -90000.
    float a = glm::degrees(std::acos(std::clamp(glm::dot(d, f), -1.0f, 1.0f)));
    // d clockwise of f: their cross product points away from the camera.
    if (d.x * f.y - d.y * f.x > 0) a = -a;
    torqueForce = a * torqueForceMultiplier;
    // The thrust follows the robot's own heading, not the direction of the goal, so it reaches a
    // goal to the side in a curve.
    moveForce = f * moveForceMultiplier;
}

void PooRobotItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    if (!IsInPlaygroundMode()) return;
    SuckStep();
    DriveStep();
}

void PooRobotItem::SuckStep() {
    const Vector2 at = Flat(transform().position());
    for (PooItem* poo : suckingItems) {
        engine::Rigidbody2D* body = poo ? poo->rb.get() : nullptr;
        if (!body) continue;
        const Vector2 v = at - Flat(poo->transform().position());
        const float m = std::sqrt(v.x * v.x + v.y * v.y);
        // A poo exactly at the robot's centre has no direction to be pulled in, and dividing by m
        // would fail.
        if (!(m > 0)) continue;
        // The clamp governs the strength: at 2 units 1 / m is 0.5 and is raised to 20, and only
        // closer than 0.05 units does the pull grow, up to 300.
        const Vector2 force = v / m * suckForceRange.Clamp(1 / m);
        if (Finite(force)) body->AddForce(force);
    }
}

void PooRobotItem::DriveStep() {
    engine::Rigidbody2D* body = rb.get();
    // A robot being dragged gets no drive, which would work against the finger.
    if (!body || IsDragging()) return;
    const bool steered = playerControlled();
    if (!steered) {
        // Checked again because the poo may have disappeared since Update chose it.
        PooItem* target = pooItem.get();
        if (!hasTarget_ || !target || !target->gameObject().activeInHierarchy()) return;
    }
    if (std::isfinite(torqueForce)) body->AddTorque(torqueForce);
    if (Finite(moveForce)) body->AddForce(moveForce);
}

void PooRobotItem::Collect(engine::GameObject* other) {
    if (!other || !GlobalTags::IsPlaygroundItemTag(*other)) return;
    PooItem* poo = other->GetComponent<PooItem>();
    // Collisions and triggers both end up here and may report the same poo repeatedly; one that is
    // already scaling out is not counted again.
    if (!poo || poo->ScalingOut()) return;
    poo->BeginScalingOut(false);
    FlashLight();
    PlayRandomRobotSound();
    if (!playerControlled()) return;
    for (AmoebaMaker* amoeba : PlaygroundAmoebas(amoebaMaster()))
        if (AmoebaStateDynamics* states = amoeba->StateDynamics())
            states->AddStateUnits(awardUnitsWhenPlayerControlled(), 1, 1);
}

void PooRobotItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Collect(collision.gameObject());
}

void PooRobotItem::OnTriggerEnter2D(engine::Collider2D& other) {
    Collect(&other.gameObject());
}
