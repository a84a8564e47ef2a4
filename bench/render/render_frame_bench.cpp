// One headless 1280 x 720 frame: three 600-vertex meshes rebuilt every frame (like the amoeba
// bodies), 50 sprites and 200 glyphs of overlay text, drawn and finished on the GPU.
// BM_SpritesVsRaw draws N sprites of one texture through the engine and with plain GLES on the
// same context, in turns, and reports the engine's frame over the plain one ("engine/raw").

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "clock_seconds.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/screen_draw.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_layout.h"
#include "raw_sprites.h"

namespace {

// CPU time of the calling thread: the part of a frame the main thread spends itself, while the
// rasteriser's threads wait for it.
double ThreadCpuMs() {
    return bench_support::Seconds(CLOCK_THREAD_CPUTIME_ID) * 1e3;
}

// CPU time of the whole process: the main thread and the rasteriser's threads.
double ProcessCpuMs() {
    return bench_support::Seconds(CLOCK_PROCESS_CPUTIME_ID) * 1e3;
}

constexpr int kRingPoints = 300;  // two vertices per point: 600 per mesh

// Makes a wavy ring of outer and inner points for the given phase and hands it to the mesh. The
// three vectors are the caller's scratch space, reused for each mesh and frame so that they stop
// allocating once grown.
void RebuildBlob(engine::Mesh& mesh, float phase, std::vector<engine::Vector3>& vertices,
                 std::vector<engine::Color32>& colors, std::vector<int>& triangles) {
    vertices.resize(kRingPoints * 2);
    colors.resize(kRingPoints * 2);
    for (int i = 0; i < kRingPoints; ++i) {
        float a = 6.2831853f * float(i) / float(kRingPoints);
        // Six lobes, with a radius between 0.9 and 1.1; the phase moves them round, so each
        // frame's shape differs.
        float r = 1.0f + 0.1f * std::sin(a * 6.0f + phase);
        // Even indices hold the outer edge, odd ones the inner edge at 0.7 of its radius. The
        // triangles below rely on this pairing.
        vertices[size_t(i) * 2] = {std::cos(a) * r, std::sin(a) * r, 0};
        vertices[size_t(i) * 2 + 1] = {std::cos(a) * r * 0.7f, std::sin(a) * r * 0.7f, 0};
        colors[size_t(i) * 2] = {120, 200, 90, 255};
        colors[size_t(i) * 2 + 1] = {200, 240, 160, 255};
    }
    // The connections do not depend on the phase, so they are made once, 1,800 indices, and kept
    // as long as the caller passes the same vector.
    if (triangles.empty())
        for (int i = 0; i < kRingPoints; ++i) {
            // The modulo closes the ring: the last point, i = 299, has a = 598 and b = 599 and
            // joins back to c = 0 and d = 1.
            int a = i * 2, b = a + 1, c = ((i + 1) % kRingPoints) * 2, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    mesh.SetVertices(vertices);
    mesh.SetColors(colors);
    mesh.SetTriangles(triangles);
    // The outline moves with the phase, so the bounds of the previous shape would no longer fit.
    mesh.RecalculateBounds();
}

// The scene and the text layout are made before the loop and stay out of the measured time. Google
// Benchmark may call this function several times while it looks for an iteration count, and each
// call builds its own engine and opens and closes the device.
void BM_HeadlessFrame(benchmark::State& state) {
    engine::Engine engine;
    if (!engine::RenderDevice::OpenHeadless(1280, 720)) {
        state.SkipWithError("headless drawing is not available");
        return;
    }
    auto& render = engine.RequireModule<engine::RenderModule>();
    auto& cam = engine::GameObject::Create("Camera");
    cam.transform().setPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>().orthographicSize = 5;

    std::vector<engine::Mesh*> meshes;
    for (int m = 0; m < 3; ++m) {
        auto& go = engine::GameObject::Create("Blob");
        go.transform().setPosition({float(m) * 3.0f - 3.0f, 1, 0});
        auto& filter = go.AddComponent<engine::MeshFilter>();
        filter.mesh().MarkDynamic();
        go.AddComponent<engine::MeshRenderer>().setSharedMaterial(engine::Material::Create("Unlit/Color"));
        meshes.push_back(&filter.mesh());
    }
    auto texture = engine::Texture2D::Create(32, 32);
    texture->Fill({255, 180, 60, 255});
    texture->Apply();
    auto sprite = engine::Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0.5f}, 64);
    for (int i = 0; i < 50; ++i) {
        auto& go = engine::GameObject::Create("Sprite");
        // Ten columns by five rows: sprite 37 lands at x = 2, y = -1 with sorting order 1.
        // Neighbours in a row differ in order, so the order of creation is not the order of
        // drawing.
        go.transform().setPosition({float(i % 10) - 5.0f, float(i / 10) - 4.0f, 0});
        auto& sr = go.AddComponent<engine::SpriteRenderer>();
        sr.sprite = sprite;
        sr.sortingOrder = i % 3;
    }
    engine::TextSettings text;
    text.font = engine::Font::Default();
    text.fontSize = 18;
    text.boxSize = {1200, 100};
    text.wrap = true;
    std::string words;
    while (words.size() < 240) words += "Amoebas grow ";
    auto layout = engine::LayoutText(words, text);
    // The minimum keeps resize from adding empty glyphs when the layout made fewer than 200; the
    // "glyphs" counter reports the number really drawn.
    layout.glyphs.resize(std::min<size_t>(layout.glyphs.size(), 200));

