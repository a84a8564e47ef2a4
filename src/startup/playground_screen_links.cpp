/*
 * Connects the playground and the poo robot to the managers and screens they use by assigning
 * lambdas to the static slots of PooRobotFollow and PlaygroundLinks. Callers go through a slot and
 * so need no knowledge of the class behind it. The managers are looked up inside the lambdas at
 * the time of the call, not when Connect runs, so the slots can be filled before a manager exists.
 * If one is absent, the call does nothing or returns a neutral value: false, 0, an empty string,
 * an empty id or no message.
 */
#include "startup/playground_screen_links.h"

#include <functional>

#include "activities/economy/iap_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/economy/store/store_screen.h"
#include "activities/media/amoeba_snapshot_maker.h"
#include "activities/media/animated_gif_panel.h"
#include "activities/media/birth_certificate_maker.h"
#include "activities/media/capture_overlay.h"
#include "activities/media/gif_service.h"
#include "activities/media/media_manager.h"
#include "activities/media/media_viewer.h"
#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "activities/online/user_messages_manager.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "startup/startup_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/poo_robot_controller.h"
#include "world/care/poo_robot_item.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_links.h"

namespace {

// Finds the playground from the calling component's place in the hierarchy, so the right one is
// used without a global. The result is null for a component outside a playground, and the lambdas
// below each test for it.
AmoebaPlayground* PlaygroundAbove(engine::Component& from) {
    return from.gameObject().GetComponentInParent<AmoebaPlayground>(true);
}

// The poo robot's remote follows the robot with the playground's camera.
void ConnectPooRobotFollow() {
    PooRobotFollow::startFollowing = [](engine::Component& from, engine::Transform& follow,
                                        const std::string& name, const engine::Color& color) {
        if (AmoebaPlayground* playground = PlaygroundAbove(from))
            playground->StartFollowing(follow, name, color);
    };
    PooRobotFollow::endFollowing = [](engine::Component& from, engine::Transform& follow) {
        if (AmoebaPlayground* playground = PlaygroundAbove(from)) playground->EndFollowing(&follow);
    };
    PooRobotFollow::pauseFollowing = [](engine::Component& from, bool pause, engine::Transform& follow) {
        if (AmoebaPlayground* playground = PlaygroundAbove(from)) playground->PauseFollowing(pause, &follow);
    };
    PooRobotFollow::isFollowing = [](engine::Component& from, engine::Transform& follow) {
        // Outside a playground the answer is false, the same as for a playground that follows
        // something else.
        AmoebaPlayground* playground = PlaygroundAbove(from);
        return playground && playground->IsFollowing(&follow);
    };
    PooRobotFollow::playgroundCanvas = [](engine::Component& from) -> engine::Transform* {
        AmoebaPlayground* playground = PlaygroundAbove(from);
        // Two things can be missing here, the playground or its canvas, and both give null, so the
        // caller has one case to handle.
        engine::GameObject* canvas = playground ? playground->playgroundCanvas.get() : nullptr;
        return canvas ? &canvas->transform() : nullptr;
    };
}

}  // namespace

