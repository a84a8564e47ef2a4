/*
 * Runs web requests on a few worker threads with curl and hands the results to the main thread
 * queue. Get, PostFile and PostJson fill a Request, and Enqueue checks it and puts it in the
 * shared waiting list; a worker takes it, Perform does the blocking transfer, and Deliver posts
 * the callback. Cancelling and shutting down set marks under the shared mutex, which Perform and
 * the curl progress callback look at. Requests still unfinished when the client is destroyed get
 * no callback.
 */
#include "engine/services/net/curl_web_client.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/services/net/web_address.h"

namespace engine {

// One request from Enqueue to its callback. A single worker handles it at a time, so the transfer
// fields need no lock.
struct CurlWebClient::Request {
    uint64_t id = 0;
    std::string url;
    bool post = false;
    bool json = false;  // a JSON body (jsonText) rather than a multipart form
    std::string jsonText;
    MultipartFile file;
    WebCallback callback;
    WebRequestOptions options;
    uint64_t limit = 0;
    // Written by the worker while the transfer runs.
    std::vector<uint8_t> body;
    // Lets Perform tell a reply stopped for its size from other write errors, since curl reports
    // both with the same code.
    bool tooLarge = false;
    std::chrono::steady_clock::time_point lastProgress{};
    // Starts at a value no byte count reaches, so the first notice is not mistaken for a repeat
    // even at 0 bytes.
    uint64_t lastDone = ~0ull;
    // Gives the static Progress callback its way back to the client. It stays valid during a
    // transfer because the destructor joins the workers.
    CurlWebClient* owner = nullptr;
};

// State that posted deliveries keep alive through a shared_ptr, so they can still run after the
// client is gone. The mutex guards waiting, cancelled and stopping; the two atomics are used
// without it.
struct CurlWebClient::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Request>> waiting;
    std::set<uint64_t> cancelled;
    bool stopping = false;
    std::atomic<uint64_t> nextId{1};
    std::atomic<size_t> pending{0};
};

namespace {

std::once_flag curlInit;
// Progress reaches curl through a variadic call, where the compiler need not notice a parameter
// type that differs from the one curl passes.
static_assert(std::is_same_v<curl_off_t, int64_t>, "the progress notice takes curl's offsets as int64_t");

// A line break or other control character in a header or form part would let the text start
// a header of its own, so such values are refused rather than sent.
bool HasControlCharacter(const std::string& text, bool tabAllowed = false) {
    for (unsigned char c : text)
        if ((c < 0x20 && !(tabAllowed && c == '\t')) || c == 0x7f) return true;
    return false;
}

// Space, control and non-ASCII characters are refused, and the colon because it ends a name:
// "X-Key" passes, "X Key" and "X:Key" do not.
bool IsHeaderName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c <= 0x20 || c >= 0x7f || c == ':') return false;
    return true;
}

}  // namespace

CurlWebClient::CurlWebClient(MainThreadQueue& queue) : CurlWebClient(queue, Settings{}) {}

CurlWebClient::CurlWebClient(MainThreadQueue& queue, const Settings& settings)
    : queue_(queue), settings_(settings), shared_(std::make_shared<Shared>()) {
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // At least one worker is started, as a count of 0 or less would leave requests waiting
    // forever.
    int count = settings_.workerCount < 1 ? 1 : settings_.workerCount;
    for (int i = 0; i < count; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

// Waiting requests are dropped, and running transfers stop when curl next calls Progress. The
// joins come before any member is destroyed, since the workers use them, so this can block for a
// moment.
CurlWebClient::~CurlWebClient() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->waiting.clear();
    }
    shared_->wake.notify_all();
    for (auto& worker : workers_) worker.join();
}

uint64_t CurlWebClient::Get(const std::string& url, WebCallback callback, WebRequestOptions options) {
    auto request = std::make_shared<Request>();
    request->url = url;
    request->callback = std::move(callback);
    request->options = std::move(options);
    return Enqueue(std::move(request));
}

uint64_t CurlWebClient::PostFile(const std::string& url, MultipartFile file, WebCallback callback,
                                 WebRequestOptions options) {
    auto request = std::make_shared<Request>();
    request->url = url;
    request->post = true;
    request->file = std::move(file);
    request->callback = std::move(callback);
    request->options = std::move(options);
    return Enqueue(std::move(request));
}

uint64_t CurlWebClient::PostJson(const std::string& url, std::string json, WebCallback callback,
                                 WebRequestOptions options) {
    auto request = std::make_shared<Request>();
    request->url = url;
    request->json = true;
    request->jsonText = std::move(json);
    request->callback = std::move(callback);
    request->options = std::move(options);
    return Enqueue(std::move(request));
}

