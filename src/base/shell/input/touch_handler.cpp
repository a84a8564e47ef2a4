/*
 * Follows each finger, and off mobile the left mouse button, from touch-down to its end and
 * reports the steps to listeners. HandleTouchDown makes the record; Update then polls the input
 * and routes it through MoveNotice, UpNotice or CancelNotice, which all report through Deliver. A
 * record stays in the touches list while its finger is tracked, and taking it out with Untrack is
 * what lets an end be reported only once. Since listeners can change both lists from inside a
 * callback, the loops work on copies and look things up again.
 */
#include "base/shell/input/touch_handler.h"

#include <algorithm>
#include <string>

#include "base/shell/constants/global_ui.h"
#include "base/shell/constants/global_values.h"
#include "base/shell/input/amoeba_touch.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/collider2d.h"
#include "engine/services/services.h"

namespace {

// Left squared to save the root, so limits compared with it must be squared too: an offset of (3,
// 4) gives 25, not 5.
float SquaredDistance(engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

TouchHandler::TouchInfo::TouchInfo(int pointer, engine::Vector2 downPosition, engine::TouchPhase phase,
                                   engine::GameObject* object, TouchType type, engine::Collider2D* touched)
    : pointerID(pointer),
      touchDownPosition(downPosition),
      touchPosition(downPosition),
      touchPhase(phase),
      gameObject(object),
      collider(touched),
      touchDownTime(float(engine::Time::time())),
      touchType(type) {}

// Turns the movement limit from inches into squared pixels: at 200 dpi, 0.05 inch is 10 pixels,
// stored as 100.
void TouchHandler::Start() {
    const float threshold = engine::Screen::dpi() * longPressMovementThresholdInches;
    longPressSqrMovementThreshold_ = threshold * threshold;
    if (auto* touch = GetComponentInParent<AmoebaTouch>(true)) {
        dispatcher_ = engine::Ref<AmoebaTouch>(touch);
        touch->AddTouchHandler(*this);
    }
}

void TouchHandler::OnDestroy() {
    // The Ref gives null when no dispatcher was found or it went first, so either may be destroyed
    // before the other.
    if (auto* touch = dispatcher_.get()) touch->ForgetTouchHandler(*this);
}

void TouchHandler::HandleTouchDown(int pointerID, engine::Vector2 touchPosition,
                                   engine::Collider2D* collider) {
    // Keeps pointer IDs unique in the list, which FindTouch relies on; the first record keeps its
    // position and time.
    if (GetTouchInfo(pointerID)) {
        engine::Log::Warning("Multiple touch down events for pointer " + std::to_string(pointerID));
        return;
    }
    auto touch = std::make_shared<TouchInfo>(pointerID, touchPosition, engine::TouchPhase::Began,
                                             &gameObject(), touchType, collider);
    // Tracked before the event goes out, so that a listener can already cancel the touch from its
    // down callback.
    touches.push_back(touch);
    Deliver(Event::Down, *touch);
}

void TouchHandler::AddListener(Listener& listener) {
    if (IsRegistered(&listener)) {
        engine::Log::Warning(
            "Tried adding the same listener more than once without a call to RemoveListener.");
        return;
    }
    ListenerEntry entry;
    entry.listener = &listener;
    // Remembers whether the listener is a component: an empty Ref then means "destroyed" for a
    // component and nothing at all for other listeners.
    if (auto* component = dynamic_cast<engine::Component*>(&listener)) {
        entry.component = engine::Ref<engine::Component>(component);
        entry.isComponent = true;
    }
    listeners.push_back(entry);
}

void TouchHandler::RemoveListener(Listener& listener) {
    std::erase_if(listeners, [&](const ListenerEntry& e) { return e.listener == &listener; });
}

// Dead entries don't count, so a new listener that lands at a destroyed component's address can
// still be added.
bool TouchHandler::IsRegistered(const Listener* listener) const {
    return std::any_of(listeners.begin(), listeners.end(),
                       [&](const ListenerEntry& e) { return e.listener == listener && e.Alive(); });
}

void TouchHandler::CancelTouch(TouchInfo& touch) {
    CancelNotice(touch, touch.touchPosition);
}

void TouchHandler::CancelAllTouches() {
    // Starts from the front each time, because every cancel shortens the list and a listener may
    // cancel others meanwhile. The shared pointer keeps the record valid after it leaves the list.
    while (!touches.empty()) {
        const std::shared_ptr<TouchInfo> first = touches.front();
        CancelTouch(*first);
    }
}

TouchHandler::TouchInfo* TouchHandler::GetTouchInfo(int pointerID) {
    return FindTouch(pointerID).get();
}

std::shared_ptr<TouchHandler::TouchInfo> TouchHandler::FindTouch(int pointerID) const {
    for (const auto& touch : touches)
        if (touch->pointerID == pointerID) return touch;
    return nullptr;
}

void TouchHandler::Update() {
    const engine::Ref<TouchHandler> self(this);
    const bool mobile = engine::Services::Get().device().isMobilePlatform();
    if (!mobile) {
        if (const std::shared_ptr<TouchInfo> mouse = FindTouch(GlobalValues::mouseButtonID)) {
            const engine::Vector2 at = engine::Input::mousePosition();
            if (engine::Input::GetMouseButton(0)) MoveNotice(*mouse, at);
            if (!self) return;
            // The move may have made a listener cancel this touch or start another under the same
            // ID, so only the same record may be ended here.
            if (FindTouch(GlobalValues::mouseButtonID) == mouse) {
                if (engine::Input::GetMouseButtonUp(0))
                    UpNotice(*mouse, at);
                else if (!engine::Input::GetMouseButton(0))
                    CancelNotice(*mouse, at);
            }
        }
    }
    // Listeners may change what is tracked, so each platform touch is looked up afresh.
    const std::vector<engine::Touch> frameTouches(engine::Input::touches().begin(),
                                                  engine::Input::touches().end());
    for (const engine::Touch& platform : frameTouches) {
        if (!self) return;
        // New fingers enter through HandleTouchDown, which also knows the collider.
        if (platform.phase == engine::TouchPhase::Began) continue;
        const std::shared_ptr<TouchInfo> tracked = FindTouch(platform.fingerId);
        if (!tracked) continue;
        switch (platform.phase) {
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                MoveNotice(*tracked, platform.position);
                break;
            case engine::TouchPhase::Ended:
                UpNotice(*tracked, platform.position);
                break;
            case engine::TouchPhase::Canceled:
                CancelNotice(*tracked, platform.position);
                break;
            case engine::TouchPhase::Began:
                break;
        }
    }
}

// Runs for a resting finger too, which is how a long press can come due without movement. Straying
// past the limit once rules it out for good, even if the finger returns. For a touch begun at 2.0,
// the first call after 2.45 reports the long press and then the move.
void TouchHandler::MoveNotice(TouchInfo& touch, engine::Vector2 position) {
    touch.touchPosition = position;
    touch.touchPhase = engine::TouchPhase::Moved;
    if (SquaredDistance(touch.touchDownPosition, position) > longPressSqrMovementThreshold_)
        touch.waitingForLongPress = false;
    if (touch.waitingForLongPress && float(engine::Time::time()) - touch.touchDownTime > longPressDuration) {
        // Both flags change before delivery: one stops a second long press, the other stops
        // UpNotice from adding a tap.
        touch.hadLongPress = true;
        touch.waitingForLongPress = false;
        Deliver(Event::LongPress, touch);
        if (touch.touchPhase != engine::TouchPhase::Moved) return;  // a listener ended it
    }
    Deliver(Event::Move, touch);
}

// Matches the record's address, not its pointer ID, so a newer touch of the same finger is left
// alone. Null means it was no longer tracked.
std::shared_ptr<TouchHandler::TouchInfo> TouchHandler::Untrack(TouchInfo& touch) {
    std::shared_ptr<TouchInfo> kept;
    for (auto it = touches.begin(); it != touches.end(); ++it) {
        if (it->get() == &touch) {
            kept = *it;
            touches.erase(it);
            break;
        }
    }
    return kept;
}

void TouchHandler::UpNotice(TouchInfo& touch, engine::Vector2 position) {
    const std::shared_ptr<TouchInfo> kept = Untrack(touch);
    if (!kept) return;  // already ended or cancelled by a listener
    touch.touchPosition = position;
    touch.touchPhase = engine::TouchPhase::Ended;
    Deliver(Event::Up, touch);
    // A tap follows the up event and needs a short touch without a long press. Only the first and
    // last positions are compared, so a finger that wandered and came back still taps.
    const bool quick = float(engine::Time::time()) - touch.touchDownTime < GlobalUI::MaxTapDuration;
    const bool still =
        SquaredDistance(touch.touchDownPosition, touch.touchPosition) <= GlobalUI::MaxTapMovement2;
    if (!touch.hadLongPress && quick && still) Deliver(Event::SingleTap, touch);
}

void TouchHandler::CancelNotice(TouchInfo& touch, engine::Vector2 position) {
    const std::shared_ptr<TouchInfo> kept = Untrack(touch);
    if (!kept) return;
    touch.touchPosition = position;
    touch.touchPhase = engine::TouchPhase::Canceled;
    Deliver(Event::Cancel, touch);
}

void TouchHandler::Deliver(Event event, TouchInfo& touch) {
    // Listeners added during the delivery hear the next event; removed ones hear nothing more.
    const std::vector<ListenerEntry> snapshot = listeners;
    const engine::Ref<TouchHandler> self(this);
    for (const ListenerEntry& entry : snapshot) {
        if (!self) return;
        // Checks the live list as well as the copy, so a listener removed or destroyed by an
        // earlier one in this round is skipped.
        if (!entry.Alive() || !IsRegistered(entry.listener)) continue;
        Listener& l = *entry.listener;
        switch (event) {
            case Event::Down:
                l.HandleTouchDown(touch);
                break;
            case Event::LongPress:
                l.HandleLongPress(touch);
                break;
            case Event::Move:
                l.HandleTouchMove(touch);
                break;
            case Event::Up:
                l.HandleTouchUp(touch);
                break;
            case Event::Cancel:
                l.HandleTouchCancel(touch);
                break;
            case Event::SingleTap:
                l.HandleSingleTap(touch);
                break;
        }
    }
    std::erase_if(listeners, [](const ListenerEntry& e) { return !e.Alive(); });
}
