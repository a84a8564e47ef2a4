/*
 * Draws the pictures of two board games, tic-tac-toe and card match, pixel by pixel and assembles
 * the games' objects, colliders, texts and components around them. Register puts the two
 * behaviours in the catalogue and the builder functions in the template registry, so objects take
 * shape when a builder runs. Pictures are kept in function-local statics: they are drawn on first
 * use and shared from then on. The builders wire the parts both ways, board to player panels and
 * panel back to board. Boards refer to their marks and cards by template name, so the names set in
 * the builders must match those used in Register.
 */
#include "activities/toys/boardgames/board_game_items.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/toys/boardgames/card_match_behavior.h"
#include "activities/toys/boardgames/card_match_card.h"
#include "activities/toys/boardgames/card_match_item.h"
#include "activities/toys/boardgames/card_match_player.h"
#include "activities/toys/boardgames/tic_tac_toe_behavior.h"
#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "activities/toys/boardgames/tic_tac_toe_player_info.h"
#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/care/care_template_parts.h"
#include "world/playground/playground_item_container.h"

namespace BoardGameItems {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The board's values, in one place

constexpr float boardWidth = 36.0f;  // the board's drawn size and its play area
constexpr float boardHeight = 36.0f;
// Leaves a rim of 3 units on each side of the 36-unit board; a third of it, 10 units, is one cell.
constexpr float gridSize = 30.0f;        // the 3 x 3 grid, centred on the board
constexpr float bannerHeight = 8.0f;     // the banner above the board
constexpr float panelSymbolSize = 4.0f;  // the X or O picture on a player panel
constexpr float symbolBoxSize = 1.0f;    // the mark template's box: its scale is its size
constexpr int pictureSize = 64;          // pixels of the drawn pictures
const Color boardColor(0.93f, 0.86f, 0.70f, 1.0f);
const Color gridColor(0.45f, 0.32f, 0.20f, 1.0f);
const Color bannerColor(0.30f, 0.45f, 0.70f, 1.0f);
const Color xColor(0.85f, 0.20f, 0.25f, 1.0f);
const Color oColor(0.15f, 0.40f, 0.85f, 1.0f);

// A picture drawn pixel by pixel: `alpha(u, v)` over the unit square, tinted `color`.
std::shared_ptr<engine::Sprite> Draw(const Color& color, const std::function<float(float, float)>& alpha) {
    // The texture starts with undefined content as far as this code is concerned, so the loops
    // write all 64 x 64 pixels.
    auto texture = engine::Texture2D::Create(pictureSize, pictureSize);
    for (int y = 0; y < pictureSize; ++y)
        for (int x = 0; x < pictureSize; ++x) {
            // Samples at pixel centres, so u runs from 0.5/64 = 0.0078 to 63.5/64 = 0.9922 and
            // shapes centred on 0.5 come out symmetric.
            const float u = (float(x) + 0.5f) / pictureSize, v = (float(y) + 0.5f) / pictureSize;
            // The clamp lets the shape functions return any number: at or below 0 is clear, at or
            // above 1 is solid, and values between give the soft edge. The colour itself stays the
            // same in clear pixels.
            texture->SetPixel(x, y, Color(color.r, color.g, color.b, std::clamp(alpha(u, v), 0.0f, 1.0f)));
        }
    texture->Apply(false);
    // 64 pixels at 64 pixels per unit make a sprite exactly one unit wide, pivoted at its centre.
    // Picture relies on this when it uses a size in world units as the scale; change one of the
    // numbers alone and every picture changes size.
    return engine::Sprite::Create(texture, engine::Rect(0, 0, float(pictureSize), float(pictureSize)),
                                  {0.5f, 0.5f}, float(pictureSize));
}

// A picture drawn pixel by pixel in full colour: `color(u, v)` over the unit square.
std::shared_ptr<engine::Sprite> DrawRgba(const std::function<Color(float, float)>& color) {
    // Unlike Draw, this takes the colour as given, alpha included, without clamping, so the
    // function passed in must return components in range.
    auto texture = engine::Texture2D::Create(pictureSize, pictureSize);
    for (int y = 0; y < pictureSize; ++y)
        for (int x = 0; x < pictureSize; ++x)
            texture->SetPixel(x, y, color((float(x) + 0.5f) / pictureSize, (float(y) + 0.5f) / pictureSize));
    texture->Apply(false);
    return engine::Sprite::Create(texture, engine::Rect(0, 0, float(pictureSize), float(pictureSize)),
                                  {0.5f, 0.5f}, float(pictureSize));
}

// The soft edge of a stroke `width` wide at distance `d` from its centre line.
float Stroke(float d, float width) {
    // Works in pixels, so that after clamping the edge fades over one pixel inside the stroke. For
    // a width of 0.16, a distance of 0.08 gives 0, 0.07 gives 0.01 * 64 = 0.64, and anything under
    // about 0.064 is solid.
    return (width / 2 - d) * pictureSize;
}

const std::shared_ptr<engine::Sprite>& PictureX() {
    static auto sprite = Draw(xColor, [](float u, float v) {
        // |u - v| and |u + v - 1| grow along the axes; dividing by the square root of 2 turns them
        // into true distances from the two diagonals, so the stroke width is measured across the
        // stroke.
        const float a = std::abs(u - v) / std::sqrt(2.0f), b = std::abs(u + v - 1) / std::sqrt(2.0f);
        // Cuts the diagonals off before the picture's corners. This cut is hard, without the soft
        // edge of the strokes' sides.
        const bool inside = u > 0.1f && u < 0.9f && v > 0.1f && v < 0.9f;
        return inside ? Stroke(std::min(a, b), 0.16f) : 0.0f;
    });
    return sprite;
}

const std::shared_ptr<engine::Sprite>& PictureO() {
    static auto sprite = Draw(oColor, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        // Distance from a circle of radius 0.36; the 0.14 stroke covers radii 0.29 to 0.43 and so
        // stays clear of the picture's edge at 0.5.
        return Stroke(std::abs(r - 0.36f), 0.14f);
    });
    return sprite;
}

