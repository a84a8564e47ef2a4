#pragma once
// The desktop's share sheet: each share becomes a folder in "outbox" under the data folder, with
// "share.txt" (the text) beside the attached picture or file, so the player can post it from
// there. The folder is written under a temporary name and renamed when complete.

#include <memory>
#include <string>

#include "engine/services/main_thread_queue.h"
#include "engine/services/share/share_sheet.h"

namespace engine {

class OutboxShareSheet : public ShareSheet {
public:
    explicit OutboxShareSheet(MainThreadQueue& queue);

    void Share(ShareRequest request, std::function<void(const ShareOutcome&)> callback) override;

    static std::string OutboxFolder();  // <data folder>/outbox

private:
    ShareOutcome WriteShare(const ShareRequest& request);

    MainThreadQueue& queue_;
    int counter_ = 0;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace engine
