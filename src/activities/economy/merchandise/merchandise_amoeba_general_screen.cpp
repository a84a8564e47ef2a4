/*
 * Runs the screens on which a player picks an amoeba, painting, colour or size for a product and
 * sees the result in a preview. The shared Start creates the lists a product uses and fills the
 * amoeba list; each product's Start calls it first, adds its own entries, and only then shows the
 * first list and checks for empty ones. UpdateWithOptions reads the selected entry of each list
 * and turns them into the summary text and the preview. Because portraits can arrive late, Update
 * calls it again as long as the amoeba preview is hidden.
 */
#include "activities/economy/merchandise/merchandise_amoeba_general_screen.h"

#include <algorithm>

#include "activities/economy/inventory_manager.h"
#include "activities/economy/merchandise/merchandise_amoeba_list_entry.h"
#include "activities/economy/merchandise/merchandise_delayed_image_list_entry.h"
#include "activities/economy/merchandise/merchandise_options_list_entry.h"
#include "activities/media/media_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace ui = engine::ui;

namespace {

void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

std::string TitleOf(const MerchandiseOptionsListEntry* entry) {
    // A missing selection gives an empty title, so the summary keeps its line with nothing after
    // the colon.
    return entry ? entry->GetTitle() : std::string();
}

}  // namespace

// ---- Set-up

void MerchandiseAmoebaGeneralScreen::Awake() {
    MerchandiseCustomizationScreen::Awake();
    SetShown(loadingText.get(), false);
}

void MerchandiseAmoebaGeneralScreen::Start() {
    MerchandiseCustomizationScreen::Start();
    if (isPreloading) return;
    // The table refers to the member strings without copying them and is read right here, so a
    // derived screen has to change its titles and messages before this point, as
    // MerchandisePaintingScreen does in Awake.
    struct Standard {
        bool used;
        const char* id;
        const std::string& shortTitle;
        const std::string& empty;
    };
    const Standard standard[] = {
        {useAmoebasList, OptionsList::Amoebas, amoebaTitleString, amoebasEmptyMessage},
        {useImagesList, OptionsList::Images, imageTitleString, imagesEmptyMessage},
        {useColorsList, OptionsList::Colors, colorTitleString, colorsEmptyMessage},
        {useSizesList, OptionsList::Sizes, sizeTitleString, sizesEmptyMessage},
    };
    // The table's order is the order of the lists: amoebas, images, colours, sizes. The full title
    // joins the select text and the short title, so a short title of "Painting" ends the heading
    // with that word.
    for (const Standard& list : standard)
        if (list.used)
            lists.emplace_back(list.id, selectTitleString + list.shortTitle, list.shortTitle,
                               CreateNewScrollRect(), list.empty);
    hasAmoebasList_ = AmoebasGroup() != nullptr;
    // The hidden preview is also the signal that Update goes by: while it is inactive, a portrait
    // is still awaited.
    SetShown(previewAmoebaImage.get(), false);
    SetShown(loadingText.get(), true);
    if (ListGroup* amoebas = AmoebasGroup()) PopulateListWithAmoebas(*amoebas, amoebaListEntryPrefab);
}

void MerchandiseAmoebaGeneralScreen::Update() {
    MerchandiseCustomizationScreen::Update();
    if (isPreloading) return;
    // A portrait made off screen shows in the frame after it was saved.
    const ui::Image* preview = previewAmoebaImage.get();
    if (!preview || preview->gameObject().activeSelf()) return;
    // The cast gives null both when nothing is selected and when the entry is of another type, so
    // one test covers both.
    const auto* amoeba =
        dynamic_cast<MerchandiseAmoebaListEntry*>(GetSelectedEntryInList(OptionsList::Amoebas));
    if (amoeba && amoeba->SuccessfullyLoaded) UpdateWithOptions();
}

// ---- Filling the lists

