#include "engine/input/input.h"

#include "engine/input/input_module.h"

namespace engine {

namespace {

InputModule* Module() {
    if (!Engine::HasInstance()) return nullptr;
    return Engine::Instance().GetModule<InputModule>();
}

const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

}  // namespace

int Input::touchCount() {
    auto* m = Module();
    return m ? int(m->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    auto* m = Module();
    if (!m || index < 0 || index >= int(m->touches().size())) return {};
    return m->touches()[size_t(index)];
}

std::span<const Touch> Input::touches() {
    auto* m = Module();
    if (!m) return {};
    return m->touches();
}

bool Input::GetMouseButtonDown(int button) {
    auto* m = Module();
    return m && m->mouseDown(button);
}
bool Input::GetMouseButton(int button) {
    auto* m = Module();
    return m && m->mouseHeld(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* m = Module();
    return m && m->mouseUp(button);
}
Vector2 Input::mousePosition() {
    auto* m = Module();
    return m ? m->mousePosition() : Vector2(0.0f);
}
Vector2 Input::mouseScrollDelta() {
    auto* m = Module();
    return m ? m->scrollDelta() : Vector2(0.0f);
}
bool Input::mousePresent() {
    auto* m = Module();
    return m && m->mousePresent();
}

bool Input::GetKeyDown(KeyCode key) {
    auto* m = Module();
    return m && key < KeyCode::Count && m->keyDown(key);
}
bool Input::GetKey(KeyCode key) {
    auto* m = Module();
    return m && key < KeyCode::Count && m->keyHeld(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* m = Module();
    return m && key < KeyCode::Count && m->keyUp(key);
}

const std::string& Input::inputString() {
    auto* m = Module();
    return m ? m->inputString() : EmptyString();
}

void Input::StartTextInput() {
    if (auto* m = Module()) m->StartTextInput();
}
void Input::StopTextInput() {
    if (auto* m = Module()) m->StopTextInput();
}
bool Input::textInputActive() {
    auto* m = Module();
    return m && m->textInputActive();
}

bool Input::simulateMouseWithTouches() {
    auto* m = Module();
    return m && m->simulateMouseWithTouches;
}
int Input::mouseFinger() {
    auto* m = Module();
    return m ? m->mouseFinger() : -1;
}
void Input::setSimulateMouseWithTouches(bool simulate) {
    if (auto* m = Module()) m->simulateMouseWithTouches = simulate;
}

}  // namespace engine
