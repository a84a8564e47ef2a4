// Prints a fingerprint of a crowd after a number of frames: every body's position, angle and
// velocities, every mesh's vertices, and those of the meshes drawn (a renderer beside them), bit
// for bit. Two builds that print the same lines move and draw the crowd alike. Usage:
// body_crowd_fingerprint [amoebas] [frames] [seed] [bend-all]; with bend-all the organelles' drawn
// membranes are bent whenever their backbone is built, none kept.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "amoeba_crowd.h"
#include "engine/core/game_object.h"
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
};

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 6;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    const uint64_t seed = argc > 3 ? uint64_t(std::atoll(argv[3])) : 7;
    if (argc > 4 && std::strcmp(argv[4], "bend-all") == 0) organelle::drawnMembraneShift = 0;
    amoeba_crowd::Crowd crowd(count, 10, seed);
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
    }
    return 0;
}
