/*
 * Builds the shell's dialogs, wait panel, loading panels and overlay canvas in code, then
 * assembles the screen manager that holds some of them as templates. Each builder gets a root
 * object, adds components and children to it, and stores references to those parts in the
 * component's fields, so later code reaches them without searching by name. Positions are anchor
 * pairs, fractions of the parent from its bottom left corner. Builders are registered under names
 * first, and the manager then makes its templates by those names, so registration has to come
 * before assembly.
 */
#include "base/shell/screens/screen_templates.h"

#include "base/shell/managers/asset_folder.h"
#include "base/shell/managers/asset_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/loading_panel.h"
#include "base/shell/screens/overlay_canvas.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "base/shell/screens/screen_manager.h"
#include "base/shell/screens/wait_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

// The shade, the ink and the loader's use of kPlain are applied directly; the other uses are
// fallbacks, seen only where a sprite can't be had.
const Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
const Color kPanel{0.96f, 0.94f, 0.88f, 1.0f};
const Color kInk{0.16f, 0.16f, 0.2f, 1.0f};
const Color kYes{0.36f, 0.72f, 0.36f, 1.0f};
const Color kCancel{0.82f, 0.38f, 0.34f, 1.0f};
const Color kPlain{0.42f, 0.6f, 0.85f, 1.0f};

// A made sprite when the asset folder is there; the panels fall back to plain colours.
std::shared_ptr<engine::Sprite> Look(std::string_view name) {
    // AddImage tests the returned pointer, so a missing folder and a sprite that comes back null
    // both end in the fallback colour.
    if (AssetFolder::Path().empty()) return nullptr;
    return AssetFolder::LoadSprite(name).sprite;
}

// An image of the named sprite (nine-sliced by `border` pixels), or of `fallback` without it.
ui::Image& AddImage(GameObject& object, std::string_view sprite, Color fallback, float border = 0) {
    auto& image = object.AddComponent<ui::Image>();
    image.sprite = Look(sprite);
    if (image.sprite && border > 0) {
        image.type = ui::Image::Type::Sliced;
        image.border = engine::Vector4(border);
    }
    // The colour tints the sprite, so white leaves its own colours unchanged, while without a
    // sprite the fallback fills the plain rectangle.
    image.setColor(image.sprite ? Color::white() : fallback);
    return image;
}

// A button with the named look over a plain colour, its caption white.
ui::Button& AddButton(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                      std::string_view look, Color color) {
    GameObject& object = ui::Child(parent, name, anchorMin, anchorMax);
    AddImage(object, look, color, 16);
    return ui::AddButton(object, "", {.size = 28, .color = Color::white()});
}

// A full-screen root with its own canvas and a shade over the screens below.
GameObject& ModalRoot(GameObject& root) {
    // Returns the same object it was given, which lets callers nest the call where a root is
    // expected.
    ui::Fill(root);
    root.AddComponent<ui::Canvas>();
    root.AddComponent<ui::Image>().setColor(kShade);
    return root;
}

