/*
 * Holds the microscope's own side of a look: the sliding eyepieces, the lamp, the choice between
 * two colliders and the geometry of the foot that the behaviour steers by. PositionEyePieces and
 * EndedLook only set targets, and Update moves the eyepieces and blends the lamp towards them over
 * the following frames. Awake records the resting separation and depths first, since the later
 * resets go back to those values. A tap either opens the microscope screen, if an amoeba is
 * looking, or sends an amoeba to look.
 */
#include "activities/toys/aquarium/microscope/microscope_item.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "activities/microscope/microscope_screen.h"
#include "activities/toys/aquarium/microscope/microscope_behavior.h"
#include "base/records/single_owned_item_instance.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/life/scene/amoeba_master.h"

using engine::Vector2;
using engine::Vector3;

// ---- Making

void MicroscopeItem::Awake() {
    PlaygroundItem::Awake();
    TakeColliders();
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (engine::SpriteRenderer* left = leftEye.get()) {
        // Resting values, read before anything moves the parts: EndedLook goes back to the
        // separation and RestoreZPositions to the depths.
        initialEyePieceZ = left->transform().localPosition().z;
        initialEyeSeparation = EyeSeparation();
    }
    if (engine::SpriteRenderer* look = body.get()) initialBodyZ = look->transform().localPosition().z;
    // Set directly, so the lamp starts dark and does not fade down from its sprite colour.
    if (engine::SpriteRenderer* lamp = powerLight.get()) lamp->color = powerOffColor;
    SetDraggable(true, true, false, true);
}

// Tells the two outlines apart by height alone: of bounds 11 and 6 units high, the 11 becomes
// fullCollider whatever the component order. With equal heights the second one does. A count other
// than two is logged, but the first two, or the single one, are still used.
void MicroscopeItem::TakeColliders() {
    std::vector<engine::PolygonCollider2D*> outlines =
        gameObject().GetComponents<engine::PolygonCollider2D>();
    if (outlines.size() != 2)
        engine::Log::Error(
            "There should only be two colliders on the MicroscopeItem, one for the fullCollider and a "
            "smaller one for the lookCollider");
    if (outlines.size() >= 2) {
        const float first = outlines[0]->bounds().size().y;
        const float second = outlines[1]->bounds().size().y;
        fullCollider = first > second ? outlines[0] : outlines[1];
        lookCollider = first > second ? outlines[1] : outlines[0];
    } else if (outlines.size() == 1) {
        // One outline serves both: it stays on whether an amoeba looks or not.
        fullCollider = outlines[0];
        lookCollider = outlines[0];
    }
}

// Measured in local x, so turning or moving the microscope does not change it. The result is 0 if
// an eyepiece is missing.
float MicroscopeItem::EyeSeparation() const {
    const engine::SpriteRenderer* left = leftEye.get();
    const engine::SpriteRenderer* right = rightEye.get();
    if (!left || !right) return 0;
    return right->transform().localPosition().x - left->transform().localPosition().x;
}

// ---- Frames

void MicroscopeItem::Update() {
    PlaygroundItem::Update();
    const float dt = engine::Time::deltaTime();
    engine::SpriteRenderer* left = leftEye.get();
    engine::SpriteRenderer* right = rightEye.get();
    // A positive target means a slide is under way; -1 marks it as finished.
    if (targetEyeSeparation > 0 && left && right) {
        const float current = EyeSeparation();
        // Covers a share of the remaining gap each frame, so the slide slows down towards its end.
        // The share is capped at 1, which keeps a long frame from overshooting. With a share of
        // 0.1, a separation of 2 heading for 3 becomes 2.1.
        float next = current + (targetEyeSeparation - current) * std::min(1.0f, dt * eyeMovementSpeed);
        // The shrinking steps would never quite arrive, so the last 0.01 is taken in one go and
        // the slide is switched off.
        if (std::abs(next - targetEyeSeparation) < 0.01f) {
            next = targetEyeSeparation;
            targetEyeSeparation = -1;
        }
        const float change = next - current;
        Vector3 l = left->transform().localPosition();
        Vector3 r = right->transform().localPosition();
        // Each eyepiece takes half of the change in opposite directions, which keeps their
        // midpoint in place.
        l.x -= change / 2;
        r.x += change / 2;
        left->transform().setLocalPosition(l);
        right->transform().setLocalPosition(r);
    }
    if (engine::SpriteRenderer* lamp = powerLight.get()) {
        const engine::Color target = poweredOn ? powerOnColor : powerOffColor;
        if (!ColorsClose(lamp->color, target)) {
            const engine::Color blend =
                engine::Color::Lerp(lamp->color, target, std::min(1.0f, dt * powerLightColorSpeed));
            // Snaps to the exact target once the blend is within 0.005 in each channel, after
            // which the test above leaves the colour alone.
            lamp->color = ColorsClose(blend, target) ? target : blend;
        }
    }
}

