#pragma once
// Makes one 2D box collider grow out of, or shrink into, one of its edges at each physics step,
// between its initial box and a strip of no thickness along an edge. A contracted collider is
// switched off; an expanding one is switched on and grows back to exactly its initial box.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"

class BoxColliderResizer : public engine::Component {
public:
    enum class ResizeType {
        None = 0,
        ContractDownward = 1,
        ContractUpward = 2,
        ContractLeftward = 3,
        ContractRightward = 4,
        ExpandDownward = 5,
        ExpandUpward = 6,
        ExpandLeftward = 7,
        ExpandRightward = 8,
    };
    static constexpr std::array<ResizeType, 4> expandTypes = {
        ResizeType::ExpandDownward, ResizeType::ExpandUpward, ResizeType::ExpandLeftward,
        ResizeType::ExpandRightward};

    float expandResizeSpeed = 2.0f;
    float contractResizeSpeed = 2.0f;
    engine::Ref<engine::BoxCollider2D> templateCollider;  // the collider the template names

    engine::Vector2 initialOffset{0.0f}, initialSize{0.0f};
    engine::Vector2 initialBottomLeft{0.0f}, initialBottomRight{0.0f}, initialTopLeft{0.0f},
        initialTopRight{0.0f};

    engine::BoxCollider2D* boxCollider() const { return boxCollider_.get(); }
    void setBoxCollider(engine::BoxCollider2D* collider);
    ResizeType resizeType() const { return resizeType_; }
    void setResizeType(ResizeType type);
    bool expanding() const { return expanding_; }
    bool IsAnimating() const { return isAnimating_; }

    engine::Vector2 CurrentBottomLeft() const;
    engine::Vector2 CurrentTopRight() const;
    engine::Vector2 CurrentBottomRight() const;
    engine::Vector2 CurrentTopLeft() const;

    void ExpandUpward(bool immediate) { DoResize(ResizeType::ExpandUpward, immediate); }
    void ExpandDownward(bool immediate) { DoResize(ResizeType::ExpandDownward, immediate); }
    void ExpandLeftward(bool immediate) { DoResize(ResizeType::ExpandLeftward, immediate); }
    void ExpandRightward(bool immediate) { DoResize(ResizeType::ExpandRightward, immediate); }
    void ContractUpward(bool immediate) { DoResize(ResizeType::ContractUpward, immediate); }
    void ContractDownward(bool immediate) { DoResize(ResizeType::ContractDownward, immediate); }
    void ContractLeftward(bool immediate) { DoResize(ResizeType::ContractLeftward, immediate); }
    void ContractRightward(bool immediate) { DoResize(ResizeType::ContractRightward, immediate); }
    void DoResize(ResizeType type, bool immediate);

    void Awake() override;
    void FixedUpdate() override;

private:
    struct Box {
        engine::Vector2 bottomLeft, topRight;
    };
    Box StartBox() const;
    Box TargetBox() const;
    void Apply(const Box& box);

    engine::Ref<engine::BoxCollider2D> boxCollider_;
    ResizeType resizeType_ = ResizeType::None;
    bool expanding_ = false;
    bool isAnimating_ = false;
};
