/*
 * Runs the home screen as a set of panels with one shown at a time, surrounded by tabs, main
 * buttons and tutorial hints. RegisterTemplate builds the object tree, Awake binds the handlers on
 * the copy, Start shows the first panel, and from then on every switch goes through ShowPanel.
 * Parts above this tier are reached through function slots that may be empty, and their answers
 * come back through callbacks holding a reference that tests false once the screen is gone. The
 * ways into a playground call EnterPlayground before destroying this screen, so that pictures
 * decoded ahead are kept for it.
 */
#include "world/playground/amoeba_home_screen.h"

#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_links.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/render/draw_warm_up.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/life/screens/amoeba_screen_links.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_pictures.h"

namespace ui = engine::ui;
using Links = HomeScreenLinks;

namespace {

// The settings panel's entries, top to bottom, and the handler each one calls.
using Handler = void (AmoebaHomeScreen::*)();
// Each name is both the caption and the name of the child object. RegisterTemplate creates the
// children from this table and Awake finds them again by the same names, so a new row needs no
// other change to get its button and its handler.
const std::vector<std::pair<const char*, Handler>>& SettingsEntries() {
    static const std::vector<std::pair<const char*, Handler>> entries = {
        {"Display Name", &AmoebaHomeScreen::ShowDisplayNameScreen},
        {"Emails", &AmoebaHomeScreen::ShowOptInToEmailsScreen},
        {"Privacy Settings", &AmoebaHomeScreen::OnPrivacySettingsPressed},
        {"Privacy Policy", &AmoebaHomeScreen::OnPrivacyPolicyPressed},
        {"Parental Controls", &AmoebaHomeScreen::OnParentalControls},
        {"Support", &AmoebaHomeScreen::OnUserInfoButtonPressed},
        {"Reset Tutorials", &AmoebaHomeScreen::OnResetTutorialPressed},
        {"Show Intro", &AmoebaHomeScreen::ReshowOpeningSequence},
    };
    return entries;
}

// Starts with a space because it completes three different sentences in ShowOptInToEmailsScreen.
constexpr const char* emailOptInSuffix = " to receive emails, free coins, & special offers.";

}  // namespace

// False when no link is installed as well as when the link reports failure; the player is told
// nothing here.
bool AmoebaHomeScreen::Push(std::string_view screenClass) {
    return Links::pushScreen && Links::pushScreen(*this, screenClass);
}

// The panel's enum value is the index into both arrays, so ShowPanel can treat a panel and its tab
// as a pair. Either pointer may be null: a panel without a tab is reached from code only.
void AmoebaHomeScreen::RegisterPanel(Panels panel, ui::RectTransform* rect, ui::Button* button) {
    const size_t i = static_cast<size_t>(panel);
    panels[i] = rect;
    buttons[i] = button;
    // Switched on for now; ShowPanel later leaves just the chosen panel active.
    if (rect) rect->gameObject().SetActive(true);
    if (button) {
        engine::Ref<AmoebaHomeScreen> self(this);
        button->onClick.AddListener([self, panel] {
            if (self) self->ShowPanel(panel, true);
        });
    }
}

