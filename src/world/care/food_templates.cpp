/*
 * Registers the templates that build the edible items, together with two behaviours related to
 * eating. The five larger foods share one route: Register passes a look and an item type to
 * RegisterFood, which stores a builder that later runs BuildFood on an empty root object.
 * BuildFood assembles the object tree with its colliders and body, then attaches a FoodSlicer and
 * the food item. The pellet and the fish food instead take their structure from
 * PlaygroundItemTemplates and only have their picture replaced. Pictures and sounds come from the
 * asset folder, with a fallback when it is absent.
 */
#include "world/care/food_templates.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/eat_food_behavior.h"
#include "world/care/fish_food_item.h"
#include "world/care/food_item.h"
#include "world/care/seek_pellet_behavior.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_item_templates.h"

namespace FoodTemplates {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The made art `width` world units wide; a plain light picture when the asset folder is absent
// (tests), so that the food can still be cut.
std::shared_ptr<engine::Sprite> Art(std::string_view name, float width) {
    // The third argument of Create is pixels per world unit, so pixel width divided by `width`
    // fixes the horizontal size and the height follows the picture's own proportions. A 600 pixel
    // wide picture at width 12 gets 50 pixels per unit. `width` must not be zero.
    if (!AssetFolder::Path().empty()) {
        SpriteAsset asset = AssetFolder::LoadSprite(name);
        // A sprite that fails to load, has no texture or has zero width also falls through to the
        // plain picture, so the result does not depend on the folder alone.
        if (asset.sprite && asset.sprite->texture() && asset.sprite->rect().width > 0)
            return engine::Sprite::Create(asset.sprite->texture(), asset.sprite->rect(), {0.5f, 0.5f},
                                          asset.sprite->rect().width / width,
                                          engine::SpriteMeshType::FullRect);
    }
    // Built on the first call that needs it and then shared by every fallback sprite, so painting
    // on this texture would change them all.
    static std::shared_ptr<engine::Texture2D> plain = [] {
        auto texture = engine::Texture2D::Create(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, engine::Color(0.9f, 0.75f, 0.5f, 1));
        texture->Apply(false);
        return texture;
    }();
    return engine::Sprite::Create(plain, engine::Rect(0, 0, 16, 16), {0.5f, 0.5f}, 16 / width,
                                  engine::SpriteMeshType::FullRect);
}
// Returns null when there is no asset folder, so a clip taken from here may be unset.
std::shared_ptr<engine::AudioClip> Sound(std::string_view name) {
    return AssetFolder::Path().empty() ? nullptr : AssetFolder::LoadClip(name);
}

// An outline of `points` corners around an ellipse of the given size, optionally narrowed at the
// top (a slice of pizza).
std::vector<Vector2> Outline(float width, float height, float topNarrowing = 0, int points = 16) {
    std::vector<Vector2> outline;
    // Corners run evenly round from angle 0, and the first is not repeated at the end. With 16
    // points the step is 22.5 degrees.
    for (int i = 0; i < points; ++i) {
        const float a = 2.0f * float(M_PI) * float(i) / float(points);
        float x = std::cos(a) * width / 2, y = std::sin(a) * height / 2;
        // y / height + 0.5 runs from 0 at the bottom to 1 at the top, so the bottom keeps its
        // width and the top loses the full share. For the pizza (12 by 14, 0.8) the corner at
        // angle 0 has x = 6, y = 0 and factor 0.6, giving x = 3.6.
        x *= 1.0f - topNarrowing * (y / height + 0.5f);
        outline.emplace_back(x, y);
    }
    return outline;
}

// Sizes are in world units. The height shapes only the collider outlines; the drawn height comes
// from the picture.
struct FoodLook {
    std::string art;
    float width, height, topNarrowing;
    FoodSlicer::SliceDirection direction;
};

void BuildFood(GameObject& root, const FoodLook& look, const std::function<FoodItem&(GameObject&)>& addItem) {
    root.setLayer(engine::Layers::NameToLayer(GlobalLayers::PlacementItem));
    auto& selection = root.AddComponent<engine::PolygonCollider2D>();
    selection.setPoints(Outline(look.width, look.height, look.topNarrowing));
    selection.setIsTrigger(true);
    root.AddComponent<PlaygroundItemContainer>();

    auto& child = GameObject::Create("Item", &root.transform());
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = child.AddComponent<engine::Rigidbody2D>();
    // Auto mass is switched off first so that the mass set next is the one used, not one worked
    // out from the colliders.
    body.setUseAutoMass(false);
    body.setMass(2);
    body.setGravityScale(0);
    body.setDrag(10);
    body.setAngularDrag(10);
    // The body starts kinematic, so forces and gravity do not move it; the mass and drag matter
    // once it is made dynamic.
    body.setBodyType(engine::RigidbodyType2D::Kinematic);

    const std::shared_ptr<engine::Sprite> picture = Art(look.art, look.width);
    auto& sprite = GameObject::Create("Sprite", &child.transform());
    sprite.setLayer(GlobalLayers::PlaygroundItemLayer());
    sprite.AddComponent<engine::SpriteRenderer>().sprite = picture;
    sprite.AddComponent<engine::PolygonCollider2D>().setPoints(
        Outline(look.width, look.height, look.topNarrowing));

    // A second copy with the same picture and outline, shifted slightly in depth so the two do not
    // coincide. It starts inactive and is handed to the food below as its placementModeObject.
    auto& placement = GameObject::Create("PlacementObject", &child.transform());
    placement.transform().setLocalPosition(Vector3(0, 0, -0.05f));
    placement.AddComponent<engine::SpriteRenderer>().sprite = picture;
    placement.AddComponent<engine::PolygonCollider2D>().setPoints(
        Outline(look.width, look.height, look.topNarrowing));
    placement.SetActive(false);

    // The slicer comes first, so that the food finds it when it is created.
    auto& slicer = child.AddComponent<FoodSlicer>();
    slicer.targetObject = &sprite;
    slicer.sliceDirection = look.direction;
    FoodItem& food = addItem(child);
    food.rb = &body;
    food.placementModeObject = &placement;
}

// Wraps AddComponent<T> so that BuildFood can add an item without knowing its type. T must derive
// from FoodItem for the returned reference to convert.
template <class T>
std::function<FoodItem&(GameObject&)> Adds() {
    return [](GameObject& object) -> FoodItem& { return object.AddComponent<T>(); };
}

void RegisterFood(std::string_view sku, FoodLook look, std::function<FoodItem&(GameObject&)> addItem) {
    // The builder owns its copies of the look and the adder, because it runs after this call has
    // returned and may run many times.
    engine::Templates::Register(std::string(sku), [look = std::move(look), addItem = std::move(addItem)](
                                                      GameObject& root) { BuildFood(root, look, addItem); });
}

}  // namespace

