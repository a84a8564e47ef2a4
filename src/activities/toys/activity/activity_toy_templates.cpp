/*
 * Assembles the piano, the whack-a-mole board and its moles in code and makes them available by
 * template name. Register hands one builder for each of the three to engine::Templates and adds
 * the two playing behaviours to the catalogue. The board's builder instantiates the mole template
 * once per hole, so that template must be registered before a board is built. Each builder creates
 * sprites, colliders and sounds, then stores references to them in the item or mole component.
 * Where a picture is missing, a plain square stands in.
 */
#include "activities/toys/activity/activity_toy_templates.h"

#include <cstdio>
#include <memory>
#include <string>

#include "activities/toys/activity/piano/piano_behavior.h"
#include "activities/toys/activity/piano/piano_item.h"
#include "activities/toys/activity/whackamole/whack_a_mole_behavior.h"
#include "activities/toys/activity/whackamole/whack_a_mole_item.h"
#include "activities/toys/activity/whackamole/whack_a_mole_mole.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/care/care_template_parts.h"

namespace ActivityToyTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Sprite> ArtOrSquare(std::string_view name) {
    auto art = CareItems::Art(name);
    return art ? art : CareItems::PlainSquare();
}

// ---- The piano's values, in one place

constexpr float pianoWidth = 64, pianoHeight = 34;
constexpr Vector2 keyAreaSize{60, 11};
// This gives -17 + 2 + 5.5 = -9.5, so the key area reaches from -15 to -4, two units above the
// cabinet's lower edge. Its width of 60 leaves two units free on either side of the 64-unit
// cabinet.
constexpr float keyAreaY = -pianoHeight / 2 + 2 + keyAreaSize.y / 2;

void BuildPiano(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 20, 10);
    // A kinematic body is not moved by forces or contacts, so amoebas that bump into the piano
    // cannot shift it.
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    CareItems::ContainerBox(root, Vector2(pianoWidth, pianoHeight));
    // The amoebas crawl up to the keys and push them with their heads: the piano pushes nobody.
    auto& cabinet = child.AddComponent<engine::BoxCollider2D>();
    cabinet.setSize(Vector2(pianoWidth, pianoHeight));
    cabinet.setIsTrigger(true);
    auto& look = CareItems::SpriteOn(child, "items/piano_body", pianoWidth, "Body");
    // The scale stretches the picture, or the square that replaces it, to the cabinet's full 64 by
    // 34, matching the collider.
    look.transform().setLocalScale(Vector3(pianoWidth, pianoHeight, 1));
    look.transform().setLocalPosition(Vector3(0, 0, 0.01f));
    if (!look.sprite) {
        look.sprite = CareItems::PlainSquare();
        look.color = Color(0.45f, 0.25f, 0.15f, 1);
    }

    auto& piano = child.AddComponent<PianoItem>();
    piano.rb = &body;
    piano.firstKey = PianoItem::Keys::C;
    // Fifteen white keys from C have ten black ones between them, which makes the 25 sounds loaded
    // below. The two constants have to change together.
    piano.numberOfWhiteKeys = pianoWhiteKeys;
    for (int key = 0; key < pianoKeyCount; ++key) {
        char name[32];
        std::snprintf(name, sizeof name, "items/piano_key_%02d", key);
        // Key 0 loads items/piano_key_00 and key 24 loads items/piano_key_24. The result is added
        // without a check, so a sound's position in the list stays equal to its key number even if
        // one is missing.
        piano.audio.push_back(CareItems::Sound(name));
    }

    auto& area = engine::GameObject::Create("Keys", &child.transform());
    area.transform().setLocalPosition(Vector3(0, keyAreaY, 0));
    auto& areaBox = area.AddComponent<engine::BoxCollider2D>();
    areaBox.setSize(keyAreaSize);
    areaBox.setIsTrigger(true);
    // Switched off, the box takes no part in contacts; it only marks out the keys' rectangle for
    // the piano component.
    areaBox.setEnabled(false);
    piano.keyArea = &areaBox;

    // A pattern for one key, kept inactive so that it is not drawn itself. Its sorting order of 1
    // puts it above the cabinet picture.
    auto& key = engine::GameObject::Create("KeyTemplate", &child.transform());
    auto& keyLook = key.AddComponent<engine::SpriteRenderer>();
    keyLook.sprite = ArtOrSquare("items/piano_key");
    keyLook.sortingOrder = 1;
    key.SetActive(false);
    piano.keyTemplate = &key;
}

