#pragma once
// A placeable nest that a bird lives at: while the nest stands in the enclosure one bird flies
// about, lands on it and sits in it, and a tap on the nest calls the bird in or sends it off. An
// egg nest turns into one once its egg has hatched: it then shows the alternate look and takes
// over the egg nest's lamp and light, which fade away.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/care/nest_bird.h"
#include "world/playground/playground_item.h"

class BirdNestItem : public PlaygroundItem {
public:
    static constexpr const char* SKU = "item_birdnest";

    BirdNestItem() = default;
    BirdNestItem(const BirdNestItem&) = default;

    // The bird templates (engine template names); a nest's bird is its index here.
    std::vector<std::string> birdPrefabs;
    // The bird living at this nest (its object), or none.
    engine::Ref<engine::GameObject> bird;
    std::shared_ptr<engine::Sprite> defaultNestSprite, alternateNestSprite;
    engine::Ref<engine::SpriteRenderer> nestRenderer;
    engine::Ref<engine::CircleCollider2D> mainCollider;
    std::string birdKey = "bird";
    bool scalingOutLamp = false;
    static constexpr float scaleOutLampSpeed = 15;
    static constexpr float scaleOutLampDelayDuration = 1;
    float scaleOutLampDelayRemain = -1;
    std::string spriteKey = "spr";
    std::string spriteAlt = "1";
    bool usingAlternateSprite = false;
    engine::Ref<engine::GameObject> eggNestLamp;
    engine::Ref<engine::ParticleSystem> eggNestLightSystem;
    Clip eggNestLampOffClip;

    NestBird* Bird() const;
    float Radius() const;

    void ProcessConfigString();
    void CreateBirdIfRequired();
    void UseAlternateNestSprite();
    void TransferFromEggNest(engine::GameObject* lamp, engine::ParticleSystem* lightSystem, Clip lampOffClip);

    void Start() override;
    void Update() override;
    void MovePositionOnBar(bool onBar) override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker&, bool) override { return false; }

protected:
    void OwnedInstanceInitialized() override;

private:
    bool StandsInEnclosure();
    void CreateBird(int index);
};
