#pragma once
// A bed: one per amoeba of the playground, the amoeba's handle and start position in edit mode.
// In edit mode the bed shows a ring around its amoeba and carries it when dragged; in play mode
// the bed's object is switched off. Amoebas sleep on nests, not on beds.

#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/renderer.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/playground_item.h"

class BedItem : public PlaygroundItem {
public:
    static constexpr const char* Tag = "AmoebaStartPosition";
    static constexpr const char* SKU = "item_amoebabed";

    BedItem() = default;
    BedItem(const BedItem&) = default;

    // The amoeba on this bed while edit mode is on; set and cleared by the playground.
    engine::Ref<AmoebaMaker> amoeba;
    // The ring around the amoeba in edit mode.
    engine::Ref<engine::Renderer> selectionMeshRenderer;
    // The circle by which the bed is touched and dragged in edit mode.
    engine::Ref<engine::CircleCollider2D> containerCollider;
    // The ring still needs sizing: the amoeba's outline was not there yet.
    bool requiresResizeForPlacement = false;

    // Sizes the ring and the collider to the amoeba's outline; false (and retried) without one.
    bool ResizeSelectionMesh();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
};
