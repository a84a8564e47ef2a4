/*
 * Builds the mini games' UI and coins in code: it creates child objects by anchor fractions, adds
 * components to them and stores references to the pieces in the dialog or menu component that will
 * drive them. The end, wait and home screens put their component on the root first, because
 * DialogFrame writes the background and contents into it, and then fill the box DialogFrame
 * returns. Button presses go through engine::Ref handles that are tested at press time, so a press
 * after its target has gone does nothing. The tutorial is put together switched off, since its
 * screen collects its steps and box from its children when it wakes.
 */
#include "activities/minigames/mini_game_scene_parts.h"

#include "activities/minigames/mini_game_level_populator.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"

namespace MiniGame::SceneParts {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vector2;

// A null `sprite` skips the asset load and leaves the image without art, so only `color` shows;
// DialogFrame and BuildTutorial use this for their dimming rectangles. The image is returned so
// that the caller can go on to set its slicing, aspect or raycast flags.
ui::Image& AddImage(GameObject& object, const char* sprite, engine::Color color) {
    auto& image = object.AddComponent<ui::Image>();
    if (sprite) image.sprite = AssetFolder::LoadSprite(sprite).sprite;
    image.setColor(color);
    return image;
}

// The art and the button sit on the same object, and the caption is a text that callers can find
// from it: BuildMenu looks the image up with GetComponent and the caption with
// GetComponentInChildren. A change to this structure has to be matched there.
ui::Button& AddSpriteButton(GameObject& parent, std::string_view name, Vector2 min, Vector2 max,
                            std::string_view caption, const char* sprite, int captionSize) {
    GameObject& object = ui::Child(parent, name, min, max);
    AddImage(object, sprite);
    return ui::AddButton(object, caption, {.size = captionSize, .color = engine::Color::white()});
}

// The dim and the contents are siblings under `root`, so the contents can slide without taking the
// dim along. The box and its shadow are both children of the contents and share the same anchors,
// so they start out aligned and travel together. Whatever a caller adds to the returned box moves
// with it too.
GameObject& DialogFrame(GameObject& root, MiniGameDialogBox& dialog, Vector2 boxMin, Vector2 boxMax) {
    GameObject& dim = ui::FillChild(root, "Background");
    AddImage(dim, nullptr, engine::Color(0, 0, 0, 0.55f));
    dialog.background = ui::RectTransform::Of(dim);
    GameObject& slide = ui::FillChild(root, "Contents");
    dialog.contents = ui::RectTransform::Of(slide);
    GameObject& shadow = ui::Child(slide, "Shadow", boxMin, boxMax);
    AddImage(shadow, "minigames/box_shadow").type = ui::Image::Type::Sliced;
    GameObject& box = ui::Child(slide, "Box", boxMin, boxMax);
    auto& image = AddImage(box, "minigames/box");
    image.type = ui::Image::Type::Sliced;
    image.border = engine::Vector4(28);
    // The shadow component stands on the contents, not on the box, and needs both references: the
    // box's rectangle and the image added to the shadow object above.
    auto& boxShadow = slide.AddComponent<MiniGameBoxShadow>();
    boxShadow.box = ui::RectTransform::Of(box);
    boxShadow.shadow = shadow.GetComponent<ui::Image>();
    return box;
}

// The buttons take the widths 0.08 to 0.46 and 0.54 to 0.92 of the box, which leaves 0.08 at
// either side and 0.08 between them. The caller picks heights that stay clear of its texts.
void AddEndButtons(GameObject& box, MiniGameEndScreen& screen, float bottom, float top) {
    // The listeners outlive this call, so they hold a Ref and not the `screen` reference itself.
    engine::Ref<MiniGameEndScreen> self(screen);
    ui::Button& home = AddSpriteButton(box, "EndButton", {0.08f, bottom}, {0.46f, top}, "Home",
                                       "minigames/leaderboard_button");
    home.gameObject().setTag(MiniGameDialogBox::disableAnimateOutTag);
    home.onClick.AddListener([self] {
        if (auto* s = self.get()) s->OnEndButtonPressed();
    });
    ui::Button& retry =
        AddSpriteButton(box, "RetryButton", {0.54f, bottom}, {0.92f, top}, "Retry", "minigames/level_button");
    retry.gameObject().setTag(MiniGameDialogBox::disableAnimateOutTag);
    retry.onClick.AddListener([self] {
        if (auto* s = self.get()) s->OnRetryButtonPressed();
    });
}

// The panel component has to exist before DialogFrame is called, as the frame stores its parts in
// it. The text fills the whole box with an inset of 20.
void BuildWaitPanel(GameObject& root, Vector2 boxMin, Vector2 boxMax) {
    ui::Fill(root);
    auto& panel = root.AddComponent<MiniGameWaitPanel>();
    GameObject& box = DialogFrame(root, panel, boxMin, boxMax);
    panel.waitText = ui::AddLabel(ui::FillChild(box, "WaitText", 20), "Please wait", {.size = 30});
}

// The pieces are stacked by height in the box: title 0.8 to 0.95, message 0.64 to 0.785, picture
// 0.48 to 0.64, score 0.35 to 0.47, coins 0.24 to 0.35 and buttons 0.05 to 0.2. Moving one means
// checking its neighbours, because nothing here lays them out automatically.
void BuildEndScreen(GameObject& root, engine::Color titleColor, const char* levelSprite,
                    engine::Color levelTint) {
    ui::Fill(root);
    auto& screen = root.AddComponent<MiniGameEndScreen>();
    GameObject& box = DialogFrame(root, screen, {0.22f, 0.15f}, {0.78f, 0.85f});
    const ui::LabelStyle big{.size = 44, .color = titleColor};
    const ui::LabelStyle line{.size = 28, .color = engine::Color(0.16f, 0.18f, 0.24f, 1)};
    screen.titleText =
        ui::AddLabel(ui::Child(box, "Title", {0.05f, 0.8f}, {0.95f, 0.95f}), "Game Over!", big);
    // This object gets no text or image. Its rectangle alone is kept, as a second place for the
    // title, lower and taller than the usual one and overlapping the message's area.
    GameObject& noMessageTitle = ui::Child(box, "TitleNoMessage", {0.05f, 0.72f}, {0.95f, 0.9f});
    screen.titleNoMessagePosition = ui::RectTransform::Of(noMessageTitle);
    screen.messageText = ui::AddLabel(ui::Child(box, "Message", {0.05f, 0.64f}, {0.95f, 0.785f}), "", line);
    GameObject& icon = ui::Child(box, "LevelImage", {0.4f, 0.48f}, {0.6f, 0.64f});
    screen.levelImage = AddImage(icon, levelSprite, levelTint);
    screen.levelImage->preserveAspect = true;
    // The score and coins labels are stored with their "{0}" mark in place; no number is put in
    // while building.
    screen.scoreText =
        ui::AddLabel(ui::Child(box, "Score", {0.05f, 0.35f}, {0.95f, 0.47f}), "Score: {0}", line);
    screen.coinsText =
        ui::AddLabel(ui::Child(box, "Coins", {0.05f, 0.24f}, {0.95f, 0.35f}), "Coins: {0}", line);
    AddEndButtons(box, screen, 0.05f, 0.2f);
}

// The collider is on the root and the art on a child, so `modelScale` resizes the picture without
// touching the collision radius. The circle is a trigger, so it reports contact without pushing
// bodies away.
void BuildCoin(GameObject& root, float radius, float modelScale, int sortingOrder) {
    root.setTag("MiniGameCoin");
    auto& coin = root.AddComponent<MiniGameCoin>();
    auto& circle = root.AddComponent<engine::CircleCollider2D>(
        engine::CircleCollider2DDef{.radius = radius, .isTrigger = true});
    coin.circleCollider = circle;
    GameObject& model = GameObject::Create("Model", &root.transform());
    model.transform().setLocalScale(engine::Vector3(modelScale, modelScale, 1));
    auto& sprite = model.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = AssetFolder::LoadSprite("minigames/coin").sprite;
    sprite.sortingOrder = sortingOrder;
    coin.coinModel = model;
}

// `level` is counted from 0 by BuildHomeScreen and is used unchanged in the object names, in the
// populator and in both presses, so the first row is "LevelButton0" and starts level 0.
void AddLevelRow(GameObject& box, MiniGameHomeScreen& home, int level, float bottom, float top,
                 const LevelRowLook& look) {
    const std::string n = std::to_string(level);
    engine::Ref<MiniGameHomeScreen> self(home);
    // The button's own caption is left empty because two separate labels are laid over it: the
    // title in the upper half (0.5 to 0.95) and the record in the lower half (0.05 to 0.5). The
    // populator gets both labels along with the level they belong to.
    ui::Button& button = AddSpriteButton(box, "LevelButton" + n, {look.left, bottom}, {look.right, top}, "",
                                         "minigames/level_button");
    button.gameObject().setTag(MiniGameDialogBox::disableAnimateOutTag);
    // `level` is captured by value, so each row keeps its own number after the building loop has
    // moved on.
    button.onClick.AddListener([self, level] {
        if (auto* s = self.get()) s->StartGame(level);
    });
    auto& populator = button.gameObject().AddComponent<MiniGameLevelPopulator>();
    populator.levelNumber = level;
    populator.title =
        ui::AddLabel(ui::Child(button.gameObject(), "LevelTitle" + n, {0.05f, 0.5f}, {0.95f, 0.95f}), "",
                     {.size = look.titleSize, .color = engine::Color::white()});
    populator.userRecord =
        ui::AddLabel(ui::Child(button.gameObject(), "Record" + n, {0.05f, 0.05f}, {0.95f, 0.5f}), "",
                     {.size = look.recordSize, .color = engine::Color(1, 0.95f, 0.6f, 1)});
    ui::Button& top10 = AddSpriteButton(box, "LeaderboardButton" + n, {look.boardLeft, bottom},
                                        {look.boardRight, top}, "Top", "minigames/leaderboard_button");
    top10.onClick.AddListener([self, level] {
        if (auto* s = self.get()) s->LaunchLeaderboard(level);
    });
}

// This press carries no level, unlike the "Top" buttons in the rows, which pass theirs to
// LaunchLeaderboard.
void AddLeaderboardsButton(GameObject& box, MiniGameHomeScreen& home, Vector2 min, Vector2 max) {
    engine::Ref<MiniGameHomeScreen> self(home);
    ui::Button& all =
        AddSpriteButton(box, "LeaderboardsButton", min, max, "Leaderboards", "minigames/leaderboard_button");
    all.onClick.AddListener([self] {
        if (auto* s = self.get()) s->LaunchLeaderboards();
    });
}

namespace {

// The menu's tabs stretch to any width with their rounded corners whole.
void Slice(ui::Image& image) {
    image.type = ui::Image::Type::Sliced;
    image.border = engine::Vector4(16);
}

}  // namespace

// The row lies left of the parent, its right end one padding short of the edge. With three buttons
// of width 0.1 the row is 0.3 wide and runs from -0.305 to -0.005. Inside it the anchors are
// fractions of the row, so the second button spans 0.1/0.3 to 0.2/0.3, about 0.333 to 0.667. An
// empty list gives a row of no width, and the division by `width` is never reached.
MiniGameMenu& BuildMenu(GameObject& parent, Vector2 expandMin, Vector2 expandMax, float buttonWidth,
                        const std::vector<MenuButton>& buttons,
                        const std::vector<ui::RectTransform*>& moveWith) {
    GameObject& root = ui::FillChild(parent, "Menu");
    const float width = buttonWidth * float(buttons.size());
    constexpr float padding = 0.005f;
    GameObject& row =
        ui::Child(root, "MenuButtons", {-(padding + width), expandMin.y}, {-padding, expandMax.y});
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float left = buttonWidth * float(i);
        ui::Button& button = AddSpriteButton(row, "MenuButton" + buttons[i].caption, {left / width, 0},
                                             {(left + buttonWidth) / width, 1}, buttons[i].caption,
                                             "minigames/menu_button", 24);
        if (auto* look = button.gameObject().GetComponent<ui::Image>()) Slice(*look);
        // The `true` lets the search find a caption on an object that is switched off.
        ui::Text* caption = button.gameObject().GetComponentInChildren<ui::Text>(true);
        engine::Ref<ui::Text> captionRef;
        if (caption) captionRef = *caption;
        // The press is copied out of `buttons`, since the list may be a temporary: BuildRoundMenu
        // passes one that is gone once the menu is built.
        auto press = buttons[i].press;
        button.onClick.AddListener([press, captionRef] {
            // A button with an empty press, or one whose caption has gone, ignores the press, as
            // the handler must be given a live text.
            if (ui::Text* text = captionRef.get(); text && press) press(*text);
        });
    }
    GameObject& expandObject = ui::Child(root, "ExpandButton", expandMin, expandMax);
    Slice(AddImage(expandObject, "minigames/menu_button"));
    auto& expand = expandObject.AddComponent<ui::Button>();
    // The arrow is a picture over the expand button, and with `raycastTarget` off it leaves
    // pointer hits to the button beneath it.
    GameObject& arrow = ui::FillChild(expandObject, "Arrow", 6);
    auto& arrowImage = AddImage(arrow, "minigames/menu_arrow");
    arrowImage.preserveAspect = true;
    arrowImage.raycastTarget = false;
    auto& menu = root.AddComponent<MiniGameMenu>();
    menu.expandButton = expand;
    // The menu is handed the padding the row was placed with, so that the gap it works with agrees
    // with the anchors above.
    menu.menuButtonsContainer = ui::RectTransform::Of(row);
    menu.menuButtonsPadding = padding;
    // Null entries in `moveWith` are skipped, so a caller may pass elements that a particular game
    // does not have.
    for (ui::RectTransform* element : moveWith)
        if (element) menu.moveWithMenuButtons.emplace_back(*element);
    engine::Ref<MiniGameMenu> self(menu);
    expand.onClick.AddListener([self] {
        if (MiniGameMenu* m = self.get()) m->ToggleExpandMenuButtons(true);
    });
    return menu;
}

