#pragma once
// The visible numbered tile of the 2048 board. The board says where it is to be and what it
// shows; the tile animates on its own each frame: it grows in when placed, glides to its new cell
// in 0.1 s, eases its colours to those of its value and pulses after a merge. When a move ends it
// settles its pending merge and reports to the board, which is how the board learns that a slide
// has completed.

#include <string>
#include <vector>

#include "activities/toys/boardgames/two048_item.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "world/amoeba/body/amoeba_object.h"

class Two048Tile : public AmoebaObject, public Two048Item::TileEntry {
public:
    struct ColorInfo {
        ColorInfo(int value, const std::string& backgroundHex, engine::Color textColor);
        int value = 0;
        engine::Color backgroundColor = engine::Color::white();
        engine::Color textColor = engine::Color::white();
    };

    Two048Tile() = default;
    Two048Tile(const Two048Tile&) = default;

    // Template settings.
    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::BoxCollider2D> tileCollider;

    engine::Ref<Two048Item> boardItem;
    bool hasReachedTarget_ = true;
    float animateToTargetRemain = -1;
    engine::Vector2 targetSize{0.0f};
    engine::Vector3 targetPosition{0.0f};
    engine::Vector3 startPosition{0.0f};
    engine::Color targetBackgroundColor = engine::Color::white();
    engine::Color targetTextColor = engine::Color::white();
    float pulseRemain = 0;
    float pulseDuration = 0.1f;
    engine::Vector3 startScaleInScale{0.01f, 0.01f, 1.0f};

    static constexpr float animateToTargetDuration = 0.1f;
    static constexpr float scaleSpeed = 15;
    static constexpr float colorSpeed = 30;
    static constexpr float pulseScale = 1.1f;
    static constexpr float sizeSnapSqrDistance = 0.0005f;
    static constexpr float colorSnapSqrDistance = 0.0001f;

    // The colour table, built once by the first tile.
    static const std::vector<ColorInfo>& colors();

    // ---- TileEntry
    int i() const override { return i_; }
    void setI(int value) override { i_ = value; }
    int j() const override { return j_; }
    void setJ(int value) override { j_ = value; }
    int value() const override { return value_; }
    void setValue(int value) override;
    int valueWhenTargetReached() const override { return valueWhenTargetReached_; }
    void setValueWhenTargetReached(int value) override;
    void AnimateTo(const engine::Vector3& position) override;

    bool hasReachedTarget() const { return hasReachedTarget_; }
    void setHasReachedTarget(bool reached);
    void SetPositionWithoutAnimation(const engine::Vector3& position);
    void BeginScalingIn(engine::Vector2 finalSize);
    void ForceToTarget();
    // Brings a tile caught in a move to rest on its cell without reporting to the board: the
    // pending merge is dropped and an absorbed tile hidden. For a restart in mid-slide.
    void SettleWithoutReporting();
    void ColorsForValue(engine::Color& backgroundColor, engine::Color& textColor) const;
    static float ColorSqrMagnitude(const engine::Color& a, const engine::Color& b);
    // The tile's size in the board's units (its sprite's world size over the parent's scale).
    engine::Vector2 CurrentSize() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    int i_ = 0, j_ = 0, value_ = 0, valueWhenTargetReached_ = 0;
};
