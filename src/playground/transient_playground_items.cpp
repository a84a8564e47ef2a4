/*
 * Makes a coin object under the pool's own transform, points a container at the coin and records
 * that container in items.
 */
#include "playground/transient_playground_items.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"

PlaygroundItemContainer* TransientPlaygroundItems::NewCoinItem(engine::Vector3 worldPos, bool randomPosition,
                                                               bool /*addToEnclosure*/) {
    auto& go = engine::GameObject::Create("CoinItem", &transform());
    if (randomPosition) {
        const engine::Vector3 centre = transform().position();
        // Replaces the given worldPos: with the default half-size and a centre at (1, 2), x falls
        // between -7 and 9, y between -3 and 7, and z stays the centre's.
        worldPos = centre +
                   engine::Vector3(engine::Random::Range(-randomAreaHalfSize.x, randomAreaHalfSize.x),
                                   engine::Random::Range(-randomAreaHalfSize.y, randomAreaHalfSize.y), 0.0f);
    }
    go.transform().setPosition(worldPos);
    auto& coin = go.AddComponent<CoinItem>();
    auto& container = go.AddComponent<PlaygroundItemContainer>();
    container.playgroundItem = &coin;
    items.emplace_back(&container);
    return &container;
}
