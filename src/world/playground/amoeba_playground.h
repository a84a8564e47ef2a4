#pragma once
// The playground screen and the root controller of its scene: one enclosure with at most three
// amoebas and the items placed in it. Start-up (first frame) loads or creates the enclosure,
// creates the amoebas and settles the items; the per-frame step waits for every amoeba to be
// built, then runs the back key, the hints and the end of settling. Play mode and edit mode
// switch through StartPlacementMode / EndEditMode. The class is spread over these files:
//   amoeba_playground.cpp            start-up, frame step, modes, canvases, exit, upload group
//   amoeba_playground_amoebas.cpp    its amoebas: creation, beds, new items, pictures, names,
//                                    babysitting
//   amoeba_playground_hatching.cpp   the hidden amoeba an egg hatches
//   amoeba_playground_tutorials.cpp  the hints and their scheduler
//   amoeba_playground_touch.cpp      touches, following, status legend, points, tuning buttons
//   amoeba_playground_queries.cpp    what its amoebas ask of it: the temporary items, the
//                                    enclosure's items, size and item notices
//   amoeba_playground_events.cpp     the daily event scheduler's new items and hints
// The scene template is in playground_scene_template.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/records/amoeba_group_values.h"
#include "base/records/genetics_values.h"
#include "base/records/traits_values.h"
#include "base/records/upload_priority.h"
#include "base/shell/input/touch_handler.h"
#include "base/shell/managers/sound_player.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "base/shell/screens/playground_screen_base.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "world/amoeba/body/place_links.h"
#include "world/amoeba/life/scene/amoeba_playground_link.h"

class AmoebaInfoPopupPanel;
class AmoebaMaker;
class BedItem;
class Enclosure;
class EnclosureMaker;
class GameInfoPanel;
class InfoPopupPanel;
class PanelCollapser;
class PlaygroundItem;
class PlaygroundItemContainer;
class PlaygroundPlacement;
class SingleOwnedItemInstance;
class TouchCamera;
class TransientPlaygroundItems;
class TutorialPopupPanel;
struct BackendEventResponse;
namespace engine {
class GameObject;
}