const std::shared_ptr<engine::Sprite>& PictureSquare() {
    // Plain white, so the renderer's colour alone decides how it looks; boards, banners, card
    // tiles and the turn bar all share it.
    static auto sprite = Draw(Color::white(), [](float, float) { return 1.0f; });
    return sprite;
}

// The grid lines over the unit square: two lines across each way.
const std::shared_ptr<engine::Sprite>& PictureGrid() {
    static auto sprite = Draw(gridColor, [](float u, float v) {
        // The distance to the nearer of the two lines that cross this axis; taking the smaller of
        // du and dv afterwards merges both directions into one picture.
        const float du = std::min(std::abs(u - 1.0f / 3), std::abs(u - 2.0f / 3));
        const float dv = std::min(std::abs(v - 1.0f / 3), std::abs(v - 2.0f / 3));
        // Stretched over the 30-unit grid, the lines lie 5 units either side of the centre and are
        // 0.03 * 30 = 0.9 units thick. There is no outer frame.
        return Stroke(std::min(du, dv), 0.03f);
    });
    return sprite;
}

engine::SpriteRenderer& Picture(engine::GameObject& parent, const char* name,
                                const std::shared_ptr<engine::Sprite>& sprite, Vector3 at, Vector2 size,
                                const Color& color, int order) {
    auto& object = engine::GameObject::Create(name, &parent.transform());
    object.transform().setLocalPosition(at);
    // The sprite is one unit wide, so the scale is the size in world units. Anything hung under a
    // picture would be stretched with it, which is why the builders attach texts and symbols to
    // unscaled objects instead.
    object.transform().setLocalScale(Vector3(size, 1.0f));
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    // The tint multiplies the sprite's own colours: pass white for a picture that already has its
    // colour, such as the grid lines.
    renderer.color = color;
    renderer.sortingOrder = order;
    return renderer;
}

