// The Doduvavere scene: a board in a world of its own, seen by the game's camera, with the labels,
// life markers, countdown, home screen and tutorial on the game's canvas.

#include "activities/minigames/doduvavere/doduvavere_scene.h"
#include "activities/minigames/mini_game_scene_parts.h"

#include <memory>
#include <string>

#include "activities/minigames/doduvavere/doduvavere_animal_items.h"
#include "activities/minigames/doduvavere/doduvavere_ball.h"
#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/doduvavere/doduvavere_explosion.h"
#include "activities/minigames/doduvavere/doduvavere_game_item.h"
#include "activities/minigames/doduvavere/doduvavere_game_manager.h"
#include "activities/minigames/doduvavere/doduvavere_laser.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/mini_game_leaderboard_templates.h"
#include "activities/minigames/mini_game_level_populator.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "activities/toys/aquarium/aquarium/aquarium_templates.h"
#include "activities/toys/snail_items.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/care/care_template_parts.h"

namespace DoduvavereGame {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Far from the playground and the other games' worlds, where only the game camera looks.
constexpr Vector3 worldOrigin{-26000.0f, 26000.0f, 0.0f};

// These names tie three places together: RegisterScene files a builder under each, and BuildScene
// hands the same names to the controller and the manager as prefabs. Using the constants in all of
// them keeps a renamed template reachable.
constexpr const char* snailTemplate = "Doduvavere.Snail";
constexpr const char* megaSnailTemplate = "Doduvavere.MegaSnail";
constexpr const char* fishTemplate = "Doduvavere.Fish";
constexpr const char* appleTemplate = "Doduvavere.Apple";
constexpr const char* cookieTemplate = "Doduvavere.Cookie";
constexpr const char* pointyBallTemplate = "Doduvavere.PointyBall";
constexpr const char* coinTemplate = "Doduvavere.Coin";
constexpr const char* laserSourceTemplate = "Doduvavere.LaserSource";
constexpr const char* laserTemplate = "Doduvavere.Laser";
constexpr const char* explosionTemplate = "Doduvavere.Explosion";
constexpr const char* ballTemplate = "Doduvavere.Ball";
constexpr const char* endScreenTemplate = "Doduvavere.EndScreen";
constexpr const char* waitPanelTemplate = "Doduvavere.WaitPanel";
constexpr const char* lifeMarkerTemplate = "Doduvavere.LifeMarker";

const Color ink(0.16f, 0.18f, 0.24f, 1), title(0.30f, 0.20f, 0.55f, 1);

// A sprite `size` world units large on the object (its art, or a square of `fallback`).
engine::SpriteRenderer& Look(GameObject& object, std::string_view art, Vector2 size, const Color& fallback,
                             int order) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    // An empty name and art that cannot be found end the same way, with a plain square in the
    // fallback colour. Art that is found keeps the renderer's own colour, so the fallback never
    // tints it.
    renderer.sprite = art.empty() ? nullptr : CareItems::Art(art);
    if (!renderer.sprite) {
        renderer.sprite = CareItems::PlainSquare();
        renderer.color = fallback;
    }
    renderer.sortingOrder = order;
    // The scale is the wanted size over the sprite's own size: a sprite 2 units wide asked to be 5
    // wide gets 2.5. A side of zero length would divide by zero, so there the size itself becomes
    // the scale. The object's earlier scale is overwritten, and colliders or children on the same
    // object are scaled too.
    const Vector3 unit = renderer.sprite->bounds().size();
    object.transform().setLocalScale(
        {unit.x > 0 ? size.x / unit.x : size.x, unit.y > 0 ? size.y / unit.y : size.y, 1.0f});
    return renderer;
}

// Half the sprite's width before scaling, for a circle on the object that Look has scaled. A
// sprite 2 wide drawn 5 wide gives radius 1, which the scale of 2.5 brings to 2.5 in the world.
// Only the width is read, so the art has to be round to fit.
float UnitRadius(const engine::SpriteRenderer& renderer) {
    return renderer.sprite->bounds().size().x / 2;
}

// Friction is the same for everything on the board; only the bounce differs, from 0.3 for items
// through 0.5 for walls to 0.6 for the ball.
engine::PhysicsMaterial2D Bouncy(float bounciness) {
    engine::PhysicsMaterial2D material;
    material.friction = 0.2f;
    material.bounciness = bounciness;
    return material;
}

// The item builders fill this by position, so a new field has to go at the end or each of their
// lists must change. The diameter sets the drawn size and the mass alike.
struct ItemLook {
    const char* art;
    float diameter;
    Color colour;
    int score = 1;
    int hits = 1;
    float gravityScale = 0.6f;
};

