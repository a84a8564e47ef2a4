#pragma once
// Device facts and small device actions the game asks of its platform: reachability, memory,
// model, system, version, screen density, the mobile-platform test, vibration, opening a web or
// mail address and quitting.

#include <string>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

const char* ToString(NetworkReachability reachability);

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    virtual NetworkReachability internetReachability() = 0;
    bool isInternetReachable() { return internetReachability() != NetworkReachability::NotReachable; }

    virtual int systemMemorySizeMB() const = 0;
    virtual std::string deviceModel() const = 0;
    virtual std::string operatingSystem() const = 0;
    virtual std::string appVersion() const = 0;
    virtual float screenDpi() const = 0;  // 0 when unknown
    virtual bool isMobilePlatform() const = 0;

    virtual void Vibrate() = 0;
    // Only http, https and mailto addresses are opened; false for anything else or on failure.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void Quit() = 0;
};

}  // namespace engine