// Takes the picture as a function, not a sprite, so the drawing waits until the builder runs.
void RegisterSymbol(std::string_view name, const std::shared_ptr<engine::Sprite>& (*picture)()) {
    engine::Templates::Register(std::string(name), [picture](engine::GameObject& root) {
        root.transform().setLocalScale(Vector3(symbolBoxSize, symbolBoxSize, 1.0f));
        auto& renderer = root.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = picture();
        // Above the board (0), the grid lines (1) and the panel symbols (2).
        renderer.sortingOrder = 3;
        auto& box = root.AddComponent<engine::BoxCollider2D>();
        box.setSize(Vector2(1.0f));
        box.setIsTrigger(true);
        // The box stays disabled, so it takes no part in collisions; it only carries the mark's
        // one-unit size.
        box.setEnabled(false);
    });
}

// The boards' texts are laid out on world-space canvases of this many canvas pixels per world
// unit: the playground's camera shows about as many screen pixels per unit, so their glyphs are
// drawn at about the size they are rendered at. Rendered at four times that size and shrunk, the
// thin strokes fall between the screen's pixels ("Easy" read as "Lasy").
constexpr float textPixelsPerUnit = 4.0f;

// A world-space text over a rectangle of `size` world units at `at`; `fontSize` in screen pixels.
engine::ui::Text& WorldText(engine::GameObject& parent, const char* name, Vector3 at, Vector2 size,
                            int fontSize, const Color& color) {
    constexpr float pixelsPerUnit = textPixelsPerUnit;
    auto& canvasObject = engine::GameObject::Create(name, &parent.transform());
    canvasObject.AddComponent<engine::ui::Canvas>().setRenderMode(engine::ui::RenderMode::WorldSpace);
    // The canvas is enlarged by 4 here and shrunk by 4 below, so it still covers `size` world
    // units. A 10 x 6 text gets a 40 x 24 pixel canvas, and a font size of 10 stands 10 / 4 = 2.5
    // units high. Both places must use the same factor.
    engine::ui::RectTransform::Of(canvasObject).setSizeDelta(size * pixelsPerUnit);
    canvasObject.transform().setLocalPosition(at);
    canvasObject.transform().setLocalScale(Vector3(1.0f / pixelsPerUnit, 1.0f / pixelsPerUnit, 1.0f));
    auto& label = engine::ui::FillChild(canvasObject, "Label");
    return engine::ui::AddLabel(label, "", {.size = fontSize, .color = color});
}

