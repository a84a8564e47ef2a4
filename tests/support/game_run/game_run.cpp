#include "game_run/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "base/online_events/brick_client_manager.h"
#include "base/shell/managers/save_failures.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/guid_seed.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/services/services.h"
#include "startup/game_program.h"
#include "startup/input_script.h"
#include "startup/reminder_notifications.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"

namespace game_run {

namespace {

// The places of the runs of this process now alive, and what tells their identifiers' stream
// from the game's.
std::vector<bool> placesTaken;
constexpr uint64_t guidSalt = 0x9d1d5eedull;
// The harness's count of the program's starts on a data folder, kept in the folder itself so that
// a copy of the folder goes on counting from where its first run left it.
constexpr const char* startsFile = "game_run_starts.txt";

// Two values mixed into one seed (SplitMix64's finaliser): nearby values give unrelated seeds.
uint64_t Mixed(uint64_t a, uint64_t b) {
    uint64_t z = a + 0x9e3779b97f4a7c15ull * (b + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

bool AnyPlaceTaken() {
    return std::find(placesTaken.begin(), placesTaken.end(), true) != placesTaken.end();
}

// Seconds as clock ticks, to the tick (TimeSpan::FromSeconds rounds to milliseconds).
engine::TimeSpan Seconds(double seconds) {
    return engine::TimeSpan::FromTicks(
        int64_t(std::llround(seconds * double(engine::TimeSpan::TicksPerSecond))));
}

}  // namespace

GameRun::GameRun(Settings settings) : settings_(std::move(settings)) {
    // A new process would make new identifiers; a run makes the same ones each time, from a stream
    // that follows the run's seed (see Start). Until its first start the identifiers made come from
    // the first live run's stream.
    const bool first = !AnyPlaceTaken();
    place_ = size_t(std::find(placesTaken.begin(), placesTaken.end(), false) - placesTaken.begin());
    if (place_ == placesTaken.size()) placesTaken.push_back(false);
    placesTaken[place_] = true;
    if (first) engine::UseGuidSeedForTests(Mixed(settings_.seed ^ guidSalt, ~uint64_t(0)));
    deviceClock_ = std::make_shared<engine::ManualDeviceClock>(
        engine::DateTime(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc));
}

GameRun::~GameRun() {
    if (running()) Quit();
    engine::DateTime::ResetDeviceClock();
    engine::DateTime::SetLocalOffsetForTests(std::nullopt);
    placesTaken[place_] = false;
    if (!AnyPlaceTaken()) engine::UseGuidSeedForTests(std::nullopt);
    engine::Time::SetRealClock(nullptr);
    engine::Files::SetDataFolder("");
}

void GameRun::Start(const std::string& launchNotification) {
    ASSERT_FALSE(running()) << "the game is already running";
    // What a new process starts with: its data folder, seed and clocks, no preferences read yet.
    engine::Files::SetDataFolder(folder_.path());
    engine::Random::InitState(settings_.seed);
    SeedIdentifiers();
    engine::Time::SetRealClock([this] { return realTime_; });
    engine::DateTime::SetDeviceClock(deviceClock_);
    engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan::Zero());
    engine::Preferences::ResetForTests();
    // A new process has told no failed save yet (the program's own start forgets the rest).
    SaveFailures::Reset();
    engine::Log::SetEnabled(true);
    if (!engine::RenderDevice::IsOpen()) {
        ASSERT_TRUE(engine::RenderDevice::OpenHeadless(settings_.viewWidth, settings_.viewHeight));
    }
    engine::RenderDevice::Resize(settings_.viewWidth, settings_.viewHeight);
    engine::Screen::SetResolution(settings_.viewWidth, settings_.viewHeight);

    engine_ = std::make_unique<engine::Engine>();
    GameProgram::SetUpModules(*engine_, false);
    GameProgram::UseBackend(settings_.backend);
    if (!launchNotification.empty()) {
        ASSERT_TRUE(engine::DesktopNotifications::SetLaunchOption(
            std::string(ReminderNotifications::userDataKey) + "=" + launchNotification));
    }
    GameProgram::Start();
}

void GameRun::SeedIdentifiers() {
    // Each start draws its identifiers from a stream of its own: the run's seed, its place among
    // the runs alive (two players of one backend make different ones) and the number of starts
    // the folder has seen. A later start, or a start on a copy of the folder, makes new identifiers
    // rather than the ones its folder already holds; the same run played again makes the same.
    const std::string counter = engine::Files::Combine(folder_.path(), startsFile);
    uint64_t starts = 0;
    if (const std::optional<std::string> text = engine::Files::ReadAllText(counter))
        starts = std::strtoull(text->c_str(), nullptr, 10);
    EXPECT_TRUE(engine::Files::WriteAllText(counter, std::to_string(starts + 1)));
    engine::UseGuidSeedForTests(Mixed(Mixed(settings_.seed ^ guidSalt, place_), starts));
}

void GameRun::Quit() {
    if (!running()) return;
    engine_.reset();
    engine::Preferences::Save();
    // The next start names its own backend.
    BrickClientManager::backendAddress.clear();
    engine::DesktopNotifications::ClearLaunchOption();
    // The game's start switches its log off; the test's own checks read theirs.
    engine::Log::SetEnabled(true);
}

void GameRun::StepFrame(bool draw) {
    auto& render = engine_->RequireModule<engine::RenderModule>();
    render.setDrawing(draw || settings_.drawEveryFrame);
    realTime_ += double(settings_.frameTime);
    deviceClock_->Advance(Seconds(double(settings_.frameTime)));
    AwaitServer();
    engine_->Step(settings_.frameTime);
}

void GameRun::AwaitServer() {
    // A server of the test's own answers on its own thread, in the wall's time, and the frames run
    // far faster than a player's 60 a second: on a loaded machine a script's step would meet a
    // screen before the answer that shapes it (a login that decides whether the name is asked).
    // So before a frame, while a request the server answers at once is out and no answer waits to
    // be handed over, the frames wait for it: up to 2 s, after which the server counts as silent
    // until its requests are done, so that a silent server's timeouts still play out.
    using Clock = std::chrono::steady_clock;
    const BrickClientManager* client = BrickClientManager::Manager();
    if (settings_.backend.empty() || !client || client->promptInFlightCount() == 0) {
        awaitingServerSince_.reset();
        return;
    }
    if (!awaitingServerSince_) awaitingServerSince_ = Clock::now();
    const engine::MainThreadQueue& answers = engine::Services::Get().mainThread();
    while (client->promptInFlightCount() > 0 && answers.size() == 0 &&
           Clock::now() - *awaitingServerSince_ < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (answers.size() > 0) awaitingServerSince_.reset();
}

void GameRun::Frames(int count) {
    ASSERT_TRUE(running()) << "the game is not running";
    for (int i = 0; i < count && !engine_->quitRequested(); ++i) StepFrame(false);
}

bool GameRun::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    if (!running()) return false;
    for (int i = 0; i < maxFrames && !done() && !engine_->quitRequested(); ++i) StepFrame(false);
    return done();
}

bool GameRun::Play(std::string_view text) {
    InputScript script;
    std::string error;
    if (!InputScript::Parse(text, script, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    if (!running()) {
        ADD_FAILURE() << "the game is not running";
        return false;
    }
    const std::string shotFolder = engine::Files::Combine(folder_.path(), "shots");
    engine::Files::CreateDirectory(shotFolder);
    auto& input = engine_->RequireModule<engine::InputModule>().scripted();
    // As the program plays a script: a frame's actions go in before it, its pictures are written
    // once it is drawn.
    const int last = script.LastFrame() + 1;
    std::vector<std::string> pending;
    for (int frame = 0; frame <= last && !engine_->quitRequested(); ++frame) {
        std::string missed;
        std::vector<std::string> shots =
            script.Apply(frame, input, engine::Screen::width(), engine::Screen::height(), &missed);
        if (!missed.empty()) {
            ADD_FAILURE() << missed;
            return false;
        }
        StepFrame(!shots.empty());
        for (const std::string& shot : shots) {
            const std::string path =
                shot.find('/') == std::string::npos ? engine::Files::Combine(shotFolder, shot) : shot;
            if (!engine::RenderModule::Get().SaveScreenshot(path)) {
                ADD_FAILURE() << "could not write the shot " << path;
                return false;
            }
            shots_.push_back(path);
        }
    }
    return true;
}

bool GameRun::PlayFile(const std::string& path) {
    auto text = engine::Files::ReadAllText(path);
    if (!text) {
        ADD_FAILURE() << "could not read the input script " << path;
        return false;
    }
    return Play(*text);
}

void GameRun::PassTime(double seconds, double secondsPerFrame) {
    ASSERT_TRUE(running()) << "the game is not running";
    ASSERT_GT(secondsPerFrame, 0);
    for (double left = seconds; left > 0 && !engine_->quitRequested(); left -= secondsPerFrame) {
        engine::DateTime::ShiftDeviceClock(Seconds(std::min(left, secondsPerFrame)));
        StepFrame(false);
    }
}

engine::DateTime GameRun::Now() const {
    return engine::DateTime::UtcNow();
}

void GameRun::SetClock(engine::DateTime utc) {
    // Shifts of PassTime and the scripts' clock commands sit on top of the clock: they go too.
    engine::DateTime::ResetDeviceClock();
    deviceClock_->Set(utc);
    if (running()) engine::DateTime::SetDeviceClock(deviceClock_);
}

ScreenBase* ScreenInFront() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? screens->GetCurrentScreen(ScreenManager::ScreenGroup::Normal) : nullptr;
}

AmoebaPlayground* PlaygroundInFront() {
    return dynamic_cast<AmoebaPlayground*>(ScreenInFront());
}

EnclosureAmoebasListEntry* ListedRow(const engine::Guid& enclosure) {
    auto* screen = dynamic_cast<AmoebaHomeScreen*>(ScreenInFront());
    EnclosureAmoebasList* list = screen ? screen->amoebasList.get() : nullptr;
    if (!list) return nullptr;
    for (EnclosureAmoebasListEntry* entry : list->Rows())
        if (entry->enclosureGUID == enclosure) return entry;
    return nullptr;
}

std::vector<AmoebaMaker*> LiveAmoebas() {
    AmoebaPlayground* p = PlaygroundInFront();
    return p ? p->LiveAmoebas() : std::vector<AmoebaMaker*>{};
}

std::string GameRun::FirstEnclosure() const {
    std::string enclosure;
    const std::filesystem::path users = std::filesystem::path(dataFolder()) / "p2";
    if (!std::filesystem::is_directory(users)) return enclosure;
    for (const auto& user : std::filesystem::directory_iterator(users)) {
        const std::filesystem::path enclosures = user.path() / "enclosures";
        if (!std::filesystem::is_directory(enclosures)) continue;
        for (const auto& e : std::filesystem::directory_iterator(enclosures))
            enclosure = e.path().filename().string();
    }
    return enclosure;
}

bool GameRun::PlayFirstPond() {
    return PlayFile(InputScriptPath("first_pond.txt")) && FramesUntil(InPlay, 600);
}

bool GameRun::StartAfterFirstPond(const std::function<void()>& whileClosed) {
    Start();
    if (!PlayFirstPond()) return false;
    Frames(60);
    Quit();
    if (whileClosed) whileClosed();
    Start();
    return true;
}

bool InPlay() {
    const AmoebaPlayground* p = PlaygroundInFront();
    return p && p->amoebasReady && p->IsInPlaygroundMode() &&
           p->currentCanvas == AmoebaPlayground::Canvases::Playground;
}

std::string InputScriptPath(const std::string& name) {
    return std::string(ZINDELO_SOURCE_DIR) + "/tools/input_scripts/" + name;
}

std::string InputScriptUpTo(const std::string& name, const std::string& marker) {
    std::ifstream in(InputScriptPath(name));
    std::string script, line;
    while (std::getline(in, line) && line.rfind(marker, 0) != 0) script += line + "\n";
    return script;
}

std::string ScriptPixel(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f %.4f", static_cast<double>(x / float(engine::Screen::width())),
                  static_cast<double>(1.0f - y / float(engine::Screen::height())));
    return text;
}

std::string ScriptPoint(const engine::Vector3& world) {
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    return ScriptPixel(screen.x, screen.y);
}

}  // namespace game_run
