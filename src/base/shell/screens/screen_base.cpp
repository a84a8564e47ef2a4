/*
 * Connects a screen to the screen manager over its life: it registers on waking, or in Start when
 * no manager existed yet, and deregisters on destruction. In between, the manager calls back when
 * the screen leaves or enters the top, and the screen keeps the camera state to restore
 * afterwards. Banner height changes are turned into layout anchors here. The pop and dialog
 * helpers forward to the manager with this screen's own group and return null or false when there
 * is no manager.
 */
#include "base/shell/screens/screen_base.h"

#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_banner_ad.h"
#include "base/shell/screens/screen_links.h"
#include "base/shell/screens/screen_view.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"

void ScreenBase::Awake() {
    if (auto* manager = ScreenManager::Manager()) {
        // Must be set before Register, because AddActiveScreen ignores preloading copies and would
        // otherwise put this one on the stack.
        isPreloading = manager->InstantiatingPreloadScreens();
        Register();
    } else {
        engine::Log::Error("Could not add screen " + gameObject().name() +
                           " as active at creation, the ScreenManager is not initialised");
    }
    AdjustForBannerAds(false);
}

void ScreenBase::Start() {
    // Second chance for a screen that woke before the manager existed; one registered in Awake
    // stops here.
    if (addedToScreenManager_) return;
    if (ScreenManager::Manager())
        Register();
    else
        engine::Log::Error("Could not add screen in Start as active due to uninitialized ScreenManager");
}

void ScreenBase::Register() {
    auto* manager = ScreenManager::Manager();
    manager->AddActiveScreen(screenGroup, *this);
    addedToScreenManager_ = true;
}

void ScreenBase::OnDestroy() {
    // PopScreen has already taken a popped screen off its stack; this covers screens destroyed in
    // other ways.
    if (auto* manager = ScreenManager::Manager()) manager->RemoveActiveScreen(screenGroup, *this);
}

void ScreenBase::setAssignedOrder(int order) {
    assignedOrder_ = order;
    // The new order reaches only canvases whose sorting order is still 0, and only if this screen
    // has autoConfigCanvases set.
    if (auto* manager = ScreenManager::Manager()) manager->AutoConfigCanvases(*this);
}

bool ScreenBase::IsTopmostScreen() const {
    auto* manager = ScreenManager::Manager();
    return manager && manager->IsTopmostScreen(this, true);
}

void ScreenBase::LeavingScreen(bool, bool) {}

void ScreenBase::EnteringScreen(bool) {
    // Makes the banner follow the allowAds of the screen now on top. An override that skips this
    // base call leaves the banner as the previous screen set it.
    if (auto* manager = ScreenManager::Manager()) manager->UpdateTemporaryHideBannerAd(*this);
}

void ScreenBase::SaveCameraSettings() {
    engine::Camera* camera = ScreenView::MainCamera();
    if (!camera) return;
    savedCameraOrthographicSize_ = camera->orthographicSize;
    savedCameraPosition_ = camera->transform().position();
    savedCameraRotation_ = camera->transform().rotation();
}

void ScreenBase::RestoreCameraSettings() {
    engine::Camera* camera = ScreenView::MainCamera();
    // The saved size starts at -1, so nothing is restored before a first save. A screen that does
    // not hide the one below leaves the camera alone too.
    if (!camera || !hidesPreviousScreen || !(savedCameraOrthographicSize_ > 0)) return;
    camera->orthographicSize = savedCameraOrthographicSize_;
    camera->transform().setPosition(savedCameraPosition_);
    camera->transform().setRotation(savedCameraRotation_);
}

void ScreenBase::AdjustedForBannerAds(float) {}

