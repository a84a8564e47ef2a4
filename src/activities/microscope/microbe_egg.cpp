/*
 * Keeps a microbe inside its shell from creation until the player opens it. CreateMicrobe has the
 * screen build the microbe, switches off collisions between the shell and its segments, and
 * registers the egg with the screen. Since physics then no longer holds the body in, Update
 * re-centres the swimming circle on the shell and calls EnsureInside every frame. PopEgg ends
 * this: it starts the bubble burst, begins the birth and deactivates the egg.
 */
#include "activities/microscope/microbe_egg.h"

#include <algorithm>

#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_segment.h"
#include "activities/microscope/microscope_screen.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"

float MicrobeEgg::Radius() const {
    const engine::CircleCollider2D* collider = eggCollider.get();
    // The collider's own radius is scaled to world size, so radius 50 at a world scale of 0.5
    // gives 25; without a collider the result is 0.
    return collider ? collider->radius() * collider->transform().lossyScale().x : 0;
}

MicroscopeScreen* MicrobeEgg::microscopeScreen() const {
    if (!screen_) screen_ = GetComponentInParent<MicroscopeScreen>(true);
    return screen_.get();
}

engine::Vector2 MicrobeEgg::ShellCenter() const {
    const engine::CircleCollider2D* collider = eggCollider.get();
    return engine::Vector2(collider ? collider->transform().position() : transform().position());
}

float MicrobeEgg::ShellHalfWidth() const {
    return Radius();
}

void MicrobeEgg::CreateMicrobe(const MicrobeData* data) {
    MicroscopeScreen* screen = microscopeScreen();
    if (!screen) return;
    Microbe* made = screen->CreateMicrobeFromData(data, engine::Vector2(transform().position()));
    if (!made) return;
    microbe = made;
    engine::Ref<MicrobeEgg> self(this);
    // This is set only once the microbe has been returned, so segments it already has are covered
    // by the loop below and later ones by this callback. The callback checks the reference because
    // the egg may be gone by then.
    made->onSegmentAdded = [self](Microbe& m, MicrobeSegment& segment) {
        if (MicrobeEgg* egg = self.get()) egg->SegmentAdded(m, segment);
    };
    made->microbeData->hasHatched = false;
    made->containingEgg = this;
    made->CreateConfigString();
    UpdateTargetParameters(true);
    made->EnsureInside(ShellCenter(), ShellHalfWidth());
    engine::Physics2D::SyncTransforms();
    if (engine::CircleCollider2D* shell = eggCollider.get())
        for (const auto& ref : made->allSegments)
            if (MicrobeSegment* segment = ref.get())
                if (engine::CircleCollider2D* circle = segment->circleCollider())
                    engine::Physics2D::IgnoreCollision(*shell, *circle, true);
    screen->AddEgg(*this);
}

void MicrobeEgg::SegmentAdded(Microbe&, MicrobeSegment& segment) {
    engine::CircleCollider2D* shell = eggCollider.get();
    engine::CircleCollider2D* circle = segment.circleCollider();
    if (shell && circle) engine::Physics2D::IgnoreCollision(*shell, *circle, true);
}

void MicrobeEgg::UpdateTargetParameters(bool calculateNewTarget) {
    Microbe* m = microbe.get();
    if (!m) return;
    m->targetCenter = ShellCenter();
    // A half width of 60 gives a target circle of radius 40.2, which keeps targets away from the
    // shell's edge.
    m->targetMaxRadius = shellTargetRadiusFraction * ShellHalfWidth();
    // Only creation asks for a new target; the per-frame call just moves the circle.
    if (calculateNewTarget) m->NewTarget(false, true);
}

void MicrobeEgg::PopEgg() {
    if (isPopped) return;
    // Set before any birth work, so a second call returns at once.
    isPopped = true;
    // The burst hangs on the egg's parent, because a child of the egg would be deactivated with it
    // below.
    if (!popSystemPrefab.empty())
        if (engine::GameObject* pop = engine::Templates::Instantiate(popSystemPrefab, transform().parent())) {
            pop->transform().setPosition(transform().position());
            if (auto* effect = pop->GetComponent<MicrobeBubblePop>()) effect->Play();
        }
    if (Microbe* m = microbe.get()) {
        // Dropped before the birth begins, so segments added from then on no longer reach this
        // egg.
        m->onSegmentAdded = nullptr;
        m->BeginBirth();
        m->PlayRandomPopClip(popClips);
        m->ResetTargetParameters();
    }
    engine::Physics2D::SyncTransforms();
    gameObject().SetActive(false);
}

bool MicrobeEgg::HandleTouchDown(TouchHandler::TouchInfo&) {
    if (isPopped) return false;
    PopEgg();
    return true;
}

void MicrobeEgg::Awake() {
    eggCollider = GetComponent<engine::CircleCollider2D>();
    TouchHandler* handler = GetComponent<TouchHandler>();
    if (!handler) {
        engine::Log::Error("MicrobeEgg doesn't have touch handler");
        handler = &gameObject().AddComponent<TouchHandler>();
        handler->touchType = TouchHandler::TouchType::PlaygroundItem;
    }
    handler->AddListener(*this);
    transform().setLocalEulerAngles({0, 0, engine::Random::Range(0.0f, 360.0f)});
    // The full size must be read here, before Start shrinks the sprite to a fifth of it.
    if (engine::GameObject* sprite = eggSprite.get())
        eggSpriteTargetScale = sprite->transform().localScale().x;
}

void MicrobeEgg::Start() {
    if (engine::GameObject* sprite = eggSprite.get())
        sprite->transform().setLocalScale({eggSpriteTargetScale / 5, eggSpriteTargetScale / 5, 0.1f});
}

void MicrobeEgg::Update() {
    if (isPopped) return;
    if (engine::GameObject* sprite = eggSprite.get()) {
        const engine::Vector3 scale = sprite->transform().localScale();
        if (scale.x < eggSpriteTargetScale) {
            // At 60 frames per second t is about 0.167, so a sprite at 0.2 with target 1 grows to
            // about 0.33 in its first step. The cap at 1 stops frames longer than 0.1 seconds from
            // overshooting.
            const float t = std::min(1.0f, engine::Time::deltaTime() * eggSpriteAnimationSpeed);
            const float grown = scale.x + (eggSpriteTargetScale - scale.x) * t;
            sprite->transform().setLocalScale({grown, grown, 1});
        }
    }
    UpdateTargetParameters(false);
    if (Microbe* m = microbe.get()) m->EnsureInside(ShellCenter(), ShellHalfWidth());
}

void MicrobeEgg::OnDestroy() {
    // Reads the cached reference directly, so no parent search is started during teardown.
    if (MicroscopeScreen* screen = screen_.get()) screen->RemoveEgg(*this);
    if (TouchHandler* handler = GetComponent<TouchHandler>()) handler->RemoveListener(*this);
}

void MicrobeBubblePop::Awake() {
    particles = GetComponent<engine::ParticleSystem>();
}

void MicrobeBubblePop::Play() {
    if (engine::ParticleSystem* effect = particles.get()) effect->Play();
    playing = true;
}

void MicrobeBubblePop::Update() {
    // Without this flag, a burst that has not been started yet would look finished and be
    // destroyed.
    if (!playing) return;
    const engine::ParticleSystem* effect = particles.get();
    if (!effect || !effect->isPlaying()) engine::Destroy(gameObject());
}
