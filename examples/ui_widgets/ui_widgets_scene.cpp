/*
 * Builds the example's screen in three calls that share one WidgetsScene: BuildStage sets the
 * camera, canvas, popup parent, "Shop" button and tutorial manager, and ShowShopHint and
 * BuildWidgets then use those pointers without testing them, so BuildStage has to run first. The
 * struct holds plain pointers to objects made here and does not own them. The hint, the legend and
 * the progress popup can end up null, and a caller has to test them before use.
 */
#include "ui_widgets_scene.h"

#include "base/shell/input/camera_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "base/shell/managers/asset_manager.h"
#include "base/ui/popup/info_column.h"
#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/popup/info_row.h"
#include "base/ui/popup/info_single_line_text.h"
#include "base/ui/popup/info_vertical_progress.h"
#include "base/ui/ui_links.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vector2;

namespace {

// Of is called for its effect on the new object and its result is dropped; a caller that wants the
// reference asks Of again.
GameObject& Node(const char* name, GameObject& parent) {
    auto& go = GameObject::Create(name, &parent.transform());
    ui::RectTransform::Of(go);
    return go;
}

// With both anchors and the pivot at (0, 0), the anchored position is the lower left corner
// measured from the parent's, and the size delta is the whole size. The "Shop" button at {24, 400}
// with {150, 90} thus covers x 24 to 174 and y 400 to 490.
ui::RectTransform& Placed(const char* name, GameObject& parent, Vector2 lowerLeft, Vector2 size) {
    auto& rt = ui::RectTransform::Of(Node(name, parent));
    rt.setAnchors({0, 0}, {0, 0});
    rt.setPivot({0, 0});
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(lowerLeft);
    return rt;
}

std::shared_ptr<engine::Sprite> Sprite(std::string_view name) {
    return AssetFolder::LoadSprite(name).sprite;
}

}  // namespace

// Sets canvas, popups, shopButton and tutorials; the other pointers of the scene keep their
// values.
void BuildStage(WidgetsScene& scene) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.62f, 0.83f, 0.78f, 1};
    cameraObject.AddComponent<CameraManager>();

    scene.canvas = &GameObject::Create("Canvas");
    scene.canvas->AddComponent<ui::Canvas>();
    auto& popupsRT = ui::RectTransform::Of(Node("Popups", *scene.canvas));
    popupsRT.Stretch();
    scene.popups = &popupsRT.gameObject();

    // The playground's "Shop" button on the left.
    scene.shopButton = &Placed("Shop", *scene.canvas, {24, 400}, {150, 90});
    auto& shopImage = scene.shopButton->gameObject().AddComponent<ui::Image>();
    shopImage.sprite = Sprite("ui/button");
    shopImage.type = ui::Image::Type::Sliced;
    // A sliced image keeps its 16-unit corners unscaled and stretches only what lies between them.
    shopImage.border = engine::Vector4(16, 16, 16, 16);
    auto& label = ui::RectTransform::Of(Node("Text", scene.shopButton->gameObject()));
    label.Stretch();
    auto& text = label.gameObject().AddComponent<ui::Text>();
    text.setText("Shop");
    text.fontSize = 36;
    text.alignment = ui::TextAnchor::MiddleCenter;

    GameObject::Create("AssetManager").AddComponent<AssetManager>();
    auto& managerObject = GameObject::Create("TutorialManager");
    scene.tutorials = &managerObject.AddComponent<TutorialManager>();
}

// Returns null, with nothing placed, when ShowTutorial gives no panel. The result is not stored in
// scene.hint: that is left to the caller.
TutorialPopupPanel* ShowShopHint(WidgetsScene& scene) {
    TutorialPopupPanel* hint = scene.tutorials->ShowTutorial(
        TutorialManager::TutorialEntry::PlaygroundFood, scene.popups->transform(),
        Sprite("tutorial/food-pizza"), nullptr, false, true);
    if (hint)
        hint->SetPositionOnRight(*scene.shopButton, std::nullopt, InfoPopupPanel::VerticalAlignment::Center,
                                 InfoPopupPanel::ArrowEndpointPosition::Default,
                                 InfoPopupPanel::ArrowEndpointPosition::Default);
    return hint;
}

