#pragma once
// Engine-internal: the Box2D world behind the physics components. Only the physics module's own
// source files include this header; game code never sees Box2D.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/polygon_decomposition.h"
#include "engine/physics/rigidbody2d.h"

namespace engine::detail {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

inline b2Vec2 ToB2(Vector2 v) {
    return b2Vec2(v.x, v.y);
}
inline Vector2 FromB2(const b2Vec2& v) {
    return Vector2(v.x, v.y);
}
inline bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// Box2D stops on an assertion for a limit that is negative or not finite: a bad one acts as 0,
// an unlimited one as the largest float.
inline float ForceLimit(float limit) {
    if (std::isnan(limit) || limit < 0) return 0.0f;
    return std::min(limit, b2_maxFloat);
}
// Logs and returns false when a value handed to a physics component is not a finite number.
bool CheckFinite(float value, const char* what);
bool CheckFinite(Vector2 value, const char* what);

// Sets `polygon` to the convex piece with these corners (at most Box2D's polygon corners). Box2D
// wraps the corners in their hull itself, in single precision, and fails on a corner that lies
// nearly on the line through its neighbours: corners whose wrap would not close are handed to it
// as their hull, worked out in double precision without such corners (the others go unchanged).
// A piece with fewer than three corners left becomes the smallest box Box2D takes around them.
// `usable`: the corners passed the shape sink's check for usable pieces.
void SetConvexPolygon(b2PolygonShape& polygon, const b2Vec2* corners, int count, bool usable = false);

// Place of an object in the plane: x, y and the angle (radians) of its x axis.
struct Pose2D {
    Vector2 position{0.0f};
    float angle = 0.0f;
};
Pose2D WorldPose(const Transform& t);
Vector2 Scale2D(const Transform& t);
Vector2 Rotate(Vector2 v, float angle);
// `pose` seen from `frame`.
Pose2D Relative(const Pose2D& frame, const Pose2D& pose);

struct BodyState {
    b2Body* body = nullptr;
    Transform* transform = nullptr;  // the body's object's, fixed for the component's life
    Vector2 scale{1.0f};             // world scale as last synced
    bool removing = false;           // colliders no longer attach to it
    int depth = 0;                   // number of ancestors, so parents are written back first
    size_t listIndex = 0;            // place in the world's body list
    unsigned constraints = 0;        // the component's, kept here for the step
    Vector2 syncedPosition{0.0f};    // the object's place when physics last wrote or read it
    float syncedAngle = 0.0f;
    bool movePending = false;
    bool rotatePending = false;
    Vector2 moveTarget{0.0f};
    float rotateTarget = 0.0f;  // radians
    b2Vec2 velocityBeforeMove{0.0f, 0.0f};

    float angularVelocityBeforeMove = 0.0f;
    Vector2 frozenPosition{0.0f};
    bool steered = false;  // on the world's list of bodies with a move asked for or a frozen axis
};

// The shapes a collider describes, in its object's frame, already scaled. The world keeps one
// sink and its buffers between builds, so an outline replaced every frame allocates nothing.
struct ShapeSink {
    struct Shape {
        enum class Kind { Circle, Polygon, Chain } kind = Kind::Circle;
        std::vector<Vector2> points;  // polygon corners or chain points
        Vector2 center{0.0f};
        float radius = 0.0f;
        bool loop = false;
    };

    void Clear() { count_ = 0; }
    std::span<const Shape> shapes() const { return {shapes_.data(), count_}; }

    void AddCircle(Vector2 center, float radius);
    void AddBox(Vector2 center, Vector2 size);
    // A closed path, split into convex pieces; pieces too small for the physics are left out.
    // With `last`, the path's previous split is taken again while it still fits (see
    // DecomposeConvex), and remembered there.
    void AddPath(std::span<const Vector2> path, ConvexSplit* last = nullptr);
    void AddChain(std::span<const Vector2> points, bool loop);

