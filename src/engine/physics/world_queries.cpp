/*
 * Decides which colliders a query may return and gathers the fixtures near a box. Both factories
 * turn their settings into the same QueryFilter, which Accepts then tests against one collider at
 * a time.
 */
#include "engine/physics/world_state.h"

#include "engine/physics/physics_module.h"

namespace engine::detail {

// ---- Query filters ----------------------------------------------------------------------------

bool QueryFilter::Accepts(const Collider2D& c) const {
    if (!triggers && c.isTrigger()) return false;
    int layer = c.gameObject().layer();
    // The range check comes first because shifting by a negative count or by 32 is undefined.
    // Layer 5 passes with a mask of 0x20.
    if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) return false;
    if (useDepth) {
        float z = c.transform().position().z;
        if (z < minDepth || z > maxDepth) return false;
    }
    return true;
}

QueryFilter QueryFilter::FromMask(unsigned mask, float minDepth, float maxDepth) {
    QueryFilter f;
    f.layerMask = mask;
    f.triggers = PhysicsModule::Current().queriesHitTriggers;
    // One finite bound is enough: from minus infinity to 3, only a z above 3 is refused.
    f.useDepth = std::isfinite(minDepth) || std::isfinite(maxDepth);
    f.minDepth = minDepth;
    f.maxDepth = maxDepth;
    return f;
}

QueryFilter QueryFilter::From(const ContactFilter2D& filter) {
    QueryFilter f;
    f.layerMask = filter.useLayerMask ? filter.layerMask : ~0u;
    f.triggers = filter.useTriggers;
    f.useDepth = filter.useDepth;
    f.minDepth = filter.minDepth;
    f.maxDepth = filter.maxDepth;
    return f;
}

// ---- Queries ----------------------------------------------------------------------------------

void WorldState::QueryBox(const b2AABB& box, std::vector<b2Fixture*>& found) {
    struct Callback : b2QueryCallback {
        std::vector<b2Fixture*>* found;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->IsEnabled()) found->push_back(f);
            return true;
        }
    } callback;
    found.clear();
    callback.found = &found;
    // Box2D tests its enlarged bounding boxes, so these are candidates, not exact overlaps.
    world_.QueryAABB(&callback, box);
}

}  // namespace engine::detail