// The body of a round item: a dynamic circle that drifts down the board.
template <class Item>
Item& MakeItem(GameObject& root, const ItemLook& look) {
    // Look has to come first: it sets the root's scale and picks the sprite from which the
    // circle's radius is measured below.
    auto& renderer = Look(root, look.art, {look.diameter, look.diameter}, look.colour, 10);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    // Mass grows with the drawn area: a diameter of 4.5 gives 20.25 and one of 5 gives 25, both
    // heavier than the ball's 15.
    body.setMass(look.diameter * look.diameter);
    body.setGravityScale(look.gravityScale);
    body.setDrag(1.0f);
    body.setAngularDrag(2.0f);
    auto& circle = root.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(UnitRadius(renderer));
    circle.setSharedMaterial(Bouncy(0.3f));
    // Item may be any component with the score, hit and sound fields of DoduvavereGameItem. It
    // joins the object once the renderer, body and circle are there.
    auto& item = root.AddComponent<Item>();
    item.score = look.score;
    item.hitsToDestroy = look.hits;
    item.explosionAudio = {CareItems::Sound("minigames/doduvavere_pop")};
    item.collisionAudio = {CareItems::Sound("minigames/doduvavere_knock")};
    return item;
}

// A snail of the aquarium's kind, `scale` times the mini snail's size, that crawls down the board.
void BuildSnailItem(GameObject& root, float scale, int score, int hits) {
    // The scale sits on the root, so it also shrinks or enlarges the circle and the parts added
    // below. The radius of 3.2 becomes 2.24 in the world at scale 0.7 and 3.52 at 1.1.
    root.transform().setLocalScale({scale, scale, 1});
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.setMass(4 * scale * scale);
    // A twentieth of gravity against a drag of 30 leaves almost no fall by weight, and the speed a
    // ball's hit gives the snail dies away quickly.
    body.setGravityScale(0.05f);
    body.setDrag(30);
    body.setAngularDrag(30);
    auto& circle = root.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(3.2f);
    circle.setSharedMaterial(Bouncy(0.3f));
    auto& snail = root.AddComponent<SnailItem>();
    // The snail gets its body and settings before BuildSnailParts receives it, so that call sees
    // them already in place.
    snail.rb = body;
    // The game's own touches throw balls; the snail takes none.
    snail.usesTouchHandler = false;
    snail.moveForce = 40;
    SnailItems::BuildSnailParts(root, snail);
    auto& item = root.AddComponent<DoduvavereSnailItem>();
    item.score = score;
    item.hitsToDestroy = hits;
    item.explosionAudio = {CareItems::Sound("minigames/doduvavere_pop")};
    item.collisionAudio = {CareItems::Sound("minigames/doduvavere_knock")};
}

void BuildSnail(GameObject& root) {
    BuildSnailItem(root, 0.7f, 1, 1);
}
// About 1.6 times the ordinary snail's size (1.1 against 0.7) and, by the square of the scale,
// 4.84 in mass against 1.96. It is worth three points and takes three hits.
void BuildMegaSnail(GameObject& root) {
    BuildSnailItem(root, 1.1f, 3, 3);
}

// A part of the fish drawn `size` large at `at` from its centre.
engine::SpriteRenderer& FishPart(GameObject& fish, const char* name, const char* art, Vector2 size,
                                 Vector3 at, int order) {
    // The offset goes on the part itself, and Look then changes only the part's scale, so `at` is
    // in the fish's units whatever the size of the art.
    GameObject& part = GameObject::Create(name, &fish.transform());
    part.transform().setLocalPosition(at);
    return Look(part, art, size, Color::white(), order);
}

