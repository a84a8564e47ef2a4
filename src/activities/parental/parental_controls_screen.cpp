/*
 * Builds the parental settings list from a table and keeps its switches in step with
 * ParentalControlsManager, which holds the actual values. RegisterTemplate lays out the rows and
 * fills the screen's references; Awake then attaches listeners, loads the switches through
 * Populate and picks the panel to show. A flipped switch goes to SaveToggles, which writes the
 * switches back to the manager and refreshes the rows that depend on the master switch. The
 * kEntries table ties building and listening together, since both walk it in the same order.
 * Update polls for the address text, a needed set-up and the Back key.
 */
#include "activities/parental/parental_controls_screen.h"

#include "activities/parental/parental_controls_lock_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_play_time_populators.h"
#include "activities/parental/parental_controls_play_time_screens.h"
#include "activities/parental/parental_controls_setup_screen.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/playground/amoeba_home_screen.h"

namespace ui = engine::ui;

namespace {

// A switch the layout does not have is skipped, so Populate can go through the whole list without
// checks of its own.
void SetToggle(const engine::Ref<ui::Toggle>& toggle, bool on) {
    if (ui::Toggle* present = toggle.get()) present->setIsOn(on);
}

// The fallback matters in SaveToggles: it passes the manager's current value, so a setting whose
// switch is absent is written back unchanged instead of being turned off.
bool IsOn(const engine::Ref<ui::Toggle>& toggle, bool otherwise) {
    const ui::Toggle* present = toggle.get();
    return present ? present->isOn() : otherwise;
}

}  // namespace

