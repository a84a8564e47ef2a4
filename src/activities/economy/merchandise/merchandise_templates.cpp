/*
 * Registers by name the builders of the merchandise screens, their list entries and the cart. A
 * builder receives an empty root object, adds the component and its child widgets, and stores
 * references to them in the component's fields. Screens refer to entries and scroll views by
 * template name, so a screen's RegisterTemplate calls RegisterParts before registering its own
 * builder. The designer screens share BuildDesigner and differ in the flags they set before
 * calling it. Places are given as fractions of the parent's rectangle, lower left corner first,
 * with height counted upwards.
 */
#include "activities/economy/merchandise/merchandise_templates.h"

#include "activities/economy/merchandise/cart_screen.h"
#include "activities/economy/merchandise/merchandise_amoeba_general_screen.h"
#include "activities/economy/merchandise/merchandise_amoeba_list_entry.h"
#include "activities/economy/merchandise/merchandise_delayed_image_list_entry.h"
#include "activities/economy/merchandise/merchandise_options_list_entry.h"
#include "activities/economy/merchandise/merchandise_static_item_screen.h"
#include "activities/media/amoeba_snapshot_maker.h"
#include "base/shell/managers/asset_folder.h"
#include "base/ui/layout/auto_web_view_position.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/vertical_layout_group.h"

namespace ui = engine::ui;
using engine::GameObject;
using engine::Ref;

