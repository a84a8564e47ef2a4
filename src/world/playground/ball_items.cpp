/*
 * Lets amoebas chase balls, makes a ball look as if it rolls, and builds the plain ball's template
 * in code. A touch or another caller ends up in ActivateBehavior, which puts a chase in place of
 * the amoeba's active behaviours. The rolling is worked out from how far the item has moved since
 * prevPosition, so Roll must be called repeatedly, and jumps that aren't rolling must reset that
 * position. The template keeps the body and collider on one object and the drawn ball on a child,
 * so that the picture can turn on its own.
 */
#include "world/playground/ball_items.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/care_template_parts.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_item_container.h"

using engine::Vector3;

void BallItem::Start() {
    PlaygroundItem::Start();
    SetDraggable(true, true, false, true);
}

bool BallItem::HandleTouchDown(TouchInfo& info) {
    PlaygroundItem::HandleTouchDown(info);
    if (activateWhenTouched) ActivateBehavior(GetClosestAmoeba(nullptr, nullptr, false), true);
    // The touch counts as handled even if the amoeba couldn't start a chase.
    return true;
}

// Returns false if the amoeba may not use the ball or has no behaviour manager; otherwise the
// manager decides. The ball passes its own object along as the thing to chase.
bool BallItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    if (!CanUse(amoeba)) return false;
    BehaviorManager* behaviors = amoeba.behaviorManager();
    if (!behaviors) return false;
    return behaviors->ReplaceActiveBehaviors<ChaseBallBehavior>(userInitiated, &gameObject(), true);
}

engine::CircleCollider2D* RollingBallItem::circleCollider() {
    // The flag remembers a failed search too, so a ball without a collider isn't searched again on
    // later calls. A collider added after the first call therefore isn't noticed.
    if (!lookedUpCollider_) {
        lookedUpCollider_ = true;
        circleCollider_ = gameObject().GetComponentInChildren<engine::CircleCollider2D>(true);
    }
    return circleCollider_.get();
}

void RollingBallItem::MovePositionOnBar(bool onBar) {
    BallItem::MovePositionOnBar(onBar);
    // Takes the position after the move as the new starting point, so the jump to or from the bar
    // isn't read as rolling.
    prevPosition = transform().position();
}

// The first call has no earlier position and just records one.
void RollingBallItem::Roll() {
    const Vector3 p = transform().position();
    if (prevPosition) {
        const engine::Vector2 m(p.x - prevPosition->x, p.y - prevPosition->y);
        const float dist = std::sqrt(m.x * m.x + m.y * m.y);
        engine::MeshRenderer* renderer = ballRenderer.get();
        engine::CircleCollider2D* collider = circleCollider();
        // The radius in world units, taken from the x scale, which assumes that the ball is scaled
        // evenly.
        const float radius = collider ? collider->radius() * collider->transform().lossyScale().x : 0.0f;
        // Without a visible ball or a size to roll on there is nothing to turn.
        if (dist > 0 && std::isfinite(dist) && renderer && radius > 0 && std::isfinite(radius)) {
            // The axis lies in the plane at right angles to the movement: moving right, (1, 0),
            // gives (0, -1, 0), and moving up, (0, 1), gives (1, 0, 0). Dividing by dist makes its
            // length 1.
            const Vector3 a(m.y / dist, -m.x / dist, 0.0f);
            if (hadFirstRotation) {
                // Mixing in the previous axis keeps small changes of direction from making the
                // ball jerk. The mix is shorter than 1 unless both axes agree, so it is normalised
                // again below.
                const Vector3 blended = newAxisWeight * a + (1.0f - newAxisWeight) * rotationAxis;
                const float length =
                    std::sqrt(blended.x * blended.x + blended.y * blended.y + blended.z * blended.z);
                // Opposite directions cancel out: the newest direction then takes over.
                rotationAxis = length > 0 ? blended / length : a;
            } else {
                rotationAxis = a;
                hadFirstRotation = true;
            }
            // Rolling without slipping turns the ball by distance over radius in radians: 0.25 on
            // a radius of 0.5 is 0.5 radians, about 28.6 degrees.
            const float angle = dist / radius / std::numbers::pi_v<float> * 180.0f;
            engine::Transform& turned = renderer->transform();
            // The new turn is multiplied from the left, so it is applied about world axes on top
            // of the rotation so far.
            turned.setRotation(engine::QuaternionAngleAxis(angle, rotationAxis) * turned.rotation());
        }
    }
    // Recorded even when nothing was turned, so the ball doesn't catch up on old movement later.
    prevPosition = p;
}

