/*
 * Measures a crayon's length and uses it to work out where an amoeba can grab an end, and reports
 * where its tip draws. A tap picks the closest amoeba and hands it this crayon through
 * DrawBehavior.
 */
#include "activities/toys/activity/drawing/crayon_item.h"

#include "activities/toys/activity/drawing/draw_behavior.h"
#include "engine/core/game_object.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

using engine::Vector2;
using engine::Vector3;

void CrayonItem::Awake() {
    PlaygroundItem::Awake();
    engine::Transform& t = transform();
    const engine::Quaternion rotation = t.rotation();
    // Bounds are axis-aligned, so the crayon is turned straight before measuring and turned back
    // afterwards. A 4 by 1 crayon lying at a right angle would otherwise give a size.x of 1, and
    // PickupPosition would land inside it.
    t.setRotation(engine::Quaternion(1, 0, 0, 0));
    if (engine::PolygonCollider2D* body = crayonCollider.get()) size = body->bounds().size();
    t.setRotation(rotation);
}

void CrayonItem::Start() {
    PlaygroundItem::Start();
    SetDraggable(true, true, false, true);
}

void CrayonItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false)) ActivateBehavior(*closest, true);
}

bool CrayonItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<DrawBehavior>(userInitiated, this, true);
}

Vector3 CrayonItem::PickupPosition(float offset, Vector3 closest) const {
    const Vector3 centre = transform().position();
    // With size.x 4 and offset 1, the two candidates lie 3 units either side of the centre. On a
    // tie the minus end wins.
    const Vector3 along = transform().TransformDirection(Vector3(1, 0, 0)) * (size.x / 2 + offset);
    const Vector3 plus = centre + along, minus = centre - along;
    const auto planar = [&closest](const Vector3& p) {
        const Vector2 d(p.x - closest.x, p.y - closest.y);
        return d.x * d.x + d.y * d.y;
    };
    Vector3 end = planar(plus) < planar(minus) ? plus : minus;
    end.z = 0;
    return end;
}

Vector3 CrayonItem::GetTipPosition() const {
    engine::CircleCollider2D* tip = tipCollider.get();
    if (!tip) return transform().position();
    const Vector2 c = tip->bounds().center();
    // The 2D bounds have no depth, so z comes from the crayon.
    return Vector3(c.x, c.y, transform().position().z);
}