// The aquarium's fish, swimming about the board.
void BuildFish(GameObject& root) {
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.setMass(5);
    body.setGravityScale(0.15f);
    body.setDrag(8);
    body.setAngularDrag(20);
    auto& circle = root.AddComponent<engine::CircleCollider2D>();
    // This root is not scaled here, so the radius is in the same units as the parts. The circle is
    // 3.6 across on a body 5 long, which leaves the nose and the tail outside it.
    circle.setRadius(1.8f);
    circle.setSharedMaterial(Bouncy(0.3f));
    auto& fish = root.AddComponent<PetFish>();
    // The board bounds where it swims to; balls and walls may carry it anywhere.
    fish.keepInWater = false;
    // The body has the higher sorting order, so it covers the roots of the tail and fins. Their
    // small positive z also puts them a little farther from the camera, which looks from negative
    // z. The two side fins mirror each other at 1.2 above and below the middle.
    fish.mainBody = FishPart(root, "Body", "items/fish_body", {5, 3.125f}, {0, 0, 0}, 11);
    fish.tailFin = FishPart(root, "Tail", "items/fish_tail", {1.6f, 2}, {-2.6f, 0, 0.005f}, 10);
    fish.leftFin = FishPart(root, "LeftFin", "items/fish_fin", {1.4f, 0.9f}, {0.2f, 1.2f, 0.004f}, 10);
    fish.rightFin = FishPart(root, "RightFin", "items/fish_fin", {1.4f, 0.9f}, {0.2f, -1.2f, 0.004f}, 10);
    fish.eyeTemplate = std::string(AmoebaTemplates::Eye);
    auto& item = root.AddComponent<DoduvavereFishItem>();
    // Skins whose art is missing are skipped, so the list holds no null entries. After a gap, a
    // skin's place in the list no longer equals the number in its art's name.
    for (int i = 0; i < AquariumTemplates::fishSkinCount; ++i)
        if (auto skin = CareItems::Art("items/fish_skin_" + std::to_string(i)))
            item.fishSkins.push_back(skin);
    item.explosionAudio = {CareItems::Sound("minigames/doduvavere_pop")};
    item.collisionAudio = {CareItems::Sound("minigames/doduvavere_knock")};
}
// The last three values are the score, the hits and the gravity scale. At 0.1 the apple feels a
// sixth of the pull that ItemLook gives by default.
void BuildApple(GameObject& root) {
    MakeItem<DoduvavereGameItem>(
        root, {"minigames/doduvavere_apple", 4.5f, Color(0.85f, 0.1f, 0.1f, 1), 1, 1, 0.1f});
}
// Same size, score, hits and pull as the apple; only the picture and the fallback colour differ.
void BuildCookie(GameObject& root) {
    MakeItem<DoduvavereGameItem>(
        root, {"minigames/doduvavere_cookie", 4.5f, Color(0.75f, 0.55f, 0.3f, 1), 1, 1, 0.1f});
}
// It scores nothing. With a mass of 25 against the ball's 15 it takes less speed from a hit than a
// snail or a fish does.
void BuildPointyBall(GameObject& root) {
    auto& item = MakeItem<DoduvavereGameItem>(
        root, {"minigames/doduvavere_pointy_ball", 5, Color(0.4f, 0.4f, 0.45f, 1), 0, 0, 0.2f});
    // It costs no life below the board and rolls away there by itself.
    item.diesWhenOffOfPlatform = false;
    item.autoRemoveAfterDuration = 20;
}
// Worth two points, and otherwise a common round item. The beam is not part of it: that is the
// separate laser template, which the controller receives as laserPrefab.
void BuildLaserSource(GameObject& root) {
    auto& item = MakeItem<DoduvavereGameItem>(
        root, {"minigames/doduvavere_laser_source", 5, Color(0.2f, 0.9f, 0.9f, 1), 2, 1, 0.1f});
    item.generateLaserWhenDestroyed = true;
}

// Unlike the other round items, the coin carries its picture on a child. Doduvavere3DItem spins
// that model, and the circle and body on the root stay unturned. The root is not scaled here, so
// the radius of 2.2 is simply half of the 4.4 drawn.
void BuildCoin(GameObject& root) {
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.setGravityScale(0.1f);
    body.setDrag(1.0f);
    auto& circle = root.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(2.2f);
    GameObject& model = GameObject::Create("Model", &root.transform());
    Look(model, "minigames/coin", {4.4f, 4.4f}, Color(1, 0.85f, 0.2f, 1), 11);
    auto& coin = root.AddComponent<Doduvavere3DItem>();
    coin.coinTransform = model.transform();
    coin.awardCoins = true;
    // This replaces the default score of 1, so the coin counts through awardCoins and adds no
    // points.
    coin.score = 0;
    coin.explosionAudio = {CareItems::Sound("minigames/coin")};
}

void BuildLaser(GameObject& root) {
    GameObject& beam = GameObject::Create("Beam", &root.transform());
    auto& box = beam.AddComponent<engine::BoxCollider2D>();
    box.setSize({1, 4});
    box.setIsTrigger(true);
    // The tag belongs on the object with the collider, because an item's trigger callback is
    // handed that collider and not the laser's root.
    beam.setTag(DoduvavereGameItem::laserTag);
    auto& body = beam.AddComponent<engine::Rigidbody2D>();
    // A kinematic body is moved neither by gravity nor by what it meets, yet its trigger still
    // reports the dynamic bodies of the items.
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    GameObject& lineObject = GameObject::Create("Line", &root.transform());
    auto& line = lineObject.AddComponent<engine::LineRenderer>();
    line.setStartColor(Color(0.3f, 1, 1, 0.8f));
    line.setEndColor(Color(0.3f, 1, 1, 0.8f));
    // DoduvavereLaser computes both ends from its world position. Taken as local points, they
    // would have the beam's place on the far-off board added a second time.
    line.useWorldSpace = true;
    auto& laser = root.AddComponent<DoduvavereLaser>();
    // The laser finds its box and particle systems by itself in Awake but not its line, so without
    // this reference nothing would be drawn.
    laser.lineRenderer = line;
    // The beam grows through its length in Update, so the scale-in that other items use is turned
    // off.
    laser.scaleInWhenGenerated = false;
    laser.diesWhenOffOfPlatform = false;
    laser.score = 0;
    laser.hitsToDestroy = 0;
    // The beam's own height in the world stays 4; its thickness is drawn by the line.
    laser.maxHeight = 4;
}

