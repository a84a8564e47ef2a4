/*
 * Creates, links, activates, copies and destroys objects while user callbacks may change the same
 * hierarchy. One flat list in the engine state owns the objects; parent links, child lists and
 * scene root lists are bare pointers that must be kept in step with it. Activation spreads from
 * parent to child through RefreshActivation, which acts only when an object's effective state
 * changes. Destruction runs the callbacks first, then unlinks the object, then frees it. Callbacks
 * can destroy what is being walked, so the activation and destruction loops go over snapshots of
 * Refs and test each one before use.
 */
#include "engine/core/scene_graph.h"

#include <algorithm>

#include "engine/core/engine_state.h"
#include "engine/core/isolation.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// A callback may add or remove components, which would invalidate iterators into the live list. A
// component added meanwhile is not in the snapshot, and the caller must test each Ref for null.
std::vector<Ref<Component>> Snapshot(const GameObject& go) {
    std::vector<Ref<Component>> refs;
    refs.reserve(go.components().size());
    for (auto& c : go.components()) refs.push_back(Ref<Component>(c.get()));
    return refs;
}

std::vector<Ref<Transform>> Children(const Transform& t) {
    std::vector<Ref<Transform>> refs;
    refs.reserve(size_t(t.childCount()));
    for (int i = 0; i < t.childCount(); ++i) refs.push_back(Ref<Transform>(t.GetChild(i)));
    return refs;
}

}  // namespace

namespace {
Engine::State& S() {
    return EngineAccess::State();
}

}  // namespace

// Returns the live list, which callers edit in place. A handle that matches no scene falls back to
// the active scene's list.
std::vector<Transform*>& SceneGraph::RootList(int handle) {
    auto& s = S();
    if (s.persistent && s.persistent->handle_ == handle) return s.persistent->roots_;
    for (auto& scene : s.scenes)
        if (scene->handle_ == handle) return scene->roots_;
    return s.active->roots_;
}

// Copies are assembled under this object. It is hidden and switched off, so nothing below it can
// become active and no Awake runs on a half-built copy. It is made on first use, carries the
// persistent scene's handle and appears in no root list.
GameObject& SceneGraph::StagingRoot() {
    auto& s = S();
    if (!s.staging) {
        auto go = std::unique_ptr<GameObject>(new GameObject("(staging)"));
        GameObject& ref = *go;
        ref.hidden_ = true;
        ref.activeSelf_ = false;
        ref.sceneHandle_ = s.persistent->handle_;
        auto transform = std::make_unique<Transform>();
        transform->passHooks_ = detail::PassHooksOf<Transform>();
        transform->typeKey_ = &detail::componentTypeKey<Transform>;
        ref.transform_ = transform.get();
        ref.Attach(std::move(transform), nullptr);
        Store(std::move(go));
        s.staging = &ref;
    }
    return *s.staging;
}

GameObject& SceneGraph::CreateObject(std::string name, Transform* parent, Scene* scene) {
    auto& s = S();
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& ref = *go;
    Store(std::move(go));
    auto transform = std::make_unique<Transform>();
    transform->passHooks_ = detail::PassHooksOf<Transform>();
    transform->typeKey_ = &detail::componentTypeKey<Transform>;
    // Takes the raw pointer before the move below empties the unique_ptr.
    ref.transform_ = transform.get();
    ref.Attach(std::move(transform), &GameObject::CloneAs<Transform>);
    if (parent) {
        ref.transform_->parent_ = parent;
        parent->children_.push_back(ref.transform_);
        ref.sceneHandle_ = parent->gameObject().sceneHandle_;
        for (auto& c : parent->gameObject().components()) c->OnTransformChildrenChanged();
    } else {
        Scene& target = scene ? *scene : *s.active;
        ref.sceneHandle_ = target.handle_;
        target.roots_.push_back(ref.transform_);
    }
    // Must come after linking, because the result depends on the parent's state.
    RefreshActivation(ref);
    return ref;
}

