#include "activities/media/simple_image_maker.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

void SimpleImageMaker::Start() {
    if (!mediaEntry) return;
    if (engine::ui::Text* title = titleText.get()) title->setText(mediaEntry->GetDescriptiveString());
    if (engine::ui::Text* date = dateText.get())
        date->setText(MediaManager::DateString(mediaEntry->dateCreated));
    std::shared_ptr<engine::Sprite> sprite =
        mediaEntry->CreateSprite(MediaManager::ScaleMode::AspectFit, spriteTexture, 1.0f);
    if (!sprite) {
        captureFramesRemain = -1;
        onCaptured.Invoke(this, spriteTexture, false);
        DestroyMaker();
        return;
    }
    if (engine::ui::Image* image = mainImage.get()) {
        image->sprite = sprite;
        image->preserveAspect = true;
    }
    // The framed picture has the picture's own pixel size.
    if (engine::Camera* camera = cam.get(); camera && spriteTexture) {
        const int width = spriteTexture->width(), height = spriteTexture->height();
        camera->targetTexture = engine::RenderTexture::Create(width, height, 24);
        // The frame's layout is one pixel to the unit and follows the new size.
        camera->orthographicSize = float(height) / 2.0f;
        if (auto* canvas = GetComponentInChildren<engine::ui::Canvas>(true))
            engine::ui::RectTransform::Of(canvas->gameObject())
                .setSizeDelta(engine::Vector2(float(width), float(height)));
    }
}

void SimpleImageMaker::OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) {
    // Nothing could be drawn (no camera, no target, no drawing device): reported as a failure.
    const bool successful = texture != nullptr;
    onCaptured.Invoke(this, std::move(texture), successful);
    DestroyMaker();
}
