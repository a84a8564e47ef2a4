/*
 * Fits a ring and a touch circle to an amoeba's bounds and, in each physics step, shifts the
 * amoeba's spheres so that their average lies on the bed. Sizing is tried when placement begins;
 * if there are no bounds yet, a flag makes Update try again.
 */
#include "world/care/bed_item.h"

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/amoeba_playground.h"

void BedItem::Awake() {
    gameObject().setTag(Tag);
    PlaygroundItem::Awake();
    SetExplorable(false);
}

void BedItem::Start() {
    PlaygroundItem::Start();
    // The bed's own mesh (if the template gave it one) is never drawn; the ring is a child.
    if (auto* own = GetComponent<engine::MeshRenderer>()) own->setEnabled(false);
}

void BedItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    // SetupForPlayground switched the object off, so it has to be switched on again here.
    gameObject().SetActive(true);
    // The finger's circle is there for the player's edit mode, not for the settling at a visit's
    // start, which it would only stir.
    const AmoebaPlayground* screen = amoebaPlayground();
    if (engine::CircleCollider2D* circle = containerCollider.get())
        circle->setEnabled(screen && screen->currentCanvas == AmoebaPlayground::Canvases::EditMode);
    ResizeSelectionMesh();
}

void BedItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    if (engine::CircleCollider2D* circle = containerCollider.get()) circle->setEnabled(false);
    gameObject().SetActive(false);
}

bool BedItem::ResizeSelectionMesh() {
    AmoebaMaker* maker = amoeba.get();
    if (!maker || !maker->HasBounds()) {
        requiresResizeForPlacement = true;
        return false;
    }
    // Extents of (3, 4, 0) give r = 5, a circle through the corners of the bounds. The collider
    // takes the radius, the ring's scale the diameter, 10.
    const float r = glm::length(maker->GetAmoebaBounds().extents);
    if (engine::CircleCollider2D* circle = containerCollider.get()) circle->setRadius(r);
    if (engine::Renderer* ring = selectionMeshRenderer.get())
        ring->transform().setLocalScale(engine::Vector3(2 * r, 2 * r, 1));
    requiresResizeForPlacement = false;
    return true;
}

void BedItem::Update() {
    PlaygroundItem::Update();
    AmoebaMaker* maker = amoeba.get();
    // Bounds can appear after placement has begun; the flag limits the resizing to that one late
    // success.
    if (requiresResizeForPlacement && maker && maker->HasBounds() && !IsInPlaygroundMode())
        ResizeSelectionMesh();
}

void BedItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    AmoebaMaker* maker = amoeba.get();
    if (!maker) return;
    AmoebaController* controller = maker->amoebaController();
    if (!controller) return;
    // One offset serves all spheres, so the amoeba keeps its shape: with the bed at x = 5 and the
    // average at x = 3, each body moves by 2.
    const engine::Vector3 offset = transform().position() - maker->GetSphereAveragePosition();
    for (AmoebaSphere* sphere : controller->LiveSpheres()) {
        engine::Rigidbody2D* body = sphere->rb.get();
        if (!body) continue;
        const engine::Vector3 at = sphere->transform().position();
        body->MovePosition(engine::Vector2(at.x + offset.x, at.y + offset.y));
    }
}
