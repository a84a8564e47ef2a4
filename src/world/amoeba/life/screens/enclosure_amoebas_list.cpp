/*
 * Shows the player's enclosures as rows of a scroll list, each with the names, birth dates and
 * portraits of its amoebas. Filling the list asks a link for the owned enclosures, clears the old
 * rows and makes one row from a template for each record. A row reads its amoebas from the saved
 * files, and a portrait missing on the device can arrive later through a callback. Clicks travel
 * from the row's button to the list and on to its listeners. The links are optional: without the
 * one for owned enclosures the list is empty.
 */
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"

#include "base/shell/input/camera_manager.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/input/extended_button.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/vertical_layout_group.h"
#include "world/amoeba/life/screens/amoeba_screen_links.h"

namespace ui = engine::ui;

// Works from a record set beforehand or loads one by enclosureGUID. Without a group it makes two
// "N/A" entries as placeholders; a group that loads but is empty makes none.
void EnclosureAmoebasListEntry::PopulateData() {
    if (!enclosureMetaData && AmoebaScreenLinks::loadEnclosureMetaData)
        enclosureMetaData = AmoebaScreenLinks::loadEnclosureMetaData(enclosureGUID);
    std::optional<AmoebaGroupValues> group;
    if (enclosureMetaData) {
        // The record's own GUID replaces the one the row held, so the two agree from here on.
        enclosureGUID = enclosureMetaData->enclosureGUID();
        group = AmoebaFile::LoadAmoebaGroup(enclosureMetaData->amoebaGroupGUID);
    }
    const engine::DateTime now = engine::DateTime::Now();
    // Starting from now and taking each earlier time leaves the oldest activity among the amoebas.
    // A saved time in the future is ignored.
    engine::DateTime lastActive = now;
    const size_t n = group ? group->amoebaGUIDs.size() : 2;
    AmoebaNames.clear();
    for (size_t i = 0; i < n; ++i) {
        AmoebaDataEntry& data = amoebaDataEntries.emplace_back();
        // Fully transparent unless the amoeba has no portrait and its genetics load; then its body
        // colour is used.
        data.amoebaColor = engine::Color(0, 0, 0, 0);
        if (!group) {
            data.amoebaName = "N/A";
            data.amoebaDOB = now;
            AmoebaNames = "Amoebas";
            continue;
        }
        const engine::Guid& guid = group->amoebaGUIDs[i];
        const auto traits = AmoebaFile::LoadAmoebaTraits(guid);
        if (const auto states = AmoebaFile::LoadAmoebaStateValues(guid);
            states && states->lastActiveTime < lastActive)
            lastActive = states->lastActiveTime;
        data.amoebaName = traits && !traits->name.empty() ? traits->name : "No Name";
        data.amoebaDOB = traits ? traits->dateOfBirth : now;
        // With three amoebas this gives "A, B & C": at i = 1 the test is 2 < 3 and adds a comma,
        // at i = 2 it is 3 < 3 and adds the ampersand. The first name finds the string empty and
        // gets no separator.
        if (!AmoebaNames.empty()) AmoebaNames += i + 1 < n ? ", " : " & ";
        AmoebaNames += data.amoebaName;
        std::shared_ptr<engine::Texture> portrait;
        if (AmoebaScreenLinks::loadAmoebaSnapshot) portrait = AmoebaScreenLinks::loadAmoebaSnapshot(guid);
        if (portrait) {
            data.amoebaSnapshot = engine::Sprite::Create(
                portrait, engine::Rect(0, 0, float(portrait->width()), float(portrait->height())),
                {0.5f, 0.5f});
        } else {
            if (const auto genes = AmoebaFile::LoadAmoebaGenetics(guid))
                data.amoebaColor = engine::Color(genes->bodyColor);
            // A portrait kept on the server but not on this device (a restored account) comes
            // in its slot once fetched.
            if (AmoebaScreenLinks::fetchMissingSnapshot) {
                // The texture may arrive after the row has been destroyed, for instance when the
                // list is filled again, so the callback holds a reference it can test instead of a
                // bare pointer.
                engine::Ref<EnclosureAmoebasListEntry> self(this);
                AmoebaScreenLinks::fetchMissingSnapshot(
                    guid, [self, i](std::shared_ptr<engine::Texture> texture) {
                        EnclosureAmoebasListEntry* row = self.get();
                        // The group may hold more amoebas than the row has slots, so the index is
                        // checked as well.
                        if (!row || i >= row->uiEntries.size()) return;
                        row->uiEntries[i].SetSnapshotTextureWithDestroy(std::move(texture));
                        // White replaces the body colour that stood in for the portrait, so the
                        // picture is not tinted.
                        row->uiEntries[i].SetSnapshotColor(engine::Color::white());
                    });
            }
        }
    }
    setLastActiveTime(lastActive);
}

void EnclosureAmoebasList::Awake() {
    // The template sets scrollRect itself; the search serves a list built without it.
    if (!scrollRect) scrollRect = gameObject().GetComponentInChildren<ui::ScrollRect>(true);
    PopulateEnclosures();
}

std::vector<EnclosureAmoebasListEntry*> EnclosureAmoebasList::Rows() const {
    if (!scrollRect) return {};
    return scrollRect->gameObject().GetComponentsInChildren<EnclosureAmoebasListEntry>(true);
}

