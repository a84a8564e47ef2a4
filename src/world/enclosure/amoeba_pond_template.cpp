// The pond's template: its own small enclosure seen by the pond camera, the vials camera, and the
// pond, name and enclosure-selection canvases.

#include <algorithm>
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/screens/amoeba_vial.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/enclosure_scene_templates.h"

#include "base/shell/constants/global_layers.h"
#include "base/shell/input/amoeba_touch.h"
#include "base/shell/managers/asset_folder.h"
#include "base/ui/effects/animated_hand_ui.h"
#include "base/ui/layout/auto_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

// Text colour for titles, prices and markers, which stand on light backgrounds; button captions
// are white instead, because both button colours are darker.
const engine::Color ink(0.12f, 0.2f, 0.24f, 1.0f);
const engine::Color buttonColour(0.22f, 0.6f, 0.45f, 1.0f);
// Marks the buttons that step back or offer a side action (Cancel, Back, New name), so that the
// buttons leading onward stand out in buttonColour.
const engine::Color quietColour(0.45f, 0.55f, 0.6f, 1.0f);

// Where the pond and the vials stand in the world: the pond at the origin, as every enclosure's
// walls expect, the vials far from it.
constexpr engine::Vector3 pondWorldPosition{0.0f, 0.0f, 0.0f};
// The distance is what keeps the two groups apart: neither camera is given a culling mask here, so
// vials placed near the pond would show up in the pond camera's view as well.
constexpr engine::Vector3 vialsWorldPosition{-9000.0f, 0.0f, 0.0f};
// Shared by both cameras so that one world unit covers the same part of the screen in each. An
// amoeba that passes from one camera to the other then keeps its apparent size.
constexpr float cameraSize = 35.0f;

// Makes a child of root stretched over its whole parent and puts a canvas on it. A higher
// sortingOrder draws later: the three canvases of the flow share 1 and the hints use 2. Nothing is
// hidden here, so choosing which canvas shows is left to the running screen.
ui::Canvas& AddCanvas(engine::GameObject& root, const char* name, int sortingOrder) {
    auto& object = engine::GameObject::Create(name, &root.transform());
    ui::Fill(object);
    auto& canvas = object.AddComponent<ui::Canvas>();
    canvas.setSortingOrder(sortingOrder);
    return canvas;
}

// min and max are fractions of the parent's rectangle, measured from its lower left corner. For
// example {0.82, 0.88} to {0.98, 0.97} is a button near the upper right, 16% of the width and 9%
// of the height. The Image is the coloured face behind the caption.
ui::Button& AddButton(engine::GameObject& parent, const char* name, const char* caption, engine::Vector2 min,
                      engine::Vector2 max, engine::Color colour = buttonColour) {
    auto& object = ui::Child(parent, name, min, max);
    object.AddComponent<ui::Image>().setColor(colour);
    return ui::AddButton(object, caption, {.size = 30, .color = engine::Color::white()});
}

ui::Text& AddTitle(engine::GameObject& parent, const char* text) {
    return ui::AddLabel(ui::Child(parent, "Title", {0.2f, 0.86f}, {0.8f, 0.97f}), text,
                        {.size = 44, .color = ink});
}

// Builds a white box with a black label inside it and joins both to an input field. The box starts
// empty; the names are put in at run time.
ui::InputField& AddNameField(engine::GameObject& parent, const char* name, engine::Vector2 min,
                             engine::Vector2 max) {
    auto& object = ui::Child(parent, name, min, max);
    object.AddComponent<ui::Image>().setColor(engine::Color::white());
    auto& text =
        ui::AddLabel(ui::FillChild(object, "Text", 8), "", {.size = 30, .color = engine::Color::black()});
    auto& field = object.AddComponent<ui::InputField>();
    // The field shows what is typed through this label, so the label has to exist before the field
    // is wired to it.
    field.textComponent = &text;
    return field;
}

}  // namespace