namespace {

using Screen = ParentalControlsScreen;

// Describes one settings row. The members are pointers to members of the screen, so the same table
// serves the template while it is built and each live screen when its listeners are attached.
struct EntrySpec {
    const char* name;
    const char* caption;
    // Null marks the row without a switch, the address row; AddEntry gives that row a change
    // button in the place of the switch.
    engine::Ref<ui::Toggle> Screen::*toggle;
    void (Screen::*help)();
};

// The order is the order on screen and also the order of helpButtons, which Awake pairs with this
// table by index. The master switch has to stay first, because RegisterTemplate takes row 0 as the
// one that remains visible when the controls are off.
const EntrySpec kEntries[] = {
    {"ParentalControlsEnabled", "Parental Controls Enabled", &Screen::parentalControlsEnabledToggle,
     &Screen::ShowParentalControlsEnabledHelp},
    {"Email", "Email: {0}", nullptr, &Screen::ShowParentalControlsEmailHelp},
    {"LimitPlayTime", "Limit Play Time", &Screen::limitPlayTimeToggle, &Screen::ShowLimitPlayTimeHelp},
    {"DisableRealWorldPurchases", "Disable Real-World Purchases", &Screen::disableRealWorldPurchasesToggle,
     &Screen::ShowRealWorldPurcahsesHelp},
    {"DisableLogOnOrOff", "Disable Log On/Off", &Screen::disableLogOnOrOffToggle,
     &Screen::ShowLogOnOrOffHelp},
    {"DisableSocialSharing", "Disable Social Sharing", &Screen::disableSocialSharingToggle,
     &Screen::ShowSocialSharingHelp},
    {"DisableInsectSquashing", "Disable Insect Squashing", &Screen::disableInsectSquashingToggle,
     &Screen::ShowInsectSquashingHelp},
    {"DisableRewardedVideos", "Disable Rewarded Videos", &Screen::disableRewardedVideosToggle,
     &Screen::ShowRewardedVideosHep},
    {"DisableMiniGames", "Disable Mini Games", &Screen::disableMiniGamesToggle, &Screen::ShowMiniGamesHelp},
    {"DisableMicrobeDeaths", "Microbe Deaths", &Screen::disableMicrobeDeathsToggle,
     &Screen::ShowMicrobeDeathsHelp},
};

// The help buttons' "?", small enough for its line inside a button as tall as a settings line.
constexpr int helpMarkSize = 20;

// One line of the settings list: a switch, its caption and its help button.
engine::GameObject& AddEntry(Screen& screen, engine::GameObject& container, const EntrySpec& entry, int index,
                             int count) {
    // Rows share the height equally and anchors count from the bottom, so index 0 ends up at the
    // top. With 12 rows, index 2 spans from 1 - 3/12 = 0.75 up to 1 - 2/12 = 0.833.
    const float top = 1.0f - float(index) / float(count), bottom = 1.0f - float(index + 1) / float(count);
    engine::GameObject& line = ui::Child(container, entry.name, {0.0f, bottom}, {1.0f, top});
    if (entry.toggle) {
        engine::GameObject& box = ui::Child(line, "Toggle", {0.0f, 0.1f}, {0.12f, 0.9f});
        store_look::AddImage(box, "ui/parental_switch_off", engine::Color(0.8f, 0.82f, 0.86f, 1), 0)
            .preserveAspect = true;
        // The "on" picture fills the same box as the "off" picture and becomes the toggle's
        // graphic; the "off" picture belongs to the box itself and is not tied to the toggle.
        engine::GameObject& mark = ui::FillChild(box, "On");
        auto& markImage = store_look::AddImage(mark, "ui/parental_switch_on", store_look::buy, 0);
        markImage.preserveAspect = true;
        auto& toggle = box.AddComponent<ui::Toggle>();
        toggle.graphic = &markImage;
        // Stores the switch in whichever screen field the table names. Awake, Populate and
        // SaveToggles later find it through that field.
        screen.*entry.toggle = &toggle;
    }
    // The limit row also holds the Play Times button from 0.56 to 0.86, so its caption stops at
    // 0.55 instead of 0.86 to keep the two from overlapping.
    const bool limitLine = entry.toggle == &Screen::limitPlayTimeToggle;
    ui::Text& caption = ui::AddLabel(
        ui::Child(line, "Caption", {0.15f, 0.0f}, {limitLine ? 0.55f : 0.86f, 1.0f}), entry.caption,
        {.size = 26, .color = store_look::ink, .alignment = engine::ui::TextAnchor::MiddleLeft});
    // Kept because UpdateParentalControlsEnabledState rewrites this caption as the master switch
    // changes; the table's text is only its starting value.
    if (entry.toggle == &Screen::parentalControlsEnabledToggle) screen.parentalControlsEnabledText = &caption;
    // The caption here is a pattern: its {0} is filled with the address by
    // UpdateParentalControlsEmail.
    if (!entry.toggle) {
        screen.emailLabel = &caption;
        engine::GameObject& change = ui::Child(line, "ChangeEmail", {0.0f, 0.15f}, {0.13f, 0.85f});
        screen.changeEmailButton = &store_look::AddButton(change, "ui/badge_ok_button",
                                                          engine::Color(0.3f, 0.45f, 0.7f, 1), "Change", 20);
    }
    if (limitLine) {
        engine::GameObject& playTimes = ui::Child(line, "PlayTimes", {0.56f, 0.1f}, {0.86f, 0.9f});
        screen.limitPlayTimeSettingsButton = &store_look::AddButton(
            playTimes, "ui/badge_ok_button", engine::Color(0.3f, 0.45f, 0.7f, 1), "Play Times", 24);
    }
    engine::GameObject& helpButton = ui::Child(line, "Help", {0.88f, 0.15f}, {1.0f, 0.85f});
    // Appended once per row, whatever kind of row it is, so that the button's index equals the
    // row's index in kEntries.
    screen.helpButtons.emplace_back(&store_look::AddButton(
        helpButton, "ui/badge_ok_button", engine::Color(0.3f, 0.45f, 0.7f, 1), "?", helpMarkSize));
    return line;
}

// Today's play, and the running temporary play time with its end button and help.
void AddPlayTimeEntries(Screen& screen, engine::GameObject& container, int first, int count) {
    // Uses the same slicing as AddEntry, with the same count, so these rows continue the list
    // without a gap. With first = 10 and count = 12, today's row covers 0.083 to 0.167 and the
    // temporary row 0 to 0.083.
    const auto place = [&](int index, const char* name) -> engine::GameObject& {
        const float top = 1.0f - float(index) / float(count), bottom = 1.0f - float(index + 1) / float(count);
        return ui::Child(container, name, {0.0f, bottom}, {1.0f, top});
    };
    engine::GameObject& today = place(first, "TodaysPlayTime");
    // The populator gets the label with its {0} pattern; the screen itself keeps no reference to
    // this row's text.
    auto& played = today.AddComponent<ParentalControlsTodaysPlayTimePopulator>();
    played.text = &ui::AddLabel(
        ui::Child(today, "Caption", {0.15f, 0.0f}, {0.86f, 1.0f}), "Played today: {0}",
        {.size = 26, .color = store_look::ink, .alignment = engine::ui::TextAnchor::MiddleLeft});
    engine::GameObject& temporary = place(first + 1, "TemporaryPlayTime");
    // ShowTemporaryPlayTimeIfRequired shows and hides the row through this reference, on top of
    // the general hiding of rows when the controls are off.
    screen.temporaryPlayTimeObject = &temporary;
    auto& shown = temporary.AddComponent<ParentalControlsTemporaryPlayTimePopulator>();
    shown.playTimeText = &ui::AddLabel(
        ui::Child(temporary, "Caption", {0.15f, 0.0f}, {0.7f, 1.0f}), "",
        {.size = 24, .color = store_look::ink, .alignment = engine::ui::TextAnchor::MiddleLeft});
    engine::GameObject& end = ui::Child(temporary, "End", {0.71f, 0.1f}, {0.86f, 0.9f});
    screen.clearTemporaryPlayTimeButton =
        &store_look::AddButton(end, "ui/badge_ok_button", engine::Color(0.8f, 0.3f, 0.3f, 1), "End", 24);
    // The populator and the screen share this one button: the screen listens for its click, while
    // the populator holds it for its own use.
    shown.buttonWhenInPlayTime = screen.clearTemporaryPlayTimeButton;
    engine::GameObject& help = ui::Child(temporary, "Help", {0.88f, 0.15f}, {1.0f, 0.85f});
    // This help button is kept out of helpButtons, because the row has no entry in kEntries to
    // pair with; Awake wires it separately.
    screen.temporaryPlayTimeHelpButton = &store_look::AddButton(
        help, "ui/badge_ok_button", engine::Color(0.3f, 0.45f, 0.7f, 1), "?", helpMarkSize);
}

}  // namespace

