#include "activities/toys/boardgames/two048_templates.h"

#include <string>

#include "activities/toys/boardgames/two048_behavior.h"
#include "activities/toys/boardgames/two048_item.h"
#include "activities/toys/boardgames/two048_tile.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/care_template_parts.h"

namespace Two048Templates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// The board in its own units: the frame, and the play area below the strip of scores and buttons.
constexpr float frameWidth = 56, frameHeight = 68;
constexpr Vector2 playAreaSize{50, 50};
constexpr Vector2 playAreaCenter{0, -6};
// The canvas over the frame: pixels per board unit.
constexpr float canvasPixelsPerUnit = 10;
constexpr int overTilesSortingOrder = 1;  // the tiles' canvases keep 0
const Color ink(0.36f, 0.31f, 0.27f, 1);
const Color paper(0.98f, 0.96f, 0.92f, 1);

std::shared_ptr<engine::Sprite> UiArt(std::string_view name) {
    return AssetFolder::Path().empty() ? nullptr : AssetFolder::LoadSprite(name).sprite;
}

// A rectangle of the canvas by board units: lower-left and upper-right corners about the centre.
engine::GameObject& Area(engine::GameObject& canvas, std::string_view name, Vector2 lo, Vector2 hi) {
    const Vector2 toFrac(1.0f / frameWidth, 1.0f / frameHeight);
    const Vector2 half(0.5f, 0.5f);
    return engine::ui::Child(canvas, name, lo * toFrac + half, hi * toFrac + half);
}

engine::ui::Text& Label(engine::GameObject& parent, std::string_view name, Vector2 anchorMin,
                        Vector2 anchorMax, std::string_view text, int size, Color color) {
    auto& object = engine::ui::Child(parent, name, anchorMin, anchorMax);
    return engine::ui::AddLabel(object, text, {.size = size, .color = color});
}

engine::ui::Button& Button(engine::GameObject& canvas, std::string_view name, Vector2 lo, Vector2 hi,
                           std::string_view caption) {
    auto& object = Area(canvas, name, lo, hi);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.sprite = UiArt("items/2048_button");
    if (!image.sprite) image.setColor(Color(0.56f, 0.48f, 0.4f, 1));
    return engine::ui::AddButton(object, caption,
                                 {.size = 36, .color = Color::white(), .fontStyle = engine::FontStyle::Bold});
}

// An overlay over the play area that lets touches through to the board.
engine::GameObject& Overlay(engine::GameObject& canvas, std::string_view name, std::string_view art,
                            engine::ui::Text*& text, std::string_view caption) {
    auto& object =
        Area(canvas, name, playAreaCenter - playAreaSize / 2.0f, playAreaCenter + playAreaSize / 2.0f);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.sprite = UiArt(art);
    if (!image.sprite) image.setColor(Color(0.93f, 0.89f, 0.85f, 0.75f));
    image.raycastTarget = false;
    text = &Label(object, "Text", {0.05f, 0.3f}, {0.95f, 0.7f}, caption, 64, ink);
    return object;
}

