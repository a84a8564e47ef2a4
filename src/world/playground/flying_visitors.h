#pragma once
// The visitors that the enclosure's daily events bring: the alien ship with its gift, the
// butterfly and the two stray birds (the hummingbird and the bloppo bird).
//
// Minimal form, until the wildlife lands: each visitor flies once across the enclosure from a
// random side and switches itself off on the far side; the butterfly wavers on its way; the
// alien ship gives one gift of coins half-way across. The wildlife work replaces these in place
// with their own flying, landing and gifts.

#include <cstdint>
#include <memory>
#include <string>

#include "base/records/alien_settings.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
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

class AlienShipItem : public FlyThroughVisitor {
public:
    static constexpr const char* TemplateName = "visitor_alienship";
    using AlienParameters = ::AlienParameters;

    AlienShipItem() { visitDuration = 16.0f; }

    // The built-in award values, used without a valid parameter set.
    static AlienParameters DefaultParameters();

    AlienParameters parameters = DefaultParameters();
    // The coins of the last gift (0 before the first).
    int64_t giftCoins = 0;
    std::shared_ptr<engine::Sprite> giftSprite;

    // Takes the six award values of a valid set; none or an invalid one gives the built-in values.
    void LoadParameters(const AlienParameters* parms);
    // Starts one visit: it enters from a random side and leaves on the other, giving one gift.
    void RestartAlien();
    std::shared_ptr<engine::Sprite> GetGiftSprite() const { return giftSprite; }
    std::string GetGiftString() const;
    int visitsStarted() const { return visitsStarted_; }

    // The ship tells the playground it is there (the hints about its visit and gift ask).
    void OnEnable() override;

protected:
    void ReachedMiddle() override;

private:
    int visitsStarted_ = 0;
};

namespace FlyingVisitors {
// The four visitor templates (each only when its name is still free).
void RegisterTemplates();
}  // namespace FlyingVisitors