// The root only carries the container; the "Item" child holds the body, the board component and
// all that is drawn. The game parts are linked by pointers here, so a new part must be assigned to
// its field as well as created.
void BuildTicTacToe(engine::GameObject& root) {
    auto& child = engine::GameObject::Create("Item", &root.transform());
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = child.AddComponent<engine::Rigidbody2D>();
    // Kinematic and without gravity: forces and collisions do not push the board, so it stays put
    // until code moves it.
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    body.setGravityScale(0.0f);
    auto& playArea = child.AddComponent<engine::BoxCollider2D>();
    playArea.setSize({boardWidth, boardHeight});
    // A trigger reports what overlaps it without blocking it.
    playArea.setIsTrigger(true);
    auto& board = child.AddComponent<TicTacToeItem>();
    board.rb = &body;
    board.playArea = &playArea;
    // Seated amoebas pass through the board to reach its cells.
    board.collidersForIgnoringAmoebas.emplace_back(&playArea);
    // Stored by name, not as an object, so the mark templates need not be registered before this
    // builder runs, only before a mark is made.
    board.symbolXPrefab = std::string(TicTacToeSymbolXTemplate);
    board.symbolOPrefab = std::string(TicTacToeSymbolOTemplate);
    board.symbolXSound = CareItems::Sound("items/tictactoe_mark_x");
    // The field says Y, but it receives the sound of the O mark.
    board.symbolYSound = CareItems::Sound("items/tictactoe_mark_o");
    board.winSound = CareItems::Sound("items/tictactoe_win");

    Picture(child, "Board", PictureSquare(), Vector3(0, 0, 0.01f), {boardWidth, boardHeight}, boardColor, 0);
    auto& grid = engine::GameObject::Create("Grid", &child.transform());
    auto& gridArea = grid.AddComponent<engine::BoxCollider2D>();
    gridArea.setSize({gridSize, gridSize});
    gridArea.setIsTrigger(true);
    // Disabled like the marks' boxes: it records the 30 x 30 extent of the cells and does not
    // collide, while the play area above stays active.
    gridArea.setEnabled(false);
    board.gridArea = &gridArea;
    Picture(grid, "Lines", PictureGrid(), Vector3(0, 0, 0.005f), {gridSize, gridSize}, Color::white(), 1);

    // The banner: the two player panels while a game runs, the result when it is over.
    const float bannerY = boardHeight / 2 + bannerHeight / 2;
    // bannerY is 18 + 4 = 22, so the banner spans 18 to 26 and sits flush on the board's top edge.
    Picture(child, "Banner", PictureSquare(), Vector3(0, bannerY, 0.01f), {boardWidth, bannerHeight},
            bannerColor, 0);
    auto& panel = engine::GameObject::Create("PlayingPanel", &child.transform());
    panel.transform().setLocalPosition(Vector3(0, bannerY, 0));
    board.playingPanel = &panel;
    for (int index = 0; index < 2; ++index) {
        const float side = index == 0 ? -1.0f : 1.0f;
        auto& slotObject = engine::GameObject::Create(index == 0 ? "Player0" : "Player1", &panel.transform());
        // The slots' centres are at x = -9 and 9, the middles of the banner's two halves.
        slotObject.transform().setLocalPosition(Vector3(side * boardWidth / 4, 0, 0));
        auto& slot = slotObject.AddComponent<TicTacToePlayerInfo>();
        slot.boardPosition = index == 0 ? TicTacToeBoardPosition::Left : TicTacToeBoardPosition::Right;
        slot.spriteX = PictureX();
        slot.spriteO = PictureO();
        // Negating `side` puts the symbol on the inner side of the slot and the name on the outer.
        // For the left player the symbol is at -9 + 5.5 = -3.5, covering -5.5 to -1.5, and the
        // name at -10.5, covering -15.5 to -5.5, so they meet without overlapping. It starts with
        // no sprite; the slot holds both pictures to choose from.
        slot.playerImage = &Picture(slotObject, "Symbol", nullptr, Vector3(-side * 5.5f, 0, -0.01f),
                                    {panelSymbolSize, panelSymbolSize}, Color::white(), 2);
        slot.playerNameText = &WorldText(slotObject, "Name", Vector3(side * 1.5f, 0, -0.01f), {10.0f, 6.0f},
                                         10, Color::white());
        slot.boardItem = &board;
        // The order of the list follows the seats: index 0 is left, index 1 is right.
        board.players.emplace_back(&slot);
    }
    // Hung on the item and not on the playing panel, so switching the panel off does not take the
    // result with it.
    board.resultsText = &WorldText(child, "Result", Vector3(0, bannerY, -0.01f), {boardWidth, bannerHeight},
                                   16, Color::white());

    // Covers board and banner together, 36 wide and 36 + 8 = 44 high.
    CareItems::ContainerBox(root, {boardWidth, boardHeight + bannerHeight});
    root.AddComponent<PlaygroundItemContainer>();
}

// ---- The card match board's values, in one place

constexpr float cardBoardSize = 40.0f;     // the board's drawn square
// Leaves a rim of 3 units around the cards on each side.
constexpr float cardContentsSize = 34.0f;  // the card area, centred on the board
constexpr float cardBannerHeight = 8.0f;   // the score board above the board
constexpr float cardButtonHeight = 5.0f;   // the difficulty button below the board
const Color cardBoardColor(0.30f, 0.55f, 0.40f, 1.0f);
const Color cardTileColor(0.38f, 0.65f, 0.48f, 1.0f);
const Color cardBackColor(0.20f, 0.30f, 0.75f, 1.0f);
const Color cardBannerColor(0.55f, 0.30f, 0.55f, 1.0f);