// Collects the dependent rows first, then attaches listeners, then loads the values. Populate
// already shows and hides the collected rows, so the collection has to be complete before it runs.
void ParentalControlsScreen::Awake() {
    ScreenBase::Awake();
    // A preloaded instance gets no listeners and no values; Update and EnteringScreen stop at the
    // same test.
    if (isPreloading) return;
    // Gathers each row except the master switch's own, including the two play-time rows. Were the
    // master row hidden with the others, there would be no switch left to turn the controls on
    // again. A row added to the container after this point is not covered.
    if (engine::Transform* container = settingsContainer.get())
        for (int i = 0; i < container->childCount(); ++i)
            if (engine::Transform* child = container->GetChild(i);
                child != parentalControlsEnabledEntry.get())
                parentalControlsEnabledObjects.emplace_back(&child->gameObject());
    // The listeners capture this reference instead of a bare pointer and test it at each call, so
    // a call that finds no screen does nothing.
    engine::Ref<ParentalControlsScreen> self(this);
    // One listener serves all the switches and ignores the new value it is given, because
    // SaveToggles reads the state of each switch itself.
    for (const EntrySpec& entry : kEntries)
        if (entry.toggle)
            if (ui::Toggle* toggle = (this->*entry.toggle).get())
                toggle->onValueChanged.AddListener([self](bool) {
                    if (ParentalControlsScreen* screen = self.get()) screen->SaveToggles();
                });
    // Pairs button i with table row i. Both bounds are tested, so a layout with more or fewer help
    // buttons than rows does not read past either end.
    for (size_t i = 0; i < helpButtons.size() && i < std::size(kEntries); ++i)
        if (ui::Button* button = helpButtons[i].get())
            button->onClick.AddListener([self, help = kEntries[i].help] {
                if (ParentalControlsScreen* screen = self.get()) (screen->*help)();
            });
    if (ui::Button* button = closeButton.get())
        button->onClick.AddListener([self] {
            if (ParentalControlsScreen* screen = self.get()) screen->CloseScreen();
        });
    if (ui::Button* button = limitPlayTimeSettingsButton.get())
        button->onClick.AddListener([self] {
            if (ParentalControlsScreen* screen = self.get()) screen->OnPlayTimesPressed();
        });
    if (ui::Button* button = clearTemporaryPlayTimeButton.get())
        button->onClick.AddListener([self] {
            if (ParentalControlsScreen* screen = self.get()) screen->ClearTemporaryPlayTime();
        });
    if (ui::Button* button = temporaryPlayTimeHelpButton.get())
        button->onClick.AddListener([self] {
            if (ParentalControlsScreen* screen = self.get()) screen->ShowTemporaryPlayTimeHelp();
        });
    if (ui::Button* button = setupButton.get())
        button->onClick.AddListener([self] {
            if (ParentalControlsScreen* screen = self.get()) screen->OnSetupButtonPressed();
        });
    if (ui::Button* button = changeEmailButton.get())
        button->onClick.AddListener([self] {
            if (ParentalControlsScreen* screen = self.get()) screen->OnChangeEmailPressed();
        });
    // Runs after the listeners are attached, which is why Populate has to hold back saving while
    // it sets the switches.
    Populate();
    UpdateVisiblePanel();
}

