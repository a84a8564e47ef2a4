/*
 * Keeps a table of factories by name and builds an object hierarchy from one on request. The new
 * root starts below the staging root, the factory fills it in, and after that it moves to the
 * caller's parent.
 */
#include "engine/core/templates.h"

#include <map>

#include "engine/core/engine_state.h"
#include "engine/core/log.h"
#include "engine/core/scene_graph.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, Templates::Factory, std::less<>>& Factories() {
    static std::map<std::string, Templates::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void Templates::Register(std::string name, Factory factory) {
    Factories()[std::move(name)] = std::move(factory);
}

bool Templates::Has(std::string_view name) {
    return Factories().find(name) != Factories().end();
}

void Templates::Clear() {
    Factories().clear();
}

GameObject* Templates::Instantiate(std::string_view name, Transform* parent) {
    auto it = Factories().find(name);
    if (it == Factories().end()) {
        Log::Error("There is no template named '" + std::string(name) + "'");
        return nullptr;
    }
    GameObject& root =
        SceneGraph::CreateObject(std::string(name), &SceneGraph::StagingRoot().transform(), nullptr);
    // The factory may destroy the root it was given, so this handle is asked before root is
    // touched again.
    Ref<GameObject> made(root);
    it->second(root);
    if (!made) return nullptr;
    root.transform().SetParent(parent, false);
    return made.get();
}

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return SceneGraph::CopyHierarchy(original, parent, worldPositionStays);
}

}  // namespace engine
