/*
 * Runs one round of the pachinko board, from laying out prizes to celebrating the landing. Awake
 * sorts the gutters and hands them to the ball, so prize setup and landing count slots in the same
 * left-to-right order; SetupSlots relies on that order and belongs after it. SetupSlots turns the
 * settings into one prize per slot and draws labels and backgrounds from them. Update then follows
 * the ball: presses are read until it is released, nothing happens while it falls, and the
 * fireworks start once it has a slot. The prize is looked up by that slot's index.
 */
#include "activities/minigames/bonus/bonus_pachinko.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <stdexcept>

#include "base/analytics/amoeba_analytics.h"
#include "base/ui/helpers/hex_color.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace {

// Invalid UTF-8 is replaced instead of making dump throw. This text is built for error logs, also
// inside a catch block, where a second exception would escape the constructor.
std::string JsonText(const nlohmann::json& entry) {
    return entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// ---- The prize of one slot

BonusPachinko::SlotInfo::SlotInfo(const nlohmann::json& entry) {
    // The keys are checked first because operator[] on a const json object must not be used with a
    // missing key.
    if (!entry.is_object() || !entry.contains("coins")) {
        engine::Log::Error("SlotInfo does not contain coins key: " + JsonText(entry));
        return;
    }
    if (!entry.contains("color")) {
        engine::Log::Error("SlotInfo does not contain color key: " + JsonText(entry));
        return;
    }
    try {
        const nlohmann::json& coins = entry["coins"];
        // A null "coins" counts as 0, while a value of another type makes get throw and ends in
        // the catch below. Reading 64 bits first lets the range checks see a value such as
        // 3000000000 before it is narrowed to 32 bits.
        const int64_t value = coins.is_null() ? 0 : coins.get<int64_t>();
        if (value < 0) throw std::invalid_argument("coins below 0");
        if (value > INT32_MAX) throw std::out_of_range("coins beyond 32 bits");
        const nlohmann::json& color = entry["color"];
        const std::string text = color.is_null() ? std::string() : color.get<std::string>();
        const std::optional<engine::Color> parsed = HexColor::HexToColor(text);
        if (!parsed) throw std::invalid_argument("\"" + text + "\" is not a hex colour");
        // Members are written only after both values have passed, so a failed entry keeps its
        // defaults: 0 coins, white, not valid.
        coins_ = static_cast<int32_t>(value);
        color_ = *parsed;
        isValid_ = true;
    } catch (const std::exception& e) {
        engine::Log::Error("SlotInfo contains invalid data: " + JsonText(entry) + ", e: " + e.what());
    }
}

// ---- The board

int BonusPachinko::NumSlots() const {
    // With walls at both ends, slots lie only between gutters, so 6 gutters make 5 slots. Without
    // them the space outside each end gutter is a slot too, and 6 gutters make 7. LandingSlot in
    // the ball uses the same rule; change both together.
    const int count = static_cast<int>(gutters.size());
    return hasTerminalGutterWalls ? count - 1 : count + 1;
}

bool BonusPachinko::IsFinished() const {
    const BonusPachinkoBall* b = ball.get();
    return b && b->HasSlot();
}

bool BonusPachinko::HasReleased() const {
    const BonusPachinkoBall* b = ball.get();
    return b && b->HasReleased();
}

// The order matters: the particle system must exist before its parents can be searched for a
// camera, and the gutters must be sorted before the ball receives them, since the ball takes the
// first gutter to its right as the landing mark.
void BonusPachinko::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!fireworksSystem && fireworksObject && makeFireworks)
        fireworksSystem = &makeFireworks(*fireworksObject);
    if (engine::ParticleSystem* fireworks = fireworksSystem.get(); fireworks && !fireworksCamera) {
        // Without an assigned camera, the nearest ancestor of the fireworks that carries one is
        // used.
        for (engine::Transform* at = fireworks->transform().parent(); at; at = at->parent())
            if (auto* camera = at->gameObject().GetComponent<engine::Camera>()) {
                fireworksCamera = camera;
                break;
            }
    }
    SortGutters();
    if (BonusPachinkoBall* b = ball.get()) {
        b->hasTerminalGutterWalls = hasTerminalGutterWalls;
        b->gutters = gutters;
    }
}

void BonusPachinko::Start() {
    // The fireworks camera stays off until StartFireworks switches it on.
    if (engine::Camera* camera = fireworksCamera.get()) camera->gameObject().SetActive(false);
    engine::AudioSource* source = audioSource.get();
    if (playSoundTrackOnStart && source && !source->isPlaying()) {
        source->setLoop(true);
        source->Play();
    }
}

