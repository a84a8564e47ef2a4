#include "engine/services/share/outbox_share_sheet.h"

#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/image_file.h"

namespace engine {

namespace {

// A file name that cannot climb out of the share folder.
std::string SafeFileName(const std::string& name, const std::string& fallback) {
    std::string base = Files::FileName(name);
    std::string out;
    for (char c : base)
        out.push_back((c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '_' : c);
    if (out.empty() || out == "." || out == ".." || out == "share.txt") return fallback;
    return out;
}

}  // namespace

OutboxShareSheet::OutboxShareSheet(MainThreadQueue& queue) : queue_(queue) {}

std::string OutboxShareSheet::OutboxFolder() {
    return Files::Combine(Files::DataFolder(), "outbox");
}

void OutboxShareSheet::Share(ShareRequest request, std::function<void(const ShareOutcome&)> callback) {
    ShareOutcome outcome = WriteShare(request);
    if (outcome.result == ShareResult::Completed)
        Log::Info("Shared " +
                  (request.contentDescription.empty() ? std::string("content") : request.contentDescription) +
                  " to " + outcome.location);
    else
        Log::Error("Share failed: " + outcome.error);
    std::weak_ptr<int> life = lifetime_;
    queue_.Post([life, callback = std::move(callback), outcome] {
        if (!life.expired() && callback) callback(outcome);
    });
}

ShareOutcome OutboxShareSheet::WriteShare(const ShareRequest& request) {
    ShareOutcome outcome;
    std::string name =
        "share-" + DateTime::UtcNow().ToString("yyyyMMdd-HHmmss-fff") + "-" + std::to_string(++counter_);
    std::string folder = Files::Combine(OutboxFolder(), name);
    std::string staging = Files::Combine(OutboxFolder(), "." + name + ".partial");
    Files::DeleteDirectory(staging, true);
    auto fail = [&](std::string why) {
        Files::DeleteDirectory(staging, true);
        outcome.error = std::move(why);
        return outcome;
    };
    if (auto r = Files::CreateDirectory(staging); !r) return fail(r.error);
    if (auto r = Files::WriteAllText(Files::Combine(staging, "share.txt"), request.text); !r)
        return fail(r.error);

    if (!request.imagePath.empty()) {
        std::string target = Files::Combine(staging, SafeFileName(request.imagePath, "image.png"));
        if (auto r = Files::Copy(request.imagePath, target, true); !r)
            return fail("the picture could not be attached: " + r.error);
    } else if (request.image) {
        if (auto r = ImageFile::SavePng(Files::Combine(staging, "image.png"), *request.image); !r)
            return fail(r.error);
    }
    // The attached file never takes the picture's place when both carry the same name.
    auto besideThePicture = [&](std::string fileName) {
        return Files::FileExists(Files::Combine(staging, fileName)) ? "file-" + fileName : fileName;
    };
    if (!request.filePath.empty()) {
        std::string target =
            Files::Combine(staging, besideThePicture(SafeFileName(request.filePath, "attachment")));
        if (auto r = Files::Copy(request.filePath, target, true); !r)
            return fail("the file could not be attached: " + r.error);
    } else if (!request.fileBytes.empty()) {
        std::string target =
            Files::Combine(staging, besideThePicture(SafeFileName(request.fileName, "attachment")));
        if (auto r = Files::WriteAllBytes(target, request.fileBytes); !r) return fail(r.error);
    }
    if (auto r = Files::Move(staging, folder); !r) return fail(r.error);
    outcome.result = ShareResult::Completed;
    outcome.location = folder;
    return outcome;
}

}  // namespace engine