void AmoebaHomeScreen::Awake() {
    ScreenBase::Awake();
    // A preloading copy registers no panels and binds no handlers. Start and Update test the same
    // flag, so such a copy also never shows a panel or a hint.
    if (isPreloading) return;
    ui::RectTransform* amoebasRect =
        amoebasList ? &ui::RectTransform::Of(amoebasList->gameObject()) : nullptr;
    RegisterPanel(Panels::AmoebasList, amoebasRect, amoebasListButton.get());
    RegisterPanel(Panels::FriendsList, friendsList.get(), friendsListButton.get());
    RegisterPanel(Panels::SettingsList, settingsPanel.get(), settingsButton.get());
    RegisterPanel(Panels::MiniGamesList, miniGamesPanel.get(), miniGamesButton.get());
    // This panel and the babysitting one have no tab, because they are steps reached from an entry
    // pressed on another panel.
    RegisterPanel(Panels::FriendAmoebasList, friendAmoebasList.get(), nullptr);
    RegisterPanel(Panels::BadgesList, badgesList.get(), badgesButton.get());
    RegisterPanel(Panels::BabysitEnclosuresList, babysitEnclosureList.get(), nullptr);
    if (EnclosureAmoebasList* list = amoebasList.get())
        list->onEntryClicked.AddListener(*this, &AmoebaHomeScreen::OnEnclosureEntryPressed);
    if (exitButton) exitButton->SetActive(true);
    if (toggleAdsButton) toggleAdsButton->SetActive(false);
    // The template's buttons, bound on the copy (a copied event keeps no listeners).
    auto bind = [this](engine::GameObject* object, void (AmoebaHomeScreen::*handler)()) {
        if (ui::Button* button = object ? object->GetComponent<ui::Button>() : nullptr)
            button->onClick.AddListener(*this, handler);
    };
    bind(catchAmoebasButton ? &catchAmoebasButton->gameObject() : nullptr,
         &AmoebaHomeScreen::OnPondButtonPressed);
    bind(merchandiseButton.get(), &AmoebaHomeScreen::OnMerchandiseButtonPressed);
    bind(miniGamesMainButton.get(), &AmoebaHomeScreen::ShowMiniGamesPanel);
    bind(scanCodeButton.get(), &AmoebaHomeScreen::LaunchScanCode);
    // Each handler holds its game's id by value, so it does not depend on the vector's elements
    // staying in place.
    for (const MiniGameButton& game : miniGameButtons)
        if (ui::Button* button = game.button ? game.button->GetComponent<ui::Button>() : nullptr)
            button->onClick.AddListener([self = engine::Ref<AmoebaHomeScreen>(this), id = game.game.gameId] {
                if (self) self->LaunchMiniGame(id);
            });
    bind(redoPachinkoButton.get(), &AmoebaHomeScreen::OnRedoPachinkoPressed);
    bind(exitButton.get(), &AmoebaHomeScreen::ShowExitDialog);
    // An entry that the panel lacks is passed over, so a changed layout may leave some out.
    for (const auto& [name, handler] : SettingsEntries())
        if (settingsPanel)
            if (engine::Transform* entry = settingsPanel->transform().Find(name))
                bind(&entry->gameObject(), handler);
    // Comes last, when the panels and tabs are registered and the screen's own handlers are bound.
    if (Links::connectOnlinePanels) Links::connectOnlinePanels(*this);
}

void AmoebaHomeScreen::OnEnable() {
    ResetTutorials();
}

void AmoebaHomeScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    // Must be set before the call below, which would otherwise only store the panel in firstPanel
    // again.
    hasStarted = true;
    // firstPanel is None unless ShowPanel was called before Start.
    ShowPanel(firstPanel == Panels::None ? Panels::AmoebasList : firstPanel, true);
}

// Requests pass three gates before the switch. Disabled mini games are refused, a call before
// Start is only remembered, and protected settings ask for the parental unlock first. Pressing the
// Settings tab then pushes the unlock and leaves the current panel as it is; the unlock's callback
// calls again with checkParentalControls false, which passes the last gate.
void AmoebaHomeScreen::ShowPanel(Panels panel, bool checkParentalControls) {
    if (panel == Panels::MiniGamesList && Links::Ask(Links::shouldDisableMiniGames)) return;
    if (!hasStarted) {
        firstPanel = panel;
        return;
    }
    if (checkParentalControls && panel == Panels::SettingsList && Links::Ask(Links::shouldDisableSettings)) {
        engine::Ref<AmoebaHomeScreen> self(this);
        // With no unlock link installed the request is dropped, so the protected panel stays
        // closed.
        if (Links::pushParentalUnlock)
            Links::pushParentalUnlock(*this, [self, panel] {
                if (self) self->ShowPanel(panel, false);
            });
        return;
    }
    currentPanel = panel;
    // Going through all the panels switches the former one off without having to know which it
    // was.
    for (size_t i = 0; i < panels.size(); ++i) {
        const bool selected = i == static_cast<size_t>(panel);
        if (ui::RectTransform* rect = panels[i].get()) rect->gameObject().SetActive(selected);
        if (ui::Button* button = buttons[i].get()) {
            ui::ColorBlock block = button->colors;
            engine::Color c = block.pressedColor;
            // Tabs differ by alpha alone: the selected one shows the pressed colour at its own
            // alpha, the others show it fully transparent. The pressed colour itself is never
            // changed, so it remains the source for the next switch.
            c.a = selected ? block.pressedColor.a : 0.0f;
            block.normalColor = c;
            block.highlightedColor = c;
            button->colors = block;
            // The control redraws only on a state change; the tab must show its new colour now.
            button->RefreshColors();
        }
    }
    // The hints depend on currentPanel, so they are brought up to date now and not a frame later.
    UpdateVisibleTutorialPanels();
}

void AmoebaHomeScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // Repeated each frame because a hint may still be waiting for the layout, and because the
    // log-on state and the list's entries can change while the screen is open.
    UpdateVisibleTutorialPanels();
    if (ScreenManager::BackPressed(this) && IsTopmostScreen() &&
        !Links::Ask(Links::isDownloadingAccountData)) {
        // Back retraces the babysitting path one step at a time: from the choice of enclosure to
        // the friend's amoebas, then to the friends list. From the other panels it offers to exit.
        if (currentPanel == Panels::BabysitEnclosuresList)
            ShowPanel(Panels::FriendAmoebasList, true);
        else if (currentPanel == Panels::FriendAmoebasList)
            ShowPanel(Panels::FriendsList, true);
        else
            ShowExitDialog();
    }
}

