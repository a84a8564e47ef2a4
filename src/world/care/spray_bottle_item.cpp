/*
 * Turns water particles into egg cleaning, amoeba washing and amoeba play, and steers the bottle
 * that emits them. The spray's trigger list, built from the egg and amoeba lists, reports
 * particles inside a body to one handler, which credits eggs directly and amoebas through
 * per-amoeba hit records; the scores of those records then start the play or wash the amoeba. Both
 * lists must be current before the triggers are built, so a change to either is followed by a
 * rebuild of the slots. Bursts are timed per frame, while aiming runs in the physics step. Notices
 * from the enclosure and the amoeba master keep the lists up to date after the start.
 */
#include "world/care/spray_bottle_item.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/care/egg_item.h"
#include "world/care/spray_bottle_behavior.h"
#include "world/playground/amoeba_playground.h"

using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 Planar(const Vector3& v) {
    return Vector2(v.x, v.y);
}
// Left squared to avoid a root, so callers compare it with a squared reach.
float SqrDistance(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
// Without a collider the radius is 0; the reach made from it is then 0 too, and the strict
// comparison in HandleParticlesInside can't count a hit.
float EggRadius(EggItem& egg) {
    engine::CircleCollider2D* collider = egg.eggCollider();
    return collider ? collider->radius() : 0.0f;
}

}  // namespace

// ---- One amoeba's record

AmoebaSphere* SprayBottleItem::AmoebaInfo::Head() const {
    // Any link of the chain may be gone, so callers must be ready for null.
    AmoebaMaker* maker = amoeba.get();
    AmoebaController* controller = maker ? maker->amoebaController() : nullptr;
    return controller ? controller->head.get() : nullptr;
}

// The origin stands in for a missing head and can't be told from a real position, so callers check
// Head() first.
Vector2 SprayBottleItem::AmoebaInfo::HeadPosition() const {
    AmoebaSphere* head = Head();
    return head ? Planar(head->transform().position()) : Vector2(0.0f);
}

engine::Collider2D* SprayBottleItem::AmoebaInfo::MainBodyCollider() const {
    AmoebaMaker* maker = amoeba.get();
    AmoebaMeshWrapper* mesh = maker ? maker->meshWrapper() : nullptr;
    return mesh ? mesh->MainBodyCollider() : nullptr;
}

// Infinity for an amoeba that is gone makes every "closer than" test fail without a special case.
float SprayBottleItem::AmoebaInfo::ClosestDistanceSqr(Vector2 point) const {
    AmoebaMaker* maker = amoeba.get();
    return maker ? maker->ClosestDistanceSqr(point) : std::numeric_limits<float>::infinity();
}

// Older hits count for less, but both older frames weigh the same. With 4 hits in the latest frame
// and 3 in the one before, the score is 4 + 0.67 * 3 = 6.01, just over the threshold of 6; 6 hits
// in a single frame also do.
float SprayBottleItem::AmoebaInfo::Score(const std::array<int, 3>& counts) {
    return float(counts[0]) + prevFrameWeight * float(counts[1] + counts[2]);
}

// Runs only when a particle is counted, so the entries age by frame number and not by call. Going
// from frame 10 to 11 turns {4, 2, 1} into {0, 4, 2}. A gap of three frames or more, or a frame
// number that went back, empties the history.
void SprayBottleItem::AmoebaInfo::ShiftFrameDataIfRequired(int currentFrame) {
    if (frame == currentFrame) return;
    // Widened to 64 bits so that the difference of two ints can't overflow.
    const int64_t shift = int64_t(currentFrame) - int64_t(frame);
    for (std::array<int, 3>* counts : {&hitHeadCounts, &hitBodyCounts, &cleaningCounts}) {
        if (shift >= 3 || shift < 0) {
            counts->fill(0);
            continue;
        }
        // Goes from the oldest entry down because the shift is done in place: upwards, entry 0
        // would be cleared before entry 1 had read it.
        for (int k = 2; k >= 0; --k) (*counts)[size_t(k)] = k - shift >= 0 ? (*counts)[size_t(k - shift)] : 0;
    }
    frame = currentFrame;
}

// The history must be shifted before anything is added, or the hit would land in an older frame's
// count. A particle that also hit an egg washes the amoeba but doesn't count towards its play.
void SprayBottleItem::AmoebaInfo::HandleParticle(Vector2 position, bool forCleaningOnly, int currentFrame) {
    ShiftFrameDataIfRequired(currentFrame);
    cleaningCounts[0] += 1;
    if (forCleaningOnly) return;
    AmoebaSphere* head = Head();
    const float radius = head ? head->CurrentRadius() : 0.0f;
    const float reach = headHitRadiusMul * radius;
    // With no head the hit goes to the body. The split doesn't change the outcome here, since the
    // activation test adds both scores.
    if (head && SqrDistance(HeadPosition(), position) < reach * reach)
        hitHeadCounts[0] += 1;
    else
        hitBodyCounts[0] += 1;
}

