#pragma once
// How urgently a saved file goes to the game backend; passed with every save.

#include <string_view>

enum class UploadPriority { Never = 0, Low = 1, Medium = 2, High = 3 };

constexpr std::string_view ToString(UploadPriority priority) {
    switch (priority) {
        case UploadPriority::Never:
            return "Never";
        case UploadPriority::Low:
            return "Low";
        case UploadPriority::Medium:
            return "Medium";
        case UploadPriority::High:
            return "High";
    }
    return "Unknown";
}
