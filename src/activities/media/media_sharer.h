#pragma once
// Shares a picture with a text through the system's share sheet (on the desktop, a folder in the
// data folder's outbox). A sharer is made empty and kept by the caller until its callback; the
// callback comes once the share has finished, whatever its result.
//
// This is the minimal form of the media's sharer: the parental controls have no switch for social
// sharing yet, so no passcode is asked for before a share.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture_2d.h"

class MediaSharer : public std::enable_shared_from_this<MediaSharer> {
public:
    using Callback = std::function<void(MediaSharer&)>;

    // Raises "EventShare" with "ParameterContentType" = `contentDescription`, attaches the file at
    // `imagePath` when one is given, else the texture, with the text, and shows the share sheet.
    // With `destroyTexture` the sharer lets go of the texture once the share has finished. The
    // sharer keeps itself alive until the callback.
    void DoShare(const std::string& shareText, const std::string& imagePath,
                 std::shared_ptr<engine::Texture2D> imageTexture, const std::string& contentDescription,
                 Callback callback, bool destroyTexture);

    bool sharing() const { return sharing_; }
    // Where the last share went (the outbox folder on the desktop); empty when it failed.
    const std::string& lastLocation() const { return lastLocation_; }

private:
    std::shared_ptr<engine::Texture2D> texture_;
    bool sharing_ = false;
    std::string lastLocation_;
};
