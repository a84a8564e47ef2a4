/*
 * Gives the engine's template registry a build function for each scene piece; a build function
 * receives an empty root object and adds the sprite, collider or handler that the piece needs.
 * Register also switches off collisions for the background's layer. It does so ahead of the check
 * that ends a repeated call, so calling it again renews the collision settings but leaves the
 * templates as they are.
 */
#include "world/enclosure/enclosure_scene_templates.h"

#include "base/shell/constants/global_layers.h"
#include "base/shell/input/touch_handler.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/enclosure/bubble_maker.h"

namespace {

engine::SpriteRenderer& AddSprite(engine::GameObject& root, const char* name, int sortingOrder) {
    auto& renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = AssetFolder::LoadSprite(name).sprite;
    renderer.sortingOrder = sortingOrder;
    return renderer;
}

}  // namespace

unsigned EnclosureSceneTemplates::BackgroundLayerMask() {
    return engine::Physics2D::IgnoreRaycastLayer;
}

void EnclosureSceneTemplates::Register() {
    // The collision settings go by layer number, so the one-bit mask becomes the position of its
    // bit: a mask of 4 would be layer 2.
    const int backgroundLayer = GlobalLayers::LayerMaskToLayer(int(BackgroundLayerMask()));
    for (int layer = 0; layer < 32; ++layer)
        engine::Physics2D::IgnoreLayerCollision(backgroundLayer, layer, true);
    // The four are registered together, so Wall stands for them all.
    if (engine::Templates::Has(Wall)) return;
    engine::Templates::Register(Wall, [](engine::GameObject& root) {
        // A negative number means there is no layer of that name; the root then keeps its own.
        if (const int wall = engine::Layers::NameToLayer(GlobalLayers::Wall); wall >= 0) root.setLayer(wall);
    });
    // A unit quad (the sprite is 100 pixels, one unit, square) that the walls scale to their outer
    // size; its trigger collider of the same size takes the touches that reach the floor.
    engine::Templates::Register(Background, [](engine::GameObject& root) {
        AddSprite(root, BackgroundSprite, backgroundSortingOrder);
        root.AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.isTrigger = true});
        root.AddComponent<TouchHandler>().touchType = TouchHandler::TouchType::PlaygroundItem;
    });
    engine::Templates::Register(BorderFill, [](engine::GameObject& root) {
        AddSprite(root, BorderFillSprite, backgroundSortingOrder);
    });
    engine::Templates::Register(Bubble, [](engine::GameObject& root) {
        AddSprite(root, BubbleSprite, bubbleSortingOrder);
        // The leading :: picks the component class, because a plain Bubble in this scope is the
        // template's name.
        root.AddComponent<::Bubble>();
    });
}