class AmoebaPlayground : public PlaygroundScreenBase,
                         public TouchHandler::Listener,
                         public AmoebaPlaygroundLink,
                         public EnclosureChangeListener {
public:
    static constexpr const char* TemplateName = "AmoebaPlayground";

    enum class Canvases { Playground = 0, EditMode = 1, SettlePlacement = 2, Capture = 3, NumCanvases = 4 };
    // The panel the home screen opens after the exit, in the home screen's numbering (0: none).
    using HomePanel = int;
    static constexpr HomePanel homePanelNone = 0;

    struct AmoebaInheritInfo {
        GeneticsValues amoebaGenetics;
        TraitsValues amoebaTraits;
        AmoebaInheritInfo(const GeneticsValues& genetics, const TraitsValues& traits)
            : amoebaGenetics(genetics), amoebaTraits(traits) {}
    };
    struct GeneralTutorialInfo {
        std::string tutorialId;
        int uniqueDay = 0;
    };
    // One expand/collapse tab whose look can be blanked; the button stays where it is.
    struct ExpandCollapseTab {
        std::shared_ptr<engine::Sprite> originalBackgroundSprite;
        engine::Ref<engine::ui::Button> tabButton;
        std::shared_ptr<engine::Sprite> originalArrowsSprite;
        engine::Ref<engine::ui::Image> backgroundImage;
        engine::Ref<engine::ui::Image> arrowsImage;
        std::shared_ptr<engine::Sprite> hideSprite;
        ExpandCollapseTab(engine::ui::Button& button, std::shared_ptr<engine::Sprite> hide);
        void SetVisible(bool visible);
    };

    static constexpr int maxNumberOfAmoebas = 3;
    static constexpr float settlePlacementMaxDuration = 1.0f;
    // A picture maker that has not reported after this long (unscaled seconds) is given up.
    static constexpr float offscreenImageGiveUpSeconds = 10.0f;
    // Babysitting: wait after an error reply before sending again; no reply in this long is an error.
    static constexpr float babysitRetryDelay = 10.0f;
    static constexpr float babysitReplyTimeout = 60.0f;
    // Hints.
    static constexpr int numPooForTutorial = 6;
    static constexpr float hungerThresholdForTutorial = 0.4f;
    // Following popup, legend and points.
    static constexpr float followingPanelHeightFrac = 0.06f;
    static constexpr float followingPanelIconTextSpacingFrac = 0.02f;
    static constexpr float statusLegendHorzPadFrac = 0.02f;
    static constexpr float accumulatePointsLastTouchDuration = 30.0f;
    static constexpr float calculateAccumulatedPointsDuration = 5.0f;

    AmoebaPlayground();
    AmoebaPlayground(const AmoebaPlayground& other);
    ~AmoebaPlayground() override;

    // ---- Scene values (set by the template)
    std::vector<engine::Ref<engine::ui::Button>> expandCollapseButtons;
    std::shared_ptr<engine::Sprite> transparentSprite;
    std::string amoebaPrefab;           // template name of one amoeba
    std::string followingPopupPrefab;   // template name of the following popup (an InfoPopupPanel)
    std::string amoebaInfoPopupPrefab;  // template name of the popup of a tapped amoeba
    engine::Ref<engine::GameObject> playgroundCanvas, captureCanvas, editModeCanvas, settlePlacementCanvas;
    engine::Ref<engine::Transform> tutorialsContainer;
    engine::Ref<PanelCollapser> sidebarButtonsCollapser;
    engine::Ref<engine::ui::RectTransform> editButton, storeButton, socialButton, homeButton;
    engine::Ref<engine::GameObject> animatedGIFPanel;
    engine::Ref<GameInfoPanel> gameStateInfoPanel;
    std::shared_ptr<engine::Sprite> closePopupSprite;
    engine::Ref<engine::ui::Button> pudginessButton, hungerButton, maxSpheresButton, overeatButton;
    // The buttons the screen answers (wired when it wakes): close (home), done (edit canvas),
    // status help, gallery and the capture canvas's close.
    engine::Ref<engine::ui::Button> closeButton, doneButton, statusHelpButton, galleryButton,
        closeCaptureButton;

    // ---- Launch fields (set before the first frame)
    bool loadAsFriendAmoebas = false;
    std::optional<AmoebaGroupValues> overrideLoadAmoebaGroup;
    engine::Guid loadEnclosureGUID;
    engine::Guid newEnclosureGUID;
    std::string enclosureSKU;
    std::vector<AmoebaInheritInfo> inheritInfo;

    // ---- Run-time state
    engine::Guid enclosureGUID;
    bool centerOnLastPlacedItem = false;
    // The alien ship visiting now, set by the ship itself (a wildlife item).
    engine::Ref<engine::Component> alienShip;
    engine::Ref<SoundPlayer> soundPlayer;
    engine::Ref<TouchCamera> touchCamera;
    bool createRandom = false;
    bool unpauseAmoebasOnUpdate = false;
    int offscreenImagesRemain = 0;
    bool exitPlaygroundWhenOffscreenImagesCompleted = false;
    HomePanel showPanelWhenExitingToHomeScreen = homePanelNone;
    bool settlePlacement = false;
    int nextUnusedStencilLayer = 0;
    std::vector<engine::Ref<AmoebaMaker>> amoebas;
    Canvases currentCanvas = Canvases::Playground;
    std::array<engine::Ref<engine::GameObject>, 4> canvases;
    bool amoebasReady = false;
    bool removeAllInsectsWhenReady = false;
    std::vector<ExpandCollapseTab> expandCollapseTabs;
    float adjustedForBannerAdsHeight = -1.0f;
    engine::Ref<InfoPopupPanel> followingPopupPreloader;
    // The screen made from its template starts up in its first frame; a bare component added by a
    // scene of items (tests, examples) stays a plain holder of its fields and hooks.
    bool startUpOnFirstFrame = false;
    // A single tap on the enclosure's background puts a food pellet at the tapped point.
    bool tapAddsFood = false;
    // Set when start-up has run (not for a preloading copy).
    bool startedUp = false;

    // ---- Amoebas: hatching and babysitting
    engine::Ref<AmoebaMaker> amoebaForHatching;
    bool showRegisterBabysitFailureWhenReady = false;
    bool showRegisterBabysitSuccessfulWhenReady = false;
    bool hasToldRegisterBabysitFailure = false;
    bool tryingRegisterBabysit = false;
    bool hasRegisteredBabysit = false;
    std::string babysitMessage;
    // Unscaled time (engine::Time::unscaledTime) before which no new registration is sent, and by
    // which the one on its way counts as failed.
    double babysitNextTryTime = 0;
    double babysitReplyDeadline = 0;
    int babysitRequestNumber = 0;
    // A scene without an inventory or amoeba template (item tests, examples) may make the hidden
    // amoeba and new items itself.
    std::function<AmoebaMaker*(engine::Vector3)> makeHiddenAmoeba;
    std::function<PlaygroundItemContainer*(std::string_view, engine::Vector3)> addAndPlaceNewPlaygroundItem;

    // ---- Tutorials
    engine::Ref<TutorialPopupPanel> currentTutorialPanel;
    std::vector<std::string> initialTutorialOrder;
    bool initialTutorialWhenReady = false;
    std::vector<GeneralTutorialInfo> generalTutorials;
    std::array<float, 4> generalTutorialDelays{0, 20, 45, 55};
    float minTimeBetweenTutorials = 5;
    engine::DateTime nextGeneralTutorialTime = engine::DateTime::MinValue();
    int numberOfGeneralTutorialsShown = 0;
    std::vector<std::string> tutorialSKUs;
    bool gifRecordingTutorialWhenReady = false, insectSwarmTutorialWhenReady = false,
         alienTutorialWhenReady = false, alienGiftTutorialWhenReady = false,
         strayHummingBirdTutorialWhenReady = false, strayBloppoBirdTutorialWhenReady = false,
         butterflyTutorialWhenReady = false, habibaSnailTutorialWhenReady = false,
         miniSnailTutorialWhenReady = false, zorksTutorialWhenReady = false, giftBoxTutorialWhenReady = false,
         noRoomForGiftTutorialWhenReady = false, failedPlacementsTutorialWhenReady = false,
         newLevelTutorialWhenReady = false, buyMoreAmoebasTutorialWhenReady = false,
         wonMicrobesTutorialWhenReady = false;

    // ---- Following, legend, points
    engine::Ref<InfoPopupPanel> followingPopup;
    engine::Ref<engine::Transform> followTransform;
    bool pauseFollowTransform = false;
    engine::Ref<TutorialPopupPanel> statusLegendPanel;
    engine::RoutineHandle pointsRoutine;
    // The popup of a tapped amoeba, made once at start-up and reused.
    engine::Ref<AmoebaInfoPopupPanel> amoebaInfoPopup;

    // ---- Properties
    bool IsInPlaygroundMode() const { return !editMode_; }
    bool IsInEditMode() const { return editMode_; }
    bool editMode() const { return editMode_; }
    void setEditMode(bool value);
    bool HideUIOverlays() const { return hideUIOverlays_; }
    void setHideUIOverlays(bool value);
    bool ExpandCollapseTabsVisible() const { return expandCollapseTabsVisible_; }
    void setExpandCollapseTabsVisible(bool value);
    bool AnimatedGIFButtonVisible() const;
    void setAnimatedGIFButtonVisible(bool value);
    bool pushToServerOnUpdate() const { return pushToServerOnUpdate_; }
    void setPushToServerOnUpdate(bool value);
    bool RequiresPlacement() const;
    bool IsInGoodDemoState() const;

    // ---- Canvases, modes, exit
    void ShowCanvas(Canvases canvas);
    void ShowPlayground() { ShowCanvas(Canvases::Playground); }
    void StartSettlingObjects();
    void StartPlacementMode(float maxSettleDuration);
    void EndEditModeIfPossible();
    void EndEditMode();
    void OnEditButtonPressed();
    void OnCloseButtonPressed();
    void OnStoreButtonPressed();
    void OnGalleryButtonPressed();
    void OnSocialButtonPressed() { ShowCanvas(Canvases::Capture); }
    void OnCloseCaptureButtonPressed() { ShowCanvas(Canvases::Playground); }
    void ExitToHomeWhenReady();
    void OffscreenImageCompleted();
    void BrickDisplayModeChanged(bool on);
    void AdjustedForBannerAds(float height) override;
    Enclosure* GetEnclosure() const;
    EnclosureMaker* GetEnclosureMaker() const;
    PlaygroundPlacement* GetPlacement() const;
    int ReserveStencilLayerBlock(int size);
    int64_t PlayGeneralAudio(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool looping);
    void StopGeneralAudio(int64_t playId);
    void RemoveAllInsectsIfRequiredWhenReady();
    void RemoveAllInsects();
    void CenterOnLastPlacedItemIfRequired();
    void RepopulateGameInfoPanel();
    engine::Vector3 GetOffscreenImageMakerPosition() const;

    // ---- Amoebas
    std::vector<AmoebaMaker*> LiveAmoebas() const;
    void CreateAmoebas();
    AmoebaMaker* AddNewAmoeba(engine::Vector3 pos, engine::Quaternion rotation, bool doNotSerialize,
                              bool addToGroupAndEnclosureData, bool createBed);
    BedItem* AddNewAmoebaBed(std::optional<engine::Vector3> pos);
    bool AddAndPlaceNewPlaygroundItem(const std::string& sku, PlaygroundItemContainer*& container,
                                      bool& wasPlaced, std::shared_ptr<SingleOwnedItemInstance>& instance,
                                      bool showErrorIfPlacementFailed, bool showTutorial,
                                      bool placeOrRemoveItem,
                                      std::optional<engine::Vector3> initialPosition = std::nullopt);
    // The item's container put at the position (placed automatically without one); null when none.
    PlaygroundItemContainer* AddAndPlaceNewPlaygroundItem(std::string_view sku, engine::Vector3 position);
    bool HasMaxAmoebas() const { return LiveAmoebas().size() > 2; }
    void SaveAmoebas(bool fullSave, UploadPriority uploadPriority);
    AmoebaMaker* GetAmoebaWithGUID(const engine::Guid& guid) const;
    void UpdateAmoebaName(const engine::Guid& amoebaGUID, const std::string& name);
    std::string NamesOfAmoebas() const;
    static std::string Pluralize(int number, const std::string& text);
    void AddInheritInfo(const GeneticsValues& genetics, const TraitsValues& traits);
    void CreateAllBirthCertificates();
    void CreateAmoebaSnapshots();
    void CreateHiddenAmoebaForHatching(engine::Vector3 position);
    AmoebaMaker* HatchHiddenAmoeba(engine::Vector3 position);
    double DurationUntilAmoebasCanLayEggs() const;
    void TryRegisterBabysit();
    void HandleRegisterBabysitReply(int requestNumber, const BackendEventResponse& response);
    // The thank-you text of a babysitting reply.
    static std::string BabysitMessage(const std::string& babysatNames, int64_t givingCoins,
                                      const std::string& receivingNames, int64_t receivingCoins);
    static std::string CoinsString(int64_t cost, bool includeCoinsText);

    // ---- Tutorials
    void PrepareInitialTutorial();
    void PrepareGeneralTutorials();
    void ShowRequiredTutorials();
    bool ShowInitialTutorialStep(bool next);
    void ShowNewAmoebasTutorial();
    void HandleTutorialPanel(TutorialPopupPanel& panel, bool next);
    void OnDismissTutorialPanel(InfoPopupPanel& panel);
    void OnDismissEditorTutorialPanel(InfoPopupPanel& panel);
    bool DestroyCurrentTutorialPanel();
    void ShowStoreScreen(const std::string& sku);
    engine::ui::RectTransform* GetTutorialArrowTarget(std::string_view tutorialEntry) const;
    void StartPermanentShowSidebarButtons();
    void EndPermanentShowSidebarButtons();
    void RemoveGeneralTutorial(std::string_view tutorialId);
    void UpdateNextGeneralTutorialTime();
    bool CanShowGeneralTutorialImmediately(std::string_view tutorialID) const;
    bool HasAwardedMoodCoins() const;
    bool HungerThresholdReachedForTutorial() const;
    bool HasPassedFirstGrowthSpurt() const;
    void AddTutorialSKU(const std::string& sku);
    void ShowFailedPlacementsIfRequired();
    void ShowNoRoomForGiftTutorialWhenReady() { noRoomForGiftTutorialWhenReady = true; }
    void ShowAlienGiftTutorialWhenReady() { alienGiftTutorialWhenReady = true; }
    void ShowBuyMoreAmoebasTutorialWhenReady() { buyMoreAmoebasTutorialWhenReady = true; }
    void ShowInsectSwarmTutorialWhenReady();
    void ShowStrayHummingBirdTutorialWhenReady() { strayHummingBirdTutorialWhenReady = true; }
    void ShowStrayBloppoBirdTutorialWhenReady() { strayBloppoBirdTutorialWhenReady = true; }
    void ShowButterflyTutorialWhenReady() { butterflyTutorialWhenReady = true; }
    void ShowHabibaSnailTutorialWhenReady() { habibaSnailTutorialWhenReady = true; }
    void ShowMiniSnailTutorialWhenReady() { miniSnailTutorialWhenReady = true; }
    void ShowZorksTutorialWhenReady() { zorksTutorialWhenReady = true; }
    // The scheduler has a rule for the gift box hint, so the call sets its flag.
    void ShowGiftBoxTutorialWhenReady() { giftBoxTutorialWhenReady = true; }

    // ---- Touch, following, legend, points
    bool HandleTouchDown(TouchHandler::TouchInfo&) override { return false; }
    bool HandleLongPress(TouchHandler::TouchInfo&) override { return false; }
    void HandleTouchMove(TouchHandler::TouchInfo&) override {}
    void HandleTouchUp(TouchHandler::TouchInfo&) override {}
    void HandleTouchCancel(TouchHandler::TouchInfo&) override {}
    // A tap on an amoeba shows its popup; a tap on the floor may make a food pellet.
    void HandleSingleTap(TouchHandler::TouchInfo& info) override;
    void HandleDoubleTap(TouchHandler::TouchInfo&) override {}
    AmoebaMaker* GetAmoebaFromTouchInfo(const TouchHandler::TouchInfo& info) const;
    void StartFollowing(engine::Transform& follow, const std::string& name, engine::Color color);
    void EndFollowing(engine::Transform* follow);
    void EndFollowingEverything();
    void PauseFollowing(bool pause, engine::Transform* follow);
    bool IsFollowing(const engine::Transform* follow) const;
    bool IsFollowingAnything() const { return followTransform.get() != nullptr; }
    void OnFollowButtonPressed(int amoebaIndex);
    void OnDismissFollowingPopup(InfoPopupPanel& panel);
    void CreateAmoebaInfoPopup();
    void ShowAmoebaInfoPopup(AmoebaMaker& amoeba);
    // The popup's "More..." button opens the details of its amoeba.
    void OnDismissAmoebaInfoPopup(InfoPopupPanel& panel);
    InfoPopupPanel* CreateFollowingPopup(const std::string& name, engine::Color color, bool animateIn);
    float CurrentBottomPadding() const override;
    bool ShowsHint() const override;
    void OnStatusHelpButtonPressed();
    bool DestroyStatusLegendPopupPanel();
    void CheckReachedNewLevel();
    engine::Routine AccumulatePoints();
    void StartPointsRoutine();
    void StopPointsRoutine();
    // One pass of the points routine: the points of the last 5 seconds when the player touched
    // within 30 seconds.
    void AccumulatePointsOnce();
    static float CalculatePointsForAmoeba(AmoebaMaker& amoeba, float duration);
    void OnPudginessButtonPressed();
    void OnOvereatButtonPressed();
    void OnHungerButtonPressed();
    void OnMaxSpheresButtonPressed() {}
    void UpdatePudginessButton();
    void UpdateOvereatButton();
    void UpdateHungerButton();
    void UpdateMaxSpheresButton() {}

    // ---- What the amoebas of the scene ask of it
    bool PlaygroundEnabled() const override;
    bool IsPlayMode() const override { return !editMode_; }
    void AddAmoebaToData(AmoebaLifeLink& amoeba) override;
    void RemoveAmoebaFromData(AmoebaLifeLink& amoeba) override;
    void ShowNotification(OnScreenNotifications::NotificationID id, const std::string& extra) override;
    void ShowNotificationAbout(OnScreenNotifications::NotificationID id, engine::Component* about,
                               const std::string& extra) override;
    bool HasEnclosure() const override;
    // The temporary items, from the playground's pools.
    int NumPoosNotIgnored() const override;
    int NumberOfActivePoos() const override;
    bool NewCoinItem() override;
    // A poo for an amoeba that was away, from the playground's pool, sized for the amoeba.
    bool NewPooItem(AmoebaLifeLink& forAmoeba) override;
    // The enclosure: its cleaning items and bird nests, the SKUs of its items in its list order,
    // its inner size, and its item notices passed on by SKU.
    int CountEnclosureItems(EnclosureItemKind kind) const override;
    std::vector<std::string> EnclosureItemSkus() const override;
    engine::Vector2 EnclosureInnerSize() const override;
    void AddChangeListener(AmoebaPlaygroundLink::ChangeListener* listener) override;
    void RemoveChangeListener(AmoebaPlaygroundLink::ChangeListener* listener) override;
    void EnclosureChanged(EnclosureChangeListener::ChangeType type, PlaygroundItem* item) override;

    // ---- Screen
    void EnteringScreen(bool wasActive) override;
    void LeavingScreen(bool inactivating, bool deleting) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Registers the scene template TemplateName.
    static void RegisterTemplate();

private:
    struct PendingImage {
        engine::Ref<engine::Component> maker;
        std::shared_ptr<bool> done;
    };
    // An amoeba part told of the enclosure's items by SKU; the handle notices a destroyed one.
    struct ItemNoticeListener {
        AmoebaPlaygroundLink::ChangeListener* listener = nullptr;
        engine::Ref<engine::Component> component;
        bool isComponent = false;
        bool Alive() const { return !isComponent || component.get() != nullptr; }
    };
    TransientPlaygroundItems* Pools() const;
    void ListenToEnclosure();
    void StopListeningToEnclosure();
    void ConnectButtons();
    void StartOffscreenImage(int kind, AmoebaMaker& amoeba);
    void CheckPendingImages();
    void ListenToAmoebaTouches(AmoebaMaker& amoeba);
    void StartUp();
    // Gives the daily event scheduler its road for new items and its hints, and begins it.
    void BeginDailyEvents();
    void HandleBackKey();
    TutorialPopupPanel* ShowHint(std::string_view entry, std::shared_ptr<engine::Sprite> icon = nullptr);
    void PlaceBeside(TutorialPopupPanel& panel, engine::ui::RectTransform* target);
    static void SetButtonText(engine::ui::Button* button, const std::string& text);

    bool editMode_ = false;
    bool hideUIOverlays_ = false;
    bool expandCollapseTabsVisible_ = true;
    bool pushToServerOnUpdate_ = false;
    std::vector<PendingImage> pendingImages_;
    std::vector<ItemNoticeListener> itemNoticeListeners_;
    engine::Ref<Enclosure> listenedEnclosure_;
    double pendingImagesSince_ = -1;
    int displayModeListener_ = -1;
};
