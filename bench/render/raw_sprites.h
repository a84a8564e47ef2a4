#pragma once
// Plain GLES drawing the render benchmark's sprites: one textured quad per sprite, all in one
// draw, without blending (their texture is opaque, and the engine leaves blending out for them),
// into the same screen framebuffer of the same context the engine uses.

#include <cstdint>
#include <vector>

#include "engine/core/transform.h"

namespace render_bench {

class RawSprites {
public:
    // Quads of `size` world units centred on `centres`, seen by an orthographic camera of
    // `orthoSize` half height at a width / height of `aspect`.
    RawSprites(std::vector<engine::Vector2> centres, float size, float orthoSize, float aspect);
    ~RawSprites();
    // Clears, draws all sprites and flushes, as the engine's frame does.
    void Frame();

private:
    struct Vertex {
        float x, y, z;
        uint8_t r, g, b, a;
        float u, v;
    };
    std::vector<engine::Vector2> centres_;
    float half_;
    engine::Matrix4x4 viewProjection_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    unsigned program_ = 0, texture_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    int mvp_ = -1, sampler_ = -1;
};

}  // namespace render_bench
