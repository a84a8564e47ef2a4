#pragma once
// What the render module's files share about the open device: the screen framebuffer, the
// streaming buffers for immediate geometry and the vertex layout every draw uses.

#include <cstddef>
#include <cstdint>

#include "engine/core/transform.h"
#include "engine/render/color.h"

namespace engine {

// The one vertex layout of the module (meshes and immediate geometry alike).
struct DrawVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    Vector2 uv{0.0f};
};
static_assert(sizeof(DrawVertex) == 36);

namespace device {

// Buffers for immediate geometry: a vertex array over one vertex and one index buffer, grown in
// steps so that frames of similar size reuse the same storage. The device's shared stream serves
// geometry made anew for each draw; a draw list keeps its own, so that what did not change since
// the last frame stays uploaded. The GL names go with their device; Release deletes them sooner.
class StreamBuffers {
public:
    // Replaces everything the buffers hold and leaves their vertex array bound.
    void Upload(const DrawVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);
    // Rewrites vertices [firstVertex, firstVertex + vertexCount) and indices [firstIndex,
    // firstIndex + indexCount) of the arrays given, keeping the rest uploaded before. Falls back to
    // uploading the whole arrays (`totalVertices`, `totalIndices` long) when the buffers hold
    // nothing of this device or are too small. Leaves their vertex array bound.
    void Update(const DrawVertex* vertices, size_t totalVertices, size_t firstVertex, size_t vertexCount,
                const uint32_t* indices, size_t totalIndices, size_t firstIndex, size_t indexCount);
    // False until something is uploaded, and again once the device that held it is closed.
    bool valid() const;
    void Bind();
    void Release();

private:
    void Prepare();
    uint64_t generation_ = 0;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboBytes_ = 0, iboBytes_ = 0;
    bool filled_ = false;
};

// The screen framebuffer (0 without a device) and its size.
unsigned ScreenFramebuffer();
int ScreenWidth();
int ScreenHeight();
// Shows the finished screen framebuffer (window) or finishes it (headless).
void PresentScreen();
// Sets up the attribute pointers of DrawVertex on the bound vertex array and buffer.
void SetVertexLayout();
// Makes a vertex array with its vertex and index buffers, leaves all three bound and sets up the
// DrawVertex layout on them.
void MakeVertexArray(unsigned& vao, unsigned& vbo, unsigned& ibo);
// Uploads immediate geometry into the shared streaming buffers and leaves their vertex array bound.
void UploadStream(const DrawVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);
void BindStream();
// Called by RenderDevice::Close before the context goes.
void ReleaseStream();

}  // namespace device
}  // namespace engine
