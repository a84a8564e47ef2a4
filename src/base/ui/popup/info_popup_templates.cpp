/*
 * Builds the popups' object trees in code and enters them in the engine's template registry.
 * Register makes one Look for the dark scheme and one for the light, and RegisterScheme turns each
 * into a set of factories under scheme-specific names. The templates refer to one another by those
 * names rather than by pointer, so a panel names its rows, a row its columns and a column its
 * elements. The dark pass also registers the tutorial panel and keeps its panel builder, which is
 * why RegisterDarkPanel works only after Register.
 */
#include "base/ui/popup/info_popup_templates.h"

#include <functional>

#include "base/shell/managers/asset_folder.h"
#include "base/ui/popup/arrow_maker.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_column.h"
#include "base/ui/popup/info_horizontal_spacer.h"
#include "base/ui/popup/info_image.h"
#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/popup/info_row.h"
#include "base/ui/popup/info_single_line_text.h"
#include "base/ui/popup/info_vertical_progress.h"
#include "base/ui/popup/info_vertical_spacer.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace {

using PanelAdder = std::function<InfoPopupPanel&(engine::GameObject&)>;
using PanelFactory = std::function<engine::Templates::Factory(PanelAdder)>;

// The dark scheme's panel builder, kept for panels of other classes registered later.
PanelFactory& DarkPanelFactory() {
    // Created empty at the first call and filled by RegisterScheme for the dark scheme;
    // RegisterDarkPanel takes the empty state as "not registered yet".
    static PanelFactory factory;
    return factory;
}

// What sets one scheme apart. The factories hold copies of it, so the shared sprites live as long
// as a factory that uses them. A null sprite means the colour is drawn plain; with a sprite the
// colour is a tint.
struct Look {
    std::string scheme;
    engine::Color frame, button, bar;
    std::shared_ptr<engine::Sprite> frameSprite, buttonSprite, headSprite;
};

// Null when sprites are switched off or there is no asset folder; callers take null as "draw plain
// colour", not as a failure.
std::shared_ptr<engine::Sprite> Sprite(const InfoPopupTemplates::Options& options, std::string_view name) {
    if (!options.loadSprites || AssetFolder::Path().empty()) return nullptr;
    return AssetFolder::LoadSprite(name).sprite;
}

// The result of Of is dropped on purpose: the call is there so that the child has a rect transform
// before anything is added to it.
GameObject& Child(const char* name, GameObject& parent) {
    auto& go = GameObject::Create(name, &parent.transform());
    ui::RectTransform::Of(go);
    return go;
}

// Labels are no raycast targets, so a pointer over a button's caption reaches the button behind
// it.
ui::Text& AddText(GameObject& go, const InfoPopupTemplates::Options& options, ui::TextAnchor alignment) {
    auto& text = go.AddComponent<ui::Text>();
    if (options.fontMetrics) text.setFontMetrics(options.fontMetrics);
    text.alignment = alignment;
    text.raycastTarget = false;
    return text;
}

// The anchors are fractions of the parent, and zero offsets make the rect exactly the area between
// them: {0.2, 0.18} to {0.8, 1.0} in a 100 by 200 parent gives 60 by 164.
void Stretch(GameObject& go, engine::Vector2 min, engine::Vector2 max) {
    auto& rt = ui::RectTransform::Of(go);
    rt.setAnchors(min, max);
    rt.setOffsetMin({0, 0});
    rt.setOffsetMax({0, 0});
}

// The sprite may be null, as for the progress bars; the image then stays unsliced and shows just
// the colour.
void Frame(GameObject& go, const std::shared_ptr<engine::Sprite>& sprite, engine::Color colour) {
    auto& image = go.AddComponent<ui::Image>();
    image.sprite = sprite;
    if (sprite) {
        image.type = ui::Image::Type::Sliced;
        // A quarter of the width is kept unstretched on all four sides: a 64 wide sprite has
        // borders of 16 and a middle of 32. Top and bottom use the width too, so a middle row
        // remains only if the height is more than half the width.
        float b = sprite->rect().width * 0.25f;
        image.border = engine::Vector4(b, b, b, b);
    }
    image.setColor(colour);
}

