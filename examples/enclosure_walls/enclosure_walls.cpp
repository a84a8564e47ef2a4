// A new enclosure with its procedural walls and three items thrown in, drawn headless after two
// seconds of play (see README.md).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/playground_item.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// The camera shows about 133 units to each side and 100 up and down. CheckPicture relies on these
// values to turn world positions into pixels, so the camera must use the same size and stay
// centred on the origin.
constexpr int kWidth = 640, kHeight = 480;
constexpr float kOrthoSize = 100.0f;

std::shared_ptr<engine::Texture2D> LoadSprite(const std::string& name) {
    auto bytes = engine::Files::ReadAllBytes(std::string(ZINDELO_ASSET_FOLDER) + "/sprites/" + name + ".png");
    auto texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32, false);
    if (!bytes || !texture->LoadImage(*bytes)) {
        std::fprintf(stderr, "enclosure_walls: cannot read the sprite %s\n", name.c_str());
        return nullptr;
    }
    texture->setWrapMode(engine::TextureWrapMode::Clamp);
    // Point filtering takes the nearest texel without blending, so the wall and background art
    // keeps hard edges.
    texture->setFilterMode(engine::FilterMode::Point);
    texture->Apply(false);
    return texture;
}

// Makes a new material on each call. The texture is shared, so the caller's pointer and the
// material refer to the same image.
std::shared_ptr<engine::Material> TexturedMaterial(const std::shared_ptr<engine::Texture2D>& texture) {
    auto material = engine::Material::Create("Unlit/Texture");
    material->setMainTexture(texture);
    return material;
}

// A flat-coloured disc or square mesh on the object.
void Draw(engine::GameObject& object, const Color& colour, bool round, float size) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    // `size` is the radius of a disc but the full edge of a square. ThrowItem passes the same
    // number to the collider in the same sense, so the drawn shape and the physical one agree.
    if (round) {
        constexpr int kSides = 24;
        vertices.emplace_back(0, 0, 0);
        for (int i = 0; i < kSides; ++i) {
            float a = 6.2831853f * float(i) / float(kSides);
            vertices.emplace_back(std::cos(a) * size, std::sin(a) * size, 0);
            // A fan around vertex 0, with the rim in vertices 1 to 24. The modulo closes it: for i
            // = 23 the triangle is 0, 1, 24. Naming the next rim point before the current one
            // gives the clockwise order that the square has too.
            triangles.insert(triangles.end(), {0, 1 + (i + 1) % kSides, 1 + i});
        }
    } else {
        float h = size / 2;
        vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
        triangles = {0, 1, 2, 0, 2, 3};
    }
    // The colour is carried by the vertices, one entry for each, since the material made below is
    // given none.
    std::vector<Color> colours(vertices.size(), colour);
    auto& mesh = object.AddComponent<engine::MeshFilter>().mesh();
    mesh.SetVertices(vertices);
    mesh.SetColors(colours);
    mesh.SetTriangles(triangles);
    mesh.RecalculateBounds();
    object.AddComponent<engine::MeshRenderer>().setSharedMaterial(engine::Material::Create("Unlit/Color"));
}

// An item in its container, thrown in with a velocity.
void ThrowItem(engine::Transform& enclosure, const std::string& sku, bool round, float size,
               const Color& colour, Vector2 at, Vector2 velocity) {
    auto& root = engine::GameObject::Create(sku, &enclosure);
    // The container stays inactive while the body, collider, item and mesh are added to its child,
    // and is set up for play only after activation.
    root.SetActive(false);
    auto& object = engine::GameObject::Create("Item", &root.transform());
    // At z -20 the item lies between the camera at z -100 and the enclosure's plane at 0, so it is
    // seen in front of the background.
    object.transform().setPosition({at.x, at.y, -20});
    object.setLayer(engine::Layers::NameToLayer(GlobalLayers::PlaygroundItem));
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.setGravityScale(0.0f);
    body.setVelocity(velocity);
    engine::PhysicsMaterial2D bouncy{0.2f, 0.7f};
    if (round)
        object.AddComponent<engine::CircleCollider2D>().setRadius(size);
    else
        object.AddComponent<engine::BoxCollider2D>().setSize({size, size});
    // Looks the collider up by its base type, so it serves both shapes, and must follow the branch
    // that adds one.
    for (auto* collider : object.GetComponents<engine::Collider2D>()) collider->setSharedMaterial(bouncy);
    object.AddComponent<PlaygroundItem>();
    Draw(object, colour, round, size);
    root.AddComponent<PlaygroundItemContainer>();
    root.SetActive(true);
    root.GetComponent<PlaygroundItemContainer>()->SetupForPlayground(&enclosure, {at.x, at.y, -20});
}

