/*
 * Turns new finger presses, and off mobile platforms the press of mouse button 0, into
 * HandleTouchDown calls. Update gathers the presses, StartTap tries the cameras in list order,
 * TryCamera finds colliders at the pressed point and TouchedCollider looks for a handler on the
 * collider or its parents. With no live handler registered, no press is tried at all. A handler's
 * reaction may destroy or disable this component, so Update checks that it is still there and
 * running after each tap.
 */
#include "base/shell/input/amoeba_touch.h"

#include <algorithm>
#include <limits>

#include "base/shell/constants/global_tags.h"
#include "base/shell/constants/global_values.h"
#include "base/shell/input/in_store_display_gate.h"
#include "base/shell/input/touch_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "engine/ui/event_system.h"

namespace {

bool InMask(unsigned mask, int layer) {
    // The range test keeps the shift defined, as shifting by a negative number or by 32 is not.
    // With mask 0x300, layer 9 is in and layer 10 is not.
    return layer >= 0 && layer < 32 && (mask & (1u << unsigned(layer))) != 0;
}

bool OverUI(engine::Vector2 screenPosition) {
    return engine::ui::EventSystem::current().IsPointerOverUI(screenPosition);
}

}  // namespace

// The additional cameras go in first, so for A and B the order becomes main, A, B with AtStart and
// A, B, main with AtEnd. The main camera is remembered even when it is not listed, because
// TryCamera compares against it.
void AmoebaTouch::Awake() {
    for (const auto& camera : additionalCameras)
        if (auto* c = camera.get()) AddCameraAtEnd(*c);
    mainCamera_ = engine::Ref<engine::Camera>(engine::Camera::main());
    if (auto* main = mainCamera_.get()) {
        if (addMainCameraInList == MainCameraLocation::AtStart)
            AddCameraAtStart(*main);
        else if (addMainCameraInList == MainCameraLocation::AtEnd)
            AddCameraAtEnd(*main);
    }
}

void AmoebaTouch::PruneHandlers() {
    std::erase_if(touchHandlers, [](const engine::Ref<TouchHandler>& h) { return !h; });
}

// Counts live handles only, since destroyed handlers stay in the list until the next prune.
int AmoebaTouch::touchHandlerCount() const {
    return int(std::count_if(touchHandlers.begin(), touchHandlers.end(),
                             [](const engine::Ref<TouchHandler>& h) { return bool(h); }));
}

void AmoebaTouch::AddTouchHandler(TouchHandler& handler) {
    PruneHandlers();
    const engine::Ref<TouchHandler> ref(handler);
    if (std::find(touchHandlers.begin(), touchHandlers.end(), ref) != touchHandlers.end()) {
        engine::Log::Warning("Attempted to add duplicate of touch handler: " + handler.name());
        return;
    }
    touchHandlers.push_back(ref);
}

void AmoebaTouch::RemoveTouchHandler(TouchHandler& handler) {
    const engine::Ref<TouchHandler> ref(handler);
    // Cancelling comes before the registration check, so an unregistered handler also loses its
    // touches.
    handler.CancelAllTouches();
    if (std::find(touchHandlers.begin(), touchHandlers.end(), ref) == touchHandlers.end()) {
        engine::Log::Warning(
            "Attempted to remove a touch handler that has not been registered with AddTouchHandler: " +
            handler.name());
        return;
    }
    std::erase(touchHandlers, ref);
}

// Unlike RemoveTouchHandler, this cancels no touches and gives no warning when the handler is not
// listed.
void AmoebaTouch::ForgetTouchHandler(TouchHandler& handler) {
    std::erase(touchHandlers, engine::Ref<TouchHandler>(handler));
}

void AmoebaTouch::CancelAllTouches() {
    // Listeners may add or drop handlers while they hear of the cancel.
    const std::vector<engine::Ref<TouchHandler>> snapshot = touchHandlers;
    for (const auto& handler : snapshot)
        if (auto* h = handler.get()) h->CancelAllTouches();
}

void AmoebaTouch::OnDisable() {
    CancelAllTouches();
}

