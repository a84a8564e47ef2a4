#include "engine/render/mesh.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/log.h"
#include "engine/render/device_state.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"

namespace engine {

Mesh::Mesh() : submeshes_(1), changeStamp_(DrawList::NewStamp()) {}

Mesh::~Mesh() {
    ReleaseGpu();
}

Mesh::Mesh(const Mesh& other)
    : vertices_(other.vertices_),
      normals_(other.normals_),
      colors_(other.colors_),
      uv_(other.uv_),
      submeshes_(other.submeshes_),
      bounds_(other.bounds_),
      dynamic_(other.dynamic_),
      changeStamp_(DrawList::NewStamp()) {}

void Mesh::VerticesChanged() {
    verticesDirty_ = true;
    changeStamp_ = DrawList::NewStamp();
}

void Mesh::IndicesChanged() {
    indicesDirty_ = true;
    changeStamp_ = DrawList::NewStamp();
}

void Mesh::ReleaseGpu() {
    if (gl::Alive(glGeneration_)) {
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (ibo_) glDeleteBuffers(1, &ibo_);
    }
    vao_ = vbo_ = ibo_ = 0;
    vboVertices_ = iboIndices_ = 0;
    glGeneration_ = 0;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    submeshes_.resize(1);
    submeshes_[0].clear();
    bounds_ = {};
    boundsOfVertices_ = false;
    VerticesChanged();
    IndicesChanged();
}

namespace {
// A list set anew every frame (an outline that gains a point now and then) keeps its room, and
// grows by half again when it must, so that reaching a new largest size seldom allocates
// (assign() would make room for exactly the new size; resize() already grows geometrically).
// False when the list already held exactly that: a mesh remade every frame from a shape at rest
// then neither uploads again nor counts as changed.
template <class T, class Range>
bool AssignKeepingRoom(std::vector<T>& list, const Range& from) {
    if (list.size() == from.size() && std::equal(from.begin(), from.end(), list.begin())) return false;
    if (from.size() > list.capacity())
        list.reserve(std::max(from.size(), list.capacity() + list.capacity() / 2));
    list.assign(from.begin(), from.end());
    return true;
}
}  // namespace

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    if (!AssignKeepingRoom(vertices_, vertices)) return;
    boundsOfVertices_ = false;
    VerticesChanged();
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
    if (AssignKeepingRoom(normals_, normals)) VerticesChanged();
}

void Mesh::SetColors(std::span<const Color32> colors) {
    if (AssignKeepingRoom(colors_, colors)) VerticesChanged();
}

void Mesh::SetColors(std::span<const Color> colors) {
    colors_.resize(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) colors_[i] = colors[i].ToColor32();
    VerticesChanged();
}

void Mesh::SetUVs(std::span<const Vector2> uv) {
    if (AssignKeepingRoom(uv_, uv)) VerticesChanged();
}

void Mesh::setSubMeshCount(int count) {
    submeshes_.resize(size_t(std::max(1, count)));
    IndicesChanged();
}

bool Mesh::SetTriangles(std::span<const int> triangles, int submesh) {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Log::Error("Mesh: there is no submesh " + std::to_string(submesh) + ".");
        return false;
    }
    // One pass both checks the indices and compares them with what the submesh holds.
    auto& list = submeshes_[size_t(submesh)];
    const uint32_t count = uint32_t(vertexCount());
    bool outside = false;
    bool same = list.size() == triangles.size();
    if (same) {
        for (size_t i = 0; i < triangles.size(); ++i) {
            const uint32_t index = uint32_t(triangles[i]);
            outside |= index >= count;
            same &= list[i] == index;
        }
    } else {
        for (int i : triangles) outside |= uint32_t(i) >= count;
    }
    if (outside) {
        Log::Error("Mesh: a triangle index is outside the vertices; the triangles were not set.");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh: the triangle list is not a multiple of three; the triangles were not set.");
        return false;
    }
    if (same) return true;
    list.resize(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) list[i] = uint32_t(triangles[i]);
    IndicesChanged();
    return true;
}

