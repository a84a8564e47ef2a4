// The parental controls' screens drawn headless into PNG pictures:
//
//   parental_screens [output-folder]
//
// week.png: the week's play-time limits of a family: school days with a window after school and
// a maximum, Wednesday with two windows, Saturday the whole day, Sunday no play at all.
// parental_settings.png: the same family's settings: the parental controls and the play-time
// limit on, real-world purchases, social sharing and the mini games switched off (log on and off
// too, as by default), the parent's address on its line.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_play_time_screens.h"
#include "activities/parental/parental_controls_screen.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"

namespace {

using engine::DateTime;
constexpr int kWidth = 720, kHeight = 1280;
constexpr float kFrameTime = 1.0f / 60.0f;

const char* const kUsage =
    "Usage: parental_screens [output-folder]\n"
    "  Draws the parental controls' week of play-time limits and their settings headless into the\n"
    "  folder (default: the current one) as week.png and parental_settings.png.\n"
    "  --help     print this text\n";

// A time on one fixed day, which is a Wednesday. It serves both the device clock and the play-time
// windows; AddPlayTime gets its weekday as a separate number, so the windows differ only by hour
// and minute.
DateTime At(int hour, int minute) {
    return DateTime(2026, 6, 3, hour, minute, 0);
}

// Days count from 0 for Sunday to 6 for Saturday, and maximums are in seconds. Saving is paused
// before the first change and is not resumed here, so it stays paused while the screens are drawn.
void FillWeek(ParentalControlsManager& parental) {
    parental.PauseSaveSettings();
    parental.settings.passcodeVerifier = "set";
    parental.settings.email = "parent@example.com";
    parental.settings.limitPlayTime = true;
    parental.settings.parentalControlsEnabled = true;
    parental.settings.disableRealWorldPurchases = true;
    parental.settings.disableSocialSharing = true;
    parental.settings.disableMiniGames = true;
    for (int day = 1; day <= 5; ++day) {
        parental.AddPlayTime(day, At(15, 30), At(19, 0), false);
        // 90 * 60 is 5400 seconds, an hour and a half to be used within the three and a half hours
        // from 15:30 to 19:00.
        parental.SetMaxPlayTime(day, 90 * 60, false);
    }
    // Wednesday already has its afternoon window from the loop, so this morning one of 45 minutes
    // becomes its second; the maximum of 90 minutes stays as set.
    parental.AddPlayTime(3, At(7, 0), At(7, 45), false);
    // Sunday gets a maximum of zero and no window.
    parental.SetMaxPlayTime(0, 0, false);
    // Saturday needs no window either: its maximum of 86400 seconds is the full day.
    parental.SetMaxPlayTime(6, 24 * 3600, false);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = ".";
    // The last argument that is not --help names the folder, while --help ends the run before an
    // engine or a device exists.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        folder = argv[i];
    }
    engine::Engine engine;
    if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "parental_screens: drawing is not available\n");
        return 1;
    }
    engine::Screen::SetResolution(kWidth, kHeight);
    engine.RequireModule<engine::InputModule>();
    auto& render = engine.RequireModule<engine::RenderModule>();
    // The clock stands at ten in the morning and, with a local offset of zero, local time is the
    // same. The pictures therefore do not depend on the day, hour or time zone of the machine that
    // draws them.
    auto clock = std::make_shared<engine::ManualDeviceClock>(At(10, 0));
    DateTime::SetDeviceClock(clock);
    DateTime::SetLocalOffsetForTests(engine::TimeSpan::Zero());

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -100});
    cameraObject.AddComponent<engine::Camera>().orthographicSize = 5;

    auto& parental = engine::GameObject::Create("Parental").AddComponent<ParentalControlsManager>();
    // Both flags are set before the first engine step, so the manager's first frame already finds
    // them true.
    parental.hasPerformedInitialLockTest = true;
    parental.hasRetrievedParentalControls = true;
    // The settings are complete before either screen is created.
    FillWeek(parental);

    auto& managerObject = engine::GameObject::Create("ScreenManager");
    // Kept inactive until both templates are added, so the screen manager knows them by the time
    // it becomes active and takes its first step.
    managerObject.SetActive(false);
    auto& screens = managerObject.AddComponent<ScreenManager>();
    ParentalControlsPlayTimesScreen::RegisterTemplate();
    ParentalControlsScreen::RegisterTemplate();
    screens.AddScreenTemplate(ParentalControlsPlayTimesScreen::TemplateName);
    screens.AddScreenTemplate(ParentalControlsScreen::TemplateName);
    managerObject.SetActive(true);
    engine.Step(kFrameTime);
    if (!screens.CreateActiveScreen<ParentalControlsPlayTimesScreen>(ScreenManager::ScreenGroup::Normal,
                                                                     true)) {
        std::fprintf(stderr, "parental_screens: the week screen did not open\n");
        return 1;
    }
    // Five frames, a twelfth of a second, let the new screen settle before the picture. The clock
    // is not advanced, so it still reads ten o'clock.
    for (int i = 0; i < 5; ++i) engine.Step(kFrameTime);
    const std::string week = folder + "/week.png";
    if (!render.SaveScreenshot(week)) return 1;
    std::printf("parental_screens: wrote %s\n", week.c_str());

    // By now the week's picture is on disk, so a failure from here on returns 1 but leaves
    // week.png behind.
    if (!screens.CreateActiveScreen<ParentalControlsScreen>(ScreenManager::ScreenGroup::Normal, true)) {
        std::fprintf(stderr, "parental_screens: the settings screen did not open\n");
        return 1;
    }
    for (int i = 0; i < 5; ++i) engine.Step(kFrameTime);
    const std::string settings = folder + "/parental_settings.png";
    if (!render.SaveScreenshot(settings)) return 1;
    std::printf("parental_screens: wrote %s\n", settings.c_str());
    // The device clock was set for the whole process, so it is put back before the program ends.
    DateTime::ResetDeviceClock();
    engine::RenderDevice::Close();
    return 0;
}