void MerchandiseAmoebaGeneralScreen::PopulateListWithAmoebas(ListGroup& listGroup,
                                                             const std::string& listEntryPrefab) {
    InventoryManager* inventory = InventoryManager::Manager();
    if (!inventory) return;
    // The ID is copied because the group is looked up afresh before each entry instead of relying
    // on the reference, which would go stale if the lists changed during filling. If the group is
    // gone, filling stops.
    const std::string id = listGroup.listID;
    for (const auto& enclosure : inventory->GetAllOwnedEnclosureMetaData(true, true)) {
        const auto group = AmoebaFile::LoadAmoebaGroup(enclosure.amoebaGroupGUID);
        // An enclosure whose amoeba group can't be loaded adds no entries, and the others are
        // still listed.
        if (!group) continue;
        for (const engine::Guid& amoeba : group->amoebaGUIDs) {
            ListGroup* list = GetGroupWithID(id);
            if (!list) return;
            if (auto* entry = AddEntryToList<MerchandiseAmoebaListEntry>(*list, listEntryPrefab))
                entry->setAmoebaGUID(amoeba);
        }
    }
    // Selecting the first entry gives the preview an amoeba to wait for; with no amoebas the list
    // stays without a selection.
    if (ListGroup* list = GetGroupWithID(id))
        if (MerchandiseOptionsListEntry* first = list->GetFirstEntry()) SelectEntry(first, false);
}

// Without an icon the swatch keeps the sprite of its template, and without a rightColor that
// colour is left alone. The overlayColor is only stored here; UpdateWithOptions applies it to the
// texts over the product.
MerchandiseColorListEntry* MerchandiseAmoebaGeneralScreen::AddColorToList(
    ListGroup& listGroup, const std::string& colorEntryPrefab, const std::string& title,
    const engine::Color& color, const engine::Color& overlayColor,
    const std::shared_ptr<engine::Sprite>& icon, std::optional<engine::Color> rightColor) {
    auto* entry = AddEntryToList<MerchandiseColorListEntry>(listGroup, colorEntryPrefab);
    if (!entry) return nullptr;
    if (ui::Image* swatch = entry->image.get())
        if (icon) swatch->sprite = icon;
    entry->setColor(color);
    if (rightColor) entry->setRightColor(*rightColor);
    entry->overlayColor = overlayColor;
    entry->SetTitle(title);
    return entry;
}

MerchandiseTextListEntry* MerchandiseAmoebaGeneralScreen::AddTextToList(ListGroup& listGroup,
                                                                        const std::string& textEntryPrefab,
                                                                        const std::string& title) {
    auto* entry = AddEntryToList<MerchandiseTextListEntry>(listGroup, textEntryPrefab);
    if (entry) entry->SetTitle(title);
    return entry;
}

// Swatches borrow the sprite of the product preview, so they show the product's own shape. Each
// colour is paired with a contrasting text colour: choosing "Black" tints the preview black and
// turns its text white.
void MerchandiseAmoebaGeneralScreen::AddStandardColors() {
    ListGroup* colors = ColorsGroup();
    if (!colors) return;
    const ui::Image* preview = previewImage.get();
    const std::shared_ptr<engine::Sprite> icon = preview ? preview->sprite : nullptr;
    const engine::Color black(0, 0, 0, 1), white(1, 1, 1, 1), blue(0, 0, 1, 1);
    AddColorToList(*colors, colorListEntryPrefab, "Black", black, white, icon);
    AddColorToList(*colors, colorListEntryPrefab, "White", white, black, icon);
    AddColorToList(*colors, colorListEntryPrefab, "Blue", blue, white, icon);
    // The default is found by title, so this string must match the one passed to AddColorToList
    // above, or nothing gets selected.
    if (MerchandiseOptionsListEntry* selected = FindEntry(OptionsList::Colors, "Black"))
        SelectEntry(selected, false);
}

// Compares titles exactly, including case, and returns the first match, so of two entries with the
// same title in a list only the earlier can be found. Entries that no longer exist are skipped.
MerchandiseOptionsListEntry* MerchandiseAmoebaGeneralScreen::FindEntry(const std::string& listID,
                                                                       const std::string& title) {
    ListGroup* group = GetGroupWithID(listID);
    if (!group) return nullptr;
    for (const auto& held : group->entries)
        if (MerchandiseOptionsListEntry* entry = held.get(); entry && entry->GetTitle() == title)
            return entry;
    return nullptr;
}