const std::vector<uint32_t>& Mesh::GetIndices(int submesh) const {
    static const std::vector<uint32_t> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[size_t(submesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (auto& s : submeshes_)
        for (uint32_t i : s) out.push_back(int(i));
    return out;
}

namespace {

// The box a running minimum and maximum over the vertices in order gives: each side is the first
// vertex's own value that no later vertex passes (NaNs after the first vertex pass nothing).
Bounds RunningBounds(const std::vector<Vector3>& vertices) {
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return Bounds::MinMax(lo, hi);
}

}  // namespace

// The same box as RunningBounds, with four vertices at a time in twelve independent lanes. Each
// lane keeps the first of its values that no later one passes, so the lanes' smallest and largest
// are the running minimum's and maximum's values. Only a zero could come out as the other zero; a
// side's sign of zero shows in the box only when both sides are zero, that is when every vertex
// is, and then every lane keeps the first vertex's own zero as the running minimum does. A NaN in
// the first vertex stays in its lanes as it stays in the running minimum. Without SSE2 it is the
// running minimum itself.
void Mesh::RecalculateBounds() {
    if (boundsOfVertices_) return;
    boundsOfVertices_ = true;
    const size_t n = vertices_.size();
    if (n == 0) {
        bounds_ = {};
        return;
    }
#if defined(__SSE2__)
    const Vector3 first = vertices_[0];
    if (n < 8) {
        bounds_ = RunningBounds(vertices_);
        return;
    }
    constexpr int kLanes = 12;
    float lo[kLanes], hi[kLanes];
    for (int j = 0; j < kLanes; ++j) lo[j] = hi[j] = first[j % 3];
    size_t i = 0;
    // minps(v, lo) is v < lo ? v : lo and maxps(v, hi) is v > hi ? v : hi, lane by lane.
    __m128 lo0 = _mm_loadu_ps(lo), lo1 = _mm_loadu_ps(lo + 4), lo2 = _mm_loadu_ps(lo + 8);
    __m128 hi0 = lo0, hi1 = lo1, hi2 = lo2;
    for (; i + 4 <= n; i += 4) {
        const float* v = &vertices_[i].x;
        const __m128 v0 = _mm_loadu_ps(v), v1 = _mm_loadu_ps(v + 4), v2 = _mm_loadu_ps(v + 8);
        lo0 = _mm_min_ps(v0, lo0);
        lo1 = _mm_min_ps(v1, lo1);
        lo2 = _mm_min_ps(v2, lo2);
        hi0 = _mm_max_ps(v0, hi0);
        hi1 = _mm_max_ps(v1, hi1);
        hi2 = _mm_max_ps(v2, hi2);
    }
    _mm_storeu_ps(lo, lo0);
    _mm_storeu_ps(lo + 4, lo1);
    _mm_storeu_ps(lo + 8, lo2);
    _mm_storeu_ps(hi, hi0);
    _mm_storeu_ps(hi + 4, hi1);
    _mm_storeu_ps(hi + 8, hi2);
    for (; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            const float v = vertices_[i][c];
            lo[c] = v < lo[c] ? v : lo[c];
            hi[c] = hi[c] < v ? v : hi[c];
        }
    Vector3 low(0.0f), high(0.0f);
    for (int c = 0; c < 3; ++c) {
        float l = lo[c], h = hi[c];
        for (int j = c + 3; j < kLanes; j += 3) {
            l = lo[j] < l ? lo[j] : l;
            h = h < hi[j] ? hi[j] : h;
        }
        low[c] = l;
        high[c] = h;
    }
    bounds_ = Bounds::MinMax(low, high);
#else
    bounds_ = RunningBounds(vertices_);
#endif
}

bool Mesh::BindForDraw() {
    if (vertices_.empty() || !gl::Alive(gl::Generation())) return false;
    if (!gl::Alive(glGeneration_)) {
        vao_ = vbo_ = ibo_ = 0;
        vboVertices_ = iboIndices_ = 0;
        glGeneration_ = gl::Generation();
        device::MakeVertexArray(vao_, vbo_, ibo_);
        verticesDirty_ = indicesDirty_ = true;
    }
    if (verticesDirty_ || indicesDirty_) {
        // Vertices may have shrunk since the triangles were set; never let GL read past them.
        for (auto& list : submeshes_)
            for (uint32_t i : list)
                if (i >= vertices_.size()) {
                    Log::Error("Mesh: triangles name vertices that no longer exist; the mesh is not drawn.");
                    return false;
                }
    }
    glBindVertexArray(vao_);
    const GLenum usage = dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    if (verticesDirty_) {
        size_t n = vertices_.size();
        staging_.resize(n * sizeof(DrawVertex));
        auto* out = reinterpret_cast<DrawVertex*>(staging_.data());
        for (size_t i = 0; i < n; ++i) {
            DrawVertex v;
            v.position = vertices_[i];
            if (normals_.size() == n) v.normal = normals_[i];
            if (colors_.size() == n) v.color = colors_[i];
            if (uv_.size() == n) v.uv = uv_[i];
            std::memcpy(&out[i], &v, sizeof v);
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        if (n == vboVertices_)
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(staging_.size()), staging_.data());
        else
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging_.size()), staging_.data(), usage);
        vboVertices_ = n;
        verticesDirty_ = false;
    }
    if (indicesDirty_) {
        std::vector<uint32_t>& all = indexStaging_;
        all.clear();
        submeshFirst_.assign(submeshes_.size(), 0);
        for (size_t s = 0; s < submeshes_.size(); ++s) {
            submeshFirst_[s] = all.size();
            all.insert(all.end(), submeshes_[s].begin(), submeshes_[s].end());
        }
        if (all.size() == iboIndices_ && !all.empty())
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(all.size() * sizeof(uint32_t)),
                            all.data());
        else
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(uint32_t)), all.data(),
                         usage);
        iboIndices_ = all.size();
        indicesDirty_ = false;
    }
    return true;
}

void Mesh::SubmeshRange(int submesh, size_t& first, size_t& count) const {
    if (submesh < 0 || submesh >= subMeshCount() || size_t(submesh) >= submeshFirst_.size()) {
        first = count = 0;
        return;
    }
    first = submeshFirst_[size_t(submesh)];
    count = submeshes_[size_t(submesh)].size();
}

}  // namespace engine
