// Where a feeding amoeba goes around the aquarium: in front of the feeder, on the feeder, outside
// one side of the tank and deep inside it, the ways to back off, and whether its head is in far
// enough to let the pellet go. Edges are those of `fullCollider`, in its own frame.

#include <algorithm>

#include "activities/toys/aquarium/aquarium/fish_aquarium_item.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

using engine::Vector2;
using engine::Vector3;
using Side = FishAquariumItem::Side;

namespace {

// Null when the amoeba has no controller or no head; callers must allow for both.
AmoebaSphere* HeadOf(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    return controller ? controller->head.get() : nullptr;
}

// Without a head the radius is 0, and the positions computed from it fall on the edge or on the
// feeder's centre.
float HeadRadius(AmoebaMaker& amoeba) {
    AmoebaSphere* head = HeadOf(amoeba);
    return head ? head->Radius() : 0.0f;
}

struct Edges {
    float left, right, bottom, top;
};

// Includes the collider's offset. A 60 by 40 box without offset gives left -30, right 30, bottom
// -20, top 20.
Edges EdgesOf(const engine::BoxCollider2D& box) {
    const Vector2 o = box.offset(), half = box.size() / 2.0f;
    return {o.x - half.x, o.x + half.x, o.y - half.y, o.y + half.y};
}

Vector3 SideAxis(Side side) {
    switch (side) {
        case Side::Left:
            return {-1, 0, 0};
        case Side::Right:
            return {1, 0, 0};
        case Side::Top:
            return {0, 1, 0};
        case Side::Bottom:
            return {0, -1, 0};
    }
    // Reached only by a value outside the enum; left is the fallback here as elsewhere in the
    // feeding code.
    return {-1, 0, 0};
}

}  // namespace

const char* FishAquariumItem::SideName(Side side) {
    switch (side) {
        case Side::Left:
            return "Left";
        case Side::Right:
            return "Right";
        case Side::Top:
            return "Top";
        case Side::Bottom:
            return "Bottom";
    }
    return "Left";
}

void FishAquariumItem::FeedingAmoeba::Clear() {
    amoeba = {};
    locationFrac = 0;
    side = Side::Left;
    foodInAquariumDuration = 0;
}

// ---- Records

FishAquariumItem::FeedingAmoeba* FishAquariumItem::FindFeedingAmoeba(const AmoebaMaker& amoeba) {
    // The pointer leads into the vector, so it holds only until a record is added or removed.
    for (FeedingAmoeba& record : feedingAmoebas)
        if (record.amoeba.get() == &amoeba) return &record;
    return nullptr;
}

void FishAquariumItem::AddFeedingAmoeba(AmoebaMaker& amoeba) {
    FeedingAmoeba* record = FindFeedingAmoeba(amoeba);
    // An amoeba that is already known keeps its place along the side, while its timer and side are
    // set afresh below.
    if (!record) {
        FeedingAmoeba made;
        made.amoeba = &amoeba;
        // Keeps the spot away from the corners: on a 40 high side, 0.3 to 0.7 means y from -8 to
        // 8.
        made.locationFrac = engine::Random::Range(0.3f, 0.7f);
        feedingAmoebas.push_back(made);
        // Taken after push_back, which may move the records in memory.
        record = &feedingAmoebas.back();
    }
    record->foodInAquariumDuration = 0;
    record->side = GetClosestSide(amoeba);
}

void FishAquariumItem::RemoveFeedingAmoeba(AmoebaMaker& amoeba) {
    std::erase_if(feedingAmoebas, [&](const FeedingAmoeba& r) { return r.amoeba.get() == &amoeba; });
}

bool FishAquariumItem::IsFeedingAmoeba(const AmoebaMaker& amoeba) const {
    return std::any_of(feedingAmoebas.begin(), feedingAmoebas.end(),
                       [&](const FeedingAmoeba& r) { return r.amoeba.get() == &amoeba; });
}

// ---- Tests

Side FishAquariumItem::GetClosestSide(AmoebaMaker& amoeba) const {
    const engine::BoxCollider2D* tank = fullCollider.get();
    AmoebaSphere* head = HeadOf(amoeba);
    if (!tank || !head) return Side::Left;
    const Vector3 p = tank->transform().InverseTransformPoint(head->transform().position());
    const Edges e = EdgesOf(*tank);
    // A gap is zero or more when the head is beyond that edge and negative when it is on the
    // tank's side of it.
    const float gL = e.left - p.x, gR = p.x - e.right, gB = e.bottom - p.y, gT = p.y - e.top;
    std::optional<Side> candidate;
    float gap = 0;
    if (gL >= 0) {
        candidate = Side::Left;
        gap = gL;
    } else if (gR >= 0) {
        candidate = Side::Right;
        gap = gR;
    }
    if (candidate) {
        // Beyond a corner two gaps count and the smaller wins. A head at (-40, 25) has gL = 10 and
        // gT = 5, which gives Top; equal gaps stay with left or right.
        if (gB >= 0) return gap > gB ? Side::Bottom : *candidate;
        if (gT >= 0) return gap > gT ? Side::Top : *candidate;
        return *candidate;
    }
    if (gB >= 0) return Side::Bottom;
    if (gT >= 0) return Side::Top;
    engine::Log::Error("Amoeba head is inside aquarium in GetClosestSide");
    return Side::Left;
}

