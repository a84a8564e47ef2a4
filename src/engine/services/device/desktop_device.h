#pragma once
// The desktop's device facts. Reachability is a setting plus a real check: a TCP connection to
// the configured backend address, made on a worker thread every few seconds (until the first
// check answers, the backend counts as not reachable). Without a backend address the game talks
// to its in-process backend, which is reachable whenever the setting allows it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/services/device/device_info.h"

namespace engine {

class DesktopDevice : public DeviceInfo {
public:
    DesktopDevice();
    ~DesktopDevice() override;

    NetworkReachability internetReachability() override;
    int systemMemorySizeMB() const override;
    std::string deviceModel() const override;
    std::string operatingSystem() const override;
    std::string appVersion() const override;
    float screenDpi() const override;
    bool isMobilePlatform() const override { return mobilePlatform_; }
    void Vibrate() override;
    bool OpenUrl(const std::string& url) override;
    void Quit() override;

    // Settings.
    void SetInternetEnabled(bool enabled);
    // host and port of the backend; an empty host means the in-process backend.
    void SetBackendAddress(const std::string& host, int port);
    void SetReachabilityCheckInterval(std::chrono::milliseconds interval) { checkInterval_ = interval; }
    void SetAppVersion(std::string version) { appVersion_ = std::move(version); }
    void SetScreenDpi(float dpi) { dpiOverride_ = dpi; }

    // Runs one reachability check now on the calling thread and keeps its result.
    NetworkReachability CheckReachabilityNow();

    // Tests.
    void ForceReachabilityForTests(std::optional<NetworkReachability> forced) { forced_ = forced; }
    void SetSystemMemoryForTests(std::optional<int> megabytes) { memoryOverride_ = megabytes; }
    void SetMobilePlatformForTests(bool mobile) { mobilePlatform_ = mobile; }
    // Replaces the hand-over to the desktop (SDL_OpenURL) so tests open nothing.
    void SetUrlOpenerForTests(std::function<bool(const std::string&)> opener) {
        urlOpener_ = std::move(opener);
    }

    // True for http, https and mailto addresses without spaces or control characters.
    static bool IsOpenableUrl(const std::string& url);

private:
    void WorkerLoop();
    NetworkReachability Probe(const std::string& host, int port) const;

    std::optional<NetworkReachability> forced_;
    std::optional<int> memoryOverride_;
    std::optional<float> dpiOverride_;
    bool mobilePlatform_ = false;
    std::string appVersion_;
    std::function<bool(const std::string&)> urlOpener_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool internetEnabled_ = true;
    std::string host_;
    int port_ = 0;
    std::optional<NetworkReachability> lastCheck_;
    std::chrono::steady_clock::time_point lastCheckTime_{};
    std::chrono::milliseconds checkInterval_{5000};
    bool checkRequested_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
