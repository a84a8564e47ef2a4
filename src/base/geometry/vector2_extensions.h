#pragma once
// Text form of an engine 2D vector for logs and debug texts: two decimals per component.

#include <string>

#include "engine/core/transform.h"

class Vector2Extensions {
public:
    static std::string ToStr(const engine::Vector2& v);  // "1.50, -0.25"
};