// True once the head has crossed the edge of its recorded side, or once the pellet has been in the
// water long enough. Call it at most once a frame, since it adds the frame's time to the record.
bool FishAquariumItem::HasReachedFeedingPosition(AmoebaMaker& amoeba, FishFoodItem* food) {
    FeedingAmoeba* record = FindFeedingAmoeba(amoeba);
    if (!record) {
        engine::Log::Error("Amoeba was not added with AddFeedingAmoeba in HasReachedFeedingPosition");
        // Without a record there is no side to test, so it reports success and the caller does not
        // wait forever.
        return true;
    }
    if (food && IsInsideSwimmableArea(food->transform().position())) {
        // The time adds up over separate stays in the water: a pellet that slips out does not
        // reset it, AddFeedingAmoeba does.
        record->foodInAquariumDuration += engine::Time::deltaTime();
        if (record->foodInAquariumDuration > hasReachedFeedingPositionInAquariumDuration) return true;
    }
    const engine::BoxCollider2D* tank = fullCollider.get();
    AmoebaSphere* head = HeadOf(amoeba);
    if (!tank || !head) return false;
    const Vector3 p = tank->transform().InverseTransformPoint(head->transform().position());
    const Edges e = EdgesOf(*tank);
    const bool withinY = e.bottom <= p.y && p.y <= e.top;
    const bool withinX = e.left <= p.x && p.x <= e.right;
    switch (record->side) {
        case Side::Left:
            // The head must also be level with the side. For Left on the 60 by 40 tank, (-29, 5)
            // counts, while (-31, 5) and (-29, 25) do not.
            return withinY && p.x >= e.left;
        case Side::Right:
            return withinY && p.x <= e.right;
        case Side::Top:
            return withinX && p.y <= e.top;
        case Side::Bottom:
            return withinX && p.y >= e.bottom;
    }
    return false;
}

// ---- Positions and directions

Vector3 FishAquariumItem::GetPrepareFeederPosition(AmoebaMaker& amoeba) const {
    const engine::BoxCollider2D* box = feeder.get();
    if (!box) return transform().position();
    // TransformDirection ignores scale, so the distance from the feeder's centre is in world
    // units, like the head's radius.
    Vector3 p = box->transform().position() + box->transform().TransformDirection(Vector3(-1, 0, 0)) *
                                                  (HeadRadius(amoeba) * prepareFeederRadiusMul);
    p.z = 0;
    return p;
}

Vector3 FishAquariumItem::GetPressFeederPosition(AmoebaMaker&) const {
    const engine::BoxCollider2D* box = feeder.get();
    if (!box) return transform().position();
    // TransformVector applies scale, so this is the middle of the feeder's left face, 4 units from
    // its centre for the 8 wide box.
    return box->transform().position() + box->transform().TransformVector(Vector3(-box->size().x / 2, 0, 0));
}

Vector3 FishAquariumItem::GetPointOnEdge(AmoebaMaker& amoeba, Vector3& outward) {
    // Without a record the middle of the left side is used, after an error in the log.
    Side side = Side::Left;
    float frac = 0.5f;
    if (const FeedingAmoeba* record = FindFeedingAmoeba(amoeba)) {
        side = record->side;
        frac = record->locationFrac;
    } else {
        engine::Log::Error("Amoeba has not been added with AddFeedingAmoeba in GetPointOnEdge");
    }
    outward = SideAxis(side);
    const engine::BoxCollider2D* tank = fullCollider.get();
    if (!tank) return transform().position();
    const Edges e = EdgesOf(*tank);
    const Vector2 size = tank->size();
    Vector3 local(0.0f);
    switch (side) {
        case Side::Left:
            // On the left side with frac 0.3, the local point is (-30, -20 + 40 * 0.3) = (-30,
            // -8).
            local = Vector3(e.left, e.bottom + size.y * frac, 0);
            break;
        case Side::Right:
            local = Vector3(e.right, e.bottom + size.y * frac, 0);
            break;
        case Side::Top:
            local = Vector3(e.left + size.x * frac, e.top, 0);
            break;
        case Side::Bottom:
            local = Vector3(e.left + size.x * frac, e.bottom, 0);
            break;
    }
    return tank->transform().TransformPoint(local);
}

Vector3 FishAquariumItem::GetPrepareToFeedPosition(AmoebaMaker& amoeba) {
    Vector3 outward;
    const Vector3 edge = GetPointOnEdge(amoeba, outward);
    // This spot and GetFeedFishPosition start from the same edge point, so the way between them
    // leads straight in over the edge.
    return edge + outward * (HeadRadius(amoeba) * prepareToFeedRadiusMul);
}

Vector3 FishAquariumItem::GetFeedFishPosition(AmoebaMaker& amoeba) {
    Vector3 outward;
    const Vector3 edge = GetPointOnEdge(amoeba, outward);
    // Minus turns the outward direction inward, so the target lies beyond the edge that
    // HasReachedFeedingPosition tests.
    return edge - outward * (HeadRadius(amoeba) * feedFishRadiusMul);
}

Vector3 FishAquariumItem::GetOutwardDirectionFromFeeder() const {
    return transform().TransformDirection(Vector3(-1, 0, 0));
}

Vector3 FishAquariumItem::GetOutwardDirectionForFeedingAmoeba(AmoebaMaker& amoeba) {
    Side side = Side::Left;
    if (const FeedingAmoeba* record = FindFeedingAmoeba(amoeba))
        side = record->side;
    else
        engine::Log::Error(
            "Amoeba has not been added with AddFeedingAmoeba in GetOutwardDirectionForFeedingAmoeba");
    // The axis is in the tank's frame; the item's rotation turns it into a world direction.
    return transform().rotation() * SideAxis(side);
}