// Copies the manager's values into the switches. Without a manager the switches keep the state
// they were built with.
void ParentalControlsScreen::Populate() {
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    if (!manager) return;
    // Setting a switch can call the change listener, and SaveToggles reads all the switches.
    // Without this guard, setting the first one could save the others before they had been loaded,
    // overwriting the stored settings with the layout's defaults.
    doNotSave = true;
    SetToggle(parentalControlsEnabledToggle, manager->parentalControlsEnabledFlag());
    SetToggle(limitPlayTimeToggle, manager->limitPlayTime());
    SetToggle(disableRealWorldPurchasesToggle, manager->disableRealWorldPurchases());
    SetToggle(disableLogOnOrOffToggle, manager->disableLogOnOrOff());
    SetToggle(disableSocialSharingToggle, manager->disableSocialSharing());
    SetToggle(disableInsectSquashingToggle, manager->disableInsectSquashing());
    SetToggle(disableRewardedVideosToggle, manager->disableRewardedVideos());
    SetToggle(disableMiniGamesToggle, manager->disableMiniGames());
    SetToggle(disableMicrobeDeathsToggle, manager->disableMicrobeDeaths());
    // Play times can be edited only while the limit is on; SaveToggles repeats this after each
    // change. A missing limit switch counts as off.
    if (ui::Button* button = limitPlayTimeSettingsButton.get())
        button->setInteractable(IsOn(limitPlayTimeToggle, false));
    doNotSave = false;
    UpdateParentalControlsEnabledState();
}

// Shows exactly one of the two panels, which overlap on screen. A missing manager counts as
// needing set-up.
void ParentalControlsScreen::UpdateVisiblePanel() {
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    const bool requiresSetup = !manager || manager->RequiresSetup();
    if (ui::RectTransform* panel = settingsPanel.get()) panel->gameObject().SetActive(!requiresSetup);
    if (ui::RectTransform* panel = setupPanel.get()) panel->gameObject().SetActive(requiresSetup);
    // Activating the settings panel does not decide which of its rows show, so the rows are
    // brought up to date as well.
    UpdateParentalControlsEnabledState();
}

