#pragma once
// An off-screen picture maker that frames an image with a title and a date, for sharing. The
// caller creates it from its template, sets the image and texts and listens to `onCaptured`
// before its first frame; the maker renders its camera into a new texture in its second frame,
// raises `onCaptured(maker, texture, true)` and destroys its scene object. The listener owns the
// texture it receives.
//
// This is the minimal form: the gallery's entries (`mediaEntry`) are not framed yet; a caller sets
// the image and texts itself, as the badge screen does.

#include <memory>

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

protected:
    void OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) override;
};