bool MicroscopeItem::ColorsClose(const engine::Color& col1, const engine::Color& col2) {
    return std::abs(col1.r - col2.r) < 0.005f && std::abs(col1.g - col2.g) < 0.005f &&
           std::abs(col1.b - col2.b) < 0.005f && std::abs(col1.a - col2.a) < 0.005f;
}

void MicroscopeItem::PlayAudioClip(const Clip& audioClip) {
    engine::AudioSource* source = audioSource.get();
    if (!audioClip || !source) return;
    // Both clicks share one source, so a new one cuts off the one still playing.
    source->Stop();
    source->setClip(audioClip);
    source->Play();
}

// ---- Looking

void MicroscopeItem::PositionEyePieces(AmoebaMaker& amoeba) {
    MoveEyePiecesAboveAmoeba(amoeba);
    if (!amoeba.amoebaEyes.empty()) {
        EyeScript* first = amoeba.amoebaEyes.front().get();
        EyeScript* last = amoeba.amoebaEyes.back().get();
        if (first && last) {
            const Vector3 a = transform().InverseTransformPoint(first->transform().position());
            const Vector3 b = transform().InverseTransformPoint(last->transform().position());
            // The gap between the first and last eye is taken in the microscope's local space, the
            // same space EyeSeparation measures in. With a single eye both ends are the same, the
            // gap is 0 and Update leaves the eyepieces where they are.
            targetEyeSeparation = glm::length(b - a);
        }
    }
    // The small outline takes over for the lift and the look; EndedLook and RemoveInUse bring the
    // full one back.
    UseFullCollider(false);
    PlayAudioClip(startEyePieceClip);
    poweredOn = true;
}

// Undoes PositionEyePieces except for the depths, which stay until RestoreZPositions.
void MicroscopeItem::EndedLook(AmoebaMaker&) {
    UseFullCollider(true);
    targetEyeSeparation = initialEyeSeparation;
    PlayAudioClip(endEyePieceClip);
    poweredOn = false;
}

void MicroscopeItem::MoveEyePiecesAboveAmoeba(AmoebaMaker& amoeba) {
    engine::SpriteRenderer* left = leftEye.get();
    engine::SpriteRenderer* right = rightEye.get();
    const float z = amoeba.transform().position().z - 1;
    float leftZ = z;
    if (left) {
        // Read before the eyepiece moves, because the body's new depth is worked out from the old
        // one.
        leftZ = left->transform().position().z;
        Vector3 p = left->transform().position();
        left->transform().setPosition(Vector3(p.x, p.y, z));
    }
    if (right) {
        Vector3 p = right->transform().position();
        right->transform().setPosition(Vector3(p.x, p.y, z));
    }
    if (engine::SpriteRenderer* look = body.get()) {
        Vector3 p = look->transform().position();
        // Keeps the body's depth relative to the left eyepiece. With the amoeba at 0, the eyepiece
        // at -3 and the body at -2.5, the eyepiece goes to -1 and the body to -0.5, still 0.5
        // apart. Without a left eyepiece leftZ equals z and the body keeps its depth.
        look->transform().setPosition(Vector3(p.x, p.y, z + p.z - leftZ));
    }
}

