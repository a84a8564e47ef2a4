#pragma once
// What the egg screens read of the egg in the nest and of an amoeba's egg laying. The egg item
// of the eggs-and-nests subsystem implements EggDetailsSource; this interface sits in the world
// tier so the screens need not know the egg's class. The lay-egg skill comes through a link
// that the lay-egg behaviour fills; empty, an amoeba has no lay-egg skill.

#include <functional>
#include <memory>
#include <optional>

#include "engine/render/texture.h"

class AmoebaMaker;

class EggDetailsSource {
public:
    // 0..1; 1 is ready to hatch.
    virtual double progress() const = 0;
    virtual float dirtiness() const = 0;
    virtual bool eggInNest() const = 0;
    // The egg's own picture, or none.
    virtual std::shared_ptr<engine::Texture> RenderTexture() const = 0;

protected:
    ~EggDetailsSource() = default;
};

struct EggScreenLinks {
    // The "layegg" skill level of the amoeba's lay-egg behaviour; none without the behaviour.
    static inline std::function<std::optional<float>(AmoebaMaker&)> layEggSkillLevel;

    static void Clear() { layEggSkillLevel = {}; }
};
