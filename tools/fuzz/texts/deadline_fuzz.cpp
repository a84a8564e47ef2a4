// libFuzzer entry: any text, read as a GIF award's deadline as the backend sends it. Nothing may
// crash, a text past the length limit is no deadline, and a deadline read is a real date.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "activities/media/gif_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto deadline = GifService::ParseDeadline(text);
    if (deadline && size > GifService::maxDeadlineLength) {
        std::fprintf(stderr, "a deadline of %zu characters was read\n", size);
        std::abort();
    }
    if (deadline && (deadline->Year() < 1 || deadline->Month() < 1 || deadline->Month() > 12)) {
        std::fprintf(stderr, "a deadline outside the calendar was read\n");
        std::abort();
    }
    return 0;
}