// Fills in the parts both dialogs share. It takes the base type, so a ProgressDialogBox passes
// through it and gets its own extras afterwards.
void BuildDialog(GameObject& root, DialogBox& dialog) {
    dialog.hidesPreviousScreen = false;
    dialog.allowAds = false;
    GameObject& box = ui::Child(root, "Box", {0.08f, 0.32f}, {0.92f, 0.68f});
    AddImage(box, "ui/dialog_frame", kPanel, 24);
    dialog.frame = Ref<ui::RectTransform>(ui::RectTransform::Of(box));
    // The message and the standard buttons; added buttons stack below them inside the frame.
    GameObject& main = ui::FillChild(box, "Main");
    dialog.mainArea = Ref<ui::RectTransform>(ui::RectTransform::Of(main));

    auto& message = ui::AddLabel(ui::Child(main, "Message", {0.06f, 0.42f}, {0.94f, 0.94f}), "",
                                 {.size = 30, .color = kInk});
    // The label's rectangle is fixed by its anchors, so a long message has to shrink its type to
    // fit.
    message.resizeTextForBestFit = true;
    dialog.messageText = Ref<ui::Text>(message);

    dialog.buttonYes =
        Ref<ui::Button>(AddButton(main, "ButtonYes", {0.54f, 0.06f}, {0.94f, 0.34f}, "ui/button", kYes));
    dialog.buttonCancel = Ref<ui::Button>(
        AddButton(main, "ButtonCancel", {0.06f, 0.06f}, {0.46f, 0.34f}, "ui/button_cancel", kCancel));

    // Both vertical anchors are 0, so the container starts with no height on the box's bottom
    // edge. With the pivot at its bottom, added height extends upwards into the frame.
    GameObject& container = ui::Child(box, "Buttons", {0.06f, 0.0f}, {0.94f, 0.0f});
    auto& containerRect = ui::RectTransform::Of(container);
    containerRect.setPivot({0.5f, 0.0f});
    ui::AddVerticalStack(container, {.spacing = DialogBox::extraButtonSpacing, .expandAlong = true});
    dialog.buttonContainer = Ref<ui::RectTransform>(containerRect);

    // The template hangs from the root, not from the stack, so it takes no slot there. Its anchors
    // span the parent's width and meet vertically, so the size delta of 0 by 72 means full parent
    // width and a height of 72.
    ui::Button& extra = AddButton(root, "ButtonTemplate", {0, 0}, {1, 0}, "ui/button", kPlain);
    ui::RectTransform::Of(extra.gameObject()).setSizeDelta({0.0f, 72.0f});
    extra.gameObject().SetActive(false);
    dialog.buttonPrefab = Ref<ui::Button>(extra);
}

void BuildDialogBox(GameObject& root) {
    // C++ leaves the order of these two arguments open, so neither may rely on the other having
    // run.
    BuildDialog(ModalRoot(root), root.AddComponent<DialogBox>());
}

void BuildProgressDialogBox(GameObject& root) {
    auto& dialog = root.AddComponent<ProgressDialogBox>();
    BuildDialog(ModalRoot(root), dialog);
    // "Box" exists only once BuildDialog has run, so this lookup must stay after it.
    GameObject* box = root.transform().Find("Box") ? &root.transform().Find("Box")->gameObject() : &root;

    GameObject& bar = ui::Child(*box, "ProgressSlider", {0.1f, 0.36f}, {0.9f, 0.44f});
    AddImage(bar, "ui/loading_bar_back", {0.78f, 0.76f, 0.7f, 1.0f}, 14);
    GameObject& fill = ui::FillChild(bar, "Fill");
    AddImage(fill, "ui/loading_bar_fill", kYes, 14);
    auto& slider = bar.AddComponent<ui::Slider>();
    slider.fillRect = Ref<ui::RectTransform>(ui::RectTransform::Of(fill));
    // The bar only displays progress; the player must not be able to drag it.
    slider.setInteractable(false);
    dialog.progressSlider = Ref<ui::Slider>(slider);

    // Shares its centre with the bar, at (0.5, 0.4) of the box.
    GameObject& loader = ui::Child(*box, "Loader", {0.44f, 0.34f}, {0.56f, 0.46f});
    loader.AddComponent<ui::Image>().setColor(kPlain);
    dialog.loader = Ref<ui::RectTransform>(ui::RectTransform::Of(loader));
}

void BuildWaitPanel(GameObject& root) {
    auto& panel = root.AddComponent<WaitPanel>();
    panel.hidesPreviousScreen = false;
    panel.allowAds = false;
    GameObject& box = ui::Child(ModalRoot(root), "Box", {0.15f, 0.44f}, {0.85f, 0.56f});
    AddImage(box, "ui/dialog_frame", kPanel, 24);
    panel.messageText = Ref<ui::Text>(ui::AddLabel(ui::Child(box, "Message", {0.05f, 0.05f}, {0.95f, 0.95f}),
                                                   "", {.size = 30, .color = kInk}));
}

