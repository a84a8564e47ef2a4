// Veri vad Uveduz's view: the two game cameras that climb with the figure and wrap sideways, the
// end of a round below the view, and the scenery under the still camera.

#include <algorithm>
#include <cmath>

#include "activities/minigames/flipbobble/flip_bobble_background_item.h"
#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/flipbobble/flip_bobble_item.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"

namespace FlipBobbleGame {

using engine::Vector3;

// The controller's own view size comes from camera A, while the pickups and the scenery, pooled
// scenery included, refresh their own stored sizes. Call it after a change of a camera's rect or
// orthographic size, otherwise spawning and removal work with the old view.
void FlipBobbleController::UpdateCamDimensions() {
    if (const engine::Camera* a = bobbleCameraA.get()) {
        const engine::Vector2 size = ViewSize(*a);
        bobbleCamWidth = size.x;
        bobbleCamHeight = size.y;
    }
    for (GameItemInfo& info : foregroundItemsInfo) info.UpdateAllCamDimensions();
    for (const auto* list : {&backgroundItems, &inactiveBackgroundItems})
        for (const auto& held : *list)
            if (FlipBobbleBackgroundItem* item = held.get()) item->UpdateCamDimensions();
}

// The three cameras must cover the same part of the screen, since their pictures are laid over
// each other. The rects are copied before the sizes are measured, and the record line is set up
// last because it spans the measured width.
void FlipBobbleController::GameCameraChanged(engine::Camera* camera) {
    MiniGameController::GameCameraChanged(camera);
    if (camera)
        for (engine::Camera* other : {bobbleCameraB.get(), bobbleCameraA.get(), stillCamera.get()})
            if (other) other->rect = camera->rect;
    UpdateCamDimensions();
    SetupRecordLine();
}

// Puts the view on the figure for a new round. The zoom is copied from camera A first, so that the
// sizes measured next hold for all three cameras. Camera B starts one view width to the left,
// which is the spacing WrapCameras keeps.
void FlipBobbleController::ResetView() {
    engine::Camera* a = bobbleCameraA.get();
    engine::Camera* b = bobbleCameraB.get();
    if (!a) return;
    for (engine::Camera* other : {b, stillCamera.get()})
        if (other) other->orthographicSize = a->orthographicSize;
    UpdateCamDimensions();
    const engine::Vector2 figure = FigurePosition();
    const float depth = a->transform().position().z;
    a->transform().setPosition(Vector3(figure.x, figure.y, depth));
    if (b) b->transform().setPosition(Vector3(figure.x - bobbleCamWidth, figure.y, depth));
    camMinY = figure.y;
    nextBackgroundItemY = 0;
}

// The view aims at the higher of a lead above itself and a point above the figure, and moves
// there by a blend that does not depend on the frame rate: the part of the way left after t
// seconds is e^(-f t). While the figure is low the view creeps at a fixed speed, 3 x s / 60 units
// a second.
void FlipBobbleController::CameraFollow() {
    engine::Camera* a = bobbleCameraA.get();
    if (!a) return;
    const float frameTime = engine::Time::deltaTime();
    const float y = a->transform().position().y;
    const engine::Vector2 figure = FigurePosition();
    // Outside play both the creep and the lead above the figure are zero, so the target is the
    // higher of the view and the figure.
    const bool playing = currentState == GameState::Playing;
    const float s = playing ? cameraMinSpeed : 0;
    const float k = playing ? 0.3f : 0;
    const float lead = s / creepReferenceFrameRate;
    const float target = std::max(y + lead, figure.y + k * bobbleCamHeight);
    maxDistanceReached = std::max(maxDistanceReached, target);
    const float f = target >= y ? 3.0f : 0.3f;
    // With f = 3 and a frame of 1/60 s the blend is 1 - e^-0.05, about 0.049. Two frames of half
    // the length leave the same remainder as one whole frame.
    const float blend = 1 - std::exp(-f * frameTime);
    float newY = y + (target - y) * blend;
    // The blend 1 - e^-x is slightly less than x, so blending toward the lead alone would creep a
    // little slower at long frames. This floor holds the creep at its exact speed.
    newY = std::max(newY, y + 3 * lead * frameTime);
    newY = std::max(newY, camMinY);
    // The lower bound only ever rises, trailing the view by a fraction of its height. LateUpdate
    // also measures from it when it retires pickups.
    if (playing) camMinY = std::max(camMinY, newY - maxDownwardMovementFrac * bobbleCamHeight);
    // Only the height is written here; the sideways places belong to WrapCameras.
    for (engine::Camera* camera : {a, bobbleCameraB.get()}) {
        if (!camera) continue;
        Vector3 p = camera->transform().position();
        p.y = newY;
        camera->transform().setPosition(p);
    }
}

// The camera left behind by the figure jumps over the other one, a view width at a time, so the
// pickups keep their places on the wrapped play area. A pair a long way from the figure moves
// first by the whole view widths between them in one step, so the passes always end with the
// pair around the figure.
void FlipBobbleController::WrapCameras(float figureX) {
    engine::Camera* a = bobbleCameraA.get();
    engine::Camera* b = bobbleCameraB.get();
    // Written as a negated comparison, the width test also turns away NaN.
    if (!a || !b || !(bobbleCamWidth > 0) || !std::isfinite(figureX)) return;
    const float W = bobbleCamWidth;
    const float middle = (a->transform().position().x + b->transform().position().x) / 2;
    // For example, with W = 100, cameras at 0 and -100 and the figure at 460, the middle is -50
    // and 510 / 100 truncates to 5. Both cameras move by 500, to 500 and 400, and the passes below
    // find nothing to do.
    if (const float widths = std::trunc((figureX - middle) / W); std::abs(widths) >= 2) {
        for (engine::Camera* camera : {a, b}) {
            Vector3 p = camera->transform().position();
            p.x += widths * W;
            camera->transform().setPosition(p);
        }
    }
    // The cap ends the loop even if the positions never settle.
    constexpr int mostPasses = 64;
    int passes = 0;
    bool moved = true;
    while (moved && passes < mostPasses) {
        moved = false;
        ++passes;
        // The second pair reads the positions after the first one's move, so the two cameras do
        // not jump in answer to the same old picture.
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            const float c = self->transform().position().x;
            const float o = other->transform().position().x;
            const float d = figureX - c;
            Vector3 p = self->transform().position();
            // Only the camera on the far side may jump, and the extra 0.05 W stops it flickering
            // to and fro. With W = 100 and cameras at 0 and -100, the left one jumps to 100 once
            // the figure passes 5, and jumps back only when the figure falls below -5.
            if (d < -1.05f * W && c > o) {
                p.x = o - W;
            } else if (c < o && d > 1.05f * W) {
                p.x = o + W;
            } else {
                continue;
            }
            self->transform().setPosition(p);
            moved = true;
        }
    }
    if (passes >= 4)
        engine::Log::Info("Many attempts required for moving cameras: " + std::to_string(passes));
}

