#pragma once
// The asset records the asset manager hands out: a text asset (a name list, a piano song) and a
// named sprite (icons are looked up by the name of their file).

#include <memory>
#include <string>

#include "engine/render/sprite.h"

// A text file of the asset folder; `name` is its file name without folder and extension.
struct TextAsset {
    std::string name;
    std::string text;
};

// A sprite and the name it is looked up by. An empty slot has no sprite.
struct SpriteAsset {
    std::string name;
    std::shared_ptr<engine::Sprite> sprite;

    explicit operator bool() const { return sprite != nullptr; }
};
