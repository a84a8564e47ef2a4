/*
 * Runs one share at a time per sharer object, from the request to the callback. DoShare packs the
 * request into request_ and goes either straight to ShowShareSheet or through the passcode screen
 * first. Both ways end in OnFinishedSharing, which clears the state and calls back. The lambdas
 * given to other objects hold weak references, while keepAlive_ holds the sharer itself until the
 * end.
 */
#include "activities/media/media_sharer.h"

#include <map>

#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/log.h"
#include "engine/services/render_bridge/texture_bridge.h"
#include "engine/services/services.h"

void MediaSharer::DoShare(const std::string& shareText, const std::string& imagePath,
                          std::shared_ptr<engine::Texture2D> imageTexture,
                          const std::string& contentDescription, Callback callback, bool destroyTexture) {
    waitingForShare = true;
    callback_ = std::move(callback);
    destroyTexture_ = destroyTexture;
    sharedTexture.reset();
    // This needs the sharer to be owned by a shared_ptr already; on a stack object
    // shared_from_this throws. The sharer then owns itself until OnFinishedSharing breaks the
    // cycle.
    keepAlive_ = shared_from_this();
    const std::map<std::string, engine::AnalyticsValue> data = {{"ParameterContentType", contentDescription}};
    AmoebaAnalytics::CustomEvent("EventShare", &data);
    engine::ShareRequest request;
    request.text = shareText;
    request.contentDescription = contentDescription;
    // A path wins over a texture: with both given, the texture is neither attached nor held in
    // sharedTexture.
    if (!imagePath.empty()) {
        request.imagePath = imagePath;
    } else if (imageTexture) {
        // The sheet takes the pixels at once.
        request.image = engine::TextureBridge::FromTexture(*imageTexture);
        sharedTexture = std::move(imageTexture);
    }
    request_ = std::move(request);

    ParentalControlsManager* parental = ParentalControlsManager::Manager();
    ScreenManager* screens = ScreenManager::Manager();
    if (parental && screens && parental->ShouldDisableSocialSharing()) {
        auto* unlock = screens->CreateActiveScreen<ParentalControlsUnlockScreen>(
            ScreenManager::ScreenGroup::Normal, true);
        if (unlock) {
            std::weak_ptr<MediaSharer> weak = weak_from_this();
            unlock->passcodeValidCallback.push_back([weak] {
                if (auto self = weak.lock()) self->ShowShareSheet();
            });
            unlock->canceledCallback.push_back([weak] {
                if (auto self = weak.lock()) self->OnFinishedSharing("");
            });
            return;
        }
        // Without the gate's screen nothing is shared while sharing is switched off.
        engine::Log::Error("The parental gate could not be opened: the share is closed");
        OnFinishedSharing("");
        return;
    }
    ShowShareSheet();
}

void MediaSharer::ShowShareSheet() {
    // The request is used up by the first call. A passcode callback that comes a second time, or
    // after a cancel, finds nothing and shows no sheet.
    if (!request_) return;
    engine::ShareRequest request = std::move(*request_);
    // An optional that was moved from still counts as filled, so it has to be emptied by hand.
    request_.reset();
    std::weak_ptr<MediaSharer> weak = weak_from_this();
    engine::Services::Get().share().Share(std::move(request), [weak](const engine::ShareOutcome& outcome) {
        auto self = weak.lock();
        if (!self) return;
        if (outcome.result != engine::ShareResult::Completed)
            engine::Log::Warning("Share failed: " + outcome.error);
        self->OnFinishedSharing(outcome.result == engine::ShareResult::Completed ? outcome.location : "");
    });
}

void MediaSharer::OnFinishedSharing(const std::string& location) {
    // Resetting keepAlive_ may drop the last outside reference, so this local one keeps the
    // members valid until the function returns.
    std::shared_ptr<MediaSharer> self = keepAlive_;
    keepAlive_.reset();
    waitingForShare = false;
    request_.reset();
    lastLocation_ = location;
    // Taken out of the member before the call, so a second finish of the same share finds no
    // callback to run.
    Callback callback = std::move(callback_);
    callback_ = {};
    if (callback) callback(*this);
    // The sheet took the pixels: the texture is let go (the caller may have let go already).
    sharedTexture.reset();
}
