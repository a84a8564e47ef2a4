/*
 * Ties a placed food to the slicer that holds its picture in slices. Start has the slicer cut the
 * picture and restore the saved amount, then builds a selection outline and a drag collider
 * trimmed to what is left. BiteAt passes a bite to the slicer and turns the outcome into an award,
 * a save that Update writes later, or the item's removal. When the front group is used up, the
 * slicer calls back SlicerGroupRemoved, which rebuilds both shapes. Placement mode and dragging
 * switch the slicer and its colliders off; playground mode and the end of a drag switch them on
 * again.
 */
#include "world/care/food_item.h"

#include <typeinfo>

#include "base/shell/constants/global_layers.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/eat_food_behavior.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item_container.h"

using engine::GameObject;
using engine::Vector3;

// The list is built on the first call and handed out by reference, so a caller's change is seen by
// later callers. A new kind needs an entry here besides its macro line at the end.
std::vector<std::type_index>& FoodItem::FoodItemTypes() {
    static std::vector<std::type_index> types{
        std::type_index(typeid(FoodAppleItem)), std::type_index(typeid(FoodCookieItem)),
        std::type_index(typeid(FoodHotdogItem)), std::type_index(typeid(FoodNuggetItem)),
        std::type_index(typeid(FoodPizzaItem))};
    return types;
}

namespace {

int Layer(std::string_view name) {
    return engine::Layers::NameToLayer(name);
}
void SetLayer(GameObject& object, std::string_view name) {
    // A negative number means the name has no layer; the object then keeps the layer it had.
    if (const int layer = Layer(name); layer >= 0) object.setLayer(layer);
}
engine::Renderer* RendererOf(GameObject& object) {
    return object.GetComponent<engine::Renderer>();
}

}  // namespace

// ---- Creation, start and frame

void FoodItem::Awake() {
    PlaygroundItem::Awake();
    slicer = gameObject().GetComponentInChildren<FoodSlicer>(true);
    if (!rb.get()) rb = gameObject().GetComponent<engine::Rigidbody2D>();
    // Dragging makes the body dynamic, so its resting type is noted here for HandleEndDrag and
    // SetupForPlayground to put back.
    if (engine::Rigidbody2D* body = rb.get()) isKinematicWhenNotDragging = body->isKinematic();
    // placementModeObject will later point at a trimmed copy. The whole outline is kept apart here
    // because each new trim is cut from it, not from the previous copy.
    placementModeObjectTemplate = placementModeObject;
    SetDraggable(true, true, false, true);
}

// The award table is checked here rather than in Awake because the kinds set it after
// FoodItem::Awake has returned. Slicing comes before the two outlines: it also restores the eaten
// amount, and the outlines are trimmed by the number of the front group.
void FoodItem::Start() {
    PlaygroundItem::Start();
    if (!awardUnitsPerBite)
        engine::Log::Error(std::string("awardUnitsPerBite not set in ") + typeid(*this).name());
    if (FoodSlicer* s = slicer.get()) s->DoInitialSlicing();
    CreateDraggingCollider();
    CreatePlacementObject();
}

void FoodItem::Update() {
    PlaygroundItem::Update();
    // The timer also runs while nothing has changed. A first bite after a quiet spell is therefore
    // saved on the next Update, while a series of bites is saved at most once every two seconds.
    timeSinceLastSave += engine::Time::deltaTime();
    if (timeSinceLastSave >= timeBetweenSaves && hasBeenModified) SaveEatenAmount();
}

void FoodItem::OnDestroy() {
    PlaygroundItem::OnDestroy();
    // These two are copies that this item made itself. The whole outline is not destroyed here.
    DestroyWithMesh(placementModeObjectSliced);
    DestroyWithMesh(draggingObjectSliced);
}

// Lets go of the mesh, destroys the object unless that is already queued, and empties the
// reference, so that later tests such as the one in UpdateSelectionAndDraggingState see that there
// is no copy. An empty reference is left alone.
void FoodItem::DestroyWithMesh(engine::Ref<GameObject>& object) {
    GameObject* o = object.get();
    if (!o) return;
    if (auto* filter = o->GetComponent<engine::MeshFilter>()) filter->sharedMesh.reset();
    if (!o->isDestroyQueued()) engine::Destroy(*o);
    object = engine::Ref<GameObject>();
}

// ---- Bites

float FoodItem::BiteRadiusForHead(float headRadiusValue) const {
    // Carries the head's place within its range over to the bite's range. With the default ranges
    // a head of 2.25, halfway between 1.5 and 3, bites with radius 1.375, halfway between 1 and
    // 1.75.
    return biteRadius.ValueInRange(headRadius.FracInRange(headRadiusValue, true), true);
}

