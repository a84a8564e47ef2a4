#pragma once
// Babysitting: the list of the player's enclosures (newest first) to babysit a friend's amoebas
// in, with instructions naming the friend's first two amoebas, and the screen that tells how many
// pairs of amoebas the player may babysit per day.

#include <string>
#include <vector>

#include "activities/online/screens/account_prompt_screen.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"
#include "engine/ui/text.h"
#include "world/enclosure/enclosure.h"

class SimpleEnclosureListEntry : public engine::Component {
public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Button> mainButton;
    std::optional<Enclosure::EnclosureMetaData> enclosureMetaData;
    engine::Guid enclosureGUID;

    void Start() override;
};

class SimpleEnclosureList : public engine::Component {
public:
    static constexpr float entryHeightFrac = 0.118f;  // of the screen height

    engine::Ref<engine::GameObject> rowTemplate;  // holds a SimpleEnclosureListEntry
    engine::Ref<engine::GameObject> content;
    engine::ui::Event<SimpleEnclosureListEntry*> onEntryClicked;
    std::vector<Enclosure::EnclosureMetaData> enclosures;

    virtual std::vector<Enclosure::EnclosureMetaData> GetEnclosures();
    void PopulateEnclosures();
    std::vector<SimpleEnclosureListEntry*> rows() const;

    void Start() override { PopulateEnclosures(); }
    void OnEnable() override;

private:
    std::vector<engine::Ref<engine::GameObject>> rows_;
    bool started_ = false;
};

class EnclosureForBabysittingList : public SimpleEnclosureList {
public:
    engine::Ref<engine::ui::Text> instructionsText;  // "{0}" and "{1}" for two amoeba names
    engine::Ref<engine::GameObject> babysitPanel;
    engine::Ref<engine::GameObject> noBabysitPanel;

    void Awake() override { TakeTemplate(); }
    void SetAmoebaNames(const std::string& name1, const std::string& name2);
    std::vector<Enclosure::EnclosureMetaData> GetEnclosures() override;

private:
    void TakeTemplate();
    std::string originalInstructionsText_;
    bool hasTemplate_ = false;
};

class BabysitInstructionsScreen : public AccountPromptScreen {
public:
    static constexpr const char* TemplateName = "BabysitInstructionsScreen";

    engine::Ref<engine::ui::Text> instructionsText;  // "{0}" for the daily allowance
    engine::Ref<engine::ui::Button> okButton;

    void Awake() override;
    void SetMaxPairBabysitsPerDay(int32_t pairs);
    void OnOKButtonPressed() { ExitWithoutSave(); }
    // "several times" for a negative count, else "up to n time" or "times".
    static std::string AllowanceText(int32_t pairs);

    static void RegisterTemplate();
};
