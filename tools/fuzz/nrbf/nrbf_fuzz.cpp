// libFuzzer entry: any bytes, read as each record type the game stores; nothing may crash, hang or
// allocate past the reader's limits, and whatever reads must write back to the same bytes twice.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string fault = nrbf_fuzz::CheckStream(std::span<const uint8_t>(data, size));
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
