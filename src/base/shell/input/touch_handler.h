#pragma once
// Per-object touch tracker. The scene's dispatcher (AmoebaTouch) hands it the touch-downs that
// land on its object's colliders; from then on it follows each finger by itself every frame and
// turns its course into listener events: down, move, long press, up, cancel and single tap.
// Off mobile platforms the left mouse button is one more finger (GlobalValues::mouseButtonID).
//
// Touch records are shared, so a listener may keep one while its finger is down; listeners may
// add or remove listeners, or cancel touches, while an event is being delivered.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/touch.h"
#include "engine/physics/collider2d.h"

class AmoebaTouch;

class TouchHandler : public engine::Component {
public:
    enum class TouchType { Amoeba = 0, PlaygroundItem = 1 };

    // One tracked finger.
    class TouchInfo {
    public:
        TouchInfo(int pointerID, engine::Vector2 touchDownPosition, engine::TouchPhase touchPhase,
                  engine::GameObject* gameObject, TouchType touchType, engine::Collider2D* collider);

        int pointerID = 0;
        engine::Vector2 touchDownPosition{0.0f};  // screen pixels
        engine::Vector2 touchPosition{0.0f};
        engine::TouchPhase touchPhase = engine::TouchPhase::Began;
        engine::Ref<engine::GameObject> gameObject;  // the handler's own object
        engine::Ref<engine::Collider2D> collider;    // the collider that was touched
        float touchDownTime = 0.0f;                  // scaled game time
        TouchType touchType = TouchType::Amoeba;
        bool hadLongPress = false;
        bool waitingForLongPress = true;
    };

    // Whatever wants to hear about this handler's touches. The handler reads neither result.
    class Listener {
    public:
        virtual bool HandleTouchDown(TouchInfo& touch) = 0;
        virtual bool HandleLongPress(TouchInfo& touch) = 0;
        virtual void HandleTouchMove(TouchInfo& touch) = 0;
        virtual void HandleTouchUp(TouchInfo& touch) = 0;
        virtual void HandleTouchCancel(TouchInfo& touch) = 0;
        virtual void HandleSingleTap(TouchInfo& touch) = 0;
        virtual void HandleDoubleTap(TouchInfo& touch) = 0;

    protected:
        ~Listener() = default;
    };

    static constexpr float longPressMovementThresholdInches = 0.05f;
    static constexpr float longPressDuration = 0.45f;

    TouchType touchType = TouchType::Amoeba;

    // From the dispatcher (or a part that hands over a finger that is already down).
    void HandleTouchDown(int pointerID, engine::Vector2 touchPosition, engine::Collider2D* collider);

    // A listener that is a scene component is dropped by itself once it is destroyed; any other
    // listener must remove itself before it goes.
    void AddListener(Listener& listener);
    void RemoveListener(Listener& listener);

    void CancelTouch(TouchInfo& touch);
    void CancelAllTouches();
    bool HasTouches() const { return !touches.empty(); }
    const std::vector<std::shared_ptr<TouchInfo>>& trackedTouches() const { return touches; }
    float longPressSqrMovementThreshold() const { return longPressSqrMovementThreshold_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct ListenerEntry {
        Listener* listener = nullptr;
        engine::Ref<engine::Component> component;  // set when the listener is a component
        bool isComponent = false;
        bool Alive() const { return !isComponent || component.get() != nullptr; }
    };
    enum class Event { Down, LongPress, Move, Up, Cancel, SingleTap };

    TouchInfo* GetTouchInfo(int pointerID);
    std::shared_ptr<TouchInfo> FindTouch(int pointerID) const;
    void MoveNotice(TouchInfo& touch, engine::Vector2 position);
    void UpNotice(TouchInfo& touch, engine::Vector2 position);
    void CancelNotice(TouchInfo& touch, engine::Vector2 position);
    // Takes the touch out of the tracked list; the returned record lives on for the notice.
    std::shared_ptr<TouchInfo> Untrack(TouchInfo& touch);
    void Deliver(Event event, TouchInfo& touch);
    bool IsRegistered(const Listener* listener) const;

    std::vector<std::shared_ptr<TouchInfo>> touches;
    std::vector<ListenerEntry> listeners;
    float longPressSqrMovementThreshold_ = 0.0f;
    engine::Ref<AmoebaTouch> dispatcher_;
};