void MicroscopeItem::RestoreZPositions() {
    for (engine::SpriteRenderer* eye : {leftEye.get(), rightEye.get()}) {
        if (!eye) continue;
        Vector3 p = eye->transform().localPosition();
        // Only the depth is reset; x and y stay, so a slide of the eyepieces still under way is
        // not disturbed.
        eye->transform().setLocalPosition(Vector3(p.x, p.y, initialEyePieceZ));
    }
    if (engine::SpriteRenderer* look = body.get()) {
        Vector3 p = look->transform().localPosition();
        look->transform().setLocalPosition(Vector3(p.x, p.y, initialBodyZ));
    }
}

void MicroscopeItem::UseFullCollider(bool full) {
    engine::PolygonCollider2D* whole = fullCollider.get();
    engine::PolygonCollider2D* small = lookCollider.get();
    // With one shared outline, switching one on and the other off would disable it, so it simply
    // stays enabled. Two missing colliders also end up here and nothing happens.
    if (whole == small) {
        if (whole) whole->setEnabled(true);
        return;
    }
    if (whole) whole->setEnabled(full);
    if (small) small->setEnabled(!full);
}

// ---- The foot

Vector3 MicroscopeItem::BottomCenterPosition(Vector3& down) const {
    const engine::BoxCollider2D* box = baseBounds.get();
    if (!box) {
        down = -transform().up();
        return transform().position();
    }
    const engine::Transform& base = box->transform();
    down = base.TransformDirection(Vector3(0, -1, 0));
    return base.position() + down * (box->size().y * base.lossyScale().y / 2);
}

Vector3 MicroscopeItem::LookPosition(AmoebaMaker&) const {
    Vector3 down;
    return BottomCenterPosition(down);
}

Vector3 MicroscopeItem::ApproachPosition(AmoebaMaker& amoeba) const {
    Vector3 down;
    const Vector3 bottom = BottomCenterPosition(down);
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    // Eight head radii out from the underside: a head of radius 2 lines up 16 units below the foot
    // before MoveInPlace sends it to the foot itself. Without a head the point is the underside.
    return bottom + down * ((head ? head->Radius() : 0.0f) * 8);
}

// Distance from the head's centre to the foot's centre during a look: half the foot's height plus
// how far forward the first eye sits. A foot 2.2 high and an eye 1.5 ahead give 1.1 + 1.5 = 2.6.
// Without eyes only the half height counts.
float MicroscopeItem::LookOffsetFromCenters(AmoebaMaker& amoeba) const {
    const engine::BoxCollider2D* box = baseBounds.get();
    float offset = box ? box->size().y * box->transform().lossyScale().y * 0.5f : 0.0f;
    if (!amoeba.amoebaEyes.empty())
        if (EyeScript* eye = amoeba.amoebaEyes.front().get())
            offset += eye->transform().localPosition().x * eye->transform().lossyScale().x;
    return offset;
}

Vector3 MicroscopeItem::LookPickupLocalPosition(AmoebaMaker&) const {
    const engine::BoxCollider2D* box = baseBounds.get();
    if (!box) return Vector3(0.0f);
    // The grip lies below the foot by the padding, which leaves that much room between the foot
    // and the eyes. For a foot 2.2 high, centred and unscaled, a padding of 0.3 would put it at y
    // = -1.4.
    const Vector2 local =
        box->offset() + Vector2(0, -1) * (box->size().y * 0.5f + additionalLocalEyePaddingWhenLooking);
    const Vector3 scale = box->transform().localScale();
    return Vector3(local.x * scale.x, local.y * scale.y, 0);
}

