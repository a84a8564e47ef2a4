/*
 * Builds the game's whole scene in code and registers it, with the templates it instantiates,
 * under names the rest of the program can ask for. BuildScene works downwards: manager, camera,
 * controller, one field for each level plan, the tutorial's field, the saucer and then the
 * interface. Plain plan structs hold the numbers for the fields, and BuildField turns each plan
 * into objects. The root stays inactive until everything is linked, because the manager's Awake
 * lays out the fields and needs the camera and the levels by then.
 */
#include "activities/minigames/alienorganizer/alien_organizer_scene.h"

#include <memory>
#include <vector>

#include "activities/minigames/alienorganizer/alien_organizer_controller.h"
#include "activities/minigames/alienorganizer/alien_organizer_controls.h"
#include "activities/minigames/alienorganizer/alien_organizer_field.h"
#include "activities/minigames/alienorganizer/alien_organizer_game_manager.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_leaderboard_templates.h"
#include "activities/minigames/mini_game_level_populator.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_scene_parts.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "activities/toys/wildlife/alien_ship_item.h"
#include "activities/toys/wildlife/alien_ship_templates.h"
#include "base/shell/managers/asset_folder.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_build.h"

namespace AlienOrganizerGame {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

using MiniGame::SceneParts::AddImage;
using MiniGame::SceneParts::AddLeaderboardsButton;
using MiniGame::SceneParts::AddLevelRow;
using MiniGame::SceneParts::AddSpriteButton;
using MiniGame::SceneParts::DialogFrame;

// The fields are laid out about this point, far from the playground's world.
const Vector3 gameOrigin{0, -6000, 0};
// The camera stands at a negative z, so a larger z lies farther from it: the ground is behind the
// items and the collectors.
constexpr float groundDepth = 5;
constexpr float itemRadius = 7;
constexpr float collectorRadius = 24;
constexpr float wallThickness = 12;
const Color ink(0.30f, 0.20f, 0.55f, 1);

std::shared_ptr<engine::Sprite> Art(const char* name) {
    return AssetFolder::LoadSprite(name).sprite;
}

// The picture sits on a child object of its own, so its scale leaves the colliders on the parent
// alone. The sorting orders used here run upwards: ground 0, walls 1, collectors 10 and 11, items
// 20 and 21.
engine::SpriteRenderer& AddSprite(GameObject& parent, const char* name, const char* art, Vector3 position,
                                  Vector3 scale, int order) {
    GameObject& object = GameObject::Create(name, &parent.transform());
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = Art(art);
    renderer.sortingOrder = order;
    return renderer;
}

// When the layer's name is unknown, 2 is used instead. Either way the area boxes should stay off
// layer 0, the one layer in the fields' avoidLayerMask; on it they would count among the things to
// avoid.
int AreaLayer() {
    const int layer = engine::Layers::NameToLayer("Ignore Raycast");
    return layer >= 0 ? layer : 2;
}

// ---- Templates

void BuildItem(GameObject& root) {
    // The field is seen from above, so gravity is off, and the drag brings a pushed item to rest
    // instead of letting it drift on.
    root.AddComponent<engine::Rigidbody2D>(
        engine::Rigidbody2DDef{.mass = 40, .drag = 1.5f, .angularDrag = 2, .gravityScale = 0});
    auto& circle =
        root.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = itemRadius});
    auto& item = root.AddComponent<AlienOrganizerItem>();
    item.collider = circle;
    // This is a template's name, not an object. It has to be registered, as RegisterScene does,
    // before a coin can be made from it.
    item.coinPrefab = coinTemplate;
    // The art is 64 pixels across at 100 to the unit.
    const float scale = 2 * itemRadius / 0.64f;
    // With a radius of 7 the scale is 14 / 0.64 = 21.875, which makes the picture as wide as the
    // collider. Only this sprite takes the item's colour; the shine above it keeps its own.
    item.targetColorRenderer =
        AddSprite(root, "Colour", "alienorganizer/item", Vector3(0, 0, 0), Vector3(scale, scale, 1), 20);
    AddSprite(root, "Shine", "alienorganizer/item_shine", Vector3(0, 0, -0.1f), Vector3(scale, scale, 1), 21);
}