// An object is active when its own switch is on, its parent is active and it is not hidden. A
// switched-on child of an inactive parent therefore stays inactive, and is looked at again when
// the parent's Activate reaches its children. Returning on no change also ends the walk down that
// branch.
void SceneGraph::RefreshActivation(GameObject& go) {
    Transform* parent = go.transform_->parent_;
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : !go.hidden_;
    bool shouldBe = go.activeSelf_ && parentActive && !go.hidden_;
    if (shouldBe == go.activeInHierarchy_) return;
    if (shouldBe)
        Activate(go);
    else
        Deactivate(go);
}

void SceneGraph::Activate(GameObject& go) {
    // Set before any callback, so a nested RefreshActivation sees the new state and does not start
    // a second activation.
    go.activeInHierarchy_ = true;
    Ref<GameObject> self(go);
    for (auto& ref : Snapshot(go)) {
        Component* c = ref.get();
        // Tested for each component, because an earlier Awake or OnEnable may have destroyed the
        // object or switched it off.
        if (!c || c->destroyed_ || !self || !go.activeInHierarchy_) continue;
        if (!c->awoken_) {
            // Set before the call, so a re-entrant activation cannot run Awake twice.
            c->awoken_ = true;
            IsolatedRandomScope isolated(*c);
            c->Awake();
        }
        // Awake may have disabled or destroyed the component, or already led to its OnEnable, so
        // everything is tested again. Each component gets Awake and OnEnable together before the
        // next component's turn.
        if (c->enabled_ && !c->destroyed_ && self && go.activeInHierarchy_ && !c->enabledCalled_)
            EnableComponent(*c);
    }
    if (!self || !go.activeInHierarchy_) return;
    for (auto& child : Children(*go.transform_))
        if (Transform* t = child.get()) RefreshActivation(t->gameObject());
}

void SceneGraph::Deactivate(GameObject& go) {
    go.activeInHierarchy_ = false;
    Ref<GameObject> self(go);
    for (auto& ref : Snapshot(go)) {
        Component* c = ref.get();
        if (!c) continue;
        DisableComponent(*c);
        // Needed for disabled components too: DisableComponent returns early for those, yet they
        // may still own routines.
        Engine::Instance().routines().StopAllOf(*c);
    }
    // If OnDisable destroyed the object or switched it back on, the children are no longer this
    // call's concern.
    if (!self || go.activeInHierarchy_) return;
    for (auto& child : Children(*go.transform_))
        if (Transform* t = child.get()) RefreshActivation(t->gameObject());
}

void SceneGraph::EnableComponent(Component& c) {
    // Set before OnEnable, so that a disable from inside it finds the flag and still gets its
    // matching OnDisable.
    c.enabledCalled_ = true;
    // Switching off and on again while Start is pending does not queue the component twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        S().startQueue.push_back(Ref<Component>(c));
    }
    {
        IsolatedRandomScope isolated(c);
        c.OnEnable();
    }
    if (Component::switchedHook) Component::switchedHook(c);
}

void SceneGraph::DisableComponent(Component& c) {
    // OnDisable runs only to match an earlier OnEnable; the flag is cleared first so a nested call
    // does not repeat it.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
    if (Component::switchedHook) Component::switchedHook(c);
}

