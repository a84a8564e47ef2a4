// The 2048 board's side of the amoebas that play it: the three sides they stand at, the positions
// and distance tests the behaviour steers by, and the item base's rules for amoebas.

#include <cmath>
#include <limits>

#include "activities/toys/boardgames/two048_behavior.h"
#include "activities/toys/boardgames/two048_item.h"
#include "engine/core/log.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

using engine::Vector3;
using Side = Two048Item::PlaySide;

// Matches by address, in a plain scan of the at most three seats. The pointer goes into the users
// vector, so it must not be kept across AddInUse or RemoveInUse, which grow and shrink that
// vector. Null means the amoeba holds no seat.
Two048Item::GameUser* Two048Item::GetUser(const AmoebaMaker& amoeba) {
    for (GameUser& user : users)
        if (user.amoeba.get() == &amoeba) return &user;
    return nullptr;
}

// The unit vector from the board's centre out towards the side; y grows upwards, so Bottom is -1.
Vector3 Two048Item::GetSideDirection(PlaySide side) {
    switch (side) {
        case Side::Left:
            return Vector3(-1, 0, 0);
        case Side::Right:
            return Vector3(1, 0, 0);
        case Side::Bottom:
            return Vector3(0, -1, 0);
    }
    return Vector3(0.0f);
}

// Starts at the middle of the side's edge and moves outwards by the padding, or into the board
// when it is negative. With centre (10, 5), half-size (4, 3) and padding 2, Bottom gives (10, 5 -
// 3 - 2) = (10, 0). Without a play area rectangle the result is the world origin.
Vector3 Two048Item::GetPositionWithPadding(PlaySide side, float padding) const {
    Vector3 center, extents;
    if (!PlayAreaWorldRect(center, extents)) return Vector3(0.0f);
    const Vector3 u = GetSideDirection(side);
    // One component of u is non-zero, so the product keeps just the half-size along that axis.
    Vector3 p = center + u * extents + u * padding;
    p.z = 0;
    return p;
}

Vector3 Two048Item::PlayAreaCenterPosition() const {
    Vector3 center, extents;
    PlayAreaWorldRect(center, extents);
    return center;
}

// The seat is written before the head is looked up, so user may be set even when the result is
// false; head is set only on true.
bool Two048Item::HeadPosition(AmoebaMaker& amoeba, Vector3& head, GameUser*& user) {
    user = GetUser(amoeba);
    if (!user) {
        engine::Log::Error("Amoeba not added with AddInUse: " + amoeba.AmoebaName());
        return false;
    }
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* sphere = controller ? controller->head.get() : nullptr;
    if (!sphere) return false;
    head = sphere->transform().position();
    return true;
}

namespace {
// Without a head the radius is 0, which puts both the approach and the play position right on the
// edge.
float HeadRadius(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* sphere = controller ? controller->head.get() : nullptr;
    return sphere ? sphere->Radius() : 0.0f;
}
}  // namespace

Vector3 Two048Item::GetApproachPosition(AmoebaMaker& amoeba) {
    GameUser* user = GetUser(amoeba);
    if (!user) {
        engine::Log::Error("Amoeba not added with AddInUse: " + amoeba.AmoebaName());
        return Vector3(0.0f);
    }
    // Eight radii outside the edge: 4 units for a head of radius 0.5. GetPlayPosition lies four
    // radii inside it, 2 units for the same head.
    return GetPositionWithPadding(user->side, 8 * HeadRadius(amoeba));
}

Vector3 Two048Item::GetPlayPosition(AmoebaMaker& amoeba) {
    GameUser* user = GetUser(amoeba);
    if (!user) {
        engine::Log::Error("Amoeba not added with AddInUse: " + amoeba.AmoebaName());
        return Vector3(0.0f);
    }
    return GetPositionWithPadding(user->side, -4 * HeadRadius(amoeba));
}

Vector3 Two048Item::AxisDirection(AmoebaMaker& amoeba) {
    GameUser* user = GetUser(amoeba);
    if (!user) {
        engine::Log::Error("Amoeba not added with AddInUse: " + amoeba.AmoebaName());
        return Vector3(0.0f);
    }
    // Negated to point from the amoeba's side into the board: an amoeba at the left gets +x.
    return -GetSideDirection(user->side);
}

bool Two048Item::IsWithinPlayArea(AmoebaMaker& amoeba) {
    Vector3 head, center, extents;
    GameUser* user = nullptr;
    if (!HeadPosition(amoeba, head, user) || !PlayAreaWorldRect(center, extents)) return false;
    return std::abs(head.x - center.x) <= extents.x && std::abs(head.y - center.y) <= extents.y;
}

