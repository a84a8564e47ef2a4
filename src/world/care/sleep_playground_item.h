#pragma once
// A place an amoeba can sleep on: the amoeba nest and the egg nest. Each place keeps its own list
// of sleepers (never saved); being a sleeper is separate from the item's in-use marks, which the
// sleep behaviour holds for its whole session.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

class AmoebaMaker;
class PlaygroundItem;

class SleepPlaygroundItem {
public:
    virtual ~SleepPlaygroundItem() = default;

    // The radius of the place's main circle collider in world units.
    virtual float Radius() = 0;
    virtual bool CanSleepOnNest() = 0;
    virtual void RemoveSleeping(AmoebaMaker& amoeba) = 0;
    virtual void AddSleeping(AmoebaMaker& amoeba) = 0;
    virtual PlaygroundItem* playgroundItem() = 0;
    // Where the head sphere goes so that the body's middle lies on the centre.
    virtual engine::Vector3 GetSleepPosition(AmoebaMaker& amoeba) = 0;
    virtual int NumSleeping() = 0;
    // A sleeper other than `amoeba`, from a random start; null when there is none.
    virtual AmoebaMaker* GetOtherSleepingAmoeba(AmoebaMaker* amoeba) = 0;
};

// The list of sleepers and the two answers both places share.
class SleepingAmoebas {
public:
    std::vector<engine::Ref<AmoebaMaker>> sleepingAmoebas;

    void Add(AmoebaMaker& amoeba);
    void Remove(AmoebaMaker& amoeba);
    int Count();
    AmoebaMaker* Other(AmoebaMaker* amoeba);
    // The place's position plus half a body length along the tail-to-head axis; the place itself
    // for a single-sphere amoeba (or one whose axis has no length).
    static engine::Vector3 SleepPosition(const engine::Vector3& placePosition, AmoebaMaker& amoeba);

private:
    void DropDestroyed();
};

// Planar helpers of the care items: a zero vector normalises to zero.
namespace CareMath {
engine::Vector3 Planar(const engine::Vector3& v);
engine::Vector3 PlanarNormalized(const engine::Vector3& v);
float PlanarSqrDistance(const engine::Vector3& a, const engine::Vector3& b);
}  // namespace CareMath