namespace {

// Black and white stripes across a disc, so that its turning shows; the asset maker draws the
// same picture.
std::shared_ptr<engine::Texture> StripedDisc() {
    // A picture from the asset folder takes precedence; without a folder or the sprite, the disc
    // is drawn below.
    if (!AssetFolder::Path().empty())
        if (SpriteAsset asset = AssetFolder::LoadSprite(BallTemplates::StripedBallSprite))
            return asset.sprite->texture();
    constexpr int pixels = 64;
    auto texture = engine::Texture2D::Create(pixels, pixels);
    const float r = float(pixels) / 2;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            const float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            // Fades the rim over one pixel: a pixel 31.5 from the centre gets 32 - 31.5 = 0.5, and
            // beyond 32 it is transparent.
            const float alpha = std::clamp(r - std::hypot(dx, dy), 0.0f, 1.0f);
            // Stripes are 64 / 8 = 8 pixels wide: x from 0 to 7 gives stripe 0, which is red, and
            // 8 to 15 gives stripe 1, which is light.
            const bool stripe = int(std::floor((dx + r) / (float(pixels) / 8))) % 2 == 0;
            texture->SetPixel(
                x, y,
                stripe ? engine::Color(0.9f, 0.25f, 0.2f, alpha) : engine::Color(0.97f, 0.95f, 0.9f, alpha));
        }
    texture->Apply();
    return texture;
}

// A ball of diameter 1 whose picture is laid on from the front, so that the stripes slide round
// as it rolls and its outline stays round.
std::shared_ptr<engine::Mesh> BallMesh() {
    // Built on first use and shared by the balls made here, so changing this mesh would change
    // them together.
    static std::shared_ptr<engine::Mesh> mesh = BallTemplates::FrontFacedSpheroid(0.5f, 0.5f);
    return mesh;
}

}  // namespace

std::shared_ptr<engine::Mesh> BallTemplates::FrontFacedSpheroid(float halfWidth, float halfHeight) {
    constexpr int rings = 12, segments = 20;
    std::vector<Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<int> triangles;
    for (int i = 0; i <= rings; ++i) {
        const float theta = std::numbers::pi_v<float> * float(i) / rings;
        // The last column repeats the first, giving 21 vertices in each of 13 rings, so triangles
        // at the seam need no wrap-around.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * std::numbers::pi_v<float> * float(j) / segments;
            const Vector3 p(halfWidth * std::sin(theta) * std::cos(phi), halfHeight * std::cos(theta),
                            halfWidth * std::sin(theta) * std::sin(phi));
            vertices.push_back(p);
            // Texture coordinates come straight from x and y, so front and back carry the same
            // picture. They stay within 0 to 1 as long as the half sizes are at most 0.5.
            uv.emplace_back(p.x + 0.5f, p.y + 0.5f);
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // a is a vertex and b the one below it in the next ring: i = 1, j = 2 gives a = 23 and
            // b = 44. The two triangles fill the square between them and their right-hand
            // neighbours.
            const int a = i * (segments + 1) + j, b = a + segments + 1;
            triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    auto solid = engine::Mesh::Create();
    solid->SetVertices(vertices);
    solid->SetUVs(uv);
    solid->SetTriangles(triangles);
    solid->RecalculateBounds();
    return solid;
}

void BallTemplates::Register() {
    engine::Templates::Register(std::string(PlainBall), [](engine::GameObject& root) {
        root.setName(std::string(PlainBall));
        auto& item = engine::GameObject::Create("Item", &root.transform());
        item.setLayer(GlobalLayers::PlaygroundItemLayer());
        auto& body = item.AddComponent<engine::Rigidbody2D>();
        // Automatic mass is turned off first so that the mass set next is the one that counts.
        body.setUseAutoMass(false);
        body.setMass(1.0f);
        // Without gravity the ball doesn't fall down the screen, and the drag is what brings it to
        // rest.
        body.setGravityScale(0.0f);
        body.setDrag(0.5f);
        body.setAngularDrag(0.5f);
        item.AddComponent<engine::CircleCollider2D>().setRadius(plainBallRadius);
        auto& ball = engine::GameObject::Create("Ball", &item.transform());
        // The mesh has diameter 1, so this scale makes the drawn ball match the collider's radius.
        ball.transform().setLocalScale(Vector3(2 * plainBallRadius));
        ball.AddComponent<engine::MeshFilter>().sharedMesh = BallMesh();
        auto& renderer = ball.AddComponent<engine::MeshRenderer>();
        auto material = engine::Material::Create("Unlit/Texture");
        material->setMainTexture(StripedDisc());
        renderer.setSharedMaterial(material);
        auto& rolling = item.AddComponent<RollingBallItem>();
        // Roll turns this renderer's transform and does nothing without it.
        rolling.ballRenderer = &renderer;
        rolling.rb = &body;
        // The container's own box: what edit mode measures and what keeps other items off it.
        CareItems::ContainerBox(root, engine::Vector2(2 * plainBallRadius));
        root.AddComponent<PlaygroundItemContainer>();
    });
}
