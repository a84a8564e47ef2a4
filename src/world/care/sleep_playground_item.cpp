/*
 * Supplies the planar vector maths for the care behaviours and the list of amoebas asleep at one
 * place. The list holds handles, and the methods that add, count or pick a sleeper first drop
 * those whose amoeba is gone.
 */
#include "world/care/sleep_playground_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace CareMath {
engine::Vector3 Planar(const engine::Vector3& v) {
    return engine::Vector3(v.x, v.y, 0.0f);
}
engine::Vector3 PlanarNormalized(const engine::Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A zero or non-finite length gives the zero vector instead of a division that spreads NaN
    // into positions.
    if (!(length > 0.0f) || !std::isfinite(length)) return engine::Vector3(0.0f);
    return engine::Vector3(v.x / length, v.y / length, 0.0f);
}
float PlanarSqrDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
}  // namespace CareMath

void SleepingAmoebas::DropDestroyed() {
    std::erase_if(sleepingAmoebas, [](const engine::Ref<AmoebaMaker>& r) { return !r.get(); });
}

void SleepingAmoebas::Add(AmoebaMaker& amoeba) {
    DropDestroyed();
    // Adding the same amoeba twice leaves one entry, so the count stays right.
    for (const auto& r : sleepingAmoebas)
        if (r.get() == &amoeba) return;
    sleepingAmoebas.emplace_back(&amoeba);
}

void SleepingAmoebas::Remove(AmoebaMaker& amoeba) {
    std::erase_if(sleepingAmoebas, [&](const engine::Ref<AmoebaMaker>& r) { return r.get() == &amoeba; });
}

int SleepingAmoebas::Count() {
    DropDestroyed();
    return int(sleepingAmoebas.size());
}

// Searches once round from a random start, so a different sleeper can come up each time. If the
// given amoeba is the only one, the result is null.
AmoebaMaker* SleepingAmoebas::Other(AmoebaMaker* amoeba) {
    DropDestroyed();
    const int count = int(sleepingAmoebas.size());
    if (count == 0) return nullptr;
    const int start = engine::Random::Range(0, count);
    for (int i = 0; i < count; ++i) {
        AmoebaMaker* candidate = sleepingAmoebas[size_t((start + i) % count)].get();
        if (candidate && candidate != amoeba) return candidate;
    }
    return nullptr;
}

engine::Vector3 SleepingAmoebas::SleepPosition(const engine::Vector3& placePosition, AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    if (amoeba.numberOfSpheres() == 1 || !controller) return placePosition;
    AmoebaSphere* head = controller->head.get();
    AmoebaSphere* tail = controller->tail.get();
    if (!head || !tail) return placePosition;
    const engine::Vector3 u =
        CareMath::PlanarNormalized(head->transform().position() - tail->transform().position());
    // The point lies half a body length from the centre in the direction from tail to head. With
    // length 8 and the head to the right, it is 4 units right of the centre, so a straight body
    // would lie centred.
    return placePosition + u * (amoeba.amoebaLength() * 0.5f);
}
