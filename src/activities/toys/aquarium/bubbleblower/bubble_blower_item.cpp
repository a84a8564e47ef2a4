/*
 * Each frame a blower that is on turns its fish and counts down its time; on or off, it then tests
 * the emitter's particles against new touches and its users' heads. The AmoebaUser records link it
 * to the behaviour: HandleBubbles writes the nearest bubble there, and PopNextFrame leaves a
 * request that the next pass uses up. A bubble is popped by setting its remaining lifetime to
 * zero, and the sound comes from a later pass that finds fewer particles. SetOn is the one place
 * that changes isOn_, so taps, the timer, placement and a joining amoeba all go through it.
 */
#include "activities/toys/aquarium/bubbleblower/bubble_blower_item.h"

#include <algorithm>

#include "activities/toys/aquarium/bubbleblower/bubble_blower_behavior.h"
#include "base/shell/constants/global_values.h"
#include "base/shell/input/amoeba_touch.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"

using engine::Vector3;

// ---- Start

void BubbleBlowerItem::Awake() {
    PlaygroundItem::Awake();
    // MovePositionOnBar puts the fish back here, so the place must be read before the fish is
    // first moved.
    if (engine::Transform* fish = fishTransform.get()) initialFishLocalPosition = fish->localPosition();
}

void BubbleBlowerItem::Start() {
    PlaygroundItem::Start();
    // Midway between the limits: (110 + 250) / 2 = 180, from where the first sway goes up.
    rotation = (lowerLimit + upperLimit) / 2;
    ApplyRotation(rotation);
    SetOn(false, false);
    if (engine::ParticleSystem* emitter = particleSystem.get()) {
        // A negative maximum would turn into a huge size_t. Reserving here spares the frame pass
        // from allocating while the count stays within maxParticles.
        const size_t most = size_t(std::max(0, emitter->maxParticles));
        for (auto* buffer : {&xs, &ys, &sizes, &lifetimes}) buffer->reserve(most);
        positions.reserve(most);
        poppedFlags.reserve(most);
    }
    SetDraggable(true, true, false, true);
    started_ = true;
}

void BubbleBlowerItem::OnEnable() {
    PlaygroundItem::OnEnable();
    // Nothing resumes before Start has run. Later, SetOn finds isOn_ already true and leaves
    // onRemain alone, so a blower with 12 seconds left still has 12.
    if (started_ && isOn_) SetOn(true, false);
}

void BubbleBlowerItem::ApplyRotation(float rot) {
    for (engine::Transform* t : {fishTransform.get(), fishShadowTransform.get()})
        if (t) t->setLocalEulerAngles(Vector3(0, 0, rot));
}

// The time is refilled only on the change from off to on; a repeated switch-on restarts the
// emitter but does not lengthen the run.
void BubbleBlowerItem::SetOn(bool on, bool playAudio) {
    const bool wasOn = isOn_;
    isOn_ = on;
    engine::AudioSource* source = audioSource.get();
    engine::ParticleSystem* emitter = particleSystem.get();
    if (on) {
        if (!wasOn) onRemain = onDuration;
        if (playAudio && onClip && source) source->PlayOneShot(onClip);
        if (emitter) emitter->Play();
    } else {
        if (playAudio && offClip && source) source->PlayOneShot(offClip);
        if (emitter) emitter->Stop(false);
    }
}

// ---- Frames

void BubbleBlowerItem::Sway(float deltaTime) {
    // At 130 degrees a second the 140 degrees from 110 to 250 take about 1.1 s. An overshoot is
    // cut back to the limit before the direction turns.
    if (increasing) {
        rotation += deltaTime * rotationSpeed;
        if (rotation >= upperLimit) {
            rotation = upperLimit;
            increasing = false;
        }
    } else {
        rotation -= deltaTime * rotationSpeed;
        if (rotation <= lowerLimit) {
            rotation = lowerLimit;
            increasing = true;
            // Limits that have gone past a full turn are moved back by 360 without a visible jump:
            // 200 to 400 becomes -160 to 40, and -160 looks the same as 200. The starting limits
            // of 110 and 250 need neither shift.
            if (upperLimit > 360) {
                lowerLimit -= 360;
                upperLimit -= 360;
                rotation = lowerLimit;
            } else if (lowerLimit < -360) {
                lowerLimit += 360;
                upperLimit += 360;
                rotation = lowerLimit;
            }
        }
    }
    ApplyRotation(rotation);
}

