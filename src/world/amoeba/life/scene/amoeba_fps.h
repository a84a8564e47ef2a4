#pragma once
// Two frame-rate read-outs: the smoothed frame time in a UI text, and frames per second drawn
// straight on the screen.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/render/rect.h"
#include "engine/ui/text.h"

class AmoebaFPS : public engine::Component {
public:
    bool useWeighted = true;
    engine::Ref<engine::ui::Text> fpsText;  // the text on the same object when unset
    float deltaTime = 0;

    // "{0:0.0} ms ({1:0.} fps)".
    static std::string FrameText(float deltaTime);
    void Step(float frameTime, float timeScale);

    void Awake() override;
    void Update() override;
};

class AmoebaFPSDisplay : public engine::Component {
public:
    static constexpr float updateInterval = 0.5f;

    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    std::string lastFPSString;
    engine::Rect rect;
    std::shared_ptr<engine::Font> font;  // the label's font; nothing is drawn without one
    int fontSize = 0;
    engine::Color textColor{0, 0, 0.5f, 1};

    // "{0:0.} FPS".
    static std::string FramesText(float framesPerSecond);
    void Step(float frameTime, float timeScale);
    // The label's place for a screen of that size: full width, a fiftieth of the height, one
    // such height below the top.
    void PlaceLabel(int screenWidth, int screenHeight);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
};
