// Prints a fingerprint of a crowd after a number of frames: every body's position, angle and
// velocities, every mesh's vertices, and those of the meshes drawn (a renderer beside them), bit
// for bit; on a second line every mesh's normals, uvs, colours, triangles and bounds, every polygon
// collider's paths, every fixture's shape and every transform. Two builds that print the same lines
// move and draw the crowd alike. Usage: body_crowd_fingerprint [amoebas] [frames] [seed] [bend-all]
// [awake]; with bend-all the organelles' drawn membranes are bent whenever their backbone is built,
// none kept; with awake every body is kept awake after the crowd has grown, as the physics
// benchmark keeps them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "amoeba_crowd.h"
#include "engine/core/game_object.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "world/amoeba/body/organelle_meshes.h"

namespace {

struct Hash {
    uint64_t value = 1469598103934665603ull;
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void Add(float f) { Add(&f, sizeof f); }
    template <class T>
    void AddAll(const std::vector<T>& v) {
        const uint64_t size = v.size();
        Add(&size, sizeof size);
        if (!v.empty()) Add(v.data(), v.size() * sizeof(v[0]));
    }
};

// Everything of the meshes but their vertices, and every polygon collider's paths.
uint64_t ShapesHash(const amoeba_crowd::Crowd& crowd) {
    Hash h;
    for (AmoebaMaker* maker : crowd.amoebas) {
        for (auto* filter : maker->gameObject().GetComponentsInChildren<engine::MeshFilter>(true))
            if (const engine::Mesh* mesh = filter->sharedMesh.get()) {
                h.AddAll(mesh->normals());
                h.AddAll(mesh->uv());
                h.AddAll(mesh->colors());
                for (int s = 0; s < mesh->subMeshCount(); ++s) h.AddAll(mesh->GetIndices(s));
                const engine::Bounds& b = mesh->bounds();
                h.Add(&b.center, sizeof b.center);
                h.Add(&b.extents, sizeof b.extents);
            }
        for (auto* collider : maker->gameObject().GetComponentsInChildren<engine::PolygonCollider2D>(true))
            for (int p = 0; p < collider->pathCount(); ++p) h.AddAll(collider->GetPath(p));
    }
    return h.value;
}

// Every transform's world matrix, rotation and scale under the amoebas.
uint64_t TransformsHash(const amoeba_crowd::Crowd& crowd) {
    Hash h;
    for (AmoebaMaker* maker : crowd.amoebas)
        for (auto* t : maker->gameObject().GetComponentsInChildren<engine::Transform>(true)) {
            const engine::Matrix4x4& m = t->localToWorldMatrix();
            const engine::Quaternion q = t->rotation();
            const engine::Vector3 s = t->lossyScale();
            h.Add(&m, sizeof m);
            h.Add(&q, sizeof q);
            h.Add(&s, sizeof s);
        }
    return h.value;
}

// Every fixture's shape as Box2D holds it.
uint64_t FixturesHash(b2World& world) {
    Hash h;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const b2Shape* shape = f->GetShape();
            h.Add(&shape->m_radius, sizeof shape->m_radius);
            if (shape->GetType() == b2Shape::e_polygon) {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                h.Add(polygon->m_vertices, sizeof(b2Vec2) * size_t(polygon->m_count));
                h.Add(polygon->m_normals, sizeof(b2Vec2) * size_t(polygon->m_count));
                h.Add(&polygon->m_centroid, sizeof polygon->m_centroid);
            } else if (shape->GetType() == b2Shape::e_circle) {
                h.Add(&static_cast<const b2CircleShape*>(shape)->m_p, sizeof(b2Vec2));
            }
        }
    return h.value;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 6;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    const uint64_t seed = argc > 3 ? uint64_t(std::atoll(argv[3])) : 7;
    bool awake = false;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "bend-all") == 0) organelle::drawnMembraneShift = 0;
        if (std::strcmp(argv[i], "awake") == 0) awake = true;
    }
    amoeba_crowd::Crowd crowd(count, 10, seed);
    if (awake) crowd.KeepAwake();
    for (int done = 0; done < frames; done += 100) {
        crowd.Frames(100);
        Hash bodies, meshes, drawn;
        size_t vertices = 0;
        for (b2Body* b = crowd.EngineWorld().GetBodyList(); b; b = b->GetNext()) {
            bodies.Add(b->GetPosition().x);
            bodies.Add(b->GetPosition().y);
            bodies.Add(b->GetAngle());
            bodies.Add(b->GetLinearVelocity().x);
            bodies.Add(b->GetLinearVelocity().y);
            bodies.Add(b->GetAngularVelocity());
        }
        for (AmoebaMaker* maker : crowd.amoebas)
            for (auto* filter : maker->gameObject().GetComponentsInChildren<engine::MeshFilter>(true))
                if (filter->sharedMesh) {
                    const auto& v = filter->sharedMesh->vertices();
                    meshes.Add(v.data(), v.size() * sizeof(v[0]));
                    if (filter->GetComponent<engine::MeshRenderer>())
                        drawn.Add(v.data(), v.size() * sizeof(v[0]));
                    vertices += v.size();
                }
        std::printf("frame %d bodies %016llx meshes %016llx (%zu vertices) drawn %016llx\n", done + 100,
                    static_cast<unsigned long long>(bodies.value),
                    static_cast<unsigned long long>(meshes.value), vertices,
                    static_cast<unsigned long long>(drawn.value));
        std::printf("frame %d shapes %016llx fixtures %016llx transforms %016llx\n", done + 100,
                    static_cast<unsigned long long>(ShapesHash(crowd)),
                    static_cast<unsigned long long>(FixturesHash(crowd.EngineWorld())),
                    static_cast<unsigned long long>(TransformsHash(crowd)));
    }
    return 0;
}