void ScreenBase::AdjustForBannerAds(bool callAdjustedHandler) {
    if (!allowAds) return;
    float h = 0;
    if (auto* manager = ScreenManager::Manager())
        if (ScreenBannerAd* banner = manager->mainBannerAd()) h = banner->BannerAdHeight();
    float screenHeight = ScreenView::ScreenHeight();
    // The anchor is the share of the view left below the banner: a 100 pixel banner on a 1000
    // pixel view gives 0.9. A view height of 0 gives 1, which avoids the division.
    float top = screenHeight > 0 ? 1.0f - h / screenHeight : 1.0f;
    for (auto& ref : bannerAdAdjustRectTransforms) {
        engine::ui::RectTransform* area = ref.get();
        if (!area) continue;
        area->setAnchorMax({area->anchorMax().x, top});
    }
    // The layout is rebuilt before the handler runs, so an override of AdjustedForBannerAds can
    // measure the adjusted areas.
    if (auto* rect = GetComponent<engine::ui::RectTransform>())
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (callAdjustedHandler) AdjustedForBannerAds(h);
}

void ScreenBase::SetSortingOrder(int sortingOrder) {
    // Unlike the manager's automatic configuration, this overwrites the order of each child
    // canvas, whatever it was before.
    for (auto* canvas : gameObject().GetComponentsInChildren<engine::ui::Canvas>(true))
        canvas->setSortingOrder(sortingOrder);
}

bool ScreenBase::PopScreen(ScreenBase* screen, bool allowEmpty) {
    auto* manager = ScreenManager::Manager();
    // A null screen pops the top of this screen's group, which need not be this screen.
    return manager && manager->PopScreen(screenGroup, screen, allowEmpty);
}

DialogBox* ScreenBase::CreateSimpleDialogBox(engine::Component* owner, const std::string& message) {
    auto* manager = ScreenManager::Manager();
    return manager ? manager->CreateSimpleDialogBox(screenGroup, owner, message) : nullptr;
}

DialogBox* ScreenBase::CreateSimpleSupportDialogBox(engine::Component* owner, const std::string& message) {
    auto* manager = ScreenManager::Manager();
    return manager ? manager->CreateSimpleSupportDialogBox(screenGroup, owner, message) : nullptr;
}

DialogBox* ScreenBase::CreateDialogBox(engine::Component* owner, const std::string& message,
                                       const std::string& yesButtonText, const std::string& cancelButtonText,
                                       bool disableOwner) {
    auto* manager = ScreenManager::Manager();
    return manager ? manager->CreateDialogBox(screenGroup, owner, message, yesButtonText, cancelButtonText,
                                              disableOwner)
                   : nullptr;
}

ProgressDialogBox* ScreenBase::CreateProgressDialogBox(engine::Component* owner, const std::string& message,
                                                       const std::string& yesButtonText,
                                                       const std::string& cancelButtonText,
                                                       bool disableOwner) {
    auto* manager = ScreenManager::Manager();
    return manager ? manager->CreateProgressDialogBox(screenGroup, owner, message, yesButtonText,
                                                      cancelButtonText, disableOwner)
                   : nullptr;
}

WaitPanel* ScreenBase::CreateWaitPanel(const std::string& message) {
    auto* manager = ScreenManager::Manager();
    return manager ? manager->CreateWaitPanel(screenGroup, message) : nullptr;
}

bool ScreenBase::PopWaitPanel(const engine::Ref<WaitPanel>& waitPanel) {
    auto* manager = ScreenManager::Manager();
    return manager && manager->PopWaitPanel(waitPanel);
}

DialogBox* ScreenBase::ShowChangesPendingConnectionDialog(engine::Component* owner) {
    // Being offline is checked first, so the player is told about the connection rather than about
    // the login that depends on it.
    if (!engine::Services::Get().device().isInternetReachable())
        return CreateSimpleDialogBox(
            owner, "Your settings will not take full effect until you connect to the Internet.");
    // An empty link counts as false, so without an account subsystem the player gets the
    // authentication message below.
    bool authenticated = ScreenLinks::isAuthenticated && ScreenLinks::isAuthenticated();
    bool authenticating = ScreenLinks::isAuthenticating && ScreenLinks::isAuthenticating();
    // Null means the change takes effect at once and no dialog was made; a login or log-out in
    // progress still counts as waiting.
    if (authenticated && !authenticating) return nullptr;
    return CreateSimpleDialogBox(owner,
                                 "You are still being authenticated, your settings will take full effect "
                                 "once a connection is established.");
}