void SceneGraph::Reparent(Transform& child, Transform* parent, bool worldPositionStays) {
    if (parent == child.parent_) return;
    // A cycle would make recursive walks such as SetSceneRecursive run without end.
    if (parent && parent->IsChildOf(child)) {
        Log::Error("An object cannot become a child of itself or of its own descendant");
        return;
    }
    GameObject& go = child.gameObject();
    // The world pose must be read while the old parent link still stands, since it is worked out
    // through that link.
    Vector3 worldPosition = child.position();
    Quaternion worldRotation = child.rotation();
    Vector3 worldScale = child.lossyScale();

    Transform* oldParent = child.parent_;
    if (oldParent) {
        auto& siblings = oldParent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &child));
    } else {
        auto& roots = RootList(go.sceneHandle_);
        roots.erase(std::remove(roots.begin(), roots.end(), &child), roots.end());
    }

    child.parent_ = parent;
    ++Transform::hierarchyChanges_;
    if (parent) {
        parent->children_.push_back(&child);
        SetSceneRecursive(child, parent->gameObject().sceneHandle_);
    } else {
        int handle =
            go.hidden_ || go.sceneHandle_ == S().persistent->handle_ ? S().active->handle_ : go.sceneHandle_;
        // A child that becomes a root stays in its former parent's scene, so one detached from a
        // persistent object remains persistent. A copy leaving the hidden staging object is the
        // exception: staging carries the persistent handle, so the copy goes to the active scene
        // instead.
        if (oldParent) handle = oldParent->gameObject().sceneHandle_;
        if (oldParent && oldParent->gameObject().hidden_) handle = S().active->handle_;
        RootList(handle).push_back(&child);
        SetSceneRecursive(child, handle);
    }

    if (worldPositionStays) {
        child.localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        child.localRotation_ =
            parent ? glm::normalize(glm::inverse(parent->rotation()) * worldRotation) : worldRotation;
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.0f);
        // World scale 3 under a parent scale of 2 gives local scale 1.5. A zero parent axis gives
        // 0 rather than a division by zero.
        for (int i = 0; i < 3; ++i)
            child.localScale_[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : 0;
    }
    child.worldDirty_ = false;  // force the full mark below
    child.MarkDirty();

    Ref<GameObject> self(go);
    for (auto& ref : Snapshot(go))
        if (Component* c = ref.get()) c->OnTransformParentChanged();
    if (oldParent)
        for (auto& c : oldParent->gameObject().components()) c->OnTransformChildrenChanged();
    if (parent)
        for (auto& c : parent->gameObject().components()) c->OnTransformChildrenChanged();
    // Comes last, after the parent-change callbacks, and only if they left the object alive.
    // Moving under an inactive parent switches the object off here.
    if (self) RefreshActivation(go);
}

// Each object stores its own scene handle, so the whole subtree has to be rewritten to match its
// root.
void SceneGraph::SetSceneRecursive(Transform& t, int handle) {
    t.gameObject().sceneHandle_ = handle;
    for (Transform* c : t.children_) SetSceneRecursive(*c, handle);
}

// Moves the whole hierarchy even when given a child, because only roots are listed in a scene.
// Activation is untouched and no callbacks run.
void SceneGraph::MoveToScene(GameObject& go, Scene& scene) {
    Transform& root = go.transform_->root();
    GameObject& rootObject = root.gameObject();
    if (rootObject.sceneHandle_ == scene.handle_) return;
    auto& roots = RootList(rootObject.sceneHandle_);
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    scene.roots_.push_back(&root);
    SetSceneRecursive(root, scene.handle_);
}

// A transform missing from the list gives the list's size.
int SceneGraph::RootIndex(const Transform& root) {
    auto& roots = RootList(root.gameObject().sceneHandle_);
    return int(std::find(roots.begin(), roots.end(), &root) - roots.begin());
}

void SceneGraph::SetRootIndex(Transform& root, int index) {
    auto& roots = RootList(root.gameObject().sceneHandle_);
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    // Clamped after the removal: with three roots, two remain, so an index of 5 becomes 2, the end
    // of the list.
    index = std::clamp(index, 0, int(roots.size()));
    roots.insert(roots.begin() + index, &root);
}