// ---- The whack-a-mole board's values, in one place

constexpr float boardSize = 50;   // the square board
constexpr float moleRadius = 4;   // a hole and the mole in it
constexpr float stripBottom = 8;  // the score strip over the top of the board
// The canvas is 50 * 10 = 500 pixels on a side and is scaled by 1/10 back to 50 board units, so a
// font size of 64 comes to 6.4 units.
constexpr float canvasPixelsPerUnit = 10;
const Color grass(0.35f, 0.62f, 0.30f, 1), stripColour(0.30f, 0.18f, 0.10f, 1),
    sliderColour(1.0f, 0.8f, 0.2f, 1);

// The groups: each plays from one side; their holes, in board units.
struct GroupLayout {
    // The direction points from the middle of the board to the side where the group's holes lie:
    // left, right or bottom. The top has no group because the score strip is there.
    Vector2 direction;
    Vector2 holes[2];
};
constexpr GroupLayout groupLayouts[] = {
    {{-1, 0}, {{-17, 0}, {-17, -12}}},
    {{1, 0}, {{17, 0}, {17, -12}}},
    {{0, -1}, {{-6, -19}, {6, -19}}},
};

// The parts are stacked by both z and sorting order: hole, then lid, then mole in front. A part
// added here needs a place in both sequences. The trigger circle has the mole's radius, so it
// covers the mole and not the wider rim of the hole.
void BuildMole(engine::GameObject& root) {
    auto& circle = root.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(moleRadius);
    circle.setIsTrigger(true);
    auto& audio = root.AddComponent<engine::AudioSource>();
    audio.setPlayOnAwake(false);
    // The hole is 9 wide against the mole's 8, which leaves a rim of half a unit around it.
    auto& hole = CareItems::SpriteOn(root, "items/whackamole_hole", 2 * moleRadius + 1, "Hole");
    if (!hole.sprite) {
        hole.sprite = CareItems::PlainSquare();
        hole.color = Color(0.28f, 0.18f, 0.10f, 1);
    }
    hole.transform().setLocalPosition(Vector3(0, 0, -0.001f));
    hole.sortingOrder = 1;
    // The lid turns about the hole's upper edge: shut it covers the hole, open it lies above it.
    auto& hinge = engine::GameObject::Create("Lid", &root.transform());
    hinge.transform().setLocalPosition(Vector3(0, moleRadius, -0.002f));
    auto& lidLook = CareItems::SpriteOn(hinge, "items/whackamole_lid", 2 * moleRadius, "LidLook");
    if (!lidLook.sprite) {
        lidLook.sprite = CareItems::PlainSquare();
        lidLook.color = Color(0.55f, 0.55f, 0.58f, 1);
    }
    // The hinge sits at y = 4 and the picture 4 below it, so the shut lid is centred on the hole
    // at 0. Turned over the hinge, its centre comes to 8. Moving the hinge without this offset
    // would leave the hole uncovered.
    lidLook.transform().setLocalPosition(Vector3(0, -moleRadius, 0));
    lidLook.sortingOrder = 2;
    auto& moleLook = CareItems::SpriteOn(root, "items/whackamole_mole", 2 * moleRadius, "MoleLook");
    if (!moleLook.sprite) {
        moleLook.sprite = CareItems::PlainSquare();
        moleLook.color = Color(0.55f, 0.38f, 0.25f, 1);
    }
    moleLook.transform().setLocalPosition(Vector3(0, 0, -0.003f));
    moleLook.sortingOrder = 3;
    auto& mole = root.AddComponent<WhackAMoleMole>();
    mole.moleSprite = &moleLook;
    mole.lid = &hinge.transform();
    // A missing sound is left out, so hitClips holds no empty entry; with no sound at all the list
    // is empty.
    if (auto hit = CareItems::Sound("items/whackamole_hit")) mole.hitClips.push_back(hit);
}

