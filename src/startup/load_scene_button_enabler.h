#pragma once
// Keeps its button off while a login or log-out is in progress: the button is interactable
// exactly when the account manager exists and is not authenticating. The button is only touched
// when that changes, and always on the first frame.

#include <optional>

#include "engine/core/component.h"

class LoadSceneButtonEnabler : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    void Refresh();

    std::optional<bool> lastInteractable;  // none before the first call
};