// Reads canvas, popups and tutorials, so it depends on BuildStage but not on the hint.
void BuildWidgets(WidgetsScene& scene) {
    // The legend of the status bar, with the four states shown at its detail level.
    UiLinks::stateInfo = [] {
        using L = UiLinks::DetailLevel;
        // Four rows are Low and have a sprite. The fifth is High and has none, being above the
        // detail level the legend shows.
        return std::vector<UiLinks::StateRow>{{"moo", "Mood", L::Low, Sprite("health/health-mood")},
                                              {"hun", "Hunger", L::Low, Sprite("health/health-hunger")},
                                              {"str", "Stress", L::Low, Sprite("health/health-stress")},
                                              {"bor", "Boredom", L::Low, Sprite("health/health-boredom")},
                                              {"int", "Intelligence", L::High, nullptr}};
    };
    scene.legend = scene.tutorials->ShowTutorial(TutorialManager::TutorialEntry::PlaygroundSidebarLegend,
                                                 scene.popups->transform(), nullptr, nullptr, false, true);
    if (scene.legend) scene.legend->SetPositionTopRightOfScreen(false);

    // A light popup with a progress bar.
    engine::GameObject* light =
        engine::Templates::Instantiate(InfoPopupTemplates::lightPanel, &scene.popups->transform());
    // Null when the template gives no object or the object has no InfoPopupPanel; the block below
    // is then skipped and the rest is still built.
    scene.progress = light ? light->GetComponent<InfoPopupPanel>() : nullptr;
    if (InfoPopupPanel* p = scene.progress) {
        InfoColumn* column = p->AddRow()->AddColumn();
        column->AddTitle("Colony health", true)->AlignTextCenter();
        InfoColumn* bars = p->AddRow()->AddColumn();
        bars->SetHeight(120);
        bars->SetWidth(200);
        // The coloured part is set to height 0 here, so the height seen in a picture is one it was
        // given after this call.
        if (InfoVerticalProgress* bar = bars->AddVerticalProgress("72%", 72, 200, {0.35f, 0.8f, 0.3f, 1}))
            bar->coloredBar->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, 0);
        p->SetPositionRelativeToParentTopLeft(640, 236, InfoPopupPanel::AnimateDirection::None, false);
    }

    // An animated slider half way to its target.
    auto& sliderRT = Placed("Slider", *scene.canvas, {260, 40}, {320, 36});
    // Inactive while it is put together: AnimatedSlider is added before its targetGraphic and
    // fillRect are set, and the object is switched on only when both are set and the value is 0.1.
    sliderRT.gameObject().SetActive(false);
    auto& track = ui::RectTransform::Of(Node("Track", sliderRT.gameObject()));
    track.Stretch();
    auto& trackImage = track.gameObject().AddComponent<ui::Image>();
    trackImage.setColor({0.2f, 0.25f, 0.35f, 1});
    auto& fillArea = ui::RectTransform::Of(Node("Fill Area", sliderRT.gameObject()));
    fillArea.Stretch();
    auto& fill = ui::RectTransform::Of(Node("Fill", fillArea.gameObject()));
    fill.Stretch();
    auto& fillImage = fill.gameObject().AddComponent<ui::Image>();
    auto& slider = sliderRT.gameObject().AddComponent<AnimatedSlider>();
    slider.targetGraphic = &fillImage;
    slider.fillRect = &fill;
    auto& sliderLabel = ui::RectTransform::Of(Node("Label", sliderRT.gameObject()));
    sliderLabel.Stretch();
    auto& sliderText = sliderLabel.gameObject().AddComponent<ui::Text>();
    sliderText.fontSize = 28;
    sliderText.alignment = ui::TextAnchor::MiddleCenter;
    // Value and target start equal, so there is no way to run until a caller moves the target.
    // ui_widgets.cpp does so at frame 78: the 28 steps up to frame 105 are about 0.47 s of the 0.9
    // s run.
    slider.setValue(0.1f);
    slider.setTargetValue(0.1f);
    sliderRT.gameObject().SetActive(true);
    scene.slider = &slider;

    // A side panel on the left, on its way out.
    auto& holder = Placed("Side bar", *scene.canvas, {0, 30}, {160, 300});
    // Inactive for the same reason as the slider: the collapser gets its panel and arrow before it
    // is switched on.
    holder.gameObject().SetActive(false);
    auto& panel = ui::RectTransform::Of(Node("Panel", holder.gameObject()));
    // Anchored along the holder's left edge from bottom to top, so a size delta of {160, 0} means
    // 160 wide and exactly the holder's height, 300.
    panel.setAnchors({0, 0}, {0, 1});
    panel.setPivot({0, 0.5f});
    panel.setSizeDelta({160, 0});
    auto& panelImage = panel.gameObject().AddComponent<ui::Image>();
    panelImage.sprite = Sprite("ui/dialog_frame");
    panelImage.type = ui::Image::Type::Sliced;
    panelImage.border = engine::Vector4(24, 24, 24, 24);
    // Starts at x 160, the panel's right edge, and is centred on it: 122 + 56 / 2 = 150, half of
    // 300. As a child of the panel it moves along with it.
    auto& arrowRT = Placed("Arrow", panel.gameObject(), {160, 122}, {56, 56});
    auto& arrow = arrowRT.gameObject().AddComponent<ui::Image>();
    arrow.sprite = Sprite("ui/collapse_arrow");
    auto& collapser = holder.gameObject().AddComponent<PanelCollapser>();
    collapser.collapseRectTransform = &panel;
    collapser.collapseExpandImage = &arrow;
    collapser.startStateAnalyticsEventID = "SidebarStartState";
    holder.gameObject().SetActive(true);
    scene.sidePanel = &collapser;

    // The gesture hand, dragging from the pond towards a vial.
    auto& handObject = Node("Hand", *scene.canvas);
    auto& handImage = handObject.AddComponent<ui::Image>();
    handImage.sprite = Sprite("ui/hand");
    auto& hand = handObject.AddComponent<AnimatedHandUI>();
    // The points are set before the animation begins. The way leads 190 units right and 190 down.
    hand.SetPoints({1010, 300, 0}, {1200, 110, 0});
    hand.BeginAnimation();
    scene.hand = &hand;
}