// Orders the gutters by local x, which is comparable as long as they share a parent. An empty
// reference sorts as x = 0, and equal positions keep their given order.
void BonusPachinko::SortGutters() {
    std::stable_sort(
        gutters.begin(), gutters.end(),
        [](const engine::Ref<engine::SpriteRenderer>& a, const engine::Ref<engine::SpriteRenderer>& b) {
            const float ax = a ? a->transform().localPosition().x : 0.0f;
            const float bx = b ? b->transform().localPosition().x : 0.0f;
            return ax < bx;
        });
}

void BonusPachinko::Update() {
    BonusPachinkoBall* b = ball.get();
    if (!b) return;
    if (!b->HasReleased()) {
        ReadTouches();
        return;
    }
    if (!b->HasSlot()) return;
    const engine::ParticleSystem* fireworks = fireworksSystem.get();
    // The elapsed time makes this a single start: once a frame has added time to it, the fireworks
    // are not started again, even after they have finished playing. The isPlaying test covers
    // frames whose delta time is 0.
    if (finalAnimationElapsed <= 0.0f && !(fireworks && fireworks->isPlaying())) StartFireworks();
    finalAnimationElapsed += engine::Time::deltaTime();
}

bool BonusPachinko::ReadTouches() {
    // A press on a control of the interface (the skip button) is the control's, not the board's.
    auto onControl = [](engine::Vector2 point) {
        return engine::ui::EventSystem::current().IsPointerOverUI(point);
    };
    // While there are touches the mouse is not consulted, so a touch that is also reported as a
    // mouse press cannot be handled twice. Only touches that began this frame count, and the first
    // one that releases the ball ends the search.
    if (engine::Input::touchCount() > 0) {
        for (const engine::Touch& touch : engine::Input::touches())
            if (touch.phase == engine::TouchPhase::Began && !onControl(touch.position) &&
                ReleaseIfTouched(touch.position))
                return true;
        return false;
    }
    if (!engine::Input::GetMouseButtonDown(0)) return false;
    const engine::Vector2 point = engine::Input::mousePosition();
    return !onControl(point) && ReleaseIfTouched(point);
}

// Accepts a press only before the release and only with a camera and a board collider. The point
// is converted to world space and compared with the collider's bounds in x and y, edges included;
// depth plays no part.
bool BonusPachinko::ReleaseIfTouched(engine::Vector2 screenPosition) {
    BonusPachinkoBall* b = ball.get();
    if (!b || b->HasReleased()) return false;
    engine::Camera* camera = boardCamera ? boardCamera.get() : engine::Camera::main();
    if (!camera || !fullBoard) return false;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(screenPosition, 0.0f));
    const engine::Bounds2D bounds = GetBoardBounds();
    if (world.x < bounds.min.x || world.x > bounds.max.x || world.y < bounds.min.y || world.y > bounds.max.y)
        return false;
    b->ReleaseBall();
    // Starts the looping sound here unless Start, or something else, already has it playing.
    if (engine::AudioSource* source = audioSource.get(); source && !source->isPlaying()) {
        source->setLoop(true);
        source->Play();
    }
    const std::map<std::string, engine::AnalyticsValue> data{
        {"ParameterItemId", std::string("BonusPachinko")}};
    AmoebaAnalytics::CustomEvent("BonusStartPress", &data);
    return true;
}

engine::Bounds2D BonusPachinko::GetBoardBounds() const {
    const engine::BoxCollider2D* board = fullBoard.get();
    return board ? board->bounds() : engine::Bounds2D{};
}

// Walks the entries with a step of 1 that flips whenever the next index would leave the list. With
// 3 entries and 5 slots it gives 0, 1, 2, 1, 0: at index 2 the next would be 3, so the step
// becomes -1. With 1 entry the flip leads to -1, so a second slot fails the range check.
std::optional<std::vector<int>> BonusPachinko::SlotEntryIndices(int entries, int slots, std::string& error) {
    std::vector<int> indices;
    int index = 0, step = 1;
    for (int s = 0; s < slots; ++s) {
        if (index < 0 || index >= entries) {
            error = "entry index " + std::to_string(index) + " is outside the table's " +
                    std::to_string(entries) + " entries";
            return std::nullopt;
        }
        indices.push_back(index);
        if (index + step >= entries || index + step < 0) step = -step;
        index += step;
    }
    return indices;
}

