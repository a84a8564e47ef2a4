#include "world/amoeba/body/amoeba_templates.h"

#include <string>

#include "base/shell/constants/global_layers.h"
#include "base/shell/input/touch_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_drawing_templates.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/life/scene/amoeba_exposure.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"

namespace {

void AddBody(engine::GameObject& root, float mass, float drag, float angularDrag) {
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.setGravityScale(AmoebaTemplates::sphereGravityScale);
    body.setMass(mass);
    body.setDrag(drag);
    body.setAngularDrag(angularDrag);
    root.AddComponent<engine::CircleCollider2D>().setRadius(AmoebaTemplates::colliderRadius);
}

}  // namespace

void AmoebaTemplates::SetUpLayerCollisions() {
    for (int n = 0; n < GlobalLayers::MaxAmoebaLayerNumbers; ++n) {
        const int skeletal =
            engine::Layers::NameToLayer(std::string(GlobalLayers::Skeletal) + std::to_string(n));
        if (skeletal >= 0) engine::Physics2D::IgnoreLayerCollision(skeletal, skeletal, false);
    }
}

void AmoebaTemplates::Register() {
    SetUpLayerCollisions();
    engine::Templates::Register(std::string(Root), [](engine::GameObject& root) {
        // Fingers on any of the amoeba's colliders reach the amoeba (petting, dragging, taps); the
        // maker listens to this handler from its creation on.
        root.AddComponent<TouchHandler>().touchType = TouchHandler::TouchType::Amoeba;
        auto& controller = root.AddComponent<AmoebaController>();
        controller.physicsMaterial = engine::PhysicsMaterial2D{sphereFriction, sphereBounciness};
        controller.hasPhysicsMaterial = true;
        auto& maker = root.AddComponent<AmoebaMaker>();
        maker.amoebaSpherePrefab = Sphere;
        maker.amoebaAnchorPrefab = Anchor;
        maker.eyePrefab = Eye;
        // The monitor and the exposure record sit beside the maker, so that the maker and the
        // behaviour manager find them on their first look. A display copy switches its monitor off.
        root.AddComponent<AmoebaMonitor>();
        root.AddComponent<AmoebaExposure>();
        root.AddComponent<BehaviorManager>();
        root.AddComponent<PathFinder>();
        root.AddComponent<AmoebaMeshWrapper>();
        AmoebaDrawingTemplates::DressRoot(root);
        // The owner sets its flags and the amoeba to load before switching it on.
        root.SetActive(false);
    });
    engine::Templates::Register(std::string(Sphere), [](engine::GameObject& root) {
        AddBody(root, AmoebaSphere::mainBodyMass, AmoebaSphere::mainBodyDrag,
                AmoebaSphere::mainBodyAngularDrag);
        root.AddComponent<AmoebaSphere>().growthPrefab = SideGrowth;
        AmoebaDrawingTemplates::DressSphere(root);
    });
    // A sphere of a side-growth chain; its mass and drag follow its depth in the chain.
    engine::Templates::Register(std::string(SideGrowth), [](engine::GameObject& root) {
        AddBody(root, AmoebaSphere::growthMaxMass, AmoebaSphere::growthDrag, AmoebaSphere::growthAngularDrag);
        root.AddComponent<AmoebaSphere>().growthPrefab = SideGrowth;
    });
    engine::Templates::Register(std::string(Anchor), [](engine::GameObject& root) {
        AddBody(root, anchorMass, anchorDrag, anchorAngularDrag);
        root.AddComponent<AmoebaSphere>();
        root.AddComponent<AmoebaAnchor>();
    });
    engine::Templates::Register(std::string(Eye), [](engine::GameObject& root) {
        root.AddComponent<EyeScript>();
        AmoebaDrawingTemplates::DressEye(root);
    });
}
