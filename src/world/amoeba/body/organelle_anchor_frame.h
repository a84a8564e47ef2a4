#pragma once
// What the organelle anchors and the organelles of one amoeba read alike in a frame, one after
// another: the middle of its body spheres and their mean radius, the amoeba's world rotation, and
// the matrix that takes world points into the object they hang in. Each amoeba (its maker) holds
// its own. A value is worked out again only when what it comes from has moved: it is kept with the
// transforms it was read from and their world stamps, and handed out again while the same
// transforms keep the same stamps (none of them, nor anything above them, has moved or been
// scaled since).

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
    const engine::Quaternion& Rotation(const engine::Transform& t);
    // As t.setPosition(position), by the kept world-to-local matrix of t's parent.
    void SetPosition(engine::Transform& t, const engine::Vector3& position);

private:
    const engine::Matrix4x4& WorldToLocal(const engine::Transform& t);

    std::vector<const engine::Transform*> sphereTransforms;
    std::vector<uint64_t> sphereStamps;
    bool spheresMeasured = false;
    Spheres spheres;
    const engine::Transform* rotationOf = nullptr;
    uint64_t rotationStamp = 0;
    engine::Quaternion rotation{1, 0, 0, 0};
    const engine::Transform* worldToLocalOf = nullptr;
    uint64_t worldToLocalStamp = 0;
    engine::Matrix4x4 worldToLocal{1.0f};
};