void AmoebaTouch::OnDestroy() {
    CancelAllTouches();
}

// A camera that is already listed keeps its place; it is not moved to the front.
void AmoebaTouch::AddCameraAtStart(engine::Camera& camera) {
    const engine::Ref<engine::Camera> ref(camera);
    if (std::find(cameras.begin(), cameras.end(), ref) == cameras.end()) cameras.insert(cameras.begin(), ref);
}

void AmoebaTouch::AddCameraAtEnd(engine::Camera& camera) {
    const engine::Ref<engine::Camera> ref(camera);
    if (std::find(cameras.begin(), cameras.end(), ref) == cameras.end()) cameras.push_back(ref);
}

void AmoebaTouch::RemoveCamera(engine::Camera& camera) {
    engine::Log::Info("REMOVING: " + camera.name());
    std::erase(cameras, engine::Ref<engine::Camera>(camera));
}

// The entry lasts until Update next clears the list, whether or not a press was tested against it.
void AmoebaTouch::IgnoreTouchDownNextFrame(int pointerId, float ignoreBelowZ) {
    ignoreTouches.push_back({pointerId, ignoreBelowZ});
}

bool AmoebaTouch::StillRunning() const {
    return isActiveAndEnabled() && gameObject().activeInHierarchy();
}

void AmoebaTouch::Update() {
    PruneHandlers();
    if (!touchHandlers.empty() && InStoreDisplayGate::AbsentOrInPlayMode()) {
        const engine::Ref<AmoebaTouch> self(this);
        const std::vector<engine::Touch> frameTouches(engine::Input::touches().begin(),
                                                      engine::Input::touches().end());
        const bool mobile = engine::Services::Get().device().isMobilePlatform();
        // Off mobile platforms the finger that moves the mouse is the mouse: its press starts one
        // tap, the mouse's below, as the view and the touch handlers follow the mouse there.
        const bool mouseByFinger =
            !mobile && engine::Input::simulateMouseWithTouches() && engine::Input::GetMouseButtonDown(0);
        for (const engine::Touch& touch : frameTouches) {
            if (touch.phase != engine::TouchPhase::Began) continue;
            if (mouseByFinger && touch.position == engine::Input::mousePosition()) continue;
            if (!(filterOutTouchesOverUI && OverUI(touch.position))) StartTap(touch.fingerId, touch.position);
            // Once the component is gone no member may be touched, not even to clear
            // ignoreTouches. If it was merely disabled, the loop breaks instead and the list is
            // still cleared.
            if (!self) return;
            if (!StillRunning()) break;
        }
        if (self && !mobile && StillRunning() && engine::Input::GetMouseButtonDown(0)) {
            const engine::Vector2 mouse = engine::Input::mousePosition();
            if (filterOutTouchesOverUI && OverUI(mouse)) {
                // This return skips the clearing at the end, so the entries are dropped here or
                // they would last into another frame.
                ignoreTouches.clear();
                return;
            }
            StartTap(GlobalValues::mouseButtonID, mouse);
            if (!self) return;
        }
    }
    ignoreTouches.clear();
}

void AmoebaTouch::StartTap(int fingerId, engine::Vector2 screenPosition) {
    PruneHandlers();
    if (touchHandlers.empty()) return;
    const std::vector<engine::Ref<engine::Camera>> list = cameras;
    for (const auto& camera : list) {
        auto* c = camera.get();
        // A camera whose colliders lead to no handler does not end the search; the next camera
        // gets its turn.
        if (c && TryCamera(*c, fingerId, screenPosition)) return;
    }
}

