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

// The screen framebuffer (0 without a device) and its size.
unsigned ScreenFramebuffer();
int ScreenWidth();
int ScreenHeight();
// Shows the finished screen framebuffer (window) or finishes it (headless).
void PresentScreen();
// Sets up the attribute pointers of DrawVertex on the bound vertex array and buffer.
void SetVertexLayout();
// Uploads immediate geometry into the streaming buffers and leaves their vertex array bound.
void UploadStream(const DrawVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);
void BindStream();
// Called by RenderDevice::Close before the context goes.
void ReleaseStream();

}  // namespace device
}  // namespace engine
