/*
 * Runs one visit to the playground, from loading or creating an enclosure to saving it and handing
 * over to the home screen. StartUp builds the scene and enters a settling round, which uses the
 * same edit mode as the player's own rearranging; EndEditMode then hands the scene back to play.
 * Most of the work hangs on flags that other methods set and Update acts on once the amoebas are
 * ready, so the order of the checks in Update matters. A count of outstanding amoeba pictures
 * holds back both the end of settling and the exit. Calls to the upload, store, media and
 * notification services go through optional hooks in PlaygroundLinks, tested before use.
 */
#include "world/playground/amoeba_playground.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/shell/input/amoeba_touch.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/in_store_display_gate.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"
#include "world/amoeba/life/screens/game_info_panel.h"
#include "world/care/bed_item.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/flying_playground_item.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_links.h"
#include "world/playground/playground_placement.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector3;

// ---- Expand/collapse tabs

AmoebaPlayground::ExpandCollapseTab::ExpandCollapseTab(engine::ui::Button& button,
                                                       std::shared_ptr<engine::Sprite> hide)
    : tabButton(&button), hideSprite(std::move(hide)) {
    // The sprites found here are what SetVisible(true) puts back, so a tab has to be built while
    // its button still shows its normal pictures. Built while hidden, it would record the hiding
    // sprite as the original.
    if (auto* image = button.GetComponent<engine::ui::Image>()) {
        backgroundImage = image;
        originalBackgroundSprite = image->sprite;
    }
    // The first direct child with an Image is taken as the arrows; later children are left alone.
    // With no such child arrowsImage stays null and SetVisible skips it.
    for (int i = 0; i < button.transform().childCount(); ++i) {
        if (auto* image = button.transform().GetChild(i)->gameObject().GetComponent<engine::ui::Image>()) {
            arrowsImage = image;
            originalArrowsSprite = image->sprite;
            break;
        }
    }
}

// Swaps sprites and leaves the objects active, so the button and its components stay in place
// while the tab is hidden.
void AmoebaPlayground::ExpandCollapseTab::SetVisible(bool visible) {
    if (auto* image = backgroundImage.get()) image->sprite = visible ? originalBackgroundSprite : hideSprite;
    if (auto* image = arrowsImage.get()) image->sprite = visible ? originalArrowsSprite : hideSprite;
}

// ---- Construction

AmoebaPlayground::AmoebaPlayground() {
    // The order counts: HandleBackKey looks up the open panel here and treats the first entry
    // differently from the later ones.
    initialTutorialOrder = {"PlaygroundNewOwner", "PlaygroundEdit", "PlaygroundShop", "PlaygroundPictures",
                            "PlaygroundHomeScreen"};
    generalTutorials = {{"PlaygroundInteractable", 0},
                        {"PlaygroundBuyManyItems", 0},
                        {"PlaygroundMiniGames", 0},
                        {"PlaygroundFood", 0},
                        {"PlaygroundPoo", 0},
                        {"PlaygroundFreeCoins", 0},
                        {"PlaygroundGoodInteraction", 0},
                        {"PlaygroundFacebookToBabysit", 0},
                        {"PlaygroundCoinsMood", 0},
                        {"PlaygroundGIFRecordingReminder", 1}};
}

// A copy (from the template) takes the scene values and launch fields; run-time state starts anew.
AmoebaPlayground::AmoebaPlayground(const AmoebaPlayground& other)
    : PlaygroundScreenBase(other),
      TouchHandler::Listener(other),
      AmoebaPlaygroundLink(other),
      EnclosureChangeListener(other),
      expandCollapseButtons(other.expandCollapseButtons),
      transparentSprite(other.transparentSprite),
      amoebaPrefab(other.amoebaPrefab),
      followingPopupPrefab(other.followingPopupPrefab),
      amoebaInfoPopupPrefab(other.amoebaInfoPopupPrefab),
      playgroundCanvas(other.playgroundCanvas),
      captureCanvas(other.captureCanvas),
      editModeCanvas(other.editModeCanvas),
      settlePlacementCanvas(other.settlePlacementCanvas),
      tutorialsContainer(other.tutorialsContainer),
      sidebarButtonsCollapser(other.sidebarButtonsCollapser),
      editButton(other.editButton),
      storeButton(other.storeButton),
      socialButton(other.socialButton),
      homeButton(other.homeButton),
      animatedGIFPanel(other.animatedGIFPanel),
      gameStateInfoPanel(other.gameStateInfoPanel),
      closePopupSprite(other.closePopupSprite),
      pudginessButton(other.pudginessButton),
      hungerButton(other.hungerButton),
      maxSpheresButton(other.maxSpheresButton),
      overeatButton(other.overeatButton),
      closeButton(other.closeButton),
      doneButton(other.doneButton),
      statusHelpButton(other.statusHelpButton),
      galleryButton(other.galleryButton),
      closeCaptureButton(other.closeCaptureButton),
      loadAsFriendAmoebas(other.loadAsFriendAmoebas),
      overrideLoadAmoebaGroup(other.overrideLoadAmoebaGroup),
      loadEnclosureGUID(other.loadEnclosureGUID),
      newEnclosureGUID(other.newEnclosureGUID),
      enclosureSKU(other.enclosureSKU),
      inheritInfo(other.inheritInfo),
      soundPlayer(other.soundPlayer),
      startUpOnFirstFrame(other.startUpOnFirstFrame),
      tapAddsFood(other.tapAddsFood),
      makeHiddenAmoeba(other.makeHiddenAmoeba),
      addAndPlaceNewPlaygroundItem(other.addAndPlaceNewPlaygroundItem),
      initialTutorialOrder(other.initialTutorialOrder),
      generalTutorials(other.generalTutorials),
      generalTutorialDelays(other.generalTutorialDelays),
      minTimeBetweenTutorials(other.minTimeBetweenTutorials) {}

