#pragma once
// The pictures under one part of a visitor (a bird's shadow, a hummingbird's beak), switched on and
// off together. The pictures, not the part's object, are switched: switching an object on and off
// costs the scene a list of its parts each time, and such a part comes and goes all day. They are
// found at the first switch.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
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
