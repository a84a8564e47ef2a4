// Draws a soft ring, a filled outline mesh with a generated texture, headless, and writes the
// frame as PNG: ring_picture [output.png] [--window SECONDS]
// With --window the same scene is shown in a desktop window for that long before the frame is
// written, to compare the window with the headless picture.

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Soft diagonal stripes with a little shading, made here rather than loaded.
std::shared_ptr<engine::Texture2D> MakeStripes(int size) {
    auto texture = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, true);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = float(x) / float(size), v = float(y) / float(size);
            float stripe = 0.5f + 0.5f * std::sin((u + v) * kPi * 12.0f);
            float shade = 0.75f + 0.25f * std::cos(u * kPi * 2.0f) * std::cos(v * kPi * 2.0f);
            engine::Color a{0.20f, 0.70f, 0.55f, 1}, b{0.95f, 0.85f, 0.30f, 1};
            engine::Color c = engine::Color::Lerp(a, b, stripe);
            texture->SetPixel(x, y, {c.r * shade, c.g * shade, c.b * shade, 1});
        }
    texture->setWrapMode(engine::TextureWrapMode::Repeat);
    texture->setFilterMode(engine::FilterMode::Trilinear);
    texture->Apply();
    return texture;
}

// A ring from four loops of points: transparent inside edge, opaque band, transparent outside
// edge, so both rims fade out over `soft` units.
void BuildRing(engine::Mesh& mesh, float inner, float outer, float soft, int segments) {
    const float radii[4] = {inner - soft, inner, outer, outer + soft};
    const uint8_t alpha[4] = {0, 255, 255, 0};
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Color32> colors;
    std::vector<engine::Vector2> uv;
    for (int i = 0; i <= segments; ++i) {
        float angle = 2.0f * kPi * float(i) / float(segments);
        // A slight wobble makes it look drawn rather than perfect.
        float wobble = 1.0f + 0.04f * std::sin(angle * 5.0f);
        for (int loop = 0; loop < 4; ++loop) {
            float r = radii[loop] * wobble;
            engine::Vector3 p{std::cos(angle) * r, std::sin(angle) * r, 0};
            vertices.push_back(p);
            colors.push_back({255, 255, 255, alpha[loop]});
            uv.push_back({float(i) / float(segments) * 4.0f, float(loop) / 3.0f});
        }
    }
    std::vector<int> triangles;
    for (int i = 0; i < segments; ++i)
        for (int loop = 0; loop < 3; ++loop) {
            int a = i * 4 + loop, b = a + 1, c = a + 4, d = a + 5;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    mesh.SetVertices(vertices);
    mesh.SetColors(colors);
    mesh.SetUVs(uv);
    mesh.SetTriangles(triangles);
    mesh.RecalculateBounds();
}

}  // namespace

int main(int argc, char** argv) {
    std::string output = "ring_picture.png";
    double windowSeconds = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--window" && i + 1 < argc)
            windowSeconds = std::atof(argv[++i]);
        else
            output = arg;
    }
    engine::Engine engine;
    bool open = windowSeconds >= 0 ? engine::RenderDevice::OpenWindow("Ring picture", 512, 512)
                                   : engine::RenderDevice::OpenHeadless(512, 512);
    if (!open) {
        std::fprintf(stderr, "ring_picture: drawing is not available\n");
        return 1;
    }
    auto& render = engine.RequireModule<engine::RenderModule>();

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 2.5f;
    camera.backgroundColor = {0.12f, 0.13f, 0.20f, 1};

    auto& ring = engine::GameObject::Create("Ring");
    auto& filter = ring.AddComponent<engine::MeshFilter>();
    BuildRing(filter.mesh(), 1.3f, 1.9f, 0.25f, 160);
    auto& renderer = ring.AddComponent<engine::MeshRenderer>();
    auto material = engine::Material::Create("Unlit/Texture");
    material->setMainTexture(MakeStripes(256));
    renderer.setSharedMaterial(material);

    engine.Step(1.0f / 60.0f);
    for (int frame = 1; frame < int(windowSeconds * 60.0); ++frame) {
        SDL_PumpEvents();  // the example is its own app: it keeps the window responsive
        engine.Step(1.0f / 60.0f);
        SDL_Delay(16);
    }
    if (!render.SaveScreenshot(output)) return 1;
    std::printf("ring_picture: wrote %s\n", output.c_str());
    engine::RenderDevice::Close();
    return 0;
}
