#pragma once
// The module's draw core: one DrawCall is a material (its state and properties), geometry
// (a mesh's submesh or a range of immediate vertices) and a model matrix. A DrawList collects
// a camera's calls with their sort keys, sorts them and executes them.

#include <cstddef>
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
    // Every vertex colour of the immediate range is fully opaque (a mesh knows this of itself).
    // With a texture and material that show nothing through either, an alpha-blended draw is
    // drawn without blending: the same pixels, for less work.
    bool opaqueVertices = false;
    // Where the immediate range's geometry is uploaded: a draw list's own buffers, or (null) the
    // device's shared stream.
    device::StreamBuffers* stream = nullptr;
};

// Binds everything and draws; false (and nothing drawn) when a texture is destroyed, the shader
// cannot be used or there is no device. Immediate ranges need the stream uploaded first.
bool ExecuteDraw(const DrawCall& call, const Matrix4x4& viewProjection);

// Whether the draw leaves in every pixel it covers a colour that does not depend on what was
// there (nothing under it shows through, and nothing of it is cut away).
bool DrawReplacesWhatItCovers(const DrawCall& call);

// Leaves GL in the state the module's draws expect at the start of a pass.
void ResetDrawState();

// Between these, ExecuteDraw sets only the GL state that differs from the draw before it (nothing
// else may set GL state in between); the end leaves the write masks open again.
void BeginDrawRun();
void EndDrawRun();

// Whether a draw may have written depth or stencil since the screen's were last cleared whole:
// a clear of depth and stencil that are untouched can be left out.
bool ScreenDepthOrStencilWritten();
void ScreenDepthAndStencilCleared();

// While one lives, draws are none of the frame's (made ahead into a target of their own): they
// are not counted in DrawStats, nor taken as writing the screen's depth or stencil.
class DrawsAside {
public:
    DrawsAside();
    ~DrawsAside();
    DrawsAside(const DrawsAside&) = delete;
    DrawsAside& operator=(const DrawsAside&) = delete;

private:
    uint64_t draws_, blendedDraws_;
    bool screenWritten_;
};

// A DrawList is kept from frame to frame (one per camera). What comes again as it was stays:
// geometry added with the stamp it had, at the place it had, is neither written nor uploaded
// again; items equal to the last collection's keep last frame's drawing order and merged draws.
class DrawList {
public:
    DrawList() = default;
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Starts a new collection; what the last one added stays in place for it.
    void Reset();
    // A stamp for immediate geometry: its owner takes a new one whenever the vertices it adds
    // change, and adds the same vertices under the same stamp until then. Never 0 and never
    // handed out twice. Geometry added with stamp 0, or under a new stamp, is compared with what
    // stood at its place last time and written only when it differs.
    static uint64_t NewStamp();
    // Appends immediate geometry and returns a call drawing it (indices relative to `vertices`).
    DrawCall AddGeometry(const DrawVertex* vertices, size_t vertexCount, const uint32_t* indices,
                         size_t indexCount, uint64_t stamp = 0);
    // Appends a quad with corners in order lower-left, lower-right, upper-right, upper-left.
    DrawCall AddQuad(const Vector3 corners[4], const Vector2 uvs[4], const Color32& color,
                     uint64_t stamp = 0);
    void Add(const Renderer& renderer, float depth, DrawCall call);
    void Add(int layerValue, int order, float depth, DrawCall call);
    // A textured quad in the renderer's sorting layer and order: AddQuad and Add in one step,
    // without building a call to compare when the same item stood at this place last time.
    struct Quad {
        const Vector3* corners;  // four, as AddQuad takes them
        const Vector2* uvs;
        Color32 color;
        uint64_t stamp;
        Material* material;
        Texture* texture;
        const MaterialPropertyBlock* properties;
    };
    void AddQuad(const Renderer& renderer, float depth, const Quad& quad);

    // Back to front: sorting layer, order in layer, depth (farther first), then submission.
    void Sort();
    // Uploads the immediate geometry that changed and executes every call in order.
    void Execute(const Matrix4x4& viewProjection);

