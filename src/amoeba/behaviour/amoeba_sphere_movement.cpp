#include "amoeba/behaviour/amoeba_sphere_movement.h"

#include <algorithm>

#include "amoeba/body/amoeba_controller.h"
#include "amoeba/body/amoeba_maker.h"
#include "amoeba/body/amoeba_sphere.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

void AmoebaSphereMovement::EndAllSphereMovements(AmoebaSphere* exclude) {
    AmoebaSphere* start = amoebaSphere.get();
    if (!start) return;
    AmoebaMaker* maker = amoebaMaker();
    const int limit = maker ? std::max(maker->numberOfSpheres(), 1) : 64;
    AmoebaSphere* sphere = start;
    for (int step = 0; step < limit; ++step) {
        if (sphere != exclude) sphere->EndMoveTo(false);
        sphere = sphere->nextBodySphere.get();
        if (sphere == start) return;
        if (!sphere) break;
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::Log::Error("The body ring of an amoeba is broken; a movement stopped walking it.");
    }
}

bool AmoebaSphereMovement::ShouldContinueUpdate() {
    AmoebaController* controller = amoebaController();
    return enabled() && !(controller && controller->paused);
}

void AmoebaSphereMovement::Awake() {
    amoebaSphere = GetComponent<AmoebaSphere>();
}

void AmoebaSphereMovement::Update() {
    elapsed += engine::Time::deltaTime();
    if (autoEndRemain < 0) return;
    autoEndRemain -= engine::Time::deltaTime();
    if (autoEndRemain >= 0) return;
    if (AmoebaSphere* sphere = amoebaSphere.get()) sphere->EndLocalMovement(*this);
}