std::optional<FoodItem::StateUnits> FoodItem::BiteAt(Vector3 position, float headRadiusValue,
                                                     Vector3 biteDirection) {
    FoodSlicer* s = slicer.get();
    // A dragged, removed or finished food refuses the bite before the slicer is touched, so
    // nothing is cut and nothing needs saving.
    if (IsDragging() || removed_ || !s || s->IsFullyEaten()) return std::nullopt;
    // The slicer may call SlicerGroupRemoved from within this call, so the outlines can already be
    // new when it returns.
    const bool removedAny = s->BiteAt(position, BiteRadiusForHead(headRadiusValue), biteDirection);
    if (s->IsFullyEaten()) {
        // Taken out once: later bites (of this frame's other eaters too) find it gone.
        removed_ = true;
        // Clears a save still pending from earlier bites, so that Update does not go on to save an
        // item that is gone.
        hasBeenModified = false;
        Enclosure* home = enclosure();
        PlaygroundItemContainer* box = container.get();
        if (home && box) home->RemovePlaygroundItem(*box, true, true, true);
        if (!removedAny) return std::nullopt;
    } else if (!removedAny) {
        return std::nullopt;
    } else {
        // The slicer's state is written out later by Update, which spares a save for each single
        // bite.
        hasBeenModified = true;
    }
    // By now the bite has taken effect. A missing table costs the eater its award but does not
    // bring the slices back.
    if (!awardUnitsPerBite) return std::nullopt;
    return *awardUnitsPerBite;
}

void FoodItem::SaveEatenAmount() {
    // Flag and timer are reset before the checks below; otherwise an item without an owned
    // instance would come back here on every Update.
    hasBeenModified = false;
    timeSinceLastSave = 0;
    FoodSlicer* s = slicer.get();
    if (removed_ || !s || !ownedInstance) return;
    ownedInstance->SetConfigString(s->EatenAmountString());
}

Vector3 FoodItem::GetEatDirection() const {
    const FoodSlicer* s = slicer.get();
    // Without a slicer the direction is zero, so callers must not count on a unit vector.
    return s ? s->GetEatDirection(true) : Vector3(0.0f);
}

GameObject* FoodItem::GetSliceForPosition(Vector3 position) {
    FoodSlicer* s = slicer.get();
    return s ? s->GetSliceForPosition(position) : nullptr;
}

bool FoodItem::IsEdibleSlice(const GameObject& object) const {
    const FoodSlicer* s = slicer.get();
    return s && s->IsEdibleSlice(object);
}

void FoodItem::AddIgnoreEdibleSlices(PathFinder& pathFinder) {
    if (FoodSlicer* s = slicer.get()) s->AddIgnoreEdibleSlices(pathFinder);
}

void FoodItem::RemoveAllIgnoreSlices(PathFinder& pathFinder) {
    // Covers the parents of all groups and not just the front one, because the front group may
    // have changed since AddIgnoreEdibleSlices was called.
    if (FoodSlicer* s = slicer.get()) s->RemoveAllIgnoreSlices(pathFinder);
}

void FoodItem::SlicerGroupRemoved() {
    // Called by the slicer once a bite has used up one or more front groups. The eaten edge has
    // moved, so both trimmed shapes are cut anew from the whole outline.
    if (removed_) return;
    CreatePlacementObject();
    CreateDraggingCollider();
}

// ---- Touch and behaviour

void FoodItem::HandleSingleTap(TouchInfo&) {
    // A tap takes the same path as any other activation, marked as user initiated. With no amoeba
    // to be found it does nothing.
    if (AmoebaMaker* amoeba = GetClosestAmoeba(nullptr, nullptr, false)) ActivateBehavior(*amoeba, true);
}

bool FoodItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    if (!manager) return false;
    return manager->ReplaceActiveBehaviors<EatFoodBehavior>(userInitiated, this, true);
}

// ---- Outlines