// Everything is checked before anything is drawn: the labels and backgrounds are rebuilt only when
// each slot has a valid prize. On failure the prize list is empty, and GetCoinsInSlot answers 0
// for any slot.
bool BonusPachinko::SetupSlots(const nlohmann::json* settings) {
    // A table that fails leaves no prizes behind, not even an earlier table's.
    slotInfo.clear();
    if (!settings || !settings->is_object()) {
        engine::Log::Error("No Pachinko settings available");
        return false;
    }
    if (!settings->contains("slots")) {
        engine::Log::Error("Pachinko settings do not contain slots data");
        return false;
    }
    const nlohmann::json& slots = (*settings)["slots"];
    if (!slots.is_array() || slots.empty()) {
        engine::Log::Error("Pachinko settings has 0 slots");
        return false;
    }
    std::string error;
    // The number of slots comes from the gutters, not from the table. Three entries on a board of
    // 5 slots are mirrored, while entries beyond the slot count are never reached.
    const std::optional<std::vector<int>> walk =
        SlotEntryIndices(static_cast<int>(slots.size()), NumSlots(), error);
    if (!walk) {
        engine::Log::Error("Error setting up pachinko slots: " + error);
        return false;
    }
    for (int index : *walk) {
        SlotInfo info(slots[size_t(index)]);
        if (!info.isValid()) {
            // One bad entry rejects the whole table, so prizes already read from earlier entries
            // are dropped as well.
            slotInfo.clear();
            return false;
        }
        slotInfo.push_back(info);
    }
    LayOutSlots();
    return true;
}

// CoinsWon passes -1 when there is no ball, which takes the logged path and yields 0.
int BonusPachinko::GetCoinsInSlot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slotInfo.size())) {
        engine::Log::Error("No pachinko prize for slot " + std::to_string(slot) + " of " +
                           std::to_string(slotInfo.size()));
        return 0;
    }
    return slotInfo[size_t(slot)].coins();
}

// An index without a prize gives white, without a log entry.
engine::Color BonusPachinko::GetColorForSlot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slotInfo.size())) return engine::Color(1, 1, 1, 1);
    return slotInfo[size_t(slot)].color();
}

// World x, used for measuring widths; GutterLocal gives the local position for placing things.
// Neither checks the index, so callers must keep it within the gutter list.
float BonusPachinko::GutterX(int index) const {
    const engine::SpriteRenderer* gutter = gutters[size_t(index)].get();
    return gutter ? gutter->transform().position().x : 0.0f;
}

engine::Vector3 BonusPachinko::GutterLocal(int index) const {
    const engine::SpriteRenderer* gutter = gutters[size_t(index)].get();
    return gutter ? gutter->transform().localPosition() : engine::Vector3(0.0f);
}

// With end walls, slot i lies midway between gutters i and i + 1, and an index out of range is
// clamped to the nearest slot. Without them, slot i lies between gutters i - 1 and i, and the two
// outer slots are extrapolated. Fewer than two gutters give the origin.
engine::Vector3 BonusPachinko::GetSlotCenter(int slot) const {
    const int count = static_cast<int>(gutters.size());
    if (count < 2) return engine::Vector3(0.0f);
    engine::Vector3 centre(0.0f);
    if (hasTerminalGutterWalls) {
        const int left = std::clamp(slot, 0, count - 2);
        centre = (GutterLocal(left) + GutterLocal(left + 1)) * 0.5f;
    } else if (slot <= 0) {
        const engine::Vector3 a = GutterLocal(0), b = GutterLocal(1);
        // The outer slot is taken to be as wide as its neighbour. With gutters at x = 0 and 1, the
        // midpoint 0.5 moves left by 1 to -0.5; on the right, gutters at 1 and 2 give 2.5.
        centre = (a + b) * 0.5f - engine::Vector3(b.x - a.x, 0, 0);
    } else if (slot >= count) {
        const engine::Vector3 a = GutterLocal(count - 2), b = GutterLocal(count - 1);
        centre = (a + b) * 0.5f + engine::Vector3(b.x - a.x, 0, 0);
    } else {
        centre = (GutterLocal(slot - 1) + GutterLocal(slot)) * 0.5f;
    }
    // Gutters may sit under a parent of their own: shift into the board's space.
    if (const engine::SpriteRenderer* gutter = gutters[1].get())
        if (const engine::Transform* parent = gutter->transform().parent();
            parent && parent != &transform()) {
            centre.x += parent->localPosition().x;
            centre.y += parent->localPosition().y;
        }
    return centre;
}

// Destroys the objects made by an earlier layout, so that a repeated SetupSlots does not stack a
// second set on top. References that are already empty are skipped.
void BonusPachinko::ClearSlotObjects() {
    for (auto& label : slotLabels)
        if (engine::ui::Text* text = label.get()) engine::Destroy(text->gameObject());
    for (auto& background : slotRenderers)
        if (engine::SpriteRenderer* sprite = background.get()) engine::Destroy(sprite->gameObject());
    slotLabels.clear();
    slotRenderers.clear();
}

