#pragma once
// Checks of web addresses before a request goes out: only https, or plain http to this machine
// (the loopback addresses), so nothing the game sends crosses the network unencrypted.

#include <string>

namespace engine {

class WebAddress {
public:
    // Empty when the address may be requested; otherwise the reason in plain English.
    static std::string RefusalReason(const std::string& url);
    static bool IsLoopbackHost(const std::string& host);
};

}  // namespace engine
