#pragma once
// What the playground screen asks of the activities above it: scores and levels, the upload
// queue's groups and pushes, the store, the gallery and its picture makers, the GIF service, the
// coin balance, the inbox, the insects, the rewarded videos and the start-up screens. Start-up
// fills the links at program start; tests install their own. An empty link reads as "that part is
// absent": no score, no upload group, no store, no pictures, no GIF recording, no messages.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/online_events/backend_event_response.h"
#include "base/records/upload_priority.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"

class AmoebaMaker;
class ScreenBase;
namespace engine {
class GameObject;
}

struct PlaygroundLinks {
    // The two kinds of off-screen picture of an amoeba.
    enum class OffscreenImage { BirthCertificate = 0, Snapshot = 1 };

    // ---- Scores and levels
    static inline std::function<void(const std::string& scoreId, double multiplier)> addScore;
    static inline std::function<bool()> hasReachedNewLevel;
    // Sends the levels not yet told; the callback gets success.
    static inline std::function<bool(std::function<void(bool)>)> markAllLevelsNotified;
    static inline std::function<int()> numberOfNewlyNotifiedBadges;

    // ---- Upload queue
    static inline std::function<void(bool disable)> disableFuturePushes;
    static inline std::function<void(bool update, UploadPriority priority)> addAllEntriesInNewGroup;
    static inline std::function<void(bool update)> popAllEntriesGroup;
    static inline std::function<bool(UploadPriority)> pushToServer;

    // ---- Start-up
    static inline std::function<engine::Guid()> firstEnclosureToDisplay;
    static inline std::function<void(const engine::Guid&)> scheduleAllNotifications;
    static inline std::function<void()> showAmoebaPond;

    // ---- Catalogue: an item's hint text (empty when the item is unknown or has none) and its
    // sprite (the alternative hint icon when asked and there is one); none when unknown.
    static inline std::function<std::optional<std::string>(const std::string& sku)> itemTutorialText;
    static inline std::function<std::shared_ptr<engine::Sprite>(const std::string& sku, bool alternative)>
        itemSprite;

    // ---- Screens above: the store (with a sku to select, or empty) and the gallery.
    static inline std::function<void(ScreenBase& from, const std::string& sku)> openStore;
    static inline std::function<void(ScreenBase& from)> openMediaViewer;

    // ---- Media: birth certificates, picture makers and the GIF service.
    static inline std::function<bool(const engine::Guid&)> hasBirthCertificate;
    // Starts a picture of the amoeba at the world position; `saved` is called once it is written.
    // The result is the maker (it reads empty once the maker is gone), or empty when none started.
    static inline std::function<engine::Ref<engine::Component>(OffscreenImage, AmoebaMaker&, engine::Vector3,
                                                               std::function<void()> saved)>
        makeOffscreenImage;
    // Puts the photo frame and its capture button on the playground's capture canvas.
    static inline std::function<void(engine::GameObject& captureCanvas)> buildCaptureOverlay;
    // Puts the GIF record button on the playground's play canvas; its object, or null.
    static inline std::function<engine::GameObject*(engine::GameObject& playCanvas)> buildAnimatedGIFPanel;
    static inline std::function<bool()> allowGifRecordings;
    static inline std::function<bool()> hasCoinsAndInstallsToTellUser;
    static inline std::function<std::string(bool clear)> getGifNotifyStringAndClear;

    // ---- Babysitting and coins
    static inline std::function<bool()> isInternetReachable;
    // Sends "RegisterBabysit" with the amoebas' GUIDs joined by ","; without the link the backend
    // event is sent directly.
    static inline std::function<void(const std::string& amoebaGUIDs,
                                     std::function<void(const BackendEventResponse&)>)>
        registerBabysit;
    static inline std::function<void(const BackendEventResponse&)> updateNumberOfCoinsFromResponse;
    static inline std::function<void(int64_t coins, const std::string& reason)> triggerEarnCoinsAnalytics;

    // ---- Account, ads and parental controls
    static inline std::function<bool()> isSocialLinked;
    static inline std::function<bool()> shouldDisableRewardedVideos;
    static inline std::function<int()> rewardedVideoCoins;

    // ---- Inbox: the next unread message rendered into the format and marked read; none when
    // there is none.
    static inline std::function<bool()> hasUnreadMessages;
    static inline std::function<std::optional<std::string>(const std::string& format)> nextUnreadMessage;

    // ---- In-store display mode: a listener of its changes (the new display-mode flag); the
    // result names the registration for its removal.
    static inline std::function<int(std::function<void(bool)>)> addDisplayModeListener;
    static inline std::function<void(int)> removeDisplayModeListener;

    // ---- Wildlife: the visiting alien ship's gift picture and text; the insects.
    static inline std::function<std::shared_ptr<engine::Sprite>(engine::Component& ship)> alienGiftSprite;
    static inline std::function<std::string(engine::Component& ship)> alienGiftString;
    static inline std::function<bool()> playgroundHasActiveInsects;
    // Puts the wildlife's scene components (the insect maker) on the playground's root while its
    // template is built.
    static inline std::function<void(engine::GameObject& playgroundRoot)> addSceneWildlife;

    static void Clear() {
        addScore = {};
        hasReachedNewLevel = {};
        markAllLevelsNotified = {};
        numberOfNewlyNotifiedBadges = {};
        disableFuturePushes = {};
        addAllEntriesInNewGroup = {};
        popAllEntriesGroup = {};
        pushToServer = {};
        firstEnclosureToDisplay = {};
        scheduleAllNotifications = {};
        showAmoebaPond = {};
        itemTutorialText = {};
        itemSprite = {};
        openStore = {};
        openMediaViewer = {};
        hasBirthCertificate = {};
        makeOffscreenImage = {};
        buildCaptureOverlay = {};
        buildAnimatedGIFPanel = {};
        allowGifRecordings = {};
        hasCoinsAndInstallsToTellUser = {};
        getGifNotifyStringAndClear = {};
        isInternetReachable = {};
        registerBabysit = {};
        updateNumberOfCoinsFromResponse = {};
        triggerEarnCoinsAnalytics = {};
        isSocialLinked = {};
        shouldDisableRewardedVideos = {};
        rewardedVideoCoins = {};
        hasUnreadMessages = {};
        nextUnreadMessage = {};
        playgroundHasActiveInsects = {};
        addSceneWildlife = {};
        alienGiftSprite = {};
        alienGiftString = {};
        addDisplayModeListener = {};
        removeDisplayModeListener = {};
    }
};
