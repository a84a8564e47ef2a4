// Dovora Rarezava's field on the screen: the camera fit, the ground under the whole view, the four
// walls around the marked rectangle, the swap of fields between rounds and the search for a free
// spot for an insect or a coin.

#include <algorithm>
#include <cmath>

#include "activities/minigames/insectsquasher/insect_squasher_controller.h"
#include "activities/minigames/insectsquasher/insect_squasher_field.h"
#include "activities/minigames/insectsquasher/insect_squasher_game_manager.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace InsectSquasherGame {

using engine::Vector2;
using engine::Vector3;

namespace {

// Uses the lossy scale so that parent scaling counts, and its absolute value so that a mirrored
// transform still gives a positive size. A collider 2 wide under a scale of -3 measures 6.
Vector2 WorldSize(const engine::BoxCollider2D& collider) {
    const Vector3 scale = collider.transform().lossyScale();
    return Vector2(collider.size().x * std::abs(scale.x), collider.size().y * std::abs(scale.y));
}

}  // namespace

// The rectangle is first expressed as a fraction of its parent, which then serves as viewport
// coordinates. The corners are written even when the result is false, which means that the area
// has no width or no height.
bool InsectSquasherController::RectCorners(const engine::ui::RectTransform& rect,
                                           const engine::Camera& camera, Vector3& lowerLeft,
                                           Vector3& upperRight) {
    const engine::Rect area = RectTransformCalculations::RectTransformInParent(rect, true);
    lowerLeft = camera.ViewportToWorldPoint(Vector3(area.x, area.y, 0));
    upperRight = camera.ViewportToWorldPoint(Vector3(area.x + area.width, area.y + area.height, 0));
    return area.width > 0 && area.height > 0;
}

// Hides any sprite on the collider, then multiplies the local scale by wanted size over present
// size, so the parents' share of the scale cancels out. With local scale 2, present width 4 and
// wanted width 10, the new scale is 2 * 10 / 4 = 5.
void InsectSquasherController::ScaleColliderToSize(engine::BoxCollider2D& collider, Vector2 size) {
    if (auto* sprite = collider.gameObject().GetComponent<engine::SpriteRenderer>())
        sprite->setEnabled(false);
    const Vector2 present = WorldSize(collider);
    // A collider with no extent has no ratio to scale by, so it keeps its scale and the division
    // by zero is avoided.
    if (present.x <= 0 || present.y <= 0) return;
    engine::Transform& t = collider.transform();
    const Vector3 scale = t.localScale();
    t.setLocalScale(Vector3(scale.x * size.x / present.x, scale.y * size.y / present.y, scale.z));
}

// Derives the ground, innerFieldBounds and the walls from the camera's current view, so it has to
// run again whenever the camera or the field changes. Without a camera everything stays as it was.
void InsectSquasherController::PerformLayout() {
    MiniGame::MiniGameManager* manager = gameManager();
    engine::Camera* camera = manager ? manager->camera.get() : nullptr;
    if (!camera) return;

    if (engine::BoxCollider2D* floor = ground.get()) {
        const Vector3 a = camera->ViewportToWorldPoint(Vector3(0, 0, 0));
        const Vector3 b = camera->ViewportToWorldPoint(Vector3(1, 1, 0));
        const Vector2 view(b.x - a.x, b.y - a.y);
        const Vector2 present = WorldSize(*floor);
        engine::Transform& t = floor->transform();
        if (present.x > 0 && present.y > 0) {
            const Vector3 scale = t.localScale();
            t.setLocalScale(Vector3(scale.x * view.x / present.x, scale.y * view.y / present.y, 1));
        }
        // The ground follows the camera in x and y but keeps its own z, and so its depth in the
        // scene.
        const Vector3 eye = camera->transform().position();
        t.setPosition(Vector3(eye.x, eye.y, t.position().z));
    }

    engine::ui::RectTransform* target = innerFieldTargetPosition.get();
    if (!target) return;
    Vector3 lowerLeft, upperRight;
    RectCorners(*target, *camera, lowerLeft, upperRight);
    // The corners' depth is dropped so that the bounds lie at z 0, which is also the z of the
    // random positions picked inside them.
    lowerLeft.z = upperRight.z = 0;
    innerFieldBounds = engine::Bounds::MinMax(lowerLeft, upperRight);

    const float wall = innerFieldWallSize;
    const Vector3 size = innerFieldBounds.size();
    const Vector3 centre = innerFieldBounds.center;
    struct Wall {
        engine::BoxCollider2D* collider;
        Vector2 size;
        // Which side of the area it closes: -1 or 1 along x or y.
        int x, y;
    };
    // Each wall is longer than its side by one thickness at both ends, which closes the corners.
    // For an area of 10 by 6 and a thickness of 50, the side walls are 50 by 106 and the top and
    // bottom walls 110 by 50.
    const Wall walls[] = {{leftWallCollider.get(), {wall, size.y + 2 * wall}, -1, 0},
                          {rightWallCollider.get(), {wall, size.y + 2 * wall}, 1, 0},
                          {topWallCollider.get(), {size.x + 2 * wall, wall}, 0, 1},
                          {bottomWallCollider.get(), {size.x + 2 * wall, wall}, 0, -1}};
    for (const Wall& w : walls) {
        if (!w.collider) continue;
        ScaleColliderToSize(*w.collider, w.size);
        // The half size is measured after scaling instead of taken from w.size, so the inner edge
        // meets the area even if the collider could not be resized. In the 10 by 6 example the
        // right wall's centre is 5 + 25 = 30 from the middle.
        const Vector2 half = WorldSize(*w.collider) * 0.5f;
        Vector3 at(centre.x, centre.y, 0);
        if (w.x != 0) at.x = centre.x + float(w.x) * (size.x / 2 + half.x);
        if (w.y != 0) at.y = centre.y + float(w.y) * (size.y / 2 + half.y);
        w.collider->transform().setPosition(at);
    }
    // Pushes the moved transforms to the physics world, so that overlap queries such as the one in
    // GetRandomPositionForGameItem find the walls in their new places.
    engine::Physics2D::SyncTransforms();
}

