/*
 * Builds the store's clothes interface out of game objects in code. The registration functions
 * hand the template system builders for the rows and the stage vial, while Build lays out the
 * stage, the lists, the cart and the inventory and stores references to their parts in the
 * organizer, the presenter and the lists. Build passes templates on by name alone, so the names
 * have to be registered by the time something makes a copy. Small helpers supply the labels,
 * pictures, round masks and scroll views that the builders share. Child rectangles are given as
 * fractions of their parent, from 0 to 1.
 */
#include "activities/clothes/clothes_store_templates.h"

#include "activities/clothes/amoeba_group_presenter.h"
#include "activities/clothes/clothes_cart_button.h"
#include "activities/clothes/clothes_general_list.h"
#include "activities/clothes/clothes_inventory_list.h"
#include "activities/clothes/clothes_list_button.h"
#include "activities/clothes/clothes_screen_organizer.h"
#include "base/shell/input/amoeba_touch.h"
#include "base/shell/managers/asset_folder.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/vertical_layout_group.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/screens/amoeba_vial.h"
#include "world/amoeba/life/screens/rotating_coin.h"
#include "world/amoeba/life/screens/screen_art.h"

namespace ui = engine::ui;
using engine::GameObject;
using engine::Ref;

namespace clothes_store_templates {

namespace {

// The size given is the largest the text may take, not a fixed one: best fit shrinks a long text
// down to 10 to keep it within its rectangle. A size below 10 would turn that range upside down;
// the callers here pass 26 to 36.
ui::Text& Label(GameObject& object, std::string_view text, int size, ui::TextAnchor alignment) {
    ui::Text& label =
        ui::AddLabel(object, text, {.size = size, .color = store_look::ink, .alignment = alignment});
    label.resizeTextForBestFit = true;
    label.resizeTextMaxSize = size;
    label.resizeTextMinSize = 10;
    return label;
}

// Without a sprite name the image is added with no sprite, for icons that are filled in later
// through the reference kept to them.
ui::Image& Picture(GameObject& object, std::string_view sprite = "") {
    auto& image = object.AddComponent<ui::Image>();
    if (!sprite.empty()) image.sprite = AssetFolder::LoadSprite(sprite).sprite;
    image.preserveAspect = true;
    // A picture takes no touches, so a press on an icon reaches the button of the row behind it.
    image.raycastTarget = false;
    return image;
}

// A round window: what is inside shows only within the circle.
GameObject& CircleMask(GameObject& parent, const char* name, engine::Vector2 min, engine::Vector2 max) {
    // The contents have to be made children of the returned object, since a mask clips only what
    // lies below it in the hierarchy.
    GameObject& object = ui::Child(parent, name, min, max);
    auto& image = object.AddComponent<ui::Image>();
    image.sprite = ScreenArt::Disc(engine::Color::white());
    // The window's rectangle is seldom square, so keeping the aspect is what makes the disc a
    // circle and not an ellipse.
    image.preserveAspect = true;
    image.raycastTarget = false;
    // The disc still cuts out the shape but is not drawn itself; otherwise a white circle would
    // show behind the contents.
    object.AddComponent<ui::Mask>().showMaskGraphic = false;
    return object;
}

// The height is given twice: the size delta sets the row's own rectangle, and the layout element's
// minimum keeps a stacking parent from squeezing it. With the stack's spacing of 6, three rows
// need at least 3 x 80 + 2 x 6 = 252 units.
void RowBase(GameObject& root) {
    ui::RectTransform::Of(root).setSizeDelta({0, 80});
    root.AddComponent<ui::LayoutElement>().setMinHeight(80);
    store_look::AddImage(root, "ui/store_row", store_look::row, 16);
}

// A framed vertical scroll view whose content stacks its rows.
ui::ScrollRect& ScrollView(GameObject& object) {
    store_look::AddImage(object, "ui/store_frame", store_look::frame, 24);
    auto& view = ui::FillChild(object, "Scroll", 10);
    // Cuts off rows that have scrolled past the edge of the view.
    view.AddComponent<ui::RectMask2D>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    scroll.movementType = ui::ScrollRect::MovementType::Clamped;
    // Anchored to the top edge over the full width and with its pivot at the top, the content
    // grows downwards as rows are added, so the first row stays in place.
    auto& content = ui::Child(view, "Content", {0, 1}, {1, 1});
    ui::RectTransform& contentRect = ui::RectTransform::Of(content);
    contentRect.setPivot({0.5f, 1.0f});
    auto& stack = ui::AddVerticalStack(content, {.spacing = 6});
    // Rows keep their own height; with forced expansion a few rows would be stretched to share out
    // spare room.
    stack.childForceExpandHeight = false;
    // Makes the content as tall as its rows together. The scroll rect compares this height with
    // the view to know how far it may scroll, so without the fitter added rows would not lengthen
    // the range.
    content.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = Ref<ui::RectTransform>(contentRect);
    return scroll;
}

// A list on a scroll view, with its loader and error panel over it when asked.
template <class List>
List& ScrollList(GameObject& object, bool messages) {
    ui::ScrollRect& scroll = ScrollView(object);
    auto& list = object.AddComponent<List>();
    list.optionsList = Ref<ui::ScrollRect>(scroll);
    if (messages) {
        // The loader is left active while the error panel is switched off, so a new list starts
        // out in its loading state. Both are added after the scroll view and so lie over it.
        auto& loader = ui::Child(object, "Loader", {0.1f, 0.4f}, {0.9f, 0.6f});
        Label(loader, "Loading...", 32, ui::TextAnchor::MiddleCenter);
        list.loader = Ref<ui::RectTransform>(ui::RectTransform::Of(loader));
        auto& error = ui::Child(object, "Error", {0.05f, 0.3f}, {0.95f, 0.7f});
        list.errorText = Ref<ui::Text>(Label(error, "", 26, ui::TextAnchor::MiddleCenter));
        list.error = Ref<ui::RectTransform>(ui::RectTransform::Of(error));
        error.SetActive(false);
    }
    return list;
}

}  // namespace

void RegisterCartEntry(const char* name, bool showLongTitle, bool showDeleteButton) {
    // The flags are captured by value because the builder can run after this function has
    // returned.
    engine::Templates::Register(name, [showLongTitle, showDeleteButton](GameObject& root) {
        RowBase(root);
        auto& entry = root.AddComponent<ClothesCartButton>();
        entry.mainButton = Ref<ui::Button>(root.AddComponent<ui::Button>());
        // The two containers cover the same rectangle, one clipped to a circle and one not. The
        // icon belongs to the unclipped one; the round one is left empty here.
        auto& masked = CircleMask(root, "Masked", {0.03f, 0.06f}, {0.33f, 0.94f});
        entry.maskedContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(masked));
        auto& unmasked = ui::Child(root, "Unmasked", {0.03f, 0.06f}, {0.33f, 0.94f});
        entry.unmaskedContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(unmasked));
        entry.icon = Ref<ui::Image>(Picture(ui::FillChild(unmasked, "Icon")));
        auto& dot = ui::Child(root, "Dot", {0.35f, 0.35f}, {0.45f, 0.65f});
        auto& dotImage = dot.AddComponent<ui::Image>();
        // The disc is white so that a tint set on the image later shows as exactly that colour.
        dotImage.sprite = ScreenArt::Disc(engine::Color::white());
        dotImage.preserveAspect = true;
        dotImage.raycastTarget = false;
        entry.amoebaColorIcon = Ref<ui::Image>(dotImage);
        // The text ends at 0.78 to leave room for the delete button, which starts at 0.8; without
        // the button it runs on to 0.97.
        entry.text = Ref<ui::Text>(
            Label(ui::Child(root, "Text", {0.47f, 0.1f}, {showDeleteButton ? 0.78f : 0.97f, 0.9f}), "", 32,
                  ui::TextAnchor::MiddleLeft));
        // Without the button, deleteButton is not assigned, so code that handles entries has to
        // allow for that.
        if (showDeleteButton) {
            auto& remove = ui::Child(root, "Delete", {0.8f, 0.2f}, {0.97f, 0.8f});
            entry.deleteButton = Ref<ui::Button>(store_look::AddButton(
                remove, "ui/button_cancel", engine::Color(0.75f, 0.3f, 0.3f, 1), "X", 28));
        }
        entry.setShowLongTitle(showLongTitle);
        // The template itself stays switched off, so it never shows as an entry of its own.
        root.SetActive(false);
    });
}

