/*
 * Keeps a box's size and, when asked for shapes, hands the sink one box with size and offset both
 * multiplied by the object's scale.
 */
#include "engine/physics/box_collider2d.h"

#include "engine/physics/world_state.h"

namespace engine {

BoxCollider2D::BoxCollider2D(const BoxCollider2DDef& def) {
    setSize(def.size);
    SetUpFrom(def);
}

void BoxCollider2D::setSize(Vector2 size) {
    size_ = size;
    MarkShapeChanged();
}

void BoxCollider2D::AppendShapes(detail::ShapeSink& sink, Vector2 scale) const {
    sink.AddBox(offset() * scale, size_ * scale);
}

}  // namespace engine
