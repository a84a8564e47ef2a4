#pragma once
// The per-amoeba hub that the body parts register with and that behaviours, toys and screens
// read: the lists of the amoeba's spheres, anchors and eyes, its head and tail, its pair of
// physics layers and its number within the scene, the totals of mass and drag from which the
// movement force comes, the body's pause switch, the last target given to the head, and the
// hunger that the head's travel costs. It sits on the amoeba's root object beside the maker.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_types.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"

class AmoebaAnchor;
class EyeScript;
class BaseBehavior;

class AmoebaController : public AmoebaObject, public AmoebaRegistrant {
public:
    static constexpr float targetForceMagMultiplierForSingleSpheredAmoeba = 1.4f;
    static constexpr float maxSqrVelocityForNonMovingAnchor = 10.0f;
    static constexpr float maxAngularVelocityForNonMovingAnchor = 10.0f;
    static constexpr float minNonMovingAnchorDurationForGrowing = 0.0f;
    static constexpr float movementAwardDirectFactor = 0.25f;
    static constexpr float movementAwardInchWormFactor = 0.5f;

    bool applyRandomForcesToRootSpheres = true;
    AmoebaSphere::MovementTargetMode lastHeadMovementTargetMode = AmoebaSphere::MovementTargetMode::None;
    engine::Ref<engine::GameObject> lastHeadTargetObject;
    engine::Vector3 lastHeadTargetObjectOffset{0.0f};
    engine::Vector3 lastHeadTargetPosition{0.0f};
    engine::Vector3 lastHeadTargetDirection{0.0f};
    engine::Ref<BaseBehavior> lastNonBlankBehavior;
    engine::PhysicsMaterial2D physicsMaterial;
    bool hasPhysicsMaterial = false;  // the template gives the spheres a material
    bool paused = false;
    float speedMultiplier = 1.0f;
    engine::Ref<AmoebaSphere> head, tail;
    std::string amoebaSphereTag;
    int amoebaNumber = -1;
    int amoebaLayerNumber = -1;
    int bodyLayer = 0, skeletalLayer = 0;
    int playgroundItemNotSelfLayersMask = 0;
    float totalMass = 0, totalDrag = 0;
    bool anchorsFixed = false;
    float overrideMovementToTargetForce = -1.0f;
    float timeSinceLastAnchorVelocity = 0;
    bool lastPauseState = false;
    std::map<std::string, float, std::less<>> stealFoodAwardUnits{{"moo", -20.0f}, {"str", 20.0f}};
    std::map<std::string, float, std::less<>> movementAwardUnits{{"hun", 1.0f}};
    float movementAwardThreshold = 1.0f;
    float movementAwardNumUnits = 0;

    // Registration, called by the parts themselves.
    void RegisterSphere(AmoebaSphere& sphere);
    void AddSphereMass(AmoebaSphere& sphere);
    void UnregisterSphere(AmoebaSphere& sphere);
    void RegisterAnchor(AmoebaAnchor& anchor);
    void AddEye(EyeScript& eye);
    // An organelle's collider senses other amoebas and items, never this amoeba's own spheres:
    // nothing listens for those pairs, and they would fill the physics' contact list.
    void RegisterOrganelleCollider(engine::Collider2D& collider);

    // The lists hold handles; a part destroyed without unregistering reads as empty and is
    // skipped by live().
    const std::vector<engine::Ref<AmoebaSphere>>& spheres() const { return _spheres; }
    const std::vector<engine::Ref<AmoebaAnchor>>& sphereAnchors() const { return _sphereAnchors; }
    const std::vector<engine::Ref<EyeScript>>& eyes() const { return _eyes; }
    std::vector<AmoebaSphere*> LiveSpheres() const;
    // The anchors still alive, in a list the controller keeps and refills at each call (the
    // movements ask for it every frame), good until the next call.
    const std::vector<AmoebaAnchor*>& LiveAnchors() const;
    std::vector<EyeScript*> LiveEyes() const;

    float movementToTargetForce();
    void setMovementToTargetForce(float force) { overrideMovementToTargetForce = force; }
    float defaultMovementToTargetForce();
    engine::Vector3 HeadUnitForward();
    engine::Vector3 TailUnitBackward();
    engine::Vector3 HeadUnitUp();
    // The bits of both layers; a layer the registry could not give (-1, when it is full) adds none.
    int AllLayers() const { return LayerBit(skeletalLayer) | LayerBit(bodyLayer); }
    float AmoebaRestingLength() const;
    float AmoebaTipToTipRestingLength() const;
    bool IsAnchorsFixed() const { return anchorsFixed; }
    bool HasHeadTarget() const;
    float HeadTargetElapsed() const;
    engine::Vector3 GetLastTargetHeadDirectionVector() const;
    engine::Vector3 GetAmoebaCenterPosition(bool usingSphereCenter);
    bool CanGrowInCurrentState();

    // Commands.
    void FixAnchors(bool fix);
    void FreezeAnchors(bool lockAnchors);
    void ClearAllVelocities(bool includeAppendages);
    void EndAllLocalMovements();
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter);
    void UpdatePauseState(bool forceUpdate);

    // What the scene's registry reads and writes.
    AmoebaLifeLink* RegisteredAmoeba() override;
    engine::GameObject& RegisteredObject() override { return gameObject(); }
    void SetRegistration(int number, int layerNumber, const std::string& sphereTag) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static int LayerBit(int layer) { return layer >= 0 && layer < 32 ? int(1u << unsigned(layer)) : 0; }
    void IgnoreMainBodyCollider(AmoebaSphere& sphere);
    void IgnoreOrganelleColliders(AmoebaSphere& sphere);

    engine::Vector3 _headUnitForward{0.0f};
    int64_t headUnitForwardFrame = -1;
    engine::Vector3 _tailUnitBackward{0.0f};
    int64_t tailUnitBackwardFrame = -1;
    bool registered = false;
    std::vector<engine::Ref<AmoebaSphere>> _spheres;
    std::vector<engine::Ref<AmoebaAnchor>> _sphereAnchors;
    mutable std::vector<AmoebaAnchor*> liveAnchors;  // LiveAnchors' list
    std::vector<engine::Ref<EyeScript>> _eyes;
    std::vector<engine::Ref<engine::Collider2D>> _organelleColliders;
};
