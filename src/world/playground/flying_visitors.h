#pragma once
// The visitors that the enclosure's daily events bring: the alien ship with its gift, the
// butterfly and the two stray birds (the hummingbird and the bloppo bird).
//
// The alien ship is the wildlife's (an activity); the scheduler reaches it through
// VisitingAlienShip below, and its template keeps the name given here.
//
// Minimal form, until the wildlife lands: each of the other visitors flies once across the
// enclosure from a random side and switches itself off on the far side; the butterfly wavers on
// its way. The wildlife work replaces these in place with their own flying and landing.

#include "base/records/alien_settings.h"
#include "engine/core/transform.h"
#include "world/playground/flying_playground_item.h"

// A visitor that crosses the enclosure once each time its object is switched on.
class FlyThroughVisitor : public FlyingPlaygroundItem {
public:
    FlyThroughVisitor() = default;
    FlyThroughVisitor(const FlyThroughVisitor&) = default;

    // Template settings: the time of one crossing, how far beyond the enclosure's centre the
    // crossing starts and ends, and the height of the waver (0: a straight line).
    float visitDuration = 12.0f;
    float crossingHalfWidth = 140.0f;
    float waverHeight = 0.0f;
    float waverPeriod = 2.0f;

    bool IsRunning() const { return running; }
    // The part of the crossing done, 0 to 1.
    float Progress() const { return visitDuration > 0 ? visitElapsed / visitDuration : 1.0f; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Half-way across (once per crossing).
    virtual void ReachedMiddle() {}
    void BeginCrossing();

    bool running = false;
    bool passedMiddle = false;
    float visitElapsed = 0;
    float direction = 1.0f;
    float crossingHeight = 0;
};

class ButterflyItem : public FlyThroughVisitor {
public:
    static constexpr const char* TemplateName = "visitor_butterfly";
    ButterflyItem() {
        visitDuration = 20.0f;
        waverHeight = 12.0f;
    }
};

class HummingBirdItem : public FlyThroughVisitor {
public:
    static constexpr const char* TemplateName = "visitor_hummingbird";
    HummingBirdItem() { visitDuration = 8.0f; }
};

// The stray bloppo bird on its way through (the nest's own bird is the wildlife's GeneralBirdItem).
class StrayBloppoBirdItem : public FlyThroughVisitor {
public:
    static constexpr const char* TemplateName = "visitor_bloppobird";
    StrayBloppoBirdItem() { visitDuration = 10.0f; }
};

// The visiting alien ship as the enclosure's daily event drives it: award parameters for the
// visit, then the visit itself. The wildlife's ship implements it and registers the template.
class VisitingAlienShip : public FlyingPlaygroundItem {
public:
    static constexpr const char* TemplateName = "visitor_alienship";
    using AlienParameters = ::AlienParameters;

    VisitingAlienShip() = default;
    VisitingAlienShip(const VisitingAlienShip&) = default;

    // Takes the award values of a valid set; none or an invalid one falls back to the ship's own.
    virtual void LoadParameters(const AlienParameters* parms) = 0;
    // Starts a visit.
    virtual void RestartAlien() = 0;
    virtual bool IsRunning() const = 0;
};

namespace FlyingVisitors {
// The three visitor templates of the butterfly and the birds (each only when its name is still
// free).
void RegisterTemplates();
}  // namespace FlyingVisitors
