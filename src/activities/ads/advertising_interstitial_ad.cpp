/*
 * Keeps a service interstitial ready and brings the end of either kind of ad to TriggerShowResult.
 * The field `shown` means in practice that a new ad is needed: while it is set, Update calls
 * CreateNewInterstitialAd as soon as the game is loaded and online. A closed service ad is picked
 * up by the next Update, whereas the own player's callback calls TriggerShowResult directly. That
 * method readies the next ad first, then answers the caller and last the listener.
 */
#include "activities/ads/advertising_interstitial_ad.h"

#include "activities/ads/ad_player.h"
#include "activities/online/privacy_manager.h"
#include "base/shell/managers/singleton_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/services/services.h"

namespace {

bool GameFullyLoaded() {
    SingletonManager* loader = SingletonManager::Manager();
    return loader && loader->hasFullyLoaded();
}

bool InternetReachable() {
    return engine::Services::Get().device().isInternetReachable();
}

}  // namespace

AdvertisingInterstitialAd& AdvertisingInterstitialAd::MakeComponent(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("AdvertisingInterstitialAd", &parent.transform());
    return object.AddComponent<AdvertisingInterstitialAd>();
}

void AdvertisingInterstitialAd::CreateNewInterstitialAd(bool forceNew) {
    if (!GameFullyLoaded()) {
        // Leaves the request open, so that Update makes the ad once loading is over.
        shown = true;
        return;
    }
    AdvertisingManager* manager = AdvertisingManager::Manager();
    PrivacyManager* privacy = PrivacyManager::Manager();
    if (!privacy || privacy->PrivacyTypeRequiresInternalAds() || !manager ||
        manager->FailedInitialization()) {
        // Service ads are ruled out, so a held one goes. With `shown` false Update does not come
        // back each frame; a changed privacy choice returns here through RecreateAllAds.
        DestroyAd();
        shown = false;
        return;
    }
    // An ad that is loaded or still loading is kept, so repeated calls do not start new requests.
    // A failed load, a turned screen, an ad already shown or `forceNew` leads to a new one.
    if (!failedToLoad && !forceNew && !shown && engine::Screen::orientation() == createdOrientation &&
        interstitialAd)
        return;
    if (!InternetReachable()) {
        DestroyAd();
        // Update tries again when the connection is back.
        shown = true;
        return;
    }
    DestroyAd();
    shown = false;
    createdOrientation = engine::Screen::orientation();
    interstitialAd = engine::Services::Get().ads().CreateInterstitial(googleAdUnitId);
    if (!interstitialAd) return;
    alive_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = alive_;
    engine::Ref<AdvertisingInterstitialAd> self(*this);
    // Sets fields only, because the follow-up destroys the ad and clears this very list of
    // handlers, which has to wait until the callback has returned. Any close counts as Finished.
    interstitialAd->onAdClosed.Subscribe([self, alive] {
        AdvertisingInterstitialAd* ad = self.get();
        if (alive.expired() || !ad) return;
        ad->triggerShowResult = true;
        ad->shown = true;
        ad->showResult = AdShowResult::Finished;
    });
    interstitialAd->onAdFailedToLoad.Subscribe([self, alive](const std::string&) {
        if (AdvertisingInterstitialAd* ad = self.get(); ad && !alive.expired()) ad->failedToLoad = true;
    });
    interstitialAd->onAdLoaded.Subscribe([] {});
    interstitialAd->onAdOpened.Subscribe([] {});
    interstitialAd->onAdLeavingApplication.Subscribe([] {});
    // Reset before LoadAd, so that a failure reported during the call is not overwritten.
    failedToLoad = false;
    interstitialAd->LoadAd(AdvertisingManager::AdRequestBuilder());
}

void AdvertisingInterstitialAd::DestroyAd() {
    if (!interstitialAd) return;
    alive_.reset();
    interstitialAd->onAdClosed.Clear();
    interstitialAd->onAdFailedToLoad.Clear();
    interstitialAd->onAdLoaded.Clear();
    interstitialAd->onAdOpened.Clear();
    interstitialAd->onAdLeavingApplication.Clear();
    interstitialAd->Destroy();
    interstitialAd = nullptr;
}

void AdvertisingInterstitialAd::OnDestroy() {
    DestroyAd();
}

void AdvertisingInterstitialAd::Update() {
    if (triggerShowResult) TriggerShowResult(showResult, false, true);
    // TriggerShowResult has usually made the next ad already; this covers one that was put off
    // while offline or loading.
    if (shown && InternetReachable() && GameFullyLoaded()) CreateNewInterstitialAd(false);
}

void AdvertisingInterstitialAd::TriggerShowResult(AdShowResult result, bool wasInternal,
                                                  bool destroyCurrentAd) {
    triggerShowResult = false;
    if (destroyCurrentAd) DestroyAd();
    CreateNewInterstitialAd(false);
    if (callback) {
        // Calls a copy, since the caller may start another ad from inside its callback and so
        // replace `callback` while it runs.
        AdvertisingManager::AdvertisingCallback done = callback;
        done(result);
    }
    onShowResult(this, analyticsId, result, wasInternal);
}

bool AdvertisingInterstitialAd::ShowExternalAd(const std::string& id,
                                               AdvertisingManager::AdvertisingCallback done) {
    callback = std::move(done);
    analyticsId = id;
    // On false nothing plays and `done` is not called here, so the caller has to go by the return
    // value.
    if (!IsExternalLoaded()) return false;
    interstitialAd->Show();
    return true;
}

bool AdvertisingInterstitialAd::ShowInternalAd(const std::string& id, float skipDuration,
                                               AdvertisingManager::AdvertisingCallback done) {
    callback = std::move(done);
    analyticsId = id;
    // The player is made at the first own ad and reused as long as it exists. Its template has to
    // be registered before it can be instantiated.
    if (!localAdPlayer.get()) {
        AdPlayer::RegisterTemplate();
        AdvertisingManager* manager = AdvertisingManager::Manager();
        engine::Transform* parent = manager ? &manager->transform() : nullptr;
        engine::GameObject* made = engine::Templates::Instantiate(localAdPlayerPrefab, parent);
        AdPlayer* player = made ? made->GetComponent<AdPlayer>() : nullptr;
        if (!player) {
            engine::Log::Error("The own ad player could not be made");
            // Answers as if the ad had run, so that a mini game waiting for its callback goes on.
            // The callback runs before this method returns.
            TriggerShowResult(AdShowResult::Finished, true, false);
            return true;
        }
        localAdPlayer = engine::Ref<AdPlayer>(*player);
    }
    AdPlayer* player = localAdPlayer.get();
    player->skipDuration = skipDuration;
    engine::Ref<AdvertisingInterstitialAd> self(*this);
    player->Begin(id, [self](AdPlayer*, bool, bool) {
        if (AdvertisingInterstitialAd* ad = self.get())
            ad->TriggerShowResult(AdShowResult::Finished, true, false);
    });
    return true;
}