// The order matters: the cameras are placed first, then the pickups that take their place from
// them, and last the physics is told about the moved transforms.
void FlipBobbleController::LateUpdate() {
    if (!started_) return;
    UpdateUI();
    CameraFollow();
    WrapCameras(FigurePosition().x);
    for (size_t i = 0; i < backgroundItems.size();) {
        FlipBobbleBackgroundItem* item = backgroundItems[i].get();
        if (item && item->IsBelowY(-0.5f * bobbleCamHeight)) {
            InactivateBackgroundItem(item);
            // InactivateBackgroundItem has erased entry i, so the next entry now stands at i and
            // the index must stay.
            continue;
        }
        ++i;
    }
    for (GameItemInfo& info : foregroundItemsInfo) {
        info.DoPositionActiveItems();
        info.InactivateItemsBelow(camMinY - 0.5f * bobbleCamHeight);
    }
    engine::Physics2D::SyncTransforms();
}

// The figure must be more than 30 units below the view's lower edge, 20 from the edge and 10 from
// its own height. With the camera at 500 and a view 260 tall, bottom is 350 and the round ends
// below 340.
void FlipBobbleController::CheckEndOfGame() {
    const engine::Camera* a = bobbleCameraA.get();
    if (!a) return;
    const float bottom = a->transform().position().y - bobbleCamHeight / 2 - 20;
    if (FigurePosition().y + 10 < bottom) StartState(GameState::GameEnded);
}

