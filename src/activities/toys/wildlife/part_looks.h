#pragma once
// The parts of a flying visitor that come and go with it. The pictures under one part (a bird's
// shadow, a hummingbird's beak) are switched on and off together; the pictures, not the part's
// object, are switched: switching an object on and off costs the scene a list of its parts each
// time, and such a part comes and goes all day. They are found at the first switch. Beside them,
// the visitor's touch area and the switching of its colliders.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"

class PartLooks {
public:
    void Show(engine::Transform* part, bool show) {
        if (!found_) {
            found_ = true;
            if (part)
                for (engine::SpriteRenderer* look :
                     part->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
                    looks_.emplace_back(look);
        }
        for (const auto& ref : looks_)
            if (engine::SpriteRenderer* look = ref.get()) look->setEnabled(show);
    }

private:
    bool found_ = false;
    std::vector<engine::Ref<engine::SpriteRenderer>> looks_;
};

// Switches each of the colliders that still stands on or off.
inline void SetCollidersEnabled(const std::vector<engine::Ref<engine::Collider2D>>& colliders, bool on) {
    for (const auto& ref : colliders)
        if (engine::Collider2D* collider = ref.get()) collider->setEnabled(on);
}

// A touch area on `object`: a trigger circle of `radius`, on the layer that raycasts pass over.
inline void AddTouchCircle(engine::GameObject& object, float radius) {
    const int layer = engine::Layers::NameToLayer("Ignore Raycast");
    if (layer >= 0) object.setLayer(layer);
    auto& circle = object.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(radius);
    circle.setIsTrigger(true);
}
