#pragma once
// A food pellet: a small coloured capsule that an amoeba eats in one go. When the head of an
// amoeba that is seeking pellets touches it, it flies to where the head was, awards its units and
// goes back to its pool ("item_foodcapsule", at most 15 active) with a new identity. The food
// maker keeps a number of pellets lying about.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/playground/playground_item.h"

class FoodCapsuleItem : public PlaygroundItem {
public:
    FoodCapsuleItem() = default;
    FoodCapsuleItem(const FoodCapsuleItem&) = default;

    Clip placementAudio;
    float placementAudioVolume = 1;
    AmoebaStateDynamics::StateUnits awardUnitsPerItem{{"moo", 0.5f}, {"hun", -15.0f}, {"str", -0.5f}};
    static inline int64_t nextFoodID = 0;
    std::vector<engine::Color> colors{engine::Color(0, 0, 1, 1), engine::Color(0, 1, 0, 1),
                                      engine::Color(1, 0, 0, 1), engine::Color(1, 1, 0, 1)};
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Collider2D> collider;
    engine::Ref<AmoebaMaker> suckTargetAmoeba;
    static constexpr float suckTargetDistanceToEatSqr = 1.0f;
    static constexpr float suckSpeed = 20;
    engine::Vector2 suckTargetPosition{0.0f};

    int64_t foodID() const { return _foodID; }
    void PlayPlacementAudio();

    void Regenerate() override;
    void Unuse() override;
    void HandleSphereCollision(AmoebaMaker& amoeba, AmoebaSphere& sphere,
                               const engine::Collision2D& collision, bool onMainBody,
                               bool collisionEnter) override;
    bool ActivateBehavior(AmoebaMaker&, bool) override { return true; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void MakeNewFoodID() { _foodID = nextFoodID++; }
    int64_t _foodID = -1;
};

// Keeps pellets lying about: refills up to `numberOfFoodItems` at most every
// `timeBetweenCreations`, each at a free place within the walls (or within a circle object).
class FoodMaker : public AmoebaObject {
public:
    FoodMaker() = default;
    FoodMaker(const FoodMaker&) = default;

    int numberOfFoodItems = 10;
    int numberOfFoodItemsOnStartup = 10;
    float timeBetweenCreations = 0.5f;
    int maxAmoebasPerFoodItem = -1;
    float foodZPosition = 5;
    unsigned avoidLayerMask = 0;
    float timeUntilNextCreation = 0;
    float foodMinX = -45, foodMaxX = 45, foodMinY = -25, foodMaxY = 25;
    static constexpr int maxAttemptsForFoodPosition = 20;
    bool hasCreatedStartupItems = false;

    engine::GameObject* positionFoodInCircleObject() const { return _positionFoodInCircleObject.get(); }
    void setPositionFoodInCircleObject(engine::GameObject* object);

    void Start() override;
    void Update() override;

    void UpdateFoodRange();
    // A free place for the pellet, or false after 20 rejected places.
    bool FindFoodPosition(const PlaygroundItem& pellet, engine::Vector3& position);

private:
    engine::Ref<engine::GameObject> _positionFoodInCircleObject;
    engine::Ref<engine::Transform> positionFoodInCircleTransform;
};
