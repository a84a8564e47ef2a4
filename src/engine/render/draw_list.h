#pragma once
// The module's draw core: one DrawCall is a material (its state and properties), geometry
// (a mesh's submesh or a range of immediate vertices) and a model matrix. A DrawList collects
// a camera's calls with their sort keys, sorts them and executes them.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/device_state.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/render/rect.h"

namespace engine {

class Renderer;

struct RenderView {
    Matrix4x4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f};
    Vector3 cameraForward{0.0f, 0.0f, 1.0f};
    Vector3 cameraRight{1.0f, 0.0f, 0.0f};
    Vector3 cameraUp{0.0f, 1.0f, 0.0f};
    unsigned cullingMask = 0xffffffffu;
    int64_t frame = 0;
    // Distance along the camera's forward, the depth key of sorting.
    float Depth(const Vector3& world) const { return glm::dot(world - cameraPosition, cameraForward); }
};

struct DrawCall {
    Material* material = nullptr;
    Texture* mainTexture = nullptr;                     // replaces "_MainTex" when set
    const MaterialPropertyBlock* properties = nullptr;  // replaces the material's values it holds
    Mesh* mesh = nullptr;                               // null: the immediate range below
    int submesh = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    Matrix4x4 model{1.0f};
    std::optional<StencilState> stencil;
    std::optional<bool> colorWrite;
    std::optional<Rect> clip;  // target pixels, y up
};

// Binds everything and draws; false (and nothing drawn) when a texture is destroyed, the shader
// cannot be used or there is no device. Immediate ranges need the stream uploaded first.
bool ExecuteDraw(const DrawCall& call, const Matrix4x4& viewProjection);

// Leaves GL in the state the module's draws expect at the start of a pass.
void ResetDrawState();

class DrawList {
public:
    void Reset();
    // Appends immediate geometry and returns a call drawing it (indices relative to `vertices`).
    DrawCall AddGeometry(const DrawVertex* vertices, size_t vertexCount, const uint32_t* indices,
                         size_t indexCount);
    // Appends a quad with corners in order lower-left, lower-right, upper-right, upper-left.
    DrawCall AddQuad(const Vector3 corners[4], const Vector2 uvs[4], const Color32& color);
    void Add(const Renderer& renderer, float depth, DrawCall call);
    void Add(int layerValue, int order, float depth, DrawCall call);

    // Back to front: sorting layer, order in layer, depth (farther first), then submission.
    void Sort();
    // Uploads the immediate geometry and executes every call in order.
    void Execute(const Matrix4x4& viewProjection);

    size_t size() const { return items_.size(); }
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;

private:
    struct Item {
        int layer;
        int order;
        float depth;
        uint32_t sequence;
        DrawCall call;
    };
    std::vector<Item> items_;
    std::vector<uint32_t> drawOrder_;  // the immediate indices again, in drawing order
};

}  // namespace engine
