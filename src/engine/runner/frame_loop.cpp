/*
 * Opens a drawing surface, steps the engine through a run of frames and can save a picture at the
 * end. Open comes first, then Run or RunFrames; both go through StepFrame, which picks the time
 * step and, for a window, sleeps off the rest of the frame. The signal handler shares one
 * file-level flag with the loop, so a stop request is acted on only between frames.
 */
#include "engine/runner/frame_loop.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double Now() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Written by the handler and polled in RunFrames; a volatile sig_atomic_t is a type that a signal
// handler may write. 0 means no signal has come.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) {
    stopSignal = signal;
}

using SignalHandler = void (*)(int);
SignalHandler previousInterrupt = SIG_DFL;
SignalHandler previousTerminate = SIG_DFL;

}  // namespace

FrameLoop::FrameLoop(Settings settings) : settings_(std::move(settings)) {}

FrameLoop::~FrameLoop() {
    if (hearsSignals_) {
        std::signal(SIGINT, previousInterrupt == SIG_ERR ? SIG_DFL : previousInterrupt);
        std::signal(SIGTERM, previousTerminate == SIG_ERR ? SIG_DFL : previousTerminate);
    }
    if (opened_) RenderDevice::Close();
}

void FrameLoop::HearStopSignals() {
    // Open and RunFrames both call this. The early return keeps a signal that came between them,
    // which the reset to 0 below would lose.
    if (hearsSignals_) return;
    hearsSignals_ = true;
    stopSignal = 0;
    previousInterrupt = std::signal(SIGINT, NoteStopSignal);
    previousTerminate = std::signal(SIGTERM, NoteStopSignal);
}

bool FrameLoop::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool FrameLoop::Open() {
    // From here on a stop signal ends the run cleanly, even one that comes while the game is set up.
    HearStopSignals();
    if (opened_ || settings_.surface == Surface::None) return true;
    opened_ = settings_.surface == Surface::Window
                  ? RenderDevice::OpenWindow(settings_.title, settings_.width, settings_.height)
                  : RenderDevice::OpenHeadless(settings_.width, settings_.height);
    if (!opened_) {
        Log::Error(std::string("Could not open the ") +
                   (settings_.surface == Surface::Window ? "window" : "headless renderer"));
        return false;
    }
    // The first scene is built before the first input poll: it must already see the real size.
    Screen::SetResolution(RenderDevice::width(), RenderDevice::height());
    return true;
}

bool FrameLoop::Run(Engine& engine, const FrameHook& beforeFrame) {
    if (!settings_.drawFinalOnly || windowed() || !opened_ || settings_.frames < 0) {
        RunFrames(engine, settings_.frames, beforeFrame);
    } else {
        RenderModule& render = engine.RequireModule<RenderModule>();
        // Hook numbers carry on across runs, so the last one counts from framesRun_: with 150
        // frames already run and 10 to go, last is 159, and framesRun_ ends at 160 unless a quit
        // cuts the run short.
        const int last = framesRun_ + settings_.frames - 1;
        RunFrames(engine, settings_.frames, [&](int frame) {
            render.setDrawing(frame == last);
            if (beforeFrame) beforeFrame(frame);
        });
        render.setDrawing(true);
        // The game quit before the last frame: its scene as it stands is the picture.
        if (framesRun_ <= last) render.RenderFrame();
    }
    return settings_.screenshot.empty() || SaveScreenshot(settings_.screenshot);
}

void FrameLoop::RunFrames(Engine& engine, int count, const FrameHook& beforeFrame) {
    if (opened_) {
        // A window is answered through the input module; drawing needs the render module.
        engine.RequireModule<InputModule>();
        engine.RequireModule<RenderModule>();
    }
    HearStopSignals();
    for (int i = 0; count < 0 || i < count; ++i) {
        // Checked before each step, never during one. The flag stays set, so a later RunFrames of
        // this loop stops at once too.
        if (stopSignal != 0) {
            Log::Info(stopSignal == SIGINT ? "Interrupted: stopping" : "Asked to terminate: stopping");
            stoppedBySignal_ = true;
            engine.Quit();
        }
        if (engine.quitRequested()) break;
        StepFrame(engine, beforeFrame);
    }
}

void FrameLoop::StepFrame(Engine& engine, const FrameHook& beforeFrame) {
    if (beforeFrame) beforeFrame(framesRun_);
    if (!windowed()) {
        engine.Step(settings_.frameTime);
        ++framesRun_;
        return;
    }
    const double start = Now();
    // The real step runs from one frame's start to the next, so it includes the sleep below; the
    // first frame has no earlier start and steps by 0.
    const float dt = settings_.fixedFrameTime ? settings_.frameTime
                     : lastFrameStart_ < 0    ? 0.0f
                                              : float(start - lastFrameStart_);
    lastFrameStart_ = start;
    engine.Step(dt);
    ++framesRun_;
    // Read after the step, so a rate the game sets during this frame counts already. At 60 frames
    // per second a frame that took 5 ms waits about 11.7 ms; one that overran does not wait, and
    // the next deadline counts from its own start.
    const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : settings_.framesPerSecond;
    if (fps > 0) {
        const double frameEnd = start + 1.0 / double(fps);
        const double wait = frameEnd - Now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

bool FrameLoop::SaveScreenshot(const std::string& path) const {
    if (!opened_ || !Engine::HasInstance()) {
        Log::Error("Could not write the screenshot " + path + ": nothing is drawn");
        return false;
    }
    // The render module logs what went wrong.
    return RenderModule::Get().SaveScreenshot(path);
}

}  // namespace engine