uint64_t CurlWebClient::Enqueue(std::shared_ptr<Request> request) {
    request->id = shared_->nextId++;
    request->owner = this;
    // A request's limit of 0 means the client's own setting applies.
    request->limit =
        request->options.maxResponseBytes ? request->options.maxResponseBytes : settings_.maxResponseBytes;
    // Copied now because request is moved away before the id is returned.
    uint64_t id = request->id;
    // Counted before the checks, since a refused request also goes through Deliver, whose posted
    // work subtracts it again.
    ++shared_->pending;
    std::string refusal = WebAddress::RefusalReason(request->url);
    if (!refusal.empty()) {
        Refuse(std::move(request), "Refused request: " + refusal);
        return id;
    }
    for (const auto& [name, value] : request->options.headers) {
        // A tab is allowed in a header's value but not in its name.
        if (!IsHeaderName(name) || HasControlCharacter(value, true)) {
            // The value may be a secret (an authorisation header), so only the name is told.
            std::string why = "Refused request: the header \"" +
                              (HasControlCharacter(name) ? std::string("(unreadable)") : name) +
                              "\" is not a valid header";
            Refuse(std::move(request), std::move(why));
            return id;
        }
    }
    // A JSON request has json set and post unset, so it gets this size check and skips the form
    // checks below. A body of exactly the limit passes.
    if (request->json && request->jsonText.size() > settings_.maxUploadBytes) {
        Refuse(std::move(request), "Refused request: the JSON body is larger than the upload limit");
        return id;
    }
    if (request->post) {
        if (HasControlCharacter(request->file.fieldName) || HasControlCharacter(request->file.fileName) ||
            HasControlCharacter(request->file.contentType)) {
            Refuse(std::move(request),
                   "Refused upload: the form part's field name, file name or content type holds a control "
                   "character");
            return id;
        }
        if (request->file.fileName.empty() || request->file.fieldName.empty()) {
            Refuse(std::move(request), "Refused upload: the form part needs a field name and a file name");
            return id;
        }
        if (request->file.bytes.size() > settings_.maxUploadBytes) {
            Refuse(std::move(request), "Refused upload: the file is larger than " +
                                           std::to_string(settings_.maxUploadBytes) + " bytes");
            return id;
        }
    }
    {
        std::lock_guard lock(shared_->mutex);
        shared_->waiting.push_back(std::move(request));
    }
    shared_->wake.notify_one();
    return id;
}

// Even an immediate refusal goes through the queue, so the caller has the request id before the
// callback reports it.
void CurlWebClient::Refuse(std::shared_ptr<Request> request, std::string why) {
    Log::Error(why);
    WebResponse response;
    response.requestId = request->id;
    response.error = std::move(why);
    Deliver(std::move(request), std::move(response));
}

// Just marks the id. A waiting request keeps its place until a worker takes it, and a running one
// is aborted at the next Progress call; both then report "Cancelled" through the callback. A mark
// set after the last check in Perform comes too late to change the response.
void CurlWebClient::Cancel(uint64_t requestId) {
    std::lock_guard lock(shared_->mutex);
    shared_->cancelled.insert(requestId);
    shared_->wake.notify_all();
}

size_t CurlWebClient::pendingCount() const {
    return shared_->pending.load();
}

void CurlWebClient::Deliver(std::shared_ptr<Request> request, WebResponse response) {
    // The posted work holds only the shared state, never this client, so it is safe to drop.
    std::shared_ptr<Shared> shared = shared_;
    queue_.Post([shared, request, response = std::move(response)] {
        {
            // The lock ends before the callback runs, so the callback may itself call Cancel or
            // start a request. pending has dropped by then too, so the callback no longer sees its
            // own request counted.
            std::lock_guard lock(shared->mutex);
            shared->cancelled.erase(request->id);
        }
        --shared->pending;
        if (request->callback) request->callback(response);
    });
}

void CurlWebClient::WorkerLoop() {
    while (true) {
        std::shared_ptr<Request> request;
        {
            std::unique_lock lock(shared_->mutex);
            shared_->wake.wait(lock, [this] { return shared_->stopping || !shared_->waiting.empty(); });
            // Stopping is checked before the list, so no new transfer begins during shutdown.
            if (shared_->stopping) return;
            request = shared_->waiting.front();
            shared_->waiting.pop_front();
        }
        WebResponse response = Perform(*request);
        {
            std::lock_guard lock(shared_->mutex);
            // During shutdown the result is dropped and nothing more is posted to the queue.
            if (shared_->stopping) return;
        }
        Deliver(std::move(request), std::move(response));
    }
}