// Each branch hides the other hint before it deals with its own, so the two are not meant to be
// seen together.
void AmoebaHomeScreen::UpdateVisibleTutorialPanels() {
    if (!gameObject().activeInHierarchy()) return;
    if (currentPanel == Panels::FriendsList) {
        ShowNoAmoebasTutorialPanel(false);
        // A log-on in progress counts like a finished one, so the hint does not urge the player to
        // repeat it.
        ShowLogonTutorialPanel(!(Links::Ask(Links::isAuthenticating) || Links::Ask(Links::isSocialLinked)));
        return;
    }
    ShowLogonTutorialPanel(false);
    // A missing list counts as an empty one.
    const bool noAmoebas = currentPanel == Panels::AmoebasList && !(amoebasList && amoebasList->HasEntries());
    ShowNoAmoebasTutorialPanel(noAmoebas);
}

void AmoebaHomeScreen::ShowLogonTutorialPanel(bool show) {
    ShowTutorialPanel(show, logonTutorialPanel, "LogOnToFacebookToViewFriends", friendsList.get(),
                      logOnToFacebookButton.get(), true);
}

void AmoebaHomeScreen::ShowNoAmoebasTutorialPanel(bool show) {
    ui::RectTransform* listRect = amoebasList ? &ui::RectTransform::Of(amoebasList->gameObject()) : nullptr;
    ShowTutorialPanel(show, noAmoebasTutorialPanel, "NoAmoebas", listRect, catchAmoebasButton.get(), false);
}