// Play and washing have separate counts and thresholds, so either can happen without the other.
// Counts are cleared before acting, so the same hits can't trigger twice. Any surplus is dropped:
// 20 hits in one frame give one activation and one wash, not three.
void SprayBottleItem::AmoebaInfo::ActivateBehaviorAndCleanIfRequired(bool userInitiated) {
    if (ShouldActivateBehavior()) {
        hitHeadCounts.fill(0);
        hitBodyCounts.fill(0);
        if (sprayBottle) sprayBottle->ActivateBehaviorFromSpray(amoeba.get(), userInitiated);
    }
    if (ShouldCleanAmoeba()) {
        cleaningCounts.fill(0);
        if (AmoebaMaker* maker = amoeba.get(); maker && maker->stateDynamics)
            maker->stateDynamics->AddStateUnits("drt", dirtinessUnitsForSpray);
    }
}

// ---- The bottle

SprayBottleItem::SprayBottleItem(const SprayBottleItem& other)
    : PlaygroundItem(other),
      Enclosure::ChangeListener(other),
      AmoebaMaster::AmoebaActivatedListener(other),
      spraySystem(other.spraySystem),
      sprayClip(other.sprayClip),
      sprayBody(other.sprayBody),
      bottleCollider(other.bottleCollider),
      doAutoSprayWhenAmoebaClose(other.doAutoSprayWhenAmoebaClose),
      maxTriggerColliders(other.maxTriggerColliders),
      doAutoSpraysOnCollisions(other.doAutoSpraysOnCollisions),
      autoSprayCount(other.autoSprayCount) {}

// Having an enclosure isn't enough: the bottle must also be in that enclosure's item list,
// compared by pointer.
bool SprayBottleItem::StandsInEnclosure() {
    Enclosure* home = enclosure();
    if (!home) return false;
    const std::vector<PlaygroundItem*> items = home->GetAllItemsInEnclosure();
    return std::find(items.begin(), items.end(), static_cast<PlaygroundItem*>(this)) != items.end();
}

void SprayBottleItem::Start() {
    PlaygroundItem::Start();
    SetDraggable(true, true, false, true);
    if (engine::ParticleSystem* spray = spraySystem.get()) {
        // Particle positions are compared with world positions of eggs and amoebas, so they have
        // to be simulated in world space.
        spray->simulationSpace = engine::ParticleSimulationSpace::World;
        spray->trigger.enabled = true;
        // The callback holds a bare this, which is why OnDestroy must reset it.
        spray->trigger.onInside = [this](std::vector<engine::Particle>& inside) {
            HandleParticlesInside(inside);
        };
    }
    if (amoebaPlayground()) {
        if (Enclosure* home = enclosure()) {
            home->AddChangeListener<EggItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
            home->AddChangeListener<EggItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
            registeredWithEnclosure_ = true;
            allEggs.clear();
            // Collects the eggs already present; later ones arrive through EnclosureChanged, which
            // guards against duplicates.
            for (EggItem* egg : home->GetItemsInEnclosure<EggItem>()) allEggs.emplace_back(egg);
        }
        if (AmoebaMaster* master = amoebaMaster()) {
            master->AddAmoebaActivatedListener(this);
            registeredWithMaster_ = true;
        }
    }
    KeepBodyUpright();
    // Comes after the eggs are gathered, because it ends in SetTriggers, which reads both lists.
    RebuildAmoebaRecords();
}

void SprayBottleItem::OnDestroy() {
    PlaygroundItem::OnDestroy();
    // The flags limit the removal to registrations that Start really made.
    if (registeredWithEnclosure_)
        if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
    if (registeredWithMaster_)
        if (AmoebaMaster* master = amoebaMaster()) master->RemoveAmoebaActivatedListener(this);
    registeredWithEnclosure_ = registeredWithMaster_ = false;
    if (engine::ParticleSystem* spray = spraySystem.get()) {
        // The particle system is only referenced and may outlive the bottle, so it must not keep a
        // callback into it.
        spray->trigger.onInside = nullptr;
        spray->trigger.colliders.clear();
    }
}