WebResponse CurlWebClient::Perform(Request& request) {
    WebResponse response;
    response.requestId = request.id;
    {
        std::lock_guard lock(shared_->mutex);
        // A request cancelled while it waited ends here without touching the network.
        if (shared_->cancelled.count(request.id)) {
            response.error = "Cancelled";
            return response;
        }
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "Could not start a web transfer";
        return response;
    }
    // Zeroed so that an empty text can be recognised below, where curl's general message for the
    // code takes its place.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Keeps curl from using signals for its timeouts, which does not go together with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // The first address may be http or https, but a redirect is followed only to https.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings_.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, settings_.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
    // curl calls Progress only with this set to 0, and without those calls neither Cancel nor the
    // destructor could interrupt a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
    // Lets curl give up early when the server announces a size above the limit; WriteBody catches
    // replies that announce none. A larger limit would not fit curl's signed type.
    if (request.limit < uint64_t(INT64_MAX))
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.limit));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "zindelo");
    // This machine is never reached through a proxy (the local backend and the tests' server).
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.options.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (request.json) {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        // curl keeps this pointer without copying, so jsonText must not change before the transfer
        // ends. It also makes the request a POST, and the explicit size means the text is not
        // measured up to a zero byte.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.jsonText.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.jsonText.size()));
    }
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    curl_mime* form = nullptr;
    if (request.post) {
        form = curl_mime_init(curl);
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, request.file.fieldName.c_str());
        curl_mime_filename(part, request.file.fileName.c_str());
        curl_mime_type(part, request.file.contentType.c_str());
        // curl copies the bytes into the form, so an upload holds the file in memory twice while
        // it runs.
        curl_mime_data(part, reinterpret_cast<const char*>(request.file.bytes.data()),
                       request.file.bytes.size());
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
    }

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    bool cancelled = false;
    {
        std::lock_guard lock(shared_->mutex);
        cancelled = shared_->cancelled.count(request.id) > 0 || shared_->stopping;
    }
    // The order matters: a cancelled transfer also shows up as a curl error, and an oversized
    // reply as a write error, so the specific causes are tested before the general code.
    if (cancelled) {
        response.error = "Cancelled";
    } else if (request.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "The reply is larger than the limit of " + std::to_string(request.limit) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    } else if (response.statusCode < 200 || response.statusCode > 299) {
        response.error = "The server answered with HTTP status " + std::to_string(response.statusCode);
        // The body of an error status is still handed over, so the caller can read what the server
        // said.
        response.body = std::move(request.body);
    } else {
        response.ok = true;
        response.body = std::move(request.body);
    }
    // Once the handle exists there is no early return, so every outcome reaches this clean-up. A
    // new exit above would have to free the form, list and handle as well.
    if (form) curl_mime_free(form);
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

size_t CurlWebClient::WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<Request*>(user);
    size_t bytes = size * count;
    // With a limit of 1000 and 900 bytes held, a piece of 100 is kept and one of 200 stops the
    // transfer. The check comes before the insert, so the body does not grow past the limit.
    if (request.body.size() + bytes > request.limit) {
        request.tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    request.body.insert(request.body.end(), data, data + bytes);
    return bytes;
}

int CurlWebClient::Progress(void* user, int64_t downTotal, int64_t downNow, int64_t upTotal, int64_t upNow) {
    auto& request = *static_cast<Request*>(user);
    CurlWebClient& owner = *request.owner;
    {
        std::lock_guard lock(owner.shared_->mutex);
        // Any value but 0 makes curl abort. This runs before the handler test, so requests without
        // a progress handler can be cancelled too.
        if (owner.shared_->stopping || owner.shared_->cancelled.count(request.id)) return 1;  // abort
    }
    if (!request.options.onProgress) return 0;
    WebProgress progress;
    progress.requestId = request.id;
    // Only file uploads count as uploading, and only until the last byte is sent; after that, and
    // for Get and PostJson, the figures are those of the reply.
    progress.uploading = request.post && upNow < upTotal;
    progress.bytesDone = uint64_t(progress.uploading ? upNow : downNow);
    progress.bytesTotal = uint64_t(progress.uploading ? upTotal : downTotal);
    auto now = std::chrono::steady_clock::now();
    // Sent bytes are added once the upload is over, so the count moves on into the reply: 500 sent
    // and none received gives 500, then 200 received gives 700.
    uint64_t done = progress.bytesDone + (progress.uploading ? 0 : uint64_t(upNow));
    // At most ten notices a second, and only when something moved.
    if (done == request.lastDone || now - request.lastProgress < std::chrono::milliseconds(100)) return 0;
    request.lastDone = done;
    request.lastProgress = now;
    auto handler = request.options.onProgress;
    // The work holds copies of the handler and figures, so it does not need the request. The queue
    // keeps its order, so notices run before the final callback.
    owner.queue_.Post([handler, progress] { handler(progress); });
    return 0;
}

}  // namespace engine
