#pragma once
// The microscope mode's help page, pushed over the colony by its help button: example marker
// rings, the health bar's flashing danger zone and one line about that zone, which says whether
// microbes die there. It leaves by its OK button or the back key.

#include <string>

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class MicroscopeInstructionsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "MicroscopeInstructionsScreen";
    static constexpr float flashDangerSpeed = 1;

    engine::Ref<engine::GameObject> ringsSystem;
    float ringsStartingScaleGoodForHeight = 191;
    engine::Ref<engine::ui::Image> healthFlashImage;
    engine::Ref<engine::ui::Text> dangerZoneText;
    engine::Ref<engine::ui::Button> okButton;
    std::string dangerZoneNoParentalControlsString =
        "Microbes will start to die when in the red danger zone.";
    std::string dangerZoneParentalControlsString = "Colony is unhappy when in the red danger zone.";
    engine::Vector3 initialRingsScale{1.0f};
    engine::Ref<engine::ui::RectTransform> ringsRectTransform;

    void OnOKButtonPressed();
    void UpdateFlashImage();
    void LayoutRings();
    void AdjustedForBannerAds(float height) override;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void RegisterTemplate();
};