// Takes the corners in board units measured from the board's centre and turns them into fractions
// of the canvas. For the score, x from -8 to 8 becomes 0.34 to 0.66, and y from 15 to 23 becomes
// 0.8 to 0.96. Corners beyond 25 either way would fall outside the board.
engine::ui::Text& BoardLabel(engine::GameObject& canvas, const char* name, Vector2 lo, Vector2 hi, int size) {
    const Vector2 toFrac(1.0f / boardSize, 1.0f / boardSize), half(0.5f, 0.5f);
    auto& object = engine::ui::Child(canvas, name, lo * toFrac + half, hi * toFrac + half);
    return engine::ui::AddLabel(object, "", {.size = size, .color = Color::white()});
}

// Two boxes of the same size do different work: a trigger on the item itself takes touches, and a
// solid one on a child forms the obstacle. Keeping the solid box on its own object lets its layer
// change without affecting the touch area.
void BuildWhackAMole(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 20, 10);
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    CareItems::ContainerBox(root, Vector2(boardSize, boardSize));
    // The touches land on the whole board.
    auto& touchArea = child.AddComponent<engine::BoxCollider2D>();
    touchArea.setSize(Vector2(boardSize, boardSize));
    touchArea.setIsTrigger(true);
    // The board's solid body on a child of its own, whose layer lets the playing amoebas through.
    auto& solid = engine::GameObject::Create("Board", &child.transform());
    solid.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& boardBox = solid.AddComponent<engine::BoxCollider2D>();
    boardBox.setSize(Vector2(boardSize, boardSize));

    auto& look = CareItems::SpriteOn(child, "items/whackamole_grass", boardSize, "Grass");
    if (!look.sprite) look.sprite = CareItems::PlainSquare();
    // The tint applies to the loaded picture as well as to the square, unlike the piano and the
    // moles, where a colour is set only for the square.
    look.color = grass;
    look.transform().setLocalPosition(Vector3(0, 0, 0.01f));
    auto& stripObject = engine::GameObject::Create("Strip", &child.transform());
    auto& strip = stripObject.AddComponent<engine::SpriteRenderer>();
    strip.sprite = CareItems::PlainSquare();
    strip.color = stripColour;
    strip.sortingOrder = 1;
    // The height is 25 - 2 - 8 = 15, so the strip runs from y = 8 to 23 with its centre at 15.5.
    // The score, record, result and time bar below all have positions within that range, so
    // changing stripBottom means moving them too.
    const float stripHeight = boardSize / 2 - 2 - stripBottom;
    strip.transform().setLocalScale(Vector3(boardSize - 4, stripHeight, 1));
    strip.transform().setLocalPosition(Vector3(0, stripBottom + stripHeight / 2, 0.005f));

    // Music and effects have a source each, so the looping clip can go on while a count or another
    // effect sounds. Neither plays on awake, which keeps a newly placed board silent.
    auto& music = child.AddComponent<engine::AudioSource>();
    music.setPlayOnAwake(false);
    music.setLoop(true);
    music.setVolume(0.6f);
    music.setClip(CareItems::Sound("items/whackamole_music"));
    auto& effects = solid.AddComponent<engine::AudioSource>();
    effects.setPlayOnAwake(false);

    auto& board = child.AddComponent<WhackAMoleItem>();
    board.rb = &body;
    board.boardCollider = &boardBox;
    board.musicAudioSource = &music;
    board.effectsAudioSource = &effects;
    board.countdownStartAudio = CareItems::Sound("items/whackamole_count");
    board.countdownGoAudio = CareItems::Sound("items/whackamole_go");
    for (const GroupLayout& layout : groupLayouts) {
        WhackAMoleItem::MoleGroup group;
        group.amoebaDirection = layout.direction;
        for (const Vector2& at : layout.holes) {
            engine::GameObject* mole =
                engine::Templates::Instantiate(WhackAMoleMoleTemplate, &child.transform());
            // A mole that could not be made is skipped, so a group may hold fewer than two. The
            // group itself is still added, which keeps the groups in the same order and number as
            // groupLayouts.
            if (!mole) continue;
            mole->transform().setLocalPosition(Vector3(at, -0.01f));
            group.moles.emplace_back(mole->GetComponent<WhackAMoleMole>());
        }
        board.moleGroups.push_back(std::move(group));
    }

    // The score strip: the score in the middle, the record on the right, the praise below, the
    // time left along its bottom; "Game Over" over the board between games.
    auto& canvas = engine::GameObject::Create("Canvas", &child.transform());
    canvas.AddComponent<engine::ui::Canvas>().setRenderMode(engine::ui::RenderMode::WorldSpace);
    engine::ui::RectTransform::Of(canvas).setSizeDelta(Vector2(boardSize, boardSize) * canvasPixelsPerUnit);
    // The z values fall from back to front: grass at 0.01, strip at 0.005, moles at -0.01 and the
    // canvas at -0.05, so the texts lie over everything else.
    canvas.transform().setLocalPosition(Vector3(0, 0, -0.05f));
    canvas.transform().setLocalScale(Vector3(1 / canvasPixelsPerUnit, 1 / canvasPixelsPerUnit, 1));
    board.scoreText = &BoardLabel(canvas, "Score", {-8, 15}, {8, 23}, 64);
    board.recordTitle = &BoardLabel(canvas, "RecordTitle", {10, 19}, {23, 23}, 24);
    board.recordText = &BoardLabel(canvas, "Record", {10, 14}, {23, 19}, 36);
    board.resultText = &BoardLabel(canvas, "Result", {-22, 10}, {22, 14.5f}, 30);
    board.resultText.get()->gameObject().AddComponent<TextGlyphPreloader>().setDelayPreload(true);
    board.recordTitle.get()->gameObject().AddComponent<TextGlyphPreloader>().setDelayPreload(true);
    board.gameOverText = &BoardLabel(canvas, "GameOver", {-20, -4}, {20, 4}, 56);
    // This text is fixed here; the other labels start empty and are handed to the board component
    // to fill.
    board.gameOverText.get()->setText("Game Over");
    {
        const Vector2 toFrac(1.0f / boardSize, 1.0f / boardSize), half(0.5f, 0.5f);
        // The same conversion as in BoardLabel: y from 8.5 to 9.8 becomes 0.67 to 0.696, a thin
        // bar between the strip's lower edge and the result text, which starts at 10.
        auto& sliderObject = engine::ui::Child(canvas, "TimeSlider", Vector2(-22, 8.5f) * toFrac + half,
                                               Vector2(22, 9.8f) * toFrac + half);
        auto& track = sliderObject.AddComponent<engine::ui::Image>();
        track.setColor(Color(0, 0, 0, 0.4f));
        // Neither the track nor the fill is a raycast target, so the bar does not catch touches
        // meant for the board beneath it.
        track.raycastTarget = false;
        auto& fillArea = engine::ui::FillChild(sliderObject, "Fill Area");
        auto& fillObject = engine::ui::FillChild(fillArea, "Fill");
        auto& fill = fillObject.AddComponent<engine::ui::Image>();
        fill.setColor(sliderColour);
        fill.raycastTarget = false;
        auto& slider = sliderObject.AddComponent<engine::ui::Slider>();
        slider.fillRect = &engine::ui::RectTransform::Of(fillObject);
        // The bar only displays the time left: players cannot drag it, and its starting value is
        // set without notifying listeners.
        slider.setInteractable(false);
        slider.SetValueWithoutNotify(1.0f);
        board.timeSlider = &slider;
    }
}

}  // namespace