namespace {

const engine::Color ink{0.16f, 0.2f, 0.24f, 1.0f};
const engine::Color frameColour{0.96f, 0.93f, 0.85f, 1.0f};
const engine::Color rowColour{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color walkColour{0.35f, 0.55f, 0.7f, 1.0f};
const engine::Color closeColour{0.8f, 0.35f, 0.3f, 1.0f};
// BuildRow uses this as the button's disabled colour, which is how a selected row is told from the
// others.
const engine::Color selectedColour{1.0f, 0.85f, 0.45f, 1.0f};

// The size is an upper limit: best fit shrinks a long text to stay in its box, though not below
// 10. A heading of size 56 may therefore be drawn at any size from 10 to 56.
ui::Text& AddText(GameObject& object, std::string_view text, int size,
                  ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    ui::Text& label = ui::AddLabel(object, text, {.size = size, .color = ink, .alignment = alignment});
    label.resizeTextForBestFit = true;
    label.resizeTextMaxSize = size;
    label.resizeTextMinSize = 10;
    return label;
}

ui::Image& AddPicture(GameObject& object, std::string_view sprite) {
    auto& image = object.AddComponent<ui::Image>();
    // With no sprite name the image is left without a picture, for the screen or entry to set
    // later.
    if (!sprite.empty()) image.sprite = AssetFolder::LoadSprite(sprite).sprite;
    image.preserveAspect = true;
    // The picture takes no part in hit testing, so it does not catch a press meant for the row's
    // button.
    image.raycastTarget = false;
    return image;
}

// A screen's root: a canvas over the screen with the framed background; returns the content.
GameObject& BuildFrame(GameObject& root, std::string_view frameSprite, std::string_view title) {
    ui::Fill(root);
    root.AddComponent<ui::Canvas>();
    store_look::AddImage(root, frameSprite, frameColour, 40);
    // The widgets hang from a child and not from the root, so the content can be moved or resized
    // while the background on the root still fills the screen.
    GameObject& content = ui::FillChild(root, "Content");
    // The title ends at 0.8 of the width because the close buttons of both the designer and the
    // cart start at 0.83.
    AddText(ui::Child(content, "Title", {0.05f, 0.9f}, {0.8f, 0.98f}), title, 56);
    return content;
}

// An entry's row: the frame picture, the layout height and the button whose disabled look shows
// the selection.
void BuildRow(GameObject& root) {
    // The rectangle and the layout minimum start with the same height. The entry's ApplyHeight
    // replaces the layout height with a share of the screen's height, so 120 is a starting value.
    ui::RectTransform::Of(root).setSizeDelta({0, 120});
    root.AddComponent<ui::LayoutElement>().setMinHeight(120);
    store_look::AddImage(root, "merchandise/row", rowColour, 16);
    auto& button = root.AddComponent<ui::Button>();
    // The whole colour block is copied, changed and put back, so the button's other states keep
    // their colours.
    ui::ColorBlock colors = button.colors;
    colors.disabledColor = selectedColour;
    button.colors = colors;
}

// The view clips its rows and scrolls them vertically, and its clamped movement stops at the ends.
// The rows go under Content, which the scroll rect holds as its content, and not directly under
// the view.
void RegisterScrollView() {
    engine::Templates::Register(MerchandiseTemplates::ScrollViewTemplateName, [](GameObject& view) {
        ui::Fill(view);
        view.AddComponent<ui::RectMask2D>();
        auto& scroll = view.AddComponent<ui::ScrollRect>();
        scroll.horizontal = false;
        scroll.movementType = ui::ScrollRect::MovementType::Clamped;
        // Both anchors lie on the view's top edge and the pivot is at the top too, so the content
        // grows downwards as rows are added and the first row stays at the top.
        auto& content = ui::Child(view, "Content", {0, 1}, {1, 1});
        ui::RectTransform& contentRect = ui::RectTransform::Of(content);
        contentRect.setPivot({0.5f, 1.0f});
        auto& stack = ui::AddVerticalStack(content, {.spacing = 8});
        // Rows keep their own height instead of being stretched over spare room. The fitter then
        // makes the content as tall as its rows need: three rows of 120 with two gaps of 8 take
        // 376, padding aside.
        stack.childForceExpandHeight = false;
        content.AddComponent<ui::ContentSizeFitter>().verticalFit =
            ui::ContentSizeFitter::FitMode::PreferredSize;
        scroll.content = Ref<ui::RectTransform>(contentRect);
    });
}

void RegisterEntries() {
    // The title has almost the whole row to itself, as this entry has no picture. Its text is set
    // through SetTitle.
    engine::Templates::Register(MerchandiseTemplates::TextEntryTemplateName, [](GameObject& root) {
        BuildRow(root);
        auto& entry = root.AddComponent<MerchandiseTextListEntry>();
        entry.title = Ref<ui::Text>(AddText(ui::Child(root, "Title", {0.05f, 0.1f}, {0.95f, 0.9f}), "", 44));
    });
    engine::Templates::Register(MerchandiseTemplates::ColorEntryTemplateName, [](GameObject& root) {
        BuildRow(root);
        auto& entry = root.AddComponent<MerchandiseColorListEntry>();
        auto& swatch = ui::Child(root, "Swatch", {0.03f, 0.1f}, {0.2f, 0.9f});
        entry.image = Ref<ui::Image>(AddPicture(swatch, "merchandise/swatch"));
        // The right half is a child of the swatch, so its fractions are the swatch's own. The
        // swatch spans 0.03 to 0.2 of the row, which puts the half at 0.115 to 0.2. It lies over
        // the swatch and needs to be seen just for a two-tone item.
        auto& half = ui::Child(swatch, "RightHalf", {0.5f, 0.0f}, {1.0f, 1.0f});
        entry.imageRightHalf = Ref<ui::Image>(AddPicture(half, ""));
        entry.title = Ref<ui::Text>(AddText(ui::Child(root, "Title", {0.25f, 0.1f}, {0.95f, 0.9f}), "", 44,
                                            ui::TextAnchor::MiddleLeft));
    });
    engine::Templates::Register(MerchandiseTemplates::AmoebaEntryTemplateName, [](GameObject& root) {
        BuildRow(root);
        auto& entry = root.AddComponent<MerchandiseAmoebaListEntry>();
        entry.amoebaImage = Ref<ui::Image>(
            AddPicture(ui::Child(root, "Amoeba", {0.03f, 0.05f}, {0.2f, 0.95f}), "merchandise/swatch"));
        entry.amoebaName = Ref<ui::Text>(AddText(ui::Child(root, "Name", {0.25f, 0.1f}, {0.95f, 0.9f}), "",
                                                 44, ui::TextAnchor::MiddleLeft));
        // The entry keeps the template's name and not an object. RegisterParts registers that
        // template along with the entries, so the name can be resolved by the time a row exists.
        entry.amoebaSnapshotMaker = AmoebaSnapshotMaker::TemplateName;
    });
    engine::Templates::Register(MerchandiseTemplates::ImageEntryTemplateName, [](GameObject& root) {
        BuildRow(root);
        auto& entry = root.AddComponent<MerchandiseDelayedImageListEntry>();
        entry.image = Ref<ui::Image>(
            AddPicture(ui::Child(root, "Painting", {0.03f, 0.05f}, {0.3f, 0.95f}), "merchandise/poster"));
        // The text column starts at 0.34, clear of the painting that ends at 0.3. Title and date
        // share it, meeting at half the row's height.
        entry.title = Ref<ui::Text>(AddText(ui::Child(root, "Title", {0.34f, 0.5f}, {0.97f, 0.95f}), "", 40,
                                            ui::TextAnchor::MiddleLeft));
        entry.subTitle = Ref<ui::Text>(AddText(ui::Child(root, "Date", {0.34f, 0.05f}, {0.97f, 0.5f}), "", 32,
                                               ui::TextAnchor::MiddleLeft));
    });
}

// Also builds the close, delete, details and checkout buttons; the checkout button passes its own
// sprite in place of the default tab.
ui::Button& AddWalkButton(GameObject& parent, std::string_view name, engine::Vector2 min, engine::Vector2 max,
                          engine::Color colour, std::string_view caption,
                          std::string_view sprite = "ui/store_tab") {
    auto& object = ui::Child(parent, name, min, max);
    ui::Button& button = store_look::AddButton(object, sprite, colour, caption, 40);
    // The caption shrinks to a short button's height.
    if (ui::Text* label = object.GetComponentInChildren<ui::Text>(true)) {
        label->resizeTextForBestFit = true;
        label->resizeTextMaxSize = 40;
        label->resizeTextMinSize = 10;
    }
    return button;
}

}  // namespace

void MerchandiseTemplates::RegisterParts() {
    // The scroll view stands for the whole set, since the same call registers the rest. Each
    // screen's RegisterTemplate may therefore call this in any order, and calls after the first do
    // nothing.
    if (engine::Templates::Has(ScrollViewTemplateName)) return;
    RegisterScrollView();
    RegisterEntries();
    AmoebaSnapshotMaker::RegisterTemplate();
}

// The caller must add the screen component and set its list flags first, because the flags are
// read while the widgets are built. The frame's title strip lies above 0.9 of the content's
// height, and Main and Empty fill what is below.
GameObject& MerchandiseTemplates::BuildDesigner(GameObject& root, MerchandiseAmoebaGeneralScreen& screen,
                                                std::string_view title, std::string_view product) {
    GameObject& content = BuildFrame(root, "merchandise/designer_frame", title);
    screen.closeButton =
        Ref<ui::Button>(AddWalkButton(content, "Close", {0.83f, 0.91f}, {0.96f, 0.97f}, closeColour, "X"));

    auto& main = ui::Child(content, "Main", {0, 0}, {1, 0.9f});
    screen.mainContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(main));
    // Main is divided into bands from the bottom up: walking buttons to 0.1, summary and price
    // from 0.11 to 0.23, lists from 0.24 to 0.49, their heading to 0.55, then the preview to 0.99.
    // Changing one band means moving its neighbours. As Main is 0.9 of the content's height, the
    // preview covers 0.495 to 0.891 of the content.
    auto& preview = ui::Child(main, "Preview", {0.15f, 0.55f}, {0.85f, 0.99f});
    screen.previewImage = Ref<ui::Image>(AddPicture(ui::FillChild(preview, "Product"), product));
    // The painting and the amoeba share one rectangle in the middle of the product. The painting
    // stays active just on screens with an images list, which is why useImagesList must be set
    // before this call.
    auto& painting = ui::Child(preview, "Painting", {0.3f, 0.3f}, {0.7f, 0.7f});
    screen.loadedImage = Ref<ui::Image>(AddPicture(painting, "merchandise/poster"));
    painting.SetActive(screen.useImagesList);
    screen.previewAmoebaImage =
        Ref<ui::Image>(AddPicture(ui::Child(preview, "Amoeba", {0.3f, 0.3f}, {0.7f, 0.7f}), ""));
    screen.previewText =
        Ref<ui::Text>(AddText(ui::Child(preview, "Text", {0.1f, 0.12f}, {0.9f, 0.25f}), "", 32));
    screen.loadingText =
        Ref<ui::Text>(AddText(ui::Child(preview, "Loading", {0.2f, 0.4f}, {0.8f, 0.6f}), "Loading...", 40));
    screen.optionsTitle =
        Ref<ui::Text>(AddText(ui::Child(main, "OptionsTitle", {0.05f, 0.49f}, {0.95f, 0.55f}), "", 44));
    auto& lists = ui::Child(main, "Lists", {0.05f, 0.24f}, {0.95f, 0.49f});
    // The lists' scroll views are not built here: the screen gets the container to put them in and
    // the name of the template to make them from.
    screen.optionsScrollRectContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(lists));
    screen.optionsScrollRectPrefab = ScrollViewTemplateName;
    screen.optionsSummary = Ref<ui::Text>(AddText(ui::Child(main, "Summary", {0.05f, 0.11f}, {0.62f, 0.23f}),
                                                  "", 32, ui::TextAnchor::UpperLeft));
    screen.priceText = Ref<ui::Text>(AddText(ui::Child(main, "Price", {0.64f, 0.11f}, {0.95f, 0.23f}), "", 40,
                                             ui::TextAnchor::UpperRight));
    screen.prevButton =
        Ref<ui::Button>(AddWalkButton(main, "Prev", {0.05f, 0.02f}, {0.47f, 0.1f}, walkColour, "<"));
    screen.nextButton =
        Ref<ui::Button>(AddWalkButton(main, "Next", {0.53f, 0.02f}, {0.95f, 0.1f}, walkColour, ">"));

    // Takes the same rectangle as Main and starts inactive, so the message does not lie over the
    // designer until the screen shows it.
    auto& empty = ui::Child(content, "Empty", {0, 0}, {1, 0.9f});
    screen.emptyContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(empty));
    screen.emptyMessage =
        Ref<ui::Text>(AddText(ui::Child(empty, "Message", {0.08f, 0.35f}, {0.92f, 0.65f}), "", 44));
    empty.SetActive(false);

    // These names are resolved when a row is created, so they must match the names used in
    // RegisterEntries. The constants are shared to keep the two in step.
    screen.amoebaListEntryPrefab = AmoebaEntryTemplateName;
    screen.colorListEntryPrefab = ColorEntryTemplateName;
    screen.textListEntryPrefab = TextEntryTemplateName;
    screen.imageListEntryPrefab = ImageEntryTemplateName;
    // The content is the rectangle handed over for adjusting, so title, close button, Main and
    // Empty move together while the root's background stays.
    screen.bannerAdAdjustRectTransforms.emplace_back(ui::RectTransform::Of(content));
    return content;
}