// Rows are destroyed at once, not at the end of the frame, so that Rows() does not return old and
// new ones together after a refill. The rows are collected before the first is destroyed, so the
// loop is not disturbed.
void EnclosureAmoebasList::ClearList() {
    if (!scrollRect) return;
    for (AmoebaInfoEntry* row : scrollRect->gameObject().GetComponentsInChildren<AmoebaInfoEntry>(true))
        engine::DestroyImmediate(row->gameObject());
}

void EnclosureAmoebasList::PopulateEnclosures() {
    ClearList();
    enclosures = AmoebaScreenLinks::ownedEnclosures ? AmoebaScreenLinks::ownedEnclosures()
                                                    : std::vector<EnclosureMetaData>();
    ui::ScrollRect* scroll = scrollRect.get();
    engine::Transform* content = scroll && scroll->content ? &scroll->content->transform() : nullptr;
    if (content) {
        for (const auto& record : *enclosures) {
            engine::GameObject* object = engine::Templates::Instantiate(entryPrefab, content);
            if (!object) continue;
            auto* row = object->GetComponent<EnclosureAmoebasListEntry>();
            if (!row) {
                // An object without the row component could not show a record, and ClearList might
                // not find it later, so it is removed here.
                engine::DestroyImmediate(*object);
                continue;
            }
            if (auto* element = object->GetComponent<ui::LayoutElement>())
                element->setMinHeight(float(CameraManager::screenHeight()) * entryHeightFrac);
            if (ExtendedButton* button = row->mainButton.get()) {
                engine::Ref<EnclosureAmoebasListEntry> rowRef(row);
                engine::Ref<EnclosureAmoebasList> self(this);
                button->onClick.AddListener([self, rowRef] {
                    // Both references are tested because the list or the row may be gone when the
                    // click is handled.
                    if (self && rowRef) self->EntryClicked(rowRef.get());
                });
                button->onLongPress.AddListener([] {});
            }
            // The template is inactive, so the record is in place before the row is activated and
            // starts to work.
            row->enclosureMetaData = record;
            object->SetActive(true);
        }
    }
    // Sent even when no row could be made, so listeners also hear of an empty list.
    onRepopulated.Invoke(this);
}

void EnclosureAmoebasList::EntryClicked(EnclosureAmoebasListEntry* entry) {
    onEntryClicked.Invoke(entry);
}

void EnclosureAmoebasList::RegisterTemplates() {
    engine::Templates::Register(RowTemplateName, [](engine::GameObject& root) {
        ui::RectTransform::Of(root).setSizeDelta({0, 400});
        root.AddComponent<ui::LayoutElement>();
        root.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 0.85f));
        auto& button = root.AddComponent<ExtendedButton>();
        auto& row = root.AddComponent<EnclosureAmoebasListEntry>();
        row.mainButton = &button;
        const engine::Color ink(0.16f, 0.2f, 0.22f, 1.0f);
        for (int i = 0; i < 3; ++i) {
            // The slots start at 0.02, 0.347 and 0.674 of the row's width, and the last one ends
            // at 0.974.
            const float x0 = 0.02f + float(i) * 0.327f;
            auto& slot = ui::Child(root, "Amoeba", {x0, 0.2f}, {x0 + 0.3f, 0.98f});
            AmoebaInfoEntry::AmoebaUIEntry entry;
            entry.container = &slot;
            auto& portrait = ui::Child(slot, "Portrait", {0.2f, 0.38f}, {0.8f, 1.0f});
            auto& image = portrait.AddComponent<ui::Image>();
            image.preserveAspect = true;
            entry.snapshot = &image;
            entry.name = &ui::AddLabel(ui::Child(slot, "Name", {0, 0.18f}, {1, 0.36f}), "",
                                       {.size = 34, .color = ink});
            entry.age =
                &ui::AddLabel(ui::Child(slot, "Age", {0, 0.0f}, {1, 0.18f}), "", {.size = 26, .color = ink});
            row.uiEntries.push_back(entry);
        }
        row.noticeText = &ui::AddLabel(ui::Child(root, "Notice", {0.02f, 0.02f}, {0.98f, 0.18f}), "",
                                       {.size = 28, .color = engine::Color::white()});
        row.noticeColorGood = ink;
        // The row is a share of the screen's height: on a wide screen its texts shrink to fit.
        for (ui::Text* text : root.GetComponentsInChildren<ui::Text>(true)) {
            // The authored size becomes the upper limit, so best fit can shrink a text but not
            // enlarge it. The loop has to follow the creation of the labels, or it would miss
            // them.
            text->resizeTextMaxSize = text->fontSize;
            text->resizeTextForBestFit = true;
        }
        root.SetActive(false);
    });
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        ui::Fill(root);
        auto& scrollObject = ui::FillChild(root, "Scroll");
        auto& scroll = scrollObject.AddComponent<ui::ScrollRect>();
        scroll.horizontal = false;
        auto& content = ui::Child(scrollObject, "Content", {0, 1}, {1, 1});
        auto& contentRT = ui::RectTransform::Of(content);
        // With the pivot at the top edge, the content grows downward as rows are added and the
        // first row stays at the top.
        contentRT.setPivot({0.5f, 1.0f});
        auto& stack = ui::AddVerticalStack(content, {.spacing = 12});
        stack.childControlHeight = true;
        content.AddComponent<ui::ContentSizeFitter>().verticalFit =
            ui::ContentSizeFitter::FitMode::PreferredSize;
        scroll.content = &contentRT;
        root.AddComponent<EnclosureAmoebasList>().scrollRect = &scroll;
    });
}
