/*
 * Steers an origin object around obstacles by choosing one point to head for: the target itself,
 * or a padded corner of a collider in the way. Callers set an origin and a target, then read
 * CalculatedPathPoint, which searches again when the stored answer is stale. RecalculatePath
 * resets the candidates, lets Search cast rays and record scored points, then takes the best
 * scored one nearest the target. Search and AddPathTarget work on the origin, target, list and
 * best score that RecalculatePath prepares, so they must run inside it.
 */
#include "world/amoeba/behaviour/path_finder.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/engine.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/scene/amoeba_master.h"

namespace {
float SqrDistance2D(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
float SqrDistance3D(engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// A soft-edged white disc, tinted by the marker's colour.
const std::shared_ptr<engine::Sprite>& DiscSprite() {
    static std::shared_ptr<engine::Sprite> sprite = [] {
        constexpr int size = 32;
        auto texture = engine::Texture2D::Create(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = (float(x) + 0.5f) / size * 2 - 1, dy = (float(y) + 0.5f) / size * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // The edge fades over about one pixel: alpha is 1 up to r = 15/16, 0.5 at r =
                // 31/32 and 0 from r = 1 outwards.
                const float alpha = std::clamp((1.0f - r) * size / 2, 0.0f, 1.0f);
                texture->SetPixel(x, y, engine::Color{1, 1, 1, alpha});
            }
        texture->Apply(false);
        return engine::Sprite::Create(texture, engine::Rect(0, 0, size, size), {0.5f, 0.5f}, float(size));
    }();
    return sprite;
}
}  // namespace

// Copies the settings only. Origin, target, ignore lists and markers stay with the source, so a
// copy needs its own; sharing the marker handles would let one finder's OnDestroy remove the
// other's markers.
PathFinder::PathFinder(const PathFinder& other)
    : AmoebaObject(other),
      pathFinderMarker(other.pathFinderMarker),
      useDirectPath(other.useDirectPath),
      padding(other.padding),
      updateDuration(other.updateDuration),
      colliderLayerMask(other.colliderLayerMask),
      showDebugMarkers(other.showDebugMarkers) {}

void PathFinder::Awake() {
    pathTargets_.reserve(16);
    // The obstacle mask holds from the first search, also one made in the frame the component
    // was added, so an amoeba's own body never blocks it.
    PrepareFilter();
}

void PathFinder::PrepareFilter() {
    AmoebaController* controller = gameObject().GetComponentInParent<AmoebaController>(true);
    AmoebaMaster* master = amoebaMaster();
    if (controller && master && master->uniqueAmoebaLayers) {
        // Bits are only ever cleared here, so running this again from Start is harmless and also
        // picks up layers set on the controller since Awake. Layer 8, for example, clears 0x100; a
        // layer outside 0..31 is skipped because the shift would be undefined.
        for (int layer : {controller->bodyLayer, controller->skeletalLayer})
            if (layer >= 0 && layer < 32) colliderLayerMask &= ~(1u << unsigned(layer));
        colliderLayerMask &= ~unsigned(controller->playgroundItemNotSelfLayersMask);
    }
    raycastContactFilter_ = engine::ContactFilter2D();
    raycastContactFilter_.useTriggers = false;
    raycastContactFilter_.SetLayerMask(colliderLayerMask);
}

void PathFinder::Start() {
    started_ = true;
    PrepareFilter();
    if (showDebugMarkers) MakeMarkers();
}

void PathFinder::OnDestroy() {
    if (engine::GameObject* marker = pathMarker.get()) engine::Destroy(*marker);
    if (engine::GameObject* marker = targetMarker.get()) engine::Destroy(*marker);
}

void PathFinder::MakeMarkers() {
    engine::Color body{1, 1, 1, 1};
    if (AmoebaMaker* maker = gameObject().GetComponentInParent<AmoebaMaker>(true))
        if (maker->genetics) body = engine::Color(maker->genetics->geneticsRawValues.bodyColor);
    const engine::Color dim{body.r * 0.7f, body.g * 0.7f, body.b * 0.7f, body.a * 0.7f};
    auto make = [&](const char* name, engine::Color color) -> engine::GameObject* {
        engine::GameObject* marker = nullptr;
        if (!pathFinderMarker.empty()) marker = engine::Templates::Instantiate(pathFinderMarker);
        if (!marker) {
            marker = &engine::GameObject::Create(name);
            marker->AddComponent<engine::SpriteRenderer>().sprite = DiscSprite();
            marker->transform().setLocalScale(engine::Vector3(2.0f));
        }
        if (auto* renderer = marker->GetComponent<engine::SpriteRenderer>()) renderer->color = color;
        return marker;
    };
    pathMarker = make("Path Marker", dim);
    targetMarker = make("Target Marker", body);
}

void PathFinder::setOriginObject(engine::GameObject* origin) {
    // A next update of -1 is already past, so the next read searches at once instead of waiting
    // out updateDuration.
    if (origin != originObject_.get()) nextUpdate_ = -1;
    originObject_ = origin;
}

void PathFinder::setTarget(engine::Vector3 target) {
    // Shifts of up to 0.1 units in the plane (0.01 squared) keep the current schedule, so a
    // jittering target does not force a search on each call. Leaving a target object always forces
    // one.
    if (SqrDistance2D(target, target_) > 0.01f || targetObject_.get()) nextUpdate_ = -1;
    target_ = target;
    targetObject_.reset();
}

void PathFinder::setTargetObject(engine::GameObject* target) {
    if (target != targetObject_.get()) nextUpdate_ = -1;
    targetObject_ = target;
}

// Adding the same object twice keeps one entry. The ignore lists do not reset the schedule, so a
// change counts from the next search.
void PathFinder::AddIgnoreTarget(engine::GameObject* obj) {
    for (const auto& e : ignoreTargets_)
        if (e.get() == obj) return;
    ignoreTargets_.emplace_back(obj);
}
void PathFinder::AddIgnoreChildrenOf(engine::GameObject* obj) {
    for (const auto& e : ignoreChildrenOf_)
        if (e.get() == obj) return;
    ignoreChildrenOf_.emplace_back(obj);
}
void PathFinder::RemoveIgnoreTarget(engine::GameObject* obj) {
    std::erase_if(ignoreTargets_, [&](const auto& e) { return e.get() == obj; });
}
void PathFinder::RemoveIgnoreChildrenOf(engine::GameObject* obj) {
    std::erase_if(ignoreChildrenOf_, [&](const auto& e) { return e.get() == obj; });
}

engine::Vector3 PathFinder::CalculatedPathPoint() {
    if (useDirectPath) {
        if (engine::GameObject* t = targetObject_.get()) return t->transform().position();
        return target_;
    }
    // A negative updateDuration turns off searching on read; the stored point then changes only
    // when RecalculatePath is called directly.
    if (updateDuration >= 0) {
        engine::GameObject* origin = originObject_.get();
        if (!origin) {
            // Nothing to search from: head straight for the target.
            if (engine::GameObject* t = targetObject_.get()) return t->transform().position();
            return target_;
        }
        // Besides the timer, coming close to the stored point triggers a search, so the origin
        // gets its next corner without stopping at the one it has reached.
        if (engine::Time::time() >= nextUpdate_ ||
            SqrDistance2D(origin->transform().position(), calculatedPathPoint_) < maxSqrDistForNewPath)
            RecalculatePath();
    }
    return calculatedPathPoint_;
}

engine::Vector3 PathFinder::RecalculatePath() {
    nextUpdate_ = engine::Time::time() + static_cast<double>(updateDuration);
    if (engine::GameObject* t = targetObject_.get()) target_ = t->transform().position();
    // Has to be reset with the list: a best score left from an earlier search could exceed all new
    // scores and reject every candidate.
    currentBestScore_ = -1;
    pathTargets_.clear();
    engine::GameObject* origin = originObject_.get();
    if (!origin) {
        calculatedPathPoint_ = target_;
        calculatedHitObject.reset();
        calculatedPathPointIsTarget_ = true;
        return calculatedPathPoint_;
    }
    origin_ = origin->transform().position();
    origin2D_ = engine::Vector2(origin_.x, origin_.y);

    Search(0, target_);

    const PathTarget* chosen = nullptr;
    float chosenDistance = 0;
    for (const PathTarget& candidate : pathTargets_) {
        // The best score is final only after the whole search, so weaker records are filtered out
        // here. Among equals the one nearest the target wins, and the first found wins a tie.
        if (candidate.score < currentBestScore_) continue;
        const float d = SqrDistance3D(candidate.target, target_);
        if (!chosen || d < chosenDistance) {
            chosen = &candidate;
            chosenDistance = d;
        }
    }
    if (chosen) {
        calculatedPathPoint_ = chosen->target;
        calculatedHitObject = chosen->collider.get();
    } else {
        calculatedPathPoint_ = target_;
        calculatedHitObject.reset();
    }
    if (engine::GameObject* marker = pathMarker.get()) marker->transform().setPosition(calculatedPathPoint_);
    if (engine::GameObject* marker = targetMarker.get()) marker->transform().setPosition(target_);
    calculatedPathPointIsTarget_ = SqrDistance3D(calculatedPathPoint_, target_) < 0.01f;
    return calculatedPathPoint_;
}

// Tells whether a hit leaves the way open: no hit, the target object itself, an ignored object, or
// a direct child of an ignored parent. Deeper descendants still block.
bool PathFinder::IsClearHit(engine::Collider2D* hit) const {
    if (!hit) return true;
    engine::GameObject* object = &hit->gameObject();
    if (object == targetObject_.get()) return true;
    for (const auto& e : ignoreTargets_)
        if (e.get() == object) return true;
    if (!ignoreChildrenOf_.empty())
        if (engine::Transform* parent = object->transform().parent())
            for (const auto& e : ignoreChildrenOf_)
                if (e.get() == &parent->gameObject()) return true;
    return false;
}

void PathFinder::Search(int depth, engine::Vector3 p) {
    // Both limits stop the recursion, but the list can grow past maxHits, since the corner loop
    // below records a detour before this check runs.
    if (depth > maxDepth - 1 || int(pathTargets_.size()) > maxHits - 1) return;
    const engine::Vector2 v(p.x - origin2D_.x, p.y - origin2D_.y);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // With the origin on the point there is no direction to cast in, and dividing by the length
    // would fail. At depth 0 nothing is recorded, so RecalculatePath falls back to the target.
    if (!(length > 0)) return;
    raycastHits_[0] = engine::RaycastHit2D();
    ++raycastCount_;
    const int hits = engine::Physics2D::Raycast(origin2D_, v / length, raycastContactFilter_,
                                                std::span<engine::RaycastHit2D>(raycastHits_, 1), length);
    engine::Collider2D* h = hits > 0 ? raycastHits_[0].collider() : nullptr;
    if (IsClearHit(h)) {
        // Rays start at the origin, so a clear point can be reached in a straight line. Each level
        // of detour costs one point: depth 0 scores maxScore, depth 2 scores maxScore - 2.
        AddPathTarget(p, h, maxScore - float(depth));
        return;
    }
    // A collider that already gave detours is not expanded again, which keeps two obstacles from
    // sending the search back and forth.
    for (const PathTarget& existing : pathTargets_)
        if (existing.collider.get() == h) return;

    const engine::Bounds2D bounds = h->bounds();
    const engine::Vector2 size = bounds.size();
    const float z = p.z;
    const engine::Vector3 c[4] = {
        engine::Vector3(bounds.min.x, bounds.min.y, z),
        engine::Vector3(bounds.min.x + size.x, bounds.min.y, z),
        engine::Vector3(bounds.min.x, bounds.min.y + size.y, z),
        engine::Vector3(bounds.min.x + size.x, bounds.min.y + size.y, z),
    };
    float q[4];
    for (int i = 0; i < 4; ++i) q[i] = SqrDistance3D(c[i], origin_);
    // The farthest corner is left out, as it usually lies behind the box. From (0,0), a box from
    // (4,-1) to (6,3) has squared distances 17, 37, 25 and 45, so corner 3 is dropped.
    int farthest;
    if (q[0] >= q[1] && q[0] >= q[2] && q[0] >= q[3])
        farthest = 0;
    else if (q[1] >= q[2] && q[1] >= q[3])
        farthest = 1;
    else if (q[2] >= q[3])
        farthest = 2;
    else
        farthest = 3;
    const engine::Vector2 center = bounds.center();
    for (int i = 0; i < 4; ++i) {
        if (i == farthest || !(q[i] > 0)) continue;
        const engine::Vector2 out(c[i].x - center.x, c[i].y - center.y);
        const float outLength = std::sqrt(out.x * out.x + out.y * out.y);
        engine::Vector3 detour = c[i];
        if (outLength > 0) {
            // Pushes the corner away from the box centre. With the centre at (0,0), corner (3,4)
            // and padding 5, the detour is (6,8).
            detour.x += out.x / outLength * padding;
            detour.y += out.y / outLength * padding;
        }
        // Recorded before its own ray is cast, as a fallback with the low score of its depth. If
        // the ray proves clear, Search records the point again with the higher score.
        AddPathTarget(detour, h, float(depth));
        Search(depth + 1, detour);
    }
}

int PathFinder::AddPathTarget(engine::Vector3 point, engine::Collider2D* collider, float score) {
    // A point within 0.1 units of the target in the plane gets a bonus, which favours the target
    // over a corner.
    if (SqrDistance2D(point, target_) < 0.01f) score += increaseScoreForSameAsPrevious;
    currentBestScore_ = std::max(currentBestScore_, score);
    PathTarget record;
    record.target = point;
    record.collider = collider;
    record.score = score;
    pathTargets_.push_back(record);
    return int(pathTargets_.size()) - 1;
}
