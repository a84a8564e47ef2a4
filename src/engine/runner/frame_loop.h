#pragma once
// The paced frame loop a program runs, so that no program writes its own: it opens the drawing
// surface (a desktop window, headless, or none for a simulation alone), steps the engine frame
// after frame and writes the last frame as a picture.
//
// A window steps by the real time between frames (or by the fixed frame time when asked), paced
// to Time::targetFrameRate() (or to `framesPerSecond` when the game sets none), and keeps
// answering the window system. Headless and surface-less runs step by the fixed frame time as fast
// as the machine goes, so a run gives the same frames every time.
//
// From Open on, an interrupt or terminate signal (Ctrl-C, SIGTERM) ends the run as closing the
// window does: the frame in progress finishes, the engine is asked to quit and Run goes on to its
// screenshot, so the program shuts down as after any requested stop. The loop puts the earlier
// signal handlers back when it goes away; one loop at a time hears the signals.
//
//   engine::FrameLoop loop({.surface = FrameLoop::Surface::Headless, .width = 640, .height = 512,
//                           .frames = 150, .screenshot = "ring.png"});
//   if (!loop.Open()) return 1;
//   engine::Engine engine;
//   ... build the scene ...
//   return loop.Run(engine) ? 0 : 1;

#include <functional>
#include <string>

namespace engine {

class Engine;

class FrameLoop {
public:
    enum class Surface { None, Headless, Window };

    struct Settings {
        Surface surface = Surface::Headless;
        std::string title = "Zindelo";
        int width = 1280;
        int height = 720;
        // Frames to run; a negative count runs until the engine is asked to quit.
        int frames = -1;
        // Seconds each frame steps when there is no window.
        float frameTime = 1.0f / 60.0f;
        // A window steps by frameTime too, not by the real time (its frames then match a headless run).
        bool fixedFrameTime = false;
        // Pace of a window when the game sets no target frame rate; 0 leaves it unpaced.
        int framesPerSecond = 60;
        // Written as PNG after the last frame of Run when not empty.
        std::string screenshot{};
        // Without a window and with a frame count: Run steps every frame but draws only the last
        // one, the one the screenshot shows.
        bool drawFinalOnly = false;
    };

    // Called before each frame with the number of frames this loop has run so far.
    using FrameHook = std::function<void(int frame)>;

    explicit FrameLoop(Settings settings);
    // Closes the surface it opened.
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Opens the surface and gives the Screen its size; false and a logged error when it cannot be
    // opened.
    bool Open();
    bool windowed() const { return settings_.surface == Surface::Window; }
    const Settings& settings() const { return settings_; }
    // Frames stepped by this loop so far, over all runs.
    int framesRun() const { return framesRun_; }
    // Whether an interrupt or terminate signal ended a run.
    bool stoppedBySignal() const { return stoppedBySignal_; }

    // Runs the settings' frames, then writes the screenshot when one is named. False when the
    // screenshot could not be written.
    bool Run(Engine& engine, const FrameHook& beforeFrame = {});
    // Runs `count` more frames (until quit when negative) and writes no picture.
    void RunFrames(Engine& engine, int count, const FrameHook& beforeFrame = {});
    // Writes the last finished frame as PNG; false and a logged error on failure.
    bool SaveScreenshot(const std::string& path) const;

    // Whether a desktop session is there to open a window in.
    static bool DisplayAvailable();

private:
    void StepFrame(Engine& engine, const FrameHook& beforeFrame);
    void HearStopSignals();

    Settings settings_;
    bool opened_ = false;
    int framesRun_ = 0;
    double lastFrameStart_ = -1;
    bool stoppedBySignal_ = false;
    bool hearsSignals_ = false;
};

}  // namespace engine
