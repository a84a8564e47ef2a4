#pragma once
// Animated GIFs: whether this device may record them (decided once, by its memory), the
// recording control behind the playground's record button, the GIF award contests the backend
// announces, and sharing the last recording with a link that carries a share id from the
// backend. Recording and sharing go through the engine's GIF capture service; on the desktop a
// share lands in the share outbox.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/date_time.h"

namespace engine {
class GifCapture;
}

class GifService : public Singleton<GifService> {
public:
    // One award contest, read from one data object of the backend's list.
    struct AnimatedGIFAward {
        std::string title;
        std::string instructions;
        std::string shareMessage;
        engine::DateTime deadline;  // local time
        int coins = 0;
        int numWinners = 0;
        bool isValid = false;

        AnimatedGIFAward() = default;
        explicit AnimatedGIFAward(const nlohmann::json& data);

        bool IsInFuture(engine::DateTime now) const { return now < deadline; }
        // The message with "{coins}", "{numWinners}" and "{deadline}" filled in.
        std::string GetString(const std::string& message) const;
        std::string ToString() const;
        bool operator==(const AnimatedGIFAward&) const = default;
    };

    enum class ShareNetwork { Native = 0, Twitter = 1, Messenger = 2, Messages = 3, Mail = 4 };
    using GifServiceShareCallback = std::function<void(bool success, const std::string& url)>;

    // Settings.
    int animatedGIFShareVersion = 1;
    int animatedGIFAwardsVersion = 1;  // also sent with the general-settings request
    std::string defaultShareString = "Check out my zindelos! #Zindelo";
    int mbRAMRequired = 700;
    ScreenManager::ScreenGroup screenGroup = ScreenManager::ScreenGroup::Normal;
    int antiAliasing = 0;  // read when created
    int gifAntiAliasing = 0;
    float separationBetweenGIFAwardsRetrieval = 10.0f;  // seconds
    std::string referralTag;
    std::string shareIDQueryTag = "sid";
    // The pictures shipped with the game, under the asset folder.
    std::string overlayImage = "sprites/media/gif_overlay.png";
    std::string fallbackImage = "sprites/media/gif_fallback.png";

    // State.
    bool isPaused = false;
    std::vector<AnimatedGIFAward> animatedGIFAwards;
    bool retrievingAnimatedGIFAwardsInfo = false;
    engine::DateTime nextAllowableAnimatedGIFAwardsRetrieval = engine::DateTime::MinValue();
    bool hasRetreivedFirstAnimatedGIFAwardsInfo = false;
    bool allAnimatedGIFAwardsExpired = false;
    bool HasRetrievedNoUpcomingAwards = false;

    bool AllowRecordings() const { return allowRecordings_; }
    bool NotifyNotEnoughRAM() const { return !allowRecordings_; }
    bool IsRecording() const;
    bool IsRecordingPaused() const { return IsRecording() && isPaused; }
    bool HasRecording() const { return true; }
    // Referral notices never come.
    bool HasCoinsAndInstallsToTellUser() const { return false; }
    std::string GetNotifyStringAndClear(bool /*clearNotifications*/) { return ""; }

    void StartRecording();
    void StopRecording();
    void PauseRecording();
    void ResumeRecording();

    void RetrieveAnimatedGIFAwardsInfoIfRequired();
    void ProcessAnimatedGIFAwardsInfo(const BackendEventResponse& response);
    // The first award of the list whose deadline lies ahead; null when none does.
    const AnimatedGIFAward* GetNextAnimatedGIFAward();
    bool HasAnimatedGIFAwards() const { return !animatedGIFAwards.empty(); }
    bool IsLoadingAnimatedGIFAwardsInfo() const {
        return retrievingAnimatedGIFAwardsInfo || allAnimatedGIFAwardsExpired ||
               !hasRetreivedFirstAnimatedGIFAwardsInfo;
    }

    // Asks the backend for a share id and shares the last recording with its link.
    void Share(ShareNetwork shareNetwork, GifServiceShareCallback callback);
    void DoShare(ShareNetwork shareNetwork, const std::string& url);

    // Whether an animated GIF may be shared now: while the privacy choice forbids it, the privacy
    // dialog offers to change it and the answer is false.
    bool PrivacyAllowsSharing() const;

    // A deadline text as the backend writes it, in local time; a text without a zone is UTC. A
    // text longer than maxDeadlineLength is no deadline.
    static constexpr size_t maxDeadlineLength = 64;
    static std::optional<engine::DateTime> ParseDeadline(const std::string& text);

    void Awake() override;
    void Start() override;

private:
    engine::GifCapture& Capture() const;
    void SetAntiAliasing(int level);
    void OnShareIDResponse(ShareNetwork shareNetwork, const GifServiceShareCallback& callback,
                           const BackendEventResponse& response);
    void ShowDialog(const std::string& message);

    bool allowRecordings_ = false;
};