// A card face: a white card with one shape in one colour.
std::shared_ptr<engine::Sprite> Face(int shape, const Color& ink) {
    return DrawRgba([shape, ink](float u, float v) {
        const float x = u - 0.5f, y = v - 0.5f;
        // Distance to the nearest edge of the card, used for the frame further down.
        const float border = std::min({u, v, 1 - u, 1 - v});
        // Measured in pixels, as in Stroke: the ink starts above 0 and is full from 1.
        float inside = 0;
        switch (shape) {
            case 0:
                inside = (0.30f - std::hypot(x, y)) * pictureSize;
                break;  // disc
            case 1:
                inside = (0.26f - std::max(std::abs(x), std::abs(y))) * pictureSize;
                break;  // square
            case 2:
                // The sum of the two distances is constant along slanted lines, which gives a
                // square standing on its corner, 0.32 from centre to tip.
                inside = (0.32f - (std::abs(x) + std::abs(y))) * pictureSize;
                break;  // diamond
            case 3:
                // The first term is the flat base at y = -0.25, the second the two sloping sides
                // that meet at y = 0.3. At the base the half width is (0.3 + 0.25) / 2 = 0.275.
                // The smaller term wins, so a pixel must satisfy both.
                inside = std::min((y + 0.25f), (0.3f - y - 2 * std::abs(x))) * pictureSize;
                break;  // triangle
            case 4:
                inside = Stroke(std::abs(std::hypot(x, y) - 0.22f), 0.1f);
                break;  // ring
            default:
                inside = (0.07f - std::min(std::abs(x), std::abs(y))) * pictureSize *
                         (std::max(std::abs(x), std::abs(y)) < 0.3f ? 1.0f : -1.0f);  // cross
        }
        const float a = std::clamp(inside, 0.0f, 1.0f);
        // A grey frame: pixel centres at 0.5, 1.5 and 2.5 pixels from the edge are below 0.04 * 64
        // = 2.56, so it is three pixels wide.
        const Color paper = border < 0.04f ? Color(0.6f, 0.6f, 0.6f, 1) : Color::white();
        // Blends from paper to ink by `a` and keeps the card opaque. Half-covered red ink on white
        // gives a green part of 1 + (0.2 - 1) * 0.5 = 0.6.
        return Color(paper.r + (ink.r - paper.r) * a, paper.g + (ink.g - paper.g) * a,
                     paper.b + (ink.b - paper.b) * a, 1.0f);
    });
}

const std::vector<std::shared_ptr<engine::Sprite>>& CardFaces() {
    static const std::vector<std::shared_ptr<engine::Sprite>> faces = [] {
        const Color inks[2] = {Color(0.85f, 0.20f, 0.20f, 1), Color(0.15f, 0.35f, 0.85f, 1)};
        std::vector<std::shared_ptr<engine::Sprite>> made;
        // Six shapes in the first ink, then the same six in the second: n = 8 gives shape 2, the
        // diamond, in blue. With two inks cardMatchFaceCount must not exceed 12, or the index runs
        // past the array; more faces need another ink or shape.
        for (int n = 0; n < cardMatchFaceCount; ++n) made.push_back(Face(n % 6, inks[n / 6]));
        return made;
    }();
    return faces;
}

const std::shared_ptr<engine::Sprite>& CardBack() {
    static auto sprite = DrawRgba([](float u, float v) {
        // u + v is constant along a diagonal, so this makes 16 slanted bands across the card. At u
        // = 0.5, v = 0.2 the value is 5.6, band 5, which is odd and gets the lighter blue.
        const bool stripe = int(std::floor((u + v) * 8)) % 2 == 0;
        const float border = std::min({u, v, 1 - u, 1 - v});
        // Tested before the stripes are used, so the white frame covers them.
        if (border < 0.05f) return Color::white();
        return stripe ? cardBackColor : Color(0.30f, 0.42f, 0.85f, 1);
    });
    return sprite;
}

// The card without a partner: grey with a dark dot, plainly unlike every pair.
const std::shared_ptr<engine::Sprite>& NoMatchFace() {
    static auto sprite = DrawRgba([](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        return r < 0.12f ? Color(0.2f, 0.2f, 0.2f, 1) : Color(0.7f, 0.7f, 0.7f, 1);
    });
    return sprite;
}

