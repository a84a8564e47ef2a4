/*
 * Draws the rectangle as one quad with uvRect and the graphic's color.
 */
#include "engine/ui/raw_image.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

void RawImage::PopulateMesh(UiMesh& mesh) const {
    mesh.AddQuad(rectTransform().rect(), uvRect, color());
}

}  // namespace engine::ui
