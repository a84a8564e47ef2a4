#pragma once
// The drawing parts of the amoeba templates: the body's material (the painted skin shaded by the
// outline normals), the nucleus and three mitochondria with the anchor objects they bend by, the
// side-growth outline of each body sphere, and the eye's sclera, pupil and lid.

#include <memory>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "world/amoeba/body/amoeba_object.h"

// An organelle's anchor point in the body: each frame it sits between the middle of the body
// spheres and one sphere of the ring, plus an offset in sphere radii, so the organelles move and
// bend with the body. The nucleus' central anchor also sizes the organelle it carries.
class OrganelleAnchor : public AmoebaObject {
public:
    float ringFraction = 0;        // which sphere of the ring, as a fraction of the ring from the head
    float weight = 0;              // 0: the middle of the body, 1: that sphere's centre
    engine::Vector2 offset{0.0f};  // in mean sphere radii, in the amoeba's space
    float depth = 0;               // z in front of the body outline (negative is in front)
    engine::Ref<engine::GameObject> scaled;  // an organelle whose size follows the body
    float scaleInRadii = 1;

    void LateUpdate() override { Follow(); }
    void Follow();
};

struct AmoebaDrawingTemplates {
    static constexpr std::string_view ScleraSprite = "amoeba/sclera";
    static constexpr std::string_view PupilSprite = "amoeba/pupil";
    static constexpr std::string_view DirtSprite = "amoeba/dirt";
    static constexpr float eyeUpperLidOpenHeight = 0.12f, eyeLowerLidOpenHeight = 0.04f;

    static void DressRoot(engine::GameObject& root);
    static void DressSphere(engine::GameObject& sphere);
    static void DressEye(engine::GameObject& eye);

    // The body's material: the texture, a little darker towards the outline's rim.
    static std::shared_ptr<engine::Material> BodyMaterial();
    // Makes the body's drawing (its own program over its skin target, depth-tested) ready in the
    // frames before the first amoeba is drawn, rather than at that first draw.
    static void WarmUpDrawing();
    // A sprite from the asset folder, or a plain white disc of that size when it is missing.
    static std::shared_ptr<engine::Sprite> SpriteOrDisc(std::string_view name, int pixels);
};