void RegisterRows() {
    engine::Templates::Register(stageVialTemplate, [](GameObject& root) {
        // The usual vial is built first, because the coin is hung on the "Glass" child that this
        // is expected to make. If the vial component or the glass is not found, the template is
        // left without a coin, and rotatingCoin is not assigned.
        AmoebaVial::BuildTemplate(root);
        AmoebaVial* vial = root.GetComponent<AmoebaVial>();
        engine::Transform* glass = root.transform().Find("Glass");
        if (!vial || !glass) return;
        // Below right on the glass, where the gender mark would be (the stage shows none).
        RotatingCoin& coin = RotatingCoin::Create(glass);
        coin.startAngleOnOwnStream = true;
        // The offsets are in the glass's own space, so the coin moves and scales with the vial.
        coin.transform().setLocalPosition({0.62f, -0.62f, -6.0f});
        coin.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        coin.gameObject().SetActive(false);
        vial->rotatingCoin = Ref<RotatingCoin>(coin);
    });
    engine::Templates::Register(listRowTemplate, [](GameObject& root) {
        RowBase(root);
        auto& row = root.AddComponent<ClothesListButton>();
        row.mainButton = Ref<ui::Button>(root.AddComponent<ui::Button>());
        row.icon = Ref<ui::Image>(Picture(ui::Child(root, "Icon", {0.02f, 0.08f}, {0.28f, 0.92f})));
        row.text = Ref<ui::Text>(
            Label(ui::Child(root, "Text", {0.3f, 0.1f}, {0.84f, 0.9f}), "", 36, ui::TextAnchor::MiddleLeft));
        row.tagImage = Ref<ui::Image>(Picture(ui::Child(root, "Tag", {0.86f, 0.2f}, {0.98f, 0.8f})));
        root.SetActive(false);
    });
    engine::Templates::Register(inventoryRowTemplate, [](GameObject& root) {
        RowBase(root);
        auto& row = root.AddComponent<ClothesInventoryListButton>();
        row.mainButton = Ref<ui::Button>(root.AddComponent<ui::Button>());
        auto& masked = CircleMask(root, "Masked", {0.03f, 0.06f}, {0.33f, 0.94f});
        row.maskedContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(masked));
        auto& unmasked = ui::Child(root, "Unmasked", {0.03f, 0.06f}, {0.33f, 0.94f});
        row.unmaskedContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(unmasked));
        row.icon = Ref<ui::Image>(Picture(ui::FillChild(unmasked, "Icon")));
        // The loader is centred over the icon: its middle is (0.1 + 0.26) / 2 = 0.18 across, the
        // same as (0.03 + 0.33) / 2 for the containers.
        auto& loader = ui::Child(root, "Loader", {0.1f, 0.3f}, {0.26f, 0.7f});
        Picture(loader).sprite = ScreenArt::Loader();
        row.loader = Ref<GameObject>(loader);
        // Unlike a cart entry, this row has two lines: the clothes' text above, the colour dot and
        // the amoeba's name below. Both lines end at 0.78, before the delete button.
        row.text = Ref<ui::Text>(Label(ui::Child(root, "Text", {0.36f, 0.55f}, {0.78f, 0.95f}), "", 28,
                                       ui::TextAnchor::MiddleLeft));
        auto& dot = ui::Child(root, "Dot", {0.36f, 0.2f}, {0.46f, 0.5f});
        auto& dotImage = dot.AddComponent<ui::Image>();
        dotImage.sprite = ScreenArt::Disc(engine::Color::white());
        dotImage.preserveAspect = true;
        dotImage.raycastTarget = false;
        row.amoebaColorIcon = Ref<ui::Image>(dotImage);
        row.amoebaNameText = Ref<ui::Text>(Label(ui::Child(root, "Name", {0.48f, 0.1f}, {0.78f, 0.55f}), "",
                                                 26, ui::TextAnchor::MiddleLeft));
        auto& remove = ui::Child(root, "Delete", {0.8f, 0.2f}, {0.97f, 0.8f});
        row.deleteButton = Ref<ui::Button>(
            store_look::AddButton(remove, "ui/button_cancel", engine::Color(0.75f, 0.3f, 0.3f, 1), "X", 28));
        root.SetActive(false);
    });
    RegisterCartEntry(cartEntryTemplate, false, true);
}

