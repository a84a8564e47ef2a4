/*
 * Lets the user rename one amoeba: setSelectedAmoeba fills the title and the input, and OK or
 * Cancel closes the screen. Only OK with a changed name writes to the traits, saves them, tells
 * the listeners and asks for a push to the server, in that order. The back button takes the Cancel
 * path.
 */
#include "world/amoeba/life/screens/change_amoeba_name_screen.h"

#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/constants/global_strings.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/amoeba_screen_links.h"
#include "world/amoeba/life/screens/screen_text.h"

namespace ui = engine::ui;

void ChangeAmoebaNameScreen::Awake() {
    ScreenBase::Awake();
    if (ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &ChangeAmoebaNameScreen::OnOKButtonPressed);
    if (ui::Button* cancel = cancelButton.get())
        cancel->onClick.AddListener(*this, &ChangeAmoebaNameScreen::OnCancelButtonPressed);
}

// Back is ignored while the screen is preloading or another screen lies on top, so one press can't
// also close a screen underneath.
void ChangeAmoebaNameScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) OnCancelButtonPressed();
}

// Call it for each amoeba to be renamed. With no amoeba, or one without traits, the name is empty
// in both the title and the input.
void ChangeAmoebaNameScreen::setSelectedAmoeba(AmoebaMaker* amoeba) {
    selectedAmoeba_ = amoeba;
    const std::string name = amoeba && amoeba->traits ? amoeba->traits->traitsRawValues.name : "";
    if (ui::Text* title = titleText.get()) {
        // The title's first text is kept as the pattern, because the next line overwrites the
        // label. Without the copy, {0} would be gone when a second amoeba is selected.
        if (initialTitleString.empty()) initialTitleString = title->text();
        title->setText(screen_text::Format(initialTitleString, {GlobalStrings::MakePossessive(name)}));
    }
    // Filling in the current name is not an edit by the user, so the input's change listeners are
    // not notified.
    if (ui::InputField* input = nameInput.get()) input->SetTextWithoutNotify(name);
}

// An unchanged name skips saving, event and push, but the screen closes in every case.
void ChangeAmoebaNameScreen::OnOKButtonPressed() {
    AmoebaMaker* amoeba = selectedAmoeba_.get();
    ui::InputField* input = nameInput.get();
    if (amoeba && amoeba->traits && input) {
        const std::string newName = input->text();
        if (newName != amoeba->traits->traitsRawValues.name) {
            amoeba->traits->traitsRawValues.name = newName;
            AmoebaFile::AmoebaRecords records;
            records.guid = amoeba->guid;
            records.doNotSerialize = amoeba->doNotSerialize;
            records.doNotUpdateServer = amoeba->doNotUpdateServer;
            // Points at the live traits, which already hold the new name; assigning the name after
            // the save would write the old one.
            records.traits = &amoeba->traits->traitsRawValues;
            // Saved past the copy's own flags: a display copy's rename must reach its files.
            AmoebaFile::SaveAmoebaTraits(records, UploadPriority::High, true, true);
            onNameChanged.Invoke(newName);
            // The push is an optional hook, so the rename is still saved locally when none is
            // installed. It comes after the save, which has then already been requested with the
            // new name.
            if (AmoebaScreenLinks::pushToServer) AmoebaScreenLinks::pushToServer(UploadPriority::High);
        }
    }
    PopScreen(nullptr, false);
}

void ChangeAmoebaNameScreen::OnCancelButtonPressed() {
    PopScreen(nullptr, false);
}

void ChangeAmoebaNameScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Change Name");
        auto& title =
            ui::AddLabel(ui::Child(content, "Prompt", {0.05f, 0.62f}, {0.95f, 0.75f}), "Change {0} name",
                         {.size = 36, .color = engine::Color(0.16f, 0.2f, 0.22f, 1)});
        auto& inputObject = ui::Child(content, "NameInput", {0.1f, 0.48f}, {0.9f, 0.58f});
        inputObject.AddComponent<ui::Image>().setColor(engine::Color::white());
        auto& inputText = ui::AddLabel(ui::FillChild(inputObject, "Text", 10), "",
                                       {.size = 32, .color = engine::Color::black()});
        auto& input = inputObject.AddComponent<ui::InputField>();
        // Connects the field to the label that displays what is typed.
        input.textComponent = &inputText;
        input.characterLimit = 20;
        auto& okObject = ui::Child(content, "OK", {0.55f, 0.3f}, {0.9f, 0.4f});
        okObject.AddComponent<ui::Image>().setColor(engine::Color(0.22f, 0.71f, 0.29f, 1));
        auto& ok = ui::AddButton(okObject, "OK", {.size = 30, .color = engine::Color::white()});
        auto& cancelObject = ui::Child(content, "Cancel", {0.1f, 0.3f}, {0.45f, 0.4f});
        cancelObject.AddComponent<ui::Image>().setColor(engine::Color(0.6f, 0.6f, 0.6f, 1));
        auto& cancel = ui::AddButton(cancelObject, "Cancel", {.size = 30, .color = engine::Color::white()});
        auto& screen = root.AddComponent<ChangeAmoebaNameScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        // These references are what Awake and setSelectedAmoeba work through; both skip a part
        // that is not set.
        screen.titleText = &title;
        screen.nameInput = &input;
        screen.okButton = &ok;
        screen.cancelButton = &cancel;
    });
}