void InsectSquasherController::GameCameraChanged(engine::Camera* gameCamera) {
    MiniGameController::GameCameraChanged(gameCamera);
    if (currentLevel_)
        if (InsectSquasherField* field = currentLevel_->field.get())
            if (engine::ui::RectTransform* target = innerFieldTargetPosition.get())
                field->SetupCamera(*target);
    // Comes after SetupCamera because the layout is computed from the camera's view.
    PerformLayout();
}

// Switches fields at once, without the scaling of SwapFields. Fields are compared rather than
// levels, so one shared by several levels stays active. With no current field all are hidden and
// the layout is left alone.
void InsectSquasherController::ShowCurrentField() {
    InsectSquasherGameManager* manager = Manager();
    InsectSquasherField* current = currentLevel_ ? currentLevel_->field.get() : nullptr;
    const int levels = manager ? manager->NumberOfLevels() : 0;
    for (int n = 0; n < levels; ++n)
        if (InsectSquasherLevelInfo* level = manager->GetInsectSquasherLevelInfo(n))
            if (InsectSquasherField* field = level->field.get())
                field->gameObject().SetActive(field == current);
    if (!current) return;
    if (engine::ui::RectTransform* target = innerFieldTargetPosition.get()) current->SetupCamera(*target);
    PerformLayout();
}

void InsectSquasherController::ScaleInCurrentFieldAndStart() {
    // A swap still in progress is stopped first, otherwise both would run on and each would start
    // the countdown.
    StopScaleInCurrentField();
    swapRoutine_ = StartRoutine(SwapFields());
}

void InsectSquasherController::StopScaleInCurrentField() {
    if (swapRoutine_) StopRoutine(swapRoutine_);
    swapRoutine_ = {};
}

// Ends every level's field, waits until all have shrunk, then starts the chosen one and moves on
// to the countdown. The field is noted before the wait, so a change of currentLevel_ meanwhile
// does not alter which one is started.
engine::Routine InsectSquasherController::SwapFields() {
    engine::Ref<InsectSquasherField> noted;
    if (currentLevel_ && currentLevel_->field.get()) noted = currentLevel_->field;
    std::vector<engine::Ref<InsectSquasherField>> fields;
    if (InsectSquasherGameManager* manager = Manager())
        for (int n = 0; n < manager->NumberOfLevels(); ++n)
            if (InsectSquasherLevelInfo* level = manager->GetInsectSquasherLevelInfo(n))
                if (InsectSquasherField* field = level->field.get()) {
                    fields.emplace_back(*field);
                    field->EndField();
                }
    const auto allDone = [fields] {
        return std::all_of(fields.begin(), fields.end(), [](const engine::Ref<InsectSquasherField>& ref) {
            const InsectSquasherField* field = ref.get();
            // Missing or inactive fields count as done, so they cannot hold up the wait.
            return !field || !field->gameObject().activeSelf() || field->FinishedScalingOut();
        });
    };
    // The swap always waits a frame, so the old field has begun to shrink.
    do {
        co_await engine::NextFrame();
    } while (!allDone());
    if (InsectSquasherField* field = noted.get()) {
        field->StartField();
        if (engine::ui::RectTransform* target = innerFieldTargetPosition.get()) field->SetupCamera(*target);
    }
    PerformLayout();
    // The handle is cleared before the state changes, so a StopScaleInCurrentField reached from
    // there does not try to stop the routine that is still running.
    swapRoutine_ = {};
    StartState(GameState::CountDown);
}

// Relies on innerFieldBounds, so PerformLayout must have run first. It tries random points until
// one has nothing blocking within a radius of 1.
Vector3 InsectSquasherController::GetRandomPositionForGameItem() {
    const Vector3 centre = innerFieldBounds.center;
    const Vector3 half = innerFieldBounds.extents;
    // The mask is inverted: layers set in ignoreLayersForInsectPlacement are skipped and all
    // others block. A mask of 0 makes every layer block.
    const unsigned blocking = ~ignoreLayersForInsectPlacement;
    // The limit of 100 tries keeps a crowded field from stalling the frame. The fallback position
    // is returned without an overlap test, so callers cannot assume that it is free.
    for (int i = 0; i < 100; ++i) {
        const Vector3 at(centre.x + engine::Random::Range(-half.x, half.x),
                         centre.y + engine::Random::Range(-half.y, half.y), centre.z);
        if (!engine::Physics2D::OverlapCircle(Vector2(at.x, at.y), 1, blocking)) return at;
    }
    engine::Log::Info("Could not find random position for insect, using fallback");
    InsectSquasherField* field = currentLevel_ ? currentLevel_->field.get() : nullptr;
    return field ? field->GetFallbackPosition() : Vector3(0, 0, 0);
}

}  // namespace InsectSquasherGame
