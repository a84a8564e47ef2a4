/*
 * Answers questions about the machine and keeps watch on whether the backend can be reached.
 * internetReachability() returns the last known answer at once and, when that is old, sets
 * checkRequested_ and wakes the worker, which probes and stores a new one. mutex_ guards the
 * address, the switch, the last result and the two flags, and is released during a probe because
 * that can block for seconds. The remaining methods read system facts, with overrides coming
 * first, or pass an address to the desktop after checking it.
 */
#include "engine/services/device/desktop_device.h"

#include <SDL.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

#ifndef ZINDELO_APP_VERSION
#define ZINDELO_APP_VERSION "0.0.0"
#endif

namespace engine {

// The switch has no default, so a compiler can warn about an enumerator added later. The last
// return serves a value outside the enumeration.
const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Connects within the time left; true once the connection stands.
bool ConnectWithin(const addrinfo& address, int timeoutMs) {
    int fd = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return false;
    // Non-blocking mode makes connect return at once with EINPROGRESS, so that poll can limit the
    // wait. A blocking connect could last far longer than timeoutMs.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    bool connected = false;
    int rc = connect(fd, address.ai_addr, address.ai_addrlen);
    if (rc == 0) {
        connected = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        // A result of 1 means only that the attempt has ended: a refused connection wakes poll
        // too. SO_ERROR tells the two apart, and 0 there means connected.
        if (poll(&p, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t length = sizeof(error);
            connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    close(fd);
    return connected;
}

// What the log says about an address: its scheme and host only. The rest (a mail's subject and
// body, a query) may carry the player's data or a token, and raw text could forge log lines.
std::string DescribeAddress(const std::string& url) {
    if (Lower(url).rfind("mailto:", 0) == 0) return "a mail address";
    size_t schemeEnd = url.find("://");
    size_t end = schemeEnd == std::string::npos ? url.find(':') : url.find_first_of("/?#", schemeEnd + 3);
    std::string described = url.substr(0, end);
    // The user-info part of a web address may hold a password.
    if (size_t at = described.rfind('@');
        at != std::string::npos && schemeEnd != std::string::npos && at > schemeEnd)
        described.erase(schemeEnd + 3, at + 1 - (schemeEnd + 3));
    // Refused addresses are logged too, so the text may have any length. With the dots and quotes
    // the result is at most 85 characters.
    if (described.size() > 80) described = described.substr(0, 80) + "...";
    for (char& c : described)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7f) c = '?';
    return "\"" + described + "\"";
}

}  // namespace

DesktopDevice::DesktopDevice() : appVersion_(ZINDELO_APP_VERSION) {}

DesktopDevice::~DesktopDevice() {
    {
        // Setting the flag under the mutex keeps the worker from missing the wake-up between
        // testing its condition and falling asleep. The join then waits for a probe already
        // running, since the worker uses this object's members.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void DesktopDevice::SetInternetEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    internetEnabled_ = enabled;
}

void DesktopDevice::SetBackendAddress(const std::string& host, int port) {
    {
        std::lock_guard lock(mutex_);
        host_ = host;
        port_ = port;
        // The old result belongs to the old address, so it is dropped and NotReachable is reported
        // until the new host has been checked. An empty host requests no check and leaves a
        // started worker asleep.
        lastCheck_.reset();
        lastCheckTime_ = {};
        checkRequested_ = !host.empty();
    }
    // The worker starts with the first non-empty host and is then kept for later ones. worker_ is
    // read and assigned outside the lock, so this method must not run on two threads at once.
    if (!host.empty() && !worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    wake_.notify_all();
}

NetworkReachability DesktopDevice::internetReachability() {
    if (forced_) return *forced_;
    std::lock_guard lock(mutex_);
    if (!internetEnabled_) return NetworkReachability::NotReachable;
    if (host_.empty()) return NetworkReachability::ReachableViaLocalAreaNetwork;
    auto now = std::chrono::steady_clock::now();
    // checkRequested_ stays set until a result is stored, so calls made during a probe do not ask
    // again. With the interval at 5000 ms, a call 5000 ms after the last check still returns the
    // old answer and only starts the next check.
    if (!checkRequested_ && now - lastCheckTime_ >= checkInterval_) {
        checkRequested_ = true;
        wake_.notify_all();
    }
    return lastCheck_.value_or(NetworkReachability::NotReachable);
}

NetworkReachability DesktopDevice::CheckReachabilityNow() {
    std::string host;
    int port = 0;
    {
        std::lock_guard lock(mutex_);
        if (!internetEnabled_) return NetworkReachability::NotReachable;
        if (host_.empty()) return NetworkReachability::ReachableViaLocalAreaNetwork;
        host = host_;
        port = port_;
    }
    NetworkReachability result = Probe(host, port);
    std::lock_guard lock(mutex_);
    // The address may have changed during the probe. The caller still gets the result for the
    // address it began with, but it is not stored as the new one's.
    if (host == host_ && port == port_) {
        lastCheck_ = result;
        lastCheckTime_ = std::chrono::steady_clock::now();
    }
    return result;
}

void DesktopDevice::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || checkRequested_; });
        if (stopping_) return;
        std::string host = host_;
        int port = port_;
        lock.unlock();
        NetworkReachability result = Probe(host, port);
        lock.lock();
        // When another host was set meanwhile, the result is discarded and checkRequested_ stays
        // set, so the next wait ends at once and the new host is probed.
        if (host == host_ && port == port_) {
            // An empty lastCheck_ differs from any result, so the first answer for an address is
            // logged and after that only changes are.
            if (lastCheck_ != result)
                Log::Info(std::string("Backend ") + host + ":" + std::to_string(port) + " is now " +
                          ToString(result));
            lastCheck_ = result;
            lastCheckTime_ = std::chrono::steady_clock::now();
            checkRequested_ = false;
        }
    }
}

