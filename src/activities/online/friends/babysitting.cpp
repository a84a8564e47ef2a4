/*
 * Builds one row per owned enclosure from a template, and words the babysitting instructions.
 * PopulateEnclosures gets its data from the virtual GetEnclosures, so the babysitting list can
 * switch its panels in the same pass, and a row titles itself in its own Start from the metadata
 * it was handed. Taps on rows come out through the list's onEntryClicked. The instruction texts
 * carry numbered placeholders that are filled by plain text replacement.
 */
#include "activities/online/friends/babysitting.h"

#include "base/shell/input/camera_manager.h"
#include "engine/core/engine.h"
#include "engine/core/templates.h"
#include "engine/ui/layout_element.h"
#include "world/amoeba/life/amoeba_group.h"
#include "world/amoeba/life/screens/amoeba_screen_links.h"

namespace {

// The search resumes behind the inserted text, so a replacement that itself contains the
// placeholder is not expanded again. The searched text must not be empty, since an empty string is
// found at every position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The metadata's enclosure GUID, whether the record names it by a field or a reader.
template <class M>
engine::Guid EnclosureGuidOf(const M& metadata) {
    // The condition depends on M, so the branch not taken is discarded and need not compile for
    // that record type.
    if constexpr (requires { metadata.enclosureGUID(); })
        return metadata.enclosureGUID();
    else
        return metadata.enclosureGUID;
}

}  // namespace

void SimpleEnclosureListEntry::Start() {
    // Without metadata the GUID keeps its default and the title comes from a group that was never
    // loaded.
    if (enclosureMetaData) enclosureGUID = EnclosureGuidOf(*enclosureMetaData);
    if (engine::ui::Text* text = title.get()) {
        AmoebaGroup group;
        if (enclosureMetaData) group.LoadGroup(enclosureMetaData->amoebaGroupGUID);
        text->setText(group.GetCombinedNamesString());
    }
}

std::vector<Enclosure::EnclosureMetaData> SimpleEnclosureList::GetEnclosures() {
    // ownedEnclosures is a hook that may be unset; the list is then empty.
    return AmoebaScreenLinks::ownedEnclosures ? AmoebaScreenLinks::ownedEnclosures()
                                              : std::vector<Enclosure::EnclosureMetaData>();
}

// Before the first Start this does nothing, as Start fills the list itself and the rows would be
// built twice.
void SimpleEnclosureList::OnEnable() {
    // Shown again: rebuilt, so enclosures bought or removed meanwhile come and go.
    if (started_) PopulateEnclosures();
}

// The pointers are valid until the next PopulateEnclosures, which destroys the rows.
std::vector<SimpleEnclosureListEntry*> SimpleEnclosureList::rows() const {
    std::vector<SimpleEnclosureListEntry*> out;
    for (const auto& row : rows_)
        if (row.get())
            if (auto* entry = row->GetComponent<SimpleEnclosureListEntry>()) out.push_back(entry);
    return out;
}

void SimpleEnclosureList::PopulateEnclosures() {
    started_ = true;
    for (auto& row : rows_)
        if (row.get()) engine::Destroy(*row);
    rows_.clear();
    // Fetched before the template check, so the enclosures and the babysitting panels are up to
    // date even when no row can be built.
    enclosures = GetEnclosures();
    if (!rowTemplate.get() || !content.get()) return;
    float height = entryHeightFrac * static_cast<float>(CameraManager::screenHeight());
    for (const auto& enclosure : enclosures) {
        engine::GameObject& row = engine::Instantiate(*rowTemplate, &content->transform());
        row.SetActive(true);
        auto* layout = row.GetComponent<engine::ui::LayoutElement>();
        if (!layout) layout = &row.AddComponent<engine::ui::LayoutElement>();
        layout->setMinHeight(height);
        auto* entry = row.GetComponent<SimpleEnclosureListEntry>();
        if (!entry) continue;
        entry->enclosureMetaData = enclosure;
        if (engine::ui::Button* button = entry->mainButton.get()) {
            engine::Ref<SimpleEnclosureListEntry> handle(entry);
            button->onClick.AddListener([this, handle] {
                if (handle.get()) onEntryClicked.Invoke(handle.get());
            });
        }
        rows_.push_back(engine::Ref<engine::GameObject>(&row));
    }
}

// The wording is taken once, while it still holds its placeholders; taking it again after
// SetAmoebaNames would store the filled text. Without a text the flag stays false and a later call
// tries again.
void EnclosureForBabysittingList::TakeTemplate() {
    if (hasTemplate_) return;
    if (engine::ui::Text* text = instructionsText.get()) {
        originalInstructionsText_ = text->text();
        hasTemplate_ = true;
    }
}

void EnclosureForBabysittingList::SetAmoebaNames(const std::string& name1, const std::string& name2) {
    TakeTemplate();
    engine::ui::Text* text = instructionsText.get();
    if (!text) return;
    // Starts from the kept wording, not the shown one, so the names can be replaced any number of
    // times.
    std::string filled = originalInstructionsText_;
    ReplaceAll(filled, "{0}", name1);
    ReplaceAll(filled, "{1}", name2);
    text->setText(filled);
}

std::vector<Enclosure::EnclosureMetaData> EnclosureForBabysittingList::GetEnclosures() {
    auto list = SimpleEnclosureList::GetEnclosures();
    // One panel is the opposite of the other, so every rebuild shows just one of them.
    if (engine::GameObject* panel = babysitPanel.get()) panel->SetActive(!list.empty());
    if (engine::GameObject* panel = noBabysitPanel.get()) panel->SetActive(list.empty());
    return list;
}

void BabysitInstructionsScreen::Awake() {
    ScreenBase::Awake();
    if (engine::ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &BabysitInstructionsScreen::OnOKButtonPressed);
}

// For example -1 gives "several times", 0 "up to 0 times", 1 "up to 1 time" and 3 "up to 3 times".
std::string BabysitInstructionsScreen::AllowanceText(int32_t pairs) {
    if (pairs < 0) return "several times";
    return "up to " + std::to_string(pairs) + " time" + (pairs == 1 ? "" : "s");
}

// Fills the shown text in place, so it works once per screen: after the first call no placeholder
// is left to replace.
void BabysitInstructionsScreen::SetMaxPairBabysitsPerDay(int32_t pairs) {
    engine::ui::Text* text = instructionsText.get();
    if (!text) return;
    std::string filled = text->text();
    ReplaceAll(filled, "{0}", AllowanceText(pairs));
    text->setText(filled);
}

void BabysitInstructionsScreen::RegisterTemplate() {
    RegisterPromptTemplate<BabysitInstructionsScreen>("Babysitting", [](BabysitInstructionsScreen& screen,
                                                                        engine::GameObject& content) {
        screen.instructionsText = engine::Ref<engine::ui::Text>(&AddLine(
            content, "Instructions",
            "Look after a friend's amoebas in one of your enclosures and you both earn coins. You may "
            "babysit a pair of amoebas {0} a day.",
            {0.08f, 0.35f}, {0.92f, 0.85f}, 26));
        screen.okButton =
            engine::Ref<engine::ui::Button>(&AddButton(content, "OK", "OK", {0.35f, 0.08f}, {0.65f, 0.2f}));
    });
}
