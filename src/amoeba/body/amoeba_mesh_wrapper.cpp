/*
 * Computes the outline's world bounds as the box around the circles of the maker's live body
 * spheres.
 */
#include "amoeba/body/amoeba_mesh_wrapper.h"

#include "amoeba/body/amoeba_maker.h"
#include "amoeba/body/amoeba_sphere.h"

engine::Bounds AmoebaMeshWrapper::GetShapeBounds(bool /*includeChildren*/) {
    AmoebaMaker* maker = amoebaMaker();
    bool any = false;
    // Without a maker or a live sphere, the result is this zero-size box at the wrapper's own
    // position.
    engine::Bounds bounds{transform().position(), engine::Vector3(0.0f)};
    if (!maker) return bounds;
    for (const auto& ref : maker->bodySpheres) {
        AmoebaSphere* sphere = ref.get();
        if (!sphere) continue;
        const engine::Vector3 p = sphere->transform().position();
        const float r = sphere->transform().lossyScale().x * 0.5f;
        const engine::Bounds circle =
            engine::Bounds::MinMax(p - engine::Vector3(r, r, 0), p + engine::Vector3(r, r, 0));
        // The first circle replaces the starting box, so the wrapper's own position does not
        // stretch the bounds.
        if (!any) {
            bounds = circle;
            any = true;
        } else {
            bounds.Encapsulate(circle.min());
            bounds.Encapsulate(circle.max());
        }
    }
    return bounds;
}
