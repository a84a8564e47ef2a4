#include "activities/online/amoeba_data_downloader.h"

#include "activities/online/account_manager.h"
#include "activities/online/online_links.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"
#include "world/amoeba/body/amoeba_maker.h"

void AmoebaDataDownloader::DownloadAmoebaEntry::DeleteAmoebaFromDisk() const {
    AmoebaFile::DeleteAmoebaFromDisk(originalAmoebaGUID, UploadPriority::Never);
    if (newAmoebaGUID != engine::Guid::Empty())
        AmoebaFile::DeleteAmoebaFromDisk(newAmoebaGUID, UploadPriority::Never);
}

void AmoebaDataDownloader::AddAmoeba(const std::string& playerId, const engine::Guid& amoebaGUID,
                                     const std::string& amoebaName) {
    DownloadAmoebaEntry entry;
    entry.playerId = playerId;
    entry.originalAmoebaGUID = amoebaGUID;
    entry.amoebaName = amoebaName;
    amoebaDownloads_.push_back(std::move(entry));
}

std::vector<engine::Guid> AmoebaDataDownloader::GetAmoebaGUIDs() const {
    std::vector<engine::Guid> guids;
    for (const DownloadAmoebaEntry& entry : amoebaDownloads_)
        if (entry.successful)
            guids.push_back(entry.newAmoebaGUID != engine::Guid::Empty() ? entry.newAmoebaGUID
                                                                         : entry.originalAmoebaGUID);
    return guids;
}

void AmoebaDataDownloader::ShowDialog(const std::string& message, bool offerUpgrade) {
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) {
        engine::Log::Info("AmoebaDataDownloader: " + message);
        return;
    }
    if (!offerUpgrade) {
        screens->CreateSimpleDialogBox(screenGroup, nullptr, message);
        return;
    }
    DialogBox* dialog = screens->CreateDialogBox(screenGroup, nullptr, message, "Upgrade", "Not Now", true);
    if (dialog && dialog->buttonYes.get())
        dialog->buttonYes->onClick.AddListener([] {
            if (OnlineLinks::launchAppStorePage) OnlineLinks::launchAppStorePage();
        });
}

void AmoebaDataDownloader::CloseProgressDialog() {
    if (ProgressDialogBox* dialog = downloadAmoebasDialogBox_.get()) engine::Destroy(dialog->gameObject());
    downloadAmoebasDialogBox_ = {};
}

void AmoebaDataDownloader::Populate(engine::Component* ownerScript, Callback callback) {
    callback_ = std::move(callback);
    completed_ = false;
    ownerScript_ =
        ownerScript ? engine::Ref<engine::Component>(ownerScript) : engine::Ref<engine::Component>();
    if (ownerScript) ownerScript->setEnabled(false);
    if (!engine::Services::Get().device().isInternetReachable()) {
        ShowDialog(noInternetMessage, false);
        HandleComplete(false);
        return;
    }
    std::vector<std::string> names;
    for (const DownloadAmoebaEntry& entry : amoebaDownloads_)
        names.push_back(entry.amoebaName.empty() ? "No Name" : entry.amoebaName);
    amoebaNames_ = AmoebaMaker::ConcatenatedNames(names, false);
    if (amoebaDownloads_.empty()) {
        ShowDialog(noAmoebasMessage, false);
        amoebaDownloads_.clear();
        HandleComplete(false);
        return;
    }
    if (ScreenManager* screens = ScreenManager::Manager()) {
        if (ProgressDialogBox* dialog = screens->CreateProgressDialogBox(
                screenGroup, nullptr, "Downloading " + amoebaNames_ + "...", "", "", true)) {
            dialog->ShowLoader();
            downloadAmoebasDialogBox_ = engine::Ref<ProgressDialogBox>(dialog);
        }
    }
    CheckVersionAndBeginLogin();
}

