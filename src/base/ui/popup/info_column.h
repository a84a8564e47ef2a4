#pragma once
// A column of a popup: elements stacked from top to bottom (or side by side, on the horizontal
// template). Its builders make each element from a template as the last child, set it up and
// return it, so that callers chain panel, row, column, text.

#include <string>
#include <vector>

#include "base/ui/popup/info_popup_element.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/vertical_layout_group.h"

class InfoRow;
class InfoSingleLineText;
class InfoMultiLineText;
class InfoVerticalSpacer;
class InfoButton;
class InfoVerticalProgress;
class InfoImage;

class InfoColumn : public InfoPopupElement {
public:
    std::string rowPrefab, titlePrefab, singleLineTextPrefab, singleLineSubContentTextPrefab,
        multiLineTextPrefab, verticalSpacerPrefab, horizontalSpacerPrefab, buttonPrefab,
        verticalProgressPrefab, imagePrefab;

    engine::ui::VerticalLayoutGroup* verticalLayoutGroup();
    engine::ui::HorizontalLayoutGroup* horizontalLayoutGroup();
    engine::ui::LayoutElement* layoutElement();

    InfoRow* AddRow();
    InfoSingleLineText* AddTitle(const std::string& title, bool addSpacing);
    InfoSingleLineText* AddSingleLineText(const std::string& text, bool addSpacing);
    InfoSingleLineText* AddSingleLineSubContentText(const std::string& text, bool addSpacing);
    // `fontHeightFrac` has no effect (callers pass -1).
    InfoMultiLineText* AddMultiLineText(const std::string& text, float widthFrac, float fontHeightFrac,
                                        bool addSpacing);
    InfoVerticalSpacer* AddVerticalSpacer(float height);
    InfoButton* AddButton(const std::string& text, bool addSpacing);
    InfoVerticalProgress* AddVerticalProgress(const std::string& text, float percent, float width,
                                              const engine::Color& barColor);
    InfoImage* AddImage(const std::shared_ptr<engine::Sprite>& sprite);
    // A new row of the panel (not of this column) with one column per width fraction of the screen
    // width.
    std::vector<InfoColumn*> AddMultiColumns(const std::vector<float>& widthFracs);

    void SetWidth(float width);
    void SetHeight(float height);
    void Preload() override;

private:
    template <class T>
    T* Make(const std::string& prefab);
    InfoSingleLineText* AddLine(const std::string& prefab, const std::string& text, bool addSpacing,
                                float spacing);

    engine::Ref<engine::ui::VerticalLayoutGroup> verticalLayoutGroup_;
    engine::Ref<engine::ui::HorizontalLayoutGroup> horizontalLayoutGroup_;
    engine::Ref<engine::ui::LayoutElement> layoutElement_;
};
