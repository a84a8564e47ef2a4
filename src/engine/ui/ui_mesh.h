#pragma once
// The triangles a graphic draws, in its rectangle's local space, before the canvas places them
// on the screen.

#include <cstdint>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine::ui {

struct UiVertex {
    Vector2 position{0.0f};
    Vector2 uv{0.0f};
    Color color;
};

class UiMesh {
public:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void AddVertex(Vector2 position, Vector2 uv, const Color& color) {
        vertices.push_back({position, uv, color});
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // An axis-aligned quad; `uv` is the texture rectangle it shows.
    void AddQuad(const Rect& r, const Rect& uv, const Color& color) {
        auto n = uint32_t(vertices.size());
        AddVertex({r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, color);
        AddVertex({r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, color);
        AddVertex({r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color);
        AddVertex({r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, color);
        AddTriangle(n, n + 1, n + 2);
        AddTriangle(n + 2, n + 3, n);
    }
};

}  // namespace engine::ui