AmoebaPlayground::~AmoebaPlayground() = default;

// ---- Properties

void AmoebaPlayground::setEditMode(bool value) {
    // The search includes inactive children, and the manager may be absent; the mode still changes
    // without it.
    FlyingPlaygroundItemManager* flying = GetComponentInChildren<FlyingPlaygroundItemManager>(true);
    if (value) {
        editMode_ = true;
        if (flying) flying->SetPlacementMode();
        return;
    }
    // Runs while editMode_ is still true, so failed placements are dealt with before the
    // playground counts as being in play.
    ShowFailedPlacementsIfRequired();
    editMode_ = false;
    if (flying) flying->SetPlaygroundMode();
}

void AmoebaPlayground::setHideUIOverlays(bool value) {
    hideUIOverlays_ = value;
    setExpandCollapseTabsVisible(!value);
    setAnimatedGIFButtonVisible(!value);
    if (OnScreenNotifications* notifications = onScreenNotifications.get())
        notifications->setStopShowingNotifications(value);
}

void AmoebaPlayground::setExpandCollapseTabsVisible(bool value) {
    expandCollapseTabsVisible_ = value;
    // The tab wrappers are built on the first call and kept, since each one remembers its button's
    // original sprites. Buttons whose reference is gone get no wrapper.
    if (expandCollapseTabs.empty())
        for (const auto& ref : expandCollapseButtons)
            if (engine::ui::Button* button = ref.get())
                expandCollapseTabs.emplace_back(*button, transparentSprite);
    for (ExpandCollapseTab& tab : expandCollapseTabs) tab.SetVisible(value);
}

bool AmoebaPlayground::AnimatedGIFButtonVisible() const {
    engine::GameObject* panel = animatedGIFPanel.get();
    return panel && panel->activeSelf();
}

void AmoebaPlayground::setAnimatedGIFButtonVisible(bool value) {
    if (engine::GameObject* panel = animatedGIFPanel.get()) panel->SetActive(value);
}

// Pushes stop and every file saved from now on joins one High group; closing the group lets the
// pushes go on.
void AmoebaPlayground::setPushToServerOnUpdate(bool value) {
    // Returning on an unchanged value keeps the hooks paired: one opened group is matched by one
    // closed group. StartUp can therefore pass false at its beginning without closing a group that
    // was not opened.
    if (value == pushToServerOnUpdate_) return;
    pushToServerOnUpdate_ = value;
    if (value) {
        if (PlaygroundLinks::disableFuturePushes) PlaygroundLinks::disableFuturePushes(true);
        if (PlaygroundLinks::addAllEntriesInNewGroup)
            PlaygroundLinks::addAllEntriesInNewGroup(true, UploadPriority::High);
        return;
    }
    // Pushes are allowed again before the group is popped, the reverse of opening, where they are
    // stopped before the group is made.
    if (PlaygroundLinks::disableFuturePushes) PlaygroundLinks::disableFuturePushes(false);
    if (PlaygroundLinks::popAllEntriesGroup) PlaygroundLinks::popAllEntriesGroup(true);
}

bool AmoebaPlayground::RequiresPlacement() const {
    Enclosure* enclosure = GetEnclosure();
    return enclosure && enclosure->placement.get() && enclosure->enclosureMetaData.requiresPlacement;
}

bool AmoebaPlayground::IsInGoodDemoState() const {
    return !editMode_ && currentCanvas == Canvases::Playground && amoebasReady &&
           gameObject().activeInHierarchy() && enabled();
}

// ---- Canvases and look-ups

void AmoebaPlayground::ShowCanvas(Canvases canvas) {
    // The value of Canvases is used directly as an index into canvases, so the array filled in
    // Awake has to follow the order of the enum. An empty slot shows nothing, yet currentCanvas
    // still records the requested value, which the back key relies on.
    const int index = int(canvas);
    for (int i = 0; i < int(canvases.size()); ++i)
        if (engine::GameObject* object = canvases[size_t(i)].get()) object->SetActive(i == index);
    currentCanvas = canvas;
}

// Only marks that settling is wanted and changes the canvas. The placement round itself is begun
// by StartPlacementMode, called directly in StartUp or from Update when OnEnable has asked for
// settling.
void AmoebaPlayground::StartSettlingObjects() {
    settlePlacement = true;
    ShowCanvas(Canvases::SettlePlacement);
}

// Looked up on every call, inactive children included, so the answer stays current if the
// enclosure is replaced. It may be null, and callers have to check.
Enclosure* AmoebaPlayground::GetEnclosure() const {
    return GetComponentInChildren<Enclosure>(true);
}

EnclosureMaker* AmoebaPlayground::GetEnclosureMaker() const {
    Enclosure* enclosure = GetEnclosure();
    return enclosure ? enclosure->enclosureMaker() : nullptr;
}

PlaygroundPlacement* AmoebaPlayground::GetPlacement() const {
    Enclosure* enclosure = GetEnclosure();
    return enclosure ? enclosure->placement.get() : nullptr;
}