// Brings the master caption and the dependent rows in line with the manager. It reads the manager
// and not the switches, so SaveToggles has to write the new values before calling it.
void ParentalControlsScreen::UpdateParentalControlsEnabledState() {
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    if (!manager) return;
    if (ui::Text* caption = parentalControlsEnabledText.get())
        caption->setText(manager->parentalControlsEnabledFlag() ? "Parental Controls Enabled"
                                                                : "Parental Controls Disabled");
    // The caption follows the stored flag, whereas the rows follow ParentalControlsEnabled(),
    // which is a separate query on the manager. Keep the two apart when changing either.
    for (const auto& object : parentalControlsEnabledObjects)
        if (engine::GameObject* present = object.get())
            present->SetActive(manager->ParentalControlsEnabled());
    // Has to come after the loop: the temporary play-time row is among the collected objects, so
    // the loop has just shown it whenever the controls are enabled. This call hides it again if no
    // temporary play time is running.
    ShowTemporaryPlayTimeIfRequired();
}

void ParentalControlsScreen::ShowTemporaryPlayTimeIfRequired() {
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    if (engine::GameObject* entry = temporaryPlayTimeObject.get())
        entry->SetActive(manager && manager->IsInTemporaryPlayTime());
}

// Writes all the switches to the manager, not just the one that changed, then refreshes what
// depends on them.
void ParentalControlsScreen::SaveToggles() {
    if (doNotSave) return;
    ParentalControlsManager* manager = ParentalControlsManager::Manager();
    if (!manager) return;
    // The setters run between pause and resume, and the explicit SaveSettings below follows once
    // all nine values are in place.
    manager->PauseSaveSettings();
    manager->setParentalControlsEnabledFlag(
        IsOn(parentalControlsEnabledToggle, manager->parentalControlsEnabledFlag()));
    manager->setLimitPlayTime(IsOn(limitPlayTimeToggle, manager->limitPlayTime()));
    manager->setDisableRealWorldPurchases(
        IsOn(disableRealWorldPurchasesToggle, manager->disableRealWorldPurchases()));
    manager->setDisableLogOnOrOff(IsOn(disableLogOnOrOffToggle, manager->disableLogOnOrOff()));
    manager->setDisableSocialSharing(IsOn(disableSocialSharingToggle, manager->disableSocialSharing()));
    manager->setDisableInsectSquashing(IsOn(disableInsectSquashingToggle, manager->disableInsectSquashing()));
    manager->setDisableRewardedVideos(IsOn(disableRewardedVideosToggle, manager->disableRewardedVideos()));
    manager->setDisableMiniGames(IsOn(disableMiniGamesToggle, manager->disableMiniGames()));
    manager->setDisableMicrobeDeaths(IsOn(disableMicrobeDeathsToggle, manager->disableMicrobeDeaths()));
    manager->ResumeSaveSettings();
    manager->SaveSettings();
    if (ui::Button* button = limitPlayTimeSettingsButton.get())
        button->setInteractable(IsOn(limitPlayTimeToggle, false));
    UpdateParentalControlsEnabledState();
}

// Fills the address into the row's caption. Update calls this each frame while the settings panel
// is active, so a changed address appears without any notification.
void ParentalControlsScreen::UpdateParentalControlsEmail() {
    ui::Text* label = emailLabel.get();
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    if (!label || !manager) return;
    if (initialEmailString.empty()) initialEmailString = label->text().empty() ? "{0}" : label->text();
    label->setText(engine::StringFormat(initialEmailString, manager->ParentalControlsEmail()));
}

void ParentalControlsScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    if (const ui::RectTransform* panel = settingsPanel.get(); panel && panel->gameObject().activeSelf())
        UpdateParentalControlsEmail();
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    const ui::RectTransform* setup = setupPanel.get();
    // Only the change towards set-up is polled, and only while the set-up panel is still hidden,
    // so the panels are not rebuilt each frame. The way back to the settings comes from other
    // calls to UpdateVisiblePanel, such as the one in EnteringScreen.
    if (manager && manager->RequiresSetup() && setup && !setup->gameObject().activeSelf())
        UpdateVisiblePanel();
    // The topmost test keeps Back from closing this screen underneath a help or set-up screen
    // opened over it.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) CloseScreen();
}

// Set-up may have been completed on another screen, so the choice of panel is made again on entry.
// The switches are not reloaded here.
void ParentalControlsScreen::EnteringScreen(bool wasActive) {
    ScreenBase::EnteringScreen(wasActive);
    if (isPreloading) return;
    UpdateVisiblePanel();
}

void ParentalControlsScreen::CloseScreen() {
    // If the screen could not be popped it is still in use, so neither the home panel nor the lock
    // test is touched.
    if (!PopScreen(this, false)) return;
    // The home screen is looked up in this screen's own group; if none is active there, closing
    // goes on without it.
    if (ScreenManager* screens = ScreenManager::Manager())
        if (AmoebaHomeScreen* home = screens->GetActiveScreen<AmoebaHomeScreen>(screenGroup))
            home->ShowPanel(AmoebaHomeScreen::Panels::AmoebasList, false);
    // Comes last, when this screen has been popped and the home panel chosen.
    if (ParentalControlsManager* manager = ParentalControlsManager::Manager())
        manager->PerformLockTestImmediately();
}

void ParentalControlsScreen::OnPlayTimesPressed() {
    CreateActiveScreen<ParentalControlsPlayTimesScreen>(true);
}

void ParentalControlsScreen::ClearTemporaryPlayTime() {
    if (ParentalControlsManager* manager = ParentalControlsManager::Manager())
        manager->ClearTemporaryPlayTime(true);
    // Update does not refresh this row, so without this call it would stay visible after the play
    // time was ended.
    ShowTemporaryPlayTimeIfRequired();
}

void ParentalControlsScreen::OnSetupButtonPressed() {
    CreateActiveScreen<ParentalControlsSetupScreen>(true);
}

// Opens the set-up screen either for a change of address alone or for the full set-up, depending
// on what is already stored.
void ParentalControlsScreen::OnChangeEmailPressed() {
    UpdateVisiblePanel();
    auto* setup = CreateActiveScreen<ParentalControlsSetupScreen>(true);
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    if (setup && manager) {
        // Changing only the address is confirmed with the existing passcode, so both must exist.
        // With an address but no passcode this is false, and the parent goes through the full
        // set-up with a new passcode entered twice.
        setup->updateEmailOnly = !manager->ParentalControlsEmail().empty() && manager->HasPasscode();
        // The flag is set after the screen was created, so its panels are refreshed here to take
        // it into account; the "Forgot?" button depends on it.
        setup->UpdateVisiblePanel();
    }
}

// Shared by the help methods below. The texts are set only if the help screen was actually
// created.
void ParentalControlsScreen::ShowHelpScreen(const std::string& title, const std::string& instructions) {
    if (auto* help = CreateActiveScreen<ParentalControlsHelpScreen>(true)) {
        help->setTitle(title);
        help->setInstructions(instructions);
    }
}