// Both presses are closures that own a copy of `togglePause` and, for Home, a Ref to the manager,
// so they hold no reference to this call's arguments. An empty `togglePause` is allowed and is
// tested before each use.
MiniGameMenu& BuildRoundMenu(GameObject& parent, Vector2 expandMin, Vector2 expandMax, float buttonWidth,
                             std::function<void()> togglePause, MiniGameManager& manager,
                             const std::vector<ui::RectTransform*>& moveWith) {
    engine::Ref<MiniGameManager> game(manager);
    auto pause = [togglePause](ui::Text& caption) {
        if (togglePause) togglePause();
        // The caption is read back from the clock after the toggle and not kept as a flag of its
        // own, so a toggle that leaves the clock running leaves the caption at "Pause".
        caption.setText(engine::Time::timeScale() == 0 ? "Resume" : "Pause");
    };
    auto home = [togglePause, game](ui::Text&) {
        // A game left while paused must not leave the rest of the world standing still.
        if (engine::Time::timeScale() == 0) {
            // The game's own toggle goes first, so that its pause state and the clock agree. If it
            // is empty or the clock still reads 0 afterwards, the scale is set to 1 directly. All
            // this comes before ExitGame.
            if (togglePause) togglePause();
            if (engine::Time::timeScale() == 0) engine::Time::setTimeScale(1);
        }
        if (MiniGameManager* m = game.get()) m->ExitGame();
    };
    return BuildMenu(parent, expandMin, expandMax, buttonWidth, {{"Pause", pause}, {"Home", home}}, moveWith);
}

