#pragma once
// The bowl of a toilet: who sits on it (one seat, reserved, taken and released once the amoeba's
// tail is clear of the rim), which poo floats in its water, which poo on its rim is pushed out
// (never across the sector around the bowl's up direction), poo the player drags over it, and the
// flush: for 5.2 s every poo in the water circles the drain, shrinks, slides through and is
// removed as a collected poo. Each poo the bowl handles sits in one of four lists; the small
// records are reused from free lists.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "world/amoeba/body/amoeba_object.h"

class AmoebaMaker;
class PooItem;
class ToiletItem;

class ToiletMainBowl : public AmoebaObject {
public:
    struct DraggingPoo {
        engine::Ref<PooItem> poo;
        engine::Ref<engine::SpringJoint2D> joint;
        ToiletMainBowl* bowl = nullptr;
    };
    struct ContainedPoo {
        engine::Ref<PooItem> poo;
        engine::Ref<engine::DistanceJoint2D> joint;
        float initialFlushDistance = 0;
        float initialFlushFrac = 0, curFlushFrac = 0;
        float initialScale = 1;
        float initialZ = 0;
        bool movingThroughDrain = false;
        float flushFracSpeed = 0;
        engine::Vector3 localRestingPosition{0.0f};
        ToiletMainBowl* bowl = nullptr;
    };
    using DraggingList = std::vector<std::unique_ptr<DraggingPoo>>;
    using ContainedList = std::vector<std::unique_ptr<ContainedPoo>>;

    ToiletMainBowl() = default;
    // A copy takes the template parts and settings; the poo records stay with the original.
    ToiletMainBowl(const ToiletMainBowl& other)
        : AmoebaObject(other),
          circleCollider(other.circleCollider),
          body(other.body),
          seat(other.seat),
          flushDrain(other.flushDrain),
          drainCollider(other.drainCollider),
          dropAudio(other.dropAudio),
          toilet(other.toilet),
          defaultCollisionLayer(other.defaultCollisionLayer) {}

    // Template parts.
    engine::Ref<engine::CircleCollider2D> circleCollider;
    engine::Ref<engine::Rigidbody2D> body;
    engine::Ref<engine::Transform> seat;
    engine::Ref<engine::Transform> flushDrain;
    engine::Ref<engine::CircleCollider2D> drainCollider;
    std::shared_ptr<engine::AudioClip> dropAudio;
    engine::Ref<ToiletItem> toilet;

    // Seat.
    engine::Ref<AmoebaMaker> sittingAmoeba;
    bool resetSittingAmoebaWhenReady = false;
    int collisionLayer = -1;
    int defaultCollisionLayer = 0;
    int DefaultCollisionLayer() const { return defaultCollisionLayer; }
    void setDefaultCollisionLayer(int layer) { defaultCollisionLayer = layer; }

    // Poo.
    DraggingList draggingPoo, unusedDraggingPoo;
    ContainedList containedPoo, excludePoo, flushingPoo, unusedContainedPoo;
    std::vector<ContainedPoo*> removeFlushingPoo;

    static constexpr float flushDuration = 5.2f;
    static constexpr float flushFracSpeed = 0.5f;
    static constexpr float lateFlushFracSpeed = 5;
    static constexpr float flushTranslationSpeed = 15;
    static constexpr float throughDrainSpeed = 25;
    static constexpr float maxFlushFracToGoThroughDrain = 0.1f;
    static constexpr float distFracToStartMovingThroughDrain = 0.7f;
    static constexpr float avoidAngle = 60;
    static constexpr float pooMoveForce = 10;
    static constexpr float retainRestingPositionForce = 3;
    bool flushing = false;
    float flushElapsed = 0;
    engine::Vector3 leftAvoidVector{0.0f}, rightAvoidVector{0.0f};

    float BowlRadius() const;
    float PooRadius(PooItem& poo) const;
    bool PooShouldBeInside(PooItem& poo) const;

    // ---- Poo in the bowl
    void AddPoo(PooItem& poo);
    void AddContainedPoo(PooItem& poo);
    void AddDraggingPoo(PooItem& poo);
    void AddExcludePoo(PooItem& poo);
    void AddFlushingPoo(std::unique_ptr<ContainedPoo> record);
    void AddFlushingPoo(PooItem& poo);
    void RemoveContainedPoo(PooItem& poo);
    void RemoveFlushingPoo(PooItem& poo);
    void RemoveDraggingPoo(PooItem& poo);
    void RemoveExcludePoo(PooItem& poo);
    void PooRemovedFromPlayground(PooItem& poo);
    void ClearAllPoo();
    void StartFlush();
    void StopFlush() { flushing = false; }
    int NumberOfPoos() const { return int(containedPoo.size() + flushingPoo.size()); }
    bool IsFlushing() const { return flushing; }
    void UpdateAllCollisionLayers();
    engine::Vector3 GetProjectedPointOnBowlCircle(engine::Vector3 position, float radius) const;
    bool DoExcludePoo(PooItem& poo, bool immediate);
    bool IsContained(const PooItem& poo) const { return Find(containedPoo, poo) != nullptr; }
    bool IsExcluded(const PooItem& poo) const { return Find(excludePoo, poo) != nullptr; }
    bool IsFlushingPoo(const PooItem& poo) const { return Find(flushingPoo, poo) != nullptr; }
    bool IsDraggingPoo(const PooItem& poo) const;

    // ---- Seat
    bool CanSitOnBowl(AmoebaMaker& amoeba) const;
    bool SitAmoeba(AmoebaMaker& amoeba);
    bool RegisterForFutureSitting(AmoebaMaker& amoeba);
    void UnsitAmoeba(AmoebaMaker& amoeba);
    void UnsitCurrentAmoebaWhenReady(AmoebaMaker& amoeba);
    bool IsSittingAmoeba(const AmoebaMaker& amoeba) const;
    bool IsOutsideOfBowl(AmoebaMaker& amoeba) const;
    // Edit mode and play mode both start from an empty, free bowl.
    void ResetBowl();
    void CheckPendingRelease();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    // The rim may be only touched (a trigger): the same rule.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    static ContainedPoo* Find(const ContainedList& list, const PooItem& poo);
    std::unique_ptr<ContainedPoo> Take(ContainedList& list, const PooItem& poo);
    std::unique_ptr<ContainedPoo> NewContainedRecord(PooItem& poo, bool withJoint);
    void DropContainedRecord(std::unique_ptr<ContainedPoo> record);
    void DropDraggingRecord(std::unique_ptr<DraggingPoo> record);
    int CurrentLayer() const { return collisionLayer >= 0 ? collisionLayer : defaultCollisionLayer; }
    void FlushStep(float dt);
    void Touched(engine::GameObject* other);
};