void FoodItem::CreatePlacementObject() {
    // The old outline's active state and collider state are read before DestroyWithMesh, because
    // the old outline may be the very copy destroyed there. They are then handed on to its
    // successor.
    GameObject* current = placementModeObject.get();
    const bool wasActive = current && current->activeSelf();
    auto* currentCollider = current ? current->GetComponent<engine::PolygonCollider2D>() : nullptr;
    const bool colliderWasEnabled = currentCollider ? currentCollider->enabled() : true;
    DestroyWithMesh(placementModeObjectSliced);
    GameObject* templateObject = placementModeObjectTemplate.get();
    if (templateObject && slicer.get()) {
        templateObject->SetActive(true);
        // Trims exactly the eaten groups but leaves at least two. The result is null while the
        // front group is number 0 or 1, and the whole outline then serves instead.
        GameObject* copy = slicer.get()->TrimEatenGroups(*templateObject, 0, 2);
        templateObject->SetActive(false);
        if (copy) {
            copy->setName("PlacementObject");
            placementModeObjectSliced = copy;
        }
    }
    placementModeObject =
        placementModeObjectSliced.get() ? placementModeObjectSliced : placementModeObjectTemplate;
    if (GameObject* chosen = placementModeObject.get()) {
        chosen->SetActive(wasActive);
        if (auto* collider = chosen->GetComponent<engine::PolygonCollider2D>())
            collider->setEnabled(colliderWasEnabled);
    }
    ChooseSelectionObject();
    UpdateSelectionAndDraggingState();
}

void FoodItem::ChooseSelectionObject() {
    GameObject* previous = placementModeObject.get();
    const bool wasActive = previous && previous->activeSelf();
    GameObject* trimmed = placementModeObjectSliced.get();
    GameObject* whole = placementModeObjectTemplate.get();
    GameObject* chosen = nullptr;
    // On the bar the food is shown with its whole outline, elsewhere with the trimmed one if there
    // is one. The outline not chosen is switched off so that the two don't show together.
    if (IsOnBar()) {
        if (trimmed) trimmed->SetActive(false);
        chosen = whole;
    } else {
        chosen = trimmed ? trimmed : whole;
        if (trimmed && whole) whole->SetActive(false);
    }
    placementModeObject = chosen;
    if (!chosen) return;
    chosen->SetActive(wasActive);
    PlaygroundItemContainer* box = container.get();
    auto* outline = chosen->GetComponent<engine::PolygonCollider2D>();
    auto* selection = box ? box->gameObject().GetComponent<engine::PolygonCollider2D>() : nullptr;
    if (outline && selection) {
        // The container's outline is in its own frame: carry the points over through the world.
        std::vector<engine::Vector2> points;
        for (engine::Vector2 p : outline->points()) {
            // Collider points are relative to the collider's offset, so the offset is added before
            // the point goes to world space.
            const Vector3 world = chosen->transform().TransformPoint(Vector3(p + outline->offset(), 0.0f));
            const Vector3 local = box->transform().InverseTransformPoint(world);
            points.emplace_back(local.x, local.y);
        }
        selection->SetPath(0, std::move(points));
    }
}

void FoodItem::CreateDraggingCollider() {
    DestroyWithMesh(draggingObjectSliced);
    GameObject* templateObject = placementModeObjectTemplate.get();
    if (!templateObject) return;
    // The template is switched on just for the cut. Afterwards it stays on only if it was on
    // before and is itself the current outline.
    const bool wasActive = templateObject->activeSelf();
    templateObject->SetActive(true);
    // Trims one group more than the outline does. With ten groups and group 4 in front, the
    // outline begins at group 4 and the drag collider at group 5. At least one group is left.
    GameObject* copy = slicer.get() ? slicer.get()->TrimEatenGroups(*templateObject, 1, 1) : nullptr;
    // With nothing trimmed, a full copy is used, so the changes of layer, renderer and body below
    // don't touch the template.
    if (!copy) copy = &engine::Instantiate(*templateObject, templateObject->transform().parent());
    templateObject->SetActive(wasActive && templateObject == placementModeObject.get());
    copy->setName("DraggingCollider");
    SetLayer(*copy, GlobalLayers::PlaygroundItemNotAllAmoebas);
    if (auto* collider = copy->GetComponent<engine::Collider2D>()) collider->setEnabled(true);
    copy->SetActive(true);
    if (engine::Renderer* renderer = RendererOf(*copy)) renderer->setEnabled(false);
    if (auto* body = copy->GetComponent<engine::Rigidbody2D>()) engine::DestroyImmediate(*body);
    draggingObjectSliced = copy;
}