// The field comes in by reference, so one routine creates, shows and clears either hint. It is
// called every frame and therefore has to do nothing when the hint is already up.
void AmoebaHomeScreen::ShowTutorialPanel(bool show, engine::Ref<TutorialPopupPanel>& panel,
                                         std::string_view tutorialEntry,
                                         ui::RectTransform* centeredInTransform, ui::RectTransform* targetRT,
                                         bool verticalArrow) {
    // A target without a size: the layout is not ready, the next frame tries again.
    if (!targetRT || targetRT->rect().size() == engine::Vector2(0.0f, 0.0f)) return;
    if (!show) {
        if (TutorialPopupPanel* hint = panel.get()) engine::DestroyImmediate(hint->gameObject());
        panel = nullptr;
        return;
    }
    if (TutorialPopupPanel* hint = panel.get()) {
        // An active hint is left where it stands; it gets a new place only after ResetTutorials
        // has removed it.
        if (hint->gameObject().activeSelf()) return;
        hint->gameObject().SetActive(true);
    } else {
        TutorialManager* tutorials = TutorialManager::Manager();
        // Nothing has been stored yet, so a later frame can try again.
        if (!tutorials || !tutorialsContainer) return;
        panel = tutorials->ShowTutorial(tutorialEntry, tutorialsContainer->transform(), nullptr, nullptr,
                                        true, false);
    }
    TutorialPopupPanel* hint = panel.get();
    if (!hint) return;
    if (InfoMultiLineText* text = hint->mainText.get()) text->AlignTextCenter();
    // The middle of the given area in screen coordinates: an area from x = 100 with a width of 400
    // has its centre at 300. Without an area the centre stays unset.
    std::optional<engine::Vector2> centre;
    if (centeredInTransform) {
        const engine::Rect r = InfoPopupPanel::RectTransformScreenCoords(*centeredInTransform);
        centre = engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    using Panel = InfoPopupPanel;
    // The arrow joins the two edges that face each other: bottom to top when the hint stands above
    // its target, left to right when it stands beside it.
    if (verticalArrow)
        hint->SetPositionAbove(*targetRT, centre, Panel::HorizontalAlignment::Center,
                               Panel::ArrowEndpointPosition::BottomEdge,
                               Panel::ArrowEndpointPosition::TopEdge);
    else
        hint->SetPositionOnRight(*targetRT, centre, Panel::VerticalAlignment::Center,
                                 Panel::ArrowEndpointPosition::LeftEdge,
                                 Panel::ArrowEndpointPosition::RightEdge);
}

// Destroys both hints and clears their fields, which makes ShowTutorialPanel build and place them
// afresh. This is how a hint follows a changed layout, since one that is already up is never
// moved.
void AmoebaHomeScreen::ResetTutorials() {
    for (auto* field : {&logonTutorialPanel, &noAmoebasTutorialPanel}) {
        if (TutorialPopupPanel* hint = field->get()) engine::DestroyImmediate(hint->gameObject());
        *field = nullptr;
    }
}

void AmoebaHomeScreen::AdjustedForBannerAds(float height) {
    ScreenBase::AdjustedForBannerAds(height);
    // The banner alters the space for the layout, so hints placed for the old one must go before
    // they are shown again.
    ResetTutorials();
    UpdateVisibleTutorialPanels();
}

void AmoebaHomeScreen::EnteringScreen(bool wasActive) {
    ScreenBase::EnteringScreen(wasActive);
    // Most ways on from here lead into a playground: its pictures are decoded while this screen
    // is in front.
    if (!isPreloading) PlaygroundPicturesAhead::Begin();
    // These questions are asked at each entry, so a setting changed on another screen takes effect
    // on the way back.
    ShowMainButton(merchandiseButton.get(), Links::Ask(AmoebaScreenLinks::allowShopify));
    const bool miniGamesDisabled = Links::Ask(Links::shouldDisableMiniGames);
    ShowMainButton(miniGamesMainButton.get(), !miniGamesDisabled);
    // The Games tab and its panel go with the main button.
    if (ui::Button* tab = miniGamesButton.get()) tab->gameObject().SetActive(!miniGamesDisabled);
    // Without this the games would stay open with their tab gone. The parental check can be
    // skipped because it concerns only the settings panel.
    if (miniGamesDisabled && currentPanel == Panels::MiniGamesList) ShowPanel(Panels::AmoebasList, false);
    // A separate switch from the one above: it hides single games and leaves the panel and the
    // other games in place.
    const bool insectSquashingDisabled = Links::Ask(Links::shouldDisableInsectSquashing);
    for (const MiniGameButton& game : miniGameButtons)
        if (game.game.squashesInsects && game.button) game.button->SetActive(!insectSquashingDisabled);
}

void AmoebaHomeScreen::LeavingScreen(bool inactivating, bool deleting) {
    ScreenBase::LeavingScreen(inactivating, deleting);
    // A screen over this one that leaves it shown (a dialog, a prompt) keeps them.
    if (inactivating || deleting) LetPlaygroundPicturesGo();
}

void AmoebaHomeScreen::OnDestroy() {
    // Repeats the release for a screen that is destroyed without having let go in LeavingScreen.
    // After EnterPlayground both calls do nothing.
    LetPlaygroundPicturesGo();
    ScreenBase::OnDestroy();
}

// Has to run before the screen is destroyed, because OnDestroy would otherwise end the decoding
// whose results the playground is about to use. Nothing here resets the flag: its callers go on to
// destroy the screen.
void AmoebaHomeScreen::EnterPlayground() {
    enteringPlayground_ = true;
    PlaygroundPicturesAhead::Entering();
}

void AmoebaHomeScreen::LetPlaygroundPicturesGo() {
    // A preloading copy never began the decoding, so it must not end it for the copy that did.
    if (!isPreloading && !enteringPlayground_) PlaygroundPicturesAhead::End();
}

void AmoebaHomeScreen::ShowMainButton(engine::GameObject* button, bool show) {
    // An unchanged state stops here, otherwise each entry to the screen would resize the container
    // again.
    if (!button || button->activeSelf() == show) return;
    // Resized before the button is switched, because the container works out its share from the
    // buttons active before the change.
    ResizeMainButtonsContainer(show ? 1 : -1);
    button->SetActive(show);
}

// Moves only the lower edge, in proportion to the number of active buttons, so that each button in
// the stack keeps about the same height while the top stays put.
void AmoebaHomeScreen::ResizeMainButtonsContainer(int buttonsDelta) {
    ui::RectTransform* container = mainButtonsContainer.get();
    if (!container) return;
    int n = 0;
    for (int i = 0; i < container->transform().childCount(); ++i)
        if (container->transform().GetChild(i)->gameObject().activeSelf()) ++n;
    // Without an active button there is no share to grow or shrink by.
    if (n == 0) return;
    const engine::Vector2 min = container->anchorMin(), max = container->anchorMax();
    // With anchors from 0 to 0.19 and four active buttons, hiding one leaves 0.19 * 3 / 4 = 0.1425
    // of height, so the lower edge rises to 0.0475.
    const float y = max.y - (max.y - min.y) * float(n + buttonsDelta) / float(n);
    container->setAnchorMin({min.x, y});
}

void AmoebaHomeScreen::OnEnclosureEntryPressed(EnclosureAmoebasListEntry* entry) {
    if (!entry) return;
    // Tested before EnterPlayground, so after the message the screen goes on as before.
    if (entry->enclosureGUID.IsEmpty()) {
        CreateSimpleDialogBox(nullptr, "Sorry, the selected amoebas could not be loaded!");
        return;
    }
    ScreenManager* manager = ScreenManager::Manager();
    if (!manager) return;
    // Called only once a manager is known to be there, as the steps below end with this screen
    // being destroyed.
    EnterPlayground();
    PlaygroundScreenBase* playground = manager->CreatePlaygroundWithLoadingPanel(entry->AmoebaNames);
    // Only an AmoebaPlayground has the field that names the enclosure to load.
    if (auto* amoebaPlayground = dynamic_cast<AmoebaPlayground*>(playground))
        amoebaPlayground->loadEnclosureGUID = entry->enclosureGUID;
    engine::Destroy(gameObject());
}

void AmoebaHomeScreen::OnFriendEntryPressed(const std::string& playerId, const std::string& displayName) {
    // The panel is filled before it is shown.
    if (Links::populateFriendAmoebas) Links::populateFriendAmoebas(*this, playerId, displayName);
    ShowPanel(Panels::FriendAmoebasList, true);
}

void AmoebaHomeScreen::OnFriendAmoebasEntryPressed(const FriendAmoebasEntry* entry) {
    if (!entry) return;
    // Kept as a copy, because the enclosure may be chosen only later, on another panel.
    selectedFriendAmoebas = *entry;
    const std::vector<Enclosure::EnclosureMetaData> enclosures =
        AmoebaScreenLinks::ownedEnclosures ? AmoebaScreenLinks::ownedEnclosures()
                                           : std::vector<Enclosure::EnclosureMetaData>();
    // With exactly one enclosure there is nothing to choose, so the download starts at once. With
    // none or with several the player is taken to the list.
    if (enclosures.size() == 1) {
        selectedBabysitEnclosureGUID = enclosures.front().enclosureGUID();
        DownloadFriendAmoebasAndStart();
        return;
    }
    // A group of one amoeba has no second name: the instruction gets an empty one.
    const auto& amoebas = entry->amoebas;
    const std::string first = !amoebas.empty() ? amoebas[0].name : "";
    const std::string second = amoebas.size() > 1 ? amoebas[1].name : "";
    if (Links::setBabysitAmoebaNames) Links::setBabysitAmoebaNames(*this, first, second);
    ShowPanel(Panels::BabysitEnclosuresList, true);
}

void AmoebaHomeScreen::OnBabysitEnclosureEntryPressed(const BabysitEnclosureEntry* entry) {
    if (!entry) return;
    // The other half of the choice, the friend's amoebas, was stored by
    // OnFriendAmoebasEntryPressed.
    selectedBabysitEnclosureGUID = entry->enclosureGUID;
    DownloadFriendAmoebasAndStart();
}

// The flag marks a download under way, so further presses are ignored until a failure clears it.
// The link is tested before the flag is set; otherwise a missing link would leave the flag on with
// no answer to clear it.
void AmoebaHomeScreen::DownloadFriendAmoebasAndStart() {
    if (!selectedFriendAmoebas || amoebaDataDownloader || !Links::downloadFriendAmoebas) return;
    amoebaDataDownloader = true;
    engine::Ref<AmoebaHomeScreen> self(this);
    Links::downloadFriendAmoebas(
        *this, selectedFriendAmoebas->amoebas,
        [self](bool success, const std::vector<engine::Guid>& guids, const std::string& names) {
            if (self) self->AmoebaDataDownloaded(success, guids, names);
        });
}

void AmoebaHomeScreen::AmoebaDataDownloaded(bool success, const std::vector<engine::Guid>& storedGUIDs,
                                            const std::string& names) {
    if (!success) {
        // Lets the player try again from the same screen. After a success the flag stays on, since
        // the screen is about to go.
        amoebaDataDownloader = false;
        return;
    }
    // The stored amoebas become a new group with a GUID of its own. It is saved and marked as a
    // babysitting group before a playground is created to receive it.
    AmoebaGroupValues group;
    group.groupGUID = engine::Guid::NewGuid();
    group.creationDate = engine::DateTime::Now();
    group.amoebaGUIDs = storedGUIDs;
    AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Never);
    if (Links::markBabysitGroup) Links::markBabysitGroup(group.groupGUID);
    ScreenManager* manager = ScreenManager::Manager();
    // Marked only when there is a manager to create the playground; otherwise the decoded pictures
    // are released as this screen goes.
    if (manager) EnterPlayground();
    PlaygroundScreenBase* playground = manager ? manager->CreatePlaygroundWithLoadingPanel(names) : nullptr;
    if (playground) {
        if (auto* amoebaPlayground = dynamic_cast<AmoebaPlayground*>(playground))
            amoebaPlayground->loadEnclosureGUID = selectedBabysitEnclosureGUID;
        if (Links::loadFriendAmoebas) Links::loadFriendAmoebas(*playground, group);
    }
    engine::Destroy(gameObject());
}

