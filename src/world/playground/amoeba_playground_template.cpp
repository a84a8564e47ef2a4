// The playground scene template: the screen on its root with the amoeba registry, the pools of
// temporary items, the flying items, the amoeba touch and the touch camera; the enclosure with
// its walls and placement controller below; the light that shades the amoebas; and the four
// canvases: play (side bar with edit, store, social, home and status help, the state panels, the
// banners; the popup of a tapped amoeba comes under it at start-up), edit (done), settle (a cover)
// and capture (gallery, close).

#include <cmath>

#include "base/shell/constants/global_layers.h"
#include "base/shell/input/amoeba_touch.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/managers/asset_folder.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/physics_types.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/scene/amoeba_light.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/screens/amoeba_info_popup_panel.h"
#include "world/amoeba/life/screens/amoeba_state_panel.h"
#include "world/amoeba/life/screens/game_info_panel.h"
#include "world/enclosure/bubble_maker.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_event_manager.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/enclosure_scene_templates.h"
#include "world/enclosure/food_tracker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/flying_playground_item.h"
#include "world/playground/playground_links.h"
#include "world/playground/playground_placement.h"
#include "world/playground/transient_playground_items.h"

namespace ui = engine::ui;
using engine::Color;
using engine::Vector2;

namespace {

constexpr const char* wallTemplate = "PlaygroundWall";
const Color ink(0.16f, 0.2f, 0.22f, 1.0f);
const Color sideBarColor(0.35f, 0.55f, 0.7f, 1.0f);

// The mask bit of a layer; none for a layer that is not defined.
unsigned Bit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

engine::GameObject& MakeCanvas(engine::GameObject& root, const char* name, int sortingOrder) {
    engine::GameObject& object = engine::GameObject::Create(name, &root.transform());
    ui::Fill(object);
    object.AddComponent<ui::Canvas>().setSortingOrder(sortingOrder);
    return object;
}

ui::Button& MakeButton(engine::GameObject& parent, const char* caption, Vector2 min, Vector2 max,
                       Color color = sideBarColor) {
    engine::GameObject& object = ui::Child(parent, caption, min, max);
    object.AddComponent<ui::Image>().setColor(color);
    return ui::AddButton(object, caption, {.size = 24, .color = Color::white()});
}

}  // namespace

