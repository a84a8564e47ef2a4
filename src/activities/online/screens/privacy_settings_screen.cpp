/*
 * Makes separate toggles act as a single choice of privacy type and stores that choice when OK is
 * pressed. Awake collects the toggles that exist, and SelectToggle then sets them all from one
 * type, both for the stored setting and for each later pick. The selection lives in the toggles
 * themselves: the OK handler reads back the type and the wording shown beside it and passes both
 * to the privacy manager. Two label components show the resulting setting elsewhere.
 */
#include "activities/online/screens/privacy_settings_screen.h"

#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void PrivacySettingsScreen::Awake() {
    ScreenBase::Awake();
    toggles.clear();
    // Pairs a toggle with its type and its handler. An option whose toggle is missing is left out
    // of the list, so it can be neither selected nor reported.
    auto map = [this](PrivacyType type, engine::Ref<ui::Toggle>& toggle,
                      void (PrivacySettingsScreen::*select)(bool)) {
        if (!toggle.get()) return;
        toggles.emplace_back(type, toggle);
        toggle->onValueChanged.AddListener(*this, select);
    };
    map(PrivacyType::Personalized, togglePersonalized, &PrivacySettingsScreen::OnSelectPersonalized);
    map(PrivacyType::NonPersonalized, toggleNonPersonalized, &PrivacySettingsScreen::OnSelectNonPersonalized);
    map(PrivacyType::Essential, toggleEssential, &PrivacySettingsScreen::OnSelectEssential);
    if (ui::Button* ok = buttonOK.get())
        ok->onClick.AddListener(*this, &PrivacySettingsScreen::OnOKButtonPressed);
    if (ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &PrivacySettingsScreen::ExitWithoutSave);
    if (ui::Button* more = moreInfoButton.get())
        more->onClick.AddListener(*this, &PrivacySettingsScreen::OnMoreInfoButtonPressed);
    PrivacyManager* privacy = PrivacyManager::Manager();
    // Must come after the toggles are collected, as it walks that list. A stored type of None
    // matches no option, so nothing is on and OK stays disabled until the player picks.
    SelectToggle(privacy ? privacy->UserPrivacyType() : PrivacyType::None);
}

void PrivacySettingsScreen::SelectToggle(PrivacyType type) {
    bool anyOn = false;
    for (auto& [toggleType, toggle] : toggles) {
        if (!toggle.get()) continue;
        bool on = toggleType == type;
        // Setting the state silently keeps the handlers from calling back into this loop.
        toggle->SetIsOnWithoutNotify(on);
        // The chosen toggle is locked so that tapping it again cannot leave nothing selected.
        // After Essential is picked, it is on and locked while the other two are off and can be
        // tapped.
        toggle->setInteractable(!on);
        anyOn = anyOn || on;
    }
    if (ui::Button* ok = buttonOK.get()) ok->setInteractable(anyOn);
}

// Only switching on matters in these handlers; SelectToggle turns the other options off.
void PrivacySettingsScreen::OnSelectPersonalized(bool on) {
    if (on) SelectToggle(PrivacyType::Personalized);
}
void PrivacySettingsScreen::OnSelectNonPersonalized(bool on) {
    if (on) SelectToggle(PrivacyType::NonPersonalized);
}
void PrivacySettingsScreen::OnSelectEssential(bool on) {
    if (on) SelectToggle(PrivacyType::Essential);
}

// SelectToggle leaves at most one toggle on, so the first one found is the choice. None means that
// nothing has been picked.
PrivacyType PrivacySettingsScreen::SelectedPrivacyType() const {
    for (const auto& [type, toggle] : toggles)
        if (toggle.get() && toggle->isOn()) return type;
    return PrivacyType::None;
}

std::string PrivacySettingsScreen::SelectedPrivacyMessage() const {
    for (const auto& [type, toggle] : toggles) {
        if (!toggle.get() || !toggle->isOn()) continue;
        std::string message;
        // Joins the texts under the chosen row, so that the wording the player saw is stored with
        // the type. The separator goes in only once there is text before it, as in \"Essential
        // Only / No ads or analytics from outside services\".
        for (ui::Text* text : toggle->gameObject().GetComponentsInChildren<ui::Text>(true))
            message += (message.empty() ? "" : " / ") + text->text();
        return message;
    }
    return {};
}

void PrivacySettingsScreen::OnOKButtonPressed() {
    // The selection is read from the toggles, so this has to happen before the screen is popped.
    if (PrivacyManager* privacy = PrivacyManager::Manager())
        privacy->SetPrivacyInfo(SelectedPrivacyType(), SelectedPrivacyMessage());
    // Copied before the pop for use after it. Unlike the display name screen, this one does not
    // check whether the choice changed.
    bool showPending = showPendingUpdateIfNotConnected;
    PopScreen(nullptr, false);
    if (showPending) ShowChangesPendingConnectionDialog(nullptr);
}

