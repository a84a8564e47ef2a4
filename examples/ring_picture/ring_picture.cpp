// The soft ring of the physics example (ten spheres held in a ring by distance joints and sprung
// to an inner anchor, dropped into a box) drawn as a filled outline mesh with a generated
// texture. The mesh is rebuilt from the spheres every frame; after the ring has landed the frame
// is written as PNG, headless:
//
//   ring_picture [output.png] [--window SECONDS]
//
// With --window the same scene runs in a desktop window for that long before the frame is
// written, to compare the window with the headless picture.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine/runner/frame_loop.h"
#include "soft_ring_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;
constexpr int kSpheres = 10;
constexpr float kRingRadius = 1.2f;
constexpr float kDiameter = 0.5f;
constexpr int kSamplesPerSphere = 8;  // points of the smooth outline between two spheres
constexpr float kSoftEdge = 0.08f;    // width of the rim that fades out
constexpr float kSettleSeconds = 2.5f;

// Soft diagonal stripes with a little shading, made here rather than loaded.
std::shared_ptr<engine::Texture2D> MakeStripes(int size) {
    auto texture = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, true);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = float(x) / float(size), v = float(y) / float(size);
            float stripe = 0.5f + 0.5f * std::sin((u + v) * kPi * 4.0f);
            float shade = 0.8f + 0.2f * std::cos(u * kPi * 2.0f) * std::cos(v * kPi * 2.0f);
            engine::Color a{0.20f, 0.70f, 0.55f, 1}, b{0.95f, 0.85f, 0.30f, 1};
            engine::Color c = engine::Color::Lerp(a, b, stripe);
            texture->SetPixel(x, y, {c.r * shade, c.g * shade, c.b * shade, 1});
        }
    texture->setWrapMode(engine::TextureWrapMode::Repeat);
    texture->setFilterMode(engine::FilterMode::Trilinear);
    texture->Apply();
    return texture;
}

// The shared box, with its walls drawn.
void MakeDrawnBox(Vector2 halfSize) {
    auto& box = MakeBox(halfSize);
    auto& line = box.AddComponent<engine::LineRenderer>();
    line.positions = {{-halfSize.x, -halfSize.y, 0},
                      {halfSize.x, -halfSize.y, 0},
                      {halfSize.x, halfSize.y, 0},
                      {-halfSize.x, halfSize.y, 0}};
    line.loop = true;
    line.startWidth = line.endWidth = 0.06f;
    line.colorGradient = engine::Gradient::FromTo({0.55f, 0.60f, 0.75f, 1}, {0.55f, 0.60f, 0.75f, 1});
}

Vector2 CatmullRom(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// A filled outline around the spheres: a smooth closed curve through their centres, pushed out
// by their radius, filled as a fan from the middle, with a rim outside that fades to nothing.
// The arrays keep their size from frame to frame, so the dynamic mesh reuses its storage.
void BuildOutline(engine::Mesh& mesh, const std::vector<engine::Ref<engine::Transform>>& spheres) {
    std::vector<Vector2> centres;
    for (const auto& s : spheres)
        if (s) centres.emplace_back(s->position());
    if (centres.size() < 3) {
        mesh.Clear();
        return;
    }
    Vector2 middle(0.0f);
    for (const Vector2& c : centres) middle += c;
    middle /= float(centres.size());

    const size_t n = centres.size();
    const size_t ring = n * kSamplesPerSphere;
    std::vector<Vector3> vertices(1 + ring * 2);
    std::vector<engine::Color32> colors(vertices.size(), {255, 255, 255, 255});
    std::vector<Vector2> uv(vertices.size());
    auto planar = [](Vector2 p) { return p * 0.35f; };  // texture in world space
    vertices[0] = Vector3(middle, 0);
    uv[0] = planar(middle);
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < kSamplesPerSphere; ++k) {
            Vector2 p = CatmullRom(centres[(i + n - 1) % n], centres[i], centres[(i + 1) % n],
                                   centres[(i + 2) % n], float(k) / float(kSamplesPerSphere));
            Vector2 away = p - middle;
            Vector2 out = glm::length(away) > 1e-5f ? glm::normalize(away) : Vector2(1, 0);
            Vector2 edge = p + out * (kDiameter * 0.5f);
            Vector2 rim = edge + out * kSoftEdge;
            size_t v = 1 + (i * kSamplesPerSphere + size_t(k)) * 2;
            vertices[v] = Vector3(edge, 0);
            vertices[v + 1] = Vector3(rim, 0);
            uv[v] = planar(edge);
            uv[v + 1] = planar(rim);
            colors[v + 1].a = 0;
        }
    std::vector<int> triangles;
    triangles.reserve(ring * 9);
    for (size_t j = 0; j < ring; ++j) {
        int edge = int(1 + j * 2), rim = edge + 1;
        int nextEdge = int(1 + ((j + 1) % ring) * 2), nextRim = nextEdge + 1;
        triangles.insert(triangles.end(), {0, edge, nextEdge, edge, rim, nextRim, edge, nextRim, nextEdge});
    }
    mesh.SetVertices(vertices);
    mesh.SetColors(colors);
    mesh.SetUVs(uv);
    mesh.SetTriangles(triangles);
    mesh.RecalculateBounds();
}

// Keeps the ring's mesh on its spheres: rebuilt after physics and the frame step, before drawing.
class RingOutline final : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> spheres;
    void LateUpdate() override {
        if (auto* filter = GetComponent<engine::MeshFilter>()) BuildOutline(filter->mesh(), spheres);
    }
};

}  // namespace

const char* const kUsage =
    "Usage: ring_picture [output.png] [--window SECONDS]\n"
    "  The soft ring drawn as a textured outline mesh, headless (default: ring_picture.png).\n"
    "  --window S  run in a desktop window for S seconds before the frame is written\n"
    "  --help      print this text\n";

int main(int argc, char** argv) {
    std::string output = "ring_picture.png";
    double windowSeconds = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--window" && i + 1 < argc) {
            windowSeconds = std::atof(argv[++i]);
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "ring_picture: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        } else {
            output = arg;
        }
    }
    const bool window = windowSeconds >= 0;
    engine::FrameLoop loop(
        {.surface = window ? engine::FrameLoop::Surface::Window : engine::FrameLoop::Surface::Headless,
         .title = "Ring picture",
         .width = 640,
         .height = 512,
         .frames = std::max(int(kSettleSeconds * 60.0f), int(windowSeconds * 60.0)),
         .fixedFrameTime = true,
         .screenshot = output});
    if (!loop.Open()) {
        std::fprintf(stderr, "ring_picture: drawing is not available\n");
        return 1;
    }
    engine::Engine engine;

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 4.3f;
    camera.backgroundColor = {0.12f, 0.13f, 0.20f, 1};

    MakeDrawnBox({5, 4});
    const auto spheres = MakeSoftRing({0, 1.5f}, kSpheres, kRingRadius, kDiameter).spheres;
    auto& body = engine::GameObject::Create("Ring body");
    auto& filter = body.AddComponent<engine::MeshFilter>();
    filter.mesh().MarkDynamic();
    body.AddComponent<RingOutline>().spheres = spheres;
    auto& renderer = body.AddComponent<engine::MeshRenderer>();
    auto material = engine::Material::Create("Unlit/Texture");
    material->setMainTexture(MakeStripes(256));
    renderer.setSharedMaterial(material);

    if (!loop.Run(engine)) return 1;
    std::printf("ring_picture: wrote %s\n", output.c_str());
    return 0;
}