// Registers the templates of the vials and the enclosure scene too, because the pond refers to
// them by name only. The builders passed to Register capture nothing, so they stay valid after
// this function returns, and whatever a pond needs is created under the root it is handed.
void AmoebaPond::RegisterTemplate() {
    AmoebaVial::RegisterTemplate();
    EnclosureSceneTemplates::Register();
    // The water behind the babies, larger than the walls' outer rectangle.
    engine::Templates::Register(PondBackdropTemplate, [](engine::GameObject& root) {
        auto& renderer = root.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = AssetFolder::LoadSprite("pond/backdrop").sprite;
        root.transform().setLocalScale({1.2f, 1.2f, 1.0f});
    });
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        // Added first so that the rest of the builder can store references in its fields as the
        // objects come into being. A field that the builder leaves out keeps its default from the
        // header.
        auto& pond = root.AddComponent<AmoebaPond>();
        // The babies share one pair of physics layers: the pond holds more than a playground.
        root.AddComponent<AmoebaMaster>().uniqueAmoebaLayers = false;
        pond.allowAds = false;
        pond.vialPrefab = AmoebaVial::TemplateName;
        pond.amoebaPrefab = std::string(AmoebaTemplates::Root);

        // The pond: its walls, its babies and the camera that shows them.
        auto& pondWorld = engine::GameObject::Create("PondWorld", &root.transform());
        // This is a position relative to root, so it is the world position only while root itself
        // stands at the origin without scale or rotation. The same holds for the vials' group
        // below.
        pondWorld.transform().setLocalPosition(pondWorldPosition);
        auto& pondCameraObject = engine::GameObject::Create("PondCamera", &pondWorld.transform());
        // Set back along z so that what lies around z = 0 is in front of the camera. The vials
        // camera uses the same offset within its own group.
        pondCameraObject.transform().setLocalPosition({0.0f, 0.0f, -60.0f});
        auto& pondCamera = pondCameraObject.AddComponent<engine::Camera>();
        pondCamera.orthographic = true;
        pondCamera.orthographicSize = cameraSize;
        // Draws before the vials camera, whose depth is 2. Being first, this camera also clears
        // the screen to a solid colour.
        pondCamera.depth = 1.0f;
        pondCamera.clearFlags = engine::CameraClearFlags::SolidColor;
        pondCamera.backgroundColor = engine::Color(0.55f, 0.8f, 0.86f, 1.0f);
        pond.pondCamera = &pondCamera;
        // The pond's two cameras show the view the main camera shows, wherever that lies.
        pondCameraObject.AddComponent<AutoCamera>();
        auto& wallsObject = engine::GameObject::Create("Walls", &pondWorld.transform());
        auto& walls = wallsObject.AddComponent<EnclosureMaker>();
        walls.createTemporaryEnclosure = true;
        walls.initialInnerWidth = 110.0f;
        // With cameraSize 35 as half the view's height, the view is 70 units high before
        // AutoCamera adjusts it. An inner height of 52 leaves 9 units above and below for the
        // walls and reeds.
        walls.initialInnerHeight = 52.0f;
        walls.wallPhysicsMaterial = engine::PhysicsMaterial2D{};
        // On the "Wall" layer, where a baby let go is kept inside the walls.
        walls.wallPrefab = EnclosureSceneTemplates::Wall;
        walls.backgroundPrefab = PondBackdropTemplate;
        // Reeds around the water, in one green.
        wallsObject.AddComponent<engine::MeshFilter>();
        auto& wallsRenderer = wallsObject.AddComponent<engine::MeshRenderer>();
        auto reeds = engine::Material::Create("Unlit/Texture");
        // The colour is set only if a material was created. Otherwise the renderer receives a list
        // holding one empty reference.
        if (reeds) reeds->SetColor("_Color", engine::Color(0.33f, 0.58f, 0.4f, 1.0f));
        wallsRenderer.sharedMaterials = {reeds};
        // The babies hang under the pond's own group, so their local positions are measured from
        // the pond's centre.
        auto& babies = engine::GameObject::Create("Babies", &pondWorld.transform());
        pond.pondBabiesContainer = &babies.transform();

        // The vials' camera, drawing over the pond.
        auto& vialsWorld = engine::GameObject::Create("VialsWorld", &root.transform());
        vialsWorld.transform().setLocalPosition(vialsWorldPosition);
        auto& vialsCameraObject = engine::GameObject::Create("VialsCamera", &vialsWorld.transform());
        vialsCameraObject.transform().setLocalPosition({0.0f, 0.0f, -60.0f});
        auto& vialsCamera = vialsCameraObject.AddComponent<engine::Camera>();
        vialsCamera.orthographic = true;
        vialsCamera.orthographicSize = cameraSize;
        vialsCamera.depth = 2.0f;
        // Clears depth only, so the pond drawn before stays visible behind the vials, and nothing
        // in the pond can cover them whatever its z. A solid colour here would wipe the pond from
        // the screen.
        vialsCamera.clearFlags = engine::CameraClearFlags::Depth;
        pond.vialsCamera = &vialsCamera;
        vialsCameraObject.AddComponent<AutoCamera>();
        // The vials' colliders stand on a layer of their own that touches pass through, so a
        // finger on a vial's amoeba reaches the amoeba.
        pond.vialsLayer = std::max(engine::Layers::NameToLayer(std::string(GlobalLayers::Inert)), 0);

        // Touches reach the amoebas held or in a vial first, then those in the pond.
        auto& touch = root.AddComponent<AmoebaTouch>();
        // Both cameras are listed by hand on the next line, in the order they are to be asked, so
        // the main camera is not added on top of them.
        touch.addMainCameraInList = AmoebaTouch::MainCameraLocation::None;
        touch.additionalCameras = {engine::Ref<engine::Camera>(vialsCamera),
                                   engine::Ref<engine::Camera>(pondCamera)};
        // Every layer bit except the vials' one: for layer 3, 1u << 3 is 8 and the mask has all
        // bits set but that one. The lower bound of 0 on vialsLayer keeps the shift count from
        // being negative, which would be undefined.
        touch.touchLayerMask = ~(1u << unsigned(pond.vialsLayer));
        touch.calculateClosestToTouch = true;
        touch.additionalCamerasCalculateClosestToTouch = true;

        // The pond canvas.
        ui::Canvas& pondCanvas = AddCanvas(root, "PondCanvas", 1);
        pond.pondCanvas = &pondCanvas;
        AddTitle(pondCanvas.gameObject(), "Catch two babies");
        pond.finishedButton =
            &AddButton(pondCanvas.gameObject(), "Next", "Next", {0.82f, 0.88f}, {0.98f, 0.97f});
        pond.cancelPondButton = &AddButton(pondCanvas.gameObject(), "Cancel", "Cancel", {0.02f, 0.88f},
                                           {0.16f, 0.97f}, quietColour);

        // The name canvas.
        ui::Canvas& nameCanvas = AddCanvas(root, "NameCanvas", 1);
        pond.nameCanvas = &nameCanvas;
        AddTitle(nameCanvas.gameObject(), "Name your babies");
        pond.leftVialNameField =
            &AddNameField(nameCanvas.gameObject(), "LeftName", {0.03f, 0.62f}, {0.33f, 0.72f});
        pond.rightVialNameField =
            &AddNameField(nameCanvas.gameObject(), "RightName", {0.67f, 0.62f}, {0.97f, 0.72f});
        ui::Button& leftRandom = AddButton(nameCanvas.gameObject(), "LeftRandom", "New name", {0.08f, 0.74f},
                                           {0.28f, 0.82f}, quietColour);
        ui::Button& rightRandom = AddButton(nameCanvas.gameObject(), "RightRandom", "New name",
                                            {0.72f, 0.74f}, {0.92f, 0.82f}, quietColour);
        pond.nameFinishedButton =
            &AddButton(nameCanvas.gameObject(), "Done", "Done", {0.4f, 0.03f}, {0.6f, 0.13f});
        ui::Button& nameBack =
            AddButton(nameCanvas.gameObject(), "Back", "Back", {0.02f, 0.88f}, {0.16f, 0.97f}, quietColour);
        // Captures the canvas by reference, which is fine because it is called only while the
        // builder runs. It returns the object rather than its label, so a whole marker can be
        // switched on or off.
        const auto marker = [&](const char* name, engine::Vector2 min, engine::Vector2 max) {
            auto& object = ui::Child(nameCanvas.gameObject(), name, min, max);
            ui::AddLabel(object, "Fast grower", {.size = 24, .color = ink});
            return &object;
        };
        pond.leftVialFastGrower = marker("LeftFastGrower", {0.34f, 0.1f}, {0.5f, 0.16f});
        pond.rightVialFastGrower = marker("RightFastGrower", {0.5f, 0.1f}, {0.66f, 0.16f});

        // The enclosure canvas: one button and price per offered model.
        ui::Canvas& enclosureCanvas = AddCanvas(root, "SelectEnclosureCanvas", 1);
        pond.selectEnclosureCanvas = &enclosureCanvas;
        // An opaque sheet over the full canvas that hides the pond and the vials during the
        // choice. The pond and name canvases have no such image, so the cameras' picture shows
        // through them.
        enclosureCanvas.gameObject().AddComponent<ui::Image>().setColor(
            engine::Color(0.86f, 0.93f, 0.9f, 1.0f));
        AddTitle(enclosureCanvas.gameObject(), "Choose their home");
        std::vector<ui::Button*> enclosureButtons;
        for (int i = 0; i < 2; ++i) {
            // Column i starts at 0.12 + 0.42 * i and is 0.34 wide: the first covers 0.12 to 0.46,
            // the second 0.54 to 0.88. That leaves a gap of 0.08 and equal margins of 0.12.
            // Another column would start at 0.96 and run off the screen, so these numbers must
            // change with the count.
            const float x0 = 0.12f + 0.42f * float(i);
            enclosureButtons.push_back(
                &AddButton(enclosureCanvas.gameObject(), i == 0 ? "Enclosure1" : "Enclosure2",
                           i == 0 ? "Enclosure 1" : "Enclosure 2", {x0, 0.35f}, {x0 + 0.34f, 0.65f}));
            // The starting text is the same as enclosureNotAvailableString but is written out
            // separately, so change the two together.
            auto& price = ui::AddLabel(
                ui::Child(enclosureCanvas.gameObject(), "Price", {x0, 0.25f}, {x0 + 0.34f, 0.33f}), "N/A",
                {.size = 30, .color = ink});
            pond.enclosurePrices.emplace_back(&price);
        }
        ui::Button& enclosureBack = AddButton(enclosureCanvas.gameObject(), "Back", "Back", {0.02f, 0.88f},
                                              {0.16f, 0.97f}, quietColour);

        // Hints, hands and the gender icon, over every canvas.
        ui::Canvas& hintsCanvas = AddCanvas(root, "HintsCanvas", 2);
        auto& tutorials = ui::FillChild(hintsCanvas.gameObject(), "Tutorials");
        pond.tutorialsContainer = &ui::RectTransform::Of(tutorials);
        // An area in the lower left corner, 20% wide and 30% high, with no image of its own: it
        // serves as a measure and draws nothing.
        pond.vialPlacementForTutorial = &ui::RectTransform::Of(
            ui::Child(hintsCanvas.gameObject(), "VialPlacement", {0.0f, 0.0f}, {0.2f, 0.3f}));
        auto& icon = ui::Child(hintsCanvas.gameObject(), "GenderIcon", {0.46f, 0.86f}, {0.54f, 0.97f});
        auto& iconImage = icon.AddComponent<ui::Image>();
        iconImage.preserveAspect = true;
        // This canvas lies above the others, so an image that accepted raycasts would take presses
        // meant for the controls beneath it. The hands turn this off for the same reason.
        iconImage.raycastTarget = false;
        pond.genderIcon = &iconImage;
        // Both hands start on the same small rectangle near the middle, so their places have to be
        // set at run time. Each animation gets the image and rectangle of its own object.
        const auto hand = [&](const char* name) {
            auto& object = ui::Child(hintsCanvas.gameObject(), name, {0.45f, 0.3f}, {0.5f, 0.38f});
            auto& image = object.AddComponent<ui::Image>();
            image.raycastTarget = false;
            image.sprite = AssetFolder::LoadSprite("ui/pond_hand").sprite;
            auto& animated = object.AddComponent<AnimatedHandUI>();
            animated.image = &image;
            animated.rectTransform = &ui::RectTransform::Of(object);
            return &animated;
        };
        pond.leftHand = hand("LeftHand");
        pond.rightHand = hand("RightHand");

        pond.randomLeftNameButton = &leftRandom;
        pond.randomRightNameButton = &rightRandom;
        pond.nameCancelButton = &nameBack;
        pond.enclosureCancelButton = &enclosureBack;
        // Pushed in the same order as enclosurePrices, so one index stands for a button and its
        // price. Keep the two lists in step.
        for (ui::Button* button : enclosureButtons) pond.enclosureButtons.emplace_back(button);
    });
}
