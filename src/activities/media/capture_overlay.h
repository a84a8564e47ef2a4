#pragma once
// The photo frame over the playground: a framed opening (the hole) with a border and a drop
// shadow, a column of capture buttons at the hole's right edge and a gallery button. A capture
// button photographs the screen inside the hole once the frame is drawn (the buttons made
// transparent, so they are not in the picture), saves it as a JPEG in the screenshots folder and
// adds a gallery photo that lists the amoebas inside the frame. A flash then covers the hole and
// fades out while the buttons fade back in.
//
// The overlay lies on an interface whose units are screen pixels; the capture and the amoeba
// test take the rectangles' world positions and sizes as pixels.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/rect.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "world/amoeba/body/amoeba_object.h"

namespace engine {
class AudioSource;
}

class CaptureOverlay : public AmoebaObject {
public:
    static constexpr float borderSizeFrac = 0.005859375f;
    static constexpr float shadowSizeFrac = 0.00390625f;
    static constexpr float shrinkAmoebasInAreaBy = 5.0f;

    engine::Ref<engine::ui::Image> snapImage;
    std::vector<engine::Ref<engine::ui::Image>> captureButtons;
    engine::Ref<engine::ui::Image> captureGIFButton;
    engine::Ref<engine::ui::RectTransform> holeRT;
    engine::Ref<engine::ui::RectTransform> snapImageRT;
    engine::Ref<engine::ui::RectTransform> holeBorderRT;
    engine::Ref<engine::ui::RectTransform> holeShadowRT;
    engine::Ref<engine::ui::RectTransform> buttonContainer;
    float holeAspectRatio = 1.0f;
    bool captureScreenshot = false;
    engine::Rect captureScreenshotRect;

    void RequestCaptureScreenshot(engine::ui::RectTransform& location);
    static engine::Rect GetCaptureRect(const engine::ui::RectTransform& location);
    void TakeImmediateScreenshot(const engine::Rect& rect);
    std::vector<AmoebaMaker*> GetAmoebasInArea(const engine::ui::RectTransform& rt, float shrinkBy);
    void StartCaptureFlash();
    void ApplySnapAlpha(float alpha);
    void FadeOutSnapImage();
    void Layout();
    void PlaySound(engine::AudioSource* audioSource);
    void CaptureGIF(engine::ui::RectTransform& location);
    void OnGalleryButtonPressed();

    // The capture buttons photograph the hole.
    void OnCaptureButtonPressed();

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnRectTransformDimensionsChange() override;

    // Builds the overlay on `canvas` (the playground's capture canvas), its capture button
    // photographing the hole.
    static CaptureOverlay& Build(engine::GameObject& canvas);

private:
    engine::Routine CaptureAfterDrawing();

    bool laidOutOnce_ = false;
    float laidOutHeight_ = -1.0f;
    bool captureWaiting_ = false;
};
