#pragma once
// A panel of one live amoeba's state values: an animated slider per state that the panel's detail
// level admits, each with the state's icon and title, plus the amoeba's name and a swatch in its
// body colour. The icon variant lays its sliders out as a grid of square cells sized from its own
// rectangle. Sliders follow the live values every frame and pulse the icon of a state in its bad
// range. A press on the panel opens the amoeba's details screen.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

class AmoebaMaker;

class AmoebaStateSlider : public engine::Component {
public:
    static constexpr float sliderSpeed = 0.75f;
    static constexpr float badRangeScale = 0.21f;
    static constexpr float badRangeNegativeScale = 0.15f;
    static constexpr float badRangeScaleSpeed = 0.85f;
    static constexpr float overallScaleSpeed = 20.0f;

    // Template fields (the icon and the name are optional).
    engine::Ref<engine::ui::Image> stateIcon;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Image> fillImage;
    engine::Ref<engine::ui::Text> stateNameText;

    // Set by the panel.
    engine::Ref<AmoebaMaker> amoeba;
    std::string amoebaState;

    const AmoebaStateDynamics::AmoebaStateInfo* info = nullptr;
    engine::Vector3 targetRestIconScale{1.0f, 1.0f, 1.0f};

    // Whether the state's value is in its bad range: a positive state below 0.3, a negative one
    // above 0.7.
    static bool InBadRange(bool positiveState, float value);
    // The icon's target scale factor at a moment of the pulse (0.85 to 1.21).
    static float PulseFactor(float time);

    void Start() override;
    void Update() override;
};

class AmoebaStatePanel : public engine::Component {
public:
    using DetailLevel = AmoebaStateDynamics::AmoebaStateInfo::DetailLevel;

    DetailLevel detailLevel = DetailLevel::Medium;
    engine::Ref<engine::ui::RectTransform> sliderContainer;
    engine::Ref<engine::ui::Image> amoebaImage;
    engine::Ref<engine::ui::Text> amoebaName;
    std::string sliderPrefab;  // template name of the slider
    std::vector<engine::Ref<AmoebaStateSlider>> sliders;

    AmoebaMaker* amoeba() const { return amoeba_.get(); }
    // A different amoeba (or none) rebuilds the sliders; the same one keeps them.
    void setAmoeba(AmoebaMaker* amoeba);

    void SetupSliders();
    void RepopulateUI();
    int NumStatesAtDetailLevel() const;
    // Opens the details screen of the amoeba; nothing without one. A button on the panel's own
    // object calls it.
    void DisplayAmoebaDetails();

    void Awake() override;

    // The slider template: a state icon, a title and a slider with its fill.
    static constexpr const char* SliderTemplateName = "AmoebaStateSlider";
    static void RegisterSliderTemplate();

private:
    engine::Ref<AmoebaMaker> amoeba_;
};

class AmoebaStateIconPanel : public AmoebaStatePanel {
public:
    static constexpr float gridHorzSpacingFrac = 0.1304347813129425f;
    static constexpr float amoebaNameHeightFrac = 0.23053891956806183f;

    struct GridCells {
        engine::Vector2 cellSize{0.0f};
        engine::Vector2 spacing{0.0f};
    };
    // The grid of `states` cells in `columns` columns over a container W by H: square cells,
    // or flattened cells without vertical spacing when square ones do not fit.
    static GridCells Cells(int columns, int states, float W, float H);
    void Layout();

    void Start() override;
    void OnRectTransformDimensionsChange() override;
};