void BuildCoin(GameObject& root) {
    MiniGame::SceneParts::BuildCoin(root, 0.1f, 5, 22);
}

void BuildEndScreen(GameObject& root) {
    MiniGame::SceneParts::BuildEndScreen(root, ink, "visitors/alienship_saucer");
}

void BuildWaitPanel(GameObject& root) {
    MiniGame::SceneParts::BuildWaitPanel(root, {0.3f, 0.4f}, {0.7f, 0.6f});
}

// ---- Fields

struct CollectorSpot {
    // Measured from the field's centre, as are the area below and the saucer's start.
    Vector2 at;
    // The index of its partner among the field's collectors, or −1.
    int partner = -1;
    // Its own placement area for its items, from the field's centre; none when of no size.
    Vector2 areaCentre{0, 0};
    // BuildField tests the width alone, so an area needs an x above 0 to be built.
    Vector2 areaSize{0, 0};
};

// Sizes and places are in world units, since a field's root is not scaled. The levels and the
// tutorial are described by the same struct, so a change in BuildField reaches all of them.
struct FieldPlan {
    const char* name;
    Vector2 size;
    int totalItems;
    int maxItemsPerCollector;
    std::vector<CollectorSpot> collectors;
    Vector2 start;
};

// A trigger reports contact but blocks nothing, so the saucer and the items pass through these
// areas. The box is centred on its parent until the caller moves it.
GameObject& AreaBox(GameObject& parent, const char* name, Vector2 size) {
    GameObject& area = GameObject::Create(name, &parent.transform());
    area.setLayer(AreaLayer());
    area.AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = size, .isTrigger = true});
    return area;
}