// The checks keep a template that is already registered under the same identifier, so calling this
// again does not replace a builder. The identifiers are copied into strings because the constants
// are string views.
void Register() {
    if (!engine::Templates::Has(std::string(WhackAMoleMoleTemplate)))
        engine::Templates::Register(std::string(WhackAMoleMoleTemplate), BuildMole);
    if (!engine::Templates::Has(std::string(WhackAMoleTemplate)))
        engine::Templates::Register(std::string(WhackAMoleTemplate), BuildWhackAMole);
    BehaviorCatalogue::Add<WhackAMoleBehavior>(210, "Whack-A-Mole",
                                               {BehaviorManager::BehaviorTypes::playing});
    if (!engine::Templates::Has(std::string(PianoTemplate)))
        engine::Templates::Register(std::string(PianoTemplate), BuildPiano);
    BehaviorCatalogue::Add<PianoBehavior>(90, "Piano", {BehaviorManager::BehaviorTypes::playing});
    // How the toy stimulates the amoebas near it.
    AmoebaExposureInfo::Register(
        "item_piano",
        ItemExposureInfo::Toy(ItemExposureInfo::threeToFourDays, Range::FloatRange(1.5f, 2.5f),
                              Range::FloatRange(0.75f, 1.25f), {{"int", 1}, {"cur", 0.5f}, {"cre", 1}}));
}

}  // namespace ActivityToyTemplates