void BuildItem(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 20, 10);
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    // The container's own box: what edit mode measures and what keeps other items off it.
    CareItems::ContainerBox(root, Vector2(frameWidth, frameHeight));
    auto& frameCollider = child.AddComponent<engine::BoxCollider2D>();
    frameCollider.setSize(Vector2(frameWidth, frameHeight));
    // A mat on the floor: the amoebas crawl onto it to play, nothing is pushed by it.
    frameCollider.setIsTrigger(true);
    CareItems::SpriteOn(child, "items/2048_board", frameWidth, "Frame")
        .transform()
        .setLocalScale(Vector3(frameWidth, frameHeight, 1));
    auto& audio = child.AddComponent<engine::AudioSource>();
    audio.setPlayOnAwake(false);
    auto& board = child.AddComponent<Two048Item>();
    board.rb = &body;
    board.maxAmoebasAtOnce = 3;
    board.defaultMaxAmoebasAtOnce = 3;
    board.gameTilePrefab = std::string(TileTemplate);
    board.backgroundTilePrefab = std::string(CellTemplate);
    board.showDialogForDifficultySelection = true;
    board.audioSource = &audio;
    for (const char* clip : {"items/2048_score_a", "items/2048_score_b", "items/2048_score_c"})
        if (auto sound = CareItems::Sound(clip)) board.scoreAudio.push_back(sound);

    // The play area: a trigger over the board, the parent of the cells and tiles.
    auto& area = engine::GameObject::Create("PlayArea", &child.transform());
    area.transform().setLocalPosition(Vector3(0, 0, -0.01f));
    auto& areaCollider = area.AddComponent<engine::BoxCollider2D>();
    areaCollider.setSize(playAreaSize);
    areaCollider.setOffset(playAreaCenter);
    areaCollider.setIsTrigger(true);
    board.playArea = &areaCollider;
    // The amoebas playing the board stand on it: neither part pushes them.
    board.collidersForIgnoringAmoebas = {&frameCollider, &areaCollider};

    // Scores, buttons and the overlays on a canvas in front of the tiles: it sorts after the tiles'
    // own canvases (made later, one a tile), so the overlays' banners read over their numbers; the
    // playground's own canvases still sort after it.
    auto& canvas = engine::GameObject::Create("Canvas", &child.transform());
    auto& boardCanvas = canvas.AddComponent<engine::ui::Canvas>();
    boardCanvas.setRenderMode(engine::ui::RenderMode::WorldSpace);
    boardCanvas.setSortingOrder(overTilesSortingOrder);
    auto& canvasRect = engine::ui::RectTransform::Of(canvas);
    canvasRect.setSizeDelta({frameWidth * canvasPixelsPerUnit, frameHeight * canvasPixelsPerUnit});
    canvas.transform().setLocalPosition(Vector3(0, 0, -0.05f));
    canvas.transform().setLocalScale(Vector3(1 / canvasPixelsPerUnit, 1 / canvasPixelsPerUnit, 1));

    auto& score = Area(canvas, "Score", {-26, 21}, {-9, 32});
    score.AddComponent<engine::ui::Image>().setColor(Color(0.73f, 0.68f, 0.62f, 1));
    score.GetComponent<engine::ui::Image>()->raycastTarget = false;
    Label(score, "Title", {0, 0.6f}, {1, 1}, "SCORE", 26, paper);
    board.currentScoreText = &Label(score, "Value", {0, 0}, {1, 0.62f}, "0", 40, Color::white());
    auto& best = Area(canvas, "Best", {-8, 21}, {9, 32});
    best.AddComponent<engine::ui::Image>().setColor(Color(0.73f, 0.68f, 0.62f, 1));
    best.GetComponent<engine::ui::Image>()->raycastTarget = false;
    Label(best, "Title", {0, 0.6f}, {1, 1}, "BEST", 26, paper);
    board.bestScoreText = &Label(best, "Value", {0, 0}, {1, 0.62f}, "0", 40, Color::white());

    auto& restart = Button(canvas, "RestartButton", {10, 21}, {18, 32}, "");
    auto& icon = engine::ui::FillChild(restart.gameObject(), "Icon", 8);
    auto& iconLook = icon.AddComponent<engine::ui::Image>();
    iconLook.sprite = UiArt("items/2048_restart");
    iconLook.raycastTarget = false;
    if (!iconLook.sprite) iconLook.setColor(Color(0, 0, 0, 0));
    board.restartButton = &restart;
    auto& size = Button(canvas, "SizeButton", {19, 21}, {27, 32}, "4x4");
    board.difficultyButton = &size;
    board.difficultyText = size.GetComponentInChildren<engine::ui::Text>(true);

    engine::ui::Text* endedText = nullptr;
    auto& ended = Overlay(canvas, "GameEndedOverlay", "items/2048_gameover", endedText, "Game Over!");
    ended.SetActive(false);
    board.gameEndedOverlay = &ended;
    board.gameEndedText = endedText;
    engine::ui::Text* startText = nullptr;
    auto& start = Overlay(canvas, "StartOverlay", "items/2048_start", startText, "Tap to play");
    board.startOverlay = &start;
}

void BuildTile(engine::GameObject& root) {
    auto& renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = CareItems::Art("items/2048_tile");
    auto& collider = root.AddComponent<engine::BoxCollider2D>();
    collider.setSize(Vector2(1, 1));
    auto& tile = root.AddComponent<Two048Tile>();
    tile.spriteRenderer = &renderer;
    tile.tileCollider = &collider;
    // The number on a small canvas one tile wide, just in front of the tile.
    auto& canvas = engine::GameObject::Create("Label", &root.transform());
    canvas.AddComponent<engine::ui::Canvas>().setRenderMode(engine::ui::RenderMode::WorldSpace);
    engine::ui::RectTransform::Of(canvas).setSizeDelta({100, 100});
    canvas.transform().setLocalPosition(Vector3(0, 0, -0.002f));
    canvas.transform().setLocalScale(Vector3(0.01f, 0.01f, 1));
    auto& label = engine::ui::FillChild(canvas, "Text", 4);
    tile.label = &engine::ui::AddLabel(
        label, "2", {.size = 40, .color = Color::black(), .fontStyle = engine::FontStyle::Bold});
}

void BuildCell(engine::GameObject& root) {
    auto& renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = CareItems::Art("items/2048_cell");
    if (!renderer.sprite) renderer.color = Color(0.8f, 0.75f, 0.7f, 1);
}

}  // namespace

void Register() {
    engine::Templates::Register(std::string(ItemTemplate), BuildItem);
    engine::Templates::Register(std::string(TileTemplate), BuildTile);
    engine::Templates::Register(std::string(CellTemplate), BuildCell);
    BehaviorCatalogue::Add<Two048Behavior>(220, "2048", {BehaviorManager::BehaviorTypes::playing});
}

}  // namespace Two048Templates
