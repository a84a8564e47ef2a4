#pragma once
// The in-process backend, opened: its settings read from the data folder's files, its store's
// connections opened and its tables checked. Done on the main thread, that costs the frame of the
// first request (the device login) several milliseconds; so from the program's start it is done
// ahead on a worker thread, while the first frames (the window, the intro) leave the threads idle.
//
// Only a store that the data folder holds already is opened ahead: a new one is made where it
// always was, in the frame of the first request. The backend opened ahead is used only for the
// same data folder, with its store and its settings files as they were when it was opened;
// otherwise (or when opening it failed) it is closed again and the backend is opened on the spot
// as before. What opening it writes to the log is written when it is taken, on the main thread,
// as if it had been opened there. The worker belongs to the engine that runs the start: it is
// joined when the backend is taken, and when the engine goes away (a quit, a test tearing the game
// down), the backend closed then if nobody took it.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace backend {
class BackendService;
}

// One opening of the in-process backend of a data folder.
struct InProcessBackendOpening {
    std::unique_ptr<backend::BackendService> service;  // null: it could not be opened
    std::string path;                                  // the store's file
    std::string error;                                 // why it could not be opened
    // What the opening has to say, in order, for the main thread's log.
    std::vector<std::pair<engine::LogLevel, std::string>> logs;

    InProcessBackendOpening();
    InProcessBackendOpening(InProcessBackendOpening&&) noexcept;
    InProcessBackendOpening& operator=(InProcessBackendOpening&&) noexcept;
    ~InProcessBackendOpening();

    // Reads the folder's settings files and opens its store, logging nothing itself.
    static InProcessBackendOpening Open(const std::string& dataFolder);
    void WriteLogs() const;
};

class InProcessBackendAhead : public engine::EngineModule {
public:
    ~InProcessBackendAhead() override;

    // Starts opening the data folder's backend for the running engine, when the game will use the
    // in-process backend (not offline, no server named) and the folder holds a store.
    static void Begin();
    // The backend opened ahead for `dataFolder`, waited for if the worker is not done; none when
    // none was begun, it was taken already, it failed, or what it was opened from has changed.
    static std::optional<InProcessBackendOpening> Take(const std::string& dataFolder);
    // Whether the running engine has a backend being opened or opened ahead, not yet taken.
    static bool Opening();
    // Whether that backend is opened (or failed): Take then waits for nothing.
    static bool Ready();

private:
    // What the backend was opened from: the settings files' bytes (none: no file) and the store's
    // file as the system knows it.
    struct Inputs {
        std::optional<std::string> identities, settings;
        std::optional<engine::FileStamp> store;
        bool operator==(const Inputs&) const = default;
    };
    static Inputs Read(const std::string& dataFolder);

    std::string folder_;
    std::thread worker_;
    InProcessBackendOpening opened_;
    Inputs inputs_;
    bool begun_ = false;
    std::atomic<bool> ready_ = false;
};