void AmoebaPlayground::RegisterTemplate() {
    AmoebaTemplates::Register();
    EnclosureSceneTemplates::Register();
    AmoebaStatePanel::RegisterSliderTemplate();
    AmoebaInfoPopupPanel::RegisterTemplate();
    if (!engine::Templates::Has(wallTemplate))
        engine::Templates::Register(wallTemplate, [](engine::GameObject& root) {
            if (const int wall = engine::Layers::NameToLayer(GlobalLayers::Wall); wall >= 0)
                root.setLayer(wall);
        });
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        auto& screen = root.AddComponent<AmoebaPlayground>();
        screen.amoebaPrefab = AmoebaTemplates::Root;
        screen.amoebaInfoPopupPrefab = AmoebaInfoPopupPanel::TemplateName;
        screen.startUpOnFirstFrame = true;
        auto& master = root.AddComponent<AmoebaMaster>();
        master.isInPlayground = true;
        root.AddComponent<TransientPlaygroundItems>();
        root.AddComponent<FlyingPlaygroundItemManager>();
        root.AddComponent<AmoebaTouch>();
        // The view shows the whole enclosure, walls on all four sides, when zoomed out fully, and
        // starts so.
        auto& camera = root.AddComponent<TouchCamera>();
        camera.fitVisibleLimitsAtMaxOrthoSize = true;
        camera.defaultOrthoSize = 90.0f;
        root.AddComponent<SoundPlayer>();
        if (PlaygroundLinks::addSceneWildlife) PlaygroundLinks::addSceneWildlife(root);

        // The enclosure, its walls (drawn with the wall picture) and its placement controller.
        auto& enclosureObject = engine::GameObject::Create("Enclosure", &root.transform());
        auto& wallsObject = engine::GameObject::Create("Walls", &enclosureObject.transform());
        auto& walls = wallsObject.AddComponent<EnclosureMaker>();
        walls.wallPrefab = wallTemplate;
        walls.wallPhysicsMaterial = engine::PhysicsMaterial2D{0.3f, 0.2f};
        wallsObject.AddComponent<engine::MeshFilter>();
        auto& wallRenderer = wallsObject.AddComponent<engine::MeshRenderer>();
        auto wallMaterial = engine::Material::Create("Unlit/Texture");
        if (auto picture = AssetFolder::LoadSprite("enclosure_walls"); picture.sprite)
            wallMaterial->setMainTexture(picture.sprite->texture());
        wallRenderer.setSharedMaterial(wallMaterial);
        // Behind the walls the floor, which takes the taps on it, and the fill above the top wall;
        // bubbles drift over the floor.
        walls.backgroundPrefab = EnclosureSceneTemplates::Background;
        walls.borderFillPrefab = EnclosureSceneTemplates::BorderFill;
        walls.backgroundLayerMask = EnclosureSceneTemplates::BackgroundLayerMask();
        wallsObject.AddComponent<BubbleMaker>().bubblePrefab = EnclosureSceneTemplates::Bubble;
        auto& placementObject = engine::GameObject::Create("Placement", &enclosureObject.transform());
        auto& placement = placementObject.AddComponent<PlaygroundPlacement>();
        placement.placeAvoidLayerMask = Bit(GlobalLayers::PlaygroundItemLayer()) |
                                        Bit(engine::Layers::NameToLayer(GlobalLayers::Wall)) |
                                        Bit(engine::Layers::NameToLayer(GlobalLayers::PlacementItem));
        // A finger in edit mode takes the containers' own colliders (an item's are off there) and
        // the beds', never what lies over them: the amoebas' spheres and organelles over their beds.
        placement.itemTouchLayerMask = Bit(engine::Layers::NameToLayer(GlobalLayers::PlacementItem)) |
                                       Bit(GlobalLayers::PlaygroundItemNotAllAmoebasLayer());
        auto& enclosure = enclosureObject.AddComponent<Enclosure>();
        enclosure.randomPositionLayerMask = placement.placeAvoidLayerMask;
        enclosureObject.AddComponent<FoodTracker>();
        // The daily events sit in the enclosure, whose record keeps their days and counts.
        engine::GameObject::Create("Events", &enclosureObject.transform())
            .AddComponent<EnclosureEventManager>();
        // The light that shades the amoebas' bodies: from the upper left, into the view.
        auto& lightObject = engine::GameObject::Create("AmoebaLight", &root.transform());
        const engine::Vector3 lightTravels = glm::normalize(engine::Vector3(0.4f, -0.4f, 1));
        lightObject.transform().setRotation(engine::QuaternionAngleAxis(
            glm::degrees(std::acos(lightTravels.z)), glm::normalize(engine::Vector3(1, 1, 0))));
        lightObject.AddComponent<engine::Light>();
        lightObject.AddComponent<AmoebaLight>();

        // Play: the side bar on the right, the state panel on the left.
        engine::GameObject& play = MakeCanvas(root, "PlaygroundCanvas", 10);
        screen.playgroundCanvas = play;
        engine::GameObject& sideBar = ui::Child(play, "SideBar", {0.88f, 0.2f}, {0.99f, 0.98f});
        screen.editButton =
            ui::RectTransform::Of(MakeButton(sideBar, "Edit", {0, 0.82f}, {1, 1}).gameObject());
        screen.storeButton =
            ui::RectTransform::Of(MakeButton(sideBar, "Store", {0, 0.62f}, {1, 0.8f}).gameObject());
        screen.socialButton =
            ui::RectTransform::Of(MakeButton(sideBar, "Social", {0, 0.42f}, {1, 0.6f}).gameObject());
        screen.homeButton =
            ui::RectTransform::Of(MakeButton(sideBar, "Home", {0, 0.22f}, {1, 0.4f}).gameObject());
        screen.statusHelpButton = MakeButton(sideBar, "?", {0, 0}, {1, 0.18f});
        engine::GameObject& states = ui::Child(play, "GameInfoPanel", {0.01f, 0.2f}, {0.12f, 0.98f});
        screen.gameStateInfoPanel = &GameInfoPanel::Build(states);
        screen.tutorialsContainer = ui::FillChild(play, "Tutorials").transform();
        // The banners (bad states, a too hungry amoeba, growth, no food) rise over the play view.
        screen.onScreenNotifications = ui::FillChild(play, "Banners").AddComponent<OnScreenNotifications>();
        // The GIF record button, below the side bar.
        if (PlaygroundLinks::buildAnimatedGIFPanel)
            if (engine::GameObject* panel = PlaygroundLinks::buildAnimatedGIFPanel(play))
                screen.animatedGIFPanel = panel;
        // The side bar and the state panel keep clear of a banner ad.
        screen.bannerAdAdjustRectTransforms.emplace_back(ui::RectTransform::Of(sideBar));
        screen.bannerAdAdjustRectTransforms.emplace_back(ui::RectTransform::Of(states));

        // Edit: the objects bar lives with the placement controller; the done button, which keeps
        // clear of a banner ad like the play view's bars.
        engine::GameObject& edit = MakeCanvas(root, "EditModeCanvas", 10);
        screen.editModeCanvas = edit;
        engine::GameObject& editControls = ui::FillChild(edit, "EditControls");
        screen.doneButton = MakeButton(editControls, "Done", {0.88f, 0.86f}, {0.99f, 0.98f});
        screen.bannerAdAdjustRectTransforms.emplace_back(ui::RectTransform::Of(editControls));

        // Settle: a plain cover while the items settle, the amoebas build or the playground closes.
        engine::GameObject& settle = MakeCanvas(root, "SettlePlacementCanvas", 10);
        screen.settlePlacementCanvas = settle;
        ui::AddLabel(ui::Child(settle, "Wait", {0.3f, 0.02f}, {0.7f, 0.1f}), "...",
                     {.size = 30, .color = ink});

        // Capture: the gallery and the way back.
        engine::GameObject& capture = MakeCanvas(root, "CaptureCanvas", 10);
        screen.captureCanvas = capture;
        engine::GameObject& captureControls = ui::FillChild(capture, "CaptureControls");
        screen.galleryButton = MakeButton(captureControls, "Gallery", {0.88f, 0.74f}, {0.99f, 0.84f});
        screen.closeCaptureButton = MakeButton(captureControls, "Close", {0.88f, 0.86f}, {0.99f, 0.98f});
        screen.bannerAdAdjustRectTransforms.emplace_back(ui::RectTransform::Of(captureControls));
        if (PlaygroundLinks::buildCaptureOverlay) PlaygroundLinks::buildCaptureOverlay(capture);
        capture.SetActive(false);
        edit.SetActive(false);
        settle.SetActive(false);
    });
}
