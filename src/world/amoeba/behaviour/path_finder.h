#pragma once
// The obstacle-avoiding way-point finder of a mover (an amoeba's head, an insect, a pushed item).
// It moves nothing: the mover asks for CalculatedPathPoint whenever it steers and heads there.
// The search casts a 2D ray from the origin to the target and, around each obstacle it meets,
// tries the obstacle's near corners pushed out by `padding`, a few levels deep; the first
// way-point is the best-scored candidate in clear line from the origin.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "world/amoeba/body/amoeba_object.h"

class PathFinder : public AmoebaObject {
public:
    struct PathTarget {
        engine::Vector3 target{0.0f};
        engine::Ref<engine::Collider2D> collider;
        float score = 0;
    };

    static constexpr float maxSqrDistForNewPath = 36;
    static constexpr float maxScore = 100;
    static constexpr int maxDepth = 5;
    static constexpr int maxHits = 10;
    static constexpr float increaseScoreForSameAsPrevious = 50;

    PathFinder() = default;
    PathFinder(const PathFinder& other);

    std::string pathFinderMarker;  // template name of the marker; empty: a disc drawn by code
    engine::Ref<engine::Collider2D> calculatedHitObject;
    bool useDirectPath = false;
    float padding = 10;
    float updateDuration = 1;
    unsigned colliderLayerMask = engine::Physics2D::DefaultRaycastLayers;
    bool showDebugMarkers = false;
    engine::Ref<engine::GameObject> pathMarker, targetMarker;

    engine::GameObject* OriginObject() const { return originObject_.get(); }
    void setOriginObject(engine::GameObject* origin);
    engine::Vector3 Target() const { return target_; }
    void setTarget(engine::Vector3 target);
    engine::GameObject* TargetObject() const { return targetObject_.get(); }
    void setTargetObject(engine::GameObject* target);

    // The way-point to head for now (recalculated when due).
    engine::Vector3 CalculatedPathPoint();
    bool CalculatedPathPointIsTarget() const { return calculatedPathPointIsTarget_; }
    engine::Vector3 RecalculatePath();

    void AddIgnoreTarget(engine::GameObject* obj);
    void AddIgnoreChildrenOf(engine::GameObject* obj);
    void RemoveIgnoreTarget(engine::GameObject* obj);
    void RemoveIgnoreChildrenOf(engine::GameObject* obj);

    const std::vector<PathTarget>& pathTargets() const { return pathTargets_; }
    float currentBestScore() const { return currentBestScore_; }
    // The ray casts made since the component was made (for tests and the benchmark).
    int raycastCount() const { return raycastCount_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Search(int depth, engine::Vector3 p);
    int AddPathTarget(engine::Vector3 point, engine::Collider2D* collider, float score);
    bool IsClearHit(engine::Collider2D* hit) const;
    void PrepareFilter();
    void MakeMarkers();

    bool calculatedPathPointIsTarget_ = false;
    double nextUpdate_ = -1;
    engine::Vector3 calculatedPathPoint_{0.0f};
    engine::Ref<engine::GameObject> originObject_;
    engine::Vector3 target_{0.0f};
    engine::Ref<engine::GameObject> targetObject_;
    std::vector<engine::Ref<engine::GameObject>> ignoreTargets_;
    std::vector<engine::Ref<engine::GameObject>> ignoreChildrenOf_;
    std::vector<PathTarget> pathTargets_;
    float currentBestScore_ = -1;
    engine::Vector2 origin2D_{0.0f};
    engine::Vector3 origin_{0.0f};
    engine::RaycastHit2D raycastHits_[1];
    engine::ContactFilter2D raycastContactFilter_;
    bool started_ = false;
    int raycastCount_ = 0;
};
