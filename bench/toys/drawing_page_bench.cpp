// The drawing page (1024 pixels wide, 4:3) stamping its brushes into its texture, against the same
// sprites drawn into a plain render texture of the page's size by the render module (a camera's
// draw of as many sprite renderers), in turns within one run. Each side ends with the GPU's work
// finished.
//
// BM_StrokeUpdate: one stroke update that stamps 40 brushes (a segment 40 thirds of the pen
// width long), against 40 sprites. BM_EraserFrame: one frame of the eraser's sweep (its stamps of
// that frame, counted), against as many sprites. The counter "page/plain" is the page's time over
// the plain draw's; the aim is at most 1.25.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "activities/toys/activity/drawing/drawable_item.h"
#include "activities/toys/activity/drawing/drawing_templates.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/draw_stats.h"
#include "engine/render/material.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The page without a renderer of its own (the plain camera sees only its sprites), and a camera
// over a plain render texture of the page's size, one world unit a pixel.
struct Scene {
    engine::Engine engine;
    DrawableItem* page = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<engine::SpriteRenderer*> sprites;
    bool ok = false;

    Scene() {
        if (!engine::RenderDevice::OpenHeadless(1280, 720)) return;
        auto& render = engine.RequireModule<engine::RenderModule>();
        render.setDrawing(false);
        auto& paper = engine::GameObject::Create("Page");
        paper.transform().setPosition({5000, 0, 0});
        paper.AddComponent<engine::BoxCollider2D>().setSize({40, 30});
        page = &paper.AddComponent<DrawableItem>();
        page->textureWidth = 1024;
        page->penAtlas = DrawingTemplates::PenAtlas();
        page->drawingMaterial = engine::Material::Create("Unlit/Texture");
        auto& cameraObject = engine::GameObject::Create("PlainCamera");
        cameraObject.transform().setPosition({512, 384, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographicSize = 384;
        camera->targetTexture = engine::RenderTexture::Create(1024, 768, 24);
        engine.Step(1.0f / 60);
        ok = page->hasSetup && page->textureHeight == 768;
    }
    ~Scene() { engine::RenderDevice::Close(); }

    // `count` sprites of the page's brushes, `width` pixels wide, along the same line the stroke
    // runs.
    void MakeSprites(int count, float width) {
        for (auto* s : sprites) engine::Destroy(s->gameObject());
        sprites.clear();
        const auto atlas = DrawingTemplates::PenAtlas();
        for (int i = 0; i < count; ++i) {
            auto& object = engine::GameObject::Create("Brush");
            object.transform().setPosition({40 + 940.0f * float(i) / float(count), 384, 0});
            object.transform().setLocalScale({width, width, 1});
            auto& sprite = object.AddComponent<engine::SpriteRenderer>();
            sprite.sprite = atlas[size_t(i) % atlas.size()];
            sprite.color = engine::Color(0.2f, 0.4f, 0.8f, 1);
            sprites.push_back(&sprite);
        }
        engine.Step(1.0f / 60);
    }
    double PlainDraw() {
        const auto start = Clock::now();
        engine::RenderModule::Get().RenderCamera(*camera);
        engine::RenderDevice::Finish();
        return Ms(Clock::now() - start);
    }
};

void BM_StrokeUpdate(benchmark::State& state) {
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("headless drawing is not available");
        return;
    }
    DrawableItem& page = *scene.page;
    // The player's pen: 0.07 of 1024 pixels; 40 stamps a third of it apart.
    const float w = 0.07f * 1024;
    const float dx = 40 * (w / 3) / 1024;
    scene.MakeSprites(40, w);
    page.StartTouch(1, Vector3(0.03f, 0.5f, 0), false, false, nullptr);
    double pageMs = 0, plainMs = 0;
    int stamps = 0;
    bool right = true;
    for (auto _ : state) {
        const uint64_t before = engine::DrawStats::draws();
        auto start = Clock::now();
        page.ContinueTouch(1, Vector3(right ? 0.03f + dx : 0.03f, 0.5f, 0));
        engine::RenderDevice::Finish();
        pageMs += Ms(Clock::now() - start);
        stamps = int(engine::DrawStats::draws() - before);
        right = !right;
        plainMs += scene.PlainDraw();
    }
    state.counters["stamps"] = stamps;
    state.counters["page_ms"] = pageMs / double(state.iterations());
    state.counters["plain_ms"] = plainMs / double(state.iterations());
    state.counters["page/plain"] = plainMs > 0 ? pageMs / plainMs : 0;
}
BENCHMARK(BM_StrokeUpdate)->Unit(benchmark::kMicrosecond);

void BM_EraserFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("headless drawing is not available");
        return;
    }
    DrawableItem& page = *scene.page;
    // The stamps of one frame of the sweep at 60 frames a second.
    page.StartTouch(1, Vector3(0.5f, 0.5f, 0), false, false, nullptr);
    page.BeginDrawing();
    const uint64_t counted = engine::DrawStats::draws();
    page.Update();
    const int perFrame = std::max(1, int(engine::DrawStats::draws() - counted));
    scene.MakeSprites(perFrame, 0.15f * 1024);
    double pageMs = 0, plainMs = 0;
    for (auto _ : state) {
        if (!page.IsErasing()) {
            page.StartTouch(1, Vector3(0.5f, 0.5f, 0), false, false, nullptr);
            page.BeginDrawing();
        }
        auto start = Clock::now();
        page.Update();
        engine::RenderDevice::Finish();
        pageMs += Ms(Clock::now() - start);
        plainMs += scene.PlainDraw();
    }
    state.counters["stamps"] = perFrame;
    state.counters["page_ms"] = pageMs / double(state.iterations());
    state.counters["plain_ms"] = plainMs / double(state.iterations());
    state.counters["page/plain"] = plainMs > 0 ? pageMs / plainMs : 0;
}
BENCHMARK(BM_EraserFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