// Outside an enclosure the old records stay as they are. Otherwise they are made anew, which also
// drops each amoeba's hit history.
void SprayBottleItem::RebuildAmoebaRecords() {
    if (!StandsInEnclosure()) return;
    amoebaInfo.clear();
    if (AmoebaMaster* master = amoebaMaster())
        for (AmoebaMaster::AmoebaControllerInfo* entry : master->allControllers)
            if (entry)
                if (auto* amoeba = dynamic_cast<AmoebaMaker*>(entry->amoebaMaker)) {
                    AmoebaInfo info;
                    info.amoeba = amoeba;
                    info.sprayBottle = this;
                    amoebaInfo.push_back(info);
                }
    SetTriggers();
}

void SprayBottleItem::SetTriggers() {
    engine::ParticleSystem* spray = spraySystem.get();
    if (!spray) return;
    // The list is made anew each time, so no slot keeps the collider of a hatched egg or of an
    // amoeba that has left.
    auto& slots = spray->trigger.colliders;
    slots.clear();
    // A negative setting is raised to 0 first, since converted to size_t it would become a huge
    // limit.
    const size_t m = size_t(std::max(maxTriggerColliders, 0));
    // Amoebas take slots before eggs. With a limit of 16, 10 amoebas and 10 eggs, the last 4 eggs
    // get no slot.
    for (const AmoebaInfo& info : amoebaInfo) {
        if (slots.size() >= m) break;
        if (!info.amoeba.get()) continue;
        AmoebaMaker* maker = info.amoeba.get();
        // The slot captures a Ref and looks the collider up at each test, so it simply reports
        // false once the amoeba is gone.
        engine::Ref<AmoebaMaker> held(maker);
        slots.push_back([held](const Vector3& p, float) {
            AmoebaMaker* a = held.get();
            AmoebaMeshWrapper* mesh = a ? a->meshWrapper() : nullptr;
            engine::Collider2D* body = mesh ? mesh->MainBodyCollider() : nullptr;
            return body && body->enabled() && body->OverlapPoint(Planar(p));
        });
    }
    for (const engine::Ref<EggItem>& egg : allEggs) {
        if (slots.size() >= m) break;
        if (!egg.get()) continue;
        engine::Ref<EggItem> held = egg;
        slots.push_back([held](const Vector3& p, float) {
            EggItem* e = held.get();
            engine::CircleCollider2D* collider = e ? e->eggCollider() : nullptr;
            return collider && collider->OverlapPoint(Planar(p));
        });
    }
}

void SprayBottleItem::DoSpray(bool userInitiated) {
    // Remembered because the particles hit in later frames. The latest spray decides for all
    // particles still in flight, including those of an earlier one.
    lastSprayUserInitiated = userInitiated;
    ++spraysMade;
    if (engine::ParticleSystem* spray = spraySystem.get()) spray->Emit(sprayNumParticles);
    PlayAudioClip(sprayClip, 1);
}

// The first spray comes after one full interval, not at once. Calling this during a burst would
// start it over, so the callers here check that none is running.
void SprayBottleItem::StartAutoSpray() {
    autoSprayCountRemain = autoSprayCount.RandomValueInRange(true);
    autoSprayRemain = autoSprayDuration;
}

void SprayBottleItem::Update() {
    PlaygroundItem::Update();
    // A remainder of 0 or more means a burst is running. With a count of 2, the first spray leaves
    // 1 and restarts the timer; the second leaves 0, the remainder stays negative and the burst is
    // over.
    if (autoSprayRemain >= 0) {
        autoSprayRemain -= engine::Time::deltaTime();
        if (autoSprayRemain < 0) {
            DoSpray(false);
            autoSprayCountRemain -= 1;
            if (autoSprayCountRemain >= 1) autoSprayRemain = autoSprayDuration;
        }
    }
    // Tested after the countdown, so a burst that ends in this frame is followed by a new one at
    // once if an amoeba is still close.
    if (doAutoSprayWhenAmoebaClose && IsInPlaygroundMode() && autoSprayRemain < 0) {
        const Vector2 p = Planar(transform().position());
        const float r =
            (bottleCollider.get() ? bottleCollider->radius() : 0.0f) + autoSprayAmoebaClosePadding;
        for (const AmoebaInfo& info : amoebaInfo)
            if (info.amoeba.get() && info.ClosestDistanceSqr(p) < r * r) {
                StartAutoSpray();
                break;
            }
    }
}

void SprayBottleItem::LateUpdate() {
    PlaygroundItem::LateUpdate();
    // Done late in the frame so that the body's fixed rotation is written after the frame's
    // updates, whatever turn Aim gave the item.
    KeepBodyUpright();
}

