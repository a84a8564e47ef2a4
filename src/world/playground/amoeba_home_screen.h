#pragma once
// The hub the player returns to between visits to the playground: one tab panel at a time (the
// player's enclosures with their amoebas, friends, a friend's amoebas, the enclosure choice for
// babysitting, badges, settings, mini games), a column of main buttons, two hint popups, and the
// handlers of its buttons (pond, store, mini games, settings, support, privacy, parental
// controls).

#include <array>
#include <string>
#include <vector>

#include "base/shell/screens/screen_base.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "world/playground/home_screen_links.h"

class EnclosureAmoebasList;
class EnclosureAmoebasListEntry;
class TutorialPopupPanel;

class AmoebaHomeScreen : public ScreenBase {
public:
    enum class Panels {
        None = 0,
        AmoebasList = 1,
        FriendsList = 2,
        FriendAmoebasList = 3,
        BabysitEnclosuresList = 4,
        BadgesList = 5,
        SettingsList = 6,
        MiniGamesList = 7
    };
    static constexpr int panelCount = 8;

    // A friend's group chosen for babysitting, as the friend amoebas list reports it.
    struct FriendAmoebasEntry {
        std::vector<HomeScreenLinks::FriendAmoeba> amoebas;
    };
    // One of the player's enclosures in the babysitting choice.
    struct BabysitEnclosureEntry {
        engine::Guid enclosureGUID;
    };

    static constexpr const char* TemplateName = "AmoebaHomeScreen";
    // Registers TemplateName: tabs, the enclosure list, the other panels, the main buttons and
    // the hints' container. The enclosure list's templates are registered with it.
    static void RegisterTemplate();
    // Names its first frame's costliest drawing to be made ahead while the first screens load:
    // the rows' portraits (square pictures of this side loaded with mipmaps) and their draw.
    static void WarmUpDrawing(int portraitSide);

    // Template fields.
    engine::Ref<EnclosureAmoebasList> amoebasList;
    engine::Ref<engine::ui::RectTransform> friendsList, friendAmoebasList, babysitEnclosureList;
    engine::Ref<engine::ui::RectTransform> badgesList, settingsPanel, miniGamesPanel;
    engine::Ref<engine::ui::Button> amoebasListButton, friendsListButton, settingsButton, miniGamesButton,
        badgesButton;
    engine::Ref<engine::ui::RectTransform> mainButtonsContainer;
    engine::Ref<engine::GameObject> merchandiseButton, miniGamesMainButton, scanCodeButton;
    engine::Ref<engine::GameObject> exitButton, toggleAdsButton, redoPachinkoButton;
    // The Games panel's button of each game, in the panel's order.
    struct MiniGameButton {
        HomeScreenLinks::MiniGameButton game;
        engine::Ref<engine::GameObject> button;
    };
    std::vector<MiniGameButton> miniGameButtons;
    engine::Ref<engine::ui::RectTransform> tutorialsContainer, logOnToFacebookButton, catchAmoebasButton;
    Panels firstPanel = Panels::None;

    // Run-time fields.
    Panels currentPanel = Panels::None;
    std::array<engine::Ref<engine::ui::RectTransform>, panelCount> panels{};
    std::array<engine::Ref<engine::ui::Button>, panelCount> buttons{};
    engine::Ref<TutorialPopupPanel> logonTutorialPanel, noAmoebasTutorialPanel;
    std::optional<FriendAmoebasEntry> selectedFriendAmoebas;
    engine::Guid selectedBabysitEnclosureGUID;
    bool amoebaDataDownloader = false;  // a download of a friend's amoebas is under way
    bool hasStarted = false;

    void ShowPanel(Panels panel, bool checkParentalControls);

    void OnFriendEntryPressed(const std::string& playerId, const std::string& displayName);
    void OnEnclosureEntryPressed(EnclosureAmoebasListEntry* entry);
    void OnFriendAmoebasEntryPressed(const FriendAmoebasEntry* entry);
    void OnBabysitEnclosureEntryPressed(const BabysitEnclosureEntry* entry);
    void DownloadFriendAmoebasAndStart();
    void AmoebaDataDownloaded(bool success, const std::vector<engine::Guid>& storedGUIDs,
                              const std::string& names);

    void LaunchMiniGame(int gameId);
    void MiniGameEnded(int gameId);
    // The Games panel's button of the game with that number; null when the panel has none.
    engine::GameObject* MiniGameButtonOf(int gameId) const;

    void ShowMainButton(engine::GameObject* button, bool show);
    void ResizeMainButtonsContainer(int buttonsDelta);

    void UpdateVisibleTutorialPanels();
    void ShowLogonTutorialPanel(bool show);
    void ShowNoAmoebasTutorialPanel(bool show);
    void ShowTutorialPanel(bool show, engine::Ref<TutorialPopupPanel>& panel, std::string_view tutorialEntry,
                           engine::ui::RectTransform* centeredInTransform,
                           engine::ui::RectTransform* targetRT, bool verticalArrow);
    void ResetTutorials();
    void ShowExitDialog();

    // Handlers of the template's controls.
    void OnPondButtonPressed();
    void OnRedoPachinkoPressed();
    void OnResetTutorialPressed();
    void ReshowOpeningSequence();
    void ToggleShowOpeningSequence();
    void OnUserInfoButtonPressed();
    void OnMerchandiseButtonPressed();
    void ShowDisplayNameScreen();
    void ShowOptInToEmailsScreen();
    void LaunchSupportEmail();
    void LaunchRateApp();
    void LaunchScanCode();
    void OnPrivacySettingsPressed();
    void OnPrivacyPolicyPressed();
    void OnParentalControls();
    void ShowParentalControlsScreen();
    void RepopulateEnclosuresList();
    void ShowMiniGamesPanel() { ShowPanel(Panels::MiniGamesList, true); }

    void EnteringScreen(bool wasActive) override;
    void LeavingScreen(bool inactivating, bool deleting) override;
    void AdjustedForBannerAds(float height) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A playground opens from here: the playground's pictures decoded ahead while this screen was
    // in front are kept for it; left for anywhere else, they are let go.
    void EnterPlayground();
    void LetPlaygroundPicturesGo();
    bool enteringPlayground_ = false;

    void RegisterPanel(Panels panel, engine::ui::RectTransform* rect, engine::ui::Button* button);
    bool Push(std::string_view screenClass);
};