// Expects a parent that is still inactive: the components are added first and get their references
// line by line afterwards.
AlienOrganizerField& BuildField(GameObject& parent, const FieldPlan& plan,
                                AlienOrganizerController& controller, AlienOrganizerGameManager& manager) {
    GameObject& root = GameObject::Create(plan.name, &parent.transform());
    auto& field = root.AddComponent<AlienOrganizerField>();
    field.gameController = controller;
    field.gameManager = manager;
    field.itemPrefabs = {itemTemplate};
    field.totalItems = plan.totalItems;
    field.maxItemsPerCollector = plan.maxItemsPerCollector;
    // Bit 0 alone, so the mask holds only layer 0.
    field.avoidLayerMask = 1u << 0;

    // The scale divides by 3.2 and 2.4, taken as the picture's own size in units. A field of 400
    // by 240 gives 125 by 100.
    auto& ground = AddSprite(root, "Ground", "alienorganizer/ground", Vector3(0, 0, groundDepth),
                             Vector3(plan.size.x / 3.2f, plan.size.y / 2.4f, 1), 0);
    (void)ground;
    field.fullFieldBounds = AreaBox(root, "FullFieldBounds", plan.size).GetComponent<engine::BoxCollider2D>();
    // An item's centre may come no nearer to an edge than the wall plus its own radius, 12 + 7 =
    // 19, on each side. A field of 400 by 240 leaves 362 by 202: an item centred at x = 181
    // reaches 188, just where the wall begins.
    const Vector2 inner =
        plan.size - Vector2(2 * wallThickness + 2 * itemRadius, 2 * wallThickness + 2 * itemRadius);
    field.boundsFullCollider = AreaBox(root, "BoundsFull", inner).GetComponent<engine::BoxCollider2D>();
    // The boxes for the cases with and without a collector are as large as the full one here; they
    // stay separate objects, so either can be narrowed alone.
    field.boundsHasCollectorCollider =
        AreaBox(root, "BoundsHasCollector", inner).GetComponent<engine::BoxCollider2D>();
    field.boundsNoCollectorCollider =
        AreaBox(root, "BoundsNoCollector", inner).GetComponent<engine::BoxCollider2D>();

    // Walls on the four edges keep the saucer and the items on the field.
    const float hx = plan.size.x / 2, hy = plan.size.y / 2, t = wallThickness;
    // Each wall lies inside the plan's size, not around it: on a field 400 wide the left one is
    // centred at -194 and covers -200 to -188. They run the full length of their edges and overlap
    // in the corners, which leaves no gap.
    const struct {
        const char* name;
        Vector2 at, size;
    } walls[] = {{"WallLeft", {-hx + t / 2, 0}, {t, plan.size.y}},
                 {"WallRight", {hx - t / 2, 0}, {t, plan.size.y}},
                 {"WallBottom", {0, -hy + t / 2}, {plan.size.x, t}},
                 {"WallTop", {0, hy - t / 2}, {plan.size.x, t}}};
    for (const auto& wall : walls) {
        GameObject& object = GameObject::Create(wall.name, &root.transform());
        object.transform().setLocalPosition(Vector3(wall.at, 0));
        object.AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = wall.size});
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = Art("alienorganizer/wall");
        sprite.color = Color(0.35f, 0.3f, 0.5f, 1);
        // The scale acts on the collider as well as on the picture. A thickness of 12 gives 12 /
        // 0.32 = 37.5, which would blow the collider up to 450; with the local size set to 0.32
        // below, it comes back to 12.
        object.transform().setLocalScale(Vector3(wall.size.x / 0.32f, wall.size.y / 0.32f, 1));
        sprite.sortingOrder = 1;
        // The collider's size is in local units, the picture's 32 pixels at 100 to the unit.
        object.GetComponent<engine::BoxCollider2D>()->setSize(Vector2(0.32f, 0.32f));
    }

    std::vector<AlienOrganizerCollector*> collectors;
    for (size_t i = 0; i < plan.collectors.size(); ++i) {
        GameObject& object = GameObject::Create("Collector" + std::to_string(i), &root.transform());
        object.transform().setLocalPosition(Vector3(plan.collectors[i].at, 0));
        // Not a trigger, so the collector is solid and things bump against it. The collider is on
        // the unscaled object, which keeps its radius at 24 world units.
        object.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = collectorRadius});
        auto& collector = object.AddComponent<AlienOrganizerCollector>();
        collector.gameController = controller;
        // 48 / 1.28 = 37.5, so that the picture spans the collider's diameter.
        const float scale = 2 * collectorRadius / 1.28f;
        // Both pictures have a z above 0, which puts them behind the items, with the rim slightly
        // nearer to the camera than the coloured disc.
        collector.targetColorRenderer = AddSprite(object, "Colour", "alienorganizer/collector",
                                                  Vector3(0, 0, 0.5f), Vector3(scale, scale, 1), 10);
        AddSprite(object, "Rim", "alienorganizer/collector_rim", Vector3(0, 0, 0.4f),
                  Vector3(scale, scale, 1), 11);
        if (plan.collectors[i].areaSize.x > 0) {
            // The area hangs from the field's root and not from the collector, because its centre
            // is given from the field's centre. Under the collector it would be shifted by the
            // collector's own position.
            GameObject& area = AreaBox(root, ("Collector" + std::to_string(i) + "Area").c_str(),
                                       plan.collectors[i].areaSize);
            area.transform().setLocalPosition(Vector3(plan.collectors[i].areaCentre, 0));
            collector.overrideBoundsFullCollider = area.GetComponent<engine::BoxCollider2D>();
        }
        collectors.push_back(&collector);
    }
    // Partners are linked in a second pass, as an index may point to a collector built later: in
    // the hard field 0 names 3 and 3 names 0. An index of -1 or past the end leaves the collector
    // without a partner.
    for (size_t i = 0; i < plan.collectors.size(); ++i)
        if (const int partner = plan.collectors[i].partner;
            partner >= 0 && size_t(partner) < collectors.size())
            collectors[i]->matchCollector = *collectors[size_t(partner)];

    GameObject& start = GameObject::Create("AlienStart", &root.transform());
    start.transform().setLocalPosition(Vector3(plan.start, 0));
    field.alienStartPosition = start.transform();
    // Fractions of the field's size, so that they fit every plan. On a field of 400 by 240 they
    // become (-100, 60), (100, -60) and (0, 72).
    const Vector2 fallbacks[] = {{-0.25f, 0.25f}, {0.25f, -0.25f}, {0, 0.3f}};
    for (size_t i = 0; i < std::size(fallbacks); ++i) {
        GameObject& marker = GameObject::Create("Fallback" + std::to_string(i), &root.transform());
        marker.transform().setLocalPosition(
            Vector3(fallbacks[i].x * plan.size.x, fallbacks[i].y * plan.size.y, 0));
        field.itemFallbackPositions.emplace_back(marker.transform());
    }
    return field;
}