void BonusPachinko::LayOutSlots() {
    ClearSlotObjects();
    // Gutters 1 and 2 are the measure for all slots, so the gutters are expected to be evenly
    // spaced. With fewer than three nothing is drawn, though the prizes remain usable.
    if (gutters.size() < 3 || !gutters[1] || !gutters[2]) return;
    const float gutterWidth = gutters[2]->bounds().size().x;
    // The free width between the two gutters: centres 1.0 apart with gutters 0.1 wide leave 0.9.
    const float w = GutterX(2) - GutterX(1) - gutterWidth;
    const float h = gutters[1]->bounds().size().y;
    const engine::BoxCollider2D* board = fullBoard.get();
    const engine::Transform* boardObject = board ? &board->transform() : &transform();
    const engine::Vector3 boardLocal = boardObject->localPosition();
    // Half the board's extent in its parent's space, later used to express positions as a fraction
    // of the board.
    const engine::Vector2 boardHalf =
        board ? board->size() * engine::Vector2(boardObject->localScale()) * 0.5f : engine::Vector2(1.0f);
    const float ballZ = ball ? ball->transform().localPosition().z : 0.0f;
    const engine::Vector3 boardScale = transform().lossyScale();
    engine::ui::Canvas* canvas = slotCanvas.get();
    const engine::Vector2 canvasHalf =
        canvas ? engine::ui::RectTransform::Of(canvas->gameObject()).rect().size() * 0.5f
               : engine::Vector2(1.0f);
    for (int slot = 0; slot < NumSlots(); ++slot) {
        const engine::Vector3 centre = GetSlotCenter(slot);
        if (const engine::SpriteRenderer* prefab = slotBackgroundPrefab.get()) {
            engine::GameObject& copy = engine::Instantiate(prefab->gameObject(), &transform());
            copy.SetActive(true);
            auto* background = copy.GetComponent<engine::SpriteRenderer>();
            background->color = GetColorForSlot(slot);
            // The depth is halfway between the ball and the board.
            copy.transform().setLocalPosition({centre.x, centre.y, (ballZ + boardLocal.z) * 0.5f});
            // The copy is measured at its template scale and then stretched to fit: drawn 2 wide
            // for a slot of 0.9, its x scale is multiplied by 0.45. A size of 0 keeps the scale
            // and avoids dividing by zero.
            const engine::Vector3 drawn = background->bounds().size();
            const engine::Vector3 scale = copy.transform().localScale();
            copy.transform().setLocalScale({drawn.x > 0 ? scale.x * w / drawn.x : scale.x,
                                            drawn.y > 0 ? scale.y * h / drawn.y : scale.y, scale.z});
            slotRenderers.emplace_back(background);
        }
        if (const engine::ui::Text* prefab = slotTextPrefab.get(); prefab && canvas) {
            engine::GameObject& copy = engine::Instantiate(prefab->gameObject(), &canvas->transform());
            copy.SetActive(true);
            auto* label = copy.GetComponent<engine::ui::Text>();
            label->setText(engine::StringFormat("{0:n0}", GetCoinsInSlot(slot)));
            auto& rect = engine::ui::RectTransform::Of(copy);
            const engine::Vector2 relative(centre.x - boardLocal.x, centre.y - boardLocal.y);
            // Maps the board onto the canvas by proportion: 2 units right of the centre on a half
            // width of 4, with a canvas half width of 100, becomes 50. The next line moves the
            // label left by a tenth of the slot's width.
            engine::Vector2 anchored = relative / boardHalf * canvasHalf;
            anchored.x -= 0.1f * w / boardScale.x / boardHalf.x * canvasHalf.x;
            rect.setAnchoredPosition(anchored);
            // The label lies along the slot: its width is the slot's height, in the canvas's units.
            rect.setSizeDelta({h / boardScale.y / boardHalf.y * canvasHalf.y,
                               w / boardScale.x / boardHalf.x * canvasHalf.x});
            slotLabels.emplace_back(label);
        }
    }
}

void BonusPachinko::StartFireworks() {
    engine::ParticleSystem* fireworks = fireworksSystem.get();
    BonusPachinkoBall* b = ball.get();
    if (!fireworks || !b) return;
    engine::Camera* seeing = boardCamera ? boardCamera.get() : engine::Camera::main();
    engine::Camera* drawing = fireworksCamera.get();
    // The camera is switched on before it is used for the conversion below. Without one of its
    // own, the fireworks are placed through the board's camera.
    if (drawing) drawing->gameObject().SetActive(true);
    if (!drawing) drawing = seeing;
    engine::Vector3 at = transform().TransformPoint(GetSlotCenter(b->Slot()));
    if (seeing && drawing) {
        // Going through the screen point makes the burst appear over the winning slot even when
        // the two cameras have different positions or sizes.
        const engine::Vector3 screen = seeing->WorldToScreenPoint(at);
        at = drawing->ScreenToWorldPoint(screen);
    }
    fireworks->transform().setPosition(at);
    fireworks->Play();
    if (engine::AudioSource* source = audioSource.get()) {
        // The fireworks sound takes over the source that played the looping soundtrack, so the
        // loop is turned off for it to play once.
        source->setClip(fireworksAudio);
        source->setLoop(false);
        source->Play();
    }
}
