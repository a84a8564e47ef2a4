#pragma once
// The board's animals: a fish that swims about the board between its points while the round plays,
// and a snail that crawls towards a point below the board, so that it leaves across the lower edge
// unless a ball gets it first. Both are the aquarium's own fish and snail on a game item.

#include <memory>
#include <vector>

#include "activities/minigames/doduvavere/doduvavere_game_item.h"
#include "activities/toys/aquarium/aquarium/fish_aquarium_item.h"
#include "activities/toys/aquarium/aquarium/pet_fish.h"
#include "activities/toys/aquarium/snail/snail_item.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

namespace DoduvavereGame {

class DoduvavereFishItem : public DoduvavereGameItem {
public:
    std::vector<std::shared_ptr<engine::Sprite>> fishSkins;
    std::vector<engine::Color> bodyColors{{1, 0, 0, 1}, {0, 0.75f, 0, 1}, {0.4f, 0.4f, 1, 1},
                                          {1, 1, 0, 1}, {1, 0, 1, 1},     {0, 1, 1, 1}};
    std::vector<engine::Color> pupilColors{{0, 0.67f, 0, 1}, {0, 0.24f, 0.89f, 1}, {0.43f, 0.27f, 0.15f, 1}};
    engine::Ref<PetFish> petFish;

    DoduvavereFishItem() = default;
    DoduvavereFishItem(const DoduvavereFishItem&) = default;

    void Regenerate() override;
    void Awake() override;
    void Update() override;
};

class DoduvavereSnailItem : public DoduvavereGameItem {
public:
    engine::Ref<SnailItem> snailItem;

    DoduvavereSnailItem() = default;
    DoduvavereSnailItem(const DoduvavereSnailItem&) = default;

    void Regenerate() override;
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace DoduvavereGame
