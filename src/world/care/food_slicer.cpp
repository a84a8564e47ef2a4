/*
 * Cuts a food's picture into strips across the eating direction and lets round bites eat them from
 * the front. The groups lie in eating order: the front strip, the next one and the uncut rest,
 * from which CreateAdditionalGroup cuts a further strip when the front one is used up. Awake
 * measures the picture, and DoInitialSlicing must run before any bite, since it makes the first
 * groups and replays the saved amount. A bite cuts nearby slices along tangents of its circle,
 * removes the pieces inside it, refills the groups and tells the food item if a group went.
 */
#include "world/care/food_slicer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/care/food_item.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

void MissingCase(FoodSlicer::SliceDirection direction) {
    engine::Log::Error("Missing case for SliceDirection: " + std::to_string(int(direction)));
}

// Turns a vector clockwise by the given degrees (x to the right, y up).
Vector3 TurnClockwise(Vector3 v, float degrees) {
    // 90 degrees turns (0, 1) into (1, 0). Negative angles turn the other way, which BiteAt uses
    // for the first cut of its fan.
    const float a = degrees * float(M_PI) / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return Vector3(v.x * c + v.y * s, -v.x * s + v.y * c, 0.0f);
}

// Reads a whole decimal number with an optional sign. Empty text, a lone sign, any other character
// or a number outside the int range gives false and leaves the value untouched.
bool ReadInteger(const std::string& text, int& value) {
    if (text.empty()) return false;
    size_t i = 0;
    if (text[0] == '-' || text[0] == '+') i = 1;
    if (i >= text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        // Stops long before the 64-bit sum could overflow. One more than the largest int is let
        // through because it is valid after a minus sign; the range check below refuses it without
        // one.
        if (v > int64_t(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (text[0] == '-') v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    value = int(v);
    return true;
}

}  // namespace

// ---- Creation and frame

void FoodSlicer::Awake() {
    owningFoodItem = gameObject().GetComponent<FoodItem>();
    GameObject* target = targetObject.get();
    if (!target) return;
    initialCollider = target->GetComponent<engine::Collider2D>();
    // The scale at this moment is the reference for bite radii: BiteAt compares the food's later
    // scale with it.
    initialLossyScale = transform().lossyScale();
    // The target's outline box in world space: from its polygon when it has one (known before the
    // collider joins the world), else from the collider itself.
    engine::Bounds box;
    bool haveBox = false;
    if (auto* polygon = target->GetComponent<engine::PolygonCollider2D>();
        polygon && !polygon->points().empty()) {
        for (Vector2 p : polygon->points()) {
            const Vector3 world = target->transform().TransformPoint(Vector3(p + polygon->offset(), 0.0f));
            // The first point starts the box. Growing a default box instead would draw its own
            // centre into the result.
            if (!haveBox)
                box = engine::Bounds{world, Vector3(0.0f)};
            else
                box.Encapsulate(world);
            haveBox = true;
        }
    } else if (engine::Collider2D* collider = initialCollider.get()) {
        const engine::Bounds2D b = collider->bounds();
        box = engine::Bounds::MinMax(Vector3(b.min, 0.0f), Vector3(b.max, 0.0f));
        haveBox = true;
    }
    if (!haveBox) return;
    const Vector3 here = transform().position();
    // A scale of zero counts as 1, so the division below stays finite. The absolute value keeps
    // extents positive for a mirrored food.
    const float scaleX = std::fabs(CurrentScaleX()) > 0 ? std::fabs(CurrentScaleX()) : 1.0f;
    initialLocalBounds.center = Vector3(box.center.x - here.x, box.center.y - here.y, 0.0f);
    initialLocalBounds.extents = Vector3(box.extents.x / scaleX, box.extents.y / scaleX, 0.0f);
    // Half the diagonal of the box: extents of 3 and 4 give 5. RecalculateCurrentBounds builds a
    // square from it whose size does not change as the food turns.
    initialLocalBoundsRadius = std::sqrt(initialLocalBounds.extents.x * initialLocalBounds.extents.x +
                                         initialLocalBounds.extents.y * initialLocalBounds.extents.y);
}

float FoodSlicer::CurrentScaleX() const {
    return transform().lossyScale().x;
}

int FoodSlicer::MaxGroups() const {
    // Rounds to the nearest number because the fraction is a float: 1 / 0.1f is slightly less than
    // 10, and cutting off the decimals would give 9 groups. A fraction of zero or less gives no
    // groups.
    return groupDimFrac > 0 ? int(std::lround(1.0 / static_cast<double>(groupDimFrac))) : 0;
}

void FoodSlicer::RecalculateCurrentBounds() {
    // Must be called again whenever the food has moved or changed its scale, so the methods that
    // need the box call it first.
    const Vector3 here = transform().position();
    const float half = initialLocalBoundsRadius * std::fabs(CurrentScaleX());
    currentFullBounds = engine::Bounds{Vector3(here.x, here.y, 0.0f), Vector3(half, half, 0.0f)};
}

engine::Bounds FoodSlicer::SliceBounds(const GameObject& slice) {
    // Without a renderer the box is a single point at the slice's position. Depth is flattened so
    // that later tests work in the plane.
    engine::Bounds box{slice.transform().position(), Vector3(0.0f)};
    if (auto* mesh = slice.GetComponent<engine::MeshRenderer>())
        box = mesh->bounds();
    else if (auto* sprite = slice.GetComponent<engine::SpriteRenderer>())
        box = sprite->bounds();
    box.center.z = 0;
    box.extents.z = 0;
    return box;
}

// ---- Directions

Vector3 FoodSlicer::GetEatDirection(bool worldDirection) const {
    // Points from the edge that is eaten first into the food: LeftToRight starts at the left edge
    // and gives (1, 0, 0). An unknown value is logged and gives zero.
    Vector3 direction(0.0f);
    switch (sliceDirection) {
        case SliceDirection::LeftToRight:
            direction = Vector3(1, 0, 0);
            break;
        case SliceDirection::RightToLeft:
            direction = Vector3(-1, 0, 0);
            break;
        case SliceDirection::TopToBottom:
            direction = Vector3(0, -1, 0);
            break;
        case SliceDirection::BottomToTop:
            direction = Vector3(0, 1, 0);
            break;
        default:
            MissingCase(sliceDirection);
            return direction;
    }
    return worldDirection ? transform().TransformDirection(direction) : direction;
}

bool FoodSlicer::IsFirstEarliest(Vector3 first, Vector3 second) const {
    // Compares in the food's own frame, so the answer holds when the food is turned. Equal places
    // give false.
    const Vector3 a = transform().InverseTransformPoint(first), b = transform().InverseTransformPoint(second);
    switch (sliceDirection) {
        case SliceDirection::LeftToRight:
            return b.x > a.x;
        case SliceDirection::RightToLeft:
            return a.x > b.x;
        case SliceDirection::TopToBottom:
            return a.y > b.y;
        case SliceDirection::BottomToTop:
            return b.y > a.y;
        default:
            MissingCase(sliceDirection);
            return true;
    }
}

void FoodSlicer::GetSlicePositions(int g, Vector3& start, Vector3& end) {
    RecalculateCurrentBounds();
    const float width = initialLocalBounds.size().x + 0.05f, height = initialLocalBounds.size().y + 0.05f;
    Vector3 across(0.0f);
    float length = 0, breadth = 0;
    switch (sliceDirection) {
        case SliceDirection::LeftToRight:
        case SliceDirection::RightToLeft:
            across = Vector3(0, -1, 0);
            length = width;
            breadth = height;
            break;
        case SliceDirection::TopToBottom:
        case SliceDirection::BottomToTop:
            across = Vector3(1, 0, 0);
            length = height;
            breadth = width;
            break;
        default:
            MissingCase(sliceDirection);
            break;
    }
    const Vector3 e = GetEatDirection(false);
    // The front edge lies at -0.5 of the length and the boundary behind group g lies g + 1 strips
    // further in. With a fraction of 0.2, group 0 ends at -0.3 and group 1 at -0.1 of the length
    // along the eating direction.
    const Vector3 boundary = -e * length * (0.5f - float(g + 1) * groupDimFrac);
    const Vector3 localStart = boundary - across * (breadth + 0.1f);
    const Vector3 localEnd = localStart + across * (breadth + 0.1f);
    start = transform().TransformPoint(localStart);
    end = transform().TransformPoint(localEnd);
    start.z = end.z = 0;
    ShowMarker(start, 0.25f, g);
    ShowMarker(end, 0.25f, g);
}

int FoodSlicer::VectorBoundsIntersect(Vector3 origin, Vector3 direction, Vector3& first, Vector3& second) {
    // Finds where an endless line through the origin point crosses the slightly enlarged square
    // around the food; crossings behind the origin count too. Returns how many of the two points
    // were set, so callers may use both only when it returns 2. A zero direction finds none.
    RecalculateCurrentBounds();
    const float minX = currentFullBounds.min().x - 0.1f, maxX = currentFullBounds.max().x + 0.1f;
    const float minY = currentFullBounds.min().y - 0.1f, maxY = currentFullBounds.max().y + 0.1f;
    int found = 0;
    auto consider = [&](Vector3 p) {
        // The small tolerance keeps crossings at a corner that rounding has pushed just outside.
        if (p.x < minX - 0.001f || p.x > maxX + 0.001f || p.y < minY - 0.001f || p.y > maxY + 0.001f)
            return false;
        (found == 0 ? first : second) = p;
        return ++found == 2;
    };
    if (direction.y != 0) {
        for (float y : {minY, maxY}) {
            const float t = (y - origin.y) / direction.y;
            if (consider(Vector3(origin.x + direction.x * t, y, 0.0f))) return 2;
        }
    }
    if (direction.x != 0) {
        for (float x : {minX, maxX}) {
            const float t = (x - origin.x) / direction.x;
            if (consider(Vector3(x, origin.y + direction.y * t, 0.0f))) return 2;
        }
    }
    return found;
}

// ---- Parents and groups

void FoodSlicer::MakeParents() {
    // One parent each for the front group, the next group and the rest. They let the path finder
    // ignore a whole group through a single object. A second call does nothing.
    if (!useParentObjects || !groupParents.empty()) return;
    GameObject* target = targetObject.get();
    engine::Transform* under = target ? target->transform().parent() : transform().parent();
    for (int i = 0; i < 3; ++i) {
        GameObject& parent = GameObject::Create("Parent" + std::to_string(i), under);
        parent.transform().setLocalPosition(Vector3(0.0f));
        parent.transform().setLocalScale(Vector3(1.0f));
        groupParents.emplace_back(&parent);
    }
}

engine::Transform* FoodSlicer::ParentAt(size_t index) const {
    if (groupParents.empty()) return nullptr;
    // Groups beyond the last parent share it.
    index = std::min(index, groupParents.size() - 1);
    GameObject* parent = groupParents[index].get();
    return parent ? &parent->transform() : nullptr;
}

void FoodSlicer::DestroySlice(const Slice& slice) {
    if (GameObject* object = slice.get(); object && !object->isDestroyQueued()) engine::Destroy(*object);
}

void FoodSlicer::AddSliceAtNewPriority(GameObject& slice) {
    // A slice keeps its place in the world when it changes parent, so the picture does not jump.
    if (engine::Transform* parent = ParentAt(std::min<size_t>(2, sliceGroups.size())))
        slice.transform().SetParent(parent, true);
    SliceGroup group;
    group.slices.emplace_back(&slice);
    // The number is fixed for the group's life, while its index in the list falls as groups in
    // front of it are removed.
    group.groupNumber = groupsMade++;
    sliceGroups.push_back(std::move(group));
}

// An index outside the list is ignored. With destroySlices false the objects live on, and the
// caller must have taken hold of them beforehand.
void FoodSlicer::RemoveAllSlicesAtPriority(int index, bool reduceGroupsMade, bool destroySlices) {
    if (index < 0 || index >= int(sliceGroups.size())) return;
    if (destroySlices)
        for (const Slice& slice : sliceGroups[index].slices) DestroySlice(slice);
    sliceGroups.erase(sliceGroups.begin() + index);
    // Gives the number back so that a group which is about to be cut again can reuse it.
    if (reduceGroupsMade) --groupsMade;
    if (size_t(index) < groupParents.size()) {
        // The parent moves to the end as its group goes. The groups behind move up by one and
        // still match their parents, and the freed parent is used for a group made later.
        engine::Ref<GameObject> parent = groupParents[index];
        groupParents.erase(groupParents.begin() + index);
        groupParents.push_back(parent);
    }
}

// Splits the next strip off the rest and returns whether more strips can follow. With five groups,
// the first call cuts the target into groups 0 and 1; the second takes back number 1 and cuts that
// piece into groups 1 and 2. The last cut yields groups 3 and 4.
bool FoodSlicer::CreateAdditionalGroup() {
    const int maxGroups = MaxGroups();
    if (groupsMade >= maxGroups) {
        ++groupsMade;
        return false;
    }
    const int index = std::max(0, int(sliceGroups.size()) - 1);
    GameObject* piece = nullptr;
    if (groupsMade > 0 && !sliceGroups.empty()) {
        for (const Slice& slice : sliceGroups[index].slices)
            if ((piece = slice.get())) break;
        // The rest's other pieces, if a failed cut left any, go with it.
        for (const Slice& slice : sliceGroups[index].slices)
            if (slice.get() != piece) DestroySlice(slice);
        // The piece itself is kept, since it is what gets cut next. Its number goes back, so
        // groupsMade is again the number of the strip to cut off.
        RemoveAllSlicesAtPriority(index, true, false);
    }
    GameObject* toCut = piece ? piece : targetObject.get();
    Vector3 start, end;
    // While groupsMade is still the number of the strip being cut off, it also names the boundary
    // behind it.
    GetSlicePositions(groupsMade, start, end);
    slicedObjectInfo.clear();
    if (toCut) engine::SpriteCutter::CutObject(*toCut, start, end, slicedObjectInfo, maxCutDepth, false);
    if (slicedObjectInfo.empty() || slicedObjectInfo[0].childObjects.size() < 2) {
        // After a failed cut the piece returns as the rest. The extra step of groupsMade makes the
        // next call try the following boundary instead of repeating this one.
        if (piece) AddSliceAtNewPriority(*piece);
        ++groupsMade;
        return groupsMade < maxGroups;
    }
    engine::Destroy(*toCut);
    GameObject* a = slicedObjectInfo[0].childObjects[0].get();
    GameObject* b = slicedObjectInfo[0].childObjects[1].get();
    for (size_t i = 2; i < slicedObjectInfo[0].childObjects.size(); ++i)
        if (GameObject* extra = slicedObjectInfo[0].childObjects[i].get()) engine::Destroy(*extra);
    // The cutter's order of pieces is not relied on: the piece nearer the front must become the
    // strip, and the other the new rest.
    if (!IsFirstEarliest(SliceBounds(*a).center, SliceBounds(*b).center)) std::swap(a, b);
    AddSliceAtNewPriority(*a);
    AddSliceAtNewPriority(*b);
    return groupsMade < maxGroups;
}

void FoodSlicer::EnableColliders(bool enable) {
    // Reaches the target and every slice in the groups, so slices made while the colliders were on
    // are switched along with the older ones.
    if (engine::Collider2D* collider = initialCollider.get()) collider->setEnabled(enable);
    for (SliceGroup& group : sliceGroups)
        for (const Slice& slice : group.slices)
            if (GameObject* object = slice.get()) {
                if (auto* collider = object->GetComponent<engine::Collider2D>()) collider->setEnabled(enable);
                if (auto* body = object->GetComponent<engine::Rigidbody2D>()) body->setSimulated(enable);
            }
}

void FoodSlicer::DoInitialSlicing() {
    if (completedInitialSlicing) return;
    engine::Collider2D* collider = initialCollider.get();
    // Colliders are on during the cutting and go back to their earlier state at the end, including
    // those of the new slices.
    const bool wasEnabled = collider ? collider->enabled() : true;
    EnableColliders(true);
    if (useParentObjects) MakeParents();
    while (sliceGroups.size() < 3 && CreateAdditionalGroup()) {
    }
    // Comes after the first groups exist, because restoring works by dropping groups from the
    // front and biting what is left.
    DoRestoreEatenAmount();
    EnableColliders(wasEnabled);
    completedInitialSlicing = true;
}

// ---- The eaten amount

int FoodSlicer::PrimaryGroupNumber() const {
    // An empty list gives -1 here and in the two methods below, so a finished food is written as
    // "-1,-1,-1".
    return sliceGroups.empty() ? -1 : sliceGroups[0].groupNumber;
}
int FoodSlicer::PrimaryGroupBites() const {
    return sliceGroups.empty() ? -1 : sliceGroups[0].groupBites;
}
int FoodSlicer::SecondaryGroupBites() const {
    return sliceGroups.size() < 2 ? -1 : sliceGroups[1].groupBites;
}
std::string FoodSlicer::EatenAmountString() const {
    // Front group number, bites in it, bites in the next group. "2,3,0" means that groups 0 and 1
    // are gone and group 2 has had three bites. DoRestoreEatenAmount reads the same order.
    return std::to_string(PrimaryGroupNumber()) + "," + std::to_string(PrimaryGroupBites()) + "," +
           std::to_string(SecondaryGroupBites());
}

bool FoodSlicer::ParseEatenAmount(const std::string& text, int& groupNumber, int& primaryBites,
                                  int& secondaryBites) {
    // Returns false only when there are not exactly three parts. A part that is no number is
    // logged and, like those after it, becomes 0, while earlier ones stay: "3,x,2" gives 3, 0, 0.
    groupNumber = primaryBites = secondaryBites = 0;
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) parts.push_back(part);
    // getline yields no empty part after a final comma, so "1,2," would count as two parts without
    // this.
    if (!text.empty() && text.back() == ',') parts.emplace_back();
    if (parts.size() != 3) {
        engine::Log::Error("restoreEatenAmountString in incorrect format: " + text);
        return false;
    }
    int* values[] = {&groupNumber, &primaryBites, &secondaryBites};
    for (size_t i = 0; i < 3; ++i) {
        if (!ReadInteger(parts[i], *values[i])) {
            engine::Log::Error("restoreEatenAmountString in incorrect format: " + text);
            for (size_t j = i; j < 3; ++j) *values[j] = 0;
            break;
        }
    }
    return true;
}

// Rebuilds an approximation from the saved counts: the shape of the earlier bites is not stored.
// It uses the slicer's own BiteAt, so a replayed bite neither awards anything nor marks the item
// as modified.
void FoodSlicer::DoRestoreEatenAmount() {
    FoodItem* food = owningFoodItem.get();
    if (!food || !food->ownedInstance) return;
    const std::string& text = food->ownedInstance->configString;
    if (text.empty()) return;
    int n = 0, b1 = 0, b2 = 0;
    if (!ParseEatenAmount(text, n, b1, b2)) return;
    // The loop ends once no group is left, so a huge group number costs no more than the food has.
    for (int i = 0; i < n && !sliceGroups.empty(); ++i) {
        // The number is not given back here, so the next group keeps its own. After n rounds the
        // group in front is normally number n, as it was when saved.
        RemoveAllSlicesAtPriority(0, false, true);
        CreateAdditionalGroup();
    }
    const float radius = food->MinimumBiteRadius();
    const Vector3 direction = GetEatDirection(true);
    const int rememberedGroup = PrimaryGroupNumber();
    // Added in 64 bits because both counts come from text and their sum could exceed an int.
    const int64_t wanted = int64_t(b1) + int64_t(b2);
    if (wanted < 1) return;
    // The cap keeps a huge saved count from holding up the start. Bites that remove nothing use up
    // attempts as well.
    const int64_t attempts = std::min<int64_t>(wanted, maxRestoreAttempts);
    for (int64_t attempt = 0; attempt < attempts && !sliceGroups.empty(); ++attempt) {
        Vector3 position;
        if (!GetRandomBitePosition(position)) continue;
        if (!BiteAt(position, radius, direction)) continue;
        // Once the saved front group is used up, the replay stops, so that it does not eat into a
        // group that was still in place when the amount was saved.
        if (sliceGroups.empty() || PrimaryGroupNumber() != rememberedGroup) break;
        // In the last group the replay stops after maxBitesForLastGroupWhenRestoring bites, since
        // eating that group up would leave no food at all.
        if (PrimaryGroupNumber() == MaxGroups() - 1 &&
            sliceGroups[0].groupBites > maxBitesForLastGroupWhenRestoring - 1)
            break;
    }
}

// ---- Bites

void FoodSlicer::GetSlicesToSlice(Vector3 position, float radius) {
    // Gathers slices of the front two groups whose box the circle reaches. The second group is
    // included because a bite can reach past the front strip; a third group, the uncut rest, is
    // left whole for CreateAdditionalGroup.
    availableToSlice.clear();
    for (size_t g = 0; g < std::min<size_t>(2, sliceGroups.size()); ++g)
        for (const Slice& slice : sliceGroups[g].slices) {
            GameObject* object = slice.get();
            if (!object || !object->activeInHierarchy()) continue;
            const engine::Bounds box = SliceBounds(*object);
            if (box.size().x < 0 && box.size().y < 0) continue;
            // The point of the box nearest to the centre decides. For a centre at (0, 0) and a box
            // from (1, 0) to (2, 1) that is (1, 0), so a radius of 1.5 reaches it and a radius of
            // 1 does not.
            const Vector3 closest = glm::clamp(Vector3(position.x, position.y, 0.0f), box.min(), box.max());
            const float dx = closest.x - position.x, dy = closest.y - position.y;
            if (dx * dx + dy * dy < radius * radius) availableToSlice.push_back(slice);
        }
}

// Swaps each cut slice for its pieces within the same group, so cutting does not change which
// group a part of the food belongs to.
void FoodSlicer::AddSlicesAtMatchingPriority(const std::vector<engine::SlicedSprite>& records) {
    priorityNumbers.clear();
    for (const engine::SlicedSprite& record : records) {
        bool found = false;
        for (size_t g = 0; g < sliceGroups.size() && !found; ++g) {
            auto& slices = sliceGroups[g].slices;
            for (size_t i = 0; i < slices.size(); ++i)
                if (slices[i].get() && slices[i].get() == record.originalObject.get()) {
                    // The original goes as its pieces take over; left in the group, it would be
                    // drawn and eaten beside them.
                    DestroySlice(slices[i]);
                    slices.erase(slices.begin() + long(i));
                    priorityNumbers.push_back(int(g));
                    found = true;
                    break;
                }
        }
    }
    if (priorityNumbers.size() < records.size())
        engine::Log::Error("Missing original SlicedObject in sliceGroups");
    // With no group to hold them, the pieces are destroyed rather than left lying in the scene
    // without an owner.
    if (sliceGroups.empty()) {
        for (const engine::SlicedSprite& record : records)
            for (const Slice& piece : record.childObjects) DestroySlice(piece);
        return;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const int g = i < priorityNumbers.size() ? priorityNumbers[i] : int(sliceGroups.size()) - 1;
        engine::Transform* parent = ParentAt(size_t(g));
        for (const Slice& piece : records[i].childObjects) {
            GameObject* object = piece.get();
            if (!object) continue;
            if (parent) object->transform().SetParent(parent, true);
            sliceGroups[g].slices.push_back(piece);
        }
    }
}

void FoodSlicer::RemoveObjectsWithinCircleAndCleanup(Vector3 position, float radius, bool& removedAny) {
    removedAny = false;
    // A slice goes when the centre of its box lies in the circle, even if a corner sticks out.
    // Crumbs no larger than minDimensionForSlice both ways go wherever they lie in these two
    // groups; otherwise tiny leftovers could keep a group from becoming empty.
    for (size_t g = 0; g < std::min<size_t>(2, sliceGroups.size()); ++g) {
        auto& slices = sliceGroups[g].slices;
        slicesToRemove.clear();
        for (const Slice& slice : slices) {
            GameObject* object = slice.get();
            if (!object || object->isDestroyQueued() || !object->activeSelf()) {
                // Collected first and erased afterwards, because erasing would upset the loop over
                // the same list.
                slicesToRemove.push_back(slice);
                continue;
            }
            const engine::Bounds box = SliceBounds(*object);
            const float dx = box.center.x - position.x, dy = box.center.y - position.y;
            const bool inside = dx * dx + dy * dy < radius * radius;
            const bool crumb = box.size().x <= minDimensionForSlice && box.size().y <= minDimensionForSlice;
            if (inside || crumb) slicesToRemove.push_back(slice);
        }
        for (const Slice& slice : slicesToRemove) {
            DestroySlice(slice);
            std::erase_if(slices, [&](const Slice& s) { return s == slice; });
            removedAny = true;
        }
    }
}

// Returns whether anything was removed. The order matters: cut the slices near the circle, remove
// what lies inside, count the bite, then replace used-up groups.
bool FoodSlicer::BiteAt(Vector3 position, float radius, Vector3 biteDirection) {
    RecalculateCurrentBounds();
    float r = radius;
    if (FoodItem* food = owningFoodItem.get()) {
        const float then = initialLossyScale.x;
        // The radius follows the food's scale since Awake: if the scale has gone from 2 to 1, a
        // radius of 1.5 becomes 0.75.
        if (then != 0) r = radius * (food->transform().lossyScale().x / then);
    }
    position.z = 0;
    HideMarkers();
    ShowMarker(position, r, 0);
    // Written as !(r > 0) so that a radius that is not a number is refused as well.
    if (sliceGroups.empty() || !(r > 0) || !std::isfinite(r)) return false;

    GetSlicesToSlice(position, r);
    if (!availableToSlice.empty()) {
        const float dl = std::sqrt(biteDirection.x * biteDirection.x + biteDirection.y * biteDirection.y);
        // A zero (or broken) direction normalises to zero: its cuts find no crossings.
        const Vector3 d = dl > 0 && std::isfinite(dl)
                              ? Vector3(biteDirection.x / dl, biteDirection.y / dl, 0.0f)
                              : Vector3(0.0f);
        // The bite direction turned clockwise by a quarter. It is the tangent at the point where
        // the direction meets the circle.
        const Vector3 p(d.y, -d.x, 0.0f);
        const float offset =
            useRandomFirstSliceOffset ? engine::Random::Range(0.0f, 360.0f) : firstSliceAngleOffset;
        // The tangents fan out evenly around the bite direction. With an angle of 180, five cuts
        // and no offset they touch the circle at -90, -45, 0, 45 and 90 degrees, so together they
        // approximate the round edge.
        const float first = offset - biteAngle / 2;
        Vector3 o = TurnClockwise(d, first) * r;
        Vector3 c = TurnClockwise(p, first);
        // With a single cut there is no gap to divide by, and the step stays 0.
        const float step = slicesPerBite > 1 ? biteAngle / float(slicesPerBite - 1) : 0.0f;
        for (int cut = 0; cut < slicesPerBite; ++cut) {
            Vector3 a, b;
            if (VectorBoundsIntersect(position + o, c, a, b) == 2) {
                ShowMarker(a, 0.25f, 1);
                ShowMarker(b, 0.25f, 1);
                slicedObjectInfo.clear();
                engine::SpriteCutter::CutObjects(availableToSlice, Vector2(a), Vector2(b), slicedObjectInfo,
                                                 maxCutDepth, false);
                // Pieces must be in their groups before the list is cleared for the next cut, and
                // before the removal below, which looks only at the groups.
                AddSlicesAtMatchingPriority(slicedObjectInfo);
                // Later tangents must be able to cut the new pieces too; otherwise the edge would
                // not become round.
                for (const engine::SlicedSprite& record : slicedObjectInfo)
                    for (const Slice& piece : record.childObjects) availableToSlice.push_back(piece);
            }
            o = TurnClockwise(o, step);
            c = TurnClockwise(c, step);
        }
    }
    bool removed = false;
    RemoveObjectsWithinCircleAndCleanup(position, r, removed);
    // Counted for the group in front before any group is replaced. If this bite finishes that
    // group, its count goes with it.
    if (removed && !sliceGroups.empty()) ++sliceGroups[0].groupBites;

    bool groupRemoved = false;
    // Loops because one bite can empty the next group as well. After each removal the rest is cut
    // again until three groups exist or no further strip can be made.
    while (!sliceGroups.empty() && sliceGroups[0].slices.empty()) {
        RemoveAllSlicesAtPriority(0, false, true);
        groupRemoved = true;
        while (sliceGroups.size() <= 2 && CreateAdditionalGroup()) {
        }
    }
    // Reported once after the loop, so the food trims its outlines to the final state and not to
    // each one in between.
    if (groupRemoved)
        if (FoodItem* food = owningFoodItem.get()) food->SlicerGroupRemoved();
    return removed;
}

// ---- Aiming

float FoodSlicer::GetSliceScore(GameObject& slice, Vector3 position) {
    const engine::Bounds box = SliceBounds(slice);
    // In the last group the score is the place across the eating direction, whatever the asked
    // position. Its slices are thus taken in order from one side to the other: from the bottom up
    // for a food eaten sideways, from the left for the others.
    if (!sliceGroups.empty() && sliceGroups[0].groupNumber == MaxGroups() - 1) {
        const Vector3 local = transform().InverseTransformPoint(box.center);
        switch (sliceDirection) {
            case SliceDirection::LeftToRight:
            case SliceDirection::RightToLeft:
                return local.y;
            case SliceDirection::TopToBottom:
            case SliceDirection::BottomToTop:
                return local.x;
            default:
                MissingCase(sliceDirection);
                break;
        }
    }
    // The squared distance ranks slices just as the distance would, without a root.
    const float dx = box.center.x - position.x, dy = box.center.y - position.y;
    return dx * dx + dy * dy;
}

GameObject* FoodSlicer::GetSliceForPosition(Vector3 position) {
    // Picks the slice of the front group with the lowest score; on a tie the earlier one in the
    // list stays. Returns null when the group has no live slice.
    if (sliceGroups.empty()) return nullptr;
    GameObject* best = nullptr;
    float bestScore = 0;
    for (const Slice& slice : sliceGroups[0].slices) {
        GameObject* object = slice.get();
        if (!object || object->isDestroyQueued()) continue;
        const float score = GetSliceScore(*object, position);
        if (!best || score < bestScore) {
            best = object;
            bestScore = score;
        }
    }
    return best;
}

bool FoodSlicer::IsEdibleSlice(const GameObject& object) const {
    // Just the front group can be eaten, and nothing at all while the slicer is disabled, as it is
    // during a drag or placement.
    if (!enabled() || sliceGroups.empty()) return false;
    for (const Slice& slice : sliceGroups[0].slices)
        if (slice.get() == &object) return true;
    return false;
}

GameObject* FoodSlicer::GetOutermostSlice() {
    // Finds the slice whose leading edge lies furthest to the front. Values for directions that
    // run towards smaller coordinates are negated, so the lowest value wins in each case.
    if (sliceGroups.empty()) return nullptr;
    GameObject* best = nullptr;
    float bestValue = 0;
    for (const Slice& slice : sliceGroups[0].slices) {
        GameObject* object = slice.get();
        if (!object || object->isDestroyQueued()) continue;
        const engine::Bounds box = SliceBounds(*object);
        const Vector3 c = transform().InverseTransformPoint(box.center);
        const Vector3 h = box.extents;
        float value = 0;
        switch (sliceDirection) {
            case SliceDirection::LeftToRight:
                value = c.x - h.x;
                break;
            case SliceDirection::RightToLeft:
                value = -(c.x + h.x);
                break;
            case SliceDirection::TopToBottom:
                value = -(c.y + h.y);
                break;
            case SliceDirection::BottomToTop:
                value = c.y - h.y;
                break;
            default:
                MissingCase(sliceDirection);
                break;
        }
        if (!best || value < bestValue) {
            best = object;
            bestValue = value;
        }
    }
    return best;
}

bool FoodSlicer::GetRandomBitePosition(Vector3& position) {
    // Gives the middle of the front edge of the outermost slice; there is no chance in it, and the
    // same slices give the same place. A box centred at (2, 1) with extents (0.5, 1), eaten along
    // (1, 0), gives (1.5, 1). False means that the front group has no live slice.
    position = Vector3(0.0f);
    GameObject* slice = GetOutermostSlice();
    if (!slice) return false;
    const engine::Bounds box = SliceBounds(*slice);
    const Vector3 e = GetEatDirection(true);
    position = box.center - e * box.extents;
    position.z = 0;
    return true;
}

void FoodSlicer::AddIgnoreEdibleSlices(PathFinder& pathFinder) {
    // The first parent holds the front group. Slices that come to the front later hang under
    // another parent, so a caller has to add again after a group is used up.
    if (!groupParents.empty()) pathFinder.AddIgnoreChildrenOf(groupParents[0].get());
}

void FoodSlicer::RemoveAllIgnoreSlices(PathFinder& pathFinder) {
    // Parents change places as groups go, so the one added earlier may no longer be first. Going
    // through all of them finds it in any case.
    for (const auto& parent : groupParents) pathFinder.RemoveIgnoreChildrenOf(parent.get());
}

// ---- Trimmed outlines

GameObject* FoodSlicer::TrimEatenGroups(GameObject& object, int extraTrim, int minimumGroups) {
    // Cuts the eaten front off an outline and returns the remaining piece, or null if nothing is
    // to be trimmed or the cut fails. The object itself is not destroyed, because the food uses
    // the same template for each new trim.
    const int maxGroups = MaxGroups();
    const int bottom =
        sliceGroups.empty() ? maxGroups - 2 : std::min(sliceGroups[0].groupNumber - 1, maxGroups - 2);
    // The bottom value is the last group that is wholly eaten. Below 1, at most group 0 is gone,
    // and the whole outline is close enough.
    if (bottom < 1) return nullptr;
    // The cap keeps minimumGroups strips. With ten groups and a minimum of two, the cut lies at
    // the latest behind group 7, which leaves groups 8 and 9.
    const int g = std::min(extraTrim + bottom, maxGroups - 1 - minimumGroups);

    engine::Rigidbody2D* temporaryBody = nullptr;
    // The body added here is for the cut alone. It is removed below and the collider gets its old
    // state back, so the caller's object ends as it began.
    if (!object.GetComponent<engine::Rigidbody2D>()) {
        temporaryBody = &object.AddComponent<engine::Rigidbody2D>();
        temporaryBody->setBodyType(engine::RigidbodyType2D::Kinematic);
    }
    auto* collider = object.GetComponent<engine::PolygonCollider2D>();
    const bool colliderWasEnabled = collider ? collider->enabled() : false;
    if (collider) collider->setEnabled(true);

    Vector3 start, end;
    GetSlicePositions(g, start, end);
    std::vector<engine::SlicedSprite> records;
    engine::SpriteCutter::CutObject(object, start, end, records, maxCutDepth, false);
    GameObject* kept = nullptr;
    if (!records.empty() && records[0].childObjects.size() >= 2) {
        for (const auto& piece : records[0].childObjects) {
            GameObject* candidate = piece.get();
            if (!candidate) continue;
            // Moves on to each candidate that lies later along the eating direction, so the piece
            // furthest from the eaten front is kept.
            if (!kept || IsFirstEarliest(SliceBounds(*kept).center, SliceBounds(*candidate).center))
                kept = candidate;
        }
        if (kept) {
            engine::SpriteCutter::DropBookkeeping(*kept);
            if (auto* body = kept->GetComponent<engine::Rigidbody2D>()) engine::DestroyImmediate(*body);
        }
    }
    // The eaten part was cut off only to be dropped; without this it would remain in the scene as
    // an extra object.
    for (const auto& record : records)
        for (const auto& piece : record.childObjects)
            if (piece.get() && piece.get() != kept) engine::Destroy(*piece.get());
    if (temporaryBody) engine::DestroyImmediate(*temporaryBody);
    if (collider) collider->setEnabled(colliderWasEnabled);
    return kept;
}

// ---- Operations the game does not call

void FoodSlicer::AddSliceAtPriority(GameObject& slice, int priority) {
    // A negative priority is ignored. One past the end makes a new group at the end, not at the
    // asked index: priority 7 with three groups gives index 3.
    if (priority < 0) return;
    if (priority >= int(sliceGroups.size())) {
        AddSliceAtNewPriority(slice);
        return;
    }
    if (engine::Transform* parent = ParentAt(size_t(priority))) slice.transform().SetParent(parent, true);
    sliceGroups[priority].slices.emplace_back(&slice);
}

void FoodSlicer::AddSlicesAtPriority(const std::vector<engine::SlicedSprite>& records, int priority) {
    for (const auto& record : records)
        for (const auto& piece : record.childObjects)
            if (GameObject* object = piece.get()) AddSliceAtPriority(*object, priority);
}

void FoodSlicer::AddSlicesAtNewPriority(const std::vector<engine::SlicedSprite>& records) {
    // Puts all pieces of all records into one new group with one number, whereas calling
    // AddSliceAtNewPriority for each would make a group per piece. The group is added even if it
    // ends up empty.
    SliceGroup group;
    group.groupNumber = groupsMade++;
    engine::Transform* parent = ParentAt(std::min<size_t>(2, sliceGroups.size()));
    for (const auto& record : records)
        for (const auto& piece : record.childObjects)
            if (GameObject* object = piece.get()) {
                if (parent) object->transform().SetParent(parent, true);
                group.slices.push_back(piece);
            }
    sliceGroups.push_back(std::move(group));
}

void FoodSlicer::RemoveHiddenObjects() {
    // Takes missing and switched-off slices out of the front two groups without destroying their
    // objects.
    for (size_t g = 0; g < std::min<size_t>(2, sliceGroups.size()); ++g)
        std::erase_if(sliceGroups[g].slices,
                      [](const Slice& s) { return !s.get() || !s.get()->activeSelf(); });
}

// ---- Debug markers

void FoodSlicer::ShowMarker(Vector3 position, float radius, int colorIndex) {
    if (!showDebugging) return;
    GameObject* prefab = sliceMarkerPrefab.get();
    if (!prefab) return;
    // Markers are kept and used again: the list grows only when more are shown at once than
    // before.
    while (int(testMarkers.size()) <= shownTestMarkers)
        testMarkers.emplace_back(&engine::Instantiate(*prefab, transform().parent()));
    GameObject* marker = testMarkers[shownTestMarkers++].get();
    if (!marker) return;
    marker->SetActive(true);
    marker->transform().setPosition(Vector3(position.x, position.y, marker->transform().position().z));
    marker->transform().setLocalScale(Vector3(radius * 2, radius * 2, 1));
    // An index outside the colour list is pulled to its nearest end.
    if (auto* sprite = marker->GetComponent<engine::SpriteRenderer>())
        sprite->color = testColors[std::min<size_t>(size_t(std::max(colorIndex, 0)), testColors.size() - 1)];
}

void FoodSlicer::HideMarkers() {
    for (const auto& marker : testMarkers)
        if (GameObject* object = marker.get()) object->SetActive(false);
    // Starting the count again at 0 lets the next bite reuse the hidden markers from the first one
    // on.
    shownTestMarkers = 0;
}
