/*
 * Parses an address with libcurl's URL parser and lets https through to any host, but plain http
 * only to a loopback host. RefusalReason reads the scheme and host through UrlPart, then
 * IsLoopbackHost judges the host by its text, without a name lookup.
 */
#include "engine/services/net/web_address.h"

#include <curl/curl.h>

#include <cctype>

namespace engine {

namespace {

std::string UrlPart(CURLU* handle, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || !value) return {};
    std::string text(value);
    // libcurl allocated this text, so it is copied first and then released with curl_free.
    curl_free(value);
    return text;
}

}  // namespace

bool WebAddress::IsLoopbackHost(const std::string& rawHost) {
    std::string host;
    for (char c : rawHost) host.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8 in dotted form: four numbers, the first 127.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 2;  // "127" and the one being read
    bool digit = false;
    for (size_t i = 4; i < host.size(); ++i) {
        if (host[i] == '.') {
            if (!digit) return false;
            ++parts;
            digit = false;
        } else if (std::isdigit(static_cast<unsigned char>(host[i]))) {
            digit = true;
        } else {
            return false;
        }
    }
    return digit && parts == 4;
}

std::string WebAddress::RefusalReason(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) return "could not read the address";
    std::string reason;
    // With no flags set, libcurl assumes no scheme, so a bare "example.com" is refused here.
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        reason = "the address is not a valid web address";
    } else {
        std::string scheme = UrlPart(handle, CURLUPART_SCHEME);
        std::string host = UrlPart(handle, CURLUPART_HOST);
        if (scheme == "https") {
            reason.clear();
        } else if (scheme == "http") {
            if (!IsLoopbackHost(host)) reason = "plain http is only allowed to this machine; use https";
        } else {
            reason = "only https (or http to this machine) is allowed, not " + scheme;
        }
    }
    curl_url_cleanup(handle);
    return reason;
}

}  // namespace engine
