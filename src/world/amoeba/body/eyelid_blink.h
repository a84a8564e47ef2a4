#pragma once
// The blink of a pair of eyelids, the same for every eye that blinks: open for a while, closing,
// shut for a moment (or for as long as the eye is forced shut), opening, and open again. The eye
// keeps the cycle in its own fields (`eyelidAction` with its four actions, `eyelidActionRemain`,
// `closeAnimationDuration`, `remainClosedDuration`, `openAnimationDuration` and `forceClosed`);
// these steps move it on and say where the lids stand, and the eye draws them.

namespace eyelid_blink {

// Where the lids stand after a step: while they close or open, `t` is the part of the way done (1
// on arrival) and `closing` the way; otherwise they rest as they were.
struct Lids {
    bool moving = false;
    float t = 0;
    bool closing = false;
};

// A lid's height a part `t` of the way from its open to its closed height, or back.
inline float Height(float open, float closed, float t, bool closing) {
    return closing ? open + t * (closed - open) : closed + t * (open - closed);
}

// One frame of `dt` seconds. Lids that finish opening stay open for `openFor()` seconds; open
// lids whose time is up begin to close only when `mayClose`.
template <class Eye, class OpenFor>
Lids Step(Eye& eye, float dt, bool mayClose, OpenFor openFor) {
    using Action = decltype(eye.eyelidAction);
    switch (eye.eyelidAction) {
        case Action::closing:
            eye.eyelidActionRemain -= dt;
            if (eye.eyelidActionRemain <= 0) {
                eye.eyelidAction = Action::remainClosed;
                eye.eyelidActionRemain = eye.remainClosedDuration;
                return {true, 1, true};
            }
            return {true, 1 - eye.eyelidActionRemain / eye.closeAnimationDuration, true};
        case Action::remainClosed:
            eye.eyelidActionRemain -= dt;
            if (eye.eyelidActionRemain <= 0 && !eye.forceClosed) {
                eye.eyelidAction = Action::opening;
                eye.eyelidActionRemain = eye.openAnimationDuration;
            }
            return {};
        case Action::opening:
            eye.eyelidActionRemain -= dt;
            if (eye.eyelidActionRemain <= 0) {
                eye.eyelidAction = Action::open;
                eye.eyelidActionRemain = openFor();
                return {true, 1, false};
            }
            return {true, 1 - eye.eyelidActionRemain / eye.openAnimationDuration, false};
        case Action::open:
            eye.eyelidActionRemain -= dt;
            if (eye.eyelidActionRemain <= 0 && mayClose) {
                eye.eyelidAction = Action::closing;
                eye.eyelidActionRemain = eye.closeAnimationDuration;
            }
            return {};
    }
    return {};
}

// Forced shut, the lids close from where they are: at once from open, back the same part of the
// way they had opened.
template <class Eye>
void CloseNow(Eye& eye) {
    using Action = decltype(eye.eyelidAction);
    if (eye.eyelidAction == Action::open) {
        eye.eyelidAction = Action::closing;
        eye.eyelidActionRemain = eye.closeAnimationDuration;
    } else if (eye.eyelidAction == Action::opening) {
        eye.eyelidAction = Action::closing;
        eye.eyelidActionRemain =
            eye.closeAnimationDuration * (1 - eye.eyelidActionRemain / eye.openAnimationDuration);
    }
}

}  // namespace eyelid_blink
