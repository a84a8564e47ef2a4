#pragma once
// Geometry for the mesh renderer: vertices with optional normals, colours and uv0, and one
// index list (triangles) per submesh. Meshes marked dynamic are expected to change every frame:
// setting arrays of the same size reuses the CPU storage and updates the GPU buffers in place.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/bounds.h"
#include "engine/render/color.h"

namespace engine {

class Mesh {
public:
    static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }
    Mesh();
    ~Mesh();
    Mesh(const Mesh& other);  // copies the arrays, not the GPU buffers
    Mesh& operator=(const Mesh&) = delete;

    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    // Empties every array (keeping their storage) and leaves one submesh.
    void Clear();

    int vertexCount() const { return int(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }

    // Normals, colours and uvs must be empty or as long as the vertices; missing ones draw as
    // (0, 0, -1), white and (0, 0).
    void SetVertices(std::span<const Vector3> vertices);
    void SetNormals(std::span<const Vector3> normals);
    void SetColors(std::span<const Color32> colors);
    void SetColors(std::span<const Color> colors);
    void SetUVs(std::span<const Vector2> uv);

    int subMeshCount() const { return int(submeshes_.size()); }
    void setSubMeshCount(int count);
    // Triangle indices of a submesh; indices past the vertex count are refused (logged, false).
    bool SetTriangles(std::span<const int> triangles, int submesh = 0);
    const std::vector<uint32_t>& GetIndices(int submesh = 0) const;
    std::vector<int> triangles() const;  // every submesh's indices in order

    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) {
        bounds_ = b;
        boundsOfVertices_ = false;
    }
    void RecalculateBounds();

    // Renewed whenever the geometry changes (arrays set to something other than they held):
    // a picture drawn with the mesh is out of date when this differs from the stamp it had then.
    // Never handed out twice.
    uint64_t changeStamp() const { return changeStamp_; }

    // Uploads what changed and binds the vertex array; false without vertices or device.
    bool BindForDraw();
    // First index (in the shared index buffer) and count of a submesh, valid after BindForDraw.
    void SubmeshRange(int submesh, size_t& first, size_t& count) const;

private:
    void ReleaseGpu();
    void VerticesChanged();
    void IndicesChanged();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color32> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<uint32_t>> submeshes_;
    Bounds bounds_;
    bool boundsOfVertices_ = false;  // bounds_ is what RecalculateBounds gives for vertices_
    bool dynamic_ = false;
    bool verticesDirty_ = true;
    bool indicesDirty_ = true;
    uint64_t changeStamp_ = 0;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboVertices_ = 0, iboIndices_ = 0;
    uint64_t glGeneration_ = 0;
    std::vector<size_t> submeshFirst_;
    std::vector<uint8_t> staging_;  // reused upload buffers, so per-frame rebuilds do not allocate
    std::vector<uint32_t> indexStaging_;
};

}  // namespace engine
