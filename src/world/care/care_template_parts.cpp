/*
 * Supplies the building steps that item templates share, so that art, containers and bodies are
 * set up alike. Pictures are brought to a width of one unit by Art, which lets a child's scale
 * serve directly as its width in the world. When the asset folder is absent, art and sounds come
 * back null and the objects are still built.
 */
#include "world/care/care_template_parts.h"

#include "base/shell/constants/global_layers.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/layers.h"
#include "engine/physics/collider2d.h"
#include "engine/render/texture_2d.h"
#include "world/playground/playground_item_container.h"

namespace CareItems {

std::shared_ptr<engine::Sprite> Art(std::string_view name) {
    if (AssetFolder::Path().empty()) return nullptr;
    SpriteAsset asset = AssetFolder::LoadSprite(name);
    // A sprite without texture or width, or a null one, is handed back as it is, since the width
    // becomes the pixels per unit below and must not be zero. A 256 by 128 picture ends up 1 by
    // 0.5 units.
    if (!asset.sprite || !asset.sprite->texture() || asset.sprite->rect().width <= 0) return asset.sprite;
    return engine::Sprite::Create(asset.sprite->texture(), asset.sprite->rect(), {0.5f, 0.5f},
                                  asset.sprite->rect().width, engine::SpriteMeshType::FullRect);
}

std::shared_ptr<engine::AudioClip> Sound(std::string_view name) {
    return AssetFolder::Path().empty() ? nullptr : AssetFolder::LoadClip(name);
}

engine::SpriteRenderer& SpriteOn(engine::GameObject& object, std::string_view art, float width,
                                 const char* name) {
    auto& look = engine::GameObject::Create(name, &object.transform());
    look.transform().setLocalScale(engine::Vector3(width, width, 1));
    auto& renderer = look.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = Art(art);
    return renderer;
}

engine::SpriteRenderer& LookOrSquare(engine::GameObject& object, const char* name, std::string_view art,
                                     engine::Vector2 size, const engine::Color& fallback) {
    auto& look = engine::GameObject::Create(name, &object.transform());
    auto& renderer = look.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = Art(art);
    if (renderer.sprite) {
        // Only size.x counts here: with size {4, 2}, square art is drawn 4 by 4, while the plain
        // square below becomes 4 by 2.
        look.transform().setLocalScale(engine::Vector3(size.x, size.x, 1));
    } else {
        renderer.sprite = PlainSquare();
        renderer.color = fallback;
        look.transform().setLocalScale(engine::Vector3(size, 1));
    }
    return renderer;
}

engine::GameObject& ItemChild(engine::GameObject& root) {
    root.AddComponent<PlaygroundItemContainer>();
    return engine::GameObject::Create("Item", &root.transform());
}

engine::BoxCollider2D& ContainerBox(engine::GameObject& root, engine::Vector2 size) {
    root.setLayer(engine::Layers::NameToLayer(GlobalLayers::PlacementItem));
    auto& box = root.AddComponent<engine::BoxCollider2D>();
    box.setSize(size);
    box.setIsTrigger(true);
    return box;
}

const std::shared_ptr<engine::Sprite>& PlainSquare() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        auto texture = engine::Texture2D::Create(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, engine::Color::white());
        texture->Apply(false);
        // Four pixels at 4 pixels per unit make one unit; white takes on whatever colour the
        // renderer is given.
        return engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f);
    }();
    return sprite;
}

engine::Rigidbody2D& FloatingBody(engine::GameObject& object, float mass, float drag, float angularDrag) {
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.setGravityScale(0);
    body.setMass(mass);
    body.setDrag(drag);
    // A negative value stands for "same as drag", so an explicit 0 still means no angular drag.
    body.setAngularDrag(angularDrag < 0 ? drag : angularDrag);
    return body;
}

}  // namespace CareItems
