#pragma once
// The player chooses the privacy type: one toggle per option that the template offers
// (personalised, non-personalised, essential only). Exactly one option can be on, and tapping it
// again keeps it on; OK stores the choice with the option's wording, and stays disabled until an
// option is chosen. Also the two labels of the settings list that show the current choice.

#include <string>
#include <utility>
#include <vector>

#include "activities/online/privacy_manager.h"
#include "activities/online/screens/account_prompt_screen.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class PrivacySettingsScreen : public AccountPromptScreen {
public:
    static constexpr const char* TemplateName = "PrivacySettingsScreen";

    engine::Ref<engine::ui::Toggle> togglePersonalized;
    engine::Ref<engine::ui::Toggle> toggleNonPersonalized;
    engine::Ref<engine::ui::Toggle> toggleEssential;
    engine::Ref<engine::ui::Button> buttonOK;
    engine::Ref<engine::ui::Button> moreInfoButton;
    // The toggles present, in the order Personalized, NonPersonalized, Essential.
    std::vector<std::pair<PrivacyType, engine::Ref<engine::ui::Toggle>>> toggles;

    void Awake() override;
    void OnOKButtonPressed();
    void OnMoreInfoButtonPressed();
    void OnSelectPersonalized(bool on);
    void OnSelectNonPersonalized(bool on);
    void OnSelectEssential(bool on);
    void SelectToggle(PrivacyType type);

    PrivacyType SelectedPrivacyType() const;
    // The texts inside the chosen toggle, in layout order, joined by " / ".
    std::string SelectedPrivacyMessage() const;

    static void RegisterTemplate();
};

// "Privacy Setting:" and the type for a player in Europe, else "Region:" and the region.
class PopulatePrivacyAndRegion : public engine::Component {
public:
    engine::Ref<engine::ui::Text> category;
    engine::Ref<engine::ui::Text> description;
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();
};

// The display text of the stored privacy type, on the label of its own object.
class PopulatePrivacyType : public engine::Component {
public:
    void Start() override { Refresh(true); }
    void Update() override { Refresh(false); }
    void Refresh(bool always);

private:
    bool shown_ = false;
    PrivacyType lastType_ = PrivacyType::None;
};