// ---- The product screens

void MerchandiseAmoebaMugScreen::RegisterTemplate() {
    MerchandiseTemplates::RegisterParts();
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        auto& screen = root.AddComponent<MerchandiseAmoebaMugScreen>();
        // Set before BuildDesigner, like the flags of the other product screens. This mug offers
        // amoebas and colours, so its painting picture stays hidden unless useImagesList is set
        // elsewhere.
        screen.useAmoebasList = true;
        screen.useColorsList = true;
        MerchandiseTemplates::BuildDesigner(root, screen, "Amoeba Mug", "merchandise/mug");
    });
}

void MerchandiseAmoebaTShirtScreen::RegisterTemplate() {
    MerchandiseTemplates::RegisterParts();
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        auto& screen = root.AddComponent<MerchandiseAmoebaTShirtScreen>();
        screen.useAmoebasList = true;
        screen.useColorsList = true;
        // With sizes added, three lists are in use, so the options summary can have three choices
        // to show against the mug's two.
        screen.useSizesList = true;
        screen.minimumLinesInOptionsSummary = 3;
        MerchandiseTemplates::BuildDesigner(root, screen, "Amoeba T-Shirt", "merchandise/tshirt");
    });
}

void MerchandisePaintingMugScreen::RegisterTemplate() {
    MerchandiseTemplates::RegisterParts();
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        auto& screen = root.AddComponent<MerchandisePaintingMugScreen>();
        // Besides asking for the list of paintings, this flag makes BuildDesigner leave the
        // painting picture active in the preview.
        screen.useImagesList = true;
        screen.useColorsList = true;
        MerchandiseTemplates::BuildDesigner(root, screen, "Painting Mug", "merchandise/mug");
    });
}