void BuildExplosion(GameObject& root) {
    auto& explosion = root.AddComponent<DoduvavereExplosion>();
    GameObject& sparks = GameObject::Create("Sparks", &root.transform());
    auto& particles = sparks.AddComponent<engine::ParticleSystem>();
    // One short burst: 120 sparks a second for 0.3 s make about 36, under the cap of 60. Each
    // flies about 3 units, at speed 6 for half a second, so the last is gone about 0.8 s after the
    // start.
    particles.looping = false;
    particles.playOnAwake = false;
    particles.duration = 0.3f;
    particles.rateOverTime = 120;
    particles.startSpeed = 6;
    particles.startLifetime = 0.5f;
    particles.startSize = 0.6f;
    particles.maxParticles = 60;
    particles.startColor = Color(1, 0.9f, 0.4f, 1);
    // Sparks already in flight keep their own course if the explosion's object moves.
    particles.simulationSpace = engine::ParticleSimulationSpace::World;
    particles.Stop(true);
    GameObject& labelObject =
        ui::Place(GameObject::Create("ScoreLabel", &root.transform()), {0.5f, 0.5f}, {0.5f, 0.5f})
            .gameObject();
    ui::RectTransform::Of(labelObject).setSizeDelta({120, 50});
    // Text is laid out in canvas-sized units and then shrunk to the board's: the 120 by 50 label
    // becomes 9.6 by 4, about as wide as two apples.
    labelObject.transform().setLocalScale(Vector3(0.08f));
    explosion.particleSystems = {particles};
    explosion.scoreText = ui::AddLabel(
        labelObject, "+0", {.size = 40, .color = Color::white(), .fontStyle = engine::FontStyle::Bold});
}

void BuildBall(GameObject& root) {
    // The items tell a ball by this tag, so it comes from the same constant that they use.
    root.setTag(DoduvavereGameItem::ballTag);
    auto& renderer = Look(root, "minigames/doduvavere_ball", {3, 3}, Color(0.9f, 0.9f, 1, 1), 12);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.setMass(15);
    body.setGravityScale(1);
    // A fast ball could pass right through a thin wall or a small item between two physics steps;
    // continuous detection checks the path between them as well.
    body.setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    auto& circle = root.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(UnitRadius(renderer));
    circle.setSharedMaterial(Bouncy(0.6f));
    root.AddComponent<DoduvavereBall>();
}

// A null name skips the art and leaves only the colour, which is how the dimmed backgrounds and
// the countdown's backdrop are made.
ui::Image& AddImage(GameObject& object, const char* sprite, Color color = Color::white()) {
    auto& image = object.AddComponent<ui::Image>();
    if (sprite) image.sprite = CareItems::Art(sprite);
    image.setColor(color);
    return image;
}

// `min` and `max` are corners given as fractions of the parent, with y counted upwards, as in the
// other layout helpers here. The image is added before the button is made on the same object.
ui::Button& AddSpriteButton(GameObject& parent, const char* name, Vector2 min, Vector2 max,
                            const char* caption, const char* sprite) {
    GameObject& object = ui::Child(parent, name, min, max);
    AddImage(object, sprite);
    return ui::AddButton(object, caption, {.size = 26, .color = Color::white()});
}

// Builds what the dialogs share and returns the box, into which the caller puts its widgets. The
// dimming and the contents are separate siblings, each known to the dialog, so the box can be
// moved without the dimmed layer going with it.
GameObject& DialogFrame(GameObject& root, MiniGame::MiniGameDialogBox& dialog, Vector2 boxMin,
                        Vector2 boxMax) {
    GameObject& dim = ui::FillChild(root, "Background");
    AddImage(dim, nullptr, Color(0, 0, 0, 0.55f));
    dialog.background = ui::RectTransform::Of(dim);
    GameObject& slide = ui::FillChild(root, "Contents");
    dialog.contents = ui::RectTransform::Of(slide);
    // The shadow is created before the box and with the same corners, so the box is drawn over it.
    GameObject& shadow = ui::Child(slide, "Shadow", boxMin, boxMax);
    AddImage(shadow, "minigames/box_shadow").type = ui::Image::Type::Sliced;
    GameObject& box = ui::Child(slide, "Box", boxMin, boxMax);
    auto& image = AddImage(box, "minigames/box");
    image.type = ui::Image::Type::Sliced;
    // Slicing keeps the 28-wide border unstretched, so the corners hold their shape in boxes as
    // different as the end screen and the wait panel.
    image.border = engine::Vector4(28);
    auto& boxShadow = slide.AddComponent<MiniGame::MiniGameBoxShadow>();
    boxShadow.box = ui::RectTransform::Of(box);
    boxShadow.shadow = shadow.GetComponent<ui::Image>();
    return box;
}