bool AmoebaTouch::TryCamera(engine::Camera& camera, int fingerId, engine::Vector2 screenPosition) {
    const engine::Vector3 world = camera.ScreenToWorldPoint(engine::Vector3(screenPosition, 0.0f));
    const engine::Vector2 point(world.x, world.y);
    const bool isMain = &camera == mainCamera_.get();
    const bool closest = isMain ? calculateClosestToTouch : additionalCamerasCalculateClosestToTouch;
    // In this mode only the one collider OverlapPoint returns gets a chance. If it has no handler
    // the camera fails, even when another collider lies at the same point.
    if (!closest)
        return TouchedCollider(engine::Physics2D::OverlapPoint(point, touchLayerMask), fingerId,
                               screenPosition);

    std::vector<engine::Collider2D*> found = engine::Physics2D::OverlapPointAll(point, touchLayerMask);
    // The cut happens before any ranking, so a collider past the limit cannot win, however close
    // it is.
    if (found.size() > size_t(maxTouchTestColliders)) found.resize(size_t(maxTouchTestColliders));
    if (found.empty()) return false;
    if (found.size() == 1) return TouchedCollider(found.front(), fingerId, screenPosition);

    // Handlers may destroy colliders while a candidate is tried, so candidates are handles here.
    std::vector<engine::Ref<engine::Collider2D>> candidates(found.begin(), found.end());
    // Each round takes the best remaining candidate and drops it if it refuses the tap, so with
    // three colliders and no handler on the best one, the second best is tried. Dead handles are
    // erased before collidersList is rebuilt, which keeps the index returned by PickBestCandidate
    // valid in both lists.
    while (!candidates.empty()) {
        collidersList.clear();
        std::erase_if(candidates, [](const engine::Ref<engine::Collider2D>& c) { return !c; });
        for (const auto& c : candidates) collidersList.push_back(c.get());
        if (collidersList.empty()) break;
        const int best = PickBestCandidate(point);
        engine::Collider2D* chosen = collidersList[size_t(best)];
        collidersList.clear();
        if (TouchedCollider(chosen, fingerId, screenPosition)) return true;
        candidates.erase(candidates.begin() + best);
    }
    return false;
}

// Low-preference colliders lose to others whatever the distance: a low one at squared distance 1
// gives way to an ordinary one at 25. The result is an index into collidersList, and -1 comes back
// only for an empty list, which TryCamera rules out first.
int AmoebaTouch::PickBestCandidate(engine::Vector2 worldPoint) const {
    int best = -1;
    bool bestLow = true;
    bool bestPreferred = false;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < collidersList.size(); ++i) {
        const engine::Collider2D& c = *collidersList[i];
        const engine::GameObject& object = c.gameObject();
        const bool low = object.CompareTag(GlobalTags::PlaygroundItemLowTouch) ||
                         InMask(lowerPreferenceLayersForClosestTouch, object.layer());
        const bool preferred = InMask(preferentialLayersForClosestTouch, object.layer());
        const engine::Vector2 d = c.bounds().center() - worldPoint;
        // The distance runs to the centre of the bounds, not to the outline, and stays squared
        // because it is only compared.
        const float distance = d.x * d.x + d.y * d.y;
        bool replace;
        if (low && !bestLow)
            replace = false;
        else if (!low && bestLow)
            replace = true;
        else if (!preferred && bestPreferred)
            replace = false;
        else
            replace = distance < bestDistance;
        // The first candidate is taken even if its distance is infinite or not a number, so a list
        // with entries yields a valid index.
        if (best < 0) replace = true;
        if (replace) {
            best = int(i);
            bestLow = low;
            bestPreferred = preferred;
            bestDistance = distance;
        }
    }
    return best;
}

bool AmoebaTouch::TouchedCollider(engine::Collider2D* collider, int fingerId,
                                  engine::Vector2 screenPosition) {
    if (!collider) return false;
    const float depth = collider->transform().position().z;
    // A collider at or beyond an entry's z is refused: with 2, depths 2 and 5 are turned down and
    // depth 1 goes on. Returning false lets the caller try the next collider or camera.
    for (const IgnoreTouch& ignore : ignoreTouches)
        if (ignore.ignoreBelowZ <= depth) return false;
    auto* handler = collider->GetComponentInParent<TouchHandler>();
    if (!handler) return false;
    handler->HandleTouchDown(fingerId, screenPosition, collider);
    // True means a handler was called, whatever it did with the touch, and it ends the search for
    // this press.
    return true;
}
