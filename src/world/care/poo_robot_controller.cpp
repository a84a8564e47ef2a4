/*
 * Holds three cooperating parts: a camera follow that goes through an optional table of functions,
 * sliders that spring back to zero, and the controller that remembers which robot is steered.
 * Handing a robot to setCurrentRobot shows the controller and starts the follow; handing it null
 * ends the follow and hides the controller. While a robot is steered, each frame adds to an idle
 * clock that slider input resets and that finally releases the robot. No forces are applied here:
 * the slider values are only offered for reading.
 */
#include "world/care/poo_robot_controller.h"

#include <glm/glm.hpp>

#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "world/care/poo_robot_item.h"

using engine::Vector2;
namespace ui = engine::ui;

// ---- Follow

void PooRobotFollow::Start(engine::Component& from, engine::Transform& follow, const std::string& name,
                           const engine::Color& color) {
    // A filled table entry takes over completely and the record below stays untouched, so
    // followed_ and paused_ mean something only while the entries are empty.
    if (startFollowing) {
        startFollowing(from, follow, name, color);
        return;
    }
    followed_ = &follow;
    paused_ = false;
}

void PooRobotFollow::End(engine::Component& from, engine::Transform& follow) {
    if (endFollowing) {
        endFollowing(from, follow);
        return;
    }
    // Ending the follow of an object that is not the followed one leaves the current follow alone.
    if (followed_.get() == &follow) followed_.reset();
}

void PooRobotFollow::Pause(engine::Component& from, bool pause, engine::Transform& follow) {
    if (pauseFollowing) {
        pauseFollowing(from, pause, follow);
        return;
    }
    if (followed_.get() == &follow) paused_ = pause;
}

bool PooRobotFollow::IsFollowing(engine::Component& from, engine::Transform& follow) {
    if (isFollowing) return isFollowing(from, follow);
    return followed_.get() == &follow;
}

// Table and record are static, so without this call they would outlive the scene that filled them.
void PooRobotFollow::Reset() {
    startFollowing = nullptr;
    endFollowing = nullptr;
    pauseFollowing = nullptr;
    isFollowing = nullptr;
    playgroundCanvas = nullptr;
    followed_.reset();
    paused_ = false;
}

// ---- Slider

void PooRobotSlider::Awake() {
    ui::Slider::Awake();
    rectTransform = &ui::RectTransform::Of(gameObject());
}

void PooRobotSlider::Start() {
    ui::Slider::Start();
    Layout();
}

void PooRobotSlider::Update() {
    ui::Slider::Update();
    RestStep(engine::Time::deltaTime());
}

void PooRobotSlider::RestStep(float deltaTime) {
    if (pressed) return;
    const float v = value();
    // Each frame removes a share of what is left: at speed 10 a 0.02 s frame takes 0.2, so 1
    // becomes 0.8, then 0.64. The clamp makes a frame of 0.1 s or longer land on zero instead of
    // swinging past it.
    if (v != 0) setValue(glm::mix(v, 0.0f, std::clamp(deltaTime * sliderToRestSpeed, 0.0f, 1.0f)));
}

void PooRobotSlider::OnEnable() {
    ui::Slider::OnEnable();
    pressed = false;
    setValue(0);
}

void PooRobotSlider::OnDisable() {
    ui::Slider::OnDisable();
    // If hiding the slider cuts a drag short, a leftover press would stop RestStep from working
    // and count as user input.
    pressed = false;
    setValue(0);
}

void PooRobotSlider::OnApplicationFocus(bool) {
    // Gaining and losing focus both drop the press; a drag that is still going on sets it again in
    // OnDrag.
    pressed = false;
}

void PooRobotSlider::OnRectTransformDimensionsChange() {
    ui::Slider::OnRectTransformDimensionsChange();
    Layout();
}

void PooRobotSlider::OnBeginDrag(ui::PointerEventData& data) {
    ui::Slider::OnBeginDrag(data);
    pressed = true;
}

void PooRobotSlider::OnDrag(ui::PointerEventData& data) {
    ui::Slider::OnDrag(data);
    pressed = true;
}

void PooRobotSlider::OnEndDrag(ui::PointerEventData& data) {
    ui::Slider::OnEndDrag(data);
    pressed = false;
}