// Registers one scheme's full set. The factories outlive this call, so they capture by value.
void RegisterScheme(const Look& look, const InfoPopupTemplates::Options& options) {
    const std::string s = look.scheme;
    // Captures by reference, which holds because it is called only within this function; the
    // factories copy the finished strings. "Row" with "Dark" gives "InfoRowDark".
    auto name = [&](std::string_view element) { return InfoPopupTemplates::Name(element, s); };
    const std::string rowName = name("Row"), columnName = name("Column"),
                      horizontalColumnName = name("HorizontalColumn"), titleName = name("Title"),
                      lineName = name("SingleLineText"), subLineName = name("SingleLineSubContentText"),
                      multiName = name("MultiLineText"), vSpacerName = name("VerticalSpacer"),
                      hSpacerName = name("HorizontalSpacer"), buttonName = name("Button"),
                      progressName = name("VerticalProgress"), imageName = name("Image"),
                      arrowName = name("Arrow");

    // Shared by both column kinds, so either can create the same elements. Only names are stored,
    // so a column's template may be registered before those of its elements.
    auto fillColumn = [=](InfoColumn& column) {
        column.rowPrefab = rowName;
        column.titlePrefab = titleName;
        column.singleLineTextPrefab = lineName;
        column.singleLineSubContentTextPrefab = subLineName;
        column.multiLineTextPrefab = multiName;
        column.verticalSpacerPrefab = vSpacerName;
        column.horizontalSpacerPrefab = hSpacerName;
        column.buttonPrefab = buttonName;
        column.verticalProgressPrefab = progressName;
        column.imagePrefab = imageName;
    };

    engine::Templates::Register(rowName, [=](GameObject& root) {
        root.setName("Row");
        ui::RectTransform::Of(root);
        auto& h = root.AddComponent<ui::HorizontalLayoutGroup>();
        // Spare width is not forced on the columns; a column has to ask for it through its own
        // layout element.
        h.childForceExpandWidth = h.childForceExpandHeight = false;
        auto& row = root.AddComponent<InfoRow>();
        // InfoRow::AddColumn and AddHorizontalColumn instantiate these names, which keeps a row's
        // columns in the row's own scheme.
        row.columnPrefab = columnName;
        row.horizontalColumnPrefab = horizontalColumnName;
    });
    engine::Templates::Register(columnName, [=](GameObject& root) {
        root.setName("Column");
        ui::RectTransform::Of(root);
        auto& v = root.AddComponent<ui::VerticalLayoutGroup>();
        // Children are spread over the column's width but not over its height, so they stack from
        // the top and leave spare room below.
        v.childForceExpandWidth = true;
        v.childForceExpandHeight = false;
        v.childAlignment = ui::TextAnchor::UpperCenter;
        root.AddComponent<ui::LayoutElement>();
        fillColumn(root.AddComponent<InfoColumn>());
    });
    engine::Templates::Register(horizontalColumnName, [=](GameObject& root) {
        root.setName("HorizontalColumn");
        ui::RectTransform::Of(root);
        auto& h = root.AddComponent<ui::HorizontalLayoutGroup>();
        h.childForceExpandWidth = h.childForceExpandHeight = false;
        root.AddComponent<ui::LayoutElement>();
        fillColumn(root.AddComponent<InfoColumn>());
    });

    // Returns a factory for one kind of line; the kinds differ only in object name and font type.
    // The label is captured as a bare pointer, so it must outlive the template: pass string
    // literals, as below.
    auto singleLine = [=](const char* label, InfoPopupElement::FontType type) {
        return [=](GameObject& root) {
            root.setName(label);
            ui::RectTransform::Of(root);
            root.AddComponent<ui::LayoutElement>();
            auto& textObject = Child("Text", root);
            auto& text = AddText(textObject, options, ui::TextAnchor::MiddleCenter);
            // Neither wrapped nor cut: InfoSingleLineText measures the line and sets the size
            // afterwards, so the text must not depend on the rect it starts with.
            text.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
            text.verticalOverflow = ui::VerticalWrapMode::Overflow;
            root.AddComponent<InfoSingleLineText>().fontType = type;
        };
    };
    engine::Templates::Register(titleName, singleLine("Title", InfoPopupElement::FontType::Title));
    engine::Templates::Register(lineName, singleLine("SingleLineText", InfoPopupElement::FontType::Content));
    engine::Templates::Register(
        subLineName, singleLine("SingleLineSubContentText", InfoPopupElement::FontType::SubContent));

    engine::Templates::Register(multiName, [=](GameObject& root) {
        root.setName("MultiLineText");
        ui::RectTransform::Of(root);
        root.AddComponent<ui::LayoutElement>();
        auto& textObject = Child("Text", root);
        auto& text = AddText(textObject, options, ui::TextAnchor::UpperLeft);
        // Only the height is opened here; the horizontal mode is left as the component has it,
        // unlike in the single lines.
        text.verticalOverflow = ui::VerticalWrapMode::Overflow;
        root.AddComponent<InfoMultiLineText>();
    });
    // The spacers draw nothing and so need no capture, but they are still registered once per
    // scheme because a column looks up names with its own scheme's ending.
    engine::Templates::Register(vSpacerName, [](GameObject& root) {
        root.setName("VerticalSpacer");
        ui::RectTransform::Of(root);
        root.AddComponent<ui::LayoutElement>();
        root.AddComponent<InfoVerticalSpacer>();
    });
    engine::Templates::Register(hSpacerName, [](GameObject& root) {
        root.setName("HorizontalSpacer");
        ui::RectTransform::Of(root);
        root.AddComponent<ui::LayoutElement>();
        root.AddComponent<InfoHorizontalSpacer>();
    });
    engine::Templates::Register(buttonName, [=](GameObject& root) {
        root.setName("Button");
        ui::RectTransform::Of(root);
        root.AddComponent<ui::LayoutElement>();
        auto& h = root.AddComponent<ui::HorizontalLayoutGroup>();
        // The group stretches its one child, so the picture and click area fill whatever room the
        // layout gives the root.
        h.childForceExpandWidth = h.childForceExpandHeight = true;
        auto& buttonObject = Child("Button", root);
        Frame(buttonObject, look.buttonSprite, look.button);
        auto& button = buttonObject.AddComponent<ui::Button>();
        // Finds the image that Frame has just added, so Frame has to come first.
        button.targetGraphic = buttonObject.GetComponent<ui::Image>();
        auto& textObject = Child("Text", buttonObject);
        // The caption gets the middle 70 percent of the button's height, 35 of 50 pixels for
        // instance, and the full width.
        Stretch(textObject, {0.0f, 0.15f}, {1.0f, 0.85f});
        auto& text = AddText(textObject, options, ui::TextAnchor::MiddleCenter);
        text.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
        InfoPopupElement::ApplyFont(text, InfoPopupElement::FontType::Button);
        text.setColor(engine::Color::white());
        root.AddComponent<InfoButton>();
    });
    engine::Templates::Register(progressName, [=](GameObject& root) {
        root.setName("VerticalProgress");
        ui::RectTransform::Of(root);
        auto& le = root.AddComponent<ui::LayoutElement>();
        // Lets the bar take up spare height in its column; the bar's length is a share of that
        // height.
        le.setFlexibleHeight(1);
        auto& background = Child("Background", root);
        // The background covers the top 82 percent and the label below the bottom 16 percent,
        // which leaves a gap of 2 percent between them.
        Stretch(background, {0.2f, 0.18f}, {0.8f, 1.0f});
        Frame(background, nullptr, engine::Color(0, 0, 0, 0.35f));
        auto& bar = Child("Bar", background);
        auto& barRT = ui::RectTransform::Of(bar);
        // Tied to the background's bottom edge over its full width, with the pivot on that edge,
        // so a change of height moves only the top. The zero size delta makes the bar start with
        // no height.
        barRT.setAnchors({0, 0}, {1, 0});
        barRT.setPivot({0.5f, 0.0f});
        barRT.setSizeDelta({0, 0});
        Frame(bar, nullptr, look.bar);
        auto& label = Child("Label", root);
        Stretch(label, {0.0f, 0.0f}, {1.0f, 0.16f});
        auto& text = AddText(label, options, ui::TextAnchor::MiddleCenter);
        // The label shrinks to fit its narrow strip, but not below size 6.
        text.resizeTextForBestFit = true;
        text.resizeTextMinSize = 6;
        text.setColor(look.scheme == "Light" ? engine::Color(0, 0, 0, 1) : engine::Color::white());
        auto& progress = root.AddComponent<InfoVerticalProgress>();
        // InfoVerticalProgress::Update reads the height of the first rect and sizes the second;
        // without either it does nothing.
        progress.backgroundBar = &ui::RectTransform::Of(background);
        progress.coloredBar = &barRT;
    });
    engine::Templates::Register(imageName, [](GameObject& root) {
        root.setName("Image");
        ui::RectTransform::Of(root);
        auto& le = root.AddComponent<ui::LayoutElement>();
        // Asks for spare room both ways; the picture then keeps its proportions inside that room.
        le.setFlexibleWidth(1);
        le.setFlexibleHeight(1);
        auto& h = root.AddComponent<ui::HorizontalLayoutGroup>();
        h.childForceExpandWidth = h.childForceExpandHeight = true;
        auto& imageObject = Child("Image", root);
        auto& image = imageObject.AddComponent<ui::Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;
        root.AddComponent<InfoImage>();
    });
    engine::Templates::Register(arrowName, [=](GameObject& root) {
        root.setName("Arrow");
        ui::RectTransform::Of(root);
        auto& arrow = root.AddComponent<ArrowMaker>();
        // Black or white would not suit both schemes, so the light one gets a dark arrow.
        arrow.setColor(look.scheme == "Light" ? engine::Color(0.16f, 0.18f, 0.24f, 1)
                                              : engine::Color::white());
        arrow.raycastTarget = false;
        // The head's template, kept switched off under the arrow; CreateArrow copies it.
        auto& headObject = Child("HeadTemplate", root);
        ui::RectTransform::Of(headObject).setSizeDelta({64, 64});
        auto& head = headObject.AddComponent<ui::Image>();
        head.sprite = look.headSprite;
        // Copies the arrow's colour, so it must follow the setColor call above for shaft and head
        // to match.
        head.setColor(arrow.color());
        head.raycastTarget = false;
        headObject.SetActive(false);
        // Points to a child of the same root, so the head template goes wherever the arrow's
        // object goes.
        arrow.arrowHeadPrefab = &headObject;
    });

    // A panel of this scheme whose panel component is made by `addPanel`.
    auto panelFactory = [=](std::function<InfoPopupPanel&(GameObject&)> addPanel) {
        // Two steps: the outer call fixes how the panel component is made, and the returned
        // factory builds the tree. It holds copies of the look and the names, so it still works
        // when RegisterDarkPanel calls it after this function has ended.
        return [=](GameObject& root) {
            root.setName("InfoPopupPanel");
            auto& rt = ui::RectTransform::Of(root);
            // With both anchors in the parent's lower left corner and the pivot in the middle, the
            // anchored position is the panel's centre measured from that corner.
            rt.setAnchors({0, 0}, {0, 0});
            rt.setPivot({0.5f, 0.5f});
            Frame(root, look.frameSprite, look.frame);
            auto& contents = Child("Contents", root);
            auto& crt = ui::RectTransform::Of(contents);
            // The contents hang from the panel's upper left corner and grow to the right and
            // downwards as rows are added.
            crt.setAnchors({0, 1}, {0, 1});
            crt.setPivot({0, 1});
            crt.setAnchoredPosition({0, 0});
            auto& v = contents.AddComponent<ui::VerticalLayoutGroup>();
            v.childForceExpandWidth = v.childForceExpandHeight = false;
            auto& fitter = contents.AddComponent<ui::ContentSizeFitter>();
            // Makes the contents as large as their rows prefer. The fitter sits on the contents
            // alone, so it does not size the framed root.
            fitter.horizontalFit = fitter.verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
            // The callback has to add its component to this root and return it, since the fields
            // below are filled in through that reference. They are not yet set while the callback
            // runs.
            InfoPopupPanel& panel = addPanel(root);
            panel.colorScheme = look.scheme == "Light" ? InfoPopupPanel::ColorScheme::Light
                                                       : InfoPopupPanel::ColorScheme::Dark;
            panel.contents = &contents;
            panel.rowPrefab = rowName;
            panel.arrowPrefab = arrowName;
        };
    };
    // The return type is spelled out because a deduced one would drop the reference and return a
    // panel by value.
    auto plain = [](GameObject& root) -> InfoPopupPanel& { return root.AddComponent<InfoPopupPanel>(); };
    engine::Templates::Register(s == "Light" ? std::string(InfoPopupTemplates::lightPanel)
                                             : std::string(InfoPopupTemplates::darkPanel),
                                panelFactory(plain));
    // Keeps a copy of the builder, and with it the dark look and its sprites, until the next
    // Register replaces it.
    if (s == "Dark") DarkPanelFactory() = panelFactory;
    if (s == "Dark")
        engine::Templates::Register(std::string(InfoPopupTemplates::tutorialPanel),
                                    panelFactory([](GameObject& root) -> InfoPopupPanel& {
                                        // The returned reference converts to the base class, so
                                        // the shared builder can fill in the subclass as well.
                                        return root.AddComponent<TutorialPopupPanel>();
                                    }));
}

}  // namespace

