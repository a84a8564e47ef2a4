#pragma once
// The web client over libcurl: a small pool of worker threads runs the transfers; progress and
// results go through the main-thread queue, so the game sees them at the start of a later frame.
// Limits: the size of a reply and of an upload, connect and total timeouts; redirects are
// followed to https addresses only.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/services/main_thread_queue.h"
#include "engine/services/net/web_client.h"

namespace engine {

class CurlWebClient : public WebClient {
public:
    struct Settings {
        uint64_t maxResponseBytes = 64ull << 20;
        uint64_t maxUploadBytes = 32ull << 20;
        long connectTimeoutSeconds = 15;
        long totalTimeoutSeconds = 120;
        int workerCount = 2;
    };

    explicit CurlWebClient(MainThreadQueue& queue);
    CurlWebClient(MainThreadQueue& queue, const Settings& settings);
    ~CurlWebClient() override;

    uint64_t Get(const std::string& url, WebCallback callback, WebRequestOptions options = {}) override;
    uint64_t PostFile(const std::string& url, MultipartFile file, WebCallback callback,
                      WebRequestOptions options = {}) override;
    uint64_t PostJson(const std::string& url, std::string json, WebCallback callback,
                      WebRequestOptions options = {}) override;
    void Cancel(uint64_t requestId) override;
    size_t pendingCount() const override;

    const Settings& settings() const { return settings_; }

private:
    struct Request;
    struct Shared;

    uint64_t Enqueue(std::shared_ptr<Request> request);
    void Refuse(std::shared_ptr<Request> request, std::string why);
    void WorkerLoop();
    WebResponse Perform(Request& request);
    void Deliver(std::shared_ptr<Request> request, WebResponse response);
    static size_t WriteBody(char* data, size_t size, size_t count, void* user);
    static int Progress(void* user, int64_t downTotal, int64_t downNow, int64_t upTotal, int64_t upNow);

    MainThreadQueue& queue_;
    Settings settings_;
    std::shared_ptr<Shared> shared_;
    std::vector<std::thread> workers_;
};

}  // namespace engine