// The key becomes the level's leaderboard key and is kept apart from the title, so the shown
// wording can change without touching it.
struct LevelPlan {
    const char* key;
    const char* title;
    const char* description;
    FieldPlan field;
};

const std::vector<LevelPlan>& LevelPlans() {
    // The order here sets the level numbers: BuildScene gives the first plan 0. In the easy plan
    // the left collector is at x = -150 and its band runs from -120 to -30, short of the saucer's
    // start at 0. In the medium plan a cap of 5 for each of three collectors covers at most 15 of
    // the 20 items, which leaves 5 or more as decoys.
    static const std::vector<LevelPlan> plans = {
        {"easy",
         "Easy",
         "Two collectors, twelve items",
         {"FieldEasy",
          {400, 240},
          12,
          -1,
          // Each collector's items lie in a band on the saucer's way to it from the centre.
          {{{-150, 0}, -1, {-75, 0}, {90, 70}}, {{150, 0}, -1, {75, 0}, {90, 70}}},
          {0, 0}}},
        {"medium",
         "Medium",
         "Three collectors and decoys",
         {"FieldMedium", {420, 280}, 20, 5, {{{-150, 90}}, {{150, 90}}, {{0, -100}}}, {0, 0}}},
        {"hard",
         "Hard",
         "Four collectors, two of them partners",
         {"FieldHard",
          {480, 320},
          30,
          -1,
          {{{-180, 110}, 3}, {{180, 110}}, {{-180, -110}}, {{180, -110}, 0}},
          {0, 0}}},
    };
    return plans;
}

// Kept out of LevelPlans, so it gets no level number and no leaderboard key.
const FieldPlan tutorialPlan{"FieldTutorial", {320, 200}, 6, -1, {{{-100, 40}}, {{100, -40}}}, {0, 0}};

// ---- Screens

void BuildHomeScreen(GameObject& contents, AlienOrganizerGameManager& manager) {
    MiniGame::SceneParts::BuildHomeScreen(contents, manager.gameName, {.titleColor = ink});
}

void BuildTutorial(GameObject& contents, AlienOrganizerController& controller) {
    // No shade behind the tutorial: the saucer flies freely while it shows.
    controller.tutorialScreen = MiniGame::SceneParts::BuildTutorial(
        contents, {{"Drag anywhere to fly Zuze's saucer. Push each item into the collector of its colour!"}});
}

// The label ignores touches, so a drag that begins on it is not caught by the text.
ui::Text& HudLabel(GameObject& hud, const char* name, Vector2 min, Vector2 max, const char* text,
                   ui::TextAnchor alignment) {
    ui::Text& label = ui::AddLabel(ui::Child(hud, name, min, max), text,
                                   {.size = 30, .color = Color::white(), .alignment = alignment});
    label.raycastTarget = false;
    label.gameObject().AddComponent<TextGlyphPreloader>().setDelayPreload(true);
    return label;
}

// Both anchors are at the lower left corner, so the size delta is the part's true size and its
// position counts from that corner. The part starts hidden and takes no touches itself.
ui::RectTransform& JoystickPart(GameObject& hud, const char* name, const char* art, float size) {
    GameObject& object = ui::Child(hud, name, {0, 0}, {0, 0});
    ui::RectTransform& rt = ui::RectTransform::Of(object);
    rt.setSizeDelta({size, size});
    ui::Image& image = AddImage(object, art);
    image.raycastTarget = false;
    object.SetActive(false);
    return rt;
}

