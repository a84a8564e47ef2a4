#pragma once
// The visitors that the enclosure's daily events bring: the alien ship with its gift, the
// butterfly and the two stray birds (the hummingbird and the bloppo bird).
//
// The visitors are the wildlife's (an activity); the scheduler reaches them as flying items by the
// template names given here, and the alien ship through VisitingAlienShip below.

#include "base/records/alien_settings.h"
#include "world/playground/flying_playground_item.h"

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
inline constexpr const char* butterflyTemplate = "visitor_butterfly";
inline constexpr const char* bloppoBirdTemplate = "visitor_bloppobird";
inline constexpr const char* hummingBirdTemplate = "visitor_hummingbird";
}  // namespace FlyingVisitors