void MerchandisePaintingPosterScreen::RegisterTemplate() {
    MerchandiseTemplates::RegisterParts();
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        auto& screen = root.AddComponent<MerchandisePaintingPosterScreen>();
        screen.useImagesList = true;
        screen.useColorsList = true;
        MerchandiseTemplates::BuildDesigner(root, screen, "Painting Poster", "merchandise/poster");
    });
}

void MerchandiseStaticItemScreen::RegisterTemplate() {
    MerchandiseTemplates::RegisterParts();
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        auto& screen = root.AddComponent<MerchandiseStaticItemScreen>();
        // No list flag is set here, unlike on the other product screens. The widgets this screen
        // adds are placed in the frame that BuildDesigner returns.
        GameObject& content = MerchandiseTemplates::BuildDesigner(root, screen, "", "");
        // The title and Main are found by the names that BuildFrame and BuildDesigner gave them.
        // Renaming either there would leave this screen's fields empty without an error, as a
        // failed search is passed over.
        if (engine::Transform* title = content.transform().Find("Title"))
            screen.screenTitle = Ref<ui::Text>(title->gameObject().GetComponent<ui::Text>());
        if (engine::Transform* main = content.transform().Find("Main")) {
            GameObject& area = main->gameObject();
            // Lies over the preview's loading text: that box, 0.4 to 0.6 of the preview, is about
            // 0.73 to 0.81 of Main, inside the 0.7 to 0.85 used here. ShowOnly keeps the two from
            // being shown together, and Awake hides this one at the start.
            screen.noPreviewText = Ref<ui::Text>(AddText(
                ui::Child(area, "NoPreview", {0.2f, 0.7f}, {0.8f, 0.85f}), "No preview available", 40));
            // Takes the lower part of the price's box, which runs from 0.11 to 0.23. The price is
            // aligned to the top of that box, above the button's edge at 0.18.
            screen.detailsButton = Ref<ui::Button>(
                AddWalkButton(area, "Details", {0.64f, 0.11f}, {0.95f, 0.18f}, walkColour, "Details"));
        }
        // Ends at 0.88 of the content's height, so the title and the close button above 0.9 stay
        // uncovered while the details are open. Awake hides it.
        auto& overlay = ui::Child(content, "Details", {0.03f, 0.03f}, {0.97f, 0.88f});
        store_look::AddImage(overlay, "merchandise/row", rowColour, 16);
        screen.detailsOverlay = Ref<ui::RectTransform>(ui::RectTransform::Of(overlay));
        auto& page = ui::Child(overlay, "Page", {0.03f, 0.03f}, {0.97f, 0.97f});
        screen.webViewPosition = Ref<ui::RectTransform>(ui::RectTransform::Of(page));
        // Where a web view of the item's page would stand; the game opens the page in the
        // browser instead, so nothing is placed here.
        page.AddComponent<AutoWebViewPosition>().targetPosition =
            Ref<ui::RectTransform>(ui::RectTransform::Of(page));
        screen.detailsHTMLAsset = "<html><body>{0}</body></html>";
    });
}

