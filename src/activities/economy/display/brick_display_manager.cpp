/*
 * Keeps the in-store display's weekly schedule and store record, and runs its demo and sleep
 * loops. DisplaySettings decides from the weekday and the time whether the display should demo or
 * sleep, and finds the start or end that comes next on a given day. setCurrentMode stores the
 * mode, has the next transition worked out when the display enters another of those two modes, and
 * then tells the listeners. Both loops wait for the singletons to load before they touch any
 * screen, and both share TrailerRoutine. Dialog, panel, video and camera are reached through
 * references that may be empty.
 */
#include "activities/economy/display/brick_display_manager.h"

#include <cstdio>
#include <cstdlib>

#include "activities/economy/inventory_manager.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/ui/layout/panel_collapser.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/time.h"
#include "engine/services/json_util.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_build.h"
#include "engine/video/video_player.h"
#include "world/playground/amoeba_playground.h"

namespace ui = engine::ui;
using Json = nlohmann::json;
using engine::DateTime;

namespace {

constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// The seconds of the day of a date-time, fractions kept.
double TimeOfDaySeconds(DateTime time) {
    // The remainder after whole days drops the date, so times set on different dates compare by
    // the clock alone.
    return static_cast<double>(time.Ticks() % engine::TimeSpan::TicksPerDay) /
           static_cast<double>(engine::TimeSpan::TicksPerSecond);
}

std::string ClockText(DateTime time) {
    // MaxValue stands for the end of the day and must be caught before its own hour and minute are
    // printed.
    if (time == DateTime::MaxValue()) return "24:00";
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", time.Hour(), time.Minute());
    return text;
}

// A date-time at 00:00 whose date does not count.
DateTime Midnight() {
    return DateTime::MinValue();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The weekly schedule

std::string BrickDisplayManager::DisplayDaySettings::DayOfWeekString() const {
    return dayOfWeek >= 0 && dayOfWeek < 7 ? kDayNames[dayOfWeek] : "";
}

// Hours within one day read as "On between 08:00 & 21:00". When the end comes before the start, as
// with 22:00 to 06:00, the text names the gap instead: "Off between 06:00 & 22:00". Equal times
// mean no running time and give "Off".
std::string BrickDisplayManager::DisplayDaySettings::TimeRangeString(DateTime startTime, DateTime endTime,
                                                                     bool dayIsOn, bool singleLine) {
    const double s = TimeOfDaySeconds(startTime);
    const double e = TimeOfDaySeconds(endTime);
    if (s == e || !dayIsOn) return "Off";
    const std::string first = singleLine ? " " : "\n";
    const std::string second = singleLine ? " & " : "\n";
    if (e > s) return "On between" + first + ClockText(startTime) + second + ClockText(endTime);
    // Over midnight: the hours it is off.
    return "Off between" + first + ClockText(endTime) + second + ClockText(startTime);
}

// Seconds since midnight. MaxValue gives 86400, one more than 23:59:59, so with an end of 24:00
// the test d < b in DesiredCurrentMode holds to the last second of the day.
int BrickDisplayManager::DisplaySettings::DaySeconds(DateTime time) {
    if (time == DateTime::MaxValue()) return 86400;
    return time.Hour() * 3600 + time.Minute() * 60 + time.Second();
}

DateTime BrickDisplayManager::DisplaySettings::DefaultStartTime() {
    return DateTime::Today().AddHours(8);
}

DateTime BrickDisplayManager::DisplaySettings::DefaultEndTime() {
    return DateTime::Today().AddHours(21);
}

BrickDisplayManager::DisplayDaySettings BrickDisplayManager::DisplaySettings::DefaultSettingsForDay(
    int dayOfWeek) {
    return DisplayDaySettings(dayOfWeek, true, DefaultStartTime(), DefaultEndTime());
}

// Keeps the rule that there are seven entries and entry i is weekday i, which lets the other
// methods index by weekday. One entry out of place replaces the whole week with the defaults,
// 08:00 to 21:00. The id and hash become empty strings, not nullopt, so the next call finds them
// present.
void BrickDisplayManager::DisplaySettings::Sanitize() {
    bool sound = storeId.has_value() && storeHash.has_value() && displayDaySettings.size() == 7;
    for (size_t i = 0; sound && i < displayDaySettings.size(); ++i)
        sound = displayDaySettings[i].dayOfWeek == static_cast<int>(i);
    if (sound) return;
    engine::Log::Info("Creating new display settings data");
    storeId = std::string();
    storeHash = std::string();
    displayDaySettings.clear();
    for (int day = 0; day < 7; ++day) displayDaySettings.push_back(DefaultSettingsForDay(day));
    UpdateStoreInfoString();
}

BrickDisplayManager::DisplaySettings BrickDisplayManager::DisplaySettings::LoadFromDisk() {
    // Each start makes a fresh record: the display keeps no file in this game.
    DisplaySettings settings;
    settings.Sanitize();
    settings.UpdateStoreInfoString();
    return settings;
}

// Gives text such as "1 Main St, Springfield IL" and must be called again after any of the three
// parts changes. Empty parts still leave the comma and spaces, so an empty result cannot serve as
// the sign of a missing store.
void BrickDisplayManager::DisplaySettings::UpdateStoreInfoString() {
    storeInfoString = storeStreetAddress + ", " + storeCity + " " + storeState;
}

// Forgets the store's details but keeps storeId, storeHash and the weekly schedule.
void BrickDisplayManager::DisplaySettings::MakeNotValidated() {
    storeValidated = false;
    storeName.clear();
    storeStreetAddress.clear();
    storeCity.clear();
    storeState.clear();
    storeCountry.clear();
    storeZipCode.clear();
    storeLatitude = storeLongitude = 0;
    UpdateStoreInfoString();
}

// Missing text becomes "", and a missing or unreadable position becomes 0. The record is marked
// validated whatever the fields hold, so call this only with an answer already accepted. storeId
// stays as it was.
void BrickDisplayManager::DisplaySettings::CopyValidationData(const Json& data) {
    auto text = [&](const char* key) { return engine::JsonUtil::StringOr(data, key, ""); };
    // The backend writes the position as text with a "." decimal point, whatever the locale.
    auto number = [&](const char* key) { return engine::ParseFloat(text(key)).value_or(0.0f); };
    storeName = text("storeName");
    storeStreetAddress = text("streetAddress");
    storeCity = text("city");
    storeState = text("state");
    storeZipCode = text("zipCode");
    storeCountry = text("country");
    storeHash = text("storeHash");
    storeLongitude = number("longitude");
    storeLatitude = number("latitude");
    storeValidated = true;
    UpdateStoreInfoString();
}

// Looks only at the entry for the current weekday; the start belongs to the interval, the end does
// not. For 08:00 to 21:00, a is 28800 and b is 75600, so 21:00:00 already sleeps. For 22:00 to
// 06:00, a is 79200 and b is 21600: the display runs at 23:00 (82800) and 03:00 (10800) and sleeps
// at 12:00 (43200), which lies between b and a.
BrickDisplayManager::Mode BrickDisplayManager::DisplaySettings::DesiredCurrentMode(DateTime now) const {
    const size_t index = static_cast<size_t>(now.DayOfWeek());
    if (index >= displayDaySettings.size()) return Mode::SleepMode;
    const DisplayDaySettings& day = displayDaySettings[index];
    const int a = DaySeconds(day.startTime);
    const int b = DaySeconds(day.endTime);
    if (!day.on || a == b) return Mode::SleepMode;
    const int d = DaySeconds(now);
    if (a < b) return a <= d && d < b ? Mode::DemoMode : Mode::SleepMode;
    return b <= d && d < a ? Mode::SleepMode : Mode::DemoMode;
}

// Finds the start that comes at or after secondsInDay on that weekday; MaxValue means there is
// none. With 08:00 (28800) to 21:00, second 0 gives 08:00 and second 30000 gives MaxValue.
DateTime BrickDisplayManager::DisplaySettings::StartTimeTransitionOnDayOfWeek(int dayOfWeek,
                                                                              int secondsInDay) const {
    if (dayOfWeek < 0 || size_t(dayOfWeek) >= displayDaySettings.size()) return DateTime::MaxValue();
    const DisplayDaySettings& day = displayDaySettings[size_t(dayOfWeek)];
    const int a = DaySeconds(day.startTime);
    const int b = DaySeconds(day.endTime);
    if (!day.on || a == b) return DateTime::MaxValue();
    // A schedule that runs over midnight is already on as the day begins, so a search from second
    // 0 finds 00:00 before the evening start.
    if (a >= b && secondsInDay < 1) return Midnight();
    return a < secondsInDay ? DateTime::MaxValue() : day.startTime;
}

// The counterpart for the end. From second 0, a day that is off or has its start before its end
// reports 00:00. With 08:00 to 21:00, second 30000 gives 21:00 (75600) and second 80000 gives
// MaxValue.
DateTime BrickDisplayManager::DisplaySettings::EndTimeTransitionOnDayOfWeek(int dayOfWeek,
                                                                            int secondsInDay) const {
    if (dayOfWeek < 0 || size_t(dayOfWeek) >= displayDaySettings.size()) return DateTime::MaxValue();
    const DisplayDaySettings& day = displayDaySettings[size_t(dayOfWeek)];
    const int a = DaySeconds(day.startTime);
    const int b = DaySeconds(day.endTime);
    if (!day.on || a == b || (a < b && secondsInDay < 1))
        return secondsInDay < 1 ? Midnight() : DateTime::MaxValue();
    return b < secondsInDay ? DateTime::MaxValue() : day.endTime;
}

// ---------------------------------------------------------------------------------------------
// The manager

BrickDisplayManager::BrickDisplayManager() = default;

void BrickDisplayManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 0.0f;
    startInDisplayMode = false;
    displaySettings_ = DisplaySettings::LoadFromDisk();
    if (ScreenManager* screens = ScreenManager::Manager())
        screens->makeCanvasesCameraSpace = startInDisplayMode;
    for (auto* hidden : {&qrCodeContainer, &noQRCodeContainer, &demoModeCanvas, &sleepModeCanvas})
        if (engine::GameObject* object = hidden->get()) object->SetActive(false);
    HideDialog();
    // The dialog stays up from here until Start hides it; the empty third label hides that button.
    ShowDialog("Preload", "Yes", "No", "");
}

void BrickDisplayManager::Start() {
    HideDialog();
}

void BrickDisplayManager::OnDestroy() {
    qrCodeTexture.reset();
}

// The mode is stored before the listeners are called, so one that asks for it gets the new value.
// Setting the same mode again tells the listeners once more but leaves the transition time alone.
void BrickDisplayManager::setCurrentMode(Mode mode) {
    const Mode old = currentMode_;
    currentMode_ = mode;
    if (mode != old && (mode == Mode::DemoMode || mode == Mode::SleepMode))
        UpdateNextTransitionTime(DateTime::Now(), mode);
    RaiseModeChanged(IsInDisplayMode());
}

int BrickDisplayManager::AddDisplayModeListener(std::function<void(bool)> listener) {
    const int id = nextListener_++;
    modeListeners_[id] = std::move(listener);
    return id;
}

void BrickDisplayManager::RemoveDisplayModeListener(int id) {
    modeListeners_.erase(id);
}

void BrickDisplayManager::RaiseModeChanged(bool displayMode) {
    // A listener may add or remove listeners while it is called, so the loop runs over a copy. The
    // count test skips one removed earlier in the same round; one added meanwhile is first called
    // in the next round.
    auto listeners = modeListeners_;
    for (auto& [id, listener] : listeners)
        if (listener && modeListeners_.count(id)) listener(displayMode);
}

std::string BrickDisplayManager::EscapeDataString(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Encodes byte by byte: a space becomes "%20", and the two UTF-8 bytes of "é" become "%C3%A9".
    // The bytes must be unsigned, as a negative char would make c >> 4 a negative index into kHex.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string BrickDisplayManager::GetScanCode(const std::string& code, bool userManualEntry) const {
    return scanCodeURL + "?c=" + EscapeDataString(code) + (userManualEntry ? "&m=u" : "");
}

void BrickDisplayManager::setStoreId(const std::optional<std::string>& value) {
    if (!displaySettings_) return;
    // Setting the same id again keeps the validation; a changed or missing id drops it.
    if (!value || value != displaySettings_->storeId) displaySettings_->storeValidated = false;
    displaySettings_->storeId = value;
    nextQRCode = DateTime::MinValue();
}

void BrickDisplayManager::setStoreValidated(bool value) {
    if (!displaySettings_) return;
    displaySettings_->storeValidated = value;
    nextQRCode = DateTime::MinValue();
}

std::string BrickDisplayManager::storeInfoString() const {
    return storeValidated() ? displaySettings_->storeInfoString : "Not Validated";
}

// The pointer leads into the settings' own vector and is null for a day without an entry. Sanitize
// can refill that vector, so look the entry up anew instead of keeping the pointer.
const BrickDisplayManager::DisplayDaySettings* BrickDisplayManager::GetDisplayDaySettings(
    int dayOfWeek) const {
    if (!displaySettings_ || dayOfWeek < 0 ||
        size_t(dayOfWeek) >= displaySettings_->displayDaySettings.size())
        return nullptr;
    return &displaySettings_->displayDaySettings[size_t(dayOfWeek)];
}

// ---------------------------------------------------------------------------------------------
// Dialog and side panel

void BrickDisplayManager::ShowDialog(const std::string& message, const std::string& button1,
                                     const std::string& button2, const std::string& button3) {
    if (ui::Text* text = dialogText.get()) text->setText(message);
    const std::string* labels[] = {&button1, &button2, &button3};
    // Each button takes the label of its position, and an empty label hides it. labels has three
    // entries, so dialogButtons must not grow without it.
    for (size_t i = 0; i < dialogButtons.size(); ++i) {
        ui::Button* button = dialogButtons[i].get();
        if (!button) continue;
        button->gameObject().SetActive(!labels[i]->empty());
        if (!labels[i]->empty())
            if (ui::Text* label = button->gameObject().GetComponentInChildren<ui::Text>(true))
                label->setText(*labels[i]);
    }
    if (engine::GameObject* canvas = commonUICanvas.get()) canvas->SetActive(true);
    if (engine::GameObject* box = dialog.get()) box->SetActive(true);
    // The older timer must go first, or it would close this message early: with a hide time of 5
    // seconds, a message shown 3 seconds after another would vanish after 2.
    StopRoutine(dialogRoutine_);
    dialogRoutine_ = StartRoutine(AutoHideDialog(dialogHideSeconds));
}

void BrickDisplayManager::HideDialog() {
    StopRoutine(dialogRoutine_);
    dialogRoutine_ = {};
    if (engine::GameObject* box = dialog.get()) box->SetActive(false);
    if (engine::GameObject* canvas = commonUICanvas.get()) canvas->SetActive(false);
}

bool BrickDisplayManager::dialogShown() const {
    const engine::GameObject* box = dialog.get();
    return box && box->activeSelf();
}

engine::Routine BrickDisplayManager::AutoHideDialog(float seconds) {
    co_await engine::WaitSecondsRealtime(seconds);
    // HideDialog also stops and clears dialogRoutine_, the handle of this routine, so it is the
    // last step.
    HideDialog();
}

// The cameras stay at full width while the panel moves: both collapse steps set it, and expanding
// narrows the view only in EndExpand. No strip without a camera picture opens beside the moving
// panel.
void BrickDisplayManager::BeginCollapse() {
    if (engine::VideoPlayer* video = videoPlayer.get()) video->Pause();
    MakeCamerasFullScreen(true);
}

void BrickDisplayManager::EndCollapse() {
    if (engine::VideoPlayer* video = videoPlayer.get()) video->Pause();
    MakeCamerasFullScreen(true);
}

void BrickDisplayManager::BeginExpand() {
    if (engine::VideoPlayer* video = videoPlayer.get()) video->Play();
    MakeCamerasFullScreen(true);
}

void BrickDisplayManager::EndExpand() {
    if (engine::VideoPlayer* video = videoPlayer.get()) video->Play();
    MakeCamerasFullScreen(false);
}

// The cameras end at the side panel's left anchor: with anchorMin x at 0.7 they cover the left 70%
// of the screen. Without a panel they keep the full width.
void BrickDisplayManager::MakeCamerasFullScreen(bool fullScreen) {
    float width = 1;
    if (!fullScreen)
        if (ui::RectTransform* side = panel.get()) width = side->anchorMin().x;
    CameraManager::SetAllCamerasRect(engine::Rect(0, 0, width, 1));
}

void BrickDisplayManager::StopModeCoroutines() {
    for (engine::RoutineHandle* handle : {&demoRoutine, &videoRoutine, &sleepRoutine}) {
        StopRoutine(*handle);
        *handle = {};
    }
}

// ---------------------------------------------------------------------------------------------
// The display's routines

engine::Guid BrickDisplayManager::DemoEnclosureGUID() const {
    InventoryManager* inventory = InventoryManager::Manager();
    if (!inventory) return {};
    // The configured enclosure counts only while it is owned; otherwise the first owned one is
    // used, or an empty id when there is none.
    if (displaySettings_ && !displaySettings_->displayEnclosureGUID.IsEmpty() &&
        inventory->GetOwnedInstanceByGUID(displaySettings_->displayEnclosureGUID))
        return displaySettings_->displayEnclosureGUID;
    auto enclosures = inventory->GetAllOwnedEnclosureMetaData(true, true);
    return enclosures.empty() ? engine::Guid() : enclosures.front().enclosureGUID();
}

namespace {

// The group's first screen of type T, made topmost by popping the screens above it.
template <class T>
T* MakeTopmost(ScreenManager& screens, ScreenManager::ScreenGroup group) {
    T* screen = screens.GetActiveScreen<T>(group);
    // If a pop is refused the loop ends instead of spinning, and the screen is returned although
    // others still cover it.
    while (screen && screens.GetCurrentScreen(group) != screen)
        if (!screens.PopScreen(group, nullptr, false)) break;
    return screen;
}

}  // namespace

// Runs until it is stopped; a part of the round is left out when its duration is 0 or its flag is
// off. Screens can close during any wait, so the playground is held in a Ref and tested again
// before it is used.
engine::Routine BrickDisplayManager::DemoRoutine() {
    co_await engine::WaitUntil([] {
        SingletonManager* loader = SingletonManager::Manager();
        return loader && loader->hasFullyLoaded();
    });
    HideDialog();
    if (PanelCollapser* collapser = panelCollapser.get()) collapser->Expand(false);
    if (ScreenManager* screens = ScreenManager::Manager()) screens->makeCanvasesCameraSpace = true;
    MakeCamerasFullScreen(false);
    co_await engine::NextFrame();
    if (ScreenManager* screens = ScreenManager::Manager()) screens->PopToFirstScreen(screenGroup);
    for (;;) {
        if (demoPlaygroundFollowDuration > 0 || demoPlaygroundNoFollowDuration > 0) {
            engine::Ref<AmoebaPlayground> playground;
            if (ScreenManager* screens = ScreenManager::Manager()) {
                playground = MakeTopmost<AmoebaPlayground>(*screens, screenGroup);
                // Only a newly made playground is told which enclosure to load; one already open
                // keeps its own.
                if (!playground) {
                    playground = screens->CreateActiveScreen<AmoebaPlayground>(screenGroup, true);
                    if (AmoebaPlayground* made = playground.get())
                        made->loadEnclosureGUID = DemoEnclosureGUID();
                }
            }
            for (int pass = 0; pass < demoPlaygroundLoops; ++pass) {
                for (int shot = 0; shot < 3; ++shot) {
                    // Shots 0 and 1 follow, with the shot number passed to OnFollowButtonPressed;
                    // shot 2 shows the centre of the world.
                    const bool following = shot < 2;
                    const float duration =
                        following ? demoPlaygroundFollowDuration : demoPlaygroundNoFollowDuration;
                    if (duration <= 0) continue;
                    co_await engine::WaitWhile(
                        [&] { return playground && !playground->IsInGoodDemoState(); });
                    if (!playground) break;
                    // Taken after the wait for a good state, so that wait costs the shot nothing.
                    // The 0.3 seconds for the overlay come later and do count against the
                    // duration.
                    const double end = engine::Time::realtimeSinceStartup() + static_cast<double>(duration);
                    if (following)
                        playground->OnFollowButtonPressed(shot);
                    else
                        playground->EndFollowingEverything();
                    if (engine::GameObject* overlay = loadingScreenOverlay.get();
                        overlay && overlay->activeInHierarchy())
                        co_await engine::WaitSecondsRealtime(0.3f);
                    const float size =
                        following ? demoPlaygroundFollowCameraSize : demoPlaygroundNoFollowCameraSize;
                    // A shot ends early if the playground leaves its good state; the next shot
                    // then waits for that state to return.
                    while (engine::Time::realtimeSinceStartup() < end && playground &&
                           playground->IsInGoodDemoState()) {
                        if (TouchCamera* camera = playground->touchCamera.get()) {
                            if (!following) camera->CenterOnWorldPosition(engine::Vector3(0.0f), true);
                            camera->AnimateToOrthographicSize(size);
                        }
                        co_await engine::NextFrame();
                    }
                }
                if (!playground) break;
            }
        }
        // The microscope's part needs the microscope mode's screen, which this game has not got.
        if (demoMicrobesDuration > 0) co_await engine::WaitSecondsRealtime(demoMicrobesDuration);
        if (demoShowTrailer) co_await TrailerRoutine();
        // Gives up a frame in every round. With all durations at 0 and no trailer nothing else
        // would wait, and the loop would hang the game.
        co_await engine::NextFrame();
    }
}

engine::Routine BrickDisplayManager::TrailerRoutine() {
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) co_return;
    engine::Ref<VideoPlayerScreen> video(
        screens->CreateActiveScreenDerivedFrom<VideoPlayerScreen>(screenGroup, false));
    if (!video)
        video = screens->CreateActiveScreenDerivedFrom<VideoPlayerScreen>(screenGroup, false);
    else
        while (screens->GetCurrentScreen(screenGroup) != video.get())
            if (!screens->PopScreen(screenGroup, nullptr, false)) break;
    if (!video) co_return;
    if (currentMode_ == Mode::DemoMode) video->MakeLargeTopBorder();
    video->ShowBackButton(false);
    // Cleared before playback, or the end of an earlier trailer would finish the wait below at
    // once. That wait also ends when the screen is closed some other way.
    videoFinished_ = false;
    engine::Ref<BrickDisplayManager> self(this);
    // The handler reaches the manager through a Ref in case it is destroyed first. It sets the
    // flag, then closes the screen through the back button's method, although the button itself is
    // hidden.
    video->onVideoFinished.AddListener([self](VideoPlayerScreen* screen) {
        if (BrickDisplayManager* manager = self.get()) manager->videoFinished_ = true;
        if (screen) screen->OnBackButtonPressed();
    });
    video->PlayStreamingClip(TrailerClip, false);
    while (!videoFinished_ && video) co_await engine::NextFrame();
}

