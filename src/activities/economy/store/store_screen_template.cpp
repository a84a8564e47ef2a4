// The store's template: the frame with its title, the coin balance and the back button, the tab
// buttons, and each tab's contents (an item list beside its detail area).

#include "activities/economy/coin_text_updater.h"
#include "activities/economy/store/store_clothes_part.h"
#include "activities/economy/store/store_screen.h"
#include "base/shell/managers/asset_folder.h"
#include "base/ui/layout/auto_canvas.h"
#include "base/ui/layout/auto_children_layout_element.h"
#include "base/ui/layout/auto_image_aspect.h"
#include "base/ui/layout/auto_layout_group.h"
#include "base/ui/layout/image_fill_aspect.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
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

// A text whose size shrinks to fit its rectangle.
ui::Text& AddFittingLabel(GameObject& object, std::string_view text, int size, ui::TextAnchor alignment) {
    ui::Text& label =
        ui::AddLabel(object, text, {.size = size, .color = store_look::ink, .alignment = alignment});
    label.resizeTextForBestFit = true;
    label.resizeTextMaxSize = size;
    label.resizeTextMinSize = 10;
    return label;
}

ui::Image& AddPicture(GameObject& object, std::string_view sprite) {
    auto& image = object.AddComponent<ui::Image>();
    if (!sprite.empty()) image.sprite = AssetFolder::LoadSprite(sprite).sprite;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

void BuildRow(GameObject& root) {
    ui::RectTransform::Of(root).setSizeDelta({0, 80});
    root.AddComponent<ui::LayoutElement>().setMinHeight(80);
    store_look::AddImage(root, "ui/store_row", store_look::row, 16);
    auto& button = root.AddComponent<ui::Button>();
    // The selected row cannot be pressed again: it shows in the tab's colour.
    ui::ColorBlock colors = button.colors;
    colors.disabledColor = engine::Color(1.0f, 0.85f, 0.45f, 1.0f);
    button.colors = colors;
    auto& row = root.AddComponent<StoreButton>();
    row.mainButton = Ref<ui::Button>(button);
    auto& icon = ui::Child(root, "Icon", {0.02f, 0.08f}, {0.2f, 0.92f});
    row.icon = Ref<ui::Image>(AddPicture(icon, ""));
    auto& text = ui::Child(root, "Text", {0.23f, 0.1f}, {0.86f, 0.9f});
    row.text = Ref<ui::Text>(AddFittingLabel(text, "", 40, ui::TextAnchor::MiddleLeft));
    auto& tag = ui::Child(root, "Tag", {0.87f, 0.2f}, {0.98f, 0.8f});
    row.tag = Ref<ui::Image>(AddPicture(tag, ""));
    root.SetActive(false);
}

// One tab's contents: the scrolling list on the left, its detail and rewarded-video areas on the
// right.
StoreItemsList& BuildItemsList(GameObject& container, InventoryItem::StoreCategory category) {
    auto& list = container.AddComponent<StoreItemsList>();
    list.storeCategory = category;

    auto& listFrame = ui::Child(container, "ListFrame", {0.0f, 0.0f}, {0.47f, 1.0f});
    store_look::AddImage(listFrame, "ui/store_frame", store_look::frame, 24);
    auto& view = ui::FillChild(listFrame, "Scroll", 12);
    view.AddComponent<ui::RectMask2D>();
    // A clear image under the rows catches the touches between them, so that a drag that starts
    // in the gap between two rows scrolls the list too.
    view.AddComponent<ui::Image>().setColor(engine::Color::clear());
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    scroll.movementType = ui::ScrollRect::MovementType::Clamped;
    auto& content = ui::Child(view, "Content", {0, 1}, {1, 1});
    ui::RectTransform& contentRect = ui::RectTransform::Of(content);
    contentRect.setPivot({0.5f, 1.0f});
    auto& stack = ui::AddVerticalStack(content, {.spacing = 6});
    stack.childForceExpandHeight = false;
    content.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = Ref<ui::RectTransform>(contentRect);
    list.optionsList = Ref<ui::ScrollRect>(scroll);

    auto& loader = ui::Child(listFrame, "Loader", {0.1f, 0.4f}, {0.9f, 0.6f});
    AddFittingLabel(loader, "Loading...", 36, ui::TextAnchor::MiddleCenter);
    list.loader = Ref<ui::RectTransform>(ui::RectTransform::Of(loader));
    auto& error = ui::Child(listFrame, "Error", {0.1f, 0.3f}, {0.9f, 0.7f});
    list.errorText = Ref<ui::Text>(AddFittingLabel(error, "", 30, ui::TextAnchor::MiddleCenter));
    list.error = Ref<ui::RectTransform>(ui::RectTransform::Of(error));
    error.SetActive(false);

    auto& detail = ui::Child(container, "Detail", {0.49f, 0.0f}, {1.0f, 1.0f});
    store_look::AddImage(detail, "ui/store_detail", store_look::detail, 24);
    list.detailPanel = Ref<ui::RectTransform>(ui::RectTransform::Of(detail));
    list.detailTitleText = Ref<ui::Text>(AddFittingLabel(
        ui::Child(detail, "Title", {0.05f, 0.84f}, {0.95f, 0.97f}), "", 44, ui::TextAnchor::MiddleCenter));
    list.detailIcon =
        Ref<ui::Image>(AddPicture(ui::Child(detail, "Icon", {0.05f, 0.3f}, {0.42f, 0.82f}), ""));
    ui::Text& description =
        ui::AddLabel(ui::Child(detail, "Description", {0.46f, 0.3f}, {0.95f, 0.82f}), "",
                     {.size = 24, .color = store_look::ink, .alignment = ui::TextAnchor::UpperLeft});
    list.detailDescriptionText = Ref<ui::Text>(description);
    auto& priceCoin = ui::Child(detail, "PriceCoin", {0.05f, 0.07f}, {0.14f, 0.23f});
    ui::Image& coin = AddPicture(priceCoin, "store/icon-coin");
    if (coin.sprite) {
        // As wide as its place and as high as the picture is at that width, about the same middle.
        ui::RectTransform::Of(priceCoin).setAnchors({0.05f, 0.15f}, {0.14f, 0.15f});
        auto& aspect = priceCoin.AddComponent<AutoImageAspect>();
        aspect.adjustHeight = true;
        aspect.image = Ref<ui::Image>(coin);
    }
    list.detailPriceText = Ref<ui::Text>(AddFittingLabel(
        ui::Child(detail, "Price", {0.15f, 0.07f}, {0.5f, 0.23f}), "", 40, ui::TextAnchor::MiddleLeft));
    auto& buy = ui::Child(detail, "Buy", {0.56f, 0.05f}, {0.95f, 0.25f});
    list.buyButton = Ref<ui::Button>(store_look::AddButton(buy, "ui/store_buy", store_look::buy, "Buy", 40));
    auto& cart = ui::Child(detail, "Cart", {0.05f, 0.05f}, {0.5f, 0.25f});
    list.cartButton = Ref<ui::Button>(store_look::AddButton(cart, "ui/button", store_look::tab, "Cart", 30));
    list.cartButtonText = Ref<ui::Text>(cart.GetComponentInChildren<ui::Text>(true));
    cart.SetActive(false);

    auto& video = ui::Child(container, "RewardedVideo", {0.49f, 0.0f}, {1.0f, 1.0f});
    store_look::AddImage(video, "ui/store_detail", store_look::detail, 24);
    list.rewardedVideoPanel = Ref<ui::RectTransform>(ui::RectTransform::Of(video));
    AddPicture(ui::Child(video, "Coin", {0.35f, 0.55f}, {0.65f, 0.92f}), "store/icon-coin");
    list.rewardedVideoText = Ref<ui::Text>(
        AddFittingLabel(ui::Child(video, "Text", {0.05f, 0.3f}, {0.95f, 0.52f}),
                        "Watch a video to earn {0} coin{1}!", 36, ui::TextAnchor::MiddleCenter));
    auto& watch = ui::Child(video, "Watch", {0.25f, 0.05f}, {0.75f, 0.25f});
    store_look::AddButton(watch, "ui/store_buy", store_look::buy, "Watch Video", 34);
    video.SetActive(false);
    return list;
}

// A tab button in the row of tabs; a hidden tab leaves no gap.
GameObject& AddTab(GameObject& tabs, const char* caption) {
    auto& object = GameObject::Create(caption, &tabs.transform());
    ui::RectTransform::Of(object);
    object.AddComponent<ui::LayoutElement>();
    auto& button = store_look::AddButton(object, "ui/store_tab", store_look::tab, caption, 30);
    ui::ColorBlock colors = button.colors;
    // The tab on show cannot be pressed: it stands out in full colour, the others are dimmed.
    colors.normalColor = engine::Color(0.8f, 0.8f, 0.8f, 1.0f);
    colors.disabledColor = engine::Color::white();
    button.colors = colors;
    return object;
}

}  // namespace

