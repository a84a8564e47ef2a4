#pragma once
// The bonus pachinko board: a field of pins above a row of slots, one ball, and one prize per
// slot from the backend's prize table. The table's entries are mirrored across the board (walked
// forwards and backwards), so a table of k entries fills 2k - 1 slots symmetrically. The board
// reads touches only while the ball waits at the top; when the ball has landed it lights the
// winning slot with fireworks.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/bonus/bonus_pachinko_ball.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

class BonusPachinko : public engine::Component {
public:
    // One prize of the table: its coins and the slot's colour.
    class SlotInfo {
    public:
        SlotInfo() = default;
        // Reads one entry of "slots"; an entry without "coins" or "color", or whose colour does
        // not read, stays invalid (and is logged).
        explicit SlotInfo(const nlohmann::json& entry);
        int32_t coins() const { return coins_; }
        const engine::Color& color() const { return color_; }
        bool isValid() const { return isValid_; }

    private:
        int32_t coins_ = 0;
        engine::Color color_{1, 1, 1, 1};
        bool isValid_ = false;
    };

    engine::Ref<engine::BoxCollider2D> fullBoard;
    engine::Ref<BonusPachinkoBall> ball;
    std::vector<engine::Ref<engine::SpriteRenderer>> gutters;
    bool hasTerminalGutterWalls = true;
    // The templates of a slot's label (made under `slotCanvas`) and background (made on the board).
    engine::Ref<engine::ui::Text> slotTextPrefab;
    engine::Ref<engine::SpriteRenderer> slotBackgroundPrefab;
    engine::Ref<engine::ui::Canvas> slotCanvas;
    engine::Ref<engine::ParticleSystem> fireworksSystem;
    // Made on the board's first waking when the template leaves `fireworksSystem` empty: a
    // particle system draws its seed when it is made, and the screen templates are all made at
    // start-up, where a draw would move every later random choice of the game.
    engine::Ref<engine::GameObject> fireworksObject;
    std::function<engine::ParticleSystem&(engine::GameObject&)> makeFireworks;
    std::shared_ptr<engine::AudioClip> fireworksAudio;
    bool playSoundTrackOnStart = false;
    engine::Ref<engine::Camera> fireworksCamera;
    // The camera that shows the board; screen points are read through it.
    engine::Ref<engine::Camera> boardCamera;
    std::vector<SlotInfo> slotInfo;
    engine::Ref<engine::AudioSource> audioSource;
    float finalAnimationElapsed = 0.0f;
    std::vector<engine::Ref<engine::ui::Text>> slotLabels;
    std::vector<engine::Ref<engine::SpriteRenderer>> slotRenderers;

    int NumSlots() const;
    bool IsFinished() const;
    bool HasReleased() const;
    int CoinsWon() const { return GetCoinsInSlot(ball ? ball->Slot() : -1); }

    // Builds the prizes, labels and backgrounds from the bonus settings object; false (logged)
    // when the table is missing or bad, and the board stays unusable.
    bool SetupSlots(const nlohmann::json* settings);
    // 0 coins (logged) for an index that names no prize.
    int GetCoinsInSlot(int slot) const;
    engine::Color GetColorForSlot(int slot) const;
    // In the board's local space.
    engine::Vector3 GetSlotCenter(int slot) const;
    engine::Bounds2D GetBoardBounds() const;
    // Releases the ball when the screen point lies on the board; true when it did.
    bool ReleaseIfTouched(engine::Vector2 screenPosition);
    void StartFireworks();

    // The prize-table entry of each slot from left to right: forwards and backwards through the
    // entries, reflecting at each end without repeating it. None (with `error`) when the walk
    // leaves the list, as one entry on a board of more slots does.
    static std::optional<std::vector<int>> SlotEntryIndices(int entries, int slots, std::string& error);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SortGutters();
    void LayOutSlots();
    float GutterX(int index) const;
    engine::Vector3 GutterLocal(int index) const;
    void ClearSlotObjects();
    // Releases for the first press of this frame that is not on a control of the interface.
    bool ReadTouches();
};
