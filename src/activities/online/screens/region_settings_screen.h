#pragma once
// The player chooses the world region: the regions in a drop-down (four rows shown at a time),
// the stored region preselected, else "North America". Choosing "Europe" leads straight on to the
// privacy screen, any other region ends the choice.

#include <string>

#include "activities/online/screens/account_prompt_screen.h"
#include "engine/ui/dropdown.h"

class RegionSettingsScreen : public AccountPromptScreen {
public:
    static constexpr const char* TemplateName = "RegionSettingsScreen";
    static constexpr float rowHeightFrac = 0.083f;  // of the screen height
    static constexpr int maxVisibleRows = 4;

    engine::Ref<engine::ui::Dropdown> regionsDropdown;
    engine::Ref<engine::ui::Button> okButton;

    void Awake() override;
    void Start() override;
    void OnOKButtonPressed();
    // The text of the chosen option; empty without one.
    std::string SelectedRegion() const;

    static void RegisterTemplate();

private:
    void SizeList();
    void FillOptions();
};
