#pragma once
// Physics layer names and the layer arithmetic for amoebas and playground items. An amoeba's
// layers carry its number ("MainBody3", "Skeletal3"); an item that must not touch some amoebas
// sits on "PlaygroundItemNot" followed by their numbers in ascending order.

#include <string_view>

struct GlobalLayers {
    static constexpr std::string_view IgnoreRaycast = "Ignore Raycast";
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view Skeletal = "Skeletal";  // + amoeba number: its sphere layer
    static constexpr std::string_view MainBody = "MainBody";  // + amoeba number: its outline layer
    static constexpr std::string_view Food = "Food";
    static constexpr std::string_view Inert = "Inert";
    static constexpr std::string_view InertNoPathFinder = "InertNoPathFinder";
    static constexpr std::string_view PlaygroundItem = "PlaygroundItem";
    static constexpr std::string_view PlacementItem = "PlacementItem";
    static constexpr std::string_view PlaygroundItemNotAmoeba = "PlaygroundItemNot";  // + amoeba numbers
    static constexpr std::string_view PlaygroundItemNotAllAmoebas = "PlaygroundItemNotAllAmoebas";
    static constexpr std::string_view Wall = "Wall";
    // A fixed choice, not a comparison of the two names: each amoeba's spheres ignore its own
    // main-body collider.
    static constexpr bool EqualSkeletalAndMainBodyLayers = true;

    // The layer "PlaygroundItemNot" + the number.
    static int PlaygroundItemNotSingleAmoeba(int amoebaLayerNumber);
    // Bits of every amoeba layer pair "MainBody"+n / "Skeletal"+n for n = 0, 1, ... up to the first
    // missing one; cached once non-zero.
    static int AnyAmoebaLayerMask();
    static int PlaygroundItemLayer();
    static int PlaygroundItemNotAllAmoebasLayer();
    // The layer of a playground item that must not collide with up to three amoebas given by
    // their layer numbers (-1 = none); -1 when the project lacks the layer.
    static int PlaygroundItemNotAmoebas(int a, int b, int c);
    // The index of the lowest set bit; 0 for an empty mask.
    static int LayerMaskToLayer(int mask);

    // Names the project's layers: each amoeba's pair for amoeba numbers 0 to 2, the item, food, inert
    // and wall layers, and an item layer for every single amoeba number and ascending pair.
    static constexpr int MaxAmoebaLayerNumbers = 3;
    static void SetUpProjectLayers();

    // Forgets the cached look-ups (after the layer table changed, and in tests).
    static void ResetCache();

private:
    static inline int anyAmoebaLayerMask = 0;
    static inline int playgroundItemLayer = -1;
    static inline int playgroundItemNotAllAmoebasLayers = -1;
};
