/*
 * Declares the static operations through which objects are created, copied, reparented, switched
 * on or off and destroyed. Transform and Templates forward to them: SetParent ends in Reparent,
 * and the two ways to instantiate end in CreateObject and CopyHierarchy. One CopyState is handed
 * through the private copy steps.
 */
#pragma once
// Engine-internal: the operations that keep the hierarchy, activation and destruction
// consistent. Game code uses GameObject, Transform and Destroy instead.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

class SceneGraph {
public:
    static GameObject& CreateObject(std::string name, Transform* parent, Scene* scene);
    static void Reparent(Transform& child, Transform* parent, bool worldPositionStays);
    static void RefreshActivation(GameObject& object);
    static void EnableComponent(Component& component);
    static void DisableComponent(Component& component);
    static void QueueDestroy(GameObject& object);
    static void QueueDestroy(Component& component);
    static void DestroyObjectNow(GameObject& object);
    static void DestroyComponentNow(Component& component);
    // Transforms without a parent have no sibling list to search, so GetSiblingIndex and
    // SetSiblingIndex come here for them. SetAsLastSibling passes 1 << 30, so an index far past
    // the end must be accepted.
    static int RootIndex(const Transform& root);
    static void SetRootIndex(Transform& root, int index);
    static void MoveToScene(GameObject& root, Scene& scene);
    // Templates build their root below this one and move it out with SetParent once the factory
    // has returned.
    static GameObject& StagingRoot();
    static GameObject& CopyHierarchy(const GameObject& original, Transform* parent, bool worldPositionStays);

private:
    static std::vector<Transform*>& RootList(int handle);
    static GameObject& Store(std::unique_ptr<GameObject> object);
    static void Activate(GameObject& object);
    static void Deactivate(GameObject& object);
    static void MarkDestroyed(GameObject& object);
    static void Free(GameObject& object);
    static void SetSceneRecursive(Transform& t, int handle);
    struct CopyState {
        std::unordered_map<uint64_t, ObjectId> map;
        std::unordered_set<uint64_t> bound;
    };
    static void ReserveCopy(const GameObject& original, CopyState& state);
    static GameObject& CopyObject(const GameObject& original, Transform& parent, CopyState& state);
};

}  // namespace engine