// The screen is only made inactive during the game, not destroyed, so that MiniGameEnded can bring
// it back. A missing link and a refused launch end in the same message.
void AmoebaHomeScreen::LaunchMiniGame(int gameId) {
    engine::Ref<AmoebaHomeScreen> self(this);
    const bool launched = Links::launchMiniGame && Links::launchMiniGame(gameId, [self](int id) {
                              if (self) self->MiniGameEnded(id);
                          });
    if (launched) {
        gameObject().SetActive(false);
        return;
    }
    // Looked up for the log alone; "None" remains when no button has this id.
    std::string name = "None";
    for (const MiniGameButton& game : miniGameButtons)
        if (game.game.gameId == gameId) name = game.game.name;
    engine::Log::Error("Could not launch mini game with scene name " + name);
    CreateSimpleDialogBox(nullptr, "Sorry, we could not launch the mini game!");
}

engine::GameObject* AmoebaHomeScreen::MiniGameButtonOf(int gameId) const {
    for (const MiniGameButton& game : miniGameButtons)
        if (game.game.gameId == gameId) return game.button.get();
    return nullptr;
}

void AmoebaHomeScreen::MiniGameEnded(int) {
    // Undoes the SetActive(false) of LaunchMiniGame, before the layout is adjusted for the banner.
    gameObject().SetActive(true);
    AdjustForBannerAds(true);
}