bool AmoebaPlayground::HasEnclosure() const {
    return GetEnclosure() != nullptr;
}

bool AmoebaPlayground::PlaygroundEnabled() const {
    return enabled() && gameObject().activeInHierarchy();
}

void AmoebaPlayground::ShowNotification(OnScreenNotifications::NotificationID id, const std::string& extra) {
    if (OnScreenNotifications* notifications = onScreenNotifications.get())
        notifications->ShowNotification(id, nullptr, extra);
}

void AmoebaPlayground::ShowNotificationAbout(OnScreenNotifications::NotificationID id,
                                             engine::Component* about, const std::string& extra) {
    if (OnScreenNotifications* notifications = onScreenNotifications.get())
        notifications->ShowNotification(id, about, extra);
}

// Returns the first layer of the block and moves the counter past it: with the counter at 10, a
// request for 3 returns 10 and leaves 13. Blocks are not handed back here, so the counter grows
// for as long as the playground lives.
int AmoebaPlayground::ReserveStencilLayerBlock(int size) {
    const int block = nextUnusedStencilLayer;
    nextUnusedStencilLayer += size;
    return block;
}

int64_t AmoebaPlayground::PlayGeneralAudio(const std::shared_ptr<engine::AudioClip>& clip, float volume,
                                           bool looping) {
    // Without a sound player the result is -1; otherwise it is the id to pass to StopGeneralAudio,
    // which a looping sound needs to be ended.
    SoundPlayer* player = soundPlayer.get();
    return player ? player->PlayAudio(clip, volume, looping) : -1;
}

void AmoebaPlayground::StopGeneralAudio(int64_t playId) {
    if (SoundPlayer* player = soundPlayer.get()) player->StopAudio(playId);
}

// Records only the wish, because the scene may still be loading or settling. Update carries it out
// after the amoebas are ready. With no hook set the flag becomes false.
void AmoebaPlayground::RemoveAllInsectsIfRequiredWhenReady() {
    removeAllInsectsWhenReady =
        EnclosureLinks::shouldDisableInsectSquashing && EnclosureLinks::shouldDisableInsectSquashing();
}

void AmoebaPlayground::RemoveAllInsects() {
    // Returns before the flag is cleared, so a removal asked for during placement stays pending
    // and Update tries it again until edit mode is over.
    if (editMode_) return;
    removeAllInsectsWhenReady = false;
    if (auto* pools = GetComponentInChildren<TransientPlaygroundItems>(true)) pools->RemoveAllInsects();
}

void AmoebaPlayground::CenterOnLastPlacedItemIfRequired() {
    if (!centerOnLastPlacedItem) return;
    // Cleared before the look-ups, which makes this a single attempt per request even if there is
    // no placement controller.
    centerOnLastPlacedItem = false;
    PlaygroundPlacement* placement = GetPlacement();
    if (!placement) return;
    // A camera that is following something is left alone. The stored position is dropped below in
    // either case, so an old placement cannot pull the camera later.
    if (placement->lastPlacedPosition && !IsFollowingAnything())
        if (TouchCamera* camera = touchCamera.get())
            camera->CenterOnWorldPosition(*placement->lastPlacedPosition, false);
    placement->lastPlacedPosition.reset();
}

void AmoebaPlayground::RepopulateGameInfoPanel() {
    if (GameInfoPanel* panel = gameStateInfoPanel.get()) panel->RepopulateUI();
}

Vector3 AmoebaPlayground::GetOffscreenImageMakerPosition() const {
    // Spreads the picture makers out by the number outstanding, away from the visible scene: with
    // none pending the place is (2000, -2000, 0), with one pending (4000, -4000, 0).
    // StartOffscreenImage raises the count after asking for the position, so the first maker gets
    // the first place.
    const float k = float(offscreenImagesRemain);
    return Vector3(2000 + 2000 * k, -2000 - 2000 * k, 0);
}

void AmoebaPlayground::AddAmoebaToData(AmoebaLifeLink& amoeba) {
    // Accepts only links that are really an AmoebaMaker, and adds each maker once; a repeated call
    // changes nothing.
    auto* maker = dynamic_cast<AmoebaMaker*>(&amoeba);
    if (!maker) return;
    for (const auto& ref : amoebas)
        if (ref.get() == maker) return;
    amoebas.emplace_back(maker);
}

void AmoebaPlayground::RemoveAmoebaFromData(AmoebaLifeLink& amoeba) {
    auto* maker = dynamic_cast<AmoebaMaker*>(&amoeba);
    // Also sweeps out references whose amoeba is already gone. If the link is not an AmoebaMaker
    // the cast gives null, and that sweep is all that happens.
    std::erase_if(amoebas,
                  [maker](const engine::Ref<AmoebaMaker>& ref) { return !ref || ref.get() == maker; });
}

// ---- Engine steps

void AmoebaPlayground::Awake() {
    ScreenBase::Awake();
    // A camera set beforehand wins, then one among the parents, then one above the main camera. It
    // can still be null after this, so later uses test it.
    if (!touchCamera) touchCamera = GetComponentInParent<TouchCamera>(true);
    if (!touchCamera)
        if (engine::Camera* main = CameraManager::main())
            touchCamera = main->GetComponentInParent<TouchCamera>(true);
    // Playground, edit mode, settling, capture: the slots must match the numeric values of
    // Canvases, since ShowCanvas and BrickDisplayModeChanged index by them.
    canvases = {playgroundCanvas, editModeCanvas, settlePlacementCanvas, captureCanvas};
    if (!soundPlayer) soundPlayer = GetComponent<SoundPlayer>();
    ConnectButtons();
    setAnimatedGIFButtonVisible(PlaygroundLinks::allowGifRecordings && PlaygroundLinks::allowGifRecordings());
}