// Shows only the trailer, with the cameras at full width. Each round begins with the wait, where 5
// minutes become 300 seconds, so a TrailerRoutine that returns at once does not make the loop
// spin.
engine::Routine BrickDisplayManager::SleepRoutine() {
    co_await engine::WaitUntil([] {
        SingletonManager* loader = SingletonManager::Manager();
        return loader && loader->hasFullyLoaded();
    });
    HideDialog();
    if (ScreenManager* screens = ScreenManager::Manager()) screens->PopToFirstScreen(screenGroup);
    MakeCamerasFullScreen(true);
    for (;;) {
        co_await engine::WaitSecondsRealtime(sleepInfoScreenMinutes * 60.0f);
        if (engine::GameObject* canvas = demoModeCanvas.get()) canvas->SetActive(false);
        if (engine::GameObject* canvas = sleepModeCanvas.get()) canvas->SetActive(false);
        co_await TrailerRoutine();
    }
}

engine::Routine BrickDisplayManager::VideoRoutine() {
    engine::VideoPlayer* video = videoPlayer.get();
    if (!video) co_return;
    video->Prepare();
    // The player can be destroyed while it prepares. The wait ends in that case too, and the raw
    // pointer is not used after it.
    engine::Ref<engine::VideoPlayer> player(video);
    co_await engine::WaitUntil([player] { return !player || player->isPrepared(); });
    if (!player) co_return;
    if (ui::RawImage* image = videoImage.get()) image->texture = player->texture();
    player->Play();
}