void SprayBottleItem::KeepBodyUpright() {
    if (engine::Transform* body = sprayBody.get()) body->setRotation(engine::Quaternion(1, 0, 0, 0));
}

void SprayBottleItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    Aim(engine::Time::fixedDeltaTime());
}

void SprayBottleItem::Aim(float stepLength) {
    if (!IsInPlaygroundMode()) return;
    const Vector2 p = Planar(transform().position());
    const bool onBar = IsOnBar();
    engine::GameObject* target = nullptr;
    if (!onBar) {
        // The limit is squared, 40 * 40, and serves as the first best value, so eggs beyond it
        // never win. Heads are searched only if no egg qualifies, and without a distance limit.
        float best = maxSqrDistForEgg;
        for (const engine::Ref<EggItem>& ref : allEggs)
            if (EggItem* egg = ref.get()) {
                const float d = SqrDistance(p, Planar(egg->transform().position()));
                if (d < best) {
                    best = d;
                    target = &egg->gameObject();
                }
            }
        if (!target) {
            float nearest = std::numeric_limits<float>::infinity();
            for (const AmoebaInfo& info : amoebaInfo)
                if (AmoebaSphere* head = info.Head()) {
                    const float d = SqrDistance(p, info.HeadPosition());
                    if (d < nearest) {
                        nearest = d;
                        target = &head->gameObject();
                    }
                }
        }
    }
    const engine::DateTime now = engine::DateTime::Now();
    if (target != pointToObject.get()) {
        // The time is that of taking the current target. Another one, or none, replaces it only
        // after more than half a second, which stops the nozzle from flickering between two
        // targets at similar distances. If there is no current target, or it was destroyed, the
        // switch is immediate.
        if (!pointToObject.get() ||
            (now - firstPointToObjectTrackTime).TotalSeconds() > minTrackTimeToSwitch) {
            pointToObject = target;
            firstPointToObjectTrackTime = target ? now : engine::DateTime::MinValue();
        }
    }
    engine::GameObject* aimed = pointToObject.get();
    if (!aimed && !onBar) return;
    // On the bar the nozzle returns to its rest direction, which gives angle 0.
    Vector2 d(-1, 0);
    if (!onBar) {
        const Vector2 to = Planar(aimed->transform().position()) - p;
        const float length = std::sqrt(to.x * to.x + to.y * to.y);
        // A bottle exactly on its target has no direction; the zero vector avoids a division by
        // zero.
        d = length > 0 && std::isfinite(length) ? to / length : Vector2(0.0f);
    }
    engine::Rigidbody2D* body = rb.get();
    const float current = body ? body->rotation() : transform().eulerAngles().z;
    float a = 0;
    // The squared length is about 1 for a real direction and 0 for none, so 0.5 separates the two.
    // Without a direction the wanted angle stays 0.
    if (d.x * d.x + d.y * d.y >= 0.5f) {
        // The signed angle from the nozzle's rest direction (-1, 0) to d.
        a = std::atan2(-d.y, -d.x) * 180.0f / 3.14159265358979f;
    }
    a -= current;
    if (!std::isfinite(a)) return;
    // Takes the short way round: from 170 to a wanted -170 degrees the difference is -340, which
    // becomes +20.
    a = std::remainder(a, 360.0f);
    // Each step covers a share of the remaining angle, so the turn slows as it nears the target.
    // With a step of 0.02 s the share is 0.3, and 20 degrees left means a turn of 6.
    const float next = current + a * stepLength * rotationSpeed;
    if (body)
        body->MoveRotation(next);
    else
        transform().setRotation(engine::QuaternionAngleAxis(next, Vector3(0, 0, 1)));
}

void SprayBottleItem::HandleParticlesInside(std::vector<engine::Particle>& inside) {
    const int frame = int(engine::Time::frameCount());
    for (engine::Particle& particle : inside) {
        // Ends the particle's life, so it is counted once and not again in the next frame.
        particle.remainingLifetime = 0;
        const Vector2 q = Planar(particle.position);
        bool eggHit = false;
        // The loop doesn't stop at the first hit: a particle within reach of two eggs cleans both.
        for (const engine::Ref<EggItem>& ref : allEggs)
            if (EggItem* egg = ref.get()) {
                const float reach = eggHitRadiusMul * EggRadius(*egg);
                if (SqrDistance(Planar(egg->transform().position()), q) < reach * reach) {
                    eggHit = true;
                    egg->CleanEgg(1.0f / float(spraysForFullClean * sprayNumParticles));
                }
            }
        AmoebaInfo* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (AmoebaInfo& info : amoebaInfo) {
            if (!info.amoeba.get()) continue;  // an amoeba that left the scene
            const float d = info.ClosestDistanceSqr(q);
            // The first live record is taken whatever its distance, even infinity, so a particle
            // is credited whenever a live amoeba is on record.
            if (!nearest || d < best) {
                best = d;
                nearest = &info;
            }
        }
        if (nearest) nearest->HandleParticle(q, eggHit, frame);
    }
    // Runs after all particles are counted, so one call starts or renews an amoeba's play at most
    // once.
    for (AmoebaInfo& info : amoebaInfo)
        if (info.amoeba.get()) info.ActivateBehaviorAndCleanIfRequired(lastSprayUserInitiated);
}