void AmoebaPlayground::ConnectButtons() {
    // Absent buttons are skipped, so a template may leave some of them out.
    auto connect = [this](engine::ui::Button* button, void (AmoebaPlayground::*method)()) {
        if (button) button->onClick.AddListener(*this, method);
    };
    auto buttonOn = [](const engine::Ref<engine::ui::RectTransform>& rect) -> engine::ui::Button* {
        return rect ? rect->GetComponent<engine::ui::Button>() : nullptr;
    };
    connect(buttonOn(editButton), &AmoebaPlayground::OnEditButtonPressed);
    connect(buttonOn(storeButton), &AmoebaPlayground::OnStoreButtonPressed);
    connect(buttonOn(socialButton), &AmoebaPlayground::OnSocialButtonPressed);
    connect(buttonOn(homeButton), &AmoebaPlayground::OnCloseButtonPressed);
    connect(closeButton.get(), &AmoebaPlayground::OnCloseButtonPressed);
    // Done and Edit share one handler, which picks its action from editMode_: it enters placement
    // when in play and begins settling when already editing.
    connect(doneButton.get(), &AmoebaPlayground::OnEditButtonPressed);
    connect(statusHelpButton.get(), &AmoebaPlayground::OnStatusHelpButtonPressed);
    connect(galleryButton.get(), &AmoebaPlayground::OnGalleryButtonPressed);
    connect(closeCaptureButton.get(), &AmoebaPlayground::OnCloseCaptureButtonPressed);
    connect(pudginessButton.get(), &AmoebaPlayground::OnPudginessButtonPressed);
    connect(hungerButton.get(), &AmoebaPlayground::OnHungerButtonPressed);
    connect(overeatButton.get(), &AmoebaPlayground::OnOvereatButtonPressed);
}

void AmoebaPlayground::Start() {
    ScreenBase::Start();
    // This popup lasts until the next Update, which destroys it before its early returns, so it
    // goes away on a preloading copy too.
    followingPopupPreloader = CreateFollowingPopup("Preload", engine::Color(1, 1, 1, 1), false);
    // In both cases StartUp is left to be called from elsewhere, and until then Update stops at
    // its startedUp check.
    if (isPreloading || !startUpOnFirstFrame) return;
    StartUp();
}

