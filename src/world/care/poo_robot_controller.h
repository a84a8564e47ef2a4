#pragma once
// The remote control of the poo robots: a throttle slider on the left and a turn slider on the
// right, at the bottom of the screen, shown while the player steers a robot. One controller serves
// every robot; it shows the camera follow "Poo Robot" and gives control back after 20 s without
// slider input. A released slider glides back to zero.
//
// The playground's camera follow is reached through PooRobotFollow, whose table the start-up
// fills; in a scene without it (tests, sandboxes) a plain record of the followed object stands in.

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "world/amoeba/body/amoeba_object.h"

class PooRobotItem;

struct PooRobotFollow {
    // AmoebaPlayground.StartFollowing, EndFollowing, PauseFollowing and IsFollowing of the
    // playground above `from`.
    static inline std::function<void(engine::Component& from, engine::Transform& follow,
                                     const std::string& name, const engine::Color& color)>
        startFollowing;
    static inline std::function<void(engine::Component& from, engine::Transform& follow)> endFollowing;
    static inline std::function<void(engine::Component& from, bool pause, engine::Transform& follow)>
        pauseFollowing;
    static inline std::function<bool(engine::Component& from, engine::Transform& follow)> isFollowing;
    // The playground's UI canvas above `from`; null: the controller goes under the playground.
    static inline std::function<engine::Transform*(engine::Component& from)> playgroundCanvas;

    static void Start(engine::Component& from, engine::Transform& follow, const std::string& name,
                      const engine::Color& color);
    static void End(engine::Component& from, engine::Transform& follow);
    static void Pause(engine::Component& from, bool pause, engine::Transform& follow);
    static bool IsFollowing(engine::Component& from, engine::Transform& follow);
    static bool IsPaused() { return paused_; }
    static void Reset();

private:
    static inline engine::Ref<engine::Transform> followed_;
    static inline bool paused_ = false;
};

class PooRobotSlider : public engine::ui::Slider {
public:
    PooRobotSlider() = default;
    PooRobotSlider(const PooRobotSlider&) = default;

    engine::Ref<engine::ui::RectTransform> sliderGroove;
    engine::Ref<engine::ui::RectTransform> zeroMark;
    engine::Ref<engine::ui::RectTransform> handleSliderArea;
    static constexpr float sliderToRestSpeed = 10;
    bool pressed = false;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    static constexpr float sliderGrooveFrac = 0.025f;
    static constexpr float zeroMarkWidthFrac = 1;
    static constexpr float zeroMarkSpanFrac = 0.4f;

    bool Pressed() const { return pressed; }
    void Layout();
    // One frame of the glide back to zero while released.
    void RestStep(float deltaTime);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnRectTransformDimensionsChange() override;
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;
};

class PooRobotController : public AmoebaObject {
public:
    PooRobotController() = default;
    PooRobotController(const PooRobotController&) = default;

    engine::Ref<PooRobotSlider> throttleSlider, turnSlider;
    engine::Color followingColor{0, 0.52f, 1, 1};
    static constexpr float inactivityCancelDuration = 20;
    float inactivityCancelElapsed = 0;
    static constexpr float sliderToRestSpeed = 10;
    float sliderWidthFrac = 0.06f;
    float sliderHeightMul = 1.75f;
    float sliderBottomPad = 0.1f;
    float sliderHorzPad = 0.175f;
    static constexpr float turnSliderHorzCenterFrac = 1;
    static constexpr float turnSliderBottomCenterFrac = 0.85f;
    static constexpr const char* followName = "Poo Robot";

    PooRobotItem* currentRobot() const { return currentRobot_.get(); }
    void setCurrentRobot(PooRobotItem* robot);
    bool HasUserInput() const;
    float ThrottleValue() const;
    float TurnValue() const;
    // Sizes from the cached screen size, or from the given one.
    void Layout();
    void LayoutForScreen(float W, float H);
    void InactivityStep(float deltaTime);

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;

private:
    engine::Ref<PooRobotItem> currentRobot_;
};