// ---- The cart

namespace {

void RegisterCartRow() {
    engine::Templates::Register(CartScreen::RowTemplateName, [](GameObject& root) {
        // The rectangle and the layout minimum must agree, as in the option rows. The title ends
        // at 0.8 of the width to leave room for the delete button at 0.82, while the two
        // descriptions below it run on to 0.97.
        ui::RectTransform::Of(root).setSizeDelta({0, 300});
        root.AddComponent<ui::LayoutElement>().setMinHeight(300);
        store_look::AddImage(root, "merchandise/row", rowColour, 16);
        auto& row = root.AddComponent<CartListEntry>();
        row.previewImage =
            Ref<ui::Image>(AddPicture(ui::Child(root, "Picture", {0.03f, 0.08f}, {0.3f, 0.92f}), ""));
        row.title = Ref<ui::Text>(AddText(ui::Child(root, "Title", {0.33f, 0.62f}, {0.8f, 0.92f}), "", 44,
                                          ui::TextAnchor::MiddleLeft));
        row.description1 =
            Ref<ui::Text>(AddText(ui::Child(root, "Description1", {0.33f, 0.36f}, {0.97f, 0.62f}), "", 34,
                                  ui::TextAnchor::MiddleLeft));
        row.description2 =
            Ref<ui::Text>(AddText(ui::Child(root, "Description2", {0.33f, 0.08f}, {0.97f, 0.36f}), "", 34,
                                  ui::TextAnchor::MiddleLeft));
        row.deleteButton =
            Ref<ui::Button>(AddWalkButton(root, "Delete", {0.82f, 0.64f}, {0.97f, 0.92f}, closeColour, "X"));
    });
}

}  // namespace

