#pragma once
// One half of a hatched egg's shell. Every egg takes a top and a bottom half when it starts and
// keeps them hidden; when it hatches they appear where the egg was, share its drawn surface, are
// pushed apart until they no longer overlap, rock like half shells on the floor (four torque
// actuators), tilt while dragged, and disappear when tapped.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "world/playground/playground_item.h"

class AmoebaMaker;
class EggItem;

class EggCrackedItem : public PlaygroundItem {
public:
    static constexpr const char* SKU = "item_eggcracked";

    // The rocking of the half about one of its diameters.
    class TorqueActuator {
    public:
        engine::Vector3 localAxis{0.0f};
        engine::Vector3 localRotateAxis{0.0f};
        static constexpr float pointMass = 40;
        static constexpr float g = 10;
        engine::Ref<engine::Transform> targetTransform;
        float localRadius = 0;
        int id = 0;
        float rotationalVelocity = 0;
        engine::Vector3 localPointA{0.0f}, localPointB{0.0f};
        static constexpr float maxRotationalVelocity = 100;
        static constexpr float rotationalDampening = 0.95f;
        static constexpr float collisionTorqueMultiplier = 2;
        static constexpr float maxAdditionalTorque = 300;
        float additionalTorque = 0;

        TorqueActuator(int id, engine::Transform& target, float localRadius, engine::Vector3 axis);
        void Actuate(float deltaTime);
        void ApplyForce(engine::Vector2 dir, float force);
        void Reset() {
            rotationalVelocity = 0;
            additionalTorque = 0;
        }
    };

    EggCrackedItem() = default;
    EggCrackedItem(const EggCrackedItem&) = default;

    engine::Ref<engine::Transform> crackedTop, crackedBottom;
    engine::Ref<engine::Transform> crackedTransform;
    engine::Ref<engine::Transform> marker;
    engine::Ref<EggItem> matchEgg;
    engine::Quaternion matchEggRelativeRotation = engine::QuaternionAngleAxis(90, engine::Vector3(0, 1, 0));
    std::shared_ptr<engine::RenderTexture> inheritedRenderTexture;
    engine::MaterialPropertyBlock propertyBlock;
    bool hasPropertyBlock = false;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<AmoebaMaker> hatchedAmoeba;
    engine::Ref<EggCrackedItem> otherCrackedItem;
    engine::Ref<engine::SpriteRenderer> shadowRenderer;
    bool isTop = false;
    bool isCracked = false;
    engine::Vector3 prevPosition{0.0f};
    bool constrainDistanceToOtherHalf = false;
    float initialEggColliderRadius = 0;
    bool constrainSelfWasActive = false, constrainOtherWasActive = false;
    static constexpr float shadowFadeInDuration = 0.5f;
    float shadowFadeInRemain = -1;
    static constexpr int numActuators = 4;
    std::vector<TorqueActuator> actuators;

    engine::CircleCollider2D* eggCollider() {
        Init();
        return eggCollider_.get();
    }
    bool IsTop() {
        Init();
        return isTop;
    }

    // A half handed out again for a new egg: no shape, partner, amoeba or cracked flag of the
    // last egg stays; then the shape of this egg's half is chosen.
    void ResetForEgg(EggItem* egg, bool top);
    void UseTopItem(bool top);
    void Init();
    void SetIsCracked(bool cracked, bool separateIfCracked);
    void AdoptTexture(std::shared_ptr<engine::RenderTexture> texture);
    void IgnoreCollisionsWithObjects(bool ignore);
    void ConstrainDistanceToOtherHalf();
    void MatchPositionWithEgg();
    void MatchZPositionWithAmoeba();
    void PositionShadow();
    void UpdateShadowColor(bool updateRemain);
    engine::Vector3 GetEdgePositionInDirection(engine::Vector3 dir);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void SetupForPlayground() override;
    void ScalingOutComplete() override;
    void HandleSingleTap(TouchInfo& info) override;

private:
    void MoveBody(engine::Rigidbody2D* body, engine::Vector2 by);
    engine::Ref<engine::CircleCollider2D> eggCollider_;
};