void BuildEndScreen(GameObject& root) {
    ui::Fill(root);
    auto& screen = root.AddComponent<MiniGame::MiniGameEndScreen>();
    GameObject& box = DialogFrame(root, screen, {0.08f, 0.25f}, {0.92f, 0.75f});
    const ui::LabelStyle big{.size = 44, .color = title};
    const ui::LabelStyle line{.size = 28, .color = ink};
    screen.titleText =
        ui::AddLabel(ui::Child(box, "Title", {0.05f, 0.8f}, {0.95f, 0.95f}), "Game Over!", big);
    // An empty rectangle that only marks a place: where the title goes when there is no message.
    // It sits a little lower than the usual title, from 0.74 instead of 0.8, and overlaps the
    // message's space.
    screen.titleNoMessagePosition =
        ui::RectTransform::Of(ui::Child(box, "TitleNoMessage", {0.05f, 0.74f}, {0.95f, 0.9f}));
    screen.messageText = ui::AddLabel(ui::Child(box, "Message", {0.05f, 0.62f}, {0.95f, 0.8f}), "", line);
    GameObject& icon = ui::Child(box, "LevelImage", {0.4f, 0.46f}, {0.6f, 0.62f});
    screen.levelImage = AddImage(icon, "minigames/coin");
    screen.levelImage->preserveAspect = true;
    // The {0} stands for the number, here and in the coins' line, so a reworded text has to keep
    // it.
    screen.scoreText =
        ui::AddLabel(ui::Child(box, "Score", {0.05f, 0.34f}, {0.95f, 0.46f}), "Score: {0}", line);
    screen.coinsText =
        ui::AddLabel(ui::Child(box, "Coins", {0.05f, 0.23f}, {0.95f, 0.34f}), "Coins: {0}", line);
    MiniGame::SceneParts::AddEndButtons(box, screen, 0.04f, 0.19f);
}

void BuildWaitPanel(GameObject& root) {
    ui::Fill(root);
    auto& panel = root.AddComponent<MiniGame::MiniGameWaitPanel>();
    GameObject& box = DialogFrame(root, panel, {0.15f, 0.42f}, {0.85f, 0.58f});
    panel.waitText = ui::AddLabel(ui::FillChild(box, "WaitText", 20), "Please wait", {.size = 30});
}

void BuildLifeMarker(GameObject& root) {
    // Anchored to the left edge over the parent's full height and with no width of its own, so a
    // new marker is as tall as its row and takes up no room until it is widened.
    auto& rt = ui::Place(root, {0, 0}, {0, 1});
    rt.setSizeDelta({0, 0});
    AddImage(root, "minigames/life_marker").preserveAspect = true;
    root.AddComponent<MiniGame::MiniGameLifeMarker>();
}

void BuildHomeScreen(GameObject& contents, DoduvavereGameManager& manager) {
    GameObject& root = ui::FillChild(contents, "HomeScreen");
    auto& home = root.AddComponent<MiniGame::MiniGameHomeScreen>();
    GameObject& box = DialogFrame(root, home, {0.06f, 0.2f}, {0.94f, 0.8f});
    ui::AddLabel(ui::Child(box, "Title", {0.05f, 0.84f}, {0.95f, 0.96f}), manager.gameName,
                 {.size = 44, .color = title});
    // The callbacks keep this reference and test it on each click, so a click that arrives after
    // the screen is gone does nothing.
    engine::Ref<MiniGame::MiniGameHomeScreen> self(home);
    // The count has to agree with the levels made in BuildScene, since each button passes its
    // index on as a level number.
    for (int level = 0; level < 3; ++level) {
        // Rows step down by 0.22 and are 0.19 high, which leaves a gap of 0.03. The three span
        // 0.61 to 0.8, 0.39 to 0.58 and 0.17 to 0.36, so the last ends just above the Leaderboards
        // button, whose top is at 0.14. A fourth row would run into it.
        const float top = 0.8f - 0.22f * float(level);
        const std::string n = std::to_string(level);
        ui::Button& button = AddSpriteButton(box, ("LevelButton" + n).c_str(), {0.06f, top - 0.19f},
                                             {0.72f, top}, "", "minigames/level_button");
        button.gameObject().setTag(MiniGame::MiniGameDialogBox::disableAnimateOutTag);
        // The level is captured by value because the loop's variable is gone by the time of a
        // click.
        button.onClick.AddListener([self, level] {
            if (auto* s = self.get()) s->StartGame(level);
        });
        // The two labels start empty; the populator holds them together with the level number that
        // says whose title and record they show.
        auto& populator = button.gameObject().AddComponent<MiniGame::MiniGameLevelPopulator>();
        populator.levelNumber = level;
        populator.title =
            ui::AddLabel(ui::Child(button.gameObject(), "LevelTitle" + n, {0.05f, 0.5f}, {0.95f, 0.95f}), "",
                         {.size = 30, .color = Color::white()});
        populator.userRecord =
            ui::AddLabel(ui::Child(button.gameObject(), "Record" + n, {0.05f, 0.05f}, {0.95f, 0.5f}), "",
                         {.size = 26, .color = Color(1, 0.95f, 0.6f, 1)});
        ui::Button& top10 = AddSpriteButton(box, ("LeaderboardButton" + n).c_str(), {0.75f, top - 0.19f},
                                            {0.94f, top}, "Top", "minigames/leaderboard_button");
        top10.onClick.AddListener([self, level] {
            if (auto* s = self.get()) s->LaunchLeaderboard(level);
        });
    }
    ui::Button& all = AddSpriteButton(box, "LeaderboardsButton", {0.25f, 0.04f}, {0.75f, 0.14f},
                                      "Leaderboards", "minigames/leaderboard_button");
    all.onClick.AddListener([self] {
        if (auto* s = self.get()) s->LaunchLeaderboards();
    });
}