bool MicroscopeItem::IsOnBottomBase(Vector3 pos) const {
    const engine::BoxCollider2D* box = baseBounds.get();
    if (!box) return false;
    const engine::Transform& base = box->transform();
    const Vector3 c = base.position();
    const Vector2 half = box->size() * 0.5f;
    const Vector2 o = box->offset();
    const Vector3 bottomLeft = base.TransformPoint(Vector3(o.x - half.x, o.y - half.y, 0));
    const Vector3 bottomRight = base.TransformPoint(Vector3(o.x + half.x, o.y - half.y, 0));
    // Corners and point are taken relative to the foot's centre, so the test compares directions
    // only and the distance of the contact does not matter.
    const Vector2 a(bottomLeft.x - c.x, bottomLeft.y - c.y);
    const Vector2 b(bottomRight.x - c.x, bottomRight.y - c.y);
    const Vector2 p(pos.x - c.x, pos.y - c.y);
    // Drops points more than 90 degrees away from either corner direction, among them those above
    // the foot, which the cross products alone could not tell from points below.
    if (glm::dot(a, p) < 0 || glm::dot(b, p) < 0) return false;
    const float aCross = a.x * p.y - a.y * p.x;
    const float bCross = b.x * p.y - b.y * p.x;
    // Opposite signs mean the point's direction lies between the two corners. For corners (-3.5,
    // -1.1) and (3.5, -1.1) the point (0, -1.1) gives 3.85 and -3.85 and passes. The second pair
    // of signs covers a mirrored foot, and a point exactly on a corner's line fails.
    return (aCross > 0 && bCross < 0) || (aCross < 0 && bCross > 0);
}

// ---- Taps and users

void MicroscopeItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    for (const engine::Ref<AmoebaMaker>& user : inUseByAmoebas) {
        AmoebaMaker* amoeba = user.get();
        BehaviorManager* manager = amoeba ? amoeba->behaviorManager() : nullptr;
        MicroscopeBehavior* look = manager ? manager->GetActiveBehavior<MicroscopeBehavior>() : nullptr;
        // Users still on their way or lifting do not count; if none is looking, the tap falls
        // through to ActivateBehavior below.
        if (!look || !look->IsAmoebaLooking()) continue;
        ScreenManager* screens = ScreenManager::Manager();
        MicroscopeScreen* screen =
            screens ? screens->CreateActiveScreen<MicroscopeScreen>(ScreenManager::ScreenGroup::Normal, true)
                    : nullptr;
        if (!screen) {
            engine::Log::Error("The microscope screen could not be opened: there is no template for it");
            // Returns without starting a behaviour, since an amoeba is already looking and must
            // not be disturbed.
            return;
        }
        // Tells the screen which owned microscope was tapped; an item without an owned instance
        // leaves the field as it is.
        if (ownedInstance) screen->microscopeGUID = ownedInstance->guid;
        return;
    }
    ActivateBehavior(true);
}

// Asks the closest amoeba first and otherwise the first one in the master's list that can use the
// microscope. The answer is that amoeba's own result; if it refuses, no further one is tried.
bool MicroscopeItem::ActivateBehavior(bool userInitiated) {
    AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false);
    if (closest && CanUse(*closest)) return ActivateBehavior(*closest, userInitiated);
    if (AmoebaMaster* master = amoebaMaster())
        for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers) {
            if (!info || !info->amoebaController) continue;
            AmoebaMaker* amoeba = info->amoebaController->RegisteredObject().GetComponent<AmoebaMaker>();
            if (amoeba && CanUse(*amoeba)) return ActivateBehavior(*amoeba, userInitiated);
        }
    return false;
}

bool MicroscopeItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<MicroscopeBehavior>(userInitiated, this, true);
}

void MicroscopeItem::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    // Covers runs that end without EndedLook, such as one given up during the approach.
    UseFullCollider(true);
}

void MicroscopeItem::SetupForPlacement() {
    UseFullCollider(true);
    // An earlier look may have left the parts at an amoeba's depth, so they go back to their
    // resting depths before the item is placed.
    RestoreZPositions();
    PlaygroundItem::SetupForPlacement();
}

void MicroscopeItem::SetupForPlayground() {
    UseFullCollider(true);
    PlaygroundItem::SetupForPlayground();
}
