/*
 * Walks the player through the lists in the order they stand in the vector, with currentListID as
 * the record of the current step. Neighbouring steps are worked out from that ID on demand, so the
 * button labels, the walk and the analytics index all follow it. A pressed entry arrives in
 * SelectEntry, which moves the selection within the group holding it and refreshes the summary
 * through the virtual UpdateWithOptions. Past the last list, the forward button tries
 * AddCurrentItemToCart and then opens the cart or explains that the item is unavailable. The lists
 * must be filled before ShowFirstList, which does nothing without them.
 */
#include "activities/economy/merchandise/merchandise_customization_screen.h"

#include <algorithm>
#include <map>

#include "activities/economy/inventory_manager.h"
#include "activities/economy/merchandise/cart_screen.h"
#include "activities/economy/merchandise/merchandise_options_list_entry.h"
#include "base/analytics/amoeba_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/layout_rebuilder.h"

namespace ui = engine::ui;

namespace {

// A null component is skipped, so callers can pass widgets that the screen's template lacks.
void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

}  // namespace

// ---- ListGroup

MerchandiseCustomizationScreen::ListGroup::ListGroup(std::string id, std::string heading,
                                                     std::string shortName, ui::ScrollRect* view,
                                                     std::string empty)
    : listID(std::move(id)),
      title(std::move(heading)),
      shortTitle(std::move(shortName)),
      emptyMessage(std::move(empty)) {
    if (view) scrollRect = view;
}

void MerchandiseCustomizationScreen::ListGroup::AddEntry(MerchandiseOptionsListEntry* entry) {
    if (entry) entries.emplace_back(entry);
}

bool MerchandiseCustomizationScreen::ListGroup::HasEntry(const MerchandiseOptionsListEntry* entry) const {
    // A reference whose entry has gone reads as null, so without this check a null argument could
    // match it.
    if (!entry) return false;
    return std::any_of(entries.begin(), entries.end(),
                       [entry](const auto& held) { return held.get() == entry; });
}

MerchandiseOptionsListEntry* MerchandiseCustomizationScreen::ListGroup::GetEntryAtIndex(int index) const {
    // The size is cast to int so that the comparison stays signed. On an empty list index 0 is
    // already out of range, which is how GetFirstEntry comes to return null.
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    return entries[size_t(index)].get();
}

// ---- Set-up

void MerchandiseCustomizationScreen::Awake() {
    ScreenBase::Awake();
    // A preloading screen gets no button listeners, and Update leaves its back key alone by the
    // same flag.
    if (isPreloading) return;
    if (ui::Button* back = prevButton.get())
        back->onClick.AddListener(*this, &MerchandiseCustomizationScreen::PreviousOptionsButtonPressed);
    if (ui::Button* forward = nextButton.get())
        forward->onClick.AddListener(*this, &MerchandiseCustomizationScreen::NextOptionsButtonPressed);
    if (ui::Button* close = closeButton.get())
        close->onClick.AddListener(*this, &MerchandiseCustomizationScreen::CancelButtonPressed);
}

void MerchandiseCustomizationScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The topmost check leaves the back key to whatever screen lies above this one.
    if (autoHandleBackKey && ScreenManager::BackPressed(this) && IsTopmostScreen()) CancelButtonPressed();
}

void MerchandiseCustomizationScreen::CancelButtonPressed() {
    PopScreen(nullptr, false);
}

// ---- Lists

MerchandiseCustomizationScreen::ListGroup* MerchandiseCustomizationScreen::GetGroupWithID(
    const std::string& listID) {
    // The result points into the vector. Adding or removing a list may move the groups and leave
    // the pointer dangling, so look the group up again afterwards.
    for (ListGroup& group : lists)
        if (group.listID == listID) return &group;
    return nullptr;
}

MerchandiseCustomizationScreen::ListGroup* MerchandiseCustomizationScreen::GetGroupWithListEntry(
    const MerchandiseOptionsListEntry* entry) {
    for (ListGroup& group : lists)
        if (group.HasEntry(entry)) return &group;
    return nullptr;
}

MerchandiseOptionsListEntry* MerchandiseCustomizationScreen::GetSelectedEntryInList(
    const std::string& listID) {
    ListGroup* group = GetGroupWithID(listID);
    // Null means either an unknown list or a list with nothing chosen yet.
    return group ? group->selectedEntry.get() : nullptr;
}