// Has to run before the slots are used. Running it again replaces each slot with an equal lambda
// and adds nothing twice.
void PlaygroundScreenLinksConnector::Connect() {
    ConnectPooRobotFollow();
    PlaygroundLinks::addScore = [](const std::string& scoreId, double multiplier) {
        // The multiplier is narrowed from double to float on the way. Without a score manager the
        // score is dropped, and the caller isn't told.
        if (ScoreManager* scores = ScoreManager::Manager())
            scores->AddScoreWithID(scoreId, float(multiplier));
    };
    PlaygroundLinks::hasReachedNewLevel = [] {
        ScoreManager* scores = ScoreManager::Manager();
        return scores && scores->HasReachedNewLevel();
    };
    PlaygroundLinks::markAllLevelsNotified = [](std::function<void(bool)> callback) {
        ScoreManager* scores = ScoreManager::Manager();
        // Without a score manager the callback is neither called nor kept. The false returned is
        // the caller's only sign, so it must not wait for the callback in that case.
        return scores && scores->MarkAllLevelsNotified(std::move(callback));
    };
    PlaygroundLinks::triggerEarnCoinsAnalytics = [](int64_t coins, const std::string& reason) {
        // Needs no manager instance, so unlike its neighbours it has no null test.
        IAPManager::TriggerEarnCoinsAnalytics(coins, reason);
    };
    PlaygroundLinks::numberOfNewlyNotifiedBadges = [] {
        ScoreManager* scores = ScoreManager::Manager();
        return scores ? scores->NumberOfNewlyNotifiedBadges() : 0;
    };
    PlaygroundLinks::disableFuturePushes = [](bool disable) {
        if (RemoteUpdateManager* uploads = RemoteUpdateManager::Manager())
            uploads->DisableFuturePushes(disable);
    };
    PlaygroundLinks::addAllEntriesInNewGroup = [](bool update, UploadPriority priority) {
        if (RemoteUpdateManager* uploads = RemoteUpdateManager::Manager())
            uploads->AddAllEntriesInNewGroup(update, priority);
    };
    PlaygroundLinks::popAllEntriesGroup = [](bool update) {
        if (RemoteUpdateManager* uploads = RemoteUpdateManager::Manager())
            uploads->PopAllEntriesGroup(update);
    };
    PlaygroundLinks::pushToServer = [](UploadPriority priority) {
        RemoteUpdateManager* uploads = RemoteUpdateManager::Manager();
        // False covers both a missing manager and a push that PushToServer itself turned down; the
        // caller can't tell them apart.
        return uploads && uploads->PushToServer(priority);
    };
    PlaygroundLinks::firstEnclosureToDisplay = [] {
        StartupManager* startup = StartupManager::Manager();
        // With no startup manager an empty id is returned, the same value LaunchPayload uses for
        // "no enclosure".
        return startup ? startup->FirstEnclosureToDisplay() : engine::Guid();
    };
    PlaygroundLinks::scheduleAllNotifications = [](const engine::Guid& enclosure) {
        if (StartupManager* startup = StartupManager::Manager()) startup->ScheduleAllNotifications(enclosure);
    };
    PlaygroundLinks::showAmoebaPond = [] {
        if (StartupManager* startup = StartupManager::Manager()) startup->ShowAmoebaPond();
    };
    PlaygroundLinks::openStore = [](ScreenBase& from, const std::string& sku) {
        // The button is selected only if the store screen could be created; otherwise the request
        // ends here.
        if (auto* store = from.CreateActiveScreen<StoreScreen>(true)) store->SelectButtonWithSKU(sku, true);
    };
    PlaygroundLinks::updateNumberOfCoinsFromResponse = [](const BackendEventResponse& response) {
        if (IAPManager* iap = IAPManager::Manager()) iap->UpdateNumberOfCoinsFromBackendResponse(response);
    };
    PlaygroundLinks::isSocialLinked = [] {
        AccountManager* account = AccountManager::Manager();
        return account && account->IsSocialLinked();
    };
    PlaygroundLinks::hasBirthCertificate = [](const engine::Guid& amoeba) {
        MediaManager* media = MediaManager::Manager();
        return media && media->HasBirthCertificate(amoeba);
    };
    PlaygroundLinks::buildCaptureOverlay = [](engine::GameObject& canvas) { CaptureOverlay::Build(canvas); };
    PlaygroundLinks::buildAnimatedGIFPanel = [](engine::GameObject& canvas) -> engine::GameObject* {
        // Build returns a reference, so the pointer handed out is never null.
        return &AnimatedGIFPanel::Build(canvas);
    };
    PlaygroundLinks::allowGifRecordings = [] {
        GifService* gif = GifService::Manager();
        return gif && gif->AllowRecordings();
    };
    PlaygroundLinks::hasCoinsAndInstallsToTellUser = [] {
        GifService* gif = GifService::Manager();
        return gif && gif->HasCoinsAndInstallsToTellUser();
    };
    PlaygroundLinks::getGifNotifyStringAndClear = [](bool clear) {
        GifService* gif = GifService::Manager();
        // An empty string stands for a missing service, so callers can treat it as nothing to
        // tell.
        return gif ? gif->GetNotifyStringAndClear(clear) : std::string();
    };
    PlaygroundLinks::openMediaViewer = [](ScreenBase& from) { from.CreateActiveScreen<MediaViewer>(true); };
    // Makes the birth certificate or the snapshot, depending on kind. Both branches follow the
    // same steps: register the template, instantiate it, place it, set the amoeba and the
    // listener, then activate. The object comes back as a plain component reference, so the caller
    // doesn't depend on either maker class.
    PlaygroundLinks::makeOffscreenImage = [](PlaygroundLinks::OffscreenImage kind, AmoebaMaker& amoeba,
                                             engine::Vector3 position,
                                             std::function<void()> saved) -> engine::Ref<engine::Component> {
        const bool certificate = kind == PlaygroundLinks::OffscreenImage::BirthCertificate;
        // Registration must come before Instantiate, which looks the template up by name.
        if (certificate)
            BirthCertificateMaker::RegisterTemplate();
        else
            AmoebaSnapshotMaker::RegisterTemplate();
        engine::GameObject* object = engine::Templates::Instantiate(
            certificate ? BirthCertificateMaker::TemplateName : AmoebaSnapshotMaker::TemplateName);
        // An empty reference tells the caller that no image is being made; saved is not called in
        // this case.
        if (!object) return {};
        object->transform().setPosition(position);
        engine::Ref<engine::Component> maker;
        if (certificate) {
            auto* made = object->GetComponent<BirthCertificateMaker>();
            made->amoeba = &amoeba;
            // The callback is captured by value because it runs after this function has returned,
            // when the parameter is gone. An empty callback is allowed and is tested when the
            // event fires.
            made->onSaved.AddListener([saved](BirthCertificateMaker*) {
                if (saved) saved();
            });
            maker = made;
        } else {
            auto* made = object->GetComponent<AmoebaSnapshotMaker>();
            made->amoeba = &amoeba;
            made->onSaved.AddListener([saved](AmoebaSnapshotMaker*) {
                if (saved) saved();
            });
            maker = made;
        }
        // Activation comes last, so the maker has its amoeba, its position and its listener by the
        // time it is switched on.
        object->SetActive(true);
        return maker;
    };
    PlaygroundLinks::hasUnreadMessages = [] {
        UserMessagesManager* inbox = UserMessagesManager::Manager();
        return inbox && inbox->HasUnreadMessages();
    };
    PlaygroundLinks::nextUnreadMessage = [](const std::string& format) -> std::optional<std::string> {
        UserMessagesManager* inbox = UserMessagesManager::Manager();
        // Asking for a message also uses it up, as it is marked as read, so this must not be
        // called just to check; hasUnreadMessages is there for that.
        std::optional<UserMessage> message =
            inbox ? inbox->GetNextUnreadMessageAndMarkAsRead() : std::nullopt;
        // No message gives nullopt rather than an empty string, which keeps it apart from a
        // message whose formatted text is empty.
        if (!message) return std::nullopt;
        return message->Format(format);
    };
}