void AmoebaHomeScreen::ShowExitDialog() {
    DialogBox* dialog = CreateDialogBox(nullptr, "Exit Zindelo?", "Yes", "No", true);
    // Quitting hangs on the Yes button alone, so a dialog without one can do nothing here.
    if (!dialog || !dialog->buttonYes) return;
    dialog->buttonYes->onClick.AddListener([] { engine::Engine::Instance().Quit(); });
}

void AmoebaHomeScreen::OnPondButtonPressed() {
    CreateActiveScreen<AmoebaPond>(true);
}

void AmoebaHomeScreen::OnRedoPachinkoPressed() {
    // Played again for its own sake it is one of the home screen's games.
    if (Links::Ask(Links::shouldDisableMiniGames)) return;
    Push("BonusPachinkoScreen");
}

void AmoebaHomeScreen::OnResetTutorialPressed() {
    if (TutorialManager* tutorials = TutorialManager::Manager()) tutorials->ResetAllTutorials();
}

void AmoebaHomeScreen::ReshowOpeningSequence() {
    if (Links::setShowIntroOnStartup) Links::setShowIntroOnStartup(true);
    SingletonManager::LoadScene("OpeningSequence");
}

void AmoebaHomeScreen::ToggleShowOpeningSequence() {
    if (Links::setShowIntroOnStartup) Links::setShowIntroOnStartup(!Links::Ask(Links::showIntroOnStartup));
}

void AmoebaHomeScreen::OnUserInfoButtonPressed() {
    Push("SupportScreen");
}

void AmoebaHomeScreen::OnMerchandiseButtonPressed() {
    if (AmoebaScreenLinks::openMerchandiseStore) AmoebaScreenLinks::openMerchandiseStore(*this);
}

void AmoebaHomeScreen::ShowDisplayNameScreen() {
    Push("DisplayNameScreen");
}

// The conditions are tested in turn and the first that fails gives the message. A player who has
// logged on but is offline, for example, is asked to connect and hears nothing yet about
// authentication or privacy.
void AmoebaHomeScreen::ShowOptInToEmailsScreen() {
    if (!Links::Ask(Links::isSocialLinked)) {
        CreateSimpleDialogBox(nullptr, std::string("You must log on through Facebook") + emailOptInSuffix);
    } else if (!Links::Ask(Links::hasInternet)) {
        CreateSimpleDialogBox(nullptr,
                              "Please connect to the Internet to change your email opt-in settings.");
    } else if (!Links::Ask(Links::isAuthenticated) || Links::Ask(Links::isAuthenticating)) {
        CreateSimpleDialogBox(nullptr,
                              "Still waiting to be authenticated, please wait a moment and try again.");
    } else if (Links::Ask(Links::privacyAllowsSocialInfoStorage)) {
        Push("EmailOptInScreen");
    } else if (Links::showPrivacyChangeRequiredDialog) {
        // With the fallback name the first text reads: You must change your privacy settings to
        // "Personalized" to receive emails, free coins, & special offers.
        const std::string type =
            Links::personalizedPrivacyName ? Links::personalizedPrivacyName() : "Personalized";
        Links::showPrivacyChangeRequiredDialog(
            "You must change your privacy settings to \"" + type + "\"" + emailOptInSuffix,
            std::string("You must specify your region") + emailOptInSuffix);
    }
}

void AmoebaHomeScreen::LaunchSupportEmail() {
    if (ScreenLinks::launchSupportEmail) ScreenLinks::launchSupportEmail(false);
}

void AmoebaHomeScreen::LaunchRateApp() {
    if (Links::launchRateApp) Links::launchRateApp();
}

void AmoebaHomeScreen::LaunchScanCode() {
    Push("ScanCodeScreen");
}