void CartScreen::RegisterTemplate() {
    // Needed for the scroll view, which the builder below creates by name.
    MerchandiseTemplates::RegisterParts();
    RegisterCartRow();
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        auto& screen = root.AddComponent<CartScreen>();
        // The cart takes the plain frame without the designer's widgets and lays out its own
        // bands: total and checkout from 0.1 to 0.18, the list from 0.2 to 0.88, the title above.
        GameObject& content = BuildFrame(root, "merchandise/cart_frame", "Cart");
        screen.closeButton = Ref<ui::Button>(
            AddWalkButton(content, "Close", {0.83f, 0.91f}, {0.96f, 0.97f}, closeColour, "X"));
        auto& listArea = ui::Child(content, "List", {0.05f, 0.2f}, {0.95f, 0.88f});
        // The view is created under the list area and used at once, so its template must already
        // be registered. The screen keeps the scroll rect, whose content is where the cart's rows
        // belong.
        GameObject& view = *engine::Templates::Instantiate(MerchandiseTemplates::ScrollViewTemplateName,
                                                           &listArea.transform());
        screen.cartList = Ref<ui::ScrollRect>(view.GetComponent<ui::ScrollRect>());
        // The caption never changes, so no field refers to it. The amount has its own text,
        // starting at 0.25 where the caption's box ends.
        AddText(ui::Child(content, "TotalLabel", {0.05f, 0.1f}, {0.25f, 0.18f}), "Total:", 44,
                ui::TextAnchor::MiddleLeft);
        screen.totalPrice = Ref<ui::Text>(AddText(ui::Child(content, "Total", {0.25f, 0.1f}, {0.6f, 0.18f}),
                                                  "", 44, ui::TextAnchor::MiddleLeft));
        screen.checkoutButton =
            Ref<ui::Button>(AddWalkButton(content, "Checkout", {0.62f, 0.1f}, {0.95f, 0.18f},
                                          engine::Color(0.35f, 0.7f, 0.3f, 1), "Checkout", "ui/store_buy"));
        screen.bannerAdAdjustRectTransforms.emplace_back(ui::RectTransform::Of(content));
    });
}