// The order matters: the enclosure comes first, then the amoebas, then what reads the list of
// amoebas, and last the settling round, which pairs amoebas with start positions. startedUp is set
// at the top, which lets OnEnable and Update begin their work.
void AmoebaPlayground::StartUp() {
    startedUp = true;
    setPushToServerOnUpdate(false);
    if (TouchCamera* camera = touchCamera.get()) camera->ResetPosition();

    // The enclosure: the one asked for, else the first to display, else a new one.
    if (inheritInfo.empty() && loadEnclosureGUID.IsEmpty() && !createRandom) {
        const engine::Guid first = PlaygroundLinks::firstEnclosureToDisplay
                                       ? PlaygroundLinks::firstEnclosureToDisplay()
                                       : engine::Guid();
        // The proposed GUID is used only if its record exists. A first run, with no GUID or no
        // stored file, falls through to making a new enclosure.
        if (!first.IsEmpty() && AmoebaFile::EnclosureInfoExists(first))
            loadEnclosureGUID = first;
        else
            createRandom = true;
    }
    Enclosure* enclosure = GetEnclosure();
    if (!enclosure) engine::Log::Error("The playground has no enclosure.");
    if (enclosure && !loadEnclosureGUID.IsEmpty()) {
        enclosure->LoadEnclosureFromDisk(loadEnclosureGUID);
        // A record that cannot be read, or that yields no model or placement controller, counts as
        // missing: a new enclosure is made (the storage layer keeps the unreadable file aside).
        if (enclosure->enclosureMetaData.enclosureGUID() != loadEnclosureGUID ||
            !enclosure->enclosureObject || !enclosure->placement) {
            engine::Log::Error("Could not load enclosure " + loadEnclosureGUID.ToString() +
                               "; a new enclosure is made instead.");
            // Clearing the GUID is what sends control into the creation branch below. The metadata
            // is reset and any half-built model removed at once, so CreateInitialEnclosure does
            // not start on leftovers of the failed load.
            loadEnclosureGUID = engine::Guid();
            createRandom = true;
            enclosure->enclosureMetaData = Enclosure::EnclosureMetaData();
            if (engine::GameObject* model = enclosure->enclosureObject.get())
                engine::DestroyImmediate(*model);
            enclosure->enclosureObject = nullptr;
        } else if (!loadAsFriendAmoebas &&
                   enclosure->enclosureMetaData.lastActiveDateWhenLoaded < engine::DateTime::Today()) {
            // Scored on the first opening of the day: an enclosure last active yesterday evening
            // counts, one already active today does not. A friend's enclosure and a newly made one
            // do not score.
            if (PlaygroundLinks::addScore) PlaygroundLinks::addScore("dailyenclosure", 1.0);
        }
    }
    if (enclosure && loadEnclosureGUID.IsEmpty()) {
        // Opened before anything is created, so the files of the new enclosure and its amoebas go
        // into one upload group. Update closes it on the first frame in which the amoebas are
        // ready.
        setPushToServerOnUpdate(true);
        std::string sku = enclosureSKU;
        if (sku.empty())
            if (EnclosureManager* manager = EnclosureManager::Manager())
                sku = manager->GetFirstEnclosureSKU();
        enclosure->CreateInitialEnclosure(sku, newEnclosureGUID);
    }
    // Read after loading or creating, because the GUID asked for may have been given up in
    // between.
    if (enclosure) enclosureGUID = enclosure->enclosureMetaData.enclosureGUID();

    CreateAmoebas();
    BeginDailyEvents();
    if (GameInfoPanel* panel = gameStateInfoPanel.get()) panel->SetAmoebas(LiveAmoebas());
    CreateAmoebaInfoPopup();
    // Touches on the background reach this object as a listener; an enclosure without a background
    // or touch handler gives none.
    if (enclosure)
        if (engine::GameObject* background = enclosure->GetBackground())
            if (auto* handler = background->GetComponent<TouchHandler>()) handler->AddListener(*this);
    if (auto* pools = GetComponentInChildren<TransientPlaygroundItems>(true))
        pools->PopulateFromPlaygroundAfterLoading();
    for (AmoebaMaker* amoeba : LiveAmoebas())
        if (auto* monitor = amoeba->GetComponentInChildren<AmoebaMonitor>(true))
            monitor->UpdateAfterLoading();
    ShowCanvas(Canvases::Playground);
    if (PlaygroundPlacement* placement = GetPlacement()) placement->SetupForPlayground();
    // Replaces the playground canvas shown just above. StartPlacementMode further down turns edit
    // mode on in the same call, so Update does not begin a second round for the flag set here.
    StartSettlingObjects();

    PrepareInitialTutorial();
    TutorialManager* tutorials = TutorialManager::Manager();
    const bool gifAllowed = PlaygroundLinks::allowGifRecordings && PlaygroundLinks::allowGifRecordings();
    gifRecordingTutorialWhenReady =
        gifAllowed && tutorials && !tutorials->IsComplete("PlaygroundGIFRecording");
    alienTutorialWhenReady = tutorials && !tutorials->IsComplete("PlaygroundAlien");
    wonMicrobesTutorialWhenReady = tutorials && tutorials->RequiresDisplay("PlaygroundWonMicrobes");
    if (tutorials) tutorials->SetLastTutorialTimeToCurrent();
    PrepareGeneralTutorials();

    StartPlacementMode(settlePlacementMaxDuration);
    // OnEnable starts the same routine, hence the check that keeps two from running at once.
    if (!pointsRoutine.IsRunning()) StartPointsRoutine();
    if (PlaygroundLinks::scheduleAllNotifications) PlaygroundLinks::scheduleAllNotifications(enclosureGUID);
    if (PlaygroundLinks::addDisplayModeListener && displayModeListener_ < 0) {
        // The listener holds a reference that becomes null when the playground is destroyed, so a
        // late call does nothing. A negative id means that no listener is registered.
        engine::Ref<AmoebaPlayground> self(this);
        displayModeListener_ = PlaygroundLinks::addDisplayModeListener([self](bool on) {
            if (AmoebaPlayground* playground = self.get()) playground->BrickDisplayModeChanged(on);
        });
    }
    // Applies the present mode at once instead of waiting for the listener to report a change.
    BrickDisplayModeChanged(InStoreDisplayGate::InDisplayMode());
    AdjustForBannerAds(true);
}

void AmoebaPlayground::Update() {
    ScreenBase::Update();
    if (InfoPopupPanel* preloader = followingPopupPreloader.get()) engine::Destroy(preloader->gameObject());
    followingPopupPreloader = nullptr;
    if (isPreloading || !startedUp) return;
    if (loadAsFriendAmoebas) TryRegisterBabysit();
    // The camera trails the followed object only in play; during placement the player moves the
    // view.
    if (engine::Transform* follow = followTransform.get(); follow && !pauseFollowTransform && !editMode_)
        if (TouchCamera* camera = touchCamera.get()) camera->CenterOnWorldPosition(follow->position(), true);
    // EndEditMode runs near the end of Update and sets this flag, so the amoebas stay paused until
    // the following frame, after they have been moved to their start positions.
    if (unpauseAmoebasOnUpdate) {
        unpauseAmoebasOnUpdate = false;
        for (AmoebaMaker* amoeba : LiveAmoebas())
            if (AmoebaController* controller = amoeba->amoebaController()) controller->paused = false;
    }
    // Comes before the readiness check, so that lost or overdue pictures are still written off
    // while an amoeba is not ready.
    CheckPendingImages();
    // Once true this stays true here; amoebas added later do not bring the wait back. A playground
    // with no amoebas is ready at once. Until then the back key, tutorials, end of settling and
    // upload below are all held off.
    if (!amoebasReady) {
        for (AmoebaMaker* amoeba : LiveAmoebas())
            if (!amoeba->ReadyToDisplay()) return;
        amoebasReady = true;
    }
    // Picks up the request that OnEnable makes through StartSettlingObjects. The test of editMode_
    // prevents restarting a round that is under way.
    if (settlePlacement && !editMode_ && gameObject().activeInHierarchy())
        StartPlacementMode(settlePlacementMaxDuration);
    HandleBackKey();
    if (!editMode_) {
        CheckReachedNewLevel();
        ShowRequiredTutorials();
    }
    if (removeAllInsectsWhenReady) RemoveAllInsects();
    EndEditModeIfPossible();
    if (pushToServerOnUpdate_) {
        // The group must be closed first, since closing it is what allows pushes again; the push
        // then sends what was gathered.
        setPushToServerOnUpdate(false);
        if (PlaygroundLinks::pushToServer) PlaygroundLinks::pushToServer(UploadPriority::High);
    }
}

