#pragma once
// The input module: at the start of each frame it gathers what happened since the last frame
// (window events through SDL when a window exists, and the scripted source) and turns it into
// this frame's touches, mouse buttons, keys and typed text that Input reports.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_event.h"
#include "engine/input/scripted_input.h"
#include "engine/input/touch.h"

namespace engine {

class InputModule final : public EngineModule {
public:
    InputModule();
    ~InputModule() override;

    int Order() const override { return -100; }
    void FrameBegin() override;

    ScriptedInput& scripted() { return scripted_; }
    // Applies one happening at once (the backends and the scripted source go through here).
    void Apply(const InputEvent& event);

    // Seconds and pixels within which a new touch counts as another tap of the last one.
    float multiTapTime = 0.5f;
    float multiTapDistance = 40.0f;
    bool simulateMouseWithTouches = true;

    // State read by Input.
    const std::vector<Touch>& touches() const { return touches_; }
    bool mouseDown(int b) const { return Valid(b) && mouse_[size_t(b)].down; }
    bool mouseHeld(int b) const { return Valid(b) && mouse_[size_t(b)].held; }
    bool mouseUp(int b) const { return Valid(b) && mouse_[size_t(b)].up; }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 scrollDelta() const { return scrollDelta_; }
    bool mousePresent() const { return mousePresent_; }
    int mouseFinger() const { return primaryFinger_; }
    bool keyDown(KeyCode k) const { return ValidKey(k) && keys_[size_t(k)].down; }
    bool keyHeld(KeyCode k) const { return ValidKey(k) && keys_[size_t(k)].held; }
    bool keyUp(KeyCode k) const { return ValidKey(k) && keys_[size_t(k)].up; }
    const std::string& inputString() const { return inputString_; }

    void StartTextInput();
    void StopTextInput();
    bool textInputActive() const { return textInput_; }

private:
    struct ButtonState {
        bool down = false, held = false, up = false;
    };
    static bool Valid(int b) { return b >= 0 && b < 3; }
    static bool ValidKey(KeyCode k) { return k >= KeyCode::None && k < KeyCode::Count; }

    void BeginFrameState();
    void ApplyTouch(const InputEvent& e);
    void ApplyButton(ButtonState& state, bool pressed);
    bool MustWait(const InputEvent& e) const;
    void PollWindow(std::vector<InputEvent>& out);

    ScriptedInput scripted_;
    std::vector<InputEvent> deferred_;  // happenings that belong to the next frame
    std::vector<Touch> touches_;
    std::vector<int> changedThisFrame_;  // fingers that began or ended in this frame
    std::array<ButtonState, 3> mouse_{};
    std::array<bool, 3> mouseChanged_{};
    std::array<ButtonState, size_t(KeyCode::Count)> keys_{};
    std::array<bool, size_t(KeyCode::Count)> keyChanged_{};
    Vector2 mousePosition_{0.0f};
    Vector2 scrollDelta_{0.0f};
    bool mousePresent_ = false;
    std::string inputString_;
    bool textInput_ = false;
    int primaryFinger_ = -1;  // the finger that drives the simulated mouse
    struct LastTap {
        double time = -1e9;
        Vector2 position{0.0f};
        int count = 0;
    } lastTap_;
    std::unordered_map<int, double> touchChangeTime_;
    std::unordered_map<int64_t, int> windowFingers_;  // SDL finger ids to small finger ids
};

}  // namespace engine
