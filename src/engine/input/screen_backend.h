#pragma once
// How the window backend updates the Screen without seeing its class (the drawing module's
// device header is included by the backend, and it must not meet screen.h in one file).

namespace engine::detail {

void SetScreenFromWindow(int width, int height);
void SetScreenDpiFromWindow(float dpi);

}  // namespace engine::detail