void BubbleBlowerItem::Update() {
    PlaygroundItem::Update();
    if (isOn_) {
        Sway(engine::Time::deltaTime());
        onRemain -= engine::Time::deltaTime();
        // Running out of time is silent, while a tap that switches off plays the off clip.
        if (onRemain <= 0) SetOn(false, false);
    }
    // Runs while off too, since bubbles already blown can still be chased and popped.
    HandleBubbles();
}

// Fills the first n slots of worldTouches and worldTouchesId and returns n. Only touches that
// began this frame count, so a finger held down or dragged pops nothing more. Elsewhere than on
// mobile, the left mouse button is the single touch.
int BubbleBlowerItem::GatherTouches() {
    engine::Camera* camera = CameraManager::main();
    if (!camera) return 0;
    int n = 0;
    if (engine::Services::Get().device().isMobilePlatform()) {
        for (const engine::Touch& touch : engine::Input::touches()) {
            if (n >= maxTouches) break;
            if (touch.phase != engine::TouchPhase::Began) continue;
            worldTouches[size_t(n)] = camera->ScreenToWorldPoint(Vector3(touch.position, 0.0f));
            worldTouchesId[size_t(n)] = touch.fingerId;
            ++n;
        }
    } else if (engine::Input::GetMouseButtonDown(0)) {
        worldTouches[0] = camera->ScreenToWorldPoint(Vector3(engine::Input::mousePosition(), 0.0f));
        worldTouchesId[0] = GlobalValues::mouseButtonID;
        n = 1;
    }
    return n;
}

void BubbleBlowerItem::HandleBubbles() {
    engine::ParticleSystem* emitter = particleSystem.get();
    // Without bubbles the input is not read, and the spans below are empty.
    const int touches = emitter && emitter->particleCount() > 0 ? GatherTouches() : 0;
    HandleBubbles(std::span<const Vector3>(worldTouches.data(), size_t(touches)),
                  std::span<const int>(worldTouchesId.data(), size_t(touches)));
}