void Register() {
    BehaviorCatalogue::Register<EatFoodBehavior>("Eat Food");
    BehaviorCatalogue::Register<SeekPelletBehavior>("Seek Pellet");
    using Direction = FoodSlicer::SliceDirection;
    RegisterFood(AppleTemplate, {"items/food_apple", 12, 12, 0, Direction::BottomToTop},
                 Adds<FoodAppleItem>());
    RegisterFood(CookieTemplate, {"items/food_cookie", 11, 11, 0, Direction::BottomToTop},
                 Adds<FoodCookieItem>());
    // The hotdog is eaten along its 16 unit length, so its strips are cut across the long side.
    RegisterFood(HotdogTemplate, {"items/food_hotdog", 16, 6, 0, Direction::LeftToRight},
                 Adds<FoodHotdogItem>());
    RegisterFood(NuggetTemplate, {"items/food_nugget", 10, 8, 0, Direction::BottomToTop},
                 Adds<FoodNuggetItem>());
    RegisterFood(PizzaTemplate, {"items/food_pizza", 12, 14, 0.8f, Direction::BottomToTop},
                 Adds<FoodPizzaItem>());

    engine::Templates::Register(std::string(PelletTemplate), [](GameObject& root) {
        PlaygroundItemTemplates::BuildItem(root, {PlaygroundItemTemplates::Shape::Circle, 2.0f, 2.0f},
                                           [](GameObject& object) -> PlaygroundItem& {
                                               auto& pellet = object.AddComponent<FoodCapsuleItem>();
                                               pellet.placementAudio = Sound("items/pellet_place");
                                               return pellet;
                                           });
        // Only the first renderer found is changed, with inactive children included in the search;
        // without one the item keeps what BuildItem gave it.
        if (auto* look = root.GetComponentInChildren<engine::SpriteRenderer>(true)) {
            // The picture is made 1 unit wide and the scale of 2 brings it to the 2 unit size
            // passed to BuildItem, so those numbers must change together.
            look->sprite = Art("items/food_pellet", 1);
            look->transform().setLocalScale(Vector3(2, 2, 1));
        }
    });
    engine::Templates::Register(std::string(FishFoodTemplate), [](GameObject& root) {
        PlaygroundItemTemplates::BuildItem(
            root, {PlaygroundItemTemplates::Shape::Circle, 1.5f, 1.5f},
            [](GameObject& object) -> PlaygroundItem& { return object.AddComponent<FishFoodItem>(); });
        if (auto* look = root.GetComponentInChildren<engine::SpriteRenderer>(true)) {
            look->sprite = Art(FishFoodGrainSprite, 1);
            // The same pairing as for the pellet: a 1 unit picture scaled by 1.5 matches the 1.5
            // unit circle.
            look->transform().setLocalScale(Vector3(1.5f, 1.5f, 1));
        }
    });
}

}  // namespace FoodTemplates
