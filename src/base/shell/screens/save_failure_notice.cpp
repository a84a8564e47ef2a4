/*
 * Polls for a pending save failure message each frame and delivers it as an error line without a
 * usable window, or else as a dialog.
 */
#include "base/shell/screens/save_failure_notice.h"

#include <cstdio>

#include "base/shell/managers/save_failures.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/render/render_device.h"

void SaveFailureNotice::Update() {
    if (!SaveFailures::hasMessageToTell()) return;
    std::string message;
    if (!engine::RenderDevice::IsOpen() || engine::RenderDevice::IsHeadless()) {
        if (SaveFailures::TakeMessageToTell(message)) PrintLine(message);
        return;
    }
    // The dialog waits for the screens: before that the loading screen covers everything.
    SingletonManager* loader = SingletonManager::Manager();
    ScreenManager* screens = ScreenManager::Manager();
    // Returning before the message is taken leaves it pending, so a failure during loading is
    // still told on a later frame.
    if (!screens || (loader && !loader->hasFullyLoaded())) return;
    if (SaveFailures::TakeMessageToTell(message))
        screens->CreateSimpleDialogBox(ScreenManager::ScreenGroup::Normal, nullptr, message);
}

void SaveFailureNotice::PrintLine(const std::string& message) {
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    std::fflush(stderr);
}