    std::vector<engine::Vector3> vertices;
    std::vector<engine::Color32> colors;
    std::vector<int> triangles;
    float phase = 0;
    for (auto _ : state) {
        phase += 0.1f;
        for (auto* mesh : meshes) RebuildBlob(*mesh, phase, vertices, colors, triangles);
        engine::ScreenDraw::Text(layout, {40, 600}, engine::Color::white());
        engine.Step(1.0f / 60.0f);
        // Waits for the drawing, so that its cost falls in this iteration and not in a later one.
        engine::RenderDevice::Finish();
    }
    state.counters["glyphs"] = double(layout.glyphs.size());
    state.counters["frames"] = double(render.framesRendered());
    engine::RenderDevice::Close();
}
// Each iteration runs one engine frame and one plain frame, so the time Google Benchmark itself
// reports covers both. The separate results are in the counters.
void BM_SpritesVsRaw(benchmark::State& state) {
    const int count = int(state.range(0));
    engine::Engine engine;
    if (!engine::RenderDevice::OpenHeadless(1280, 720)) {
        state.SkipWithError("headless drawing is not available");
        return;
    }
    engine.RequireModule<engine::RenderModule>();
    auto& cam = engine::GameObject::Create("Camera");
    cam.transform().setPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>().orthographicSize = 5;
    auto texture = engine::Texture2D::Create(32, 32);
    texture->Fill({255, 180, 60, 255});
    texture->Apply();
    auto sprite = engine::Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0.5f}, 64);
    // A grid over the view, 0.5-unit sprites overlapping where there are many.
    const int columns = int(std::ceil(std::sqrt(double(count) * 16.0 / 9.0)));
    // Rounds up so that the last, partly filled row counts: 50 sprites give 10 columns and 5 rows,
    // 2,500 give 67 and 38.
    const int rows = (count + columns - 1) / columns;
    std::vector<engine::Vector2> centres;
    for (int i = 0; i < count; ++i) {
        // The middle of each cell in a 17 x 9 area. With 50 sprites x runs from -7.65 to 7.65.
        // Even at the area's edge a sprite reaches only 8.75 by 4.75, inside the view's half size
        // of 8.89 by 5.
        engine::Vector2 c(-8.5f + 17.0f * (float(i % columns) + 0.5f) / float(columns),
                          -4.5f + 9.0f * (float(i / columns) + 0.5f) / float(rows));
        auto& go = engine::GameObject::Create("Sprite");
        go.transform().setPosition({c.x, c.y, 0});
        go.AddComponent<engine::SpriteRenderer>().sprite = sprite;
        centres.push_back(c);
    }
    // These numbers repeat the engine's scene and must follow it: 32 pixels at 64 per unit are
    // 0.5, the camera's size is 5, and the aspect is that of the headless screen. The constructor
    // makes GL calls, so it comes after OpenHeadless.
    render_bench::RawSprites raw(centres, 0.5f, 5.0f, 1280.0f / 720.0f);
    using Clock = std::chrono::steady_clock;
    // The braces start the sums at zero; a duration left without them would be uninitialised.
    Clock::duration engineTime{}, rawTime{};
    double engineCpu = 0, rawCpu = 0, engineProcess = 0, rawProcess = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double c0 = ThreadCpuMs(), p0 = ProcessCpuMs();
        engine.Step(1.0f / 60.0f);
        // Without this wait, engine drawing still under way would be charged to the plain frame
        // after it.
        engine::RenderDevice::Finish();
        // One reading ends the engine's part and starts the plain one. The CPU clocks are read
        // after the wall clock each time, so both parts carry the cost of one such pair.
        auto t1 = Clock::now();
        double c1 = ThreadCpuMs(), p1 = ProcessCpuMs();
        raw.Frame();
        engine::RenderDevice::Finish();
        auto t2 = Clock::now();
        double c2 = ThreadCpuMs(), p2 = ProcessCpuMs();
        engineTime += t1 - t0;
        rawTime += t2 - t1;
        engineCpu += c1 - c0;
        rawCpu += c2 - c1;
        engineProcess += p1 - p0;
        rawProcess += p2 - p1;
    }
    const double n = double(state.iterations());
    const double engineMs = std::chrono::duration<double, std::milli>(engineTime).count() / n;
    const double rawMs = std::chrono::duration<double, std::milli>(rawTime).count() / n;
    state.counters["engine_ms"] = engineMs;
    state.counters["raw_ms"] = rawMs;
    // Above 1 the engine is slower: 6 ms against 4 ms gives 1.5.
    state.counters["engine/raw"] = engineMs / rawMs;
    // Main-thread CPU per frame (collecting, uploading and the rasteriser's vertex work).
    state.counters["engine_cpu_ms"] = engineCpu / n;
    state.counters["raw_cpu_ms"] = rawCpu / n;
    // Both sums cover the same number of frames, so they divide directly without n.
    state.counters["main_cpu_engine/raw"] = engineCpu / rawCpu;
    // Process CPU per frame (the rasteriser's threads included).
    state.counters["engine_process_ms"] = engineProcess / n;
    // This can exceed raw_ms, since threads running side by side add up their time.
    state.counters["raw_process_ms"] = rawProcess / n;
    state.counters["process_cpu_engine/raw"] = engineProcess / rawProcess;
    engine::RenderDevice::Close();
}
// The argument is the sprite count read through state.range(0). The longer minimum time averages
// the counters over more frames.
BENCHMARK(BM_SpritesVsRaw)->Arg(50)->Arg(2500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Nine repetitions, reported only as aggregates such as the mean, median and deviation, so that
// one noisy run stands out less.
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
