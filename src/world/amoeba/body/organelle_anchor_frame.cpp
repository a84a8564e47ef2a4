/*
 * Averages the positions and radii of an amoeba's body spheres, and hands out the last result
 * again while the same transforms carry the same world stamps.
 */
#include "world/amoeba/body/organelle_anchor_frame.h"

#include "world/amoeba/body/amoeba_sphere.h"

const OrganelleAnchorFrame::Spheres& OrganelleAnchorFrame::MeasureSpheres(
    const std::vector<engine::Ref<AmoebaSphere>>& bodySpheres) {
    bool same = spheresMeasured && sphereTransforms.size() == bodySpheres.size();
    // A missing sphere counts as a null transform with stamp 0, so both lists stay in step with
    // bodySpheres by index, and a sphere that appears or vanishes forces a new measurement.
    for (size_t i = 0; same && i < bodySpheres.size(); ++i) {
        const AmoebaSphere* sphere = bodySpheres[i].get();
        const engine::Transform* t = sphere ? &sphere->transform() : nullptr;
        same = t == sphereTransforms[i] && (!t || t->worldStamp() == sphereStamps[i]);
    }
    if (same) return spheres;
    spheresMeasured = true;
    sphereTransforms.clear();
    sphereStamps.clear();
    engine::Vector3 middle(0.0f);
    float radius = 0;
    int count = 0;
    for (const auto& ref : bodySpheres) {
        const AmoebaSphere* sphere = ref.get();
        const engine::Transform* t = sphere ? &sphere->transform() : nullptr;
        sphereTransforms.push_back(t);
        sphereStamps.push_back(t ? t->worldStamp() : 0);
        if (!t) continue;
        middle += t->position();
        radius += t->lossyScale().x / 2;
        ++count;
    }
    spheres.count = count;
    // With no sphere the middle and radius keep their earlier values, so count must be read first.
    if (count > 0) {
        spheres.middle = middle / float(count);
        spheres.radius = radius / float(count);
    }
    return spheres;
}
