#pragma once
// Shares a picture with a text through the system's share sheet (on the desktop, a folder in the
// data folder's outbox). A sharer is made empty and kept by the caller until its callback; the
// callback comes once the share has finished, whatever its result. When the parental controls
// forbid social sharing the parental passcode is asked for first: the sheet shows once it is
// entered, and cancelling the passcode ends the share as closed.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/texture_2d.h"
#include "engine/services/share/share_sheet.h"

class MediaSharer : public std::enable_shared_from_this<MediaSharer> {
public:
    using MediaSharerCallback = std::function<void(MediaSharer&)>;
    using Callback = MediaSharerCallback;

    bool waitingForShare = false;
    // The picture attached from a texture, held until the share ends.
    std::shared_ptr<engine::Texture2D> sharedTexture;

    // Raises "EventShare" with "ParameterContentType" = `contentDescription`, attaches the file at
    // `imagePath` when one is given, else the texture, with the text, and shows the share sheet
    // (behind the parental gate when sharing is switched off). With `destroyTexture` the sharer
    // lets go of the texture once the share has finished. The sharer keeps itself alive until the
    // callback.
    void DoShare(const std::string& shareText, const std::string& imagePath,
                 std::shared_ptr<engine::Texture2D> imageTexture, const std::string& contentDescription,
                 Callback callback, bool destroyTexture);

    bool sharing() const { return waitingForShare; }
    // Where the last share went (the outbox folder on the desktop); empty when it failed or was
    // closed.
    const std::string& lastLocation() const { return lastLocation_; }

private:
    void ShowShareSheet();
    void OnFinishedSharing(const std::string& location);

    Callback callback_;
    bool destroyTexture_ = false;
    std::optional<engine::ShareRequest> request_;
    std::shared_ptr<MediaSharer> keepAlive_;
    std::string lastLocation_;
};