void BuildCard(engine::GameObject& root) {
    // Switched off before anything is added, so the card component is attached while its collider
    // and renderer references are still empty on an inactive object.
    root.SetActive(false);
    auto& card = root.AddComponent<CardMatchCard>();
    auto& tile = engine::GameObject::Create("Tile", &root.transform());
    tile.transform().setLocalPosition(Vector3(0, 0, 0.0005f));
    auto& tileBox = tile.AddComponent<engine::BoxCollider2D>();
    // Tile and face are built one unit wide, so the card's scale sets its size. The face's circle
    // of radius 0.5 just touches the sides of the tile, leaving the tile's corners outside it.
    tileBox.setSize(Vector2(1.0f));
    tileBox.setIsTrigger(true);
    auto& tileLook = tile.AddComponent<engine::SpriteRenderer>();
    tileLook.sprite = PictureSquare();
    tileLook.color = cardTileColor;
    tileLook.sortingOrder = 1;
    card.backgroundCollider = &tileBox;
    auto& face = engine::GameObject::Create("Face", &root.transform());
    auto& faceCircle = face.AddComponent<engine::CircleCollider2D>();
    faceCircle.setRadius(0.5f);
    faceCircle.setIsTrigger(true);
    auto& faceLook = face.AddComponent<engine::SpriteRenderer>();
    // Drawn over the tile. No sprite is set here because the front and back pictures belong to the
    // board, not to the card.
    faceLook.sortingOrder = 2;
    card.cardCollider = &faceCircle;
    card.spriteRenderer = &faceLook;
}

// The anchors are fractions of the parent: {0, 0} to {1, 1} fills it completely. The size counts
// canvas pixels, so it shrinks with the canvas like the size in WorldText.
engine::ui::Text& Label(engine::GameObject& canvas, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                        int size) {
    return engine::ui::AddLabel(engine::ui::Child(canvas, name, anchorMin, anchorMax), "",
                                {.size = size, .color = Color::white()});
}

