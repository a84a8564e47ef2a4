/*
 * Attaches components to scene objects, changes their state and finds them by name, path or tag.
 * AddComponent and the cloners hand a new component to Attach, which takes ownership, enters it in
 * the engine's shared lists and, on an active object, wakes it. Look-ups walk the loaded scenes
 * from their roots, or the engine's component list, and come back empty when there is no Engine.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine_state.h"
#include "engine/core/isolation.h"
#include "engine/core/log.h"
#include "engine/core/scene_graph.h"
#include "engine/core/transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// The component list, transform_, sceneHandle_ and activeInHierarchy_ start at their defaults, so
// transform() must not be called on the copy until transform_ is set.
GameObject::GameObject(const GameObject& other)
    : Object(other),
      name_(other.name_),
      tag_(other.tag_),
      layer_(other.layer_),
      activeSelf_(other.activeSelf_) {}

GameObject::~GameObject() {
    // The isolation set holds plain addresses; one left behind would make a later object at the
    // same address count as isolated.
    SetIsolated(*this, false);
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return SceneGraph::CreateObject(std::move(name), parent, nullptr);
}

void GameObject::setLayer(int layer) {
    // A rejected layer, such as 32, leaves both the old layer and the change counter as they were.
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31");
        return;
    }
    layer_ = layer;
    ++layerChanges_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    SceneGraph::RefreshActivation(*this);
}

Scene* GameObject::scene() const {
    // The object keeps a handle, not a pointer, so the scene is searched for on each call; null
    // means no loaded scene has that handle.
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (SceneManager::GetSceneAt(i)->handle() == sceneHandle_) return SceneManager::GetSceneAt(i);
    return nullptr;
}

// The header's templates walk the hierarchy through these helpers, because Transform is only
// forward-declared where they are written.
int GameObject::ChildCount() const {
    return transform_->childCount();
}
GameObject& GameObject::ChildObject(int index) const {
    return transform_->GetChild(index)->gameObject();
}
GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

int GameObject::sceneHandle() const {
    return sceneHandle_;
}

// The caller must already have set the hook masks and type key: the masks decide here which update
// lists the component joins.
Component& GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Component& c = *component;
    c.owner_ = this;
    c.cloner_ = cloner;
    components_.push_back(std::move(component));
    contactHooks_ |= c.contactHooks_;
    ++contactHookChanges_;
    auto& state = EngineAccess::State();
    state.components.push_back(Ref<Component>(c));
    if (c.passHooks_ & PassHooks::FixedUpdate) state.fixedUpdaters.push_back(Ref<Component>(c));
    if (c.passHooks_ & PassHooks::Update) state.updaters.push_back(Ref<Component>(c));
    if (c.passHooks_ & PassHooks::LateUpdate) state.lateUpdaters.push_back(Ref<Component>(c));
    if (activeInHierarchy_) {
        // Set before Awake runs, so code reached from Awake already sees the component as awoken.
        c.awoken_ = true;
        {
            IsolatedRandomScope isolated(c);
            c.Awake();
        }
        // Awake may have disabled or destroyed the component, deactivated the object or already
        // caused the enabling, so each condition is read afresh.
        if (c.enabled_ && activeInHierarchy_ && !c.destroyed_ && !c.enabledCalled_)
            SceneGraph::EnableComponent(c);
    }
    return c;
}

const std::vector<Ref<Component>>* GameObject::ComponentList() {
    return Engine::HasInstance() ? &EngineAccess::State().components : nullptr;
}

bool GameObject::Findable(const Component* c, bool includeInactive) {
    if (!c || c->destroyed_ || c->owner_->hidden_) return false;
    return includeInactive || c->owner_->activeInHierarchy_;
}

std::vector<Component*> GameObject::AllComponents(bool includeInactive) {
    std::vector<Component*> out;
    if (auto* list = ComponentList())
        for (auto& ref : *list)
            if (Component* c = ref.get(); Findable(c, includeInactive)) out.push_back(c);
    return out;
}

namespace {

// Depth-first, parent before children: the first match wins among duplicates, and an inactive or
// destroy-queued object hides everything below it.
GameObject* FindByName(Transform& t, std::string_view name) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || go.isDestroyQueued()) return nullptr;
    if (go.name() == name) return &go;
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* found = FindByName(*t.GetChild(i), name)) return found;
    return nullptr;
}

// The callback cannot stop the walk, so a caller wanting one result must ignore the roots that
// follow.
template <class F>
void ForEachRoot(F&& f) {
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects()) f(*root);
}

void CollectTagged(Transform& t, std::string_view tag, std::vector<GameObject*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || go.isDestroyQueued()) return;
    if (go.CompareTag(tag)) out.push_back(&go);
    for (int i = 0; i < t.childCount(); ++i) CollectTagged(*t.GetChild(i), tag, out);
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (!Engine::HasInstance()) return nullptr;
    GameObject* result = nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        // "/A/B/C" gives root "A" and rest "B/C"; "A/" leaves rest empty and means the root
        // itself.
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        ForEachRoot([&](GameObject& root) {
            // Several roots may share the name: if the path fails or ends at an inactive object
            // under one, the next is tried.
            if (result || root.name() != rootName) return;
            Transform* t = rest.empty() ? &root.transform() : root.transform().Find(rest);
            if (t && t->gameObject().activeInHierarchy()) result = &t->gameObject();
        });
        return result;
    }
    ForEachRoot([&](GameObject& root) {
        if (!result) result = FindByName(root.transform(), nameOrPath);
    });
    return result;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (!Engine::HasInstance()) return out;
    ForEachRoot([&](GameObject& root) { CollectTagged(root.transform(), tag, out); });
    return out;
}

namespace detail {
namespace {
// Counted per thread, like the cast tables it reports on.
thread_local size_t componentCastMisses = 0;
}
size_t ComponentCastMisses() {
    return componentCastMisses;
}
void CountComponentCastMiss() {
    ++componentCastMisses;
}
}  // namespace detail

}  // namespace engine
