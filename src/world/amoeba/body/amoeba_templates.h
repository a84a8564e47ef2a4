#pragma once
// The scene templates of an amoeba: the root (controller, maker, behaviour manager, path finder,
// outline), a body sphere, a side-growth sphere, an anchor and an eye. The values the body leaves to its
// templates are set here, in one place.

#include <string_view>

struct AmoebaTemplates {
    static constexpr std::string_view Root = "AmoebaRoot";
    static constexpr std::string_view Sphere = "AmoebaSphere";
    static constexpr std::string_view SideGrowth = "AmoebaSideGrowth";
    static constexpr std::string_view Anchor = "AmoebaAnchor";
    static constexpr std::string_view Eye = "AmoebaEye";

    // Body spheres and anchors move in the plane of the enclosure, without gravity.
    static constexpr float sphereGravityScale = 0;
    static constexpr float anchorMass = 5, anchorDrag = 10, anchorAngularDrag = 10;
    static constexpr float colliderRadius = 0.5f;  // the object's scale is the sphere's diameter
    static constexpr float sphereFriction = 0.4f, sphereBounciness = 0.0f;

    static void Register();
    // The project's collision settings for amoebas: the spheres and anchors of one amoeba (its
    // skeletal layer) touch each other, as those of different amoebas do, except where a joint
    // between two of them switches their contact off (ring neighbours, a growth and the sphere it
    // grew from, the two anchors). Without these contacts a grown ring folds over itself. Needs
    // the layers named (GlobalLayers::SetUpProjectLayers).
    static void SetUpLayerCollisions();
};
