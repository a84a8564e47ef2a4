#pragma once
// The stray bird that lives at a bird nest.
//
// Minimal form, until the wildlife lands: the bird sits on its nest, flies off for a few seconds
// when the nest is tapped and comes back, and leaves for good (removing itself) when told to. The
// wildlife work replaces it in place with the flying, landing and insect chasing.

#include "engine/core/object.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/care/bird_nest_item.h"
#include "world/care/nest_bird.h"

class GeneralBirdItem : public AmoebaObject, public NestBird {
public:
    static constexpr const char* TemplateName = "bird_general";
    enum class BirdState { Sitting, FlyingOff, Returning, Exiting };

    GeneralBirdItem() = default;
    GeneralBirdItem(const GeneralBirdItem&) = default;

    engine::Ref<BirdNestItem> birdNest;
    BirdState state = BirdState::Returning;
    float flyOffDuration = 3;
    float flySpeed = 20;
    float stateRemain = 0;

    bool IsSittingOnNest() const { return state == BirdState::Sitting; }

    void SetBirdNest(BirdNestItem* nest) override { birdNest = engine::Ref<BirdNestItem>(nest); }
    void NestTapped() override;
    void StartExitAndDie() override;
    void Update() override;

    // The bird's template: a sprite drawn from the art folder when it is there.
    static void RegisterTemplate();
};