void BubbleBlowerItem::HandleBubbles(std::span<const Vector3> touches, std::span<const int> touchIds) {
    engine::ParticleSystem* emitter = particleSystem.get();
    const int count = emitter ? emitter->particleCount() : 0;
    // One sound for a drop of any size, whether the bubbles were popped or simply ran out of
    // lifetime.
    if (count < previousCount) PlayPopSound();
    // Must come before the count is tested: when the last bubble is gone, the users must stop
    // reporting a nearest one. It also sets closestDist to infinity, so the first bubble measured
    // wins.
    for (AmoebaUser& user : amoebaUsers) user.ResetBubble();
    if (count >= 1) {
        // The users' heads once, for the pass over the bubbles.
        struct Head {
            AmoebaUser* user;
            Vector3 at;
        };
        // Holds up to eight users that have a head; others get no nearest bubble in this pass. The
        // pointers lead into amoebaUsers, so that vector must not grow or shrink until the pass
        // ends.
        std::array<Head, 8> heads{};
        size_t headCount = 0;
        for (AmoebaUser& user : amoebaUsers) {
            AmoebaMaker* amoeba = user.amoeba.get();
            AmoebaController* body = amoeba ? amoeba->amoebaController() : nullptr;
            AmoebaSphere* head = body ? body->head.get() : nullptr;
            if (head && headCount < heads.size()) heads[headCount++] = {&user, head->transform().position()};
        }
        // The bubbles read out in bulk, field by field, and one pass over them per touch and per
        // user: each pass is a tight loop over plain numbers, and the results are those of taking
        // the bubbles one by one (a bubble popped by a touch still counts as a user's nearest in
        // this frame; the nearest is the first of equals). Popped bubbles get no lifetime left,
        // written back in bulk; a popping touch's touch-down is ignored below the bubbles once.
        const size_t touchCount = std::min(touches.size(), size_t(maxTouches));
        std::array<bool, maxTouches> touchPopped{};
        emitter->GetPositions(positions);
        // The loops index sizes by the number of positions, so both lists must have the same
        // length and order.
        emitter->GetSizes(sizes);
        const size_t n = positions.size();
        poppedFlags.assign(n, 0);
        xs.resize(n);
        ys.resize(n);
        for (size_t i = 0; i < n; ++i) {
            xs[i] = positions[i].x;
            ys[i] = positions[i].y;
        }
        const float* x = xs.data();
        const float* y = ys.data();
        const float* sz = sizes.data();
        unsigned char* hit = poppedFlags.data();
        for (size_t t = 0; t < touchCount; ++t) {
            const float tx = touches[t].x, ty = touches[t].y;
            unsigned char any = 0;
            for (size_t i = 0; i < n; ++i) {
                const float dx = tx - x[i], dy = ty - y[i];
                // The reach is the full size, twice the radius: a bubble of size 5 is hit from
                // less than 5 units away. There is no early exit, so one touch pops all the
                // bubbles it reaches.
                const unsigned char inside = dx * dx + dy * dy < sz[i] * sz[i];
                hit[i] |= inside;
                any |= inside;
            }
            touchPopped[t] = any != 0;
        }
        for (size_t h = 0; h < headCount; ++h) {
            AmoebaUser& user = *heads[h].user;
            const float hx = heads[h].at.x, hy = heads[h].at.y;
            float best = user.closestDist;
            size_t nearest = n;
            for (size_t i = 0; i < n; ++i) {
                const float dx = hx - x[i], dy = hy - y[i];
                const float d = dx * dx + dy * dy;
                if (d < best) {
                    best = d;
                    nearest = i;
                }
            }
            if (nearest < n) {
                // This is a squared distance in x and y: a bubble 3 across and 4 up gives 25, not
                // 5.
                user.closestDist = best;
                user.closestRadius = sz[nearest] * 0.5f;
                user.closestPosition = positions[nearest];
                user.hasClosestPosition = true;
            }
            if (!user.popNextFrame) continue;
            // A bite pops a bubble whose centre lies within half its radius of the head.
            for (size_t i = 0; i < n; ++i) {
                const float dx = hx - x[i], dy = hy - y[i];
                // For size 5 the reach is 1.25, so the squared distance must be below 1.5625.
                // Every bubble within reach is bitten, not just the nearest.
                const float quarter = sz[i] * 0.25f;
                hit[i] |= static_cast<unsigned char>(dx * dx + dy * dy < quarter * quarter);
            }
        }
        bool popped = false;
        for (size_t i = 0; i < n; ++i) popped = popped || hit[i];
        if (popped) {
            // The whole list is read first because it is written back whole; the bubbles that were
            // not hit keep their remaining time.
            emitter->GetRemainingLifetimes(lifetimes);
            for (size_t i = 0; i < n && i < lifetimes.size(); ++i)
                if (hit[i]) lifetimes[i] = 0;
            emitter->SetRemainingLifetimes(lifetimes);
        }
        if (AmoebaTouch* router = touchCount > 0 ? amoebaTouch() : nullptr) {
            const float belowZ = emitter->transform().position().z;
            for (size_t t = 0; t < touchCount; ++t)
                if (touchPopped[t]) router->IgnoreTouchDownNextFrame(touchIds[t], belowZ);
        }
    }
    // A request lasts one pass, even one without bubbles, so an old bite cannot pop a bubble blown
    // later.
    for (AmoebaUser& user : amoebaUsers) user.popNextFrame = false;
    // This count was taken before the popping, so bubbles popped now show up as a drop in a later
    // pass.
    previousCount = count;
}

void BubbleBlowerItem::PlayPopSound() {
    engine::AudioSource* source = audioSource.get();
    // A blower without pop clips pops silently.
    if (popClips.empty() || !source) return;
    const int n = int(popClips.size());
    // Three clips and a random 0.5 give index 1; the min keeps a random value of 1 from pointing
    // past the end.
    const int index = std::min(int(engine::Random::value() * float(n)), n - 1);
    source->PlayOneShot(popClips[size_t(index)]);
}