void PrivacySettingsScreen::OnMoreInfoButtonPressed() {
    if (PrivacyManager* privacy = PrivacyManager::Manager()) privacy->LaunchPrivacyWebPage();
}

void PrivacySettingsScreen::RegisterTemplate() {
    RegisterPromptTemplate<PrivacySettingsScreen>("Privacy", [](PrivacySettingsScreen& screen,
                                                                engine::GameObject& content) {
        AddLine(content, "Prompt", "How may Zindelo use your data?", {0.05f, 0.75f}, {0.95f, 0.83f}, 28);
        struct Option {
            const char* name;
            const char* title;
            const char* detail;
            engine::Ref<ui::Toggle>* field;
        };
        // Each entry points at the screen member that will receive its toggle, so one loop can
        // build the rows and wire them up.
        Option options[] = {
            {"Personalized", "Personalized", "Ads and offers chosen for you", &screen.togglePersonalized},
            {"NonPersonalized", "Non-Personalized", "Ads not chosen for you", &screen.toggleNonPersonalized},
            {"Essential", "Essential Only", "No ads or analytics from outside services",
             &screen.toggleEssential},
        };
        // Below the title and the question.
        float top = 0.73f;
        // Each row is 0.14 high and starts 0.16 below the last, leaving a gap of 0.02: the rows
        // span 0.59 to 0.73, 0.43 to 0.57 and 0.27 to 0.41. That ends above the buttons, whose top
        // is at 0.2; a fourth row would reach down to 0.11 and overlap them.
        for (const Option& option : options) {
            engine::GameObject& row = ui::Child(content, option.name, {0.1f, top - 0.14f}, {0.9f, top});
            auto& image = row.AddComponent<ui::Image>();
            image.setColor(engine::Color(1, 1, 1, 1));
            auto& toggle = row.AddComponent<ui::Toggle>();
            // A thin strip on the left edge marks the chosen row; the labels start at 0.03 to stay
            // clear of it.
            engine::GameObject& mark = ui::Child(row, "Checkmark", {0, 0}, {0.02f, 1});
            auto& markImage = mark.AddComponent<ui::Image>();
            markImage.setColor(engine::Color(0.2f, 0.6f, 0.3f, 1));
            toggle.graphic = engine::Ref<ui::Graphic>(&markImage);
            ui::AddLabel(ui::Child(row, "Title", {0.03f, 0.5f}, {0.97f, 1}), option.title, {.size = 26});
            ui::AddLabel(ui::Child(row, "Detail", {0.03f, 0}, {0.97f, 0.5f}), option.detail, {.size = 20});
            *option.field = engine::Ref<ui::Toggle>(&toggle);
            top -= 0.16f;
        }
        screen.moreInfoButton = engine::Ref<ui::Button>(
            &AddButton(content, "MoreInfo", "More Info", {0.1f, 0.1f}, {0.36f, 0.2f}));
        screen.backButton =
            engine::Ref<ui::Button>(&AddButton(content, "Back", "Back", {0.38f, 0.1f}, {0.62f, 0.2f}));
        screen.buttonOK =
            engine::Ref<ui::Button>(&AddButton(content, "OK", "OK", {0.64f, 0.1f}, {0.9f, 0.2f}));
    });
}

void PopulatePrivacyAndRegion::Refresh() {
    PrivacyManager* privacy = PrivacyManager::Manager();
    if (!privacy) return;
    // One pair of labels serves both cases: inside the EEA it shows the privacy setting, elsewhere
    // the region.
    bool eea = privacy->IsEEA();
    std::string categoryText = eea ? "Privacy Setting:" : "Region:";
    std::string descriptionText = eea ? privacy->DescriptivePrivacyType() : privacy->RegionOrUnknown();
    // Comparing first means that repeated refreshes leave unchanged labels alone.
    if (ui::Text* text = category.get(); text && text->text() != categoryText) text->setText(categoryText);
    if (ui::Text* text = description.get(); text && text->text() != descriptionText)
        text->setText(descriptionText);
}

void PopulatePrivacyType::Refresh(bool always) {
    PrivacyManager* privacy = PrivacyManager::Manager();
    ui::Text* text = gameObject().GetComponent<ui::Text>();
    if (!privacy || !text) return;
    PrivacyType type = privacy->UserPrivacyType();
    // shown_ is tested as well as the type, because lastType_ means nothing until a type has been
    // written. The early return above leaves both untouched, so a later refresh can still do the
    // first write.
    if (!always && shown_ && type == lastType_) return;
    shown_ = true;
    lastType_ = type;
    text->setText(PrivacyManager::GetDescriptivePrivacyType(type));
}