void ParentalControlsScreen::ShowLimitPlayTimeHelp() {
    ShowHelpScreen("Limit Play Time", "Choose how long and at what time of day your child can play.");
}
void ParentalControlsScreen::ShowRealWorldPurcahsesHelp() {
    ShowHelpScreen("Disable Real-World Purchases", "Password-protect any purchases that require real money.");
}
void ParentalControlsScreen::ShowLogOnOrOffHelp() {
    ShowHelpScreen("Disable Log On/Off", "Password-protect logging on or off through Facebook.");
}
void ParentalControlsScreen::ShowSocialSharingHelp() {
    ShowHelpScreen("Disable Social Sharing",
                   "Password-protect sharing (eg. paintings, screenshots, animated GIFs) to social media.");
}
void ParentalControlsScreen::ShowInsectSquashingHelp() {
    ShowHelpScreen("Disable Insect Squashing",
                   "Disable the Dovora Rarezava mini game and remove insects from the playgrounds.");
}
void ParentalControlsScreen::ShowRewardedVideosHep() {
    ShowHelpScreen("Disable Rewarded Videos",
                   "Prevent your child from watching rewarded video ads to gain free coins in the store.");
}
void ParentalControlsScreen::ShowMiniGamesHelp() {
    ShowHelpScreen("Disable Mini Games",
                   "Prevent your child from playing any of the mini games available on the home screen.");
}
void ParentalControlsScreen::ShowMicrobeDeathsHelp() {
    ShowHelpScreen(
        "Microbe Deaths",
        "In a microbe colony (viewed through the microscope toy), do not allow microbes to die. Microbes "
        "will still leave the colony and be replaced when they reach maturity.");
}
void ParentalControlsScreen::ShowParentalControlsEnabledHelp() {
    ShowHelpScreen("Enable/Disable Parental Controls", "You can disable all of parental controls.");
}
void ParentalControlsScreen::ShowParentalControlsEmailHelp() {
    ShowHelpScreen(
        "Email Address",
        "This address will be used to send a recovery key if you forget your passcode, and to notify you "
        "of important updates.");
}
void ParentalControlsScreen::ShowTemporaryPlayTimeHelp() {
    ShowHelpScreen(
        "Temporary Play Time",
        "Temporary play times are added from the lock screen. If you are in one, then this time is not "
        "counted toward your daily quota.");
}

// Registers the function that builds the screen under TemplateName. It creates the objects and
// fills the references; the listeners are attached later, in Awake.
void ParentalControlsScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Parental Controls");
        auto& screen = root.AddComponent<ParentalControlsScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        engine::GameObject& settings = ui::Child(content, "SettingsPanel", {0.03f, 0.11f}, {0.97f, 0.82f});
        screen.settingsPanel = &ui::RectTransform::Of(settings);
        engine::GameObject& container = ui::FillChild(settings, "Settings");
        screen.settingsContainer = &container.transform();
        // Two rows are added to the table's for today's and the temporary play time, so ten
        // entries give a count of 12. AddEntry and AddPlayTimeEntries must get the same count, or
        // their rows would overlap or leave gaps.
        const int entries = int(std::size(kEntries)), count = entries + 2;
        for (int i = 0; i < entries; ++i) {
            engine::GameObject& line = AddEntry(screen, container, kEntries[i], i, count);
            // Marks the master row, which Awake leaves out when it collects the rows to hide.
            if (i == 0) screen.parentalControlsEnabledEntry = &line.transform();
        }
        AddPlayTimeEntries(screen, container, entries, count);
        // Lies over the middle of the settings panel's area, which works because
        // UpdateVisiblePanel keeps only one of them active.
        engine::GameObject& setup = ui::Child(content, "SetupPanel", {0.05f, 0.3f}, {0.95f, 0.7f});
        screen.setupPanel = &ui::RectTransform::Of(setup);
        ui::AddLabel(ui::Child(setup, "Message", {0.0f, 0.5f}, {1.0f, 1.0f}),
                     "Parental controls are not set up on this device.",
                     {.size = 30, .color = store_look::ink});
        engine::GameObject& setupButton = ui::Child(setup, "SetUp", {0.25f, 0.1f}, {0.75f, 0.4f});
        screen.setupButton =
            &store_look::AddButton(setupButton, "ui/badge_ok_button", store_look::buy, "Set Up", 30);
        // Placed in the content and not in either panel, so the screen can be closed from the
        // settings and from the set-up message alike.
        engine::GameObject& close = ui::Child(content, "Close", {0.3f, 0.01f}, {0.7f, 0.1f});
        screen.closeButton = &store_look::AddButton(close, "ui/badge_ok_button", store_look::buy, "Done", 30);
    });
}
