#pragma once
// Base of every scrolling single-selection list of buttons (the store's item lists, the clothes
// shop's lists). It owns the rows of one scroll view, a loading indicator and an error panel, the
// rows' height and text size, and the selected row. Each frame it asks the subclass to populate
// the list until the subclass says there is nothing left to do; the base never makes rows itself.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

// One row: its picture, its best-fit text and the button that selects it.
class GeneralListButton : public engine::Component {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Button> mainButton;

    // The row's minimum height (when it has a layout element) and its text's largest size.
    virtual void SetSizes(float buttonHeight, int fontSize);
};

class GeneralList : public engine::Component {
public:
    engine::Ref<engine::ui::ScrollRect> optionsList;
    engine::Ref<engine::ui::RectTransform> loader;  // may be absent
    engine::Ref<engine::ui::RectTransform> error;   // may be absent
    engine::Ref<engine::ui::Text> errorText;        // may be absent
    std::vector<engine::Ref<GeneralListButton>> buttons;
    float ButtonHeight = 0.0f;
    int FontSize = 0;
    // Set and cleared by subclasses while an asynchronous population is under way.
    bool isPopulating = false;

    // ---- The subclass's contract
    virtual bool CanAutoPopulate() const { return true; }
    virtual void RetryPopulate() {}
    virtual void SelectButton(GeneralListButton* button, bool scrollToButton);

    GeneralListButton* SelectedButton() const { return selectedButton.get(); }
    void setSelectedButton(GeneralListButton* button) { SelectButton(button, false); }

    void ShowLoader(bool show);
    void ShowError(bool show, const std::string& message);
    // Hides the loader and the error panel, except `except`.
    void HideMessages(const engine::ui::RectTransform* except);
    bool IsErrorVisible() const;
    // Logged in on the backend and on the internet: whether rows may be asked of the backend.
    static bool IsConnected();
    void ClearAllButtons();
    void SetButtonSizes(float buttonHeight, int fontSize);
    void ScrollToButton(GeneralListButton* button);
    // The scroll view's vertical position (1 top, 0 bottom) that brings row `index` of `count`
    // into a view `view` high of rows `row` high. A list that fits its view, or rows with no
    // height, stay at the top.
    static float ScrollPositionFor(int index, int count, float view, float row);
    int IndexOf(const GeneralListButton* button) const;

    // Asks the subclass to populate when it may and nothing is under way.
    void TriggerPopulateIfRequired();

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    engine::Ref<GeneralListButton> selectedButton;
};
