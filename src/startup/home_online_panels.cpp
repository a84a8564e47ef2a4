/*
 * Fills the home screen's panels with scrolling lists, hidden row templates and notices, and sends
 * the clicks on them back to the screen. Connect stores a set of functions in HomeScreenLinks, and
 * the home screen's code reaches the online classes through them. The build step adds a list
 * component to each panel it finds; the later steps look that component up again with ListIn, so
 * building has to come before connecting, populating or naming. Where a panel or its list is
 * absent, those steps do nothing.
 */
#include "startup/home_online_panels.h"

#include <limits>
#include <memory>

#include "activities/online/amoeba_data_downloader.h"
#include "activities/online/facebook_button.h"
#include "activities/online/friends/babysitting.h"
#include "activities/online/friends/friend_babysitting.h"
#include "activities/online/friends/friends_list.h"
#include "activities/online/screens/display_name_screen.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "base/ui/input/extended_button.h"
#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/vertical_layout_group.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/home_screen_links.h"

namespace ui = engine::ui;

namespace {

const engine::Color ink(0.16f, 0.2f, 0.22f, 1.0f);
const engine::Color rowColour(1, 1, 1, 0.85f);
const engine::Color buttonColour(0.35f, 0.55f, 0.7f, 1.0f);

// Hides the plain text a panel of the home screen shows while it has no list.
void HidePlainText(engine::GameObject& panel) {
    // Switched off rather than destroyed; a panel without a child named "Text" is left as it is.
    if (engine::Transform* text = panel.transform().Find("Text")) text->gameObject().SetActive(false);
}

// A scroll view over `area` whose content stacks rows from the top; returns the content.
engine::GameObject& AddScrollList(engine::GameObject& area) {
    auto& scrollObject = ui::FillChild(area, "Scroll");
    auto& scroll = scrollObject.AddComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    auto& content = ui::Child(scrollObject, "Content", {0, 1}, {1, 1});
    auto& contentRT = ui::RectTransform::Of(content);
    // With anchors along the top edge and the pivot on it, the content grows downwards as it gets
    // taller, so the first row keeps its place at the top.
    contentRT.setPivot({0.5f, 1.0f});
    auto& stack = ui::AddVerticalStack(content, {.spacing = 12});
    stack.childControlHeight = true;
    // The number of rows is not known here, so the content takes its height from what the stack
    // asks for; the scroll view needs that height to know how far it can move.
    content.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &contentRT;
    return content;
}

// A message over the whole list area, hidden until the list shows it.
engine::GameObject& AddNotice(engine::GameObject& area, const char* name, const char* text) {
    auto& object = ui::FillChild(area, name, 20);
    // The label sits on the notice object itself and not on a child: BuildFriendAmoebasList relies
    // on this when it fetches the Text from the object returned here.
    ui::AddLabel(object, text, {.size = 30, .color = ink});
    object.SetActive(false);
    return object;
}

// The notice of a list still loading from the backend: its caption with dots, and below it why
// it still loads (no internet, not yet authenticated) or `waiting` once that is not the reason.
engine::GameObject& AddLoadingNotice(engine::GameObject& area, const char* caption, const char* waiting) {
    auto& object = ui::FillChild(area, "Loading", 20);
    // Switched off before the panel component is added, so that its text references and message
    // are all set before the notice is first shown.
    object.SetActive(false);
    auto& panel = object.AddComponent<LoadingFromInternetPanel>();
    panel.fillParent = false;
    // The caption is right-aligned and ends at 0.85 of the width, where the left-aligned dots
    // begin. The two read as one line, and the caption stays still while the dots change.
    panel.loadingText =
        &ui::AddLabel(ui::Child(object, "Caption", {0, 0.55f}, {0.85f, 0.8f}), caption,
                      {.size = 30, .color = ink, .alignment = engine::ui::TextAnchor::MiddleRight});
    panel.progressText =
        &ui::AddLabel(ui::Child(object, "Dots", {0.85f, 0.55f}, {1, 0.8f}), "",
                      {.size = 30, .color = ink, .alignment = engine::ui::TextAnchor::MiddleLeft});
    panel.messageText =
        &ui::AddLabel(ui::Child(object, "Message", {0, 0.25f}, {1, 0.5f}), "", {.size = 24, .color = ink});
    panel.setLoadingMessageString(waiting);
    return object;
}

// Rows are a share of the screen's height: on a wide screen their texts shrink to fit.
void FitTexts(engine::GameObject& row) {
    // Inactive children are included, since a row may hold hidden texts. The size a text was given
    // becomes its upper limit, so best fit can shrink it but not enlarge it.
    for (ui::Text* text : row.GetComponentsInChildren<ui::Text>(true)) {
        text->resizeTextMaxSize = text->fontSize;
        text->resizeTextForBestFit = true;
    }
}

// Adds the list component first and then hands it each part it works with. The row is built once,
// under the panel and outside the scrolling content, and stays inactive: it is a template for the
// list's rows, not a row to show.
void BuildFriendsList(engine::GameObject& panel) {
    HidePlainText(panel);
    auto& list = panel.AddComponent<FriendsList>();
    list.content = &AddScrollList(panel);

    auto& row = engine::GameObject::Create("FriendRow", &panel.transform());
    ui::RectTransform::Of(row).setSizeDelta({0, 300});
    row.AddComponent<ui::LayoutElement>();
    row.AddComponent<ui::Image>().setColor(rowColour);
    auto& entry = row.AddComponent<FriendListEntry>();
    entry.mainButton = &row.AddComponent<ui::Button>();
    auto& badge = ui::Child(row, "Badge", {0.02f, 0.1f}, {0.2f, 0.9f});
    auto& badgeImage = badge.AddComponent<ui::Image>();
    badgeImage.preserveAspect = true;
    entry.badgeImage = &badgeImage;
    entry.friendName =
        &ui::AddLabel(ui::Child(row, "Name", {0.24f, 0.45f}, {0.98f, 0.95f}), "", {.size = 36, .color = ink});
    entry.friendOnline = &ui::AddLabel(ui::Child(row, "Online", {0.24f, 0.05f}, {0.98f, 0.45f}), "",
                                       {.size = 28, .color = ink});
    // Has to follow the last label, as it reaches just the texts the row holds by now. Labels that
    // are still empty count too, because their font size is already set.
    FitTexts(row);
    row.SetActive(false);
    list.rowTemplate = &row;

    // The notices hang on the panel and not on the scrolling content, so they take no place among
    // the stacked rows and do not scroll with them.
    list.loadingFriendsUI = &AddLoadingNotice(panel, "Loading your friends", "This may take a moment");
    list.errorLoadingPanel = &AddNotice(panel, "Error", "Your friends could not be loaded.");
    list.noFriendsPanel = &AddNotice(panel, "NoFriends", "None of your friends plays Zindelo yet.");
}

void BuildFriendAmoebasList(engine::GameObject& panel) {
    HidePlainText(panel);
    auto& list = panel.AddComponent<FriendAmoebasList>();
    list.friendAmoebasTitle =
        &ui::AddLabel(ui::Child(panel, "Title", {0.02f, 0.9f}, {0.8f, 1.0f}), "", {.size = 34, .color = ink});
    auto& help = ui::Child(panel, "BabysitHelp", {0.82f, 0.9f}, {0.98f, 1.0f});
    help.AddComponent<ui::Image>().setColor(buttonColour);
    ui::AddButton(help, "?", {.size = 34, .color = engine::Color::white()});
    list.babysitHelpButton = &help;
    // The rows end at 0.88 of the panel's height, which leaves a small gap under the title and the
    // help button, both of which start at 0.9.
    auto& listArea = ui::Child(panel, "Rows", {0, 0}, {1, 0.88f});
    list.content = &AddScrollList(listArea);

    auto& row = engine::GameObject::Create("FriendAmoebaRow", &panel.transform());
    ui::RectTransform::Of(row).setSizeDelta({0, 400});
    row.AddComponent<ui::LayoutElement>();
    row.AddComponent<ui::Image>().setColor(rowColour);
    auto& button = row.AddComponent<ExtendedButton>();
    auto& entry = row.AddComponent<FriendAmoebasListEntry>();
    entry.mainButton = &button;
    for (int i = 0; i < 3; ++i) {
        // Each slot is 0.25 wide and starts 0.27 after the one before: 0.02 to 0.27, 0.29 to 0.54
        // and 0.56 to 0.81. The coins start at 0.84, so a wider slot or a fourth one would run
        // into them.
        const float x0 = 0.02f + float(i) * 0.27f;
        auto& slot = ui::Child(row, "Amoeba", {x0, 0.2f}, {x0 + 0.25f, 0.98f});
        // This local shares its name with the namespace alias. `ui::Child` still works below,
        // because a name before `::` is looked up among namespaces, types and templates, not
        // variables.
        AmoebaInfoEntry::AmoebaUIEntry ui;
        ui.container = &slot;
        auto& portrait = ui::Child(slot, "Portrait", {0.2f, 0.38f}, {0.8f, 1.0f});
        auto& image = portrait.AddComponent<ui::Image>();
        image.preserveAspect = true;
        ui.snapshot = &image;
        ui.name =
            &ui::AddLabel(ui::Child(slot, "Name", {0, 0.18f}, {1, 0.36f}), "", {.size = 32, .color = ink});
        ui.age = &ui::AddLabel(ui::Child(slot, "Age", {0, 0}, {1, 0.18f}), "", {.size = 24, .color = ink});
        // The vector takes a copy, so the entry is pushed once all its pointers are set. Entries
        // stand in the order of the slots, left to right.
        entry.uiEntries.push_back(ui);
    }
    // Both coins share the column right of the slots, one above the other: 0.55 to 0.9 of the
    // row's height for receiving, 0.15 to 0.5 for sending.
    auto coin = [&](const char* name, float y0, float y1) -> ui::Image& {
        auto& image = ui::Child(row, name, {0.84f, y0}, {0.97f, y1}).AddComponent<ui::Image>();
        image.preserveAspect = true;
        return image;
    };
    entry.babysitReceiveCoins = &coin("ReceiveCoins", 0.55f, 0.9f);
    entry.babysitSendCoins = &coin("SendCoins", 0.15f, 0.5f);
    entry.noticeText = &ui::AddLabel(ui::Child(row, "Notice", {0.02f, 0.02f}, {0.8f, 0.18f}), "",
                                     {.size = 26, .color = ink});
    entry.noticeColorGood = ink;
    FitTexts(row);
    row.SetActive(false);
    list.rowTemplate = &row;

    // These notices go into the rows' area and not the whole panel, so that the title and the help
    // button stay uncovered while one of them is shown.
    list.friendAmoebasLoading =
        &AddLoadingNotice(listArea, "Loading your friend's amoebas", "This may take a moment");
    list.errorLoadingPanel = &AddNotice(listArea, "Error", "Your friend's amoebas could not be loaded.");
    // The list is given the Text itself here, not the object as with the error notice, because the
    // message still carries a {0} to be filled in.
    auto& none = AddNotice(listArea, "NoAmoebas", "{0} has no amoebas yet.");
    list.noAmoebasText = none.GetComponent<ui::Text>();
}

void BuildBabysitEnclosureList(engine::GameObject& panel) {
    HidePlainText(panel);
    auto& list = panel.AddComponent<EnclosureForBabysittingList>();
    // The instructions and the rows share one parent, and the notice for having no enclosure is
    // added beside it, so either side can be shown or hidden without touching the other. The
    // notice starts hidden.
    auto& babysit = ui::FillChild(panel, "Babysit");
    list.babysitPanel = &babysit;
    list.instructionsText =
        &ui::AddLabel(ui::Child(babysit, "Instructions", {0.02f, 0.82f}, {0.98f, 1.0f}),
                      "Choose the enclosure where {0} and {1} will stay.", {.size = 30, .color = ink});
    auto& listArea = ui::Child(babysit, "Rows", {0, 0}, {1, 0.8f});
    list.content = &AddScrollList(listArea);
    list.noBabysitPanel = &AddNotice(panel, "NoBabysit", "You need an enclosure to babysit amoebas.");

    auto& row = engine::GameObject::Create("EnclosureRow", &panel.transform());
    ui::RectTransform::Of(row).setSizeDelta({0, 200});
    row.AddComponent<ui::LayoutElement>();
    row.AddComponent<ui::Image>().setColor(rowColour);
    auto& entry = row.AddComponent<SimpleEnclosureListEntry>();
    entry.mainButton = &row.AddComponent<ui::Button>();
    entry.title = &ui::AddLabel(ui::FillChild(row, "Title", 12), "", {.size = 32, .color = ink});
    row.SetActive(false);
    list.rowTemplate = &row;
}

// The settings entries that show what they set, on the right of their caption: the display name,
// the e-mail opt-in and the region or privacy choice.
void BuildSettingsLabels(AmoebaHomeScreen& screen) {
    ui::RectTransform* panel = screen.settingsPanel.get();
    if (!panel) return;
    const ui::LabelStyle value{
        .size = 22, .color = engine::Color::white(), .alignment = ui::TextAnchor::MiddleRight};
    // Splits a settings entry in two: its caption is moved into the left half and a new "Value"
    // child takes the right half. Returns null when the panel has no entry of that name, so each
    // value below is optional; an entry without a caption still gets its value area.
    auto valueArea = [&](const char* entryName) -> engine::GameObject* {
        engine::Transform* entry = panel->transform().Find(entryName);
        if (!entry) return nullptr;
        if (engine::Transform* caption = entry->Find("Label")) {
            ui::RectTransform::Of(caption->gameObject()).setAnchors({0.03f, 0}, {0.5f, 1});
            if (auto* text = caption->gameObject().GetComponent<ui::Text>())
                text->alignment = ui::TextAnchor::MiddleLeft;
        }
        return &ui::Child(entry->gameObject(), "Value", {0.5f, 0}, {0.97f, 1});
    };
    if (engine::GameObject* name = valueArea("Display Name")) {
        // The label goes on the same object as the component that fills it, which is given no
        // reference to a text here.
        ui::AddLabel(*name, "", value);
        name->AddComponent<PopulateDisplayName>().stringIfEmptyName = "None";
    }
    if (engine::GameObject* emails = valueArea("Emails")) {
        ui::AddLabel(*emails, "", value);
        emails->AddComponent<PopulateEmailOptIn>();
    }
    if (engine::GameObject* privacy = valueArea("Privacy Settings")) {
        auto& labels = privacy->AddComponent<PopulatePrivacyAndRegion>();
        // The value area covers 0.47 of the entry's width, so the category ends at about 0.71 of
        // the entry and the description starts at about 0.72. Their alignments face each other,
        // which keeps the two words side by side whatever their lengths.
        labels.category = &ui::AddLabel(ui::Child(*privacy, "Category", {0, 0}, {0.45f, 1}), "", value);
        ui::LabelStyle left = value;
        left.alignment = ui::TextAnchor::MiddleLeft;
        labels.description = &ui::AddLabel(ui::Child(*privacy, "Description", {0.47f, 0}, {1, 1}), "", left);
    }
}

// The Facebook button over the spot the log-on hint points at.
void BuildFacebookButton(AmoebaHomeScreen& screen) {
    // The button is built on the hint's own target object, so the hint and the button cannot drift
    // apart. Without that object there is no button.
    ui::RectTransform* spot = screen.logOnToFacebookButton.get();
    if (!spot) return;
    engine::GameObject& object = spot->gameObject();
    auto& image = object.AddComponent<ui::Image>();
    image.setColor(engine::Color(0.26f, 0.4f, 0.7f, 1.0f));
    auto& facebook = object.AddComponent<FacebookButton>();
    facebook.button =
        &ui::AddButton(object, "Log on with Facebook", {.size = 22, .color = engine::Color::white()});
    // Looked up after AddButton, which creates the caption; inactive children are searched as
    // well.
    facebook.buttonText = object.GetComponentInChildren<ui::Text>(true);
    facebook.buttonImage = &image;
}

// Null both when the screen has no such panel and when the panel carries no such list, so callers
// need a single test.
template <class T>
T* ListIn(const engine::Ref<ui::RectTransform>& panel) {
    return panel ? panel->gameObject().GetComponent<T>() : nullptr;
}

// Adds listeners without removing earlier ones, so it is meant to run once for a screen, after its
// lists are built. The listeners hold a Ref to the screen and test it at each click, so a click
// that finds it null is dropped.
void ConnectLists(AmoebaHomeScreen& screen) {
    engine::Ref<AmoebaHomeScreen> self(&screen);
    if (auto* friends = ListIn<FriendsList>(screen.friendsList))
        friends->onEntryClicked.AddListener([self](FriendListEntry* entry) {
            if (self && entry) self->OnFriendEntryPressed(entry->player.id, entry->player.displayName);
        });
    if (auto* amoebas = ListIn<FriendAmoebasList>(screen.friendAmoebasList)) {
        amoebas->onEntryClicked.AddListener([self](FriendAmoebasListEntry* entry) {
            if (!self || !entry) return;
            // Built on the stack and passed by address: the pointer is good for the length of the
            // call, so the screen has to copy whatever it wants to keep. The same goes for the
            // enclosure chosen below.
            AmoebaHomeScreen::FriendAmoebasEntry chosen;
            for (const auto& info : entry->amoebaInfo)
                chosen.amoebas.push_back({info.playerId, info.amoebaGUID, info.name});
            self->OnFriendAmoebasEntryPressed(&chosen);
        });
        if (engine::GameObject* help = amoebas->babysitHelpButton.get())
            if (auto* button = help->GetComponent<ui::Button>())
                button->onClick.AddListener(*amoebas, &FriendAmoebasList::OnBabysitInstructionsPressed);
    }
    if (auto* enclosures = ListIn<EnclosureForBabysittingList>(screen.babysitEnclosureList))
        enclosures->onEntryClicked.AddListener([self](SimpleEnclosureListEntry* entry) {
            if (!self || !entry) return;
            const AmoebaHomeScreen::BabysitEnclosureEntry chosen{entry->enclosureGUID};
            self->OnBabysitEnclosureEntryPressed(&chosen);
        });
}

}  // namespace