// Brings both shapes in line with the present mode. The outline is drawn outside playground mode,
// the invisible drag collider works inside it, and the collider's layer depends on whether the
// item is being dragged. Call it after any change of mode, drag state or shape.
void FoodItem::UpdateSelectionAndDraggingState() {
    if (GameObject* outline = placementModeObject.get()) {
        if (engine::Renderer* renderer = RendererOf(*outline)) renderer->setEnabled(!IsInPlaygroundMode());
        if (auto* collider = outline->GetComponent<engine::Collider2D>()) collider->setEnabled(true);
        outline->SetActive(true);
        SetLayer(*outline, GlobalLayers::Inert);
    }
    if (!draggingObjectSliced.get()) CreateDraggingCollider();
    if (GameObject* drag = draggingObjectSliced.get()) {
        if (auto* collider = drag->GetComponent<engine::Collider2D>())
            collider->setEnabled(IsInPlaygroundMode());
        drag->SetActive(true);
        SetLayer(*drag,
                 IsDragging() ? GlobalLayers::PlaygroundItem : GlobalLayers::PlaygroundItemNotAllAmoebas);
        if (auto* body = drag->GetComponent<engine::Rigidbody2D>())
            body->setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    }
}

// ---- Modes and dragging

void FoodItem::SetupForPlacement() {
    RepopulateChildObjects();
    PlaygroundItem::SetupForPlacement();
    UpdateSelectionAndDraggingState();
    if (FoodSlicer* s = slicer.get()) {
        s->EnableColliders(false);
        // A disabled slicer reports no slice as edible, so amoebas find nothing to eat on a food
        // that is being placed.
        s->setEnabled(false);
    }
}

void FoodItem::SetupForPlayground() {
    RepopulateChildObjects();
    PlaygroundItem::SetupForPlayground();
    if (engine::Rigidbody2D* body = rb.get())
        body->setBodyType(isKinematicWhenNotDragging ? engine::RigidbodyType2D::Kinematic
                                                     : engine::RigidbodyType2D::Dynamic);
    UpdateSelectionAndDraggingState();
    if (FoodSlicer* s = slicer.get()) {
        s->EnableColliders(true);
        s->setEnabled(true);
    }
}

void FoodItem::MovePositionOnBar(bool onBar) {
    PlaygroundItem::MovePositionOnBar(onBar);
    // The choice between whole and trimmed outline depends on being on the bar, so it is made
    // again after each move.
    ChooseSelectionObject();
    UpdateSelectionAndDraggingState();
}

void FoodItem::HandleBeginDrag() {
    if (FoodSlicer* s = slicer.get()) {
        s->EnableColliders(false);
        s->setEnabled(false);
    }
    UpdateSelectionAndDraggingState();
    if (engine::Rigidbody2D* body = rb.get()) {
        // Even a food that rests as a kinematic body is dynamic while dragged; HandleEndDrag puts
        // the noted type back.
        body->setBodyType(engine::RigidbodyType2D::Dynamic);
        body->setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    }
}

void FoodItem::HandleEndDrag() {
    if (FoodSlicer* s = slicer.get()) {
        s->EnableColliders(true);
        s->setEnabled(true);
    }
    UpdateSelectionAndDraggingState();
    if (engine::Rigidbody2D* body = rb.get()) {
        body->setCollisionDetectionMode(engine::CollisionDetectionMode2D::Discrete);
        // Speed gained during the drag is cleared, so a food that rests as a dynamic body does not
        // drift on after release.
        body->setVelocity(engine::Vector2(0.0f));
        body->setAngularVelocity(0);
        body->setBodyType(isKinematicWhenNotDragging ? engine::RigidbodyType2D::Kinematic
                                                     : engine::RigidbodyType2D::Dynamic);
    }
}

// ---- The kinds

#define ZINDELO_FOOD_KIND(Kind, moo, hun, str, bor)                                            \
    const FoodItem::StateUnits& Kind::itemAwardUnitsPerBite() {                                \
        static const StateUnits table{{"moo", moo}, {"hun", hun}, {"str", str}, {"bor", bor}}; \
        return table;                                                                          \
    }                                                                                          \
    void Kind::Awake() {                                                                       \
        FoodItem::Awake();                                                                     \
        awardUnitsPerBite = &itemAwardUnitsPerBite();                                          \
    }

// The numbers are moo, hun, str and bor for one bite: an apple bite adds 0.3 to moo and takes 4
// from hun. Each table is a static that lasts as long as the program, so the plain pointer set in
// Awake stays valid.
ZINDELO_FOOD_KIND(FoodAppleItem, 0.3f, -4.0f, -0.3f, -0.3f)
ZINDELO_FOOD_KIND(FoodCookieItem, 0.4f, -3.5f, -0.4f, -0.25f)
ZINDELO_FOOD_KIND(FoodHotdogItem, 0.35f, -4.5f, -0.25f, -0.25f)
ZINDELO_FOOD_KIND(FoodNuggetItem, 0.35f, -5.0f, -0.35f, -0.3f)
ZINDELO_FOOD_KIND(FoodPizzaItem, 0.3f, -5.0f, -0.25f, -0.25f)
#undef ZINDELO_FOOD_KIND
