/*
 * Builds the object trees of the leaderboard screens in code and registers each builder under a
 * template name. The two full-screen panels start from Panel, which gives them a canvas, a dimmed
 * background and a box; the two entry templates are the repeated pieces that the panels name as
 * their entryPrefab. Each builder also fills the reference fields of the component it adds, so a
 * renamed or removed child has to be followed up there. Positions are anchor pairs given as
 * fractions of the parent, measured from its lower left corner. Button callbacks hold Refs and do
 * nothing once their panel is gone.
 */
#include "activities/minigames/mini_game_leaderboard_templates.h"

#include "activities/minigames/mini_game_leaderboards.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_build.h"

namespace MiniGame {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Shared by all the builders below; changing one recolours every screen that uses it.
const Color ink(0.16f, 0.18f, 0.24f, 1);
const Color titleInk(0.30f, 0.20f, 0.55f, 1);
const Color ownRow(0.98f, 0.78f, 0.20f, 1);

// A null sprite leaves a plain rectangle in the given colour, which is how the dimming backgrounds
// are made.
ui::Image& AddImage(GameObject& object, const char* sprite, Color color = Color::white()) {
    auto& image = object.AddComponent<ui::Image>();
    if (sprite) image.sprite = AssetFolder::LoadSprite(sprite).sprite;
    image.setColor(color);
    return image;
}

// The one border value applies to all four sides, so the corners keep their size while the middle
// stretches with the box.
ui::Image& AddSliced(GameObject& object, const char* sprite, float border) {
    ui::Image& image = AddImage(object, sprite);
    image.type = ui::Image::Type::Sliced;
    image.border = engine::Vector4(border);
    return image;
}

// The picture is the button's face, and the caption lies over it in white.
ui::Button& AddPictureButton(GameObject& parent, const char* name, Vector2 min, Vector2 max,
                             const char* caption, const char* sprite) {
    GameObject& object = ui::Child(parent, name, min, max);
    AddImage(object, sprite);
    return ui::AddButton(object, caption, {.size = 26, .color = Color::white()});
}

// A screen-space panel over the whole view: a dimming background and a box in its middle.
GameObject& Panel(GameObject& root, Vector2 boxMin, Vector2 boxMax) {
    // Returns the box, not the root: visible content goes into the box, while the panel's
    // component is added to the root.
    ui::Fill(root);
    root.AddComponent<ui::Canvas>();
    // As a raycast target the background catches touches beside the box, so they do not reach what
    // lies beneath the panel.
    AddImage(ui::FillChild(root, "Background"), nullptr, Color(0, 0, 0, 0.55f)).raycastTarget = true;
    GameObject& box = ui::Child(root, "Box", boxMin, boxMax);
    AddSliced(box, "minigames/box", 28);
    return box;
}

void BuildLeaderboardEntry(GameObject& root) {
    // Anchored to the parent's top edge over its full width. The anchors give no height; that is
    // left to the vertical stack the rows are placed in.
    ui::Place(root, {0, 1}, {1, 1});
    auto& entry = root.AddComponent<MiniGameLeaderboardEntry>();
    // Has the highlight colour but an alpha of 0, so a row starts without a visible background and
    // only its alpha has to change to mark it.
    entry.background = AddImage(root, "minigames/leaderboard_row", Color(ownRow.r, ownRow.g, ownRow.b, 0));
    const ui::LabelStyle text{.size = 26, .color = ink, .alignment = ui::TextAnchor::MiddleLeft};
    // The columns are fractions of the row's width: rank up to 0.16, name from 0.17 to 0.72, score
    // up to 0.97. Name and score share the edge at 0.72, but the score is right-aligned and so
    // stays away from it.
    entry.rank = ui::AddLabel(ui::Child(root, "Rank", {0.02f, 0}, {0.16f, 1}), "", text);
    entry.userName = ui::AddLabel(ui::Child(root, "UserName", {0.17f, 0}, {0.72f, 1}), "", text);
    entry.score = ui::AddLabel(ui::Child(root, "Score", {0.72f, 0}, {0.97f, 1}), "",
                               {.size = 26, .color = ink, .alignment = ui::TextAnchor::MiddleRight});
}

// One list: its heading, the rows in a scroll view, the loader and the failure notice over them,
// and the player's rank and the count line below.
MiniGameLeaderboardPopulator& AddList(GameObject& box, const char* name, const char* heading, Vector2 min,
                                      Vector2 max) {
    GameObject& area = ui::Child(box, name, min, max);
    AddSliced(ui::FillChild(area, "Sheet"), "minigames/leaderboard_sheet", 20);
    auto& list = area.AddComponent<MiniGameLeaderboardPopulator>();
    list.entryPrefab = LeaderboardTemplates::leaderboardEntry;
    ui::AddLabel(ui::Child(area, "Heading", {0.03f, 0.88f}, {0.97f, 0.99f}), heading,
                 {.size = 28, .color = titleInk});
    GameObject& view = ui::Child(area, "Rows", {0.03f, 0.2f}, {0.97f, 0.87f});
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    GameObject& content = ui::Child(view, "Content", {0, 1}, {1, 1});
    auto& contentRT = ui::RectTransform::Of(content);
    // With the pivot on the top edge the content grows downwards, so the first row stays at the
    // top as rows are added.
    contentRT.setPivot({0.5f, 1.0f});
    auto& stack = ui::AddVerticalStack(content, {.spacing = 4});
    stack.childControlHeight = true;
    // Takes the content's height from the stack's preferred height, which gives the scroll view
    // its range as the number of rows changes.
    content.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &contentRT;
    list.container = contentRT;
    // Created after the rows, so it is drawn over them. It starts visible, whereas the error
    // notice and the player's rank start hidden.
    GameObject& loader = ui::Child(area, "Loader", {0.4f, 0.45f}, {0.6f, 0.6f});
    AddImage(loader, "minigames/leaderboard_loader").preserveAspect = true;
    list.loader = loader;
    GameObject& error = ui::Child(area, "Error", {0.05f, 0.4f}, {0.95f, 0.65f});
    ui::AddLabel(error, "Could not load the leaderboard", {.size = 24, .color = ink});
    error.SetActive(false);
    list.errorMessage = error;
    list.playersRank = ui::AddLabel(ui::Child(area, "PlayersRank", {0.03f, 0.1f}, {0.97f, 0.19f}), "",
                                    {.size = 24, .color = titleInk});
    list.playersRank->gameObject().SetActive(false);
    list.statsText =
        ui::AddLabel(ui::Child(area, "Stats", {0.03f, 0.01f}, {0.97f, 0.1f}), "", {.size = 22, .color = ink});
    return list;
}

void BuildLeaderboard(GameObject& root) {
    GameObject& box = Panel(root, {0.06f, 0.06f}, {0.94f, 0.94f});
    auto& panel = root.AddComponent<MiniGameLeaderboard>();
    engine::Ref<MiniGameLeaderboard> self(panel);
    panel.title = ui::AddLabel(ui::Child(box, "Title", {0.2f, 0.88f}, {0.8f, 0.97f}), "",
                               {.size = 40, .color = titleInk});
    panel.subTitle =
        ui::AddLabel(ui::Child(box, "SubTitle", {0.2f, 0.8f}, {0.8f, 0.88f}), "", {.size = 28, .color = ink});
    // The two lists stand side by side with a gap of 0.02 between them, 0.49 to 0.51 of the box's
    // width.
    panel.socialPopulator = AddList(box, "Friends", "Friends", {0.03f, 0.04f}, {0.49f, 0.79f});
    panel.globalPopulator = AddList(box, "Players", "All Players", {0.51f, 0.04f}, {0.97f, 0.79f});
    ui::Button& back = AddPictureButton(box, "BackButton", {0.02f, 0.85f}, {0.17f, 0.97f}, "Back",
                                        "minigames/leaderboard_button");
    back.onClick.AddListener([self] {
        if (auto* p = self.get()) p->CloseLeaderboard();
    });
    // The caption is only the starting text; the button goes into timePeriodButtons so that the
    // panel can reach it.
    ui::Button& period = AddPictureButton(box, "PeriodButton", {0.8f, 0.85f}, {0.98f, 0.97f}, "All Time",
                                          "minigames/leaderboard_period");
    period.onClick.AddListener([self] {
        if (auto* p = self.get()) p->OnPeriodButtonPressed();
    });
    panel.timePeriodButtons.emplace_back(period);

    // The period dialog over the panel: one button per period, in their order.
    GameObject& dialogRoot = ui::FillChild(root, "TimePeriod");
    // A second dimming layer, inside the dialog's root. It covers the panel too, so the buttons
    // behind cannot be pressed while the dialog is open.
    AddImage(ui::FillChild(dialogRoot, "Background"), nullptr, Color(0, 0, 0, 0.35f)).raycastTarget = true;
    GameObject& dialogBox = ui::Child(dialogRoot, "Box", {0.35f, 0.3f}, {0.65f, 0.7f});
    AddSliced(dialogBox, "minigames/box", 28);
    auto& dialog = dialogRoot.AddComponent<MiniGameLeaderboardTimePeriod>();
    engine::Ref<MiniGameLeaderboardTimePeriod> dialogRef(dialog);
    const MiniGameLeaderboard::TimePeriod periods[] = {MiniGameLeaderboard::TimePeriod::Today,
                                                       MiniGameLeaderboard::TimePeriod::ThisWeek,
                                                       MiniGameLeaderboard::TimePeriod::AllTime};
    for (int i = 0; i < 3; ++i) {
        // Gives tops of 0.92, 0.63 and 0.34. Each button is 0.25 high, so the gaps are 0.04 and
        // the last one ends at 0.09. A fourth would start at 0.05 and leave the box.
        const float top = 0.92f - 0.29f * float(i);
        GameObject& object = ui::Child(dialogBox, MiniGameLeaderboard::TimePeriodName(periods[i]),
                                       {0.08f, top - 0.25f}, {0.92f, top});
        AddImage(object, "minigames/leaderboard_row");
        ui::Button& button = ui::AddButton(object, MiniGameLeaderboard::TimePeriodName(periods[i]),
                                           {.size = 28, .color = ink});
        button.colors.pressedColor = titleInk;
        // Copied into the callback, since the periods array is gone when the button is pressed.
        const auto chosen = periods[i];
        button.onClick.AddListener([self, dialogRef, chosen] {
            // The dialog is told first, then the panel; each is tested separately, so one being
            // gone does not stop the other.
            if (auto* d = dialogRef.get()) d->SelectTimePeriod(chosen);
            if (auto* p = self.get()) p->SelectTimePeriod(chosen);
        });
        dialog.periodButtons.emplace_back(button);
    }
    // Comes after the loop, when periodButtons is complete, and before the dialog is hidden until
    // it is needed.
    dialog.UpdateSelectedPeriod();
    dialogRoot.SetActive(false);
    panel.timePeriodDialog = dialog;
}

void BuildSelectLeaderboardEntry(GameObject& root) {
    // Stretches over the parent's height but has no width of its own; the row or grid that holds
    // the card has to supply it.
    ui::Place(root, {0, 0}, {0, 1});
    auto& entry = root.AddComponent<MiniGameSelectLeaderboardEntry>();
    AddSliced(root, "minigames/leaderboard_entry", 24);
    entry.button = ui::AddButton(root, "", {.size = 28, .color = ink});
    // Moves the button's own label to the lowest quarter of the card, leaving the space above for
    // the picture. Without a child of that name the title reference stays unset.
    if (engine::Transform* label = root.transform().Find("Label")) {
        ui::Place(label->gameObject(), {0.05f, 0.03f}, {0.95f, 0.25f});
        entry.title = label->gameObject().GetComponent<ui::Text>();
    }
    GameObject& picture = ui::Child(root, "Image", {0.12f, 0.3f}, {0.88f, 0.92f});
    // Has no sprite yet. The aspect is preserved so that a level picture of another shape is not
    // stretched to the card.
    entry.image = AddImage(picture, nullptr);
    entry.image->preserveAspect = true;
}

// Across, the level cards stand in one centred row, four of them within the panel; upright, two to a row in a
// grid narrow enough that three rows (five levels) fit the panel's height.
void BuildSelectLeaderboard(GameObject& root) {
    // Read once, while the panel is built; a later turn of the screen does not rearrange it. A
    // square screen gets the row.
    const bool upright = engine::Screen::width() < engine::Screen::height();
    GameObject& box =
        upright ? Panel(root, {0.04f, 0.04f}, {0.96f, 0.92f}) : Panel(root, {0.02f, 0.08f}, {0.98f, 0.9f});
    auto& panel = root.AddComponent<MiniGameSelectLeaderboard>();
    engine::Ref<MiniGameSelectLeaderboard> self(panel);
    panel.leaderboardPrefab = LeaderboardTemplates::leaderboard;
    panel.entryPrefab = LeaderboardTemplates::selectLeaderboardEntry;
    // The lower edge of the title, from which the header is laid out. Upright, the subtitle spans
    // 0.83 to 0.9 above entries ending at 0.8; across, it spans 0.79 to 0.86 above entries ending
    // at 0.75.
    const float head = upright ? 0.9f : 0.86f;
    panel.title = ui::AddLabel(ui::Child(box, "Title", {0.2f, head}, {0.8f, 0.97f}), "",
                               {.size = 40, .color = titleInk});
    panel.subTitle = ui::AddLabel(ui::Child(box, "SubTitle", {0.2f, head - 0.07f}, {0.8f, head}), "",
                                  {.size = 28, .color = ink});
    GameObject& reference = upright ? ui::Child(box, "Entries", {0.1f, 0.02f}, {0.9f, 0.8f})
                                    : ui::Child(box, "Entries", {0.03f, 0.05f}, {0.97f, 0.75f});
    // The same object serves as size reference and, further down, as the container of the cards.
    panel.containerSizeReference = ui::RectTransform::Of(reference);
    if (upright) {
        auto& grid = reference.AddComponent<ui::GridLayoutGroup>();
        grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 2;
        grid.childAlignment = ui::TextAnchor::UpperCenter;
    } else {
        auto& row =
            ui::AddHorizontalStack(reference, {.spacing = 16, .alignment = ui::TextAnchor::MiddleLeft});
        // The row sets both width and height of its cards, which the card template relies on for
        // its width.
        row.childControlWidth = true;
        row.childControlHeight = true;
    }
    panel.container = ui::RectTransform::Of(reference);
    ui::Button& back = AddPictureButton(box, "BackButton", {0.02f, head - 0.02f}, {0.17f, 0.97f}, "Back",
                                        "minigames/leaderboard_button");
    back.onClick.AddListener([self] {
        if (auto* p = self.get()) p->CloseLeaderboards();
    });
}

}  // namespace

// Has to run before one of these templates is created by name. The builders use the same constants
// for their entryPrefab fields, so a changed name stays in step.
void LeaderboardTemplates::Register() {
    engine::Templates::Register(leaderboardEntry, BuildLeaderboardEntry);
    engine::Templates::Register(leaderboard, BuildLeaderboard);
    engine::Templates::Register(selectLeaderboardEntry, BuildSelectLeaderboardEntry);
    engine::Templates::Register(selectLeaderboard, BuildSelectLeaderboard);
}

}  // namespace MiniGame