void AmoebaPlayground::HandleBackKey() {
    if (!ScreenManager::BackPressed(this) || !IsTopmostScreen()) return;
    switch (currentCanvas) {
        case Canvases::Playground: {
            // One press undoes one thing, the most temporary first: the legend popup, then
            // following, then the tutorial panel, and last the playground itself.
            if (DestroyStatusLegendPopupPanel()) return;
            if (IsFollowingAnything()) {
                EndFollowingEverything();
                return;
            }
            TutorialPopupPanel* panel = currentTutorialPanel.get();
            if (!panel) {
                OnCloseButtonPressed();
                return;
            }
            // A press during the panel's animation is dropped, so a step is not handled twice.
            if (panel->IsAnimating()) return;
            const auto step =
                std::find(initialTutorialOrder.begin(), initialTutorialOrder.end(), panel->tutorialEntry);
            // For example PlaygroundNewOwner, the first entry, closes the playground;
            // PlaygroundShop, the third, goes to ShowInitialTutorialStep; PlaygroundFood is not in
            // the list and goes to HandleTutorialPanel.
            if (step == initialTutorialOrder.begin())
                OnCloseButtonPressed();
            else if (step != initialTutorialOrder.end())
                ShowInitialTutorialStep(false);
            else
                HandleTutorialPanel(*panel, false);
            return;
        }
        case Canvases::EditMode: {
            PlaygroundPlacement* placement = GetPlacement();
            // The placement controller gets the press first, and edit mode begins to end only if
            // it has no use for it.
            if (!placement || !placement->HandleBack()) OnEditButtonPressed();
            return;
        }
        case Canvases::Capture:
            ShowCanvas(Canvases::Playground);
            return;
        // While settling, and while the exit waits for its pictures, the back key does nothing.
        default:
            return;
    }
}

// ---- Edit mode

void AmoebaPlayground::StartPlacementMode(float maxSettleDuration) {
    // The sign of the argument picks the kind of round: zero or more is a timed settling round
    // with the player's controls away, and a negative value, as OnEditButtonPressed passes, is
    // editing by the player with no limit.
    ShowCanvas(maxSettleDuration >= 0 ? Canvases::SettlePlacement : Canvases::EditMode);
    setEditMode(true);
    if (auto* touch = GetComponentInChildren<AmoebaTouch>(true)) touch->setEnabled(false);
    PlaygroundPlacement* placement = GetPlacement();
    const std::vector<PlaygroundItem*> positions =
        placement ? placement->GetStartPositions() : std::vector<PlaygroundItem*>();
    const std::vector<AmoebaMaker*> live = LiveAmoebas();
    // Amoebas and start positions are paired by index. With three amoebas and two positions the
    // third is paused and straightened like the others but gets no bed.
    for (size_t i = 0; i < live.size(); ++i) {
        AmoebaMaker* amoeba = live[i];
        if (BehaviorManager* behaviors = amoeba->behaviorManager())
            behaviors->EndActiveAndSelfEndedBehaviors();
        if (AmoebaController* controller = amoeba->amoebaController()) controller->paused = true;
        amoeba->straightenAppendages = true;
        if (i < positions.size())
            if (auto* bed = dynamic_cast<BedItem*>(positions[i])) {
                // The bed is brought to the amoeba, not the amoeba to the bed, so it starts the
                // round where the amoeba already is.
                const Vector3 center = amoeba->GetAmoebaWorldCenterPosition(true);
                if (PlaygroundItemContainer* container = bed->container.get())
                    container->transform().setPosition(center);
                // Set after the container, so the bed itself ends on the amoeba's centre whatever
                // moving the container did to it. EndEditMode later clears the link made on the
                // next line.
                bed->transform().setPosition(center);
                bed->amoeba = amoeba;
            }
    }
    // Called after the beds have been moved, so placement starts from their new positions.
    if (placement) placement->SetupForPlacement(maxSettleDuration);
    CenterOnLastPlacedItemIfRequired();
}

void AmoebaPlayground::EndEditModeIfPossible() {
    PlaygroundPlacement* placement = GetPlacement();
    // Without a placement controller there is nothing to settle: play starts at once.
    const bool finished = placement ? placement->HasFinishedSettlingPlacement() : editMode_;
    // Pictures still being made also keep edit mode on. CheckPendingImages gives up on overdue
    // ones, which bounds this wait.
    if (offscreenImagesRemain >= 1 || !finished) return;
    if (engine::GameObject* panel = initialLoadingPanel.get()) engine::Destroy(*panel);
    initialLoadingPanel = nullptr;
    EndEditMode();
}

