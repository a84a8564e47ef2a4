#pragma once
// Objects set apart from the game's world: a scene object marked isolated, with everything below
// it, is built and run as usual but leaves the game as it was. What its components do in their
// engine steps (Awake, OnEnable, Start, the update passes, OnDestroy) draws from a random stream
// of their own, so the shared stream goes on as if they were not there; their rigid bodies are
// not simulated and their colliders put no shapes into the physics world, so the world's bodies,
// contacts and queries are the same with or without them.
//
// Off-screen picture makers use it for the copies they photograph.

#include "engine/core/random.h"

namespace engine {

class Component;
class GameObject;

// Marks the object (and so everything below it) isolated, or no longer; a copy of a marked
// object is not marked.
void SetIsolated(const GameObject& object, bool isolated);
// The object or one of its ancestors is marked isolated.
bool IsIsolated(const GameObject& object);

// While one lives, and it was made for an isolated component, the shared random stream is the
// isolated objects' own; a scope inside one that switched streams changes nothing.
class IsolatedRandomScope {
public:
    explicit IsolatedRandomScope(const Component& component);
    ~IsolatedRandomScope();
    IsolatedRandomScope(const IsolatedRandomScope&) = delete;
    IsolatedRandomScope& operator=(const IsolatedRandomScope&) = delete;

private:
    bool swapped_ = false;
};

}  // namespace engine
