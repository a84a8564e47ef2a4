/*
 * Fallback for clients that do not override the JSON post: ids count up from 2^62 in one counter
 * they share, and the queued answer skips an empty callback.
 */
#include "engine/services/net/web_client.h"

#include "engine/services/services.h"

namespace engine {

uint64_t WebClient::PostJson(const std::string&, std::string, WebCallback callback, WebRequestOptions) {
    static uint64_t nextId = 1ull << 62;
    uint64_t id = nextId++;
    Services::Get().mainThread().Post([id, callback = std::move(callback)] {
        WebResponse response;
        response.requestId = id;
        response.error = "This web client cannot post JSON";
        if (callback) callback(response);
    });
    return id;
}

}  // namespace engine
