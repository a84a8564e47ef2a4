#pragma once
// The item templates of the store identifiers that the enclosure models and the pools make:
// each a PlaygroundItemContainer root named by its SKU with one child that carries the item, a
// rigid body, a collider and a drawn disc or box. A name that is already registered (by the item's
// own subsystem) is left alone.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/color.h"

class PlaygroundItem;

namespace PlaygroundItemTemplates {

enum class Shape { Circle, Box };

struct ItemLook {
    Shape shape = Shape::Circle;
    float width = 10.0f;   // diameter for a circle
    float height = 10.0f;  // boxes only
    engine::Color color = engine::Color::white();
    // The made art it is drawn with, as its store icon shows it; without it (or without the asset
    // folder) a plain disc or square of `color`.
    const char* art = nullptr;
};

// Builds a container with one item child; `addItem` adds the item component to the child.
void BuildItem(engine::GameObject& root, const ItemLook& look,
               const std::function<PlaygroundItem&(engine::GameObject&)>& addItem);
// Registers the template unless the name is taken.
void RegisterItem(const std::string& sku, const ItemLook& look,
                  std::function<PlaygroundItem&(engine::GameObject&)> addItem);
// A flat coloured floor under an enclosure model.
void AddFloor(engine::GameObject& model, const engine::Color& color);

// Beds, balls, coins, poo, food pellets and fish food.
void Register();

}  // namespace PlaygroundItemTemplates
