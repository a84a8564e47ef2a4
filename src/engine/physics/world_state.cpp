/*
 * Supplies plane geometry helpers and answers Box2D's filter and destruction callbacks, for which
 * the constructor registers the object with its world. The callbacks find the engine's components
 * through pointers kept in fixture and joint user data. When Box2D destroys a body, its joints and
 * fixtures are reported here, so that pointers to them are dropped and their owners marked for
 * rebuilding.
 */
#include "engine/physics/world_state.h"

#include "engine/core/log.h"

namespace engine::detail {

// ---- Geometry helpers -------------------------------------------------------------------------

Pose2D WorldPose(const Transform& t) {
    Vector3 p = t.position();
    Vector3 right = t.rotation() * Vector3(1, 0, 0);
    // The angle is that of the turned x axis projected on the plane, so a tilt about x alone
    // leaves it 0.
    return {Vector2(p.x, p.y), std::atan2(right.y, right.x)};
}

Vector2 Scale2D(const Transform& t) {
    Vector3 s = t.lossyScale();
    return Vector2(s.x, s.y);
}

Vector2 Rotate(Vector2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return Vector2(c * v.x - s * v.y, s * v.x + c * v.y);
}

Pose2D Relative(const Pose2D& frame, const Pose2D& pose) {
    // A frame at (1, 0) turned by pi/2 sees a pose at (1, 2) at (2, 0). The angle difference is
    // not wrapped.
    return {Rotate(pose.position - frame.position, -frame.angle), pose.angle - frame.angle};
}

bool CheckFinite(float value, const char* what) {
    if (std::isfinite(value)) return true;
    Log::Error(std::string("Physics ignored ") + what + ": it is not a finite number");
    return false;
}

bool CheckFinite(Vector2 value, const char* what) {
    // When both coordinates are bad, only x is logged.
    return CheckFinite(value.x, what) && CheckFinite(value.y, what);
}

PairKey MakePairKey(ObjectId x, ObjectId y) {
    uint64_t a = x.Packed(), b = y.Packed();
    // Ordered, so (5, 3) and (3, 5) both give {3, 5}.
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

// ---- World ------------------------------------------------------------------------------------

WorldState::WorldState() : world_(b2Vec2(0.0f, -9.81f)) {
    layerMasks_.fill(~0u);
    world_.SetContactFilter(this);
    world_.SetContactListener(this);
    world_.SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_.CreateBody(&def);
}

WorldState::~WorldState() {
    // Components outlive nothing here: the engine destroys objects before its modules.
    world_.SetDestructionListener(nullptr);
}

Collider2D* WorldState::ColliderOf(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

bool WorldState::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    if (!ColliderOf(fa) || !ColliderOf(fb)) return true;
    // The fixtures carry their colliders' layers and ignore lists (FilterOf).
    const b2Filter& a = fa->GetFilterData();
    const b2Filter& b = fb->GetFilterData();
    // categoryBits holds a layer number, not a bit: layers 3 and 5 test bit 5 of layerMasks_[3].
    if (!((layerMasks_[a.categoryBits & 31u] >> (b.categoryBits & 31u)) & 1u)) return false;
    // The list number is split over two 16-bit fields: 70000 is groupIndex 1 and maskBits 4464.
    // The uint16 cast stops a negative groupIndex from extending its sign.
    const uint32_t la = uint32_t(uint16(a.groupIndex)) << 16 | a.maskBits;
    const uint32_t lb = uint32_t(uint16(b.groupIndex)) << 16 | b.maskBits;
    if (!la || !lb) return true;
    // The shorter of the two lists is looked through: the same answer as the world's table.
    const IgnoreList& x = ignoreLists_[la];
    const IgnoreList& y = ignoreLists_[lb];
    const bool xShorter = x.partners.size() <= y.partners.size();
    const std::vector<uint64_t>& list = xShorter ? x.partners : y.partners;
    const uint64_t other = xShorter ? y.id : x.id;
    if (list.size() <= 16) return std::find(list.begin(), list.end(), other) == list.end();
    // Relies on the partners being sorted.
    return !std::binary_search(list.begin(), list.end(), other);
}

void WorldState::SayGoodbye(b2Joint* joint) {
    auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
    if (j && j->state()) {
        j->state()->joint = nullptr;
        j->state()->dirty = true;
        // Makes BeforeStep walk the joints and try to build this one again.
        jointsPending_ = true;
    }
}

void WorldState::SayGoodbye(b2Fixture* fixture) {
    Collider2D* c = ColliderOf(fixture);
    if (!c || !c->state()) return;
    auto& list = c->state()->fixtures;
    list.erase(std::remove(list.begin(), list.end(), fixture), list.end());
    if (list.empty()) c->state()->body = nullptr;
    MarkDirty(*c);
}

}  // namespace engine::detail
