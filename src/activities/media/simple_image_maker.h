#pragma once
// An off-screen picture maker that frames an image with a title and a date, for sharing. The
// caller creates it from its template, sets the image and texts and listens to `onCaptured`
// before its first frame; the maker renders its camera into a new texture in its second frame,
// raises `onCaptured(maker, texture, true)` and destroys its scene object. The listener owns the
// texture it receives.
//
// Given a gallery entry (`mediaEntry`), the maker frames the entry's picture with its descriptive
// title and date itself, at the picture's own pixel size; a picture that does not load is reported
// at once as a failure with no texture. Without one, the caller sets the image and texts, as the
// badge screen does.

#include <memory>

#include "activities/media/media_manager.h"
#include "activities/media/offscreen_image_maker.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class SimpleImageMaker : public OffscreenImageMaker {
public:
    using ImageCapturedEvent = engine::ui::Event<SimpleImageMaker*, std::shared_ptr<engine::Texture2D>, bool>;

    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> dateText;
    ImageCapturedEvent onCaptured;
    // The gallery entry to frame; may be absent.
    MediaManager::Entry mediaEntry;
    // The texture of the entry's picture.
    std::shared_ptr<engine::Texture2D> spriteTexture;

    void Start() override;

protected:
    void OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) override;
};
