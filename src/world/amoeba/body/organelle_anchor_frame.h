#pragma once
// What the organelle anchors of one amoeba read alike in a frame, one after another: the middle of
// its body spheres and their mean radius. Each amoeba (its maker) holds its own. It is worked out
// again only when a sphere has moved: it is kept with the spheres' transforms and their world
// stamps, and handed out again while the same transforms keep the same stamps (none of them, nor
// anything above them, has moved or been scaled since).

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

class AmoebaSphere;

class OrganelleAnchorFrame {
public:
    struct Spheres {
        engine::Vector3 middle{0.0f};  // the mean of the spheres' positions
        float radius = 0;              // the mean of half their world scales
        int count = 0;                 // 0: no sphere to measure, middle and radius unset
    };
    const Spheres& MeasureSpheres(const std::vector<engine::Ref<AmoebaSphere>>& bodySpheres);

private:
    std::vector<const engine::Transform*> sphereTransforms;
    std::vector<uint64_t> sphereStamps;
    bool spheresMeasured = false;
    Spheres spheres;
};
