/*
 * Builds a round's items and handles their capture. CreateItems gives the collectors their
 * colours, places the items and registers each with a collector or leaves it as a decoy, then
 * hands out the coins. From then on a collector reacts to physics contacts: Touched accepts only
 * items on its own target list, CaptureItem reports to the controller, and the collector's Update
 * draws the item in. The field's allItems list spans the whole round, captured items included,
 * until DestroyAllItems clears it. Colour ids are palette indices, and -1 means that no collector
 * or colour is assigned.
 */
#include "activities/minigames/alienorganizer/alien_organizer_field.h"

#include <algorithm>
#include <cmath>

#include "activities/minigames/alienorganizer/alien_organizer_controller.h"
#include "activities/minigames/alienorganizer/alien_organizer_game_manager.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"

namespace AlienOrganizerGame {

using engine::Vector2;
using engine::Vector3;

namespace {

// The clamp stops a long frame at the target; without it a captured item could fly past the centre
// or shrink to a negative scale.
float Blend(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

// Boxes that merely share an edge count as overlapping.
bool Overlap(const engine::Bounds2D& a, const engine::Bounds2D& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

}  // namespace

// ---- Collector

engine::Color AlienOrganizerCollector::targetColor() const {
    // The renderer is the only place the colour is kept, so without one the collector reads as
    // white and hands white to its items.
    if (const engine::SpriteRenderer* renderer = targetColorRenderer.get()) return renderer->color;
    return engine::Color(1, 1, 1, 1);
}

void AlienOrganizerCollector::setTargetColor(const engine::Color& color) {
    if (engine::SpriteRenderer* renderer = targetColorRenderer.get()) renderer->color = color;
}

void AlienOrganizerCollector::Awake() {
    if (!gameController.get())
        if (auto* controller = gameObject().GetComponentInParent<AlienOrganizerController>(true))
            gameController = *controller;
}

// Gives up the references to earlier items without destroying them; the items belong to the
// field's list.
void AlienOrganizerCollector::SetCollector(int id, const engine::Color& color) {
    targetId = id;
    setTargetColor(color);
    targetItems.clear();
    capturedItems.clear();
}

void AlienOrganizerCollector::CopyCollector(const AlienOrganizerCollector& other) {
    SetCollector(other.targetId, other.targetColor());
}

// The id of -1 is what tells CreateItems that this collector has no colour yet in the new round.
// The old colour stays on the renderer until SetCollector replaces it.
void AlienOrganizerCollector::ClearCollector() {
    targetId = -1;
    targetItems.clear();
    capturedItems.clear();
}

void AlienOrganizerCollector::AddTargetItem(AlienOrganizerItem& item) {
    // This check also ends the recursion between partners: the first collector adds the item and
    // calls the second, which adds it and calls back, and the first finds it already held. The
    // item must therefore be on the list before the partner is called.
    for (const auto& held : targetItems)
        if (held.get() == &item) return;
    targetItems.emplace_back(item);
    item.setTargetColor(targetColor());
    item.targetId = targetId;
    if (AlienOrganizerCollector* partner = matchCollector.get(); partner && partner != this)
        partner->AddTargetItem(item);
}

void AlienOrganizerCollector::CaptureItem(AlienOrganizerItem& item) {
    // The item leaves this collector's list only; a partner still holds it. The captured mark set
    // below is what keeps the partner from scoring it a second time.
    std::erase_if(targetItems, [&](const auto& held) { return held.get() == &item; });
    capturedItems.emplace_back(item);
    item.MarkCaptured();
    AlienOrganizerController* controller = gameController.get();
    if (!controller) return;
    if (item.awardCoins()) controller->AddCoins();
    controller->AddScore();
    controller->PlayRandomCaptureClip();
}

void AlienOrganizerCollector::Touched(engine::Collider2D& other) {
    AlienOrganizerController* controller = gameController.get();
    if (!controller || !controller->IsPlayingOrTutorial()) return;
    // The collider may sit on a child of the item, so the item is looked for up the parents.
    auto* item = other.gameObject().GetComponentInParent<AlienOrganizerItem>(true);
    if (!item || item->IsCaptured()) return;
    // Decoys and items of other collectors are on no list here, so touching them does nothing.
    for (const auto& held : targetItems)
        if (held.get() == item) {
            CaptureItem(*item);
            return;
        }
}

void AlienOrganizerCollector::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (engine::Collider2D* other = collision.otherCollider()) Touched(*other);
}

void AlienOrganizerCollector::OnTriggerEnter2D(engine::Collider2D& other) {
    Touched(other);
}

void AlienOrganizerCollector::Update() {
    const float dt = engine::Time::deltaTime();
    const Vector3 centre = transform().position();
    // Items destroyed since the last frame are dropped first, because the loop below dereferences
    // every entry.
    std::erase_if(capturedItems, [](const auto& held) { return held.get() == nullptr; });
    // The index advances only when nothing is erased, since an erase moves the next item into the
    // same slot.
    for (size_t i = 0; i < capturedItems.size();) {
        engine::Transform& t = capturedItems[i]->transform();
        const Vector3 p = t.position();
        t.setPosition(Vector3(Blend(p.x, centre.x, dt * captureMoveSpeed),
                              Blend(p.y, centre.y, dt * captureMoveSpeed), p.z));
        const Vector3 s = t.localScale();
        t.setLocalScale(
            Vector3(Blend(s.x, 0, dt * captureScaleSpeed), Blend(s.y, 0, dt * captureScaleSpeed), s.z));
        // Each step removes a share of what is left, so the scale nears 0 without promising to
        // reach it, and a small threshold ends the animation. Only the reference is dropped here;
        // the item stays in the field's list.
        if (t.localScale().x <= minCaptureScale)
            capturedItems.erase(capturedItems.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

// ---- Item

void AlienOrganizerItem::Awake() {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) rb_ = *body;
    if (!collider.get())
        if (auto* own = gameObject().GetComponent<engine::Collider2D>()) collider = *own;
}

engine::Color AlienOrganizerItem::targetColor() const {
    if (const engine::SpriteRenderer* renderer = targetColorRenderer.get()) return renderer->color;
    return engine::Color(1, 1, 1, 1);
}

void AlienOrganizerItem::setTargetColor(const engine::Color& color) {
    if (engine::SpriteRenderer* renderer = targetColorRenderer.get()) renderer->color = color;
}

void AlienOrganizerItem::setAwardCoins(bool award) {
    _awardCoins = award;
    UpdateCoin();
}

// Half the width of the collider's bounds, which is exact for a circle. Without a collider it is
// 0.
float AlienOrganizerItem::Radius() const {
    const engine::Collider2D* own = collider.get();
    if (!own) return 0;
    const engine::Bounds2D b = own->bounds();
    return 0.5f * b.size().x;
}

void AlienOrganizerItem::MarkCaptured() {
    captured_ = true;
    // Taking the body out of the simulation ends its contacts and lets the collector move the
    // transform without physics pulling against it.
    if (engine::Rigidbody2D* body = rb_.get()) body->setSimulated(false);
}

void AlienOrganizerItem::UpdateCoin() {
    if (_awardCoins) {
        // The coin is made at the first award and kept afterwards; withdrawing the award only
        // hides it, so a later award can show the same one again.
        if (!coin.get() && !coinPrefab.empty())
            if (engine::GameObject* made = engine::Templates::Instantiate(coinPrefab, &transform()))
                if (auto* component = made->GetComponent<MiniGame::MiniGameCoin>()) coin = *component;
        if (MiniGame::MiniGameCoin* shown = coin.get()) {
            shown->transform().setLocalPosition(Vector3(0, 0, coinZPosition));
            shown->gameObject().SetActive(true);
        }
    } else if (MiniGame::MiniGameCoin* shown = coin.get()) {
        shown->gameObject().SetActive(false);
    }
}

// ---- Field

void AlienOrganizerField::Awake() {
    if (!gameController.get())
        if (auto* controller = gameObject().GetComponentInParent<AlienOrganizerController>(true))
            gameController = *controller;
    if (!gameManager.get())
        if (auto* manager = gameObject().GetComponentInParent<AlienOrganizerGameManager>(true))
            gameManager = *manager;
    allCollectors.clear();
    // Inactive collectors are included, and the list is built once here, so CreateItems works with
    // the collectors present at this moment.
    for (AlienOrganizerCollector* collector :
         gameObject().GetComponentsInChildren<AlienOrganizerCollector>(true))
        allCollectors.emplace_back(*collector);
    // The markers serve only as positions, which can still be read while their objects are
    // inactive.
    for (const auto& marker : itemFallbackPositions)
        if (engine::Transform* t = marker.get()) t->gameObject().SetActive(false);
    if (engine::Transform* start = alienStartPosition.get()) start->gameObject().SetActive(false);
}

void AlienOrganizerField::Start() {
    if (itemFallbackPositions.empty())
        engine::Log::Info("No item fallback positions specified for field " + gameObject().name());
}

void AlienOrganizerField::DestroyAllItems() {
    for (const auto& held : allItems)
        if (AlienOrganizerItem* item = held.get()) engine::Destroy(item->gameObject());
    allItems.clear();
}

// Switches on the areas that items are placed in. CreateItems needs them while it reads their
// bounds and switches them off again at the end, so they take no part in play.
void AlienOrganizerField::EnableAllBoundsColliders(bool enable) {
    for (const auto* area : {&boundsFullCollider, &boundsHasCollectorCollider, &boundsNoCollectorCollider})
        if (engine::Collider2D* collider = area->get()) collider->setEnabled(enable);
    for (const auto& held : allCollectors)
        if (AlienOrganizerCollector* collector = held.get())
            if (engine::Collider2D* area = collector->overrideBoundsFullCollider.get())
                area->setEnabled(enable);
    engine::Physics2D::SyncTransforms();
}

// Starts at a random index and walks on, wrapping round, to the first one not in use. With count
// 4, indices 1 and 2 used and a start at 1, it passes 1 and 2 and returns 3. The result is -1 when
// every index is taken or count is not positive. With markAsUsed false the list is left unchanged,
// so the same index can come up again.
int AlienOrganizerField::GetUniqueRandomIndex(int count, std::vector<int>& usedIndices, bool markAsUsed) {
    if (count <= 0) return -1;
    const int start = engine::Random::Range(0, count);
    for (int k = 0; k < count; ++k) {
        const int index = (start + k) % count;
        if (std::find(usedIndices.begin(), usedIndices.end(), index) != usedIndices.end()) continue;
        if (markAsUsed) usedIndices.push_back(index);
        return index;
    }
    return -1;
}

Vector3 AlienOrganizerField::GetRandomPosition(const AlienOrganizerItem& item,
                                               const engine::Bounds2D& bounds) {
    const float depth = item.transform().position().z;
    // Half as much again as the item's radius, which leaves a gap to its neighbours.
    const float radius = 1.5f * item.Radius();
    const engine::GameObject& self = item.gameObject();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const float x = engine::Random::Range(bounds.min.x, bounds.max.x);
        const float y = engine::Random::Range(bounds.min.y, bounds.max.y);
        bool clear = true;
        for (engine::Collider2D* hit :
             engine::Physics2D::OverlapCircleAll(Vector2(x, y), radius, avoidLayerMask)) {
            const engine::GameObject* owner = &hit->gameObject();
            bool own = false;
            // The item already exists in the physics world and could block its own spot, so a hit
            // on it or on any of its children is ignored by walking up from the collider that was
            // hit.
            for (const engine::GameObject* o = owner; o;
                 o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
                if (o == &self) {
                    own = true;
                    break;
                }
            if (!own) {
                clear = false;
                break;
            }
        }
        if (clear) return Vector3(x, y, depth);
    }
    engine::Log::Info("Could not find item position, using a fallback position instead!");
    // Markers that no longer exist are filtered out first, so the random pick below only has live
    // ones.
    std::vector<engine::Transform*> markers;
    for (const auto& marker : itemFallbackPositions)
        if (engine::Transform* t = marker.get()) markers.push_back(t);
    if (markers.empty()) {
        // Without markers, a random point of the area, crowded or not.
        return Vector3(engine::Random::Range(bounds.min.x, bounds.max.x),
                       engine::Random::Range(bounds.min.y, bounds.max.y), depth);
    }
    // The marker is used without an overlap test. The random shift of up to 1 on each axis keeps
    // items that share a marker from landing on exactly the same point.
    const Vector3 spot = markers[size_t(engine::Random::Range(0, int(markers.size())))]->position();
    return Vector3(spot.x + engine::Random::Range(-1.0f, 1.0f), spot.y + engine::Random::Range(-1.0f, 1.0f),
                   depth);
}

void AlienOrganizerField::CreateItems() {
    DestroyAllItems();
    EnableAllBoundsColliders(true);
    // All ids must be cleared before any colour is given: the loop below takes an id of 0 or more
    // as a colour of this round, and a leftover id would be copied to a partner.
    for (const auto& held : allCollectors)
        if (AlienOrganizerCollector* collector = held.get()) collector->ClearCollector();

    // Colours: partners share one, every other collector takes a palette colour of its own.
    std::vector<int> usedColors;
    const int paletteSize = int(itemColors.size());
    for (const auto& held : allCollectors) {
        AlienOrganizerCollector* collector = held.get();
        if (!collector) continue;
        if (AlienOrganizerCollector* partner = collector->matchCollector.get()) {
            // It works whichever partner comes first. If the partner already has a colour, it is
            // copied and the id check below skips the draw. If not, this collector draws one, and
            // the link set back on the partner makes it copy that colour when its turn comes, even
            // if only one side named the other.
            if (partner->targetId >= 0) collector->CopyCollector(*partner);
            partner->matchCollector = *collector;
        }
        if (collector->targetId >= 0) continue;
        int index = GetUniqueRandomIndex(paletteSize, usedColors, true);
        if (index < 0) {
            engine::Log::Info("Not enough colors!");
            // Once the palette is used up, colours repeat; an empty palette gives -1 and white.
            index = paletteSize > 0 ? engine::Random::Range(0, paletteSize) : -1;
        }
        collector->SetCollector(index, index >= 0 ? itemColors[size_t(index)] : engine::Color(1, 1, 1, 1));
    }

    const int collectorCount = int(allCollectors.size());
    // A negative override means that the field's own value applies, while an override of 0 is
    // taken as a real 0.
    auto minimumOf = [&](const AlienOrganizerCollector& c) {
        return c.overrideMinItems >= 0 ? c.overrideMinItems : minItemsPerCollector;
    };
    auto maximumOf = [&](const AlienOrganizerCollector& c) {
        return c.overrideMaxItems >= 0 ? c.overrideMaxItems : maxItemsPerCollector;
    };
    // Each item goes first to a collector below its minimum, then to one below its maximum, and
    // otherwise becomes a decoy. With 10 items and three unpaired collectors, minimum 2 and
    // maximum 3, the first 6 fill the minimums, the next 3 reach the maximums and the tenth is a
    // decoy. An item given to one of two partners is registered with both.
    for (int n = 0; n < totalItems && !itemPrefabs.empty(); ++n) {
        const std::string& prefab = itemPrefabs[size_t(engine::Random::Range(0, int(itemPrefabs.size())))];
        engine::GameObject* made = engine::Templates::Instantiate(prefab, &transform());
        AlienOrganizerItem* item = made ? made->GetComponent<AlienOrganizerItem>() : nullptr;
        if (!item) {
            // A template without the item component uses up its turn, so the field can end up with
            // fewer than totalItems.
            if (made) engine::Destroy(*made);
            continue;
        }
        AlienOrganizerCollector* chosen = nullptr;
        // This pass depends on the field's own minimum; below 1 it is skipped, whatever a
        // collector's override says.
        if (minItemsPerCollector >= 1 && collectorCount > 0) {
            const int start = engine::Random::Range(0, collectorCount);
            for (int k = 0; k < collectorCount && !chosen; ++k) {
                AlienOrganizerCollector* c = allCollectors[size_t((start + k) % collectorCount)].get();
                if (c && c->NumberOfTargetItems() < minimumOf(*c)) chosen = c;
            }
        }
        if (!chosen && collectorCount > 0) {
            const int start = engine::Random::Range(0, collectorCount);
            for (int k = 0; k < collectorCount && !chosen; ++k) {
                AlienOrganizerCollector* c = allCollectors[size_t((start + k) % collectorCount)].get();
                // A negative maximum means no limit.
                if (c && (maximumOf(*c) < 0 || maximumOf(*c) > c->NumberOfTargetItems())) chosen = c;
            }
        }
        // The collector's own area comes first, then the shared area for its kind of item, then
        // the full area, and last the field's bounds.
        engine::Collider2D* area =
            chosen ? (chosen->overrideBoundsFullCollider.get() ? chosen->overrideBoundsFullCollider.get()
                                                               : boundsHasCollectorCollider.get())
                   : boundsNoCollectorCollider.get();
        if (!area) area = boundsFullCollider.get();
        // The item was only just created, so physics has to take in its transform before the
        // bounds are read and the overlaps are tested.
        engine::Physics2D::SyncTransforms();
        const engine::Bounds2D bounds = area ? area->bounds() : FullBounds();
        item->transform().setPosition(GetRandomPosition(*item, bounds));
        if (chosen) {
            chosen->AddTargetItem(*item);
        } else {
            // A decoy takes a colour no collector holds; when every colour is held there is none
            // to give, and the item is not made.
            const int index = GetUniqueRandomIndex(paletteSize, usedColors, false);
            if (index < 0) {
                engine::Log::Warning("No free colour left for a decoy in field " + gameObject().name());
                engine::DestroyImmediate(item->gameObject());
                continue;
            }
            item->setTargetColor(itemColors[size_t(index)]);
            // The id of -1 also keeps decoys out of the coin search below.
            item->targetId = -1;
        }
        allItems.emplace_back(*item);
        // Lets the overlap test for the next item see this one where it now stands.
        engine::Physics2D::SyncTransforms();
    }

    // Coins on items meant for a collector, from a random start.
    coinsPlaced_ = 0;
    const int itemCount = int(allItems.size());
    for (int c = 0; c < numberOfCoins && itemCount > 0; ++c) {
        const int start = engine::Random::Range(0, itemCount);
        AlienOrganizerItem* found = nullptr;
        for (int k = 0; k < itemCount && !found; ++k) {
            AlienOrganizerItem* item = allItems[size_t((start + k) % itemCount)].get();
            if (item && item->targetId >= 0 && !item->awardCoins()) found = item;
        }
        // No item meant for a collector is left without a coin, so further turns would find
        // nothing either. With 5 coins and 3 such items, 3 are placed.
        if (!found) break;
        found->setAwardCoins(true);
        ++coinsPlaced_;
    }
    engine::Log::Error("Added " + std::to_string(coinsPlaced_) + "/" + std::to_string(numberOfCoins) +
                       " coins, total items: " + std::to_string(itemCount));
    EnableAllBoundsColliders(false);
}

engine::Bounds2D AlienOrganizerField::FullBounds() const {
    const engine::Collider2D* bounds = fullFieldBounds.get();
    if (!bounds) return {};
    // A box is read from its own shape, so that a field not yet in the physics world has a size.
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(bounds)) {
        const engine::Transform& t = box->transform();
        const Vector3 centre = t.TransformPoint(Vector3(box->offset(), 0));
        const Vector3 scale = t.lossyScale();
        // The absolute scale keeps min below max on a mirrored field: a box 20 wide at scale -2
        // has a half width of 20.
        const Vector2 half(0.5f * box->size().x * std::abs(scale.x),
                           0.5f * box->size().y * std::abs(scale.y));
        return engine::Bounds2D{Vector2(centre.x, centre.y) - half, Vector2(centre.x, centre.y) + half};
    }
    return bounds->bounds();
}

bool AlienOrganizerField::InCameraView() const {
    engine::Camera* camera = viewCamera.get();
    if (!camera)
        if (AlienOrganizerGameManager* manager = gameManager.get()) camera = manager->camera.get();
    // Without a camera the field counts as out of view, so a hide request takes effect at once.
    if (!camera) return false;
    const Vector3 a = camera->ViewportToWorldPoint(Vector3(0, 0, 0));
    const Vector3 b = camera->ViewportToWorldPoint(Vector3(1, 1, 0));
    // The corners are sorted because a turned camera can put the viewport's (0, 0) above or to the
    // right of (1, 1).
    engine::Bounds2D view{Vector2(std::min(a.x, b.x), std::min(a.y, b.y)),
                          Vector2(std::max(a.x, b.x), std::max(a.y, b.y))};
    return Overlap(view, FullBounds());
}

// Carries out a pending hide once the field has left the view, so it does not vanish in front of
// the player.
void AlienOrganizerField::CheckHide() {
    if (!hiding_) return;
    if (InCameraView()) return;
    hiding_ = false;
    gameObject().SetActive(false);
}

void AlienOrganizerField::ShowField(bool show) {
    if (show) {
        // Showing the field again also cancels a hide still waiting, which Update would otherwise
        // carry out later.
        hiding_ = false;
        gameObject().SetActive(true);
        return;
    }
    // An inactive field needs no hiding, and a pending request must not be left on it, or it could
    // switch the field off after being shown by other means.
    if (hiding_ || !gameObject().activeInHierarchy()) return;
    hiding_ = true;
    // A field already out of view is switched off within this call rather than at the next Update.
    CheckHide();
}

void AlienOrganizerField::Update() {
    CheckHide();
}

// Without a start marker the node keeps its position, but its rotation and motion are still reset.
void AlienOrganizerField::PositionAtAlienStart(engine::Transform& node) {
    if (engine::Transform* start = alienStartPosition.get()) {
        const Vector3 p = start->position();
        // The node keeps its own depth, so its drawing order does not depend on the marker.
        node.setPosition(Vector3(p.x, p.y, node.position().z));
    }
    node.setLocalRotation(engine::Quaternion(1, 0, 0, 0));
    if (auto* body = node.gameObject().GetComponent<engine::Rigidbody2D>()) {
        // Speed and spin left from before would otherwise carry the body away from the start
        // point.
        body->setVelocity(Vector2(0, 0));
        body->setAngularVelocity(0);
    }
    engine::Physics2D::SyncTransforms();
}

}  // namespace AlienOrganizerGame
