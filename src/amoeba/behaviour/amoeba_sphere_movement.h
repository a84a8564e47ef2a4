#pragma once
// The head movements and locomotions of an amoeba: components on the head sphere that the sphere
// starts and ends. This is the minimal form the body needs (switching on and off, elapsed time,
// an automatic end); the behaviour engine replaces the movements in place.

#include "amoeba/body/amoeba_object.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class AmoebaSphere;

class AmoebaSphereMovement : public AmoebaObject {
public:
    engine::Ref<AmoebaSphere> amoebaSphere;
    float elapsed = 0;
    float autoEndRemain = -1;

    void PreStartMovement(engine::Component*, engine::GameObject*) { autoEndRemain = -1; }
    virtual void StartMovement(engine::Component*, engine::GameObject*) {
        setEnabled(true);
        elapsed = 0;
    }
    virtual void EndMovement() { setEnabled(false); }
    virtual bool ShouldContinueUpdate();
    void SetAutoEndDuration(float duration) { autoEndRemain = duration; }

    void Awake() override;
    void Update() override;
};

#define ZINDELO_SPHERE_MOVEMENT(Name)          \
    class Name : public AmoebaSphereMovement { \
    public:                                    \
        Name() = default;                      \
        Name(const Name&) = default;           \
    };

ZINDELO_SPHERE_MOVEMENT(InchWormMovement)
ZINDELO_SPHERE_MOVEMENT(WagTailMovement)
ZINDELO_SPHERE_MOVEMENT(SniffAirMovement)
ZINDELO_SPHERE_MOVEMENT(DanceMovement)
ZINDELO_SPHERE_MOVEMENT(CuriousHeadMovement)
ZINDELO_SPHERE_MOVEMENT(HeadBobMovement)
ZINDELO_SPHERE_MOVEMENT(HeadLookAtMovement)
ZINDELO_SPHERE_MOVEMENT(AlignAxisMovement)
ZINDELO_SPHERE_MOVEMENT(SpinToAlignMovement)
ZINDELO_SPHERE_MOVEMENT(BackupMovement)
ZINDELO_SPHERE_MOVEMENT(StretchMovement)
ZINDELO_SPHERE_MOVEMENT(BreatheMovement)
ZINDELO_SPHERE_MOVEMENT(VibrateTailMovement)
ZINDELO_SPHERE_MOVEMENT(ShiftCenterMovement)
ZINDELO_SPHERE_MOVEMENT(ShakeHeadMovement)
#undef ZINDELO_SPHERE_MOVEMENT

// Petting in its minimal form: it runs for 2 to 3.5 s, a short extension leaves 0.5 s, and the
// wait-to-end state holds 1 to 1.5 s more before it ends itself.
class PetMovement : public AmoebaSphereMovement {
public:
    static constexpr float minDuration = 2, maxDuration = 3.5f, shortDuration = 0.5f;
    static constexpr float minWaitToEnd = 1, maxWaitToEnd = 1.5f;
    bool waitingToEnd = false;

    PetMovement() = default;
    PetMovement(const PetMovement&) = default;
    void StartMovement(engine::Component* script, engine::GameObject* object) override;
    void EndMovement() override;
    void ExtendDuration(bool longDuration);
    void BeginWaitToEndState();
};
