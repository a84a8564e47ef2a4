#pragma once
// The base of the merchandise designer: the player composes one printed item step by step, each
// step a list of options in its own scroll view, walked with the "<" and ">" buttons (the last
// step's forward button reads "Add To Cart"), with a heading, a summary of the choices and a price
// line. The base owns the lists, the walking, the selection and the empty-list message; the
// screens derived from it fill the lists and the preview.

#include <string>
#include <vector>

#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

class MerchandiseOptionsListEntry;

class MerchandiseCustomizationScreen : public ScreenBase {
public:
    // One step of the designer: a list of options in its scroll view.
    struct ListGroup {
        std::string listID;
        engine::Ref<engine::ui::ScrollRect> scrollRect;
        std::string title;
        std::string shortTitle;
        engine::Ref<MerchandiseOptionsListEntry> selectedEntry;
        std::string emptyMessage;
        std::vector<engine::Ref<MerchandiseOptionsListEntry>> entries;

        ListGroup(std::string id, std::string heading, std::string shortName, engine::ui::ScrollRect* view,
                  std::string empty);
        void AddEntry(MerchandiseOptionsListEntry* entry);
        bool HasEntry(const MerchandiseOptionsListEntry* entry) const;
        MerchandiseOptionsListEntry* GetEntryAtIndex(int index) const;
        MerchandiseOptionsListEntry* GetFirstEntry() const { return GetEntryAtIndex(0); }
        bool IsEmpty() const { return entries.empty(); }
    };

    static constexpr const char* addToCartText = "Add To Cart";
    static constexpr const char* notAvailableMessage =
        "Unfortunately the item you selected is currently not available. Change your options and try again.";
    static constexpr const char* noOptionsMessage =
        "No options for this item are available. Please try again later.";

    engine::Ref<engine::ui::Text> optionsTitle;
    engine::Ref<engine::ui::Text> optionsSummary;
    engine::Ref<engine::ui::Text> priceText;  // may be absent
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> prevButton;
    engine::Ref<engine::ui::Button> nextButton;
    engine::Ref<engine::ui::RectTransform> mainContainer;
    engine::Ref<engine::ui::RectTransform> emptyContainer;
    engine::Ref<engine::ui::Text> emptyMessage;
    // Template name of a list's scroll view.
    std::string optionsScrollRectPrefab;
    engine::Ref<engine::ui::RectTransform> optionsScrollRectContainer;
    bool hasSingleOption = false;
    std::vector<ListGroup> lists;
    std::string currentListID;
    int minimumLinesInOptionsSummary = 1;
    bool autoHandleBackKey = true;

    // ---- Virtual steps
    virtual void CancelButtonPressed();
    virtual bool AddCurrentItemToCart() { return false; }
    virtual void SelectEntry(MerchandiseOptionsListEntry* entry, bool fromUserPress);
    virtual void UpdateWithOptions();
    virtual std::string GetOptionsString() { return {}; }

    // ---- Walking
    void NextOptionsButtonPressed();
    void PreviousOptionsButtonPressed();
    void ShowFirstList();
    void ShowList(const std::string& listID);
    int GetListOrder(const std::string& listID) const;
    int GetActiveListOrder() const { return GetListOrder(currentListID); }
    // Empty at the end (or the start) of the walk.
    std::string GetNextList() const;
    std::string GetPrevList() const;
    void SetPrevNextButtons(const std::string& prev, const std::string& next);
    void SetOptionsListTitle(const std::string& title);
    void SetOptionsSummaryText(const std::string& text);
    void SetCost(double cost);
    void ShowCost(bool show);
    static std::string PadWithMinimumLines(const std::string& text, int minimumLines);

    // ---- Lists
    ListGroup* GetGroupWithID(const std::string& listID);
    ListGroup* GetGroupWithListEntry(const MerchandiseOptionsListEntry* entry);
    MerchandiseOptionsListEntry* GetSelectedEntryInList(const std::string& listID);
    engine::ui::ScrollRect* CreateNewScrollRect();
    // A copy of the entry template in the list's scroll view, appended to the list.
    template <class T>
    T* AddEntryToList(ListGroup& listGroup, const std::string& entryPrefab);
    bool ShowErrorIfEmpty();
    bool IsShowingEmptyError() const;
    // Replaces this screen with the cart.
    void LaunchCart();

    void Awake() override;
    void Update() override;

protected:
    engine::GameObject* MakeEntryObject(ListGroup& listGroup, const std::string& entryPrefab);
    // The label of a button: its first child text.
    static void SetButtonLabel(engine::ui::Button* button, const std::string& text);
};

template <class T>
T* MerchandiseCustomizationScreen::AddEntryToList(ListGroup& listGroup, const std::string& entryPrefab) {
    engine::GameObject* object = MakeEntryObject(listGroup, entryPrefab);
    T* entry = object ? object->GetComponent<T>() : nullptr;
    if (entry) listGroup.AddEntry(entry);
    return entry;
}
