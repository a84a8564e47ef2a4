/*
 * Sorts the button that closed a hint by its id. On dismissal it sends an analytics event with the
 * button's text, restarts the manager's spacing clock and then runs the base dismissal.
 */
#include "base/ui/tutorial/tutorial_popup_panel.h"

#include "base/ui/popup/info_button.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/ui_links.h"

bool TutorialPopupPanel::ActionPressed() {
    InfoButton* button = buttonPressed.get();
    return button && button->buttonID == TutorialManager::ButtonType::ActionButton;
}

bool TutorialPopupPanel::HideNextPressed() {
    InfoButton* button = buttonPressed.get();
    return button && button->buttonID == TutorialManager::ButtonType::HideNextButton;
}

void TutorialPopupPanel::DismissPopup() {
    // A close without any button also takes the second name, and its text becomes a placeholder.
    const char* eventName = ActionPressed() ? "TutorialActionButton" : "TutorialNextHideButton";
    InfoButton* button = buttonPressed.get();
    UiLinks::EventData data{
        {"ParameterItemId", engine::AnalyticsValue(button ? button->GetText() : "<N/A>")}};
    UiLinks::CustomEvent(eventName, &data);
    // Without a manager only the time stamp is skipped.
    if (TutorialManager* manager = TutorialManager::Manager()) manager->SetLastTutorialTimeToCurrent();
    InfoPopupPanel::DismissPopup();
}
