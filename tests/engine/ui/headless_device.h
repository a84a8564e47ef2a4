#pragma once
// Opens the headless drawing device for picture checks. Kept in its own file: the
// drawing device's header and the input layer's screen header cannot meet in one file yet.

namespace ui_test {

bool OpenHeadlessDevice(int width, int height);

}  // namespace ui_test
