#pragma once
// Small helpers that the storage layer's source files share (amoeba_file_*.cpp); not for use
// outside the storage layer.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"

namespace amoeba_file_detail {

std::string Lower(std::string_view text);
std::string Join(std::initializer_list<std::string_view> pieces);
// The file's last write time in local time; nothing when it cannot be read.
std::optional<engine::DateTime> LastWriteTime(const std::string& path);
// Logs and returns true when the piece may not be one folder or file name.
bool RefuseUnlessSafe(std::string_view piece);

}  // namespace amoeba_file_detail
