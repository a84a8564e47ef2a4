/*
 * Builds the contents of a popup column from named templates. The builders, apart from
 * AddMultiColumns, go through Make, which puts the new element last among the children, so the
 * order of calls is the order on the screen. The builder then sets text, size or colour and
 * returns the element, or null when it could not be made. Gaps are elements of their own, made by
 * AddVerticalSpacer.
 */
#include "base/ui/popup/info_column.h"

#include "base/shell/input/camera_manager.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_image.h"
#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/popup/info_row.h"
#include "base/ui/popup/info_single_line_text.h"
#include "base/ui/popup/info_vertical_progress.h"
#include "base/ui/popup/info_vertical_spacer.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/input/screen.h"

namespace ui = engine::ui;

// Searched at first use and then kept; while the component is missing, each call searches again
// and returns null.
ui::VerticalLayoutGroup* InfoColumn::verticalLayoutGroup() {
    if (!verticalLayoutGroup_) verticalLayoutGroup_ = gameObject().GetComponent<ui::VerticalLayoutGroup>();
    return verticalLayoutGroup_.get();
}

ui::HorizontalLayoutGroup* InfoColumn::horizontalLayoutGroup() {
    if (!horizontalLayoutGroup_)
        horizontalLayoutGroup_ = gameObject().GetComponent<ui::HorizontalLayoutGroup>();
    return horizontalLayoutGroup_.get();
}

ui::LayoutElement* InfoColumn::layoutElement() {
    if (!layoutElement_) layoutElement_ = gameObject().GetComponent<ui::LayoutElement>();
    return layoutElement_.get();
}

// Null when the template gives no object or the object has no T, so builders that go on to set the
// element up test the result first.
template <class T>
T* InfoColumn::Make(const std::string& prefab) {
    engine::GameObject* object = engine::Templates::Instantiate(prefab, &transform());
    if (!object) return nullptr;
    object->transform().SetAsLastSibling();
    return object->GetComponent<T>();
}

InfoRow* InfoColumn::AddRow() {
    return Make<InfoRow>(rowPrefab);
}

InfoSingleLineText* InfoColumn::AddLine(const std::string& prefab, const std::string& text, bool addSpacing,
                                        float spacing) {
    auto* line = Make<InfoSingleLineText>(prefab);
    if (!line) return nullptr;
    line->SetText(text);
    // The gap follows the line and is a share of its padded height, so it grows with the font:
    // spacing 0.2 and a padded height of 50 give 10 pixels.
    if (addSpacing) AddVerticalSpacer(spacing * line->PaddedScreenHeight());
    return line;
}

InfoSingleLineText* InfoColumn::AddTitle(const std::string& title, bool addSpacing) {
    return AddLine(titlePrefab, title, addSpacing, 0.15f);
}

InfoSingleLineText* InfoColumn::AddSingleLineText(const std::string& text, bool addSpacing) {
    return AddLine(singleLineTextPrefab, text, addSpacing, 0.2f);
}

InfoSingleLineText* InfoColumn::AddSingleLineSubContentText(const std::string& text, bool addSpacing) {
    return AddLine(singleLineSubContentTextPrefab, text, addSpacing, 0.2f);
}

InfoMultiLineText* InfoColumn::AddMultiLineText(const std::string& text, float widthFrac, float,
                                                bool addSpacing) {
    auto* element = Make<InfoMultiLineText>(multiLineTextPrefab);
    if (!element) return nullptr;
    // The width must come before the text: SetText measures the wrapped height at the current
    // width, and setWidthFrac alone starts no layout.
    element->setWidthFrac(widthFrac);
    element->SetText(text);
    // The gap depends on the font's height, not on the text's, so a long text gets the same gap as
    // a short one.
    if (addSpacing) AddVerticalSpacer(0.2f * element->FontScreenHeight());
    return element;
}

InfoVerticalSpacer* InfoColumn::AddVerticalSpacer(float height) {
    auto* spacer = Make<InfoVerticalSpacer>(verticalSpacerPrefab);
    if (spacer) spacer->setExactHeight(height);
    return spacer;
}

InfoButton* InfoColumn::AddButton(const std::string& text, bool addSpacing) {
    // The spacer stands before the button, so the gap is above it.
    if (addSpacing) AddVerticalSpacer(0.015f * float(engine::Screen::height()));
    auto* button = Make<InfoButton>(buttonPrefab);
    // SetText runs the button's layout, which for a fitted button needs the column above it; Make
    // has already put the button under this column.
    if (button) button->SetText(text);
    return button;
}

InfoVerticalProgress* InfoColumn::AddVerticalProgress(const std::string& text, float percent, float width,
                                                      const engine::Color& barColor) {
    auto* bar = Make<InfoVerticalProgress>(verticalProgressPrefab);
    if (!bar) return nullptr;
    bar->setText(text);
    bar->percent = percent;
    if (ui::LayoutElement* le = bar->layoutElement()) {
        le->setMinWidth(width);
        le->setPreferredWidth(width);
    }
    bar->setBarColor(barColor);
    return bar;
}

InfoImage* InfoColumn::AddImage(const std::shared_ptr<engine::Sprite>& sprite) {
    auto* image = Make<InfoImage>(imagePrefab);
    if (image) image->SetSprite(sprite);
    return image;
}

// The fractions are used as given, without being scaled to a sum of 1: 0.3 and 0.5 on a 1000-pixel
// screen give 300 and 500. Without a panel or a row the result is empty. A column that could not
// be made is skipped, so the result can be shorter than the input and its indexes need not match
// the fractions.
std::vector<InfoColumn*> InfoColumn::AddMultiColumns(const std::vector<float>& widthFracs) {
    std::vector<InfoColumn*> columns;
    InfoPopupPanel* panel = parentPanel();
    InfoRow* row = panel ? panel->AddRow() : nullptr;
    if (!row) return columns;
    for (float frac : widthFracs) {
        InfoColumn* column = row->AddColumn();
        if (!column) continue;
        column->SetWidth(frac * float(CameraManager::screenWidth()));
        columns.push_back(column);
    }
    return columns;
}

// Minimum and preferred width are set alike to hold the column at this width. A fitted InfoButton
// reads the preferred width back to find its slack.
void InfoColumn::SetWidth(float width) {
    if (ui::LayoutElement* le = layoutElement()) {
        le->setMinWidth(width);
        le->setPreferredWidth(width);
    }
}

void InfoColumn::SetHeight(float height) {
    if (ui::LayoutElement* le = layoutElement()) {
        le->setMinHeight(height);
        le->setPreferredHeight(height);
    }
}

void InfoColumn::Preload() {
    InfoPopupElement::Preload();
    // PreloadPrefabs makes each instance under this column and destroys it before the next, so the
    // column keeps the children it had.
    PreloadPrefabs({titlePrefab, singleLineTextPrefab, multiLineTextPrefab, verticalSpacerPrefab,
                    horizontalSpacerPrefab, buttonPrefab, verticalProgressPrefab, imagePrefab});
}