// The menu at the upper left: its arrow slides a row of Restart and Exit out beside it, pushing
// the score label along.
void BuildMenu(GameObject& hud, AlienOrganizerController& controller, AlienOrganizerGameManager& manager) {
    GameObject& root = ui::FillChild(hud, "Menu");
    auto& menu = root.AddComponent<MiniGame::MiniGameMenu>();
    GameObject& expand = ui::Child(root, "ExpandButton", {0, 0.9f}, {0.045f, 0.99f});
    AddImage(expand, nullptr, Color(0, 0, 0, 0.3f));
    menu.expandButton = ui::AddButton(expand, "");
    GameObject& arrow = ui::FillChild(expand, "Arrow", 6);
    AddImage(arrow, "alienorganizer/menu_arrow").preserveAspect = true;
    // The listeners hold a Ref and look it up at each click, so a click after the component is
    // gone does nothing.
    engine::Ref<MiniGame::MiniGameMenu> self(menu);
    menu.expandButton->onClick.AddListener([self] {
        if (auto* m = self.get()) m->ToggleExpandMenuButtons(true);
    });
    // The negative anchors put the row wholly to the left of the menu's edge, from -0.245 to
    // -0.005 of its width, so it is out of sight until the arrow is used.
    GameObject& row = ui::Child(root, "MenuButtons", {-0.245f, 0.9f}, {-0.005f, 0.99f});
    menu.menuButtonsContainer = ui::RectTransform::Of(row);
    engine::Ref<AlienOrganizerController> game(controller);
    engine::Ref<AlienOrganizerGameManager> owner(manager);
    ui::Button& restart =
        AddSpriteButton(row, "Restart", {0, 0.05f}, {0.49f, 0.95f}, "Restart", "minigames/level_button", 22);
    // During the tutorial the button does nothing, since no level's round is there to restart.
    restart.onClick.AddListener([game] {
        if (auto* c = game.get(); c && c->gameState != AlienOrganizerController::GameState::Tutorial)
            c->RestartGame(-1);
    });
    ui::Button& exit =
        AddSpriteButton(row, "Exit", {0.51f, 0.05f}, {1, 0.95f}, "Exit", "minigames/leaderboard_button", 22);
    exit.onClick.AddListener([owner] {
        if (auto* m = owner.get()) m->ExitGame();
    });
    // The score label must exist by now, so BuildScene calls BuildMenu after making it. Without
    // the label the menu opens all the same but pushes nothing along.
    if (engine::ui::Text* score = controller.scoreText.get())
        menu.moveWithMenuButtons = {ui::RectTransform::Of(score->gameObject())};
    controller.menu = menu;
}

}  // namespace

// The scene name has to match the one the scene is registered under, or the entry cannot open it.
MiniGame::MiniGameEntry ListEntry() {
    return MiniGame::WithSettingsClass<AlienOrganizerController::AlienOrganizerSettings>(
        {.id = gameId, .name = "AlienOrganizer", .sceneName = "AlienOrganizer", .title = "Zorev Oderudidu"});
}

void Register() {
    RegisterScene();
    MiniGame::MiniGameList::Add(ListEntry());
}

// Only builders are stored here; nothing is made until a template or the scene is asked for. The
// ship's templates must be registered before BuildScene runs, because it instantiates the saucer
// from one of them.
void RegisterScene(const std::string& sceneName) {
    AlienShipTemplates::Register();
    engine::Templates::Register(itemTemplate, BuildItem);
    engine::Templates::Register(coinTemplate, BuildCoin);
    engine::Templates::Register(endScreenTemplate, BuildEndScreen);
    engine::Templates::Register(waitPanelTemplate, BuildWaitPanel);
    engine::SceneManager::Register(sceneName, BuildScene);
}