// Two trees are built side by side: the organizer with its panels under the container, and the
// stage under stageParent. The returned organizer belongs to its game object, so the reference
// holds only as long as that object lives.
ClothesScreenOrganizer& Build(GameObject& stageParent, GameObject& container) {
    auto& organizerObject = ui::FillChild(container, "ClothesOrganizer");
    auto& organizer = organizerObject.AddComponent<ClothesScreenOrganizer>();
    organizer.clothesCartButtonPrefab = cartEntryTemplate;

    // The stage: its views of the vials' cameras cover the screen below the store's panels.
    auto& stageObject = ui::FillChild(stageParent, "ClothesStage");
    // The stage is switched off before its cameras and touch dispatcher are added, and it is still
    // off when Build returns; showing it is left to others.
    stageObject.SetActive(false);
    // Siblings are drawn in order, so the first one lies below everything else under stageParent.
    stageObject.transform().SetAsFirstSibling();
    auto& presenter = stageObject.AddComponent<AmoebaGroupPresenter>();
    presenter.amoebaPrefab = std::string(AmoebaTemplates::Root);
    presenter.vialPrefab = stageVialTemplate;
    organizer.presenter = Ref<AmoebaGroupPresenter>(presenter);
    auto& stageRoot = GameObject::Create("StageRoot", &stageObject.transform());
    presenter.stageRoot = Ref<engine::Transform>(stageRoot.transform());

    // Three slots between the lists and the cart, the centre one larger, each with its label.
    auto& slots = ui::Child(organizerObject, "Slots", {0.3f, 0.0f}, {0.72f, 1.0f});
    struct Slot {
        engine::Vector2 min, max;
    };
    // Left, centre, right. The side slots are 0.3 wide and 0.36 high, the centre one 0.4 by 0.7.
    const Slot places[3] = {
        {{0.0f, 0.42f}, {0.3f, 0.78f}}, {{0.3f, 0.22f}, {0.7f, 0.92f}}, {{0.7f, 0.42f}, {1.0f, 0.78f}}};
    // Each turn adds one entry to all four of the presenter's lists, so one index means the same
    // slot in every list, with 1 for the centre. An entry added to only one of them would pair
    // vials with the wrong label or camera.
    for (int i = 0; i < 3; ++i) {
        auto& slot = ui::Child(slots, "Slot", places[i].min, places[i].max);
        presenter.vialPositions.emplace_back(ui::RectTransform::Of(slot));
        // The label is a strip 0.1 high right under its slot: 0.12 to 0.22 for the centre, 0.32 to
        // 0.42 for the sides.
        auto& label = ui::Child(slots, "Label", {places[i].min.x, places[i].min.y - 0.1f},
                                {places[i].max.x, places[i].min.y});
        presenter.vialLabels.emplace_back(Label(label, "", 32, ui::TextAnchor::MiddleCenter));
        auto& cameraObject = GameObject::Create("StageCamera", &stageRoot.transform());
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 20.0f;
        camera.depth = 5.0f;
        presenter.cameras.emplace_back(camera);
        presenter.cameraViews.emplace_back(ScreenArt::AddCameraView(stageObject, camera));
    }

    // The vials are touched through their own cameras: the stage has a dispatcher of its own over
    // them, which the presenter keeps to the vials' layer. The vials sit under the store's panels,
    // so touches over the interface count too; a vial takes taps only while the store is on top.
    auto& touch = stageObject.AddComponent<AmoebaTouch>();
    touch.addMainCameraInList = AmoebaTouch::MainCameraLocation::None;
    touch.filterOutTouchesOverUI = false;
    // This has to follow the slot loop, which fills the presenter's cameras; run earlier, it would
    // leave the dispatcher with no camera at all.
    for (const auto& camera : presenter.cameras) touch.additionalCameras.push_back(camera);

    // The catalogue lists on the left, the item's variants over the items.
    auto& lists = ui::Child(organizerObject, "ClothesAndVariants", {0.0f, 0.0f}, {0.29f, 1.0f});
    organizer.clothesAndVariantsContainer = Ref<GameObject>(lists);
    auto& topObject = ui::FillChild(lists, "TopLevel");
    auto& top = ScrollList<ClothesTopLevelList>(topObject, true);
    top.buttonPrefab = listRowTemplate;
    organizer.clothesTopLevelList = Ref<ClothesTopLevelList>(top);
    auto& variantsObject = ui::FillChild(lists, "Variants");
    auto& variants = ScrollList<ClothesVariantsList>(variantsObject, true);
    variants.buttonPrefab = listRowTemplate;
    // Lowers the top of the scrolling area to 0.86 so that the title bar, from 0.87 to 0.98, has
    // its own strip. The frame around both keeps its full height.
    if (ui::RectTransform* scroll =
            variants.optionsList ? &ui::RectTransform::Of(variants.optionsList->gameObject()) : nullptr)
        scroll->setAnchorMax({1.0f, 0.86f});
    auto& title = ui::Child(variantsObject, "Title", {0.04f, 0.87f}, {0.96f, 0.98f});
    store_look::AddImage(title, "ui/store_tab", store_look::tab, 16);
    auto& titleButton = title.AddComponent<ui::Button>();
    variants.titleText =
        Ref<ui::Text>(Label(ui::FillChild(title, "Text", 6), "", 32, ui::TextAnchor::MiddleCenter));
    // The title doubles as a button, and its press goes to the variants list itself.
    titleButton.onClick.AddListener(variants, &ClothesVariantsList::OnTitlePressed);
    organizer.clothesVariantsList = Ref<ClothesVariantsList>(variants);
    // Both lists fill the same rectangle, so only one should show at a time; the top level comes
    // first.
    variantsObject.SetActive(false);

    // The cart, its cost and the buy button, then the owned clothes, on the right.
    auto& cartFrame = ui::Child(organizerObject, "Cart", {0.73f, 0.5f}, {1.0f, 1.0f});
    organizer.clothesCartContainer = Ref<GameObject>(cartFrame);
    // The cart has a bare scroll view and no list component; the organizer holds it directly,
    // together with the name of the entry template.
    organizer.clothesCartList = Ref<ui::ScrollRect>(ScrollView(cartFrame));
    auto& cost = ui::Child(organizerObject, "Cost", {0.73f, 0.37f}, {1.0f, 0.49f});
    Picture(ui::Child(cost, "Coin", {0.0f, 0.1f}, {0.2f, 0.9f}), "store/icon-coin");
    organizer.cartPriceText = Ref<ui::Text>(
        Label(ui::Child(cost, "Price", {0.22f, 0.05f}, {0.55f, 0.95f}), "", 36, ui::TextAnchor::MiddleLeft));
    auto& buy = ui::Child(cost, "Buy", {0.57f, 0.05f}, {1.0f, 0.95f});
    organizer.buyButton =
        Ref<ui::Button>(store_look::AddButton(buy, "ui/store_buy", store_look::buy, "Buy", 34));
    auto& inventoryObject = ui::Child(organizerObject, "Inventory", {0.73f, 0.0f}, {1.0f, 0.36f});
    // No loader or error panel is made for this list; its rows each carry a loader of their own.
    auto& inventory = ScrollList<ClothesInventoryList>(inventoryObject, false);
    inventory.buttonPrefab = inventoryRowTemplate;
    inventory.includeNames = true;
    organizer.clothesInventoryList = Ref<ClothesInventoryList>(inventory);
    return organizer;
}

}  // namespace clothes_store_templates
