/*
 * Ties the aquarium's fish and snail to the life cycle of a board item. Awake finds the creature
 * on the same game object, Regenerate prepares it for another appearance and leaves it paused, and
 * Update releases it once the controller reports a suitable state. Every override runs the base
 * item's step first, and an item without its creature skips the creature's part.
 */
#include "activities/minigames/doduvavere/doduvavere_animal_items.h"

#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider2d.h"

namespace DoduvavereGame {

namespace {

// The list must hold at least one entry, so callers test empty() first.
template <class T>
const T& Draw(const std::vector<T>& list) {
    return list[size_t(engine::Random::Range(0, int(list.size())))];
}

}  // namespace

// ---- Fish

void DoduvavereFishItem::Awake() {
    DoduvavereGameItem::Awake();
    // Items can be copied together with this reference, so it is cleared and looked up again: a
    // copy must drive its own fish, not its source's.
    petFish = engine::Ref<PetFish>();
    if (auto* fish = gameObject().GetComponent<PetFish>()) petFish = *fish;
}

void DoduvavereFishItem::Update() {
    DoduvavereGameItem::Update();
    if (PetFish* fish = petFish.get())
        if (DoduvavereController* controller = gameController.get(); controller && controller->IsPlaying())
            fish->pauseLocomotion = false;
}

void DoduvavereFishItem::Regenerate() {
    DoduvavereGameItem::Regenerate();
    PetFish* fish = petFish.get();
    if (!fish) return;
    if (DoduvavereController* controller = gameController.get())
        if (engine::BoxCollider2D* board = controller->groundBoxCollider()) {
            fish->swimmableCollider = *board;
            fish->CalculateSwimTargetBox();
        }
    // The fish holds still through the countdown; Update releases it once play begins.
    fish->pauseLocomotion = true;
    if (!fishSkins.empty()) fish->setSkinSprite(Draw(fishSkins));
    if (!bodyColors.empty()) fish->setBodyColor(Draw(bodyColors));
    if (!pupilColors.empty()) fish->setPupilColor(Draw(pupilColors));
}

// ---- Snail

void DoduvavereSnailItem::Awake() {
    DoduvavereGameItem::Awake();
    snailItem = engine::Ref<SnailItem>();
    if (auto* snail = gameObject().GetComponent<SnailItem>()) snailItem = *snail;
}

void DoduvavereSnailItem::Start() {
    DoduvavereGameItem::Start();
    if (SnailItem* snail = snailItem.get()) snail->SetupForPlayground();
}

void DoduvavereSnailItem::Update() {
    DoduvavereGameItem::Update();
    // Unlike the fish, the snail also crawls during the tutorial.
    if (SnailItem* snail = snailItem.get())
        if (DoduvavereController* controller = gameController.get();
            controller && (controller->IsPlaying() || controller->IsTutorial()))
            snail->pauseLocomotion = false;
}

void DoduvavereSnailItem::Regenerate() {
    DoduvavereGameItem::Regenerate();
    SnailItem* snail = snailItem.get();
    if (!snail) return;
    if (DoduvavereController* controller = gameController.get())
        if (engine::BoxCollider2D* board = controller->groundBoxCollider()) {
            const engine::Bounds2D box = board->bounds();
            const engine::Vector2 centre = box.center();
            const float r = engine::Random::Range(1.0f, 3.0f);
            // The target lies one to three board heights below the centre, so it is beyond the
            // lower edge. With a board 10 high centred on y = 0, the edge is at -5 and the target
            // between -10 and -30.
            snail->constantTargetPosition =
                engine::Vector3(centre.x, centre.y - box.size().y * r, board->transform().position().z);
        }
    snail->Regenerate();
    snail->pauseLocomotion = true;
}

}  // namespace DoduvavereGame