bool Two048Item::IsWithinSmallPlayArea(AmoebaMaker& amoeba) {
    Vector3 head, center, extents;
    GameUser* user = nullptr;
    if (!HeadPosition(amoeba, head, user) || !PlayAreaWorldRect(center, extents)) return false;
    return std::abs(head.x - center.x) <= extents.x * 0.75f &&
           std::abs(head.y - center.y) <= extents.y * 0.75f;
}

// Measures how far the head is from the centre towards its own side, as a signed distance. With a
// half-width of 4 and a fraction of 0.2 the limit is 0.8: a head 1 unit out is not within it, one
// 3 units past the centre (-3) is. Without a seat, head or rectangle the answer is false, which
// MustStopBackingUp turns into true.
bool Two048Item::IsWithinDistance(AmoebaMaker& amoeba, float extentsFrac) {
    Vector3 head, center, extents;
    GameUser* user = nullptr;
    if (!HeadPosition(amoeba, head, user) || !PlayAreaWorldRect(center, extents)) return false;
    const Vector3 u = GetSideDirection(user->side);
    const float d = (head.x - center.x) * u.x + (head.y - center.y) * u.y;
    const float e = std::abs(u.x) > 0 ? extents.x : extents.y;
    return d < extentsFrac * e;
}

// Tests drift sideways, along the edge the amoeba stands at: x for the bottom seat, y for the
// other two. The middle three quarters are tolerated.
bool Two048Item::MustReapproach(AmoebaMaker& amoeba) {
    Vector3 head, center, extents;
    GameUser* user = nullptr;
    if (!HeadPosition(amoeba, head, user) || !PlayAreaWorldRect(center, extents)) return false;
    if (user->side == Side::Bottom)
        return head.x < center.x - 0.75f * extents.x || head.x > center.x + 0.75f * extents.x;
    return head.y < center.y - 0.75f * extents.y || head.y > center.y + 0.75f * extents.y;
}

// ---- The item base's rules for amoebas

bool Two048Item::CanUse(AmoebaMaker& amoeba) {
    // The freeze time starts at the minimum date, so it bars nobody until it is first set.
    return PlaygroundItem::CanUse(amoeba) && engine::DateTime::Now() > userInteractionFreezeTime;
}

// Gives a new amoeba the nearest free side, then registers it with the base. One already in use or
// seated keeps what it has and goes straight to the base call.
void Two048Item::AddInUse(AmoebaMaker& amoeba) {
    if (!IsInUseByAmoeba(amoeba) && !GetUser(amoeba)) {
        // Seats whose amoeba is gone are dropped first, or their sides would still count as taken.
        std::erase_if(users, [](const GameUser& user) { return !user.amoeba.get(); });
        AmoebaController* controller = amoeba.amoebaController();
        AmoebaSphere* head = controller ? controller->head.get() : nullptr;
        const Vector3 at = head ? head->transform().position() : amoeba.transform().position();
        bool found = false;
        Side best = Side::Left;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (Side side : {Side::Left, Side::Right, Side::Bottom}) {
            bool taken = false;
            for (const GameUser& user : users) taken = taken || user.side == side;
            if (taken) continue;
            const Vector3 edge = GetPositionWithPadding(side, 0);
            // Squared distance is enough for a comparison. On a tie the strict test below keeps
            // the earlier side, in the order left, right, bottom.
            const float distance = (edge.x - at.x) * (edge.x - at.x) + (edge.y - at.y) * (edge.y - at.y);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = side;
                found = true;
            }
        }
        // With all three sides taken the base is not told either, so no amoeba is registered here
        // without a seat.
        if (!found) return;
        users.push_back(GameUser{engine::Ref<AmoebaMaker>(&amoeba), best});
        SetLayerToIgnoreAmoebaCollisions();
    }
    PlaygroundItem::AddInUse(amoeba);
}

void Two048Item::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    const size_t before = users.size();
    std::erase_if(users, [&amoeba](const GameUser& user) { return user.amoeba.get() == &amoeba; });
    // A smaller size shows that the amoeba did hold a seat; one that never had one gets no
    // collision exemption on leaving.
    if (users.size() != before) AddIgnoreAmoebaCollisionsUntilExited(amoeba, true);
}

// Adds the seated amoebas to the base's list, skipping references that have gone null but are not
// yet erased from users.
void Two048Item::PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& list) {
    PlaygroundItem::PopulateIgnoreAmoebaCollisions(list);
    for (const GameUser& user : users)
        if (user.amoeba.get()) list.push_back(user.amoeba);
}

// Takes no seat itself: users changes only in AddInUse and RemoveInUse. Fails when the amoeba has
// no behaviour manager.
bool Two048Item::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    if (!manager) return false;
    return manager->ReplaceActiveBehaviors<Two048Behavior>(userInitiated, static_cast<PlaygroundItem*>(this),
                                                           true);
}
