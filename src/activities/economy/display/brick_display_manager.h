#pragma once
// The in-store display mode, which turns a device into a shop display: on a weekly schedule it
// runs an unattended demo (the playground following amoebas, the microscope, a trailer video) or
// a sleep screen, shows a code that shoppers can scan, and belongs to a store that staff validate
// with the backend. The manager starts in play mode and nothing switches it out of it, so normal
// play is never interrupted; its queries, the scan-code text, the store record with its schedule
// and the display's routines are all here for the day a shop needs them.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/media/video_player_screen.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/shell/screens/screen_base.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

class PanelCollapser;

namespace engine {
class VideoPlayer;
class Texture2D;
}  // namespace engine

class BrickDisplayManager : public Singleton<BrickDisplayManager> {
public:
    enum class Mode { None = 0, PlayMode = 1, DemoMode = 2, SleepMode = 3 };

    static constexpr const char* TrailerClip = "Zindelo-Landscape-1280x720.mp4";
    static constexpr float dialogHideSeconds = 5.0f;

    // One weekday of the schedule. Only the times of day of start and end count; the latest
    // representable date-time stands for 24:00.
    struct DisplayDaySettings {
        int dayOfWeek = 0;  // 0 = Sunday to 6 = Saturday
        engine::DateTime startTime;
        engine::DateTime endTime;
        bool on = true;

        DisplayDaySettings() = default;
        DisplayDaySettings(int day, bool isOn, engine::DateTime start, engine::DateTime end)
            : dayOfWeek(day), startTime(start), endTime(end), on(isOn) {}
        std::string DayOfWeekString() const;
        std::string TimeRangeString(bool singleLine) const {
            return TimeRangeString(startTime, endTime, on, singleLine);
        }
        static std::string TimeRangeString(engine::DateTime startTime, engine::DateTime endTime, bool dayIsOn,
                                           bool singleLine);
    };

    // The store record with the weekly schedule.
    struct DisplaySettings {
        static constexpr const char* FileName = "displaysettings.dat";

        std::optional<std::string> storeId;  // lower case; none in a new record
        bool storeValidated = false;
        std::optional<std::string> storeHash;
        std::string storeName, storeStreetAddress, storeCity, storeState, storeCountry, storeZipCode;
        float storeLatitude = 0, storeLongitude = 0;
        engine::Guid displayEnclosureGUID;
        std::string storeInfoString;
        std::vector<DisplayDaySettings> displayDaySettings;

        static DisplaySettings LoadFromDisk();
        void SaveToDisk() const {}
        void Sanitize();
        void UpdateStoreInfoString();
        void MakeNotValidated();
        void CopyValidationData(const nlohmann::json& data);
        Mode DesiredCurrentMode(engine::DateTime now) const;
        static int DaySeconds(engine::DateTime time);
        engine::DateTime StartTimeTransitionOnDayOfWeek(int dayOfWeek, int secondsInDay) const;
        engine::DateTime EndTimeTransitionOnDayOfWeek(int dayOfWeek, int secondsInDay) const;
        static DisplayDaySettings DefaultSettingsForDay(int dayOfWeek);
        static engine::DateTime DefaultStartTime();
        static engine::DateTime DefaultEndTime();
    };

    BrickDisplayManager();

    // ---- Queries used elsewhere
    bool IsInPlayMode() const { return currentMode_ == Mode::PlayMode; }
    bool IsInDisplayMode() const { return currentMode_ == Mode::DemoMode || currentMode_ == Mode::SleepMode; }
    bool IsInValidatedDisplayMode() const { return false; }
    bool IsStoreValidated() const { return false; }
    bool IsDialogVisible() const { return false; }
    Mode currentMode() const { return currentMode_; }
    void setCurrentMode(Mode mode);
    // "{scanCodeURL}?c={code escaped}" and "&m=u" when the code was typed.
    std::string GetScanCode(const std::string& code, bool userManualEntry) const;
    // RFC 3986 percent-encoding of everything but the unreserved characters.
    static std::string EscapeDataString(const std::string& text);

    // The listeners of the mode: each hears whether the new mode is a display mode.
    int AddDisplayModeListener(std::function<void(bool)> listener);
    void RemoveDisplayModeListener(int id);

    // ---- Tuning
    std::string scanCodeURL = "https://zindelo.example/s/";
    bool demoShowTrailer = true;
    float demoPlaygroundFollowDuration = 30;
    float demoPlaygroundNoFollowDuration = 10;
    int demoPlaygroundLoops = 2;
    float demoMicrobesDuration = 10;
    float demoPlaygroundFollowCameraSize = 65;
    float demoPlaygroundNoFollowCameraSize = 100;
    float sleepInfoScreenMinutes = 5;
    float qrCodeUpdateMinutes = 30;
    engine::DateTime nextQRCode = engine::DateTime::MinValue();
    engine::DateTime nextTransitionTime = engine::DateTime::MaxValue();
    bool startInDisplayMode = false;
    ScreenManager::ScreenGroup screenGroup = ScreenManager::ScreenGroup::Normal;
    std::shared_ptr<engine::Texture2D> qrCodeTexture;

