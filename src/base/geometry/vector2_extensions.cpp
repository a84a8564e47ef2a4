/*
 * Builds the text with a single StringFormat call, x before y.
 */
#include "base/geometry/vector2_extensions.h"

#include "engine/core/number_format.h"

std::string Vector2Extensions::ToStr(const engine::Vector2& v) {
    return engine::StringFormat("{0:0.00}, {1:0.00}", v.x, v.y);
}