ui::ScrollRect* MerchandiseCustomizationScreen::CreateNewScrollRect() {
    ui::RectTransform* container = optionsScrollRectContainer.get();
    engine::GameObject* object = engine::Templates::Instantiate(
        optionsScrollRectPrefab, container ? &container->transform() : nullptr);
    return object ? object->GetComponent<ui::ScrollRect>() : nullptr;
}

engine::GameObject* MerchandiseCustomizationScreen::MakeEntryObject(ListGroup& listGroup,
                                                                    const std::string& entryPrefab) {
    ui::ScrollRect* view = listGroup.scrollRect.get();
    ui::RectTransform* content = view ? view->content.get() : nullptr;
    // Entries go under the scrolled content if there is one, else under the view itself, else
    // under no parent.
    engine::Transform* parent = content ? &content->transform() : (view ? &view->transform() : nullptr);
    return engine::Templates::Instantiate(entryPrefab, parent);
}

// ---- Selection

void MerchandiseCustomizationScreen::SelectEntry(MerchandiseOptionsListEntry* entry, bool /*fromUserPress*/) {
    // An entry that no group holds, null included, changes no selection, but the summary is still
    // refreshed.
    if (ListGroup* group = GetGroupWithListEntry(entry)) {
        // The old entry is unmarked first: if the same entry is selected again, it ends up marked.
        if (MerchandiseOptionsListEntry* previous = group->selectedEntry.get()) previous->MarkSelected(false);
        group->selectedEntry = entry;
        entry->MarkSelected(true);
    }
    UpdateWithOptions();
}

void MerchandiseCustomizationScreen::UpdateWithOptions() {
    SetOptionsSummaryText(GetOptionsString());
}

// ---- Walking

int MerchandiseCustomizationScreen::GetListOrder(const std::string& listID) const {
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i].listID == listID) return static_cast<int>(i);
    return -1;
}

std::string MerchandiseCustomizationScreen::GetNextList() const {
    // With three lists and the second active, next is 2 and names the third; from the third it is
    // 3, past the end, giving an empty string. An unknown current list has order -1, so the walk
    // forward starts at list 0. As an empty string means "no list", list IDs must not be empty.
    const int next = GetActiveListOrder() + 1;
    return next < static_cast<int>(lists.size()) ? lists[size_t(next)].listID : std::string();
}

std::string MerchandiseCustomizationScreen::GetPrevList() const {
    const int prev = GetActiveListOrder() - 1;
    return prev >= 0 ? lists[size_t(prev)].listID : std::string();
}

void MerchandiseCustomizationScreen::ShowFirstList() {
    if (!lists.empty()) ShowList(lists.front().listID);
}

void MerchandiseCustomizationScreen::ShowList(const std::string& listID) {
    currentListID = listID;
    // At most the named list's view stays visible. A single-option screen hides them all, and its
    // heading too.
    for (ListGroup& group : lists)
        SetShown(group.scrollRect.get(), group.listID == listID && !hasSingleOption);
    const int index = GetListOrder(listID);
    // An unknown ID stops here with the views hidden and the heading and buttons as they were.
    if (index < 0) return;
    ListGroup& shown = lists[size_t(index)];
    SetOptionsListTitle(hasSingleOption ? std::string() : shown.title);
    // The layout is rebuilt at once, after the view has been made active, instead of waiting for a
    // later pass.
    if (ui::ScrollRect* view = shown.scrollRect.get())
        if (ui::RectTransform* content = view->content.get())
            ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    // With short titles Amoeba, Color and Size, the Color step shows "< Amoeba" and "Size >",
    // while the Size step shows "< Color" and "Add To Cart >".
    const std::string prev = index > 0 ? lists[size_t(index - 1)].shortTitle : std::string();
    const std::string next = index + 1 < static_cast<int>(lists.size()) ? lists[size_t(index + 1)].shortTitle
                                                                        : std::string(addToCartText);
    SetPrevNextButtons(prev, next);
}

void MerchandiseCustomizationScreen::NextOptionsButtonPressed() {
    const std::string next = GetNextList();
    if (!next.empty()) {
        // The index reported is that of the step being left, so the event must go out before
        // ShowList changes currentListID.
        const std::map<std::string, engine::AnalyticsValue> parameters = {
            {"ParameterIndex", static_cast<int64_t>(GetActiveListOrder())}};
        AmoebaAnalytics::CustomEvent("MerchOptionsNextPress", &parameters);
        ShowList(next);
        return;
    }
    // The base version returns false, so a screen that does not override it ends in the dialog.
    if (AddCurrentItemToCart())
        LaunchCart();
    else
        CreateSimpleDialogBox(nullptr, notAvailableMessage);
}