// True only if a play was newly started. A running one is renewed through NewSpray instead of
// being replaced, and that returns false.
bool SprayBottleItem::ActivateBehaviorFromSpray(AmoebaMaker* amoeba, bool userInitiated) {
    if (!amoeba) return false;
    BehaviorManager* behaviors = amoeba->behaviorManager();
    if (!behaviors) return false;
    auto* play = behaviors->GetBehavior<SprayBottleBehavior>();
    if (!play) return false;
    if (play->IsRunning()) {
        play->NewSpray(this);
        return false;
    }
    return behaviors->ReplaceActiveBehaviors<SprayBottleBehavior>(userInitiated, true, this, true);
}

void SprayBottleItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
    PlaygroundItem::OnCollisionEnter2D(collision);
    // Further bumps during a burst are ignored and don't restart it.
    if (!doAutoSpraysOnCollisions || autoSprayRemain >= 0) return;
    engine::Collider2D* other = collision.otherCollider();
    if (!other) return;
    // The mask has one bit per layer, so layer 3 is tested as 1 << 3 = 8.
    const unsigned bit = 1u << unsigned(other->gameObject().layer());
    if ((unsigned(GlobalLayers::AnyAmoebaLayerMask()) & bit) != 0) StartAutoSpray();
}

bool SprayBottleItem::IsChildOrSelf(const engine::Transform* candidate) const {
    for (const engine::Transform* t = candidate; t; t = t->parent())
        if (t == &transform()) return true;
    return false;
}

// ---- Modes, touches, notices

void SprayBottleItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    Vector3 at = position;
    // Only playground mode forces the depth; otherwise the caller's z is kept.
    if (inPlaygroundMode) at.z = zPosition;
    PlaygroundItem::SetPlaygroundPosition(at, inPlaygroundMode);
}

void SprayBottleItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    ClearAutoSpray();
}

void SprayBottleItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    KeepBodyUpright();
    // Fills the records if Start ran before the bottle was in the enclosure's list, when the
    // rebuild returned early.
    RebuildAmoebaRecords();
    ClearAutoSpray();
}

void SprayBottleItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    DoSpray(true);
}

// Unlike ActivateBehaviorFromSpray, this doesn't look for a running play, and it passes the bottle
// as a plain PlaygroundItem.
bool SprayBottleItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* behaviors = amoeba.behaviorManager();
    if (!behaviors) return false;
    return behaviors->ReplaceActiveBehaviors<SprayBottleBehavior>(userInitiated,
                                                                  static_cast<PlaygroundItem*>(this), true);
}

void SprayBottleItem::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    // The exact type is required, so classes derived from EggItem are ignored as well; the
    // static_cast below relies on this check.
    if (!item || typeid(*item) != typeid(EggItem)) return;
    auto* egg = static_cast<EggItem*>(item);
    // Serves both notices: it carries out a removal, and before an addition it prevents a second
    // entry. References to destroyed eggs go at the same time.
    std::erase_if(allEggs, [&](const engine::Ref<EggItem>& r) { return r.get() == egg || !r.get(); });
    if (type == Enclosure::ChangeListenerType::ItemAdded) allEggs.emplace_back(egg);
    SetTriggers();
}

void SprayBottleItem::AmoebaActivated(AmoebaLifeLink& amoeba) {
    auto* maker = dynamic_cast<AmoebaMaker*>(&amoeba);
    if (!maker) return;
    // One record per amoeba: a second one would count its hits twice.
    for (const AmoebaInfo& info : amoebaInfo)
        if (info.amoeba.get() == maker) return;
    // Records are only added here. One whose amoeba is gone stays until the next rebuild, so every
    // loop over them checks the reference.
    AmoebaInfo info;
    info.amoeba = maker;
    info.sprayBottle = this;
    amoebaInfo.push_back(info);
    SetTriggers();
}