// Flags the object, then handles its children before its own components, so OnDestroy runs from
// the deepest objects upward. destroyed_ is set before the callback, which keeps OnDestroy to one
// call per component.
void SceneGraph::MarkDestroyed(GameObject& go) {
    go.destroyQueued_ = true;
    for (auto& child : Children(*go.transform_))
        if (Transform* t = child.get()) MarkDestroyed(t->gameObject());
    for (auto& ref : Snapshot(go)) {
        Component* c = ref.get();
        if (!c || c->destroyed_) continue;
        c->destroyed_ = true;
        Engine::Instance().routines().StopAllOf(*c);
        IsolatedRandomScope isolated(*c);
        c->OnDestroy();
    }
}

void SceneGraph::Free(GameObject& go) {
    auto children = go.transform_->children_;
    for (Transform* c : children) Free(c->gameObject());
    auto modules = EngineAccess::Modules();
    // Modules are told while the object and its components still exist.
    for (EngineModule* m : *modules) m->ObjectDestroyed(go);
    auto& objects = S().objects;
    size_t index = go.storageIndex_;
    // Nothing is erased unless the stored index really names this object.
    if (index >= objects.size() || objects[index].get() != &go) return;
    std::unique_ptr<GameObject> doomed = std::move(objects[index]);
    // The last object fills the gap, so removal costs the same at any list size but does not keep
    // order. Freeing index 1 of five moves the object at 4 to 1, and its storageIndex_ must
    // follow. The doomed object's destructor runs on return, when the list is consistent again.
    if (index + 1 != objects.size()) {
        objects[index] = std::move(objects.back());
        objects[index]->storageIndex_ = index;
    }
    objects.pop_back();
    S().componentsDirty = true;
}

GameObject& SceneGraph::Store(std::unique_ptr<GameObject> object) {
    auto& objects = S().objects;
    object->storageIndex_ = objects.size();
    objects.push_back(std::move(object));
    return *objects.back();
}

// The flag makes repeated requests harmless and hides the object from root listings and copies
// until it is destroyed.
void SceneGraph::QueueDestroy(GameObject& go) {
    if (go.destroyQueued_) return;
    go.destroyQueued_ = true;
    S().destroyObjects.push_back(Ref<GameObject>(go));
}

void SceneGraph::QueueDestroy(Component& c) {
    S().destroyComponents.push_back(Ref<Component>(c));
}

// OnDisable and OnDestroy run for the whole hierarchy while it is still linked, so callbacks can
// reach parents and children. Only the top object is then unlinked, as its descendants are freed
// with it. Each callback stage may already have destroyed the object, hence the repeated tests of
// self.
void SceneGraph::DestroyObjectNow(GameObject& go) {
    Ref<GameObject> self(go);
    if (go.activeInHierarchy_) Deactivate(go);
    if (!self) return;
    MarkDestroyed(go);
    if (!self) return;
    Transform& t = *go.transform_;
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
        for (auto& c : t.parent_->gameObject().components()) c->OnTransformChildrenChanged();
        t.parent_ = nullptr;
        ++Transform::hierarchyChanges_;
    } else {
        auto& roots = RootList(go.sceneHandle_);
        roots.erase(std::remove(roots.begin(), roots.end(), &t), roots.end());
    }
    // Clearing the pointer makes StagingRoot build a new one on next use.
    if (S().staging == &go) S().staging = nullptr;
    Free(go);
}

void SceneGraph::DestroyComponentNow(Component& c) {
    if (c.destroyed_ && !c.owner_) return;
    GameObject& go = *c.owner_;
    if (&c == go.transform_) {
        Log::Error("The Transform of an object cannot be removed; destroy the object instead");
        return;
    }
    DisableComponent(c);
    if (!c.destroyed_) {
        c.destroyed_ = true;
        Engine::Instance().routines().StopAllOf(c);
        IsolatedRandomScope isolated(c);
        c.OnDestroy();
    }
    auto& list = go.components_;
    // Looked up only now, because the callbacks above may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
        S().componentsDirty = true;
        // Rebuilt from the remaining components, because several can share a bit. With masks 1 and
        // 3, removing the second must leave 1; clearing its bits would leave 0.
        go.contactHooks_ = 0;
        for (auto& rest : list) go.contactHooks_ |= rest->contactHooks_;
        ++GameObject::contactHookChanges_;
    }
}