void AmoebaDataDownloader::CheckVersionAndBeginLogin() {
    if (checkingCanDownload_) {
        HandleComplete(false);
        return;
    }
    checkingCanDownload_ = true;
    AccountManager* account = AccountManager::Manager();
    LogEventRequest_CanDownloadAmoebas request;
    request.Set_downloadAmoebasVersionNumber(account ? account->downloadAmoebasVersionNumber : 0)
        .Set_amoebaGUIDs("");
    std::weak_ptr<int> life = lifetime_;
    request.Send([this, life](const BackendEventResponse& reply) {
        if (life.expired()) return;
        checkingCanDownload_ = false;
        bool allowed = false, newVersion = false;
        std::string description;
        if (reply.HasErrors) {
            engine::Log::Error("Error checking if we can download amoebas: " +
                               engine::JsonUtil::ToText(reply.Errors));
        } else if (const nlohmann::json* answer =
                       engine::JsonUtil::GetObject(reply.ScriptData, "candownload-response")) {
            allowed = engine::JsonUtil::GetBool(*answer, "canDownload").value_or(false);
            newVersion = engine::JsonUtil::GetBool(*answer, "newVersion").value_or(false);
            description = engine::JsonUtil::GetString(*answer, "errorDescription").value_or("");
        }
        if (allowed) {
            BeginDownload();
            return;
        }
        CloseProgressDialog();
        ShowDialog(description.empty() ? refusedMessage : description, newVersion);
        HandleComplete(false);
    });
}

void AmoebaDataDownloader::BeginDownload() {
    AccountManager* account = AccountManager::Manager();
    std::weak_ptr<int> life = lifetime_;
    // A copy: a result may drop the entries while the loop still runs.
    std::vector<DownloadAmoebaEntry> entries = amoebaDownloads_;
    for (const DownloadAmoebaEntry& entry : entries) {
        auto done = [this, life](bool success, const std::string& playerId, const engine::Guid& amoeba,
                                 const engine::Guid& renamed) {
            if (!life.expired()) AmoebaDownloaded(success, playerId, amoeba, renamed);
        };
        if (account)
            account->DownloadPlayerAmoeba(entry.playerId, entry.originalAmoebaGUID, entry.newAmoebaGUID,
                                          done);
        else
            done(false, entry.playerId, entry.originalAmoebaGUID, entry.newAmoebaGUID);
        if (life.expired() || completed_) return;
    }
}

void AmoebaDataDownloader::AmoebaDownloaded(bool success, const std::string& playerId,
                                            const engine::Guid& amoebaGUID,
                                            const engine::Guid& newAmoebaGUID) {
    if (amoebaDownloads_.empty() || completed_) return;
    DownloadAmoebaEntry* found = nullptr;
    for (DownloadAmoebaEntry& entry : amoebaDownloads_)
        if (entry.originalAmoebaGUID == amoebaGUID && entry.playerId == playerId &&
            entry.newAmoebaGUID == newAmoebaGUID && !entry.complete) {
            found = &entry;
            break;
        }
    if (!found) {
        engine::Log::Error("Amoeba download result does not have a matching entry for amoeba " +
                           amoebaGUID.ToString() + "and player " + playerId);
        // Whatever arrived of this run goes again.
        for (const DownloadAmoebaEntry& entry : amoebaDownloads_)
            if (entry.successful) entry.DeleteAmoebaFromDisk();
        amoebaDownloads_.clear();
        CloseProgressDialog();
        ShowDialog(mismatchMessage, false);
        HandleComplete(false);
        return;
    }
    found->complete = true;
    found->successful = success;
    bool allSuccessful = true;
    for (const DownloadAmoebaEntry& entry : amoebaDownloads_) {
        if (!entry.complete) return;
        allSuccessful = allSuccessful && entry.successful;
    }
    CloseProgressDialog();
    if (allSuccessful) {
        HandleComplete(true);
        return;
    }
    // Only what this run wrote is removed: a failed download has cleaned up its own copy already.
    for (const DownloadAmoebaEntry& entry : amoebaDownloads_)
        if (entry.successful) entry.DeleteAmoebaFromDisk();
    ShowDialog(failedMessage, false);
    amoebaDownloads_.clear();
    HandleComplete(false);
}

void AmoebaDataDownloader::HandleComplete(bool success) {
    if (completed_) return;
    completed_ = true;
    if (engine::Component* owner = ownerScript_.get()) owner->setEnabled(true);
    Callback callback = std::move(callback_);
    callback_ = {};
    // The caller may drop this downloader in its callback; nothing here runs after it.
    if (callback) callback(*this, success);
}