// Looks for a purple tint, where blue and red both exceed green. The camera's background has blue
// only 0.04 above green, so it doesn't count as wall.
bool IsWallPixel(const Color& c) {
    return c.b > c.g + 0.1f && c.r > c.g + 0.05f;
}
bool IsItemPixel(const Color& c) {
    return c.r > 0.8f && c.b < 0.3f;
}

// Wall pixels in a band along each side and item pixels inside the inner rectangle.
bool CheckPicture(const engine::Texture2D& frame) {
    const float halfWidth = kOrthoSize * float(kWidth) / float(kHeight);
    // Maps world units to a pixel, with row 0 at the bottom: the origin gives (320, 240). The
    // right edge would give column 640, which the clamp brings back to 639.
    auto pixel = [&](float x, float y) {
        int px = int((x + halfWidth) / (2 * halfWidth) * float(kWidth));
        int py = int((y + kOrthoSize) / (2 * kOrthoSize) * float(kHeight));
        return frame.GetPixel(std::clamp(px, 0, kWidth - 1), std::clamp(py, 0, kHeight - 1));
    };
    // Samples one point per world unit with both ends included. A side band of -124 to -121 by -80
    // to 80 has 4 * 161 = 644 samples. Units are 2.4 pixels apart, so no pixel inside the frame is
    // counted twice.
    auto countBand = [&](float x0, float x1, float y0, float y1, bool (*test)(const Color&)) {
        int n = 0;
        for (float y = y0; y <= y1; y += 1.0f)
            for (float x = x0; x <= x1; x += 1.0f) n += test(pixel(x, y)) ? 1 : 0;
        return n;
    };
    // The bands lie just outside the inner 120 by 90 rectangle. They stop short of the corners, at
    // 80 up and 110 across, so no sample can count for two sides.
    const int left = countBand(-124, -121, -80, 80, IsWallPixel);
    const int right = countBand(121, 124, -80, 80, IsWallPixel);
    const int top = countBand(-110, 110, 91, 94, IsWallPixel);
    const int bottom = countBand(-110, 110, -94, -91, IsWallPixel);
    const int items = countBand(-120, 120, -90, 90, IsItemPixel);
    std::printf("enclosure_walls: wall pixels left %d, right %d, top %d, bottom %d; item pixels %d\n", left,
                right, top, bottom, items);
    // About a sixth of a side band is enough, which leaves room for walls whose outline changes
    // with the seed. The item count is a total for the whole inside: a disc of radius 9 alone
    // covers about 254 samples.
    return left > 100 && right > 100 && top > 100 && bottom > 100 && items > 50;
}

}  // namespace

const char* const kUsage =
    "Usage: enclosure_walls [--seed N] [--check] [output.png]\n"
    "  A new enclosure with three items thrown in, drawn headless after two seconds\n"
    "  (default: enclosure_walls.png).\n"
    "  --seed N   seed of the random generators, which decides the walls' shape (default 1)\n"
    "  --check    exit 1 unless walls show on four sides and items inside\n"
    "  --help     print this text\n";