    size_t size() const { return itemCount_; }
    // The box of pixels of `viewport` (target pixels) that this collection's items may draw
    // into, through `viewProjection`; none when a vertex lies behind the eye.
    std::optional<RectInt> CoveredPixels(const Matrix4x4& viewProjection, const RectInt& viewport) const;
    // After Sort: the items are the last collection's, at the same places, and no geometry was
    // written since the last Execute.
    bool SameAsLast() const {
        return !itemsChanged_ && itemCount_ == lastItemCount_ && verticesWrittenSinceExecute_ == 0;
    }
    // An item's call, by its position in the order they were added.
    const DrawCall& call(size_t item) const { return items_[item].call; }
    // After Sort: the items' positions (in the order they were added) in drawing order.
    const std::vector<uint32_t>& drawingOrder() const { return order_; }
    // The immediate geometry added since Reset.
    const DrawVertex* vertices() const { return vertices_.data(); }
    size_t vertexCount() const { return vertexCount_; }
    const uint32_t* indices() const { return indices_.data(); }
    size_t indexCount() const { return indexCount_; }
    // What the last Execute did anew: vertices written since the one before, and whether it
    // sorted and merged the items again (false: last frame's draws were used as they were).
    size_t verticesWritten() const { return verticesWritten_; }
    bool drawsRebuilt() const { return drawsRebuilt_; }

private:
    struct Item {
        int layer;
        int order;
        float depth;
        bool plainQuad;  // added by AddQuad(renderer, ...): the call's other fields are the defaults
        DrawCall call;
    };
    // One AddGeometry or AddQuad: what it was stamped with and where its data went.
    struct Piece {
        uint64_t stamp;
        uint32_t firstVertex, firstIndex;
    };
    bool Kept(uint64_t stamp, size_t vertexCount, size_t indexCount) const;
    // The geometry at the next piece's place is already exactly this (indices relative to
    // `base`): the same piece added again under a new stamp needs no writing.
    bool Holds(const DrawVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
               uint32_t base) const;
    // Room for `count` vertices or indices at the ends, marked written.
    DrawVertex* WriteVertices(size_t count);
    uint32_t* WriteIndices(size_t count);
    uint32_t AppendQuad(const Vector3 corners[4], const Vector2 uvs[4], const Color32& color, uint64_t stamp);
    // The next item's slot: last collection's item at this place, or a new one.
    Item* NextItem();
    void Put(Item&& item);
    // The sorting layer's place in the drawing order, remembered for the last layer asked.
    int LayerValue(int layerId);
    // Drops what the last collection left beyond this one's items.
    void EndCollection();
    void BuildDraws();
    // The last draw that covers the whole view and replaces what it covers (draws_.size() when
    // none does).
    size_t HidingDraw(const Matrix4x4& viewProjection) const;
    // The corners of a draw that is one immediate quad, in the order AddQuad takes them.
    bool QuadCorners(const DrawCall& draw, const DrawVertex* corners[4]) const;
    void ArrangeIndices();
    void Upload();

    // Items: the first itemCount_ are this collection's, the rest the last one's, until
    // EndCollection.
    std::vector<Item> items_;
    size_t itemCount_ = 0, lastItemCount_ = 0;
    bool itemsChanged_ = true;
    std::vector<uint32_t> order_;      // item positions in drawing order, after Sort
    std::vector<uint32_t> lastOrder_;  // the last collection's
    bool orderKept_ = false;           // order_ is the last collection's, its items unchanged
    // Immediate geometry, kept the same way.
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    size_t vertexCount_ = 0, indexCount_ = 0;
    std::vector<Piece> pieces_, lastPieces_;
    // What was written since the last upload, as ranges [begin, end).
    size_t dirtyVertexBegin_ = SIZE_MAX, dirtyVertexEnd_ = 0;
    size_t dirtyIndexBegin_ = SIZE_MAX, dirtyIndexEnd_ = 0;
    size_t verticesWritten_ = 0, verticesWrittenSinceExecute_ = 0;
    bool drawsRebuilt_ = false;
    // The merged draws of the last Execute, with their index ranges in the uploaded arrangement:
    // indices_ as added (when that is the drawing order) or drawOrder_, the same again in drawing order.
    std::vector<DrawCall> draws_;
    bool drawsValid_ = false;
    bool executed_ = false;  // since Reset
    bool inOrder_ = true;
    std::vector<uint32_t> drawOrder_;
    bool uploadedDrawOrder_ = false;  // the uploaded indices are drawOrder_
    bool drawOrderDirty_ = false;     // drawOrder_ was made again since the last upload
    device::StreamBuffers stream_;
    bool layerKnown_ = false;
    int layerId_ = 0, layerValue_ = 0;
};

}  // namespace engine