// Copies happen in three steps: reserve ids for every object and component of the original,
// copy them with those ids (so Refs are re-pointed as they are copied), then move the copy out
// of the switched-off staging area, which runs its Awake and OnEnable.
GameObject& SceneGraph::CopyHierarchy(const GameObject& original, Transform* parent,
                                      bool worldPositionStays) {
    CopyState state;
    ReserveCopy(original, state);
    // Ids from outside the original hierarchy map to themselves. A Ref to a copied child thus
    // points at the new child, while a Ref to an unrelated object still points at that object.
    detail::CopyRemap::Map remap = [&state](ObjectId id) {
        auto it = state.map.find(id.Packed());
        return it == state.map.end() ? id : it->second;
    };
    detail::CopyRemap::Set(&remap);
    GameObject& root = CopyObject(original, StagingRoot().transform(), state);
    // Cleared before SetParent below runs user callbacks, so Refs copied there are not re-pointed.
    detail::CopyRemap::Set(nullptr);
    // Gives up ids that were reserved but never taken, such as that of a component that could not
    // be copied.
    for (auto& [from, to] : state.map)
        if (!state.bound.count(to.Packed())) ObjectRegistry::Unregister(to);

    // Read before SetParent, whose callbacks may move or destroy the original.
    Vector3 position = original.transform().position();
    Quaternion rotation = original.transform().rotation();
    root.transform().SetParent(parent, false);
    if (worldPositionStays) root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

// Covers the whole hierarchy before anything is copied, so a Ref to a later sibling already has
// its new id. It must skip the same destroyed components and queued children as CopyObject.
void SceneGraph::ReserveCopy(const GameObject& go, CopyState& state) {
    state.map[go.id().Packed()] = ObjectRegistry::Reserve();
    for (auto& c : go.components())
        if (!c->destroyed_) state.map[c->id().Packed()] = ObjectRegistry::Reserve();
    const Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (!t.GetChild(i)->gameObject().isDestroyQueued()) ReserveCopy(t.GetChild(i)->gameObject(), state);
}

GameObject& SceneGraph::CopyObject(const GameObject& original, Transform& parent, CopyState& state) {
    auto go = std::unique_ptr<GameObject>(new GameObject(original));
    GameObject& copy = *go;
    Store(std::move(go));
    state.bound.insert(copy.id().Packed());

    auto transform = std::make_unique<Transform>(original.transform());
    transform->passHooks_ = detail::PassHooksOf<Transform>();
    transform->typeKey_ = &detail::componentTypeKey<Transform>;
    state.bound.insert(transform->id().Packed());
    copy.transform_ = transform.get();
    copy.sceneHandle_ = parent.gameObject().sceneHandle_;
    transform->parent_ = &parent;
    parent.children_.push_back(transform.get());
    copy.Attach(std::move(transform), &GameObject::CloneAs<Transform>);

    // Starts at 1 because index 0 is the Transform, attached first and already copied above.
    for (size_t i = 1; i < original.components().size(); ++i) {
        const Component& c = *original.components()[i];
        if (c.destroyed_) continue;
        // A component without a cloner is logged and left out, and the rest of the copy goes on.
        Component* made = c.cloner_ ? c.cloner_(copy, c) : nullptr;
        if (made)
            state.bound.insert(made->id().Packed());
        else
            Log::Error("A component of '" + original.name() + "' cannot be copied and was left out");
    }
    const Transform& t = original.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i)->gameObject();
        // Recursing under the new transform keeps the sibling order of the original.
        if (!child.isDestroyQueued()) CopyObject(child, *copy.transform_, state);
    }
    return copy;
}

}  // namespace engine
