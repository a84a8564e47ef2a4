/*
 * Drives a list's population and messages and keeps its selection and scroll position in step with
 * its rows. Start and then each Update go through TriggerPopulateIfRequired, which calls the
 * subclass's RetryPopulate. The loader and the error panel replace each other through
 * HideMessages, and a visible error also stops further attempts. The rows in `buttons` are shared
 * by selection, sizing and scrolling, and each loop over them skips references that have gone
 * null.
 */
#include "activities/economy/store/general_list.h"

#include <cmath>

#include "activities/online/account_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/services/services.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_module.h"

void GeneralListButton::SetSizes(float buttonHeight, int fontSize) {
    if (auto* element = gameObject().GetComponent<engine::ui::LayoutElement>())
        element->setMinHeight(buttonHeight);
    if (engine::ui::Text* label = text.get()) label->resizeTextMaxSize = fontSize;
}

void GeneralList::Awake() {
    ShowLoader(true);
}

void GeneralList::Start() {
    TriggerPopulateIfRequired();
}

void GeneralList::Update() {
    TriggerPopulateIfRequired();
}

void GeneralList::TriggerPopulateIfRequired() {
    // An error on show blocks population until it is hidden, so a failed request is not repeated
    // every frame. A subclass that populates asynchronously must keep isPopulating set meanwhile,
    // or the next Update starts again.
    if (!CanAutoPopulate() || isPopulating || IsErrorVisible()) return;
    RetryPopulate();
}

void GeneralList::ShowLoader(bool show) {
    // Only showing evicts the other panel; hiding the loader leaves a visible error in place.
    if (show) HideMessages(loader.get());
    if (engine::ui::RectTransform* shown = loader.get()) shown->gameObject().SetActive(show);
}

void GeneralList::ShowError(bool show, const std::string& message) {
    if (show) HideMessages(error.get());
    if (engine::ui::RectTransform* panel = error.get()) panel->gameObject().SetActive(show);
    // The text is replaced even when the panel is being hidden, but only if it differs.
    if (engine::ui::Text* line = errorText.get(); line && line->text() != message) line->setText(message);
}

void GeneralList::HideMessages(const engine::ui::RectTransform* except) {
    if (engine::ui::RectTransform* shown = loader.get(); shown && shown != except)
        shown->gameObject().SetActive(false);
    if (engine::ui::RectTransform* panel = error.get(); panel && panel != except)
        panel->gameObject().SetActive(false);
}

bool GeneralList::IsErrorVisible() const {
    const engine::ui::RectTransform* panel = error.get();
    return panel && panel->gameObject().activeSelf();
}

bool GeneralList::IsConnected() {
    AccountManager* account = AccountManager::Manager();
    return account && account->isAuthenticated() && engine::Services::Get().device().isInternetReachable();
}

void GeneralList::ClearAllButtons() {
    for (auto& button : buttons)
        if (GeneralListButton* row = button.get()) engine::Destroy(row->gameObject());
    // The references go along with the rows, so IndexOf and the scroll arithmetic do not count
    // destroyed rows.
    buttons.clear();
    selectedButton = {};
}

void GeneralList::SetButtonSizes(float buttonHeight, int fontSize) {
    ButtonHeight = buttonHeight;
    FontSize = fontSize;
    for (auto& button : buttons)
        if (GeneralListButton* row = button.get()) row->SetSizes(buttonHeight, fontSize);
}

void GeneralList::SelectButton(GeneralListButton* button, bool scrollToButton) {
    selectedButton = engine::Ref<GeneralListButton>(button);
    for (auto& each : buttons) {
        GeneralListButton* row = each.get();
        if (!row) continue;
        // The selected row cannot be pressed again until another is chosen. A null button makes
        // every row pressable.
        if (engine::ui::Button* pressable = row->mainButton.get()) pressable->setInteractable(row != button);
    }
    if (scrollToButton) ScrollToButton(button);
}

int GeneralList::IndexOf(const GeneralListButton* button) const {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].get() == button) return int(i);
    return -1;
}

float GeneralList::ScrollPositionFor(int index, int count, float view, float row) {
    // The rows that lie below the view when the list is at the top; with none, or no measure of
    // a row, there is nowhere to scroll to.
    if (!(row > 0.0f) || !std::isfinite(view) || !std::isfinite(row)) return 1.0f;
    const float scrollableRows = float(count) - view / row;
    if (!(scrollableRows > 0.0f) || !std::isfinite(scrollableRows)) return 1.0f;
    // With 10 rows of 100 in a view of 300, 7 rows lie below: index 3 gives 1 - 3/7, about 0.57,
    // and index 8 gives a negative value, clamped to 0.
    const float position = 1.0f - float(index) * (1.0f / scrollableRows);
    if (!std::isfinite(position)) return 1.0f;
    return std::fmin(1.0f, std::fmax(0.0f, position));
}

void GeneralList::ScrollToButton(GeneralListButton* button) {
    engine::ui::ScrollRect* scroll = optionsList.get();
    if (!button || !scroll) return;
    // Layout must run before measuring, since rows just added may not have their heights yet.
    if (engine::ui::UiModule* module = engine::ui::UiModule::Find()) module->LayoutAll();
    const float view = engine::ui::RectTransform::Of(scroll->gameObject()).rect().height;
    const float row = engine::ui::RectTransform::Of(button->gameObject()).rect().height;
    const int index = IndexOf(button);
    // A button outside the list counts as row 0, which scrolls to the top.
    scroll->setVerticalNormalizedPosition(
        ScrollPositionFor(index < 0 ? 0 : index, int(buttons.size()), view, row));
}
