#pragma once
// Web requests of the game: download bytes (images, catalogues) and upload one file as a
// multipart form to an address the backend issued. Requests run off the main thread; progress
// and results are delivered on the main thread in a later frame, each result exactly once.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct WebProgress {
    uint64_t requestId = 0;
    uint64_t bytesDone = 0;
    uint64_t bytesTotal = 0;  // 0 when the size is not known
    bool uploading = false;
};

struct WebResponse {
    uint64_t requestId = 0;
    bool ok = false;      // the transfer finished with an HTTP status of 200 to 299
    long statusCode = 0;  // 0 when no reply came
    std::vector<uint8_t> body;
    std::string error;  // plain English, empty when ok
    std::string text() const { return std::string(body.begin(), body.end()); }
};

struct MultipartFile {
    std::string fieldName = "file";
    std::string fileName;
    std::string contentType = "application/octet-stream";
    std::vector<uint8_t> bytes;
};

struct WebRequestOptions {
    std::map<std::string, std::string> headers;
    uint64_t maxResponseBytes = 0;  // 0: the client's limit
    std::function<void(const WebProgress&)> onProgress;
};

using WebCallback = std::function<void(const WebResponse&)>;

class WebClient {
public:
    virtual ~WebClient() = default;

    // Each returns the request's id (never 0). Addresses must be https, or http to this machine.
    virtual uint64_t Get(const std::string& url, WebCallback callback, WebRequestOptions options = {}) = 0;
    virtual uint64_t PostFile(const std::string& url, MultipartFile file, WebCallback callback,
                              WebRequestOptions options = {}) = 0;
    // Posts a JSON text (Content-Type application/json) with the options' headers. A client that
    // cannot post JSON answers with an error, in a later frame like any other result.
    virtual uint64_t PostJson(const std::string& url, std::string json, WebCallback callback,
                              WebRequestOptions options = {});
    // A transfer not yet finished ends with the error "Cancelled"; the result is still delivered
    // once, in a later frame.
    virtual void Cancel(uint64_t requestId) = 0;
    // Requests whose result has not been delivered yet.
    virtual size_t pendingCount() const = 0;
};

}  // namespace engine
