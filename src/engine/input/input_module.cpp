#include "engine/input/input_module.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/sdl_input_backend.h"

namespace engine {

InputModule::InputModule() = default;
InputModule::~InputModule() {
    if (textInput_) SdlInputBackend::SetTextInput(false);
}

void InputModule::FrameBegin() {
    BeginFrameState();
    std::vector<InputEvent> events;
    events.swap(deferred_);
    PollWindow(events);
    for (auto& e : scripted_.TakeFrame()) events.push_back(std::move(e));

    // A finger, button or key changes at most once per frame, so that a press and release queued
    // together are both seen; the rest of that channel waits for the next frame, in order.
    std::set<int> waiting;
    auto channel = [](const InputEvent& e) {
        using T = InputEvent::Type;
        switch (e.type) {
            case T::TouchDown:
            case T::TouchMove:
            case T::TouchUp:
            case T::TouchCancel:
                return e.id;
            case T::MouseMove:
            case T::MouseDown:
            case T::MouseUp:
                return -1000000;
            case T::KeyDown:
            case T::KeyUp:
                return -2000000 - int(e.key);
            default:
                return -3000000;
        }
    };
    for (auto& e : events) {
        int c = channel(e);
        if (c != -3000000 && (waiting.count(c) || MustWait(e))) {
            waiting.insert(c);
            deferred_.push_back(e);
            continue;
        }
        Apply(e);
    }
}

void InputModule::BeginFrameState() {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }
    changedThisFrame_.clear();
    for (auto& b : mouse_) b.down = b.up = false;
    mouseChanged_.fill(false);
    for (auto& k : keys_) k.down = k.up = false;
    keyChanged_.fill(false);
    scrollDelta_ = Vector2(0.0f);
    inputString_.clear();
}

bool InputModule::MustWait(const InputEvent& e) const {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::TouchDown:
        case T::TouchUp:
        case T::TouchCancel:
            return std::find(changedThisFrame_.begin(), changedThisFrame_.end(), e.id) !=
                   changedThisFrame_.end();
        case T::MouseDown:
        case T::MouseUp:
            return Valid(e.id) && mouseChanged_[size_t(e.id)];
        case T::KeyDown:
        case T::KeyUp:
            return ValidKey(e.key) && keyChanged_[size_t(e.key)] && e.id == 0;
        default:
            return false;
    }
}

void InputModule::ApplyButton(ButtonState& state, bool pressed) {
    if (pressed && !state.held) {
        state.down = true;
        state.held = true;
    } else if (!pressed && state.held) {
        state.up = true;
        state.held = false;
    }
}

void InputModule::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp:
        case T::TouchCancel:
            ApplyTouch(e);
            break;
        case T::MouseMove:
            mousePosition_ = e.position;
            mousePresent_ = true;
            break;
        case T::MouseDown:
        case T::MouseUp:
            if (!Valid(e.id)) break;
            mousePosition_ = e.position;
            mousePresent_ = true;
            ApplyButton(mouse_[size_t(e.id)], e.type == T::MouseDown);
            mouseChanged_[size_t(e.id)] = true;
            break;
        case T::Scroll:
            scrollDelta_ += e.scroll;
            break;
        case T::KeyDown:
        case T::KeyUp: {
            if (!ValidKey(e.key) || e.key == KeyCode::None) break;
            auto& k = keys_[size_t(e.key)];
            // A held key's repeat (id 1) counts as another press, for deleting and moving in text.
            if (e.type == T::KeyDown && e.id == 1 && k.held) k.down = true;
            ApplyButton(k, e.type == T::KeyDown);
            keyChanged_[size_t(e.key)] = true;
            break;
        }
        case T::Text:
            if (textInput_) inputString_ += e.text;
            break;
        case T::Focus:
            if (!e.focused) {
                // Fingers and buttons held while the app loses focus never report their release.
                for (auto& t : touches_)
                    if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
                primaryFinger_ = -1;
                for (size_t i = 0; i < mouse_.size(); ++i)
                    if (mouse_[i].held) ApplyButton(mouse_[i], false);
                for (auto& k : keys_)
                    if (k.held) ApplyButton(k, false);
            }
            if (Engine::HasInstance()) Engine::Instance().NotifyApplicationFocus(e.focused);
            break;
    }
}

void InputModule::ApplyTouch(const InputEvent& e) {
    using T = InputEvent::Type;
    // Negative ids belong to the mouse's pointers in the UI, so a finger never has one.
    if (e.id < 0) {
        Log::Warning("A touch with the negative finger id " + std::to_string(e.id) + " was ignored.");
        return;
    }
    double now = Time::unscaledTime();
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    if (e.type == T::TouchDown) {
        if (it != touches_.end()) return;  // a finger goes down once
        Touch t;
        t.fingerId = e.id;
        t.position = e.position;
        t.phase = TouchPhase::Began;
        bool again = now - lastTap_.time <= double(multiTapTime) &&
                     glm::distance(lastTap_.position, e.position) <= multiTapDistance;
        t.tapCount = again ? lastTap_.count + 1 : 1;
        touches_.push_back(t);
        touchChangeTime_[e.id] = now;
        changedThisFrame_.push_back(e.id);
        if (simulateMouseWithTouches && primaryFinger_ < 0) {
            primaryFinger_ = e.id;
            mousePosition_ = e.position;
            ApplyButton(mouse_[0], true);
            mouseChanged_[0] = true;
        }
        return;
    }
    if (it == touches_.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return;
    Touch& t = *it;
    t.deltaTime = float(now - touchChangeTime_[e.id]);
    touchChangeTime_[e.id] = now;
    if (e.type == T::TouchMove) {
        t.deltaPosition += e.position - t.position;
        t.position = e.position;
        if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
        if (e.id == primaryFinger_) mousePosition_ = e.position;
        return;
    }
    t.phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
    changedThisFrame_.push_back(e.id);
    touchChangeTime_.erase(e.id);
    if (e.type == T::TouchUp) lastTap_ = {now, t.position, t.tapCount};
    if (e.id == primaryFinger_) {
        primaryFinger_ = -1;
        ApplyButton(mouse_[0], false);
        mouseChanged_[0] = true;
    }
}

void InputModule::PollWindow(std::vector<InputEvent>& out) {
    SdlInputBackend::Poll(out, windowFingers_);
}

void InputModule::StartTextInput() {
    textInput_ = true;
    SdlInputBackend::SetTextInput(true);
}

void InputModule::StopTextInput() {
    textInput_ = false;
    SdlInputBackend::SetTextInput(false);
}

}  // namespace engine