void StoreScreen::RegisterTemplate() {
    engine::Templates::Register(StoreItemsList::RowTemplateName, BuildRow);
    if (StoreClothesLinks::registerTemplates) StoreClothesLinks::registerTemplates();
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        ui::Fill(root);
        auto& rootCanvas = root.AddComponent<ui::Canvas>();
        root.AddComponent<AutoCanvas>();
        // The opaque background covers the screen: a steady store shows its last picture again.
        rootCanvas.keepUnchangedPicture = true;
        // The sky fills the screen in its own proportions whatever the window's shape: wider or
        // narrower than the picture, it is cut at the edges rather than stretched.
        GameObject& sky = ui::FillChild(root, "Background");
        ui::Image& skyImage =
            store_look::AddImage(sky, "ui/store_background", engine::Color(0.55f, 0.78f, 0.86f, 1.0f));
        if (skyImage.sprite) root.AddComponent<ImageFillAspect>().image = Ref<ui::Image>(skyImage);
        auto& screen = root.AddComponent<StoreScreen>();
        screen.canvas = Ref<ui::Canvas>(rootCanvas);
        GameObject& content = ui::FillChild(root, "Content");
        screen.bannerAdAdjustRectTransforms.emplace_back(ui::RectTransform::Of(content));

        screen.screenTitle =
            Ref<ui::Text>(AddFittingLabel(ui::Child(content, "Title", {0.03f, 0.88f}, {0.3f, 0.98f}), "Store",
                                          56, ui::TextAnchor::MiddleLeft));

        // The balance: the spinning coin's picture and the counting number.
        auto& coins = ui::Child(content, "Coins", {0.5f, 0.885f}, {0.8f, 0.975f});
        store_look::AddImage(coins, "ui/store_tab", store_look::frame, 16);
        AddPicture(ui::Child(coins, "Coin", {0.03f, 0.1f}, {0.2f, 0.9f}), "store/icon-coin");
        auto& number = ui::Child(coins, "Number", {0.23f, 0.05f}, {0.95f, 0.95f});
        AddFittingLabel(number, "0", 40, ui::TextAnchor::MiddleLeft);
        number.AddComponent<CoinTextUpdater>();
        screen.coinsText = Ref<ui::RectTransform>(ui::RectTransform::Of(coins));
        auto& subtitle = ui::Child(content, "MerchSubTitle", {0.35f, 0.885f}, {0.8f, 0.975f});
        AddFittingLabel(subtitle, "Merchandise of your amoebas", 36, ui::TextAnchor::MiddleCenter);
        screen.merchSubTitle = Ref<ui::RectTransform>(ui::RectTransform::Of(subtitle));
        subtitle.SetActive(false);

        auto& back = ui::Child(content, "Back", {0.83f, 0.885f}, {0.97f, 0.975f});
        screen.backButton = Ref<ui::Button>(store_look::AddButton(
            back, "ui/button_cancel", engine::Color(0.6f, 0.6f, 0.6f, 1.0f), "Back", 34));

        auto& tabs = ui::Child(content, "Tabs", {0.03f, 0.79f}, {0.6f, 0.87f});
        auto& tabRow = ui::AddHorizontalStack(tabs);
        tabRow.childForceExpandWidth = false;
        // Each tab is 217 and the gap 12 pixels of a 1280 x 720 screen, and they grow with it.
        tabs.AddComponent<AutoChildrenLayoutElement>().widthFrac = 217.0f / 720.0f;
        tabs.AddComponent<AutoLayoutGroup>()._spacingFrac = 12.0f / 1280.0f;
        screen._digitalButton = Ref<ui::Button>(AddTab(tabs, "Items").GetComponent<ui::Button>());
        screen._merchButton = Ref<ui::Button>(AddTab(tabs, "Merchandise").GetComponent<ui::Button>());
        screen._clothesButton = Ref<ui::Button>(AddTab(tabs, "Clothes").GetComponent<ui::Button>());

        // The screen's own detail area only gives the measure of the lists' rows and texts and
        // the height the lists rise to without tabs; the lists show their own.
        auto& detail = ui::Child(content, "DetailMeasure", {0.49f, 0.03f}, {0.98f, 0.87f});
        screen.detailPanel = Ref<ui::RectTransform>(ui::RectTransform::Of(detail));
        screen.detailTitleText =
            Ref<ui::Text>(AddFittingLabel(ui::Child(detail, "Title", {0.02f, 0.87f}, {0.98f, 0.97f}), "", 44,
                                          ui::TextAnchor::MiddleCenter));
        screen.detailDescriptionText = Ref<ui::Text>(
            ui::AddLabel(ui::Child(detail, "Description", {0.02f, 0.3f}, {0.98f, 0.8f}), "", {.size = 24}));
        auto& video = ui::Child(content, "RewardedVideoMeasure", {0.49f, 0.03f}, {0.98f, 0.87f});
        screen.rewardedVideosPanel = Ref<ui::RectTransform>(ui::RectTransform::Of(video));

        auto addContainer = [&](const char* name) -> GameObject& {
            return ui::Child(content, name, {0.02f, 0.03f}, {0.98f, 0.78f});
        };
        GameObject& digital = addContainer("DigitalItems");
        screen._digitalListContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(digital));
        screen.digitalStoreItemsList =
            Ref<StoreItemsList>(BuildItemsList(digital, InventoryItem::StoreCategory::Digital));
        GameObject& merch = addContainer("MerchandiseItems");
        screen._merchListContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(merch));
        screen.merchStoreItemsList =
            Ref<StoreItemsList>(BuildItemsList(merch, InventoryItem::StoreCategory::Merchandise));
        GameObject& clothes = addContainer("Clothes");
        screen._clothesListContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(clothes));
        // The clothes' stage spans the whole screen, not the area a banner shrinks: its cameras'
        // pictures lie on the screen pixel for pixel, and the vials stay round.
        if (StoreClothesLinks::build) StoreClothesLinks::build(screen, root, clothes);
        // The sky under all of it, the clothes' stage included.
        sky.transform().SetAsFirstSibling();

        auto& cart = ui::Child(content, "ViewCart", {0.6f, 0.79f}, {0.78f, 0.87f});
        screen.cartButton =
            Ref<ui::Button>(store_look::AddButton(cart, "ui/button", store_look::tab, "Cart", 30));
        screen.cartButtonText = Ref<ui::Text>(cart.GetComponentInChildren<ui::Text>(true));
    });
}