void AmoebaPlayground::EndEditMode() {
    ShowCanvas(Canvases::Playground);
    settlePlacement = false;
    setEditMode(false);
    if (auto* touch = GetComponentInChildren<AmoebaTouch>(true)) touch->setEnabled(true);
    Enclosure* enclosure = GetEnclosure();
    if (enclosure) {
        // Cleared before SaveEnclosure below, so the saved record no longer asks for a settling
        // round and RequiresPlacement turns false.
        enclosure->enclosureMetaData.requiresPlacement = false;
        enclosure->RemoveAllNonContainedPlaygroundItems(false);
    }
    PlaygroundPlacement* placement = GetPlacement();
    if (placement) placement->SetupForPlayground();
    if (enclosure) enclosure->SaveEnclosure(true, UploadPriority::Low);
    unpauseAmoebasOnUpdate = true;
    const std::vector<PlaygroundItem*> positions =
        placement ? placement->GetStartPositions() : std::vector<PlaygroundItem*>();
    const std::vector<AmoebaMaker*> live = LiveAmoebas();
    for (size_t i = 0; i < live.size(); ++i) {
        AmoebaMaker* amoeba = live[i];
        // Uses the same pairing by index as StartPlacementMode, now in the other direction: the
        // amoeba moves to where its item has settled. Amoebas without a position stay where they
        // are.
        if (i < positions.size())
            amoeba->CenterAmoebaAtWorldPosition(positions[i]->transform().position(), false, true);
        if (enclosure) amoeba->transform().SetParent(&enclosure->transform(), true);
        amoeba->straightenAppendages = true;
        if (i < positions.size())
            if (auto* bed = dynamic_cast<BedItem*>(positions[i])) bed->amoeba = nullptr;
    }
}

void AmoebaPlayground::OnEditButtonPressed() {
    if (editMode_) {
        // Only begins the settling. Edit mode lasts until a later Update finds it finished and
        // calls EndEditMode.
        if (PlaygroundPlacement* placement = GetPlacement()) placement->BeginSettlingPlacement(true, -1);
        return;
    }
    StartPlacementMode(-1);
}

// ---- Closing and the exit

void AmoebaPlayground::OnCloseButtonPressed() {
    // In edit mode closing means leaving edit mode, so the player needs a second press to leave
    // the playground. Presses during settling are ignored.
    if (editMode_) {
        PlaygroundPlacement* placement = GetPlacement();
        if (placement && placement->IsSettling()) return;
        OnEditButtonPressed();
        return;
    }
    // Takes the playground's buttons away while the snapshots are made, and makes HandleBackKey
    // ignore further presses.
    ShowCanvas(Canvases::SettlePlacement);
    StopPointsRoutine();
    exitPlaygroundWhenOffscreenImagesCompleted = true;
    CreateAmoebaSnapshots();
    // Needed for the case in which no picture is outstanding: no completion would then come to
    // trigger the exit. Otherwise this returns and the last completion exits.
    ExitToHomeWhenReady();
}

void AmoebaPlayground::ExitToHomeWhenReady() {
    if (!exitPlaygroundWhenOffscreenImagesCompleted || offscreenImagesRemain >= 1) return;
    // Cleared first, so the exit happens once although several callers reach this method.
    exitPlaygroundWhenOffscreenImagesCompleted = false;
    if (Enclosure* enclosure = GetEnclosure()) enclosure->SaveEnclosure(true, UploadPriority::Low);
    if (auto* home = CreateActiveScreen<AmoebaHomeScreen>(true))
        home->ShowPanel(AmoebaHomeScreen::Panels(showPanelWhenExitingToHomeScreen), true);
    engine::Destroy(gameObject());
}

// Reached from a maker's callback or from CheckPendingImages. At zero the waiting clock is put
// back to -1, meaning nothing is awaited, and an exit in progress goes on from here.
void AmoebaPlayground::OffscreenImageCompleted() {
    offscreenImagesRemain = std::max(0, offscreenImagesRemain - 1);
    if (offscreenImagesRemain == 0) pendingImagesSince_ = -1;
    ExitToHomeWhenReady();
}

// A maker that is gone without reporting counts as done; after the give-up time (unscaled) the
// rest are given up, so neither the first settling nor the exit waits forever.
void AmoebaPlayground::CheckPendingImages() {
    if (pendingImages_.empty()) return;
    // The list is taken out and refilled with the pictures still awaited. Entries already reported
    // are simply dropped, as their callback has lowered the count.
    std::vector<PendingImage> pending;
    pending.swap(pendingImages_);
    const bool giveUp = pendingImagesSince_ >= 0 && engine::Time::unscaledTime() - pendingImagesSince_ >=
                                                        static_cast<double>(offscreenImageGiveUpSeconds);
    int finished = 0;
    for (PendingImage& image : pending) {
        if (*image.done) continue;
        if (!image.maker || giveUp) {
            *image.done = true;
            // With done set, a callback arriving late returns at its first test and does not lower
            // the count a second time.
            ++finished;
            continue;
        }
        pendingImages_.push_back(std::move(image));
    }
    if (giveUp && finished > 0)
        engine::Log::Warning("Gave up waiting for " + std::to_string(finished) + " amoeba pictures.");
    // Completions are reported after the loop because the last of them may save and leave the
    // playground, which must not happen halfway through the list.
    for (int i = 0; i < finished; ++i) OffscreenImageCompleted();
}