// Follows the layout of BuildTicTacToe: container on the root, body and board on the "Item" child,
// everything visible below that.
void BuildCardMatch(engine::GameObject& root) {
    auto& child = engine::GameObject::Create("Item", &root.transform());
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = child.AddComponent<engine::Rigidbody2D>();
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    body.setGravityScale(0.0f);
    auto& contents = child.AddComponent<engine::BoxCollider2D>();
    contents.setSize({cardContentsSize, cardContentsSize});
    contents.setIsTrigger(true);
    auto& board = child.AddComponent<CardMatchItem>();
    board.rb = &body;
    board.contentsCollider = &contents;
    board.collidersForIgnoringAmoebas.emplace_back(&contents);
    board.cardFrontSprites = CardFaces();
    board.cardBackSprite = CardBack();
    board.noMatchingFrontSprite = NoMatchFace();
    // The name must be the one Register uses for BuildCard.
    board.cardPrefab = std::string(CardMatchCardTemplate);
    // A sound that could not be loaded is left out, so the clip lists hold no null entries but may
    // be empty.
    if (auto flip = CareItems::Sound("items/cardmatch_flip")) board.flipClips.push_back(flip);
    if (auto touch = CareItems::Sound("items/cardmatch_touch")) board.touchClips.push_back(touch);
    Picture(child, "Board", PictureSquare(), Vector3(0, 0, 0.01f), {cardBoardSize, cardBoardSize},
            cardBoardColor, 0);

    // The score board above the board: a panel per seat; the result in its place after a game.
    const float bannerY = cardBoardSize / 2 + cardBannerHeight / 2;
    // bannerY is 20 + 4 = 24, so the score board spans 20 to 28.
    Picture(child, "Banner", PictureSquare(), Vector3(0, bannerY, 0.01f), {cardBoardSize, cardBannerHeight},
            cardBannerColor, 0);
    auto& scores = engine::GameObject::Create("ScoreBoard", &child.transform());
    scores.transform().setLocalPosition(Vector3(0, bannerY, 0));
    board.scoreBoard = &scores;
    for (int index = 0; index < 2; ++index) {
        const float side = index == 0 ? -1.0f : 1.0f;
        auto& seatObject = engine::GameObject::Create(index == 0 ? "Seat0" : "Seat1", &scores.transform());
        // Seats at x = -10 and 10; texts 18 wide fit in each 20-unit half.
        seatObject.transform().setLocalPosition(Vector3(side * cardBoardSize / 4, 0, 0));
        auto& seat = seatObject.AddComponent<CardMatchPlayer>();
        seat.boardPosition = index == 0 ? CardMatchBoardPosition::Left : CardMatchBoardPosition::Right;
        seat.nameText =
            &WorldText(seatObject, "Name", Vector3(0, 1.6f, -0.01f), {18.0f, 4.0f}, 10, Color::white());
        seat.scoreText =
            &WorldText(seatObject, "Score", Vector3(0, -2.0f, -0.01f), {18.0f, 4.0f}, 12, Color::white());
        // The bar's centre is at -4 + 0.4 = -3.6 in the seat, so with its height of 0.6 it ends
        // 0.1 above the banner's lower edge.
        auto& mark =
            Picture(seatObject, "Turn", PictureSquare(), Vector3(0, -cardBannerHeight / 2 + 0.4f, -0.01f),
                    {14.0f, 0.6f}, Color(1.0f, 0.85f, 0.2f, 1.0f), 2);
        seat.currentPlayerObject = &mark.gameObject();
        seat.matchItem = &board;
        board.players.emplace_back(&seat);
    }
    // Outside the score board object, so it can show while the scores are switched off.
    board.resultText = &WorldText(child, "Result", Vector3(0, bannerY, -0.01f),
                                  {cardBoardSize, cardBannerHeight}, 16, Color::white());

    // The difficulty button below the board, with the level's label.
    constexpr float pixelsPerUnit = textPixelsPerUnit;
    // Built by hand and not with WorldText because the canvas must hold a button around its label.
    // The same enlarge and shrink applies: 16 x 5 units become 64 x 20 canvas pixels.
    auto& buttonCanvas = engine::GameObject::Create("Difficulty", &child.transform());
    buttonCanvas.AddComponent<engine::ui::Canvas>().setRenderMode(engine::ui::RenderMode::WorldSpace);
    engine::ui::RectTransform::Of(buttonCanvas)
        .setSizeDelta(Vector2(16.0f, cardButtonHeight) * pixelsPerUnit);
    // The centre is at -20 - 2.5 - 0.5 = -23, which leaves a gap of half a unit below the board.
    buttonCanvas.transform().setLocalPosition(
        Vector3(0, -cardBoardSize / 2 - cardButtonHeight / 2 - 0.5f, -0.01f));
    buttonCanvas.transform().setLocalScale(Vector3(1.0f / pixelsPerUnit, 1.0f / pixelsPerUnit, 1.0f));
    auto& buttonObject = engine::ui::FillChild(buttonCanvas, "Button");
    buttonObject.AddComponent<engine::ui::Image>().setColor(cardBannerColor);
    auto& button = buttonObject.AddComponent<engine::ui::Button>();
    board.difficultyText = &Label(buttonObject, "Label", {0, 0}, {1, 1}, 10);
    board.difficultyButton = &button;
    button.onClick.AddListener(board, &CardMatchItem::OnDifficultyButtonPressed);

    CareItems::ContainerBox(root, {cardBoardSize, cardBoardSize + cardBannerHeight + cardButtonHeight});
    root.AddComponent<PlaygroundItemContainer>();
}

}  // namespace

// The checks for the card and the two boards keep a template that already holds the name, so one
// registered earlier under that name wins over the builder here.
void Register() {
    BehaviorCatalogue::Add<TicTacToeBehavior>(170, "TicTacToe", {BehaviorManager::BehaviorTypes::playing});
    BehaviorCatalogue::Add<CardMatchBehavior>(190, "Card Match", {BehaviorManager::BehaviorTypes::playing});
    if (!engine::Templates::Has(std::string(CardMatchCardTemplate)))
        engine::Templates::Register(std::string(CardMatchCardTemplate), BuildCard);
    if (!engine::Templates::Has(std::string(CardMatchTemplate)))
        engine::Templates::Register(std::string(CardMatchTemplate), BuildCardMatch);
    // Passes the function itself, not its result, so registering does not call it here.
    RegisterSymbol(TicTacToeSymbolXTemplate, &PictureX);
    RegisterSymbol(TicTacToeSymbolOTemplate, &PictureO);
    if (!engine::Templates::Has(std::string(TicTacToeTemplate)))
        engine::Templates::Register(std::string(TicTacToeTemplate), BuildTicTacToe);
}

}  // namespace BoardGameItems
