#pragma once
// Templates: named factory functions that build an object hierarchy and set the values a
// designer would tune. Creating from a template builds a new hierarchy; the factory runs while
// the new root is held switched off, so Awake sees the factory's values. A factory that leaves
// its root switched off gives a switched-off copy whose Awake runs when it is switched on.
//
// Instantiate copies a live hierarchy: every component is copied field by field, and Refs that
// point inside the copied hierarchy are re-pointed to the copies.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

class Templates {
public:
    using Factory = std::function<void(GameObject& root)>;
    static void Register(std::string name, Factory factory);
    static bool Has(std::string_view name);
    static void Clear();
    // Null (and a logged error) for an unknown name.
    static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
};

GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);

}  // namespace engine