void BuildTutorial(GameObject& contents, DoduvavereController& controller) {
    // All the pages share this strip low on the screen, so the box stays in one place as the
    // player steps through them.
    const Vector2 min{0.1f, 0.14f}, max{0.9f, 0.3f};
    controller.tutorialScreen = MiniGame::SceneParts::BuildTutorial(
        contents,
        {{"Put a finger below the board and drag it up to throw a ball.", "Next", min, max},
         {"Hit the fruit and cookies to score points.", "Next", min, max},
         {"Snails crawl towards the bottom: each one that gets off the board costs a life.", "Play", min,
          max}},
        {.boxSize = {600, 220},
         .boxBorder = 28,
         .messageMin = {0.05f, 0.35f},
         .messageMax = {0.95f, 0.92f},
         .messageSize = 26,
         .messageColor = ink,
         .buttonMin = {0.3f, 0.05f},
         .buttonMax = {0.7f, 0.32f},
         .shade = 0.15f});
}

ui::Text& HudLabel(GameObject& hud, const char* name, Vector2 min, Vector2 max, ui::TextAnchor alignment) {
    return ui::AddLabel(ui::Child(hud, name, min, max), "",
                        {.size = 30, .color = Color::white(), .alignment = alignment});
}

// Callers get the rectangle alone. The areas are children of the HUD and sized as fractions of it,
// so they follow the shape of the screen.
ui::RectTransform& Area(GameObject& parent, const char* name, Vector2 min, Vector2 max) {
    GameObject& object = ui::Child(parent, name, min, max);
    AddImage(object, nullptr, Color(1, 1, 1, 0.2f));
    return ui::RectTransform::Of(object);
}

// Neither place nor size is set here: a new wall sits at the board's origin with the collider's
// default size, and the controller receives the reference.
engine::BoxCollider2D& Wall(GameObject& parent, const char* name) {
    GameObject& wall = GameObject::Create(name, &parent.transform());
    auto& box = wall.AddComponent<engine::BoxCollider2D>();
    box.setSharedMaterial(Bouncy(0.5f));
    return box;
}