    // ---- Layout
    engine::Ref<engine::GameObject> dialog;
    engine::Ref<engine::ui::Text> dialogText;
    std::array<engine::Ref<engine::ui::Button>, 3> dialogButtons;
    engine::Ref<engine::GameObject> commonUICanvas, demoModeCanvas, sleepModeCanvas;
    engine::Ref<engine::GameObject> qrCodeContainer, noQRCodeContainer;
    engine::Ref<engine::ui::RectTransform> panel;
    engine::Ref<PanelCollapser> panelCollapser;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::ui::RawImage> videoImage;
    engine::Ref<engine::GameObject> loadingScreenOverlay;

    // ---- Store record
    std::string storeId() const {
        return displaySettings_ && displaySettings_->storeId ? *displaySettings_->storeId : "";
    }
    void setStoreId(const std::optional<std::string>& value);
    bool storeValidated() const { return displaySettings_ && displaySettings_->storeValidated; }
    void setStoreValidated(bool value);
    std::string storeInfoString() const;
    std::string storeName() const { return displaySettings_ ? displaySettings_->storeName : ""; }
    std::string storeStreetAddress() const {
        return displaySettings_ ? displaySettings_->storeStreetAddress : "";
    }
    std::string storeCity() const { return displaySettings_ ? displaySettings_->storeCity : ""; }
    std::string storeState() const { return displaySettings_ ? displaySettings_->storeState : ""; }
    std::string storeCountry() const { return displaySettings_ ? displaySettings_->storeCountry : ""; }
    std::string storeZipCode() const { return displaySettings_ ? displaySettings_->storeZipCode : ""; }
    float storeLatitude() const { return displaySettings_ ? displaySettings_->storeLatitude : 0.0f; }
    float storeLongitude() const { return displaySettings_ ? displaySettings_->storeLongitude : 0.0f; }
    const DisplayDaySettings* GetDisplayDaySettings(int dayOfWeek) const;
    DisplaySettings* displaySettings() { return displaySettings_ ? &*displaySettings_ : nullptr; }

    // ---- Dialog
    void ShowDialog(const std::string& message, const std::string& button1, const std::string& button2,
                    const std::string& button3);
    void HideDialog();
    bool dialogShown() const;

    // ---- Side panel
    void BeginCollapse();
    void EndCollapse();
    void BeginExpand();
    void EndExpand();
    void MakeCamerasFullScreen(bool fullScreen);
    void StopModeCoroutines();

    // ---- The display's routines (nothing starts them in this game)
    engine::Routine DemoRoutine();
    engine::Routine TrailerRoutine();
    engine::Routine SleepRoutine();
    engine::Routine VideoRoutine();
    engine::RoutineHandle demoRoutine, videoRoutine, sleepRoutine;
    // The enclosure the demo's new playground loads; empty when none is found.
    engine::Guid DemoEnclosureGUID() const;

    // ---- Operations that do nothing in this game
    void StartDisplayMode() {}
    void StartDemoMode() {}
    void StartSleepMode() {}
    void StartPlayMode() {}
    void ShowDemoModeCanvas() {}
    void ShowSleepModeCanvas() {}
    void ShowLoadingScreenOverlay() {}
    void HideLoadingScreenOverlay() {}
    void AskEndDisplay() {}
    void ToggleAskEndDialog() {}
    void OnDialogButton1Pressed() {}
    void OnDialogButton2Pressed() {}
    void OnDialogButton3Pressed() {}
    void OnQRCodePressed() {}
    void OnQREncodeFinished() {}
    void ApplyFrameRate() {}
    void SetDisplayEnclosureGUID(const engine::Guid&) {}
    void SaveDisplaySettings() {}
    std::string CreateQRCode() const { return {}; }
    std::string GetStoreIdSalt() const { return {}; }
    bool ShowInvalidSetupIfRequired() { return false; }
    bool ProcessValidationResponse(const nlohmann::json&, std::string& message) {
        message.clear();
        return false;
    }
    void UpdateNextTransitionTime(engine::DateTime, Mode) {
        nextTransitionTime = engine::DateTime::MaxValue();
    }
    engine::DateTime GetNextModeTransitionTime(engine::DateTime, Mode) const {
        return engine::DateTime::MaxValue();
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Builds the manager's template: the component with its dialog.
    static void BuildTemplate(engine::GameObject& root);

private:
    engine::Routine AutoHideDialog(float seconds);
    void RaiseModeChanged(bool displayMode);

    Mode currentMode_ = Mode::PlayMode;
    std::optional<DisplaySettings> displaySettings_;
    engine::RoutineHandle dialogRoutine_;
    std::map<int, std::function<void(bool)>> modeListeners_;
    int nextListener_ = 1;
    bool videoFinished_ = false;
};
