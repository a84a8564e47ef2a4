/*
 * Start and Update both poll through Refresh, which remembers its last result; an empty
 * lastInteractable equals neither true nor false, so the first call always gets past the
 * comparison.
 */
#include "startup/load_scene_button_enabler.h"

#include "activities/online/account_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

void LoadSceneButtonEnabler::Start() {
    Refresh();
}

void LoadSceneButtonEnabler::Update() {
    Refresh();
}

void LoadSceneButtonEnabler::Refresh() {
    AccountManager* account = AccountManager::Manager();
    const bool interactable = account && !account->isAuthenticating;
    if (lastInteractable == interactable) return;
    lastInteractable = interactable;
    if (auto* button = GetComponent<engine::ui::Button>()) button->setInteractable(interactable);
}
