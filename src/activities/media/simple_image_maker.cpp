#include "activities/media/simple_image_maker.h"

void SimpleImageMaker::OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) {
    // Nothing could be drawn (no camera, no target, no drawing device): reported as a failure.
    const bool successful = texture != nullptr;
    onCaptured.Invoke(this, std::move(texture), successful);
    DestroyMaker();
}
