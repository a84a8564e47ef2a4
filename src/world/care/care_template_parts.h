#pragma once
// The pieces the care items' templates are made of: the made art and sounds (none when the asset
// folder is not there, as in tests), a picture on a child, the item's object under its container,
// and a floating body.

#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace CareItems {

// The sprite, one world unit wide.
std::shared_ptr<engine::Sprite> Art(std::string_view name);
std::shared_ptr<engine::AudioClip> Sound(std::string_view name);
// The picture on a child named `name`, `width` world units wide (the object's colliders keep
// their own scale).
engine::SpriteRenderer& SpriteOn(engine::GameObject& object, std::string_view art, float width,
                                 const char* name = "Look");
// The part's picture on a child named `name`: its art `size.x` world units wide (drawn in its own
// proportions) or, without the art, a square of `fallback` stretched to `size`.
engine::SpriteRenderer& LookOrSquare(engine::GameObject& object, const char* name, std::string_view art,
                                     engine::Vector2 size, const engine::Color& fallback);
// The item's object under a container named after the template.
engine::GameObject& ItemChild(engine::GameObject& root);
// The container's own box, `size` world units: what edit mode measures the item by and what keeps
// other items off it once placed. A trigger, on the placement layer.
engine::BoxCollider2D& ContainerBox(engine::GameObject& root, engine::Vector2 size);
// A plain white square one world unit wide, for a part whose art is not there (tests run without
// the asset folder).
const std::shared_ptr<engine::Sprite>& PlainSquare();
// The depth of a part that amoebas go over or sit on (a desktop, a ride's floor). Pictures of one
// sorting order draw from far to near, and the amoebas stand one depth step apart from 0 on, so
// such a part lies behind all of them and they are drawn over it.
constexpr float underAmoebasDepth = 10;
// A body without gravity; the angular drag is the drag unless given.
engine::Rigidbody2D& FloatingBody(engine::GameObject& object, float mass, float drag, float angularDrag = -1);

}  // namespace CareItems