void AmoebaPlayground::StartOffscreenImage(int kind, AmoebaMaker& amoeba) {
    if (!PlaygroundLinks::makeOffscreenImage) return;
    // The flag is shared by the callback and the pending entry, so whichever finishes the picture
    // first is the one that counts it. The callback holds a reference to the playground and not a
    // plain pointer, since it may come after the playground is gone.
    auto done = std::make_shared<bool>(false);
    engine::Ref<AmoebaPlayground> self(this);
    engine::Ref<engine::Component> maker = PlaygroundLinks::makeOffscreenImage(
        PlaygroundLinks::OffscreenImage(kind), amoeba, GetOffscreenImageMakerPosition(), [self, done] {
            if (*done) return;
            *done = true;
            if (AmoebaPlayground* playground = self.get()) playground->OffscreenImageCompleted();
        });
    if (*done) return;  // saved at once
    // No maker means no picture will come, so nothing is added to the count and the wait is not
    // lengthened.
    if (!maker) {
        *done = true;
        return;
    }
    // The clock starts with the first picture of a batch and is shared by the rest: if one starts
    // at 100 seconds and another at 105, both are measured from 100.
    if (offscreenImagesRemain == 0) pendingImagesSince_ = engine::Time::unscaledTime();
    ++offscreenImagesRemain;
    pendingImages_.push_back({maker, done});
}

// ---- Display mode, banners, screens

void AmoebaPlayground::BrickDisplayModeChanged(bool on) {
    for (size_t i = 0; i < canvases.size(); ++i) {
        if (i == size_t(Canvases::SettlePlacement)) continue;
        // Switches the Canvas component and not the object, so it does not disturb which canvas
        // ShowCanvas has made active. The settling canvas keeps drawing in display mode.
        if (engine::GameObject* object = canvases[i].get())
            if (auto* canvas = object->GetComponent<engine::ui::Canvas>()) canvas->setEnabled(!on);
    }
}

void AmoebaPlayground::AdjustedForBannerAds(float height) {
    EnclosureMaker* maker = GetEnclosureMaker();
    // The limit is the smallest positive float, so only an equal height counts as unchanged. A
    // repeated report then leaves open popups alone. Without an enclosure maker the height is not
    // recorded, so the same height can still be applied later.
    if (!maker || std::fabs(height - adjustedForBannerAdsHeight) < std::numeric_limits<float>::denorm_min())
        return;
    adjustedForBannerAdsHeight = height;
    TouchCamera* camera = touchCamera.get();
    // The banner's screen height is converted at the camera's largest view size. With no banner or
    // no camera the extra space on top goes back to zero.
    maker->setExpandTop(height > 0 && camera ? camera->ScreenToWorldHeight(height, camera->cameraMaxOrthoSize)
                                             : 0.0f);
    DestroyStatusLegendPopupPanel();
    if (TutorialPopupPanel* panel = currentTutorialPanel.get()) panel->DismissPopup();
    const float screenHeight = float(engine::Screen::height());
    if (OnScreenNotifications* notifications = onScreenNotifications.get(); notifications && screenHeight > 0)
        notifications->ScaleNotifications((screenHeight - height) / screenHeight);
}

void AmoebaPlayground::OnStoreButtonPressed() {
    if (PlaygroundLinks::openStore) PlaygroundLinks::openStore(*this, "");
}

void AmoebaPlayground::OnGalleryButtonPressed() {
    if (PlaygroundLinks::openMediaViewer) PlaygroundLinks::openMediaViewer(*this);
}

void AmoebaPlayground::EnteringScreen(bool wasActive) {
    ScreenBase::EnteringScreen(wasActive);
    // What follows is for a real arrival; a screen that was already active keeps its time scale
    // and its items are not told again.
    if (wasActive) return;
    engine::Time::setTimeScale(1.0f);
    RemoveAllInsectsIfRequiredWhenReady();
    if (Enclosure* enclosure = GetEnclosure())
        for (PlaygroundItem* item : enclosure->GetAllItemsInEnclosure()) item->EnteringPlayground();
}

void AmoebaPlayground::LeavingScreen(bool inactivating, bool deleting) {
    ScreenBase::LeavingScreen(inactivating, deleting);
    // Done on every leave, so a touch begun here does not carry on under another screen.
    if (auto* touch = GetComponentInChildren<AmoebaTouch>(true)) touch->CancelAllTouches();
    // The items hear of it only when the screen goes inactive and will remain, the counterpart of
    // EnteringPlayground above. On deletion they are not told.
    if (!inactivating || deleting) return;
    if (Enclosure* enclosure = GetEnclosure())
        for (PlaygroundItem* item : enclosure->GetAllItemsInEnclosure()) item->LeavingPlayground();
}

void AmoebaPlayground::OnEnable() {
    // The first enabling can come before StartUp, when there is no enclosure to settle and no
    // points to count.
    if (!startedUp) return;
    if (RequiresPlacement())
        StartSettlingObjects();
    else
        centerOnLastPlacedItem = false;
    if (!pointsRoutine.IsRunning()) StartPointsRoutine();
}

void AmoebaPlayground::OnDisable() {
    // Points stop while the playground is disabled; OnEnable starts the routine again.
    StopPointsRoutine();
}

void AmoebaPlayground::OnDestroy() {
    // A playground closed before its first ready frame still closes the upload group, so that
    // pushes go on.
    if (pushToServerOnUpdate_) setPushToServerOnUpdate(false);
    StopListeningToEnclosure();
    ScreenBase::OnDestroy();
    if (engine::GameObject* panel = initialLoadingPanel.get()) engine::Destroy(*panel);
    initialLoadingPanel = nullptr;
    if (displayModeListener_ >= 0 && PlaygroundLinks::removeDisplayModeListener)
        PlaygroundLinks::removeDisplayModeListener(displayModeListener_);
    displayModeListener_ = -1;
}