void InfoPopupTemplates::Register(const Options& options) {
    // Filled by position: frame, button and bar colour, then frame, button and head sprite.
    // Neighbours have the same type, so a swapped pair would still compile.
    Look dark{"Dark",
              {0.13f, 0.2f, 0.33f, 0.94f},
              {0.3f, 0.62f, 0.9f, 1},
              {0.45f, 0.82f, 0.36f, 1},
              Sprite(options, "ui/popup_frame_dark"),
              Sprite(options, "ui/popup_button_dark"),
              Sprite(options, "ui/arrow_head")};
    Look light{"Light",
               {0.97f, 0.96f, 0.9f, 0.97f},
               {0.28f, 0.66f, 0.3f, 1},
               {0.3f, 0.6f, 0.9f, 1},
               Sprite(options, "ui/popup_frame_light"),
               Sprite(options, "ui/popup_button_light"),
               Sprite(options, "ui/arrow_head")};
    // A picture brings its own colours, and a white tint leaves them unchanged. This also replaces
    // the alpha, such as 0.94 for the dark frame. It must happen before RegisterScheme, which
    // copies the look.
    if (dark.frameSprite) dark.frame = engine::Color::white();
    if (light.frameSprite) light.frame = engine::Color::white();
    if (dark.buttonSprite) dark.button = engine::Color::white();
    if (light.buttonSprite) light.button = engine::Color::white();
    RegisterScheme(dark, options);
    RegisterScheme(light, options);
}

bool InfoPopupTemplates::RegisterDarkPanel(std::string name,
                                           std::function<InfoPopupPanel&(engine::GameObject&)> addPanel) {
    // Registers nothing on failure. An empty addPanel is refused here because calling it later
    // from the factory would throw.
    if (!DarkPanelFactory() || !addPanel) return false;
    // The new template keeps the dark look of this moment; a later Register does not renew it, so
    // the panel has to be registered again to follow.
    engine::Templates::Register(std::move(name), DarkPanelFactory()(std::move(addPanel)));
    return true;
}

bool InfoPopupTemplates::IsRegistered() {
    // Looks at two names from the dark pass only and says nothing about the light set.
    return engine::Templates::Has(darkPanel) && engine::Templates::Has(tutorialPanel);
}