void BuildScene(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("Doduvavere");
    // Everything is built under an inactive root so that no Awake runs on half-filled components.
    // The manager depends on this: its Awake copies _initGameLevels once, and levels added later
    // would be missed.
    root.SetActive(false);
    auto& manager = root.AddComponent<DoduvavereGameManager>();
    manager.gameName = "Doduvavere";
    manager.miniGameId = gameId;
    manager.analyticsGameID = "Doduvavere";
    manager.leaderboardGameID = "Doduvavere";
    manager.hasSeenTutorialKey = "Doduvavere.seentutorial";
    manager.endScreenPrefab = endScreenTemplate;
    manager.waitPanelPrefab = waitPanelTemplate;
    manager.leaderboardPrefab = MiniGame::LeaderboardTemplates::leaderboard;
    manager.selectLeaderboardPrefab = MiniGame::LeaderboardTemplates::selectLeaderboard;
    const char* titles[] = {"Easy", "Medium", "Hard"};
    const char* keys[] = {"easy", "medium", "hard"};
    // The three arrays are read with one index, so they need equal lengths. Harder levels start
    // with fewer lives: 5, 4, then 3.
    const int lives[] = {5, 4, 3};
    for (int i = 0; i < 3; ++i) {
        auto level = std::make_shared<DoduvavereLevelInfo>();
        // The index doubles as the level's number, the same 0 to 2 that the home screen's buttons
        // pass to StartGame.
        level->setLevelNumber(i);
        level->setTitle(titles[i]);
        level->setLeaderboardKey(keys[i]);
        level->setDescription("Knock the snails off the board");
        level->setIcon(CareItems::Art("minigames/doduvavere_snail"));
        level->numStartingLives = lives[i];
        manager._initGameLevels.push_back(level);
    }

    GameObject& world = GameObject::Create("Board", &root.transform());
    world.transform().setPosition(worldOrigin);
    GameObject& cameraObject = GameObject::Create("GameCamera", &world.transform());
    cameraObject.transform().setLocalPosition({0, 0, -50});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // Orthographic size is half the height seen, so the camera shows 120 units from top to bottom.
    // On an upright 9:16 screen that makes about 67 across.
    camera.orthographicSize = 60;
    camera.depth = 50;
    camera.backgroundColor = Color(0.18f, 0.32f, 0.22f, 1);
    manager.camera = camera;

    GameObject& ground = GameObject::Create("Ground", &world.transform());
    // One unit deeper than the items' plane, so the board lies behind them as seen from the camera
    // at -50.
    ground.transform().setLocalPosition({0, 10, 1});
    Look(ground, "minigames/doduvavere_board", {40, 40}, Color(0.45f, 0.7f, 0.35f, 1), 0);
    auto& groundBox = ground.AddComponent<engine::BoxCollider2D>();
    // The box is sized in the sprite's own units because Look has already scaled this object;
    // multiplied by that scale it covers the full 40 by 40.
    groundBox.setSize({ground.GetComponent<engine::SpriteRenderer>()->sprite->bounds().size().x,
                       ground.GetComponent<engine::SpriteRenderer>()->sprite->bounds().size().y});
    // As a trigger it notices what is over the board without holding it up, so items drift across
    // it and balls fly over it.
    groundBox.setIsTrigger(true);
    // There is no wall for the bottom edge: that is where items leave the board.
    auto& leftWall = Wall(world, "LeftWall");
    auto& rightWall = Wall(world, "RightWall");
    auto& topWall = Wall(world, "TopWall");

    // This canvas lives in the board's space and is seen by the game camera, while the HUD's
    // canvas below belongs to the screen.
    GameObject& worldCanvasObject = GameObject::Create("WorldCanvas", &world.transform());
    ui::RectTransform::Of(worldCanvasObject).setSizeDelta({10, 10});
    auto& worldCanvas = worldCanvasObject.AddComponent<ui::Canvas>();
    worldCanvas.setRenderMode(ui::RenderMode::WorldSpace);
    worldCanvas.worldCamera = camera;

    GameObject& canvasObject = GameObject::Create("Canvas", &root.transform());
    // The result is not needed; the call gives the object its RectTransform before the canvas is
    // added.
    ui::RectTransform::Of(canvasObject);
    canvasObject.AddComponent<ui::Canvas>().setSortingOrder(500);
    manager.mainCanvas = canvasObject.GetComponent<ui::Canvas>();
    GameObject& hud = ui::FillChild(canvasObject, "Hud");

    GameObject& controllerObject = GameObject::Create("Controller", &root.transform());
    // The four sources are assigned to no field here; they can be reached only as components of
    // the controller's object.
    for (int i = 0; i < 4; ++i) controllerObject.AddComponent<engine::AudioSource>();
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<DoduvavereController>();
    // The items, balls and explosions find their controller among their ancestors.
    GameObject& items = GameObject::Create("Items", &controllerObject.transform());
    // The controller's object is not under Board, so without this the items would appear far from
    // the camera and the walls.
    items.transform().setPosition(worldOrigin);
    controller.groundCollider = groundBox;
    controller.leftWall = leftWall;
    controller.rightWall = rightWall;
    controller.topWall = topWall;
    controller.itemsContainer = items.transform();
    controller.worldCanvas = worldCanvas;
    // The start areas that follow all lie inside this target: the top one, for example, ends at
    // 0.83, just under its upper edge at 0.84, and the left and right ones mirror each other.
    controller.groundTargetPosition = Area(hud, "GroundTarget", {0.04f, 0.3f}, {0.96f, 0.84f});
    controller.topStartArea = Area(hud, "TopStart", {0.1f, 0.78f}, {0.9f, 0.83f});
    controller.leftStartArea = Area(hud, "LeftStart", {0.05f, 0.5f}, {0.12f, 0.83f});
    controller.rightStartArea = Area(hud, "RightStart", {0.88f, 0.5f}, {0.95f, 0.83f});
    controller.centerStartArea = Area(hud, "CenterStart", {0.1f, 0.62f}, {0.9f, 0.8f});
    controller.tutorialStationaryStart = Area(hud, "TutorialStationaryStart", {0.1f, 0.6f}, {0.9f, 0.68f});
    controller.tutorialMovingStart = Area(hud, "TutorialMovingStart", {0.2f, 0.74f}, {0.8f, 0.8f});
    controller.snailPrefab = snailTemplate;
    controller.megaSnailPrefab = megaSnailTemplate;
    controller.fishPrefab = fishTemplate;
    controller.applePrefab = appleTemplate;
    controller.cookiePrefab = cookieTemplate;
    controller.pointyBallPrefab = pointyBallTemplate;
    controller.coinPrefab = coinTemplate;
    controller.laserSourcePrefab = laserSourceTemplate;
    controller.laserPrefab = laserTemplate;
    controller.explosionPrefab = explosionTemplate;
    controller.ballPrefabs = {ballTemplate};
    controller.deathSounds = {CareItems::Sound("minigames/doduvavere_lost")};
    controller.newRecordAudio = CareItems::Sound("minigames/doduvavere_record");
    controller.endGameAudio = CareItems::Sound("minigames/countdown_go");
    controller.gameWarningAudio = CareItems::Sound("minigames/doduvavere_warning");
    controller.scoreText = HudLabel(hud, "Score", {0.03f, 0.92f}, {0.5f, 0.98f}, ui::TextAnchor::MiddleLeft);
    controller.recordText = HudLabel(hud, "Record", {0.1f, 0.86f}, {0.6f, 0.92f}, ui::TextAnchor::MiddleLeft);
    controller.timeRemainingText =
        HudLabel(hud, "Time", {0.5f, 0.92f}, {0.97f, 0.98f}, ui::TextAnchor::MiddleRight);
    controller.coinsText = HudLabel(hud, "Coins", {0.6f, 0.86f}, {0.97f, 0.92f}, ui::TextAnchor::MiddleRight);
    controller.playgroundOverlayText =
        HudLabel(hud, "Overlay", {0.1f, 0.1f}, {0.9f, 0.26f}, ui::TextAnchor::MiddleCenter);
    // The label ends at 0.26, just under the ground target's lower edge at 0.3, so the hint stands
    // where the drag is to begin.
    controller.playgroundOverlayText.get()->setText("Drag up from here");
    GameObject& markers = ui::Child(hud, "LifeMarkers", {0.3f, 0.25f}, {0.7f, 0.29f});
    auto& row = ui::AddHorizontalStack(markers, {.spacing = 6, .alignment = ui::TextAnchor::MiddleCenter});
    // The row leaves widths to the markers, which start at zero in BuildLifeMarker; a row that set
    // them would override that.
    row.childControlWidth = false;
    row.childForceExpandWidth = false;
    controller.lifeMarkerContainer = ui::RectTransform::Of(markers);
    controller.lifeMarkerPrefab = lifeMarkerTemplate;
    // Tested on each use, as in the home screen, so the menu can call back harmlessly once the
    // controller is gone.
    engine::Ref<DoduvavereController> pausing(controller);
    // The menu's corner ends at 0.08 across, just short of the record label, which begins at 0.1
    // in the same row.
    controller.menu = MiniGame::SceneParts::BuildRoundMenu(
        hud, {0, 0.86f}, {0.08f, 0.92f}, 0.2f,
        [pausing] {
            if (DoduvavereController* c = pausing.get()) c->TogglePause();
        },
        manager,
        {controller.recordText.get() ? &ui::RectTransform::Of(controller.recordText.get()->gameObject())
                                     : nullptr});

    GameObject& countdownObject = ui::FillChild(hud, "Countdown");
    auto& countdown = countdownObject.AddComponent<MiniGame::MiniGameCountdown>();
    GameObject& backdrop = ui::Child(countdownObject, "Backdrop", {0.3f, 0.42f}, {0.7f, 0.58f});
    countdown.background = AddImage(backdrop, nullptr, Color(0, 0, 0, 0.4f));
    countdown.text =
        ui::AddLabel(ui::FillChild(countdownObject, "Number"), "", {.size = 120, .color = Color::white()});
    countdown.countdownStartAudio = CareItems::Sound("minigames/countdown");
    countdown.countdownGoAudio = CareItems::Sound("minigames/countdown_go");
    // Hidden from the start; the controller gets the reference below.
    countdownObject.SetActive(false);
    controller.countdown = countdown;

    // Made after the HUD on the same canvas, so the home screen and the tutorial are drawn over
    // the labels and areas.
    GameObject& contents = ui::FillChild(canvasObject, "Contents");
    manager.contents = ui::RectTransform::Of(contents);
    // The game's name has to be set on the manager by now, because the home screen copies it into
    // its title while it is built.
    BuildHomeScreen(contents, manager);
    BuildTutorial(contents, controller);
    // The controller is switched on first but stays inactive under the inactive root. The last
    // call then wakes the whole tree at once, with all references filled in.
    controllerObject.SetActive(true);
    root.SetActive(true);
}

}  // namespace

