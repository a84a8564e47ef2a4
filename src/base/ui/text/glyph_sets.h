#pragma once
// The standard glyph set: the 95 printable ASCII characters, each once.

#include <string_view>

inline constexpr std::string_view standardGlyphs =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()-_+=~`[]{}|\\:;\"'<>,.?/ ";
