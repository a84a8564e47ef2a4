#pragma once
// What a bird nest asks of the bird that lives at it. The birds belong to the wildlife (a higher
// layer); their templates carry a component that implements this, and the nest finds it on the
// bird it creates.

class BirdNestItem;

class NestBird {
public:
    virtual ~NestBird() = default;
    // The nest the bird belongs to (null: none); the bird reads its position and Radius.
    virtual void SetBirdNest(BirdNestItem* nest) = 0;
    // A bird on its nest takes off; otherwise it heads for the nest.
    virtual void NestTapped() = 0;
    // The bird flies out of the enclosure and is removed.
    virtual void StartExitAndDie() = 0;
};
