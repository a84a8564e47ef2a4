// Cost of filling a body-sized outline: a 60-point concave star, as the outline mesh does on every
// rebuild (the list triangulator appending into a reused index list) and as the flat shapes do
// (the array triangulator returning a new list).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/geometry/triangulator_3d.h"

namespace {

std::vector<engine::Vector3> ConcaveOutline() {
    std::vector<engine::Vector3> points;
    for (int i = 0; i < 60; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / 60;
        const float r = i % 2 == 0 ? 1.0f : 0.6f;
        points.emplace_back(r * std::cos(a), r * std::sin(a), 0);
    }
    return points;
}

void BM_TriangulatorList3D_Concave60(benchmark::State& state) {
    const std::vector<engine::Vector3> points = ConcaveOutline();
    std::vector<int> indices;
    for (auto _ : state) {
        indices.clear();
        TriangulatorList3D::Triangulate(points, 0, 59, indices);
        benchmark::DoNotOptimize(indices.data());
    }
    if (indices.size() != 58 * 3) state.SkipWithError("wrong triangle count");
}
BENCHMARK(BM_TriangulatorList3D_Concave60);

void BM_Triangulator3D_Concave60(benchmark::State& state) {
    const std::vector<engine::Vector3> points = ConcaveOutline();
    for (auto _ : state) {
        std::vector<int> indices = Triangulator3D(points).Triangulate();
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_Triangulator3D_Concave60);

}  // namespace