void PooRobotSlider::Layout() {
    ui::RectTransform* own = rectTransform.get();
    if (!own) return;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const engine::Rect r = own->rect();
    const float T = vertical ? r.width : r.height;
    // (along, across) in the slider's own axes.
    auto sized = [vertical](float along, float across) {
        return vertical ? Vector2(across, along) : Vector2(along, across);
    };
    if (ui::RectTransform* handle = handleRect.get()) handle->setSizeDelta(sized(T, 0));
    // A size delta is added to the span between the anchors, so on a stretched area the negative
    // value shortens it: a thickness of 80 takes 40 off the travel.
    if (ui::RectTransform* area = handleSliderArea.get()) area->setSizeDelta(sized(-T / 2, 0));
    if (ui::RectTransform* groove = sliderGroove.get())
        groove->setSizeDelta(sized(-T / 2, sliderGrooveFrac * T));
    if (ui::RectTransform* mark = zeroMark.get())
        mark->setSizeDelta(sized(sliderGrooveFrac * T * zeroMarkWidthFrac, -(1 - zeroMarkSpanFrac) * T));
}

// ---- Controller

void PooRobotController::setCurrentRobot(PooRobotItem* robot) {
    PooRobotItem* previous = currentRobot_.get();
    if (robot != previous) inactivityCancelElapsed = 0;
    // Runs before currentRobot_ is overwritten, while the old robot is still known. A direct
    // change from one robot to another skips this and leaves the replacement to Start.
    if (!robot && previous) PooRobotFollow::End(*this, previous->transform());
    currentRobot_ = robot;
    const bool active = robot != nullptr;
    if (gameObject().activeSelf() != active) gameObject().SetActive(active);
    if (active && gameObject().activeInHierarchy())
        PooRobotFollow::Start(*this, robot->transform(), followName, followingColor);
}

bool PooRobotController::HasUserInput() const {
    const PooRobotSlider* throttle = throttleSlider.get();
    const PooRobotSlider* turn = turnSlider.get();
    return (throttle && throttle->Pressed()) || (turn && turn->Pressed());
}

float PooRobotController::ThrottleValue() const {
    const PooRobotSlider* throttle = throttleSlider.get();
    return throttle ? throttle->value() : 0.0f;
}

float PooRobotController::TurnValue() const {
    const PooRobotSlider* turn = turnSlider.get();
    return turn ? turn->value() : 0.0f;
}

void PooRobotController::Start() {
    // Passing the stored robot through the setter again brings the object's visibility and the
    // follow into line with it; with no robot the controller hides itself.
    setCurrentRobot(currentRobot_.get());
    Layout();
}

void PooRobotController::OnEnable() {
    Layout();
}

void PooRobotController::OnRectTransformDimensionsChange() {
    Layout();
}

void PooRobotController::Update() {
    InactivityStep(engine::Time::deltaTime());
}

void PooRobotController::InactivityStep(float deltaTime) {
    PooRobotItem* robot = currentRobot_.get();
    if (!robot) return;
    inactivityCancelElapsed += deltaTime;
    if (HasUserInput()) {
        inactivityCancelElapsed = 0;
        return;
    }
    // The limit must be exceeded, not just reached.
    if (inactivityCancelElapsed > inactivityCancelDuration) {
        robot->PlayPowerDown();
        setCurrentRobot(nullptr);
    }
}

void PooRobotController::Layout() {
    LayoutForScreen(float(CameraManager::screenWidth()), float(CameraManager::screenHeight()));
}

void PooRobotController::LayoutForScreen(float W, float H) {
    ui::RectTransform* throttle =
        throttleSlider.get() ? &ui::RectTransform::Of(throttleSlider->gameObject()) : nullptr;
    ui::RectTransform* turn = turnSlider.get() ? &ui::RectTransform::Of(turnSlider->gameObject()) : nullptr;
    // The height comes from the width, so the shape is the same on every screen. For 1000 by 600,
    // s is (60, 105) and c is (205, 112.5), which puts the throttle between (175, 60) and (235,
    // 165).
    const Vector2 s(sliderWidthFrac * W, sliderWidthFrac * W * sliderHeightMul);
    const Vector2 c(sliderHorzPad * W + s.x / 2, sliderBottomPad * H + s.y / 2);
    if (throttle) {
        // With both anchors in the parent's lower left corner, the offsets are plain coordinates
        // measured from there.
        throttle->setAnchors(Vector2(0.0f), Vector2(0.0f));
        throttle->setOffsetMin(c - s / 2.0f);
        throttle->setOffsetMax(c - s / 2.0f + s);
    }
    if (turn) {
        // The turn slider is the throttle laid on its side and mirrored: in the same example it is
        // 105 by 60, centred at (795, 95.625).
        const Vector2 size(s.y, s.x);
        const Vector2 centre(turnSliderHorzCenterFrac * W - c.x, turnSliderBottomCenterFrac * c.y);
        turn->setAnchors(Vector2(0.0f), Vector2(0.0f));
        turn->setOffsetMin(centre - size / 2.0f);
        turn->setOffsetMax(centre - size / 2.0f + size);
    }
}