// A loading caption with dots and a message line; fills its parent.
LoadingPanel& BuildLoadingPanel(GameObject& root) {
    // Adds no canvas, so each caller supplies one, on this object or on a parent.
    ui::Fill(root);
    root.AddComponent<ui::Image>().setColor({0.08f, 0.12f, 0.16f, 1.0f});
    auto& panel = root.AddComponent<LoadingPanel>();
    const ui::LabelStyle large{.size = 40, .color = Color::white()};
    panel.loadingText = Ref<ui::Text>(
        ui::AddLabel(ui::Child(root, "Loading", {0.1f, 0.5f}, {0.9f, 0.58f}), "Loading", large));
    panel.progressText =
        Ref<ui::Text>(ui::AddLabel(ui::Child(root, "Dots", {0.1f, 0.44f}, {0.9f, 0.5f}), "", large));
    auto& message = ui::AddLabel(ui::Child(root, "Message", {0.1f, 0.36f}, {0.9f, 0.44f}), "",
                                 {.size = 26, .color = Color::white()});
    panel.messageText = Ref<ui::Text>(message);
    // The whole panel is the part to resize; its texts are anchored by fractions and follow it.
    panel.resizeForAds = Ref<ui::RectTransform>(ui::RectTransform::Of(root));
    return panel;
}

void BuildLoadingPlaygroundPanel(GameObject& root) {
    root.AddComponent<ui::Canvas>().setSortingOrder(500);
    BuildLoadingPanel(root);
}

void BuildOverlayCanvas(GameObject& root) {
    ui::Fill(root);
    auto& canvas = root.AddComponent<ui::Canvas>();
    // Ranks above the playground loading panel's 500, so the overlay covers that too.
    canvas.setSortingOrder(1000);
    auto& overlay = root.AddComponent<OverlayCanvas>();
    overlay.canvas = Ref<ui::Canvas>(canvas);
    overlay.panelOverlay =
        Ref<LoadingPanel>(BuildLoadingPanel(GameObject::Create("PanelOverlay", &root.transform())));
}

void BuildWarmUpImage(GameObject& root) {
    ui::RectTransform::Of(root).setSizeDelta({64.0f, 64.0f});
    auto& image = root.AddComponent<ui::Image>();
    // Keeps the image from catching touches meant for what lies behind it.
    image.raycastTarget = false;
}

}  // namespace

void ScreenTemplates::Register() {
    engine::Templates::Register(warmUpImage, BuildWarmUpImage);
    AssetManager::AddWarmUpImageTemplate(warmUpImage);
    engine::Templates::Register(dialogBox, BuildDialogBox);
    engine::Templates::Register(progressDialogBox, BuildProgressDialogBox);
    engine::Templates::Register(waitPanel, BuildWaitPanel);
    engine::Templates::Register(loadingPlaygroundPanel, BuildLoadingPlaygroundPanel);
    engine::Templates::Register(overlayCanvas, BuildOverlayCanvas);
}

ScreenManager& ScreenTemplates::BuildScreenManager(GameObject& root,
                                                   const std::vector<std::string>& screenTemplateNames) {
    // One name stands for the whole set, because Register adds them all together. Registering
    // dialogBox elsewhere on its own would make this skip the others.
    if (!engine::Templates::Has(dialogBox)) Register();
    auto& manager = root.AddComponent<ScreenManager>();
    // The manager's lookups by type take the first matching template, so the order of the names
    // can decide which screen is created.
    for (const std::string& name : screenTemplateNames) manager.AddScreenTemplate(name);
    manager.AddScreenTemplate(waitPanel);
    // When no object comes back, the prefab reference is left unset; the same goes for the two
    // below.
    if (GameObject* dialog = manager.AddTemplateObject(dialogBox))
        manager.dialogBoxPrefab = Ref<DialogBox>(dialog->GetComponent<DialogBox>());
    if (GameObject* progress = manager.AddTemplateObject(progressDialogBox))
        manager.progressDialogBoxPrefab = Ref<ProgressDialogBox>(progress->GetComponent<ProgressDialogBox>());
    if (GameObject* loading = manager.AddTemplateObject(loadingPlaygroundPanel))
        manager.loadingPlaygroundPrefab = Ref<LoadingPanel>(loading->GetComponent<LoadingPanel>());
    return manager;
}