NetworkReachability DesktopDevice::Probe(const std::string& host, int port) const {
    if (host.empty() || port <= 0 || port > 65535) return NetworkReachability::NotReachable;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        return NetworkReachability::NotReachable;
    bool reachable = false;
    // Each address found gets up to 2000 ms and the first that connects ends the loop. Three
    // silent addresses therefore take about 6 seconds, besides the name lookup.
    for (addrinfo* a = found; a && !reachable; a = a->ai_next) reachable = ConnectWithin(*a, 2000);
    freeaddrinfo(found);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

int DesktopDevice::systemMemorySizeMB() const {
    if (memoryOverride_) return *memoryOverride_;
    return SDL_GetSystemRAM();
}

std::string DesktopDevice::deviceModel() const {
    auto vendor = Files::ReadAllText("/sys/devices/virtual/dmi/id/sys_vendor");
    auto product = Files::ReadAllText("/sys/devices/virtual/dmi/id/product_name");
    std::string model = Trimmed(vendor.value_or("")) + " " + Trimmed(product.value_or(""));
    // A file that cannot be read counts as empty text, which leaves the joining space at one end.
    // This second trim removes it, and if both are missing the result is empty and the fallback is
    // used.
    model = Trimmed(model);
    return model.empty() ? "Desktop computer" : model;
}

std::string DesktopDevice::operatingSystem() const {
    utsname name{};
    if (uname(&name) != 0) return SDL_GetPlatform();
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::string DesktopDevice::appVersion() const {
    return appVersion_;
}

float DesktopDevice::screenDpi() const {
    if (dpiOverride_) return *dpiOverride_;
    // The display is asked only once SDL's video part is running, so the answer can change from 96
    // to the real density after start-up.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        float diagonal = 0, horizontal = 0, vertical = 0;
        if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) == 0 && diagonal > 0) return diagonal;
    }
    return 96.0f;  // the desktop's nominal density when no display says otherwise
}

void DesktopDevice::Vibrate() {
    Log::Info("Vibrate: the desktop has no vibration motor; nothing vibrated");
}

bool DesktopDevice::IsOpenableUrl(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string lower = Lower(url);
    auto startsWith = [&](std::string_view prefix) {
        // Something must follow the prefix, so "mailto:" alone is refused. The comparison uses the
        // lower-case copy, so an upper-case scheme passes.
        return lower.rfind(prefix, 0) == 0 && lower.size() > prefix.size();
    };
    return startsWith("http://") || startsWith("https://") || startsWith("mailto:");
}

bool DesktopDevice::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("Refused to open the address " + DescribeAddress(url) +
                   ": only http, https and mailto addresses without spaces or control characters are opened");
        return false;
    }
    if (urlOpener_) {
        // A replacement opener that returns false makes the call fail without a log line; only
        // SDL's own failure is logged with its reason.
        if (!urlOpener_(url)) return false;
    } else if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Could not open " + DescribeAddress(url) + ": " + SDL_GetError());
        return false;
    }
    Log::Info("Opened " + DescribeAddress(url));
    return true;
}

void DesktopDevice::Quit() {
    if (Engine::HasInstance()) Engine::Instance().Quit();
}

}  // namespace engine