void AmoebaHomeScreen::OnPrivacySettingsPressed() {
    Push("RegionSettingsScreen");
}

void AmoebaHomeScreen::OnPrivacyPolicyPressed() {
    if (Links::launchPrivacyWebPage) Links::launchPrivacyWebPage();
}

void AmoebaHomeScreen::OnParentalControls() {
    // While the controls are on, the unlock stands before the screen that manages them. If no
    // unlock link is installed, the screen does not open.
    if (Links::Ask(Links::parentalControlsEnabled)) {
        engine::Ref<AmoebaHomeScreen> self(this);
        if (Links::pushParentalUnlock)
            Links::pushParentalUnlock(*this, [self] {
                if (self) self->ShowParentalControlsScreen();
            });
        return;
    }
    ShowParentalControlsScreen();
}

void AmoebaHomeScreen::ShowParentalControlsScreen() {
    Push("ParentalControlsScreen");
}

void AmoebaHomeScreen::RepopulateEnclosuresList() {
    if (EnclosureAmoebasList* list = amoebasList.get()) list->PopulateEnclosures();
}

// Queues a sample of the draw that a portrait needs, with the same kind of material and a square,
// mipmapped texture, so that its preparation does not fall into the first visible frame.
void AmoebaHomeScreen::WarmUpDrawing(int portraitSide) {
    // A portrait's mipmaps are made as it is first drawn; the code that makes them is the
    // costliest of the screen's first frame by far, made now, before any frame.
    engine::DrawWarmUp::MakeMipmaps(engine::TextureFormat::RGBA32);
    const std::shared_ptr<engine::Material> textured = engine::Material::Create("Unlit/Texture");
    // Without the material the mipmap step above has still been requested.
    if (!textured) return;
    engine::DrawWarmUp::Draw portrait;
    // The material is copied, so the blend mode set next changes this copy only.
    portrait.material = *textured;
    portrait.material.blend = engine::BlendMode::Alpha;
    engine::DrawWarmUp::Sampled picture;
    picture.width = picture.height = portraitSide;
    picture.mipmaps = true;
    portrait.textures.push_back(picture);
    engine::DrawWarmUp::Add(std::move(portrait));
}

