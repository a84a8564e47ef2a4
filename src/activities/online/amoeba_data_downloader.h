#pragma once
// Fetches a chosen set of another player's amoebas into the current user folder, for babysitting:
// a progress dialog names them, the backend is asked once whether this version may download, then
// every amoeba downloads at once. Success only when all arrived; otherwise what this run wrote is
// removed again (never on the server). One downloader serves one run.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/shell/screens/screen_manager.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"

namespace engine {
class Component;
}
class ProgressDialogBox;

class AmoebaDataDownloader {
public:
    struct DownloadAmoebaEntry {
        std::string playerId;
        std::string amoebaName;
        engine::Guid originalAmoebaGUID;
        engine::Guid newAmoebaGUID;  // the empty GUID keeps the amoeba's own
        bool complete = false;
        bool successful = false;
        void DeleteAmoebaFromDisk() const;
    };
    using Callback = std::function<void(AmoebaDataDownloader& downloader, bool success)>;

    ScreenManager::ScreenGroup screenGroup = ScreenManager::ScreenGroup::Normal;

    void AddAmoeba(const std::string& playerId, const engine::Guid& amoebaGUID,
                   const std::string& amoebaName);
    int NumberOfAmoebas() const { return static_cast<int>(amoebaDownloads_.size()); }
    const std::string& AmoebaNames() const { return amoebaNames_; }
    bool DataReady() const { return dataReady_; }
    const std::vector<DownloadAmoebaEntry>& entries() const { return amoebaDownloads_; }
    // Runs the download; the callback comes exactly once. The owner is switched off meanwhile.
    void Populate(engine::Component* ownerScript, Callback callback);
    // The stored GUIDs of the entries that arrived, in entry order.
    std::vector<engine::Guid> GetAmoebaGUIDs() const;

    static constexpr const char* noInternetMessage =
        "Please connect to the internet to download the amoebas.";
    static constexpr const char* noAmoebasMessage = "Cannot download those amoebas.";
    static constexpr const char* refusedMessage =
        "Cannot download these amoebas at this time. Please try again later.";
    static constexpr const char* mismatchMessage = "Error downloading amoebas.";
    static constexpr const char* failedMessage =
        "Could not download amoebas. Make sure you are connected to the Internet.";

private:
    void CheckVersionAndBeginLogin();
    void BeginDownload();
    void AmoebaDownloaded(bool success, const std::string& playerId, const engine::Guid& amoebaGUID,
                          const engine::Guid& newAmoebaGUID);
    void HandleComplete(bool success);
    void CloseProgressDialog();
    void ShowDialog(const std::string& message, bool offerUpgrade);

    bool dataReady_ = false;
    std::string amoebaNames_;
    Callback callback_;
    engine::Ref<ProgressDialogBox> downloadAmoebasDialogBox_;
    bool checkingCanDownload_ = false;
    bool completed_ = false;
    std::vector<DownloadAmoebaEntry> amoebaDownloads_;
    engine::Ref<engine::Component> ownerScript_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