    // Room a collider may use while it describes its shapes (a scaled copy of a path).
    std::vector<Vector2> scratch;

private:
    Shape& Next(Shape::Kind kind);
    std::vector<Shape> shapes_;  // the first count_ are this build's; the rest keep their room
    size_t count_ = 0;
    std::vector<Vector2> kept_;
    ConvexPieces pieces_;
};

struct ColliderState {
    std::vector<b2Fixture*> fixtures;
    Transform* transform = nullptr;  // the collider's object's
    b2Body* body = nullptr;
    Ref<Rigidbody2D> bodyRef;  // empty for a static collider
    bool listed = false;       // in the world's collider list
    size_t listIndex = 0;      // place in it
    bool dirty = true;
    int layer = 0;
    Pose2D relativePose;  // object to body, when built (the world pose for a static collider)
    Vector2 scale{1.0f};
    // A static collider that changed its shape or place after it was made gets a static body of
    // its own, placed at the object: its shapes are then changed in place and a move is one
    // SetTransform, without touching the ground body's long lists of shapes and contacts.
    b2Body* ownBody = nullptr;
    int pairs = 0;  // entries in the world's touching-pair table
    // Its list of the colliders it is told to ignore (the world's ignored pairs that name it), in
    // the world's ignore lists; 0 while it ignores none. Known from the time the collider first
    // comes into the world. Each fixture carries the number and the layer (FilterOf), so the pair
    // filter reads neither the collider nor the world's pair table.
    uint32_t ignoreList = 0;
    bool ignoringKnown = false;
    bool dropListWhenRemoved = false;  // destroyed while in the world: the list goes with its shapes
    // The body found for it by walking up from its object, while no body came or went in any
    // world and no object changed its parent since (ResolveBody).
    Ref<Rigidbody2D> resolved;
    bool resolvedNone = false;
    uint64_t resolvedAtBodies = ~uint64_t(0), resolvedAtHierarchy = ~uint64_t(0);
};

struct JointState {
    b2Joint* joint = nullptr;
    bool listed = false;
    size_t listIndex = 0;  // place in the world's joint list
    bool dirty = true;
    bool broken = false;
    bool warned = false;
    Vector2 ownScale{1.0f};
    Vector2 connectedScale{1.0f};
    Ref<Rigidbody2D> builtOn;    // the own body when made
    Ref<Rigidbody2D> builtWith;  // the connected body when made; empty for the world
};

class WorldState;

struct JointBuild {
    WorldState& world;
    Rigidbody2D& own;
    Rigidbody2D* connected;  // null: the world
    b2Body* bodyA;
    b2Body* bodyB;
    bool collideConnected;
    b2Vec2 localAnchorA{0.0f, 0.0f};
    b2Vec2 localAnchorB{0.0f, 0.0f};
    b2Joint* joint = nullptr;

    b2Joint* Create(b2JointDef& def);
};

// Distance and spring joints are both one Box2D distance joint: a spring of frequency 0 is rigid,
// and a rigid one may keep only its longest length (a rope).
struct LengthTuning {
    float distance = 1.0f;
    float frequency = 0.0f;
    float dampingRatio = 0.0f;
    bool maxOnly = false;
};
// Makes the joint between the build's (already resolved) anchors; with autoDistance the distance
// becomes the anchors' distance now.
bool BuildLengthJoint(JointBuild& build, float& distance, bool autoDistance, const LengthTuning& tuning);
// Changes a made joint in place; false when there is none yet (it is then made before the step).
bool RetuneLengthJoint(JointState* state, const LengthTuning& tuning);

// Keeps the nodes of one node-based container close together: single nodes come from blocks of
// a few hundred and go back to a free list, so a table walked every step stays in few cache lines
// and costs no allocation once it has grown. Anything else (bucket arrays) comes from the heap.
class NodeBlocks {
public:
    explicit NodeBlocks(size_t nodeSize) : size_(std::max(nodeSize, sizeof(void*))) {}
    NodeBlocks(const NodeBlocks&) = delete;
    NodeBlocks& operator=(const NodeBlocks&) = delete;
    ~NodeBlocks() {
        for (void* b : blocks_) ::operator delete(b);
    }
    size_t nodeSize() const { return size_; }
    void* Take() {
        if (!free_) Grow();
        void* n = free_;
        free_ = *static_cast<void**>(n);
        return n;
    }
    void Give(void* n) {
        *static_cast<void**>(n) = free_;
        free_ = n;
    }

private:
    static constexpr size_t kPerBlock = 256;
    void Grow() {
        char* block = static_cast<char*>(::operator new(size_* kPerBlock));
        blocks_.push_back(block);
        for (size_t i = kPerBlock; i-- > 0;) Give(block + i * size_);
    }
    size_t size_;
    void* free_ = nullptr;
    std::vector<void*> blocks_;
};

template <class T>
class NodeAllocator {
public:
    using value_type = T;
    explicit NodeAllocator(NodeBlocks* blocks) : blocks_(blocks) {}
    template <class U>
    NodeAllocator(const NodeAllocator<U>& other) : blocks_(other.blocks()) {}
    T* allocate(size_t n) {
        if (n == 1 && sizeof(T) <= blocks_->nodeSize() && alignof(T) <= alignof(std::max_align_t))
            return static_cast<T*>(blocks_->Take());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (n == 1 && sizeof(T) <= blocks_->nodeSize() && alignof(T) <= alignof(std::max_align_t))
            blocks_->Give(p);
        else
            ::operator delete(p);
    }
    NodeBlocks* blocks() const { return blocks_; }
    friend bool operator==(const NodeAllocator& a, const NodeAllocator& b) { return a.blocks_ == b.blocks_; }

private:
    NodeBlocks* blocks_;
};

struct PairKey {
    uint64_t a = 0, b = 0;
    friend bool operator==(const PairKey&, const PairKey&) = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return size_t(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + (k.a << 6)));
    }
};
PairKey MakePairKey(ObjectId x, ObjectId y);