// ---- Scenery

FlipBobbleBackgroundItem* FlipBobbleController::NewBackgroundItem(std::optional<float> overrideY) {
    FlipBobbleBackgroundItem* item = nullptr;
    // A pooled item leaves the pool before it is used, so it is never in both lists. Entries whose
    // object is gone are dropped on the way, until a live one is found or the pool is empty.
    while (!item && !inactiveBackgroundItems.empty()) {
        const int index = engine::Random::Range(0, int(inactiveBackgroundItems.size()));
        item = inactiveBackgroundItems[size_t(index)].get();
        inactiveBackgroundItems.erase(inactiveBackgroundItems.begin() + index);
    }
    if (!item && !backgroundItemPrefabs.empty()) {
        const std::string& name =
            backgroundItemPrefabs[size_t(engine::Random::Range(0, int(backgroundItemPrefabs.size())))];
        engine::GameObject* made = engine::Templates::Instantiate(name, itemsContainer.get());
        item = made ? made->GetComponent<FlipBobbleBackgroundItem>() : nullptr;
    }
    if (!item) return nullptr;
    // The item is given camera A to follow but the still camera as its own, because the scenery is
    // shown by a camera that does not climb.
    if (engine::Camera* a = bobbleCameraA.get()) item->followObject = a->transform();
    item->cam = stillCamera;
    item->Regenerate(std::nullopt, overrideY);
    backgroundItems.emplace_back(*item);
    return item;
}

// Returns false for null and for an item that is not in the active list, so a second call cannot
// put the same item into the pool twice.
bool FlipBobbleController::InactivateBackgroundItem(FlipBobbleBackgroundItem* item) {
    const auto found = std::find_if(backgroundItems.begin(), backgroundItems.end(),
                                    [item](const auto& held) { return held.get() == item; });
    if (!item || found == backgroundItems.end()) return false;
    backgroundItems.erase(found);
    item->Inactivate();
    inactiveBackgroundItems.emplace_back(*item);
    return true;
}

void FlipBobbleController::InactivateAllBackgroundItems() {
    while (!backgroundItems.empty()) {
        FlipBobbleBackgroundItem* item = backgroundItems.back().get();
        backgroundItems.pop_back();
        if (!item) continue;
        item->Inactivate();
        inactiveBackgroundItems.emplace_back(*item);
    }
}

// Fills the view from its lower to its upper edge, with heights relative to the middle. For a view
// 260 tall and steps of 50 these are -80, -30, 20, 70, 120 and 170. The steps must be positive for
// the loop to end, and it also ends when no item can be made.
void FlipBobbleController::CreateInitialBackgroundItems() {
    nextBackgroundItemY = FigurePosition().y;
    float height = -bobbleCamHeight / 2;
    do {
        height += newBackgroundItemYDiff.RandomValueInRange();
        if (!NewBackgroundItem(height)) break;
    } while (height < bobbleCamHeight / 2);
}

// At most one item is made per call. After a fast climb the threshold catches up over the
// following calls.
void FlipBobbleController::CreateBackgroundItems() {
    if (FigurePosition().y < nextBackgroundItemY) return;
    nextBackgroundItemY += newBackgroundItemYDiff.RandomValueInRange();
    NewBackgroundItem(std::nullopt);
}

}  // namespace FlipBobbleGame
