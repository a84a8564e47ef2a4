/*
 * Builds playground items in code and registers a builder for each under its store identifier. A
 * registered builder receives an empty root and passes it to BuildItem, which creates the child
 * with its body, collider and drawing, lets the supplied function add the item component, and
 * finishes with the container on the root. Items without art share two small white sprites, a disc
 * and a square, which are made on first use and tinted by the renderer. AddFloor draws on the same
 * square for enclosure floors.
 */
#include "world/playground/playground_item_templates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/shell/constants/global_layers.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "world/care/bed_item.h"
#include "world/care/care_template_parts.h"
#include "world/care/fish_food_item.h"
#include "world/care/food_item.h"
#include "world/care/poo_item.h"
#include "world/enclosure/enclosure_scene_templates.h"
#include "world/playground/ball_items.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"

namespace PlaygroundItemTemplates {
namespace {

constexpr int spriteSize = 32;

std::shared_ptr<engine::Sprite> MakeSprite(bool disc) {
    auto texture = engine::Texture2D::Create(spriteSize, spriteSize);
    for (int y = 0; y < spriteSize; ++y)
        for (int x = 0; x < spriteSize; ++x) {
            float alpha = 1.0f;
            if (disc) {
                const float dx = (float(x) + 0.5f) / spriteSize * 2 - 1,
                            dy = (float(y) + 0.5f) / spriteSize * 2 - 1;
                // The distance from the centre is 1 at the rim, and 16 pixels make up that radius,
                // so alpha falls from 1 to 0 over the last pixel. At x = 31, y = 15 the distance
                // is about 0.969 and alpha about 0.49; in the corners the result is negative and
                // clamps to 0.
                alpha = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * spriteSize / 2, 0.0f, 1.0f);
            }
            // White pixels let the renderer's colour alone decide the tint, so one sprite serves
            // items of every colour.
            texture->SetPixel(x, y, engine::Color{1, 1, 1, alpha});
        }
    texture->Apply(false);
    // One unit per sprite: the object's scale is the drawn size.
    return engine::Sprite::Create(texture, engine::Rect(0, 0, spriteSize, spriteSize), {0.5f, 0.5f},
                                  float(spriteSize));
}

// The static is filled on the first call, so the texture is made once, when first needed, and then
// shared. Square works the same way.
const std::shared_ptr<engine::Sprite>& Disc() {
    static std::shared_ptr<engine::Sprite> sprite = MakeSprite(true);
    return sprite;
}

const std::shared_ptr<engine::Sprite>& Square() {
    static std::shared_ptr<engine::Sprite> sprite = MakeSprite(false);
    return sprite;
}

}  // namespace

void BuildItem(engine::GameObject& root, const ItemLook& look,
               const std::function<PlaygroundItem&(engine::GameObject&)>& addItem) {
    auto& child = engine::GameObject::Create("Item", &root.transform());
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = child.AddComponent<engine::Rigidbody2D>();
    // Automatic mass is turned off before the mass is set, so an item starts with mass 1 whatever
    // the size of its collider.
    body.setUseAutoMass(false);
    body.setMass(1.0f);
    // Without gravity an item stays where it is put, and the two drag values bring its slide and
    // its spin to rest.
    body.setGravityScale(0.0f);
    body.setDrag(2.0f);
    body.setAngularDrag(2.0f);
    if (look.shape == Shape::Circle) {
        child.AddComponent<engine::CircleCollider2D>().setRadius(look.width / 2.0f);
    } else {
        child.AddComponent<engine::BoxCollider2D>().setSize({look.width, look.height});
    }
    // The drawing sits on its own child, so its scale leaves the collider alone. The shared
    // sprites are one unit wide: a scale of 30 by 14 draws exactly the 30 by 14 box set on the
    // collider.
    auto& drawn = engine::GameObject::Create("Look", &child.transform());
    drawn.transform().setLocalScale(
        {look.width, look.shape == Shape::Circle ? look.width : look.height, 1.0f});
    auto& renderer = drawn.AddComponent<engine::SpriteRenderer>();
    // Falls back to the plain shape both when no art is named and when the named art yields no
    // sprite. The look's colour is used only then; art keeps the renderer's own colour.
    if (auto art = look.art ? CareItems::Art(look.art) : nullptr) {
        renderer.sprite = std::move(art);
    } else {
        renderer.sprite = look.shape == Shape::Circle ? Disc() : Square();
        renderer.color = look.color;
    }
    PlaygroundItem& item = addItem(child);
    // The drag and use code reach the body through this reference and skip their physics when it
    // is empty.
    item.rb = &body;
    // The container's own box: what edit mode measures and what keeps other items off it.
    CareItems::ContainerBox(root, {look.width, look.shape == Shape::Circle ? look.width : look.height});
    // Added last, when the child already carries its item and the box exists, so a container that
    // looks for them on being added finds them.
    root.AddComponent<PlaygroundItemContainer>();
}

