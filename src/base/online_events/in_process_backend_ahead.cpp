/*
 * Opens the in-process backend on a worker thread before it is needed, so that the caller does not
 * have to wait for the whole opening. Begin starts the worker, which records the state of the
 * files it depends on and then opens the service; Take joins it and hands the result over only if
 * those files still look the same. Where Take gives nothing, the caller opens the backend itself.
 * The thread and its result live in an engine module, and joining the worker is what makes the
 * result readable without a lock.
 */
#include "base/online_events/in_process_backend_ahead.h"

#include <fstream>
#include <sstream>

#include "backend/backend_service.h"
#include "base/online_events/brick_client_manager.h"
#include "engine/core/files.h"

InProcessBackendOpening::InProcessBackendOpening() = default;
InProcessBackendOpening::InProcessBackendOpening(InProcessBackendOpening&&) noexcept = default;
InProcessBackendOpening& InProcessBackendOpening::operator=(InProcessBackendOpening&&) noexcept = default;
InProcessBackendOpening::~InProcessBackendOpening() = default;

// Failures come back in the result: log lines for settings that were not used, and an error text
// when the service did not open.
InProcessBackendOpening InProcessBackendOpening::Open(const std::string& dataFolder) {
    InProcessBackendOpening opened;
    backend::BackendSettings settings;
    std::string identities = engine::Files::Combine(dataFolder, "social_identities.json");
    std::string error;
    if (engine::Files::FileExists(identities) && !settings.LoadSocialIdentities(identities, error))
        opened.logs.emplace_back(engine::LogLevel::Warning, "Backend: social logins are off: " + error);
    // The same settings file the server takes with --settings; without one the defaults hold.
    std::string settingsFile = engine::Files::Combine(dataFolder, BrickClientManager::inProcessSettingsFile);
    if (engine::Files::FileExists(settingsFile) && !settings.LoadGeneralSettings(settingsFile, error)) {
        opened.logs.emplace_back(engine::LogLevel::Error, "Backend: the settings file is not used: " + error);
        // Starting again from the defaults also drops the social identities loaded above, so they
        // are loaded once more.
        settings = backend::BackendSettings{};
        if (engine::Files::FileExists(identities)) settings.LoadSocialIdentities(identities, error);
    }
    settings.log = [](const std::string& line) { engine::Log::Warning("Backend: " + line); };
    // The in-process backend's mails (a parent's passcode change key) are files of the data folder.
    if (settings.mailFolder.empty()) settings.mailFolder = engine::Files::Combine(dataFolder, "mail");
    opened.path = engine::Files::Combine(dataFolder, BrickClientManager::inProcessDatabaseFile);
    opened.service = backend::BackendService::Open(opened.path, std::move(settings), error);
    // The text may be left from a settings file that failed to load, so it counts only when there
    // is no service.
    if (!opened.service) opened.error = error;
    return opened;
}

void InProcessBackendOpening::WriteLogs() const {
    for (const auto& [level, line] : logs) engine::Log::Write(level, line);
}

InProcessBackendAhead::~InProcessBackendAhead() {
    // A backend nobody took closes with the engine, its threads joined.
    if (worker_.joinable()) worker_.join();
}

InProcessBackendAhead::Inputs InProcessBackendAhead::Read(const std::string& dataFolder) {
    // Read as plain files: the engine's reading reports its failures to the game, on this thread.
    auto bytes = [](const std::string& path) -> std::optional<std::string> {
        // A missing file differs from an empty one, so a settings file that appears later counts
        // as a change even with nothing in it.
        if (!engine::Files::FileExists(path)) return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    Inputs inputs;
    inputs.identities = bytes(engine::Files::Combine(dataFolder, "social_identities.json"));
    inputs.settings = bytes(engine::Files::Combine(dataFolder, BrickClientManager::inProcessSettingsFile));
    inputs.store =
        engine::Files::Stamp(engine::Files::Combine(dataFolder, BrickClientManager::inProcessDatabaseFile));
    return inputs;
}

void InProcessBackendAhead::Begin() {
    if (!engine::Engine::HasInstance() || BrickClientManager::offline ||
        !BrickClientManager::backendAddress.empty())
        return;
    const std::string& folder = engine::Files::DataFolder();
    if (!engine::Files::FileExists(engine::Files::Combine(folder, BrickClientManager::inProcessDatabaseFile)))
        return;
    auto& module = engine::Engine::Instance().RequireModule<InProcessBackendAhead>();
    // The flag is not cleared by Take, so a module opens a backend ahead at most once.
    if (module.begun_) return;
    module.begun_ = true;
    module.folder_ = folder;
    // The thread holds a reference to the module, which stays valid because the destructor joins
    // it.
    module.worker_ = std::thread([&module] {
        // What it is opened from is read first: a change made while it opens is a change.
        module.inputs_ = Read(module.folder_);
        module.opened_ = InProcessBackendOpening::Open(module.folder_);
        module.ready_ = true;
    });
}

// Blocks until the worker is done. The join also leaves nothing joinable, so a second call gets
// nothing and Opening and Ready turn false.
std::optional<InProcessBackendOpening> InProcessBackendAhead::Take(const std::string& dataFolder) {
    if (!engine::Engine::HasInstance()) return std::nullopt;
    auto* module = engine::Engine::Instance().GetModule<InProcessBackendAhead>();
    if (!module || !module->worker_.joinable()) return std::nullopt;
    module->worker_.join();
    InProcessBackendOpening opened = std::move(module->opened_);
    // If the settings file was edited after Begin, its bytes differ from those recorded and the
    // opened service is dropped.
    if (!opened.service || dataFolder != module->folder_ || Read(dataFolder) != module->inputs_)
        return std::nullopt;  // closed here; the caller opens it as it always did
    return opened;
}

bool InProcessBackendAhead::Opening() {
    if (!engine::Engine::HasInstance()) return false;
    const auto* module = engine::Engine::Instance().GetModule<InProcessBackendAhead>();
    return module && module->worker_.joinable();
}

// True once the worker has finished opening, even without success, so Take would hardly wait.
bool InProcessBackendAhead::Ready() {
    if (!engine::Engine::HasInstance()) return false;
    const auto* module = engine::Engine::Instance().GetModule<InProcessBackendAhead>();
    return module && module->worker_.joinable() && module->ready_;
}