// Rows are placed downwards from `firstTop`. With the default look, level 0 spans 0.63 to 0.8,
// level 1 spans 0.43 to 0.6 and level 2 spans 0.23 to 0.4, which leaves gaps of 0.03 and keeps the
// rows above the leaderboards button, whose top is at 0.17. Raising `levels` without changing the
// step or height would run rows into that button. With `levels` at 0 no row is built.
void BuildHomeScreen(engine::GameObject& contents, const std::string& title, const HomeScreenLook& look) {
    engine::GameObject& root = ui::FillChild(contents, "HomeScreen");
    auto& home = root.AddComponent<MiniGameHomeScreen>();
    engine::GameObject& box = DialogFrame(root, home, look.boxMin, look.boxMax);
    ui::AddLabel(ui::Child(box, "Title", look.titleMin, look.titleMax), title,
                 {.size = 44, .color = look.titleColor});
    for (int level = 0; level < look.levels; ++level) {
        const float top = look.firstTop - look.rowStep * float(level);
        AddLevelRow(box, home, level, top - look.rowHeight, top);
    }
    AddLeaderboardsButton(box, home, look.leaderboardsMin, look.leaderboardsMax);
}

// Steps and box are all children of the same "Contents" object. That matters, because the box
// travels by comparing its centre in its parent with the step's centre in its own parent.
MiniGameTutorialScreen& BuildTutorial(engine::GameObject& contents, const std::vector<TutorialStep>& steps,
                                      const TutorialLook& look) {
    engine::GameObject& root = ui::FillChild(contents, "Tutorial");
    // Switched off before the screen component is added: its Awake gathers the steps and the box
    // from the children, so it must run once they exist.
    root.SetActive(false);
    auto& screen = root.AddComponent<MiniGameTutorialScreen>();
    // Without a shade no background object is made and `screen.background` stays unset. With one,
    // the dim takes no pointer hits, so it does not block what lies beneath it.
    if (look.shade > 0) {
        engine::GameObject& dim = ui::FillChild(root, "Background");
        AddImage(dim, nullptr, engine::Color(0, 0, 0, look.shade)).raycastTarget = false;
        screen.background = ui::RectTransform::Of(dim);
    }
    engine::GameObject& inner = ui::FillChild(root, "Contents");
    screen.contents = ui::RectTransform::Of(inner);
    for (size_t i = 0; i < steps.size(); ++i) {
        // Orders start at 1 and follow the list, and the screen sorts by them. Two steps become
        // "TutorialStep1" and "TutorialStep2" with orders 1 and 2.
        const int order = int(i) + 1;
        const std::string name = steps.size() == 1 ? "TutorialStep" : "TutorialStep" + std::to_string(order);
        engine::GameObject& place = ui::Child(inner, name, steps[i].min, steps[i].max);
        // The step's own Awake disables this image, so the area marks a place without being drawn.
        // Nothing is added to the step's `fadeImages` here, so its fades report completion at
        // once.
        place.AddComponent<ui::Image>();
        auto& info = place.AddComponent<MiniGameTutorialInfo>();
        info.tutorialOrder = order;
        info.tutorialMessage = steps[i].message;
        info.buttonText = steps[i].button;
    }
    // Both anchors are the parent's centre point, so the box gets no size from them and takes it
    // entirely from the size delta set next.
    engine::GameObject& boxObject = ui::Child(inner, "TutorialBox", {0.5f, 0.5f}, {0.5f, 0.5f});
    ui::RectTransform::Of(boxObject).setSizeDelta(look.boxSize);
    ui::Image& image = AddImage(boxObject, "minigames/box");
    image.type = ui::Image::Type::Sliced;
    // 0 is a real border width here; a negative value alone keeps the border that comes with the
    // art.
    if (look.boxBorder >= 0) image.border = engine::Vector4(look.boxBorder);
    auto& box = boxObject.AddComponent<MiniGameTutorialBox>();
    box.messageText = ui::AddLabel(ui::Child(boxObject, "Message", look.messageMin, look.messageMax), "",
                                   {.size = look.messageSize, .color = look.messageColor});
    engine::GameObject& buttonObject = ui::Child(boxObject, "TutorialButton", look.buttonMin, look.buttonMax);
    AddImage(buttonObject, "minigames/level_button");
    box.button = ui::AddButton(buttonObject, "", {.size = 26, .color = engine::Color::white()});
    // The caption is needed as a separate reference because each step changes its text. The search
    // includes inactive objects, as the whole tutorial is switched off at this point.
    box.buttonText = buttonObject.GetComponentInChildren<ui::Text>(true);
    engine::Ref<MiniGameTutorialBox> self(box);
    box.button->onClick.AddListener([self] {
        if (auto* b = self.get()) b->ButtonPressed();
    });
    // The box stays off until MiniGameTutorialBox::StartTutorial switches it on, so showing the
    // screen alone does not show the box.
    boxObject.SetActive(false);
    return screen;
}

}  // namespace MiniGame::SceneParts