// Filter of a query: layer mask, triggers and depth.
struct QueryFilter {
    unsigned layerMask = ~0u;
    bool triggers = true;
    bool useDepth = false;
    float minDepth = 0, maxDepth = 0;
    bool Accepts(const Collider2D& collider) const;
    static QueryFilter FromMask(unsigned mask, float minDepth, float maxDepth);
    static QueryFilter From(const ContactFilter2D& filter);
};

class WorldState final : public b2ContactFilter, public b2ContactListener, public b2DestructionListener {
public:
    WorldState();
    ~WorldState() override;

    b2World& world() { return world_; }
    b2Body* ground() { return ground_; }
    float lastStep() const { return lastStep_; }
    long long stepCount() const { return steps_; }

    // Bodies.
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);
    // Puts the body's object where the body is.
    void WriteTransform(Rigidbody2D& rb);
    // Puts an object whose place is not finite back where its body is, upright.
    void PutBack(Rigidbody2D& rb);
    void MarkBodiesUnsorted() { bodiesSorted_ = false; }
    // A move was asked for or an axis frozen: the body is looked at around the next step.
    void Steer(Rigidbody2D& rb);

    // Colliders.
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void MarkDirty(Collider2D& c);
    void ForgetCollider(Collider2D& c);  // on destruction: its ignored pairs
    void RebuildNow(Collider2D& c);

    // Joints.
    void AddJoint(Joint2D& j);
    void RemoveJoint(Joint2D& j);
    void MarkDirty(Joint2D& j);
    // A joint's break force or torque changed.
    void MarkBreakLimitsChanged() { breakLimitsKnown_ = false; }
    // A body came or went, or one changed its collision detection mode.
    void MarkDetectionModesChanged() { detectionModesKnown_ = false; }

    // Layers and pairs.
    std::array<unsigned, 32>& layerMasks() { return layerMasks_; }
    void RefilterAll();
    void SetIgnore(Collider2D& a, Collider2D& b, bool ignore);
    bool IsIgnored(const Collider2D& a, const Collider2D& b) const;
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    bool IsTouchingLayers(const Collider2D& c, unsigned mask) const;

    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;

    // Brings every changed collider's shapes up to date (before a step or a sync) and, with
    // transforms, objects moved by hand.
    void PrepareShapes();
    // Before a query: the changed colliders it could report (on a layer of its mask, triggers
    // only when it reports them) get their new shapes; the others wait for the step, so an
    // outline set every frame on a layer the query skips costs it nothing.
    void PrepareShapes(const QueryFilter& filter);
    // Before a question about one collider: its own new shapes.
    void PrepareShapes(Collider2D& c);
    void SyncTransforms();
    void Step(float dt);

    // Queries.
    // The enabled fixtures whose boxes meet `box`, into `found` (emptied first).
    void QueryBox(const b2AABB& box, std::vector<b2Fixture*>& found);
    static Collider2D* ColliderOf(const b2Fixture* f);

    // b2ContactFilter
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    // b2ContactListener: keeps the touching-pair table as Box2D's contacts start and stop
    // touching, and the velocities before a new contact is solved.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // A collider was made a trigger or solid: its touching pairs end and begin again.
    void MarkTriggersChanged() { ++triggerChanges_; }
    // Keep the time-of-impact pass to the pairs in which a body asks for continuous detection.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    // b2DestructionListener
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