void BuildScene(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("AlienOrganizerGame");
    // While the root is inactive, the components added below it do not wake, so references can be
    // filled in any order. Waking the manager early would lay out an empty list of fields.
    root.SetActive(false);
    auto& manager = root.AddComponent<AlienOrganizerGameManager>();
    manager.gameName = "Zorev Oderudidu";
    manager.miniGameId = gameId;
    manager.analyticsGameID = "AlienOrganizer";
    manager.leaderboardGameID = "AlienOrganizer";
    manager.hasSeenTutorialKey = "AlienOrganizer.seentutorial";
    manager.endScreenPrefab = endScreenTemplate;
    manager.waitPanelPrefab = waitPanelTemplate;
    manager.leaderboardPrefab = MiniGame::LeaderboardTemplates::leaderboard;
    manager.selectLeaderboardPrefab = MiniGame::LeaderboardTemplates::selectLeaderboard;

    GameObject& cameraObject = GameObject::Create("GameCamera", &root.transform());
    cameraObject.transform().setPosition(gameOrigin + Vector3(0, 0, -100));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Half the height of the view, which is therefore 200 units high. The level fields are 240 or
    // higher, so none of them fits into it whole.
    camera.orthographicSize = 100;
    camera.depth = 50;
    camera.backgroundColor = Color(0.08f, 0.06f, 0.18f, 1);
    manager.camera = camera;

    GameObject& controllerObject = GameObject::Create("Controller", &root.transform());
    for (int i = 0; i < 4; ++i) controllerObject.AddComponent<engine::AudioSource>();
    auto& controller = controllerObject.AddComponent<AlienOrganizerController>();
    controller.gameEndAudio = AssetFolder::LoadClip("alienorganizer/end");
    controller.newRecordAudio = AssetFolder::LoadClip("alienorganizer/record");
    controller.endOfGameCountdownAudio = AssetFolder::LoadClip("alienorganizer/beep");
    controller.endOfGameCountdownFinalAudio = AssetFolder::LoadClip("alienorganizer/beep_final");
    controller.captureClips = {AssetFolder::LoadClip("alienorganizer/capture0"),
                               AssetFolder::LoadClip("alienorganizer/capture1")};
    controller.coinClip = AssetFolder::LoadClip("minigames/coin");
    controller.initialField = 0;

    // All fields must hang from this node: LayoutAllFields takes the parent of the first one as
    // the middle of the grid.
    GameObject& fields = GameObject::Create("Fields", &root.transform());
    fields.transform().setPosition(gameOrigin);
    for (const LevelPlan& plan : LevelPlans()) {
        auto level = std::make_shared<AlienOrganizerLevelInfo>();
        // Read before the level is added to the list, so the number equals the level's index: 0,
        // 1, 2.
        level->setLevelNumber(int(manager._initGameLevels.size()));
        level->setLeaderboardKey(plan.key);
        level->setTitle(plan.title);
        level->setDescription(plan.description);
        level->setIcon(Art("visitors/alienship_saucer"));
        level->field = BuildField(fields, plan.field, controller, manager);
        manager._initGameLevels.push_back(level);
    }
    controller.tutorialLevelInfo = std::make_shared<AlienOrganizerLevelInfo>();
    controller.tutorialLevelInfo->setTitle("Tutorial");
    controller.tutorialLevelInfo->field = BuildField(fields, tutorialPlan, controller, manager);
    // The tutorial's field is not among the levels, so without this entry it would get no place in
    // the grid and would stay on the others' centre. It comes after the three levels, as field 3.
    manager.extraFieldsToLayout = {controller.tutorialLevelInfo->field};

    // The player's saucer: the visitor's ship, with a hull that pushes the items.
    GameObject* shipObject =
        engine::Templates::Instantiate(VisitingAlienShip::TemplateName, &fields.transform());
    AlienShipItem* ship = shipObject ? shipObject->GetComponent<AlienShipItem>() : nullptr;
    if (ship) {
        // A solid circle on layer 0, the layer in avoidLayerMask. As a child it moves with the
        // ship, and it is what touches the items and the walls.
        GameObject& hull = GameObject::Create("Hull", &shipObject->transform());
        hull.setLayer(0);
        hull.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 13});
        controller.alienShip = *ship;
    }

    GameObject& canvasObject = GameObject::Create("Canvas", &root.transform());
    ui::RectTransform::Of(canvasObject);
    canvasObject.AddComponent<ui::Canvas>().setSortingOrder(500);
    manager.mainCanvas = canvasObject.GetComponent<ui::Canvas>();
    GameObject& hud = ui::FillChild(canvasObject, "Hud");

    auto& controls = controllerObject.AddComponent<AlienOrganizerControls>();
    controls.gameController = controller;
    if (ship) controls.alienShip = *ship;
    controls.cam = camera;
    // The base is made before the knob, since later siblings are drawn over earlier ones.
    controls.mainControls = JoystickPart(hud, "JoystickBase", "alienorganizer/joystick_base", 160);
    controls.controlKnob = JoystickPart(hud, "JoystickKnob", "alienorganizer/joystick_knob", 70);
    controller.controls = controls;

    // The score reaches to the middle: the menu's row, out, pushes its left edge past its own.
    controller.scoreText =
        HudLabel(hud, "ScoreText", {0.055f, 0.9f}, {0.5f, 0.99f}, "Score: 0", ui::TextAnchor::MiddleLeft);
    controller.recordText =
        HudLabel(hud, "RecordText", {0.5f, 0.9f}, {0.8f, 0.99f}, "", ui::TextAnchor::MiddleCenter);
    controller.coinsText =
        HudLabel(hud, "CoinsText", {0.86f, 0.9f}, {0.98f, 0.99f}, "0", ui::TextAnchor::MiddleRight);
    GameObject& coinIcon = ui::Child(hud, "CoinIcon", {0.8f, 0.905f}, {0.86f, 0.985f});
    ui::Image& coinImage = AddImage(coinIcon, "minigames/coin");
    coinImage.preserveAspect = true;
    coinImage.raycastTarget = false;
    // The text matches the default gameDuration of 45 seconds, so the label reads sensibly before
    // the first round.
    controller.remainText =
        HudLabel(hud, "RemainText", {0.02f, 0.82f}, {0.14f, 0.9f}, "45.0", ui::TextAnchor::MiddleLeft);
    GameObject& sliderObject = ui::Child(hud, "TimeSlider", {0.14f, 0.845f}, {0.4f, 0.875f});
    AddImage(sliderObject, nullptr, Color(0, 0, 0, 0.35f)).raycastTarget = false;
    GameObject& fillArea = ui::FillChild(sliderObject, "Fill Area");
    GameObject& fill = ui::FillChild(fillArea, "Fill");
    AddImage(fill, nullptr, Color(0.5f, 1.0f, 0.55f, 1)).raycastTarget = false;
    auto& slider = sliderObject.AddComponent<ui::Slider>();
    slider.fillRect = ui::RectTransform::Of(fill);
    // The slider only displays the time; the player cannot drag it.
    slider.setInteractable(false);
    controller.timeSlider = slider;

    GameObject& countdownObject = ui::FillChild(hud, "Countdown");
    auto& countdown = countdownObject.AddComponent<MiniGame::MiniGameCountdown>();
    GameObject& backdrop = ui::Child(countdownObject, "Backdrop", {0.35f, 0.35f}, {0.65f, 0.65f});
    countdown.background = AddImage(backdrop, nullptr, Color(0, 0, 0, 0.4f));
    countdown.background->raycastTarget = false;
    countdown.text =
        ui::AddLabel(ui::FillChild(countdownObject, "Number"), "", {.size = 120, .color = Color::white()});
    countdown.text->raycastTarget = false;
    countdown.countdownStartAudio = AssetFolder::LoadClip("minigames/countdown");
    countdown.countdownGoAudio = AssetFolder::LoadClip("minigames/countdown_go");
    // Hidden until a countdown is wanted; otherwise its backdrop would cover the middle of the
    // screen.
    countdownObject.SetActive(false);
    controller.countdown = countdown;

    BuildMenu(hud, controller, manager);

    // Made after the HUD, so the tutorial and the home screen are drawn over the score and the
    // menu.
    GameObject& contents = ui::FillChild(canvasObject, "Contents");
    manager.contents = ui::RectTransform::Of(contents);
    BuildTutorial(contents, controller);
    BuildHomeScreen(contents, manager);

    // Must stay last: the components wake here, and the manager's layout reads the camera, the
    // levels and the extra field set above.
    root.SetActive(true);
}

}  // namespace AlienOrganizerGame