void HomeOnlinePanels::Connect() {
    using Links = HomeScreenLinks;
    // Each list panel is tested on its own, so a screen that has just some of them still gets
    // those. The Facebook button and the settings labels make their own tests.
    Links::buildOnlinePanels = [](AmoebaHomeScreen& screen) {
        if (screen.friendsList) BuildFriendsList(screen.friendsList->gameObject());
        if (screen.friendAmoebasList) BuildFriendAmoebasList(screen.friendAmoebasList->gameObject());
        if (screen.babysitEnclosureList) BuildBabysitEnclosureList(screen.babysitEnclosureList->gameObject());
        BuildFacebookButton(screen);
        BuildSettingsLabels(screen);
    };
    Links::connectOnlinePanels = [](AmoebaHomeScreen& screen) { ConnectLists(screen); };
    Links::populateFriendAmoebas = [](AmoebaHomeScreen& screen, const std::string& id,
                                      const std::string& name) {
        if (auto* list = ListIn<FriendAmoebasList>(screen.friendAmoebasList)) list->Populate(id, name);
    };
    Links::setBabysitAmoebaNames = [](AmoebaHomeScreen& screen, const std::string& first,
                                      const std::string& second) {
        if (auto* list = ListIn<EnclosureForBabysittingList>(screen.babysitEnclosureList))
            list->SetAmoebaNames(first, second);
    };
    Links::downloadFriendAmoebas = [](ScreenBase& owner, const std::vector<Links::FriendAmoeba>& amoebas,
                                      Links::DownloadDone done) {
        auto downloader = std::make_shared<AmoebaDataDownloader>();
        downloader->screenGroup = owner.screenGroup;
        for (const auto& amoeba : amoebas)
            downloader->AddAmoeba(amoeba.playerId, amoeba.amoebaGUID, amoeba.name);
        AmoebaDataDownloader& run = *downloader;
        // The callback holds the downloader until its one call; the downloader lets go of the
        // callback before calling it, so the two free each other.
        run.Populate(&owner, [downloader, done](AmoebaDataDownloader& finished, bool success) mutable {
            // `finished` refers to the object this pointer owns, so `keep` has to last until
            // `done` has been given the identifiers and names. Moving the pointer out of the
            // capture is what makes the lambda mutable. An empty `done` is allowed.
            std::shared_ptr<AmoebaDataDownloader> keep = std::move(downloader);
            if (done) done(success, finished.GetAmoebaGUIDs(), finished.AmoebaNames());
        });
    };
    Links::markBabysitGroup = [](const engine::Guid& group) { FriendBabysitting::MarkBabysitGroup(group); };
}