// The id is the one the manager carries as miniGameId, and sceneName has to match the name that
// RegisterScene gives the scene, or the entry would lead nowhere.
MiniGame::MiniGameEntry ListEntry() {
    return MiniGame::WithSettingsClass<DoduvavereController::DoduvavereSettings>({.id = gameId,
                                                                                  .name = "Doduvavere",
                                                                                  .sceneName = "Doduvavere",
                                                                                  .title = "Doduvavere",
                                                                                  .portrait = true});
}

// The scene comes first, so the game is not listed before there is a scene to open.
void Register() {
    RegisterScene();
    MiniGame::MiniGameList::Add(ListEntry());
}

// Kept apart from Register so that the scene and its templates can be set up without listing the
// game. What is handed over are build functions, each of which fills in the root object it is
// given.
void RegisterScene() {
    engine::Templates::Register(snailTemplate, BuildSnail);
    engine::Templates::Register(megaSnailTemplate, BuildMegaSnail);
    engine::Templates::Register(fishTemplate, BuildFish);
    engine::Templates::Register(appleTemplate, BuildApple);
    engine::Templates::Register(cookieTemplate, BuildCookie);
    engine::Templates::Register(pointyBallTemplate, BuildPointyBall);
    engine::Templates::Register(coinTemplate, BuildCoin);
    engine::Templates::Register(laserSourceTemplate, BuildLaserSource);
    engine::Templates::Register(laserTemplate, BuildLaser);
    engine::Templates::Register(explosionTemplate, BuildExplosion);
    engine::Templates::Register(ballTemplate, BuildBall);
    engine::Templates::Register(endScreenTemplate, BuildEndScreen);
    engine::Templates::Register(waitPanelTemplate, BuildWaitPanel);
    engine::Templates::Register(lifeMarkerTemplate, BuildLifeMarker);
    engine::SceneManager::Register("Doduvavere", BuildScene);
}

}  // namespace DoduvavereGame