// Exits with 2 for an unknown option and with 1 when drawing, a sprite, the screenshot or the
// --check test fails. If several output names are given, the last one is used.
int main(int argc, char** argv) {
    std::string output = "enclosure_walls.png";
    uint64_t seed = 1;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "enclosure_walls: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        } else {
            output = arg;
        }
    }

    engine::Engine engine;
    if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "enclosure_walls: drawing is not available\n");
        return 1;
    }
    auto& render = engine.RequireModule<engine::RenderModule>();
    engine.RequireModule<engine::PhysicsModule>();
    // Has to come before CreateNewEnclosure, because the walls' shape is drawn from these
    // generators.
    engine::Random::InitState(seed);
    GlobalLayers::SetUpProjectLayers();
    engine::Physics2D::setGravity({0, 0});

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -100});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = kOrthoSize;
    camera.backgroundColor = {0.10f, 0.10f, 0.14f, 1};

    auto wallTexture = LoadSprite("enclosure_walls");
    auto backgroundTexture = LoadSprite("enclosure_background");
    // Tested after both loads, so that two missing sprites are both reported in one run.
    if (!wallTexture || !backgroundTexture) return 1;
    const int wallLayer = engine::Layers::NameToLayer(GlobalLayers::Wall);
    engine::Templates::Register("EnclosureWall",
                                [wallLayer](engine::GameObject& root) { root.setLayer(wallLayer); });
    // A square of edge 1 centred on the origin, so its size in the scene comes from the
    // transform's scale. The captured pointer keeps the texture alive for as long as the template
    // is registered.
    engine::Templates::Register("EnclosureBackground", [backgroundTexture](engine::GameObject& root) {
        auto& mesh = root.AddComponent<engine::MeshFilter>().mesh();
        std::vector<Vector3> vertices = {
            {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
        // Listed in the order of the vertices, so that each corner of the square gets the matching
        // corner of the image.
        std::vector<Vector2> uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        std::vector<int> triangles = {0, 1, 2, 0, 2, 3};
        mesh.SetVertices(vertices);
        mesh.SetUVs(uv);
        mesh.SetTriangles(triangles);
        mesh.RecalculateBounds();
        root.AddComponent<engine::MeshRenderer>().setSharedMaterial(TexturedMaterial(backgroundTexture));
    });

    auto& enclosureObject = engine::GameObject::Create("Enclosure");
    // Held inactive until the two template names, the wall material and the mesh components are
    // set. The enclosure is created only after activation.
    enclosureObject.SetActive(false);
    auto& maker = enclosureObject.AddComponent<EnclosureMaker>();
    maker.wallPrefab = "EnclosureWall";
    maker.backgroundPrefab = "EnclosureBackground";
    maker.wallPhysicsMaterial = engine::PhysicsMaterial2D{0.3f, 0.2f};
    enclosureObject.AddComponent<engine::MeshFilter>();
    enclosureObject.AddComponent<engine::MeshRenderer>().setSharedMaterial(TexturedMaterial(wallTexture));
    enclosureObject.SetActive(true);
    maker.CreateNewEnclosure(engine::Guid(), false);  // only shown, never saved

    engine::Transform& enclosure = enclosureObject.transform();
    ThrowItem(enclosure, "item_box", false, 18, {1.0f, 0.55f, 0.10f, 1}, {-40, 20}, {60, -35});
    ThrowItem(enclosure, "item_ball", true, 9, {1.0f, 0.90f, 0.10f, 1}, {30, -10}, {-50, 45});
    // At 70 units a second the small ball would climb from y 40 to 180 in two seconds, far past
    // the inner limit of 90, so the picture also depends on the walls holding it in.
    ThrowItem(enclosure, "item_small", true, 4, {0.95f, 0.15f, 0.20f, 1}, {0, 40}, {25, 70});

    const float frameTime = 1.0f / 60.0f;
    // 120 steps of a sixtieth are the two seconds of play.
    for (int frame = 0; frame < 120; ++frame) engine.Step(frameTime);
    if (!render.SaveScreenshot(output)) return 1;
    std::printf("enclosure_walls: wrote %s (seed %llu)\n", output.c_str(),
                static_cast<unsigned long long>(seed));
    bool passed = true;
    if (check) {
        auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
        // A missing frame fails the check before it can be dereferenced.
        passed = frame && CheckPicture(*frame);
    }
    engine::RenderDevice::Close();
    return passed ? 0 : 1;
}
