#include "headless_device.h"

#include "engine/render/render_device.h"

namespace ui_test {

// The device stays open for the rest of the run, as reopening it for each test is slow.
bool OpenHeadlessDevice(int width, int height) {
    if (!engine::RenderDevice::IsOpen() && !engine::RenderDevice::OpenHeadless(width, height)) return false;
    engine::RenderDevice::Resize(width, height);
    return engine::RenderDevice::width() == width && engine::RenderDevice::height() == height;
}

}  // namespace ui_test
