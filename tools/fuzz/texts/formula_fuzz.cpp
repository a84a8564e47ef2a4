// libFuzzer entry: any text, compiled as a clothes placement formula (as a catalogue or a
// restored clothes record may hold it) and evaluated without an amoeba. Nothing may crash, and a
// text past the formula's length limit must be refused.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "activities/clothes/string_to_formula.h"
#include "engine/core/log.h"

// A refused formula is logged as an error; thousands a second would bury the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    StringToFormula formula(text, nullptr, nullptr);
    (void)formula.EvalDouble(std::nullopt);
    if (size > StringToFormula::maxLength && !formula.FormulaIsBad) {
        std::fprintf(stderr, "a formula of %zu characters was compiled\n", size);
        std::abort();
    }
    return 0;
}