void MerchandiseCustomizationScreen::PreviousOptionsButtonPressed() {
    const std::string prev = GetPrevList();
    if (prev.empty()) return;
    const std::map<std::string, engine::AnalyticsValue> parameters = {
        {"ParameterIndex", static_cast<int64_t>(GetActiveListOrder())}};
    AmoebaAnalytics::CustomEvent("MerchOptionsPrevPress", &parameters);
    ShowList(prev);
}

void MerchandiseCustomizationScreen::SetButtonLabel(ui::Button* button, const std::string& text) {
    if (!button) return;
    // The search includes inactive children, as SetPrevNextButtons may have just hidden the button
    // it labels.
    if (ui::Text* label = button->GetComponentInChildren<ui::Text>(true)) label->setText(text);
}

void MerchandiseCustomizationScreen::SetPrevNextButtons(const std::string& prev, const std::string& next) {
    SetShown(prevButton.get(), !prev.empty());
    SetButtonLabel(prevButton.get(), "< " + prev);
    SetShown(nextButton.get(), !next.empty());
    SetButtonLabel(nextButton.get(), next + " >");
}

void MerchandiseCustomizationScreen::SetOptionsListTitle(const std::string& title) {
    ui::Text* heading = optionsTitle.get();
    if (!heading) return;
    heading->setText(title);
    heading->gameObject().SetActive(!title.empty());
}

void MerchandiseCustomizationScreen::SetOptionsSummaryText(const std::string& text) {
    if (ui::Text* summary = optionsSummary.get())
        summary->setText(PadWithMinimumLines(text, minimumLinesInOptionsSummary));
}

void MerchandiseCustomizationScreen::SetCost(double cost) {
    // The price is padded to the summary's minimum, so both texts have at least the same number of
    // lines.
    if (ui::Text* price = priceText.get())
        price->setText(
            PadWithMinimumLines(InventoryManager::RealWorldCostString(cost), minimumLinesInOptionsSummary));
}

void MerchandiseCustomizationScreen::ShowCost(bool show) {
    SetShown(priceText.get(), show);
}

// Trailing breaks and spaces are cut before counting, so they do not pass for lines.
// "Mug\nBlack\n\n" with a minimum of 4 becomes "Mug\nBlack", two lines, and gets two breaks
// appended. Empty text counts as one line, and text longer than the minimum is not shortened.
std::string MerchandiseCustomizationScreen::PadWithMinimumLines(const std::string& text, int minimumLines) {
    std::string padded = text;
    while (!padded.empty() && (padded.back() == '\n' || padded.back() == '\r' || padded.back() == ' '))
        padded.pop_back();
    const int lines = 1 + static_cast<int>(std::count(padded.begin(), padded.end(), '\n'));
    for (int i = lines; i < minimumLines; ++i) padded += '\n';
    return padded;
}

// ---- The empty-list message

bool MerchandiseCustomizationScreen::ShowErrorIfEmpty() {
    // One empty list is enough to replace the whole designer with the message. The first empty one
    // in walking order supplies the text, and the general message serves when there are no lists
    // at all.
    const ListGroup* empty = nullptr;
    for (const ListGroup& group : lists)
        if (group.IsEmpty()) {
            empty = &group;
            break;
        }
    const bool showError = empty || lists.empty();
    SetShown(emptyContainer.get(), showError);
    SetShown(mainContainer.get(), !showError);
    if (showError)
        if (ui::Text* message = emptyMessage.get())
            message->setText(empty ? empty->emptyMessage : std::string(noOptionsMessage));
    return showError;
}

bool MerchandiseCustomizationScreen::IsShowingEmptyError() const {
    const ui::RectTransform* error = emptyContainer.get();
    // This reads the state ShowErrorIfEmpty left on the container. Without a container it is
    // false, even if that method found an empty list.
    return error && error->gameObject().activeSelf();
}

void MerchandiseCustomizationScreen::LaunchCart() {
    ScreenManager* screens = ScreenManager::Manager();
    // The manager and group are copied first, so nothing is read from this screen once it has been
    // popped.
    const ScreenGroup group = screenGroup;
    PopScreen(nullptr, false);
    if (screens) screens->CreateActiveScreen<CartScreen>(group, true);
}
