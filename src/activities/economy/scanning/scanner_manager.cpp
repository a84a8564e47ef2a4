/*
 * Switches the camera and decoder objects on and off and runs the shared QR scanner service for
 * the screens that read codes. Show and Hide handle the objects, while StartWork, StopWork and
 * RestartWork handle the decoding; Show does not start it, but Hide stops it. A stop requested
 * while the camera is not yet running is remembered in doDelayedStop and carried out later by
 * Update.
 */
#include "activities/economy/scanning/scanner_manager.h"

#include <cctype>
#include <charconv>

#include "engine/core/log.h"
#include "engine/services/services.h"

namespace {

void SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.get()) go->SetActive(active);
}

}  // namespace

void ScannerManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    // There is nothing to load, so the singleton reports itself complete at once.
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
    SetObjectActive(qrController, false);
    SetObjectActive(deviceCamera, false);
}

// The service is handed out only while the controller object exists, so callers test for null. A
// non-null result also means that qrController can be dereferenced, which Update relies on.
engine::QrScanner* ScannerManager::decoder() const {
    return qrController.get() ? &engine::Services::Get().qrScanner() : nullptr;
}

void ScannerManager::Update() {
    engine::QrScanner* scanner = decoder();
    // A pending stop waits while the controller is active, and after that until the camera plays.
    if (!doDelayedStop || !scanner || qrController->activeSelf()) return;
    if (!scanner->camera().isPlaying()) return;
    doDelayedStop = false;
    workStarted = false;
    scanner->StopDecoding();
}

void ScannerManager::Show() {
    SetObjectActive(deviceCamera, true);
    SetObjectActive(qrController, true);
}

void ScannerManager::Hide() {
    StopWork();
    SetObjectActive(deviceCamera, false);
    SetObjectActive(qrController, false);
}

void ScannerManager::StartWork() {
    // A new start cancels a stop that is still pending, which would otherwise end this run.
    doDelayedStop = false;
    if (engine::QrScanner* scanner = decoder()) {
        workStarted = true;
        // A fresh start reads the next code, whatever the last run of the decoder reported.
        scanner->ClearDecodingFlags();
        scanner->StartDecoding();
    }
}

void ScannerManager::StopWork() {
    engine::QrScanner* scanner = decoder();
    if (!scanner) return;
    engine::CameraFeed& camera = scanner->camera();
    if (camera.isPlaying() && camera.hasDevice()) {
        workStarted = false;
        scanner->StopDecoding();
    } else {
        doDelayedStop = true;
    }
}

void ScannerManager::RestartWork() {
    engine::QrScanner* scanner = decoder();
    if (!scanner) return;
    // A run in progress is not started again; clearing the flags is enough for it to report the
    // next code.
    if (!workStarted)
        StartWork();
    else
        scanner->ClearDecodingFlags();
}

int ScannerManager::AddListener(std::function<void(const std::string&)> handler) {
    engine::QrScanner* scanner = decoder();
    // A token of 0 means that nothing was subscribed, and RemoveListener ignores it.
    return scanner ? scanner->scanFinished.Subscribe(std::move(handler)) : 0;
}

void ScannerManager::RemoveListener(int token) {
    if (engine::QrScanner* scanner = decoder(); scanner && token) scanner->scanFinished.Unsubscribe(token);
}

// Tells whether the query carries codeRequiresGeoTag with a whole number other than 0. Text that
// is not an absolute address is logged and gives false.
bool ScannerManager::CodeRequiresGeo(const std::string& code) const {
    // An absolute address: a scheme, "://" and a host.
    const size_t scheme = code.find("://");
    bool valid = scheme != std::string::npos && scheme > 0 && scheme + 3 < code.size();
    for (size_t i = 0; valid && i < scheme; ++i) {
        const char c = code[i];
        valid = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    }
    if (!valid || code.find_first_of(" \t\r\n") != std::string::npos) {
        engine::Log::Info("Error parsing scanned code " + code + ", e: not an absolute address");
        return false;
    }
    const size_t question = code.find('?', scheme + 3);
    if (question == std::string::npos) return false;
    std::string query = code.substr(question + 1);
    // The fragment is cut off first, so that "a=2&b=1#top" yields the parts "a=2" and "b=1".
    if (size_t fragment = query.find('#'); fragment != std::string::npos) query.resize(fragment);
    if (!query.empty() && query[0] == '?') query.erase(0, 1);
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(start, end - start);
        start = end + 1;
        const size_t equals = part.find('=');
        // Parts without "=" or with more than one are passed over.
        if (equals == std::string::npos || part.find('=', equals + 1) != std::string::npos) continue;
        if (part.substr(0, equals) != codeRequiresGeoTag) continue;
        const std::string value = part.substr(equals + 1);
        long long number = 0;
        auto [end_, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The first part with the tag decides. The number must fill the whole value: "1" gives
        // true, while "0", "1x", an empty value or one too large for long long gives false.
        return error == std::errc() && end_ == value.data() + value.size() && number != 0;
    }
    return false;
}

void ScannerManager::BuildTemplate(engine::GameObject& root) {
    auto& camera = engine::GameObject::Create("DeviceCamera", &root.transform());
    auto& decoder = engine::GameObject::Create("QrController", &root.transform());
    auto& manager = root.AddComponent<ScannerManager>();
    // Awake switches both objects off through these references, so they have to be set before it
    // runs.
    manager.deviceCamera = &camera;
    manager.qrController = &decoder;
}