// ---- The behaviour's questions

BubbleBlowerItem::AmoebaUser* BubbleBlowerItem::GetUser(const AmoebaMaker& amoeba) {
    // The pointer returned leads into the vector, so do not keep it across AddInUse or
    // RemoveInUse.
    for (AmoebaUser& user : amoebaUsers)
        if (user.amoeba.get() == &amoeba) return &user;
    return nullptr;
}

bool BubbleBlowerItem::HasClosestBubble(const AmoebaMaker& amoeba) {
    const AmoebaUser* user = GetUser(amoeba);
    return user && user->hasClosestPosition;
}

Vector3 BubbleBlowerItem::GetClosestBubblePosition(const AmoebaMaker& amoeba) {
    const AmoebaUser* user = GetUser(amoeba);
    // The blower's own position stands in when there is no bubble or the amoeba is not a user;
    // HasClosestBubble tells the cases apart.
    return user && user->hasClosestPosition ? user->closestPosition : transform().position();
}

float BubbleBlowerItem::GetClosestBubbleRadius(const AmoebaMaker& amoeba) {
    const AmoebaUser* user = GetUser(amoeba);
    return user && user->hasClosestPosition ? user->closestRadius : 0.0f;
}

void BubbleBlowerItem::PopNextFrame(const AmoebaMaker& amoeba) {
    // Ignored for an amoeba that is not a user.
    if (AmoebaUser* user = GetUser(amoeba)) user->popNextFrame = true;
}

// ---- Player and amoebas

bool BubbleBlowerItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<BubbleBlowerBehavior>(userInitiated, this, true);
}

void BubbleBlowerItem::HandleSingleTap(TouchInfo& info) {
    if (isOn_) {
        SetOn(false, true);
    } else {
        // Switched on before the amoebas are called, so an AddInUse that follows finds it on and
        // does not play the clip again.
        SetOn(true, true);
        if (AmoebaMaster* master = amoebaMaster()) {
            // Gathered first, so that replacing behaviours cannot disturb the walk over
            // allControllers; each Ref is checked again before use.
            std::vector<engine::Ref<AmoebaMaker>> amoebas;
            for (AmoebaMaster::AmoebaControllerInfo* entry : master->allControllers)
                if (entry && entry->amoebaController)
                    if (auto* a = entry->amoebaController->RegisteredObject().GetComponent<AmoebaMaker>())
                        amoebas.emplace_back(a);
            for (const auto& a : amoebas)
                if (AmoebaMaker* amoeba = a.get()) ActivateBehavior(*amoeba, true);
        }
    }
    PlaygroundItem::HandleSingleTap(info);
}

void BubbleBlowerItem::AddInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::AddInUse(amoeba);
    // Adding the same amoeba twice keeps one record and its pending request.
    if (!GetUser(amoeba)) {
        AmoebaUser user;
        user.amoeba = &amoeba;
        amoebaUsers.push_back(user);
    }
    // Joining a running blower does not refill its time.
    if (!amoebaUsers.empty() && !isOn_) SetOn(true, true);
}

void BubbleBlowerItem::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    // The blower stays on when its last user leaves, until its time runs out or it is switched
    // off.
    std::erase_if(amoebaUsers, [&](const AmoebaUser& u) { return u.amoeba.get() == &amoeba; });
}

void BubbleBlowerItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    SetOn(false, false);
}

void BubbleBlowerItem::MovePositionOnBar(bool onBar) {
    PlaygroundItem::MovePositionOnBar(onBar);
    engine::Transform* fish = fishTransform.get();
    if (!fish) return;
    if (onBar) {
        // With the template's shadow at z 0.02 the fish moves from 0.01 to -0.48; without a shadow
        // it goes to -0.5.
        const float shadowZ = fishShadowTransform.get() ? fishShadowTransform.get()->localPosition().z : 0.0f;
        fish->setLocalPosition(
            Vector3(initialFishLocalPosition.x, initialFishLocalPosition.y, shadowZ - 0.5f));
    } else {
        fish->setLocalPosition(initialFishLocalPosition);
    }
}