// ---- Summary and preview

std::string MerchandiseAmoebaGeneralScreen::StandardListLines() {
    // Only lists this product has add a line. With colours and sizes but no amoebas, choosing
    // "Black" and "Medium" gives "Color: Black" and "Size: Medium", each ending in a line break.
    std::string lines;
    if (AmoebasGroup())
        lines += engine::StringFormat("Amoeba: {0}\n", TitleOf(GetSelectedEntryInList(OptionsList::Amoebas)));
    if (ColorsGroup())
        lines += engine::StringFormat("Color: {0}\n", TitleOf(GetSelectedEntryInList(OptionsList::Colors)));
    if (SizesGroup())
        lines += engine::StringFormat("Size: {0}\n", TitleOf(GetSelectedEntryInList(OptionsList::Sizes)));
    return lines;
}

std::string MerchandiseAmoebaGeneralScreen::GetOptionsString() {
    return StandardListLines();
}

void MerchandiseAmoebaGeneralScreen::UpdateWithOptions() {
    SetOptionsSummaryText(GetOptionsString());
    auto* amoeba = dynamic_cast<MerchandiseAmoebaListEntry*>(GetSelectedEntryInList(OptionsList::Amoebas));
    auto* color = dynamic_cast<MerchandiseColorListEntry*>(GetSelectedEntryInList(OptionsList::Colors));
    auto* painting =
        dynamic_cast<MerchandiseDelayedImageListEntry*>(GetSelectedEntryInList(OptionsList::Images));
    // There are three cases: a finished portrait replaces the loading text, an unfinished one or
    // no selection brings the loading text back, and a product without an amoeba list leaves both
    // as they are.
    if (amoeba && amoeba->SuccessfullyLoaded) {
        if (ui::Image* preview = previewAmoebaImage.get()) {
            if (const ui::Image* portrait = amoeba->amoebaImage.get()) preview->sprite = portrait->sprite;
            // Activating the preview ends the polling in Update. Choosing an amoeba whose portrait
            // isn't ready hides it again, and the polling resumes.
            preview->gameObject().SetActive(true);
        }
        SetShown(loadingText.get(), false);
    } else if (AmoebasGroup()) {
        SetShown(previewAmoebaImage.get(), false);
        SetShown(loadingText.get(), true);
    }
    // The large picture shares the sprite the list entry already holds, so nothing is read from
    // disk here.
    if (painting)
        if (ui::Image* loaded = loadedImage.get())
            if (const ui::Image* picture = painting->image.get()) loaded->sprite = picture->sprite;
    if (color) {
        if (ui::Image* preview = previewImage.get()) preview->setColor(color->color());
        // Both texts take the overlay colour, so the loading message stays readable on the tinted
        // product too.
        if (ui::Text* text = previewText.get()) text->setColor(color->overlayColor);
        if (ui::Text* text = loadingText.get()) text->setColor(color->overlayColor);
    }
}

// ---- Product screens

void MerchandiseAmoebaMugScreen::Start() {
    // The shared Start has to run first: it creates the lists that AddStandardColors looks up, and
    // without them no colours would be added.
    MerchandiseAmoebaGeneralScreen::Start();
    // Returning early from the shared Start doesn't leave this method, so the test is repeated
    // here.
    if (isPreloading) return;
    AddStandardColors();
    ShowFirstList();
    // Must follow the filling, since a list checked earlier would count as empty.
    ShowErrorIfEmpty();
}

void MerchandiseAmoebaTShirtScreen::Start() {
    MerchandiseAmoebaGeneralScreen::Start();
    if (isPreloading) return;
    AddStandardColors();
    if (ListGroup* sizes = SizesGroup()) {
        // Sizes are plain text entries in rising order, and the titles are what the summary later
        // prints.
        for (const char* size : {"Extra Small", "Small", "Medium", "Large", "Extra Large"})
            AddTextToList(*sizes, textListEntryPrefab, size);
        // The third of the five sizes is preselected, so the summary has a size before the player
        // touches the list.
        if (MerchandiseOptionsListEntry* medium = FindEntry(OptionsList::Sizes, "Medium"))
            SelectEntry(medium, false);
    }
    ShowFirstList();
    ShowErrorIfEmpty();
}

