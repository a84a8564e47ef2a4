// Explosions at destroyed items and the lasers that laser sources fire.

#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/doduvavere/doduvavere_explosion.h"
#include "activities/minigames/doduvavere/doduvavere_laser.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"

namespace DoduvavereGame {

// Works without an item: the position then falls back to the controller's own and the size to 10
// by 10. An override position wins over both. Returns null only when no waiting explosion can be
// reused and the template yields none.
DoduvavereExplosion* DoduvavereController::CreateExplosion(DoduvavereGameItem* item, int score,
                                                           std::optional<engine::Vector3> overridePos) {
    DoduvavereExplosion* explosion = nullptr;
    // Entries whose object is gone are dropped on the way to a usable one.
    while (!explosion && !inactiveExplosions.empty()) {
        explosion = inactiveExplosions.back().get();
        inactiveExplosions.pop_back();
    }
    if (!explosion) {
        engine::Transform* container = itemsContainer.get() ? itemsContainer.get() : &transform();
        engine::GameObject* made = engine::Templates::Instantiate(explosionPrefab, container);
        explosion = made ? made->GetComponent<DoduvavereExplosion>() : nullptr;
        if (!explosion) return nullptr;
    }
    explosions.emplace_back(*explosion);
    engine::Vector3 at =
        overridePos ? *overridePos : (item ? item->transform().position() : transform().position());
    at.z = 5;
    explosion->transform().setPosition(at);
    explosion->AdjustSize(item ? item->worldSize() : engine::Vector2(10, 10));
    // A reused explosion was deactivated by TransferInactiveExplosions, so it is activated before
    // it plays.
    explosion->gameObject().SetActive(true);
    explosion->Play(worldCanvas.get(), score);
    return explosion;
}

// Passing a position bypasses the random start. The result is null both when no item is made and
// when the item is not a laser.
DoduvavereLaser* DoduvavereController::CreateLaser(engine::Vector3 pos) {
    auto* laser = dynamic_cast<DoduvavereLaser*>(
        CreateItem(ItemType::Laser, 0, engine::Vector3(pos.x, pos.y, 0), engine::Quaternion(1, 0, 0, 0)));
    if (laser) laser->StartLaser();
    return laser;
}

void DoduvavereController::TransferInactiveExplosions() {
    // The index advances only past entries that stay, because erasing moves the next entry into
    // the current place.
    for (size_t i = 0; i < explosions.size();) {
        DoduvavereExplosion* explosion = explosions[i].get();
        if (!explosion) {
            explosions.erase(explosions.begin() + long(i));
            continue;
        }
        if (!explosion->IsPlaying()) {
            explosion->gameObject().SetActive(false);
            // The reference is copied to the waiting list before the erase below drops it from
            // this one.
            inactiveExplosions.push_back(explosions[i]);
            explosions.erase(explosions.begin() + long(i));
            continue;
        }
        ++i;
    }
}

}  // namespace DoduvavereGame
