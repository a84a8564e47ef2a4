#pragma once
// The home screen's list of the player's enclosures: one row per enclosure, newest first, each
// showing the enclosure's amoebas (name, age, portrait or body colour) and how long ago they were
// last active. A tap on a row is reported to the home screen.

#include <optional>
#include <string>
#include <vector>

#include "base/records/enclosure_meta_data.h"
#include "engine/core/component.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/scroll_rect.h"
#include "world/amoeba/life/screens/amoeba_info_entry.h"

class EnclosureAmoebasListEntry : public AmoebaInfoEntry {
public:
    engine::Guid enclosureGUID;  // empty until the row has filled itself
    std::optional<EnclosureMetaData> enclosureMetaData;
    std::string AmoebaNames;

    void PopulateData() override;
};

class EnclosureAmoebasList : public engine::Component {
public:
    using EnclosureAmoebasEntryClickedEvent = engine::ui::Event<EnclosureAmoebasListEntry*>;
    using EnclosureAmoebasRepopulatedEvent = engine::ui::Event<EnclosureAmoebasList*>;

    static constexpr float entryHeightFrac = 0.264f;
    static constexpr const char* TemplateName = "EnclosureAmoebasList";
    static constexpr const char* RowTemplateName = "EnclosureAmoebasListEntry";
    // Registers the list (a vertical scroll view) and its row (three amoeba slots and a notice).
    static void RegisterTemplates();

    std::string entryPrefab = RowTemplateName;
    EnclosureAmoebasEntryClickedEvent onEntryClicked;
    EnclosureAmoebasRepopulatedEvent onRepopulated;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    std::optional<std::vector<EnclosureMetaData>> enclosures;

    bool HasEntries() const { return enclosures && !enclosures->empty(); }
    void PopulateEnclosures();
    void ClearList();
    std::vector<EnclosureAmoebasListEntry*> Rows() const;

    void Awake() override;

private:
    void EntryClicked(EnclosureAmoebasListEntry* entry);
};