// ---- Paintings

void MerchandisePaintingScreen::Awake() {
    // These strings are set in Awake because the shared Start puts them into the image list's
    // title and empty message.
    imageTitleString = "Painting";
    imagesEmptyMessage =
        "You must have at least one amoeba painting to buy this item. Collect paintings by buying a drawing "
        "book "
        "in the digital store.";
    MerchandiseAmoebaGeneralScreen::Awake();
}

// Showing the first list and checking for empty ones is left to the mug and poster screens, which
// still have colours to add after this.
void MerchandisePaintingScreen::Start() {
    MerchandiseAmoebaGeneralScreen::Start();
    if (isPreloading) return;
    if (ListGroup* images = ImagesGroup()) PopulateListWithPaintings(*images, imageListEntryPrefab);
}

void MerchandisePaintingScreen::PopulateListWithPaintings(ListGroup& group, const std::string& entryPrefab) {
    MediaManager* media = MediaManager::Manager();
    if (!media) return;
    auto paintings = media->GetEntriesOfType(MediaManager::MediaType::AmoebaDrawing);
    // The operands are swapped to put the newest first: paintings from days 1, 3 and 2 come out as
    // 3, 2, 1. The stable sort keeps paintings with equal dates in the order the media manager
    // gave them.
    std::stable_sort(paintings.begin(), paintings.end(),
                     [](const auto& a, const auto& b) { return b->dateCreated < a->dateCreated; });
    const std::string id = group.listID;
    for (const MediaManager::Entry& painting : paintings) {
        const std::string path = painting->GetFullPath();
        // An entry can remain after its image file is gone. Such paintings are left out, so the
        // list can end up empty even though the media manager has entries.
        if (!engine::Files::FileExists(path)) continue;
        ListGroup* list = GetGroupWithID(id);
        if (!list) return;
        auto* entry = AddEntryToList<MerchandiseDelayedImageListEntry>(*list, entryPrefab);
        if (!entry) continue;
        int names = 0;
        entry->SetTitle(AmoebaMaker::GetNamesOfAmoebas(&painting->amoebaGUIDs, names, false));
        if (ui::Text* date = entry->subTitle.get()) date->setText(painting->dateCreated.ToString(dateFormat));
        // Only the path is handed over; this loop reads no picture.
        entry->imagePath = path;
    }
    // As the paintings were sorted above, the first entry is the newest one whose file exists.
    if (ListGroup* list = GetGroupWithID(id))
        if (MerchandiseOptionsListEntry* newest = list->GetFirstEntry()) SelectEntry(newest, false);
}

// Puts the painting's names and date in front of the standard lines, so a selected painting in
// black gives "Painted by", "Date" and then "Color: Black". Without a selected painting only the
// standard lines remain.
std::string MerchandisePaintingScreen::GetOptionsString() {
    std::string summary;
    if (auto* painting =
            dynamic_cast<MerchandiseDelayedImageListEntry*>(GetSelectedEntryInList(OptionsList::Images))) {
        const ui::Text* date = painting->subTitle.get();
        summary = engine::StringFormat("Painted by: {0}\nDate: {1}\n", painting->GetTitle(),
                                       date ? date->text() : std::string());
    }
    return summary + StandardListLines();
}

void MerchandisePaintingMugScreen::Start() {
    // This fills the painting list and selects its newest entry, so only the colours are missing
    // before the lists can be shown and checked.
    MerchandisePaintingScreen::Start();
    if (isPreloading) return;
    AddStandardColors();
    ShowFirstList();
    ShowErrorIfEmpty();
}

void MerchandisePaintingPosterScreen::Start() {
    MerchandisePaintingScreen::Start();
    if (isPreloading) return;
    // The poster goes through the same steps as the painting mug, and the order matters here for
    // the same reason.
    AddStandardColors();
    ShowFirstList();
    ShowErrorIfEmpty();
}