private:
    // Two colliders with at least one pair of shapes touching, kept from Box2D's begin and end
    // callbacks: a step costs work only for the pairs that began or ended and for those that
    // somebody listens to.
    struct Touch {
        Ref<Collider2D> a, b;
        // The touching contact when it is known: the only one, or the first in Box2D's list.
        b2Contact* contact = nullptr;
        // What the two objects listen to, as of listenEpoch (the objects' hook changes plus the
        // colliders' body changes): a pair nobody listens to costs no look at the objects.
        uint64_t listenEpoch = ~uint64_t(0);
        uint64_t order = 0;           // pairs are told in the order they began touching
        long long impactRound = -1;   // the collection round `impact` was taken in
        Vector2 impact{0.0f};         // velocity of the collider with the larger id minus the other's
        int contacts = 0;             // touching contacts (pairs of shapes) now
        int queued = -1;              // place in changed_, or -1
        int listed = -1;              // place in listened_, or -1
        long long enteredRound = -1;  // the round its enter was told in (no stay then)
        unsigned char listening = 0;
        bool reported = false;  // its enter has been made: the game sees the pair touching
        bool trigger = false;   // as told
    };
    struct BodyEntry {
        Ref<Rigidbody2D> ref;
        BodyState* state = nullptr;  // the component's, alive as long as the component is
    };
    enum class EventKind {
        CollisionEnter,
        CollisionStay,
        CollisionExit,
        TriggerEnter,
        TriggerStay,
        TriggerExit
    };
    struct Event {
        EventKind kind;
        Collision2D collision;
    };

    // The nearest body at or above the collider's object, kept in its state while nothing it
    // depends on changed.
    Rigidbody2D* ResolveBody(const Collider2D& c) const;
    Rigidbody2D* FindBodyAbove(const Collider2D& c) const;
    // Counts every body made or taken out, in any world.
    static inline uint64_t bodyChanges_ = 0;
    void BuildFixtures(Collider2D& c, Rigidbody2D* rb);
    // Changes the collider's fixtures to the sink's shapes, reusing those of the same kind; the
    // body stays the same.
    void ReshapeFixtures(Collider2D& c, const ShapeSink& sink, const Pose2D& rel);
    void DestroyFixtures(Collider2D& c);
    void DestroyOwnBody(ColliderState& s);
    // Wakes the bodies touching the collider's fixtures.
    void WakeTouching(const ColliderState& s);
    // Notes in the collider's own list that it ignores (or no longer ignores) `other`.
    void NoteIgnore(Collider2D& c, uint64_t other, bool ignore);
    uint32_t TakeIgnoreList(uint64_t id);
    void DropIgnoreList(ColliderState& s);
    // What a fixture of the collider carries for the pair filter: its layer and its ignore list.
    static b2Filter FilterOf(const ColliderState& s);
    bool TryBuild(Joint2D& j);
    void DestroyJoint(Joint2D& j);
    void SortBodies();
    void NumberBodies(size_t from);
    void NumberColliders(size_t from);
    // Makes a list's entry a hole, which the walks pass over: the one at `at` when it is the entry
    // `isIt` names, else whichever is. The holes are closed now and then, so a scene taken down
    // piece by piece costs no shift of the list per piece; returns whether they were just closed
    // (the entries left keep their order and are to be numbered again).
    static bool Listed(const BodyEntry& e) { return e.ref.get() != nullptr; }
    template <class T>
    static bool Listed(const Ref<T>& ref) {
        return ref.get() != nullptr;
    }
    template <class Entry, class IsIt>
    static bool LeaveHole(std::vector<Entry>& list, size_t at, size_t& holes, IsIt isIt) {
        if (at < list.size() && isIt(list[at]))
            list[at] = Entry{};
        else
            for (Entry& e : list)
                if (isIt(e)) e = Entry{};
        if (++holes < 64 || holes * 4 < list.size()) return false;
        std::erase_if(list, [](const Entry& e) { return !Listed(e); });
        holes = 0;
        return true;
    }
    // Sync of one moved body or collider; false when the body's object is at a place that is not
    // finite and must be put back.
    enum class SyncResult { Done, PutBack };
    SyncResult SyncBody(Rigidbody2D& rb, BodyState& s, bool putBack);
    void SyncCollider(Collider2D& c, ColliderState& s);
    bool SyncListed();
    void SyncAll();
    void BeforeStep(float dt);
    void AfterStep(Rigidbody2D* rb, BodyState& s);
    void AfterStepAndWriteBack();
    // The write of one body in the step's write-back, with the parents' poses kept.
    void WriteTransform(BodyState& s);
    // The Box2D step, its time-of-impact pass only for pairs with a continuous body.
    void StepWorld(float dt);
    // Whether a callback comes from Box2D's time-of-impact pass (the step's discrete solve is
    // over) rather than from its contact update or discrete solve.
    bool InImpactPass() const { return world_.GetProfile().solve >= 0.0f; }
    static bool IsDiscretePair(const b2Contact* contact) {
        return !contact->GetFixtureA()->GetBody()->IsBullet() &&
               !contact->GetFixtureB()->GetBody()->IsBullet();
    }
    // Switches a contact off until the step ends.
    void KeepOutOfPass(b2Contact* contact);
    // Takes the contact off the untold list; false when it was not on it.
    bool Untell(b2Contact* contact);
    void KeepPairsOutOfPass(b2Body* body);
    void CheckJointBreaks(float dt);
    void CollectContacts();
    // The pair's entry for a Box2D contact, or null (a shape without a collider, or a collider
    // against itself).
    Touch* FindTouch(b2Contact* contact, PairKey& key, Collider2D*& a, Collider2D*& b);
    void QueueTouch(Touch& touch);
    void EraseTouch(PairKey key, Touch& touch);
    // The pair's touching contact, found in its moving body's list when several touch.
    b2Contact* TouchingContact(Touch& touch);
    // The pairs somebody listens to, in the order they began touching.
    void ListListening(uint64_t epoch);
    void AddPairEvents(EventKind kind, const Touch& touch, b2Contact* contact, std::vector<Event>& out);
    // Whether either object of the pair handles the notice (kept in the pair between changes).
    bool PairListens(Touch& touch, unsigned hook);
    // ContactHooks bits of the objects that receive a collider's notices.
    static unsigned Listening(const Collider2D& c);
    Collision2D MakeCollision(Collider2D& own, Collider2D& other, b2Contact* contact, bool ownIsA) const;
    void DeliverEvents(std::vector<Event>& events);
    void DeliverJointBreaks();

    b2World world_;
    b2Body* ground_ = nullptr;
    ShapeSink sink_;  // reused by every build
    bool sinkInUse_ = false;
    float lastStep_ = 0.02f;
    long long steps_ = 0;

    std::vector<BodyEntry> bodies_;          // in write-back order; a removed body leaves a hole
    std::vector<Ref<Rigidbody2D>> steered_;  // bodies with a move asked for or a frozen axis
    size_t bodyHoles_ = 0;
    size_t colliderHoles_ = 0;
    bool bodiesSorted_ = true;
    std::vector<Ref<Collider2D>> colliders_;
    std::vector<Ref<Collider2D>> dirtyColliders_;
    std::vector<Ref<Collider2D>> rebuilding_;  // the room of the list being rebuilt, kept
    // In the order the joints were added; a removed joint leaves a hole (see RemoveJoint).
    std::vector<Ref<Joint2D>> joints_;
    size_t jointHoles_ = 0;
    struct ParentCache {
        Transform* parent = nullptr;
        Matrix4x4 localToWorld{1.0f};
        Matrix4x4 worldToLocal{1.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Quaternion inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // During a write-back: the poses of the parents written under so far, while none of them can
    // have moved. The bodies are written by depth, and those of one depth under different parents
    // (the spheres of amoebas grown side by side) come mixed, so several parents are kept.
    const ParentCache& CacheParent(Transform& parent);
    void ForgetParents() { parentCount_ = 0; }
    static constexpr size_t kParentRoom = 32;
    std::array<ParentCache, kParentRoom> parents_;
    size_t parentCount_ = 0;
    size_t lastParent_ = 0;       // the place of the one last used
    size_t nextParentPlace_ = 0;  // the place taken next when all are used
    bool jointsPending_ = false;  // a joint waits to be made or made again
    // Whether any body asks for continuous collision detection, as of the last look. Only those
    // steps run Box2D's time-of-impact pass: a discrete body is checked at its new place only.
    bool detectionModesKnown_ = false;
    bool anyContinuous_ = false;
    // In a step with the pass, a pair of which neither body asks for continuous detection is
    // left to the discrete step: its contact is switched off once the discrete solve no longer
    // needs it, and on again when the step returns.
    bool discreteLeftOut_ = false;     // the first discrete island has been solved this step
    bool solvingImpact_ = false;       // in the pass: an impact of a continuous body is being solved
    std::vector<b2Contact*> leftOut_;  // switched off for this step's pass
    // Discrete pairs that Box2D marked touching where the pass brought them to their time of
    // impact, before they were given up: their touch is told when a later contact update finds it
    // too (PreSolve), and dropped when it ends.
    std::vector<b2Contact*> untold_;
    bool scalesChanged_ = false;                 // a body's world scale changed at the last sync
    uint64_t layersSeen_ = ~uint64_t(0);         // the objects' layer change count the colliders have seen
    std::vector<Transform*> changedTransforms_;  // marked moved at this sync, unmarked at its end
    std::vector<size_t> movedBodies_, movedColliders_;  // list places, during a sync
    uint64_t bodyLinks_ = 0;                            // counts colliders joined to another body
    bool breakLimitsKnown_ = true;                      // anyBreakable_ is up to date
    bool anyBreakable_ = false;                         // a joint has a finite break force or torque

    std::array<unsigned, 32> layerMasks_;
    std::unordered_set<PairKey, PairKeyHash> ignored_;
    // Colliders named in an ignored pair before they had a list of their own: theirs is taken
    // from ignored_ when they come into the world.
    std::unordered_set<uint64_t> ignoringUnknown_;
    // Each collider's partners in ignored_, by packed id and sorted; entry 0 stays empty.
    struct IgnoreList {
        uint64_t id = 0;  // the collider's own
        std::vector<uint64_t> partners;
    };
    std::vector<IgnoreList> ignoreLists_{1};
    std::vector<uint32_t> freeIgnoreLists_;
    // Pair tables: their nodes come from blocks of their own (made before the tables, gone after).
    template <class V>
    using PairMap = std::unordered_map<PairKey, V, PairKeyHash, std::equal_to<PairKey>,
                                       NodeAllocator<std::pair<const PairKey, V>>>;
    static constexpr size_t kPairNodeRoom = 160;  // more than a table node needs
    static_assert(sizeof(std::pair<const PairKey, Touch>) + 3 * sizeof(void*) <= kPairNodeRoom);
    NodeBlocks touchNodes_{kPairNodeRoom};
    PairMap<Touch> touching_{16, PairKeyHash(), std::equal_to<PairKey>(),
                             NodeAllocator<std::pair<const PairKey, Touch>>(&touchNodes_)};
    std::vector<Touch*> changed_;  // pairs whose touching began or ended since the last round; holes are null
    std::vector<Touch*> listened_;  // pairs somebody listens to, by order; holes are null
    uint64_t listenedEpoch_ = ~uint64_t(0);
    uint64_t pairOrder_ = 0;
    uint64_t triggerChanges_ = 0, triggersSeen_ = 0;
    long long rounds_ = 0;  // contact collections so far
    std::vector<Event> events_;
    std::vector<Event> exits_;                            // a round's exits, told after its enters and stays
    std::vector<Event> delivering_;                       // the step's notices while they are delivered
    std::vector<std::vector<Ref<Component>>> receivers_;  // one list per depth of delivery
    int deliveryDepth_ = 0;
    std::vector<Ref<Joint2D>> brokenJoints_;
};

}  // namespace engine::detail
