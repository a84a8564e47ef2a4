/*
 * Builds the table of named physics layers and turns amoeba numbers into layers and masks.
 * SetUpProjectLayers names the layers and, when an engine is running, switches off collisions
 * between amoebas and the items meant to pass through them. Some look-ups are kept in static
 * members, so ResetCache has to run after a change to the table or old indexes stay in use.
 */
#include "base/shell/constants/global_layers.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace {

int LayerNamed(std::string_view base, int number) {
    return engine::Layers::NameToLayer(std::string(base) + std::to_string(number));
}

}  // namespace

int GlobalLayers::PlaygroundItemNotSingleAmoeba(int amoebaLayerNumber) {
    return LayerNamed(PlaygroundItemNotAmoeba, amoebaLayerNumber);
}

int GlobalLayers::AnyAmoebaLayerMask() {
    // Zero doubles as the mark for "not computed yet", so a call made before the layers are named
    // is tried again later.
    if (anyAmoebaLayerMask != 0) return anyAmoebaLayerMask;
    unsigned mask = 0;
    for (int n = 0;; ++n) {
        int body = LayerNamed(MainBody, n);
        int spheres = LayerNamed(Skeletal, n);
        // Both layers of a number must exist, and a negative index must not reach the shifts. With
        // the table set up below, numbers 0 to 2 give bits 8 to 13, a mask of 0x3F00.
        if (body < 0 || spheres < 0) break;
        mask |= (1u << body) | (1u << spheres);
    }
    anyAmoebaLayerMask = static_cast<int>(mask);
    return anyAmoebaLayerMask;
}

int GlobalLayers::PlaygroundItemLayer() {
    if (playgroundItemLayer < 0) playgroundItemLayer = engine::Layers::NameToLayer(PlaygroundItem);
    return playgroundItemLayer;
}

int GlobalLayers::PlaygroundItemNotAllAmoebasLayer() {
    if (playgroundItemNotAllAmoebasLayers < 0)
        playgroundItemNotAllAmoebasLayers = engine::Layers::NameToLayer(PlaygroundItemNotAllAmoebas);
    return playgroundItemNotAllAmoebasLayers;
}

int GlobalLayers::PlaygroundItemNotAmoebas(int a, int b, int c) {
    if (a < 0 && b < 0 && c < 0) return PlaygroundItemLayer();
    // Repeats are dropped before the amoebas are counted: (2, 0, 2) becomes (2, 0, -1), sorts to
    // -1, 0, 2 and yields "PlaygroundItemNot02".
    if (c == a) c = -1;
    if (b == a) b = -1;
    if (c == b) c = -1;
    if (a >= 0 && b >= 0 && c >= 0) return PlaygroundItemNotAllAmoebasLayer();
    std::array<int, 3> numbers = {a, b, c};
    std::sort(numbers.begin(), numbers.end());
    std::string name(PlaygroundItemNotAmoeba);
    for (int number : numbers)
        if (number >= 0) name += std::to_string(number);
    return engine::Layers::NameToLayer(name);
}

int GlobalLayers::LayerMaskToLayer(int mask) {
    unsigned bits = static_cast<unsigned>(mask);
    // Without this test an empty mask would loop forever. For 0x3F00 the loop shifts eight times
    // and returns 8.
    if (bits == 0) return 0;
    int layer = 0;
    while ((bits & 1u) == 0) {
        bits >>= 1;
        ++layer;
    }
    return layer;
}

void GlobalLayers::SetUpProjectLayers() {
    // Indexes follow the order of the calls: amoeba pairs take 8 to 13, the fixed names 14 to 18,
    // single numbers 19 to 21, number pairs 22 to 24, then 25 and 26.
    int layer = 8;  // the engine's own layers sit below
    auto name = [&layer](std::string text) { engine::Layers::SetLayerName(layer++, std::move(text)); };
    for (int n = 0; n < MaxAmoebaLayerNumbers; ++n) {
        name(std::string(MainBody) + std::to_string(n));
        name(std::string(Skeletal) + std::to_string(n));
    }
    for (std::string_view fixed : {Food, Inert, InertNoPathFinder, PlaygroundItem, PlacementItem})
        name(std::string(fixed));
    for (int n = 0; n < MaxAmoebaLayerNumbers; ++n)
        name(std::string(PlaygroundItemNotAmoeba) + std::to_string(n));
    for (int a = 0; a < MaxAmoebaLayerNumbers; ++a)
        for (int b = a + 1; b < MaxAmoebaLayerNumbers; ++b)
            name(std::string(PlaygroundItemNotAmoeba) + std::to_string(a) + std::to_string(b));
    name(std::string(PlaygroundItemNotAllAmoebas));
    name(std::string(Wall));
    // This comes before the collision rules because they use the cached look-ups.
    ResetCache();
    // An item on a layer named after amoeba numbers lets those amoebas' bodies through, and so
    // does anything inert: an outline that only takes touches (a food's whole outline while it is
    // being eaten), a pellet held in a head. In the running engine's physics world; a table made
    // without one only names the layers.
    if (!engine::Engine::HasInstance()) return;
    const auto ignoreAmoeba = [](int itemLayer, int number) {
        for (std::string_view part : {MainBody, Skeletal}) {
            const int amoebaLayer = LayerNamed(part, number);
            if (itemLayer >= 0 && amoebaLayer >= 0)
                engine::Physics2D::IgnoreLayerCollision(itemLayer, amoebaLayer);
        }
    };
    for (int a = 0; a < MaxAmoebaLayerNumbers; ++a) {
        ignoreAmoeba(PlaygroundItemNotSingleAmoeba(a), a);
        ignoreAmoeba(PlaygroundItemNotAllAmoebasLayer(), a);
        ignoreAmoeba(engine::Layers::NameToLayer(Inert), a);
        for (int b = a + 1; b < MaxAmoebaLayerNumbers; ++b) {
            ignoreAmoeba(PlaygroundItemNotAmoebas(a, b, -1), a);
            ignoreAmoeba(PlaygroundItemNotAmoebas(a, b, -1), b);
        }
    }
}

void GlobalLayers::ResetCache() {
    anyAmoebaLayerMask = 0;
    playgroundItemLayer = -1;
    playgroundItemNotAllAmoebasLayers = -1;
}
