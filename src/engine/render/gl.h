#pragma once
// The render module's own view of OpenGL ES 3: the GL headers and the device generation that
// tells GPU objects whether the names they hold belong to the open context.

#include <GLES3/gl3.h>

#include <cstdint>

namespace engine::gl {

// Non-zero while a device is open; a new number for every device opened.
uint64_t Generation();
// True when `generation` is the open device's (so its GL names are valid).
inline bool Alive(uint64_t generation) {
    return generation != 0 && generation == Generation();
}

// Logs GL errors raised since the last call, with `where`; true when there were none.
bool CheckErrors(const char* where);

}  // namespace engine::gl
