#pragma once
// The playground's record button: the first press starts a GIF recording (the button turns green
// and its picture spins), the second ends it and opens the GIF screen with the recording. While
// the panel is switched off (a screen hides the playground, the overlays are hidden) the
// recording pauses, and it continues when the panel is back; a panel that goes away ends it.

#include <memory>

#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "world/amoeba/body/amoeba_object.h"

class AnimatedGIFPanel : public AmoebaObject {
public:
    static constexpr float rotationSpeed = -200.0f;  // degrees per second

    engine::Ref<engine::ui::Button> recordButton;
    engine::Ref<engine::ui::Image> recordButtonImage;
    std::shared_ptr<engine::Sprite> recordingSprite;
    std::shared_ptr<engine::Sprite> notRecordingSprite;
    engine::Ref<engine::ui::RawImage> rawImagePreview;  // optional
    engine::Color recordingColor{0.0f, 0.78f, 0.0f, 1.0f};
    engine::Color notRecordingColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool uiIsRecording = false;
    float imageRotation = 0.0f;

    void RecordButtonPressed();
    void UpdateUI();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Builds the panel on the playground's play canvas; the result is the panel's object.
    static engine::GameObject& Build(engine::GameObject& canvas);

private:
    void SetImageRotation(float degrees);
};
