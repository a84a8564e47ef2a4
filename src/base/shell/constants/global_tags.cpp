/*
 * Treats the normal and low-touch playground item tags as one kind.
 */
#include "base/shell/constants/global_tags.h"

#include "engine/core/game_object.h"

bool GlobalTags::IsPlaygroundItemTag(const engine::GameObject& object) {
    return object.CompareTag(PlaygroundItem) || object.CompareTag(PlaygroundItemLowTouch);
}