void AmoebaHomeScreen::RegisterTemplate() {
    // The screen's own template instantiates the list's template, so that one has to be registered
    // as well.
    EnclosureAmoebasList::RegisterTemplates();
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Home");
        auto& screen = root.AddComponent<AmoebaHomeScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        const engine::Color ink(0.16f, 0.2f, 0.22f, 1.0f);
        const engine::Color tab(0.35f, 0.55f, 0.7f, 1.0f);

        // Tabs across the top, below the title.
        auto addTab = [&](const char* caption, int column) -> ui::Button& {
            // A tab is 0.186 wide and followed by a gap of 0.01. Column 0 spans 0.02 to 0.206 and
            // column 4 spans 0.804 to 0.99, so a sixth tab would begin at the right edge.
            const float x0 = 0.02f + float(column) * 0.196f;
            auto& object = ui::Child(content, caption, {x0, 0.75f}, {x0 + 0.186f, 0.81f});
            object.AddComponent<ui::Image>().setColor(engine::Color::white());
            auto& button = ui::AddButton(object, caption, {.size = 26, .color = ink});
            ui::ColorBlock colors = button.colors;
            // ShowPanel derives the normal and highlighted colours from this one, so no other
            // needs setting.
            colors.pressedColor = tab;
            button.colors = colors;
            return button;
        };
        screen.amoebasListButton = &addTab("Amoebas", 0);
        screen.friendsListButton = &addTab("Friends", 1);
        screen.badgesButton = &addTab("Badges", 2);
        screen.miniGamesButton = &addTab("Games", 3);
        screen.settingsButton = &addTab("Settings", 4);

        // The panels share the middle of the screen.
        auto& panelArea = ui::Child(content, "Panels", {0.02f, 0.2f}, {0.98f, 0.74f});
        engine::GameObject* list =
            engine::Templates::Instantiate(EnclosureAmoebasList::TemplateName, &panelArea.transform());
        // If the template gives no object the field stays unset, which the methods above test for.
        if (list) screen.amoebasList = list->GetComponent<EnclosureAmoebasList>();
        // Each panel fills the whole area, so they lie on top of one another until ShowPanel
        // leaves a single one active.
        auto addPanel = [&](const char* name, const char* text) -> ui::RectTransform& {
            auto& object = ui::FillChild(panelArea, name);
            ui::AddLabel(ui::FillChild(object, "Text", 20), text, {.size = 30, .color = ink});
            return ui::RectTransform::Of(object);
        };
        screen.friendsList = &addPanel("FriendsList", "Log on to see your friends' amoebas.");
        screen.friendAmoebasList = &addPanel("FriendAmoebasList", "");
        screen.babysitEnclosureList = &addPanel("BabysitEnclosures", "Choose the enclosure for the visit.");
        screen.badgesList = &addPanel("Badges", "");
        screen.settingsPanel = &addPanel("Settings", "");
        {
            engine::GameObject& settings = screen.settingsPanel->gameObject();
            int row = 0;
            // Only the names are used here; Awake binds the handlers on the copy.
            for (const auto& [name, handler] : SettingsEntries()) {
                (void)handler;
                // Rows are 0.09 high and 0.105 apart. The eighth starts at 0.97 - 7 * 0.105 =
                // 0.235 and ends at 0.145, so there is room left for one more.
                const float y1 = 0.97f - float(row) * 0.105f;
                auto& entry = ui::Child(settings, name, {0.1f, y1 - 0.09f}, {0.9f, y1});
                entry.AddComponent<ui::Image>().setColor(tab);
                ui::AddButton(entry, name, {.size = 26, .color = engine::Color::white()});
                ++row;
            }
        }
        screen.miniGamesPanel = &addPanel("MiniGames", "");

        // The main buttons, one above the other on the right of the bottom strip.
        auto& buttonsObject = ui::Child(content, "MainButtons", {0.52f, 0.0f}, {0.98f, 0.19f});
        ui::AddVerticalStack(buttonsObject, {.spacing = 6, .expandAlong = true});
        screen.mainButtonsContainer = &ui::RectTransform::Of(buttonsObject);
        auto addMain = [&](const char* caption) -> engine::GameObject& {
            auto& object = engine::GameObject::Create(caption, &buttonsObject.transform());
            ui::RectTransform::Of(object);
            object.AddComponent<ui::Image>().setColor(tab);
            ui::AddButton(object, caption, {.size = 22, .color = engine::Color::white()});
            return object;
        };
        engine::GameObject& pond = addMain("Pond");
        // Kept as a rectangle because the NoAmoebas hint points at it; Awake goes back to its
        // object to bind the click.
        screen.catchAmoebasButton = &ui::RectTransform::Of(pond);
        screen.merchandiseButton = &addMain("Shop");
        screen.miniGamesMainButton = &addMain("Mini Games");
        screen.scanCodeButton = &addMain("Scan Code");
        // One button per mini game on the mini games panel, top to bottom in the games' order, and
        // under them, a little lower, the bonus pachinko's once more. Five rows stand 0.15 apart;
        // more share the same height above the pachinko's.
        const std::vector<Links::MiniGameButton> games =
            Links::miniGames ? Links::miniGames() : std::vector<Links::MiniGameButton>{};
        // Five games end at 0.26 - 0.12 = 0.14, just above the pachinko's top at 0.115. Ten games
        // get a step of 0.075 and a height of 0.06, so the last runs from 0.185 down to 0.125.
        const float step = games.size() > 5 ? 0.75f / float(games.size()) : 0.15f;
        const float height = games.size() > 5 ? step * 0.8f : 0.12f;
        const auto addGame = [&](const std::string& caption, float bottom, float top) -> engine::GameObject& {
            auto& game = ui::Child(screen.miniGamesPanel->gameObject(), caption, {0.2f, bottom}, {0.8f, top});
            game.AddComponent<ui::Image>().setColor(tab);
            ui::AddButton(game, caption, {.size = 28, .color = engine::Color::white()});
            return game;
        };
        for (size_t row = 0; row < games.size(); ++row) {
            const float top = 0.86f - step * float(row);
            screen.miniGameButtons.push_back({games[row], &addGame(games[row].title, top - height, top)});
        }
        screen.redoPachinkoButton = &addGame("Bonus Pachinko", 0.005f, 0.115f);

        auto& exitObject = ui::Child(content, "Exit", {0.02f, 0.02f}, {0.3f, 0.08f});
        exitObject.AddComponent<ui::Image>().setColor(engine::Color(0.6f, 0.6f, 0.6f, 1));
        ui::AddButton(exitObject, "Exit", {.size = 26, .color = engine::Color::white()});
        screen.exitButton = &exitObject;
        // Has neither picture nor button of its own here: it gives the log-on hint a target, which
        // must have a size before ShowTutorialPanel will place anything.
        screen.logOnToFacebookButton =
            &ui::RectTransform::Of(ui::Child(content, "LogOnSpot", {0.3f, 0.1f}, {0.5f, 0.18f}));
        // Called once the panels exist, since these links receive the screen to build on.
        if (Links::buildOnlinePanels) Links::buildOnlinePanels(screen);
        if (Links::buildBadgesPanel) Links::buildBadgesPanel(screen);
        // Created after the other parts of the content, so that it follows them in sibling order.
        screen.tutorialsContainer = &ui::RectTransform::Of(ui::FillChild(content, "Tutorials"));
    });
}
