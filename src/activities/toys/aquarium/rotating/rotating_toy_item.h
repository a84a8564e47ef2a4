#pragma once
// What the rotating cube and the rotating gate share: a body that keeps turning on a motor-driven
// hinge about the point where the toy was placed. Each tap steps to the next way of turning (slow
// or fast, clockwise or counter-clockwise) with a click, sends the nearest amoeba to explore the
// toy and saves the way of turning with the placed item. The hinge lets go while the player drags
// the toy.

#include <any>
#include <cmath>
#include <optional>

#include "base/records/rotating_toy_records.h"
#include "base/records/upload_priority.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/object.h"
#include "engine/physics/hinge_joint2d.h"
#include "world/playground/playground_item.h"

template <class StateInfoT>
class RotatingToyItem : public PlaygroundItem {
public:
    using StateInfo = StateInfoT;
    using RotateType = typename StateInfo::RotateType;

    // Template settings.
    engine::Ref<engine::HingeJoint2D> hingeJoint;
    Clip clickAudio;
    float fastSpeedMultiplier = 4;
    float fastTorqueMultiplier = 4;

    // Run-time state.
    StateInfo stateInfo;
    float baseSpeed = 0;
    float baseTorque = 0;

    // The motor of a way of turning: speed (degrees per second) and largest torque.
    engine::JointMotor2D MotorFor(RotateType type) const {
        switch (type) {
            case RotateType::SlowClockwise:
                return {baseSpeed, baseTorque};
            case RotateType::FastClockwise:
                return {baseSpeed * fastSpeedMultiplier, baseTorque * fastTorqueMultiplier};
            case RotateType::SlowCounterClockwise:
                return {-baseSpeed, baseTorque};
            case RotateType::FastCounterClockwise:
                return {-baseSpeed * fastSpeedMultiplier, baseTorque * fastTorqueMultiplier};
        }
        return {0.0f, 0.0f};
    }

    void UpdateRotation(bool advance) {
        if (advance) stateInfo.AdvanceRotateType();
        if (engine::HingeJoint2D* hinge = hingeJoint.get()) hinge->setMotor(MotorFor(stateInfo.rotateType));
    }

    void Awake() override {
        PlaygroundItem::Awake();
        TakeHinge();
        if (const engine::HingeJoint2D* hinge = hingeJoint.get()) {
            baseSpeed = std::abs(hinge->motor().motorSpeed);
            baseTorque = hinge->motor().maxMotorTorque;
        }
        SetDraggable(true, false, false, true);
    }

    void Start() override {
        PlaygroundItem::Start();
        UpdateRotation(false);
    }

    void HandleSingleTap(TouchInfo& info) override {
        PlaygroundItem::HandleSingleTap(info);
        PlayAudioClip(clickAudio, -1);
        UpdateRotation(true);
        StartExploratoryBehavior(true);
        SaveStateToDisk(UploadPriority::Never);
    }

    // The way of turning is kept on this device only, whatever priority the caller asks for.
    void SaveStateToDisk(UploadPriority uploadPriority) override {
        PlaygroundItem::SaveStateToDisk(uploadPriority);
        if (!ownedInstance) return;
        AmoebaFile::SavePlaygroundItemState(stateInfo, ownedInstance->guid, UploadPriority::Never);
    }

    void LoadStateFromDisk() override {
        PlaygroundItem::LoadStateFromDisk();
        if (!ownedInstance) return;
        AmoebaFile::ItemStateRecords().template Register<StateInfo>();
        if (std::optional<std::any> loaded = AmoebaFile::LoadPlaygroundItemState(ownedInstance->guid))
            if (const StateInfo* info = std::any_cast<StateInfo>(&*loaded)) stateInfo = *info;
    }

    // In play the body is free to turn: the placement freezes an item's turning while it is put
    // down.
    void SetupForPlayground() override {
        PlaygroundItem::SetupForPlayground();
        if (engine::Rigidbody2D* body = rb.get()) body->setConstraints(engine::RigidbodyConstraints2D::None);
    }

    // The toy turns about the point where it was placed.
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override {
        PlaygroundItem::SetPlaygroundPosition(position, inPlaygroundMode);
        placedAt = engine::Vector2(position.x, position.y);
        if (engine::HingeJoint2D* hinge = hingeJoint.get()) {
            hinge->setAutoConfigureConnectedAnchor(false);
            hinge->setConnectedAnchor(placedAt);
        }
    }

    engine::Vector2 PlacedAt() const { return placedAt; }

protected:
    virtual void TakeHinge() {}

    void HandleBeginDrag() override {
        if (engine::HingeJoint2D* hinge = hingeJoint.get(); hinge && IsDragging()) hinge->setEnabled(false);
    }

    void HandleEndDrag() override {
        engine::HingeJoint2D* hinge = hingeJoint.get();
        if (!hinge || IsDragging()) return;
        hinge->setAutoConfigureConnectedAnchor(false);
        hinge->setConnectedAnchor(placedAt);
        hinge->setEnabled(true);
    }

private:
    engine::Vector2 placedAt{0.0f};
};
