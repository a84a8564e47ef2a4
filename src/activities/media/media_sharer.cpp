#include "activities/media/media_sharer.h"

#include <map>

#include "activities/ads/amoeba_analytics.h"
#include "engine/core/log.h"
#include "engine/services/render_bridge/texture_bridge.h"
#include "engine/services/services.h"

void MediaSharer::DoShare(const std::string& shareText, const std::string& imagePath,
                          std::shared_ptr<engine::Texture2D> imageTexture,
                          const std::string& contentDescription, Callback callback, bool destroyTexture) {
    const std::map<std::string, engine::AnalyticsValue> data = {{"ParameterContentType", contentDescription}};
    AmoebaAnalytics::CustomEvent("EventShare", &data);
    engine::ShareRequest request;
    request.text = shareText;
    request.contentDescription = contentDescription;
    if (!imagePath.empty())
        request.imagePath = imagePath;
    else if (imageTexture)
        request.image = engine::TextureBridge::FromTexture(*imageTexture);
    texture_ = std::move(imageTexture);
    sharing_ = true;
    std::shared_ptr<MediaSharer> self = shared_from_this();
    engine::Services::Get().share().Share(
        std::move(request),
        [self, callback = std::move(callback), destroyTexture](const engine::ShareOutcome& outcome) {
            self->sharing_ = false;
            self->lastLocation_ = outcome.result == engine::ShareResult::Completed ? outcome.location : "";
            if (outcome.result != engine::ShareResult::Completed)
                engine::Log::Warning("Share failed: " + outcome.error);
            if (callback) callback(*self);
            if (destroyTexture) self->texture_.reset();
        });
}