// Only the dialog's references are set here. The message and button labels start empty, as
// ShowDialog writes them.
void BrickDisplayManager::BuildTemplate(engine::GameObject& root) {
    // The common canvas holds the display's dialog: a message and three buttons.
    auto& common = engine::GameObject::Create("CommonUICanvas", &root.transform());
    ui::Fill(common);
    auto& canvas = common.AddComponent<ui::Canvas>();
    canvas.setSortingOrder(1000);
    auto& box = ui::Child(common, "Dialog", {0.25f, 0.3f}, {0.75f, 0.7f});
    box.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 0.95f));
    auto& message = ui::AddLabel(ui::Child(box, "Message", {0.05f, 0.4f}, {0.95f, 0.95f}), "",
                                 {.size = 30, .color = engine::Color(0.16f, 0.2f, 0.22f, 1)});
    auto& manager = root.AddComponent<BrickDisplayManager>();
    for (int i = 0; i < 3; ++i) {
        // The buttons are 0.28 wide with gaps of 0.04: 0.04 to 0.32, 0.36 to 0.64 and 0.68 to
        // 0.96.
        auto& object = ui::Child(box, "Button" + std::to_string(i + 1), {0.04f + 0.32f * float(i), 0.08f},
                                 {0.32f + 0.32f * float(i), 0.3f});
        object.AddComponent<ui::Image>().setColor(engine::Color(0.22f, 0.71f, 0.29f, 1));
        manager.dialogButtons[size_t(i)] =
            &ui::AddButton(object, "", {.size = 26, .color = engine::Color::white()});
    }
    manager.commonUICanvas = &common;
    manager.dialog = &box;
    manager.dialogText = &message;
}