void RegisterItem(const std::string& sku, const ItemLook& look,
                  std::function<PlaygroundItem&(engine::GameObject&)> addItem) {
    if (engine::Templates::Has(sku)) return;
    // The builder runs after this call has returned, so it captures copies of the look and the
    // function. The copy of `art` is only the pointer: its text must outlive the template, as the
    // string literals in Register do.
    engine::Templates::Register(
        sku, [look, addItem](engine::GameObject& root) { BuildItem(root, look, addItem); });
}

void AddFloor(engine::GameObject& model, const engine::Color& color) {
    auto& floor = engine::GameObject::Create("Floor", &model.transform());
    floor.transform().setLocalPosition({0.0f, 0.0f, 150.0f});
    floor.transform().setLocalScale({400.0f, 300.0f, 1.0f});
    auto& renderer = floor.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = Square();
    renderer.color = color;
    renderer.sortingOrder = EnclosureSceneTemplates::floorSortingOrder;
}

// The returned function adds a T and hands it back as a PlaygroundItem reference, so a T that does
// not derive from PlaygroundItem fails to compile.
template <class T>
std::function<PlaygroundItem&(engine::GameObject&)> Adds() {
    return [](engine::GameObject& object) -> PlaygroundItem& { return object.AddComponent<T>(); };
}

// The values in braces are shape, width, height, colour and optional art; entries without art are
// drawn as plain tinted shapes. Circles repeat the width as height, though BuildItem reads only
// the width for them.
void Register() {
    RegisterItem("item_amoebabed", {Shape::Box, 30.0f, 14.0f, engine::Color(0.55f, 0.42f, 0.75f, 1.0f)},
                 Adds<BedItem>());
    RegisterItem(
        "item_ball",
        {Shape::Circle, 12.0f, 12.0f, engine::Color(0.95f, 0.35f, 0.30f, 1.0f), "items/ball_striped"},
        Adds<BallItem>());
    // The ball that zorks chase: its SKU marks it.
    RegisterItem("item_zorkball",
                 {Shape::Circle, 12.0f, 12.0f, engine::Color(0.2f, 0.72f, 0.6f, 1.0f), "items/ball_zork"},
                 Adds<BallItem>());
    RegisterItem("item_coin", {Shape::Circle, 6.0f, 6.0f, engine::Color(0.98f, 0.80f, 0.20f, 1.0f)},
                 Adds<CoinItem>());
    RegisterItem("item_poo", {Shape::Circle, 7.0f, 7.0f, engine::Color(0.45f, 0.30f, 0.15f, 1.0f)},
                 Adds<PooItem>());
    RegisterItem("item_foodcapsule", {Shape::Circle, 4.0f, 4.0f, engine::Color(0.95f, 0.60f, 0.20f, 1.0f)},
                 Adds<FoodCapsuleItem>());
    RegisterItem("item_fishfood", {Shape::Circle, 3.0f, 3.0f, engine::Color(0.85f, 0.75f, 0.45f, 1.0f)},
                 Adds<FishFoodItem>());
    // The plain ball the store sells, drawn as a rolling sphere.
    BallTemplates::Register();
}

}  // namespace PlaygroundItemTemplates
