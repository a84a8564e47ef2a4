#pragma once
// Shows on its text whether the intro plays at start ("On") or is skipped ("Off"), as the start-up
// manager keeps the setting; the text changes only when the setting does.

#include <optional>
#include <string>

#include "engine/core/component.h"

class PopulateShowIntro : public engine::Component {
public:
    std::string onString = "On";
    std::string offString = "Off";

    void Awake() override;
    void Update() override;

private:
    void Refresh();

    std::optional<bool> lastOnState;  // none before the first call
};
