/*
 * Follows one microbe, or another collider when there is no microbe, and shows a hint, a warning
 * ring and a touch area for it. Update() drives it all: it picks the hint, switches the parts on
 * and off, runs the shrinking and growing, then moves the marker, sizes it and places the text, in
 * that order. The other methods mostly set flags and targets that the next frame acts on. Hints
 * are counted in the screen's saved data and stop once their limit is reached. When the target
 * goes, the marker shrinks and destroys itself.
 */
#include "activities/microscope/microbe_marker.h"

#include <algorithm>
#include <cmath>

#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_egg.h"
#include "activities/microscope/microscope_screen.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

// Used only for the log line in ShowTutorial().
const char* TutorialName(MicrobeMarker::TutorialId id) {
    switch (id) {
        case MicrobeMarker::TutorialId::HatchTutorial:
            return "HatchTutorial";
        case MicrobeMarker::TutorialId::DeadTutorial:
            return "DeadTutorial";
        case MicrobeMarker::TutorialId::BabyTutorial:
            return "BabyTutorial";
        case MicrobeMarker::TutorialId::HealthTutorial:
            return "HealthTutorial";
        case MicrobeMarker::TutorialId::MicrobeSuckerTutorial:
            return "MicrobeSuckerTutorial";
        case MicrobeMarker::TutorialId::None:
            break;
    }
    return "None";
}

}  // namespace

const char* MicrobeMarker::TutorialText(TutorialId id) {
    switch (id) {
        case TutorialId::HatchTutorial:
            return "Tap an egg to hatch a microbe!";
        case TutorialId::DeadTutorial:
            return "Microbe has died, tap to remove.";
        case TutorialId::BabyTutorial:
            return "Babies need help to grow, tap nearby to feed!";
        case TutorialId::HealthTutorial:
            return "Rings indicate microbe is unhealthy and needs food!";
        case TutorialId::MicrobeSuckerTutorial:
            return "Tap to remove microbe suckers.";
        case TutorialId::None:
            break;
    }
    return "";
}

// The colours are forced because the remembered dead state belongs to the previous microbe and may
// not match what the rings should show now.
void MicrobeMarker::setMicrobe(Microbe* microbe) {
    microbe_ = microbe;
    UpdateParticleSystemColors(true);
}

// A microbe that is switched off counts as gone here, though the reference to it stays set.
bool MicrobeMarker::MicrobeExists() const {
    const Microbe* m = microbe_.get();
    return m && m->gameObject().activeInHierarchy();
}

void MicrobeMarker::setAlternateTarget(engine::Collider2D* target) {
    alternateTarget_ = target;
    UpdateParticleSystemColors(true);
}

bool MicrobeMarker::AlternateTargetExists() const {
    const engine::Collider2D* target = alternateTarget_.get();
    return target && target->gameObject().activeInHierarchy();
}

engine::Transform* MicrobeMarker::Bubble() const {
    ui::Text* message = textMessage.get();
    return message ? &message->transform() : nullptr;
}

bool MicrobeMarker::BubbleShown() const {
    const ui::Text* message = textMessage.get();
    return message && message->gameObject().activeSelf();
}

// Moves the scale part of the way to its goal each frame and tells when it is near enough. The
// step is capped at the whole way, so a long frame can't overshoot. Near means a distance under
// 0.1 over the three axes: an even scale of 0.05 is done shrinking (0.0075 against 0.01), 0.06 is
// not. Growing snaps to full size at the end, but shrinking leaves a small rest, so the caller
// must hide, reset or destroy the object.
bool MicrobeMarker::ScaleObject(engine::Transform& target, bool scaleIn) {
    const engine::Vector3 goal = scaleIn ? engine::Vector3(1, 1, 1) : engine::Vector3(0.0f);
    const float t = std::min(1.0f, engine::Time::deltaTime() * (scaleIn ? scaleInSpeed : scaleOutSpeed));
    const engine::Vector3 scale = target.localScale() + (goal - target.localScale()) * t;
    const engine::Vector3 left = goal - scale;
    const bool done = glm::dot(left, left) < 0.01f;
    target.setLocalScale(done && scaleIn ? goal : scale);
    return done;
}

bool MicrobeMarker::HasVisibleObject() const {
    const engine::GameObject* highlight = highlightObject.get();
    const engine::CircleCollider2D* touch = touchCollider.get();
    const ui::Text* text = textMessage.get();
    return (highlight && highlight->activeSelf()) || (touch && touch->gameObject().activeSelf()) ||
           (text && text->gameObject().activeSelf());
}

// The other target counts only when no microbe is set, and the marker sits a third of its height
// above its position: 3 up for a height of 9. For a microbe, the egg's place comes first, then the
// middle of its body, and the head's position only when it has no segments. Depth is left alone.
engine::Vector3 MicrobeMarker::DesiredPosition() const {
    engine::Vector3 position = transform().position();
    if (const engine::Collider2D* target = alternateTarget_.get(); target && !microbe_) {
        const engine::Vector3 at = target->transform().position();
        position.x = at.x;
        position.y = at.y + target->bounds().size().y / 3;
    } else if (const Microbe* m = microbe_.get()) {
        engine::Vector2 at = m->HeadPosition();
        if (const MicrobeEgg* egg = m->containingEgg.get())
            at = engine::Vector2(egg->transform().position());
        else if (!m->segments.empty())
            at = engine::Vector2(m->GetFullBounds().center);
        position.x = at.x;
        position.y = at.y;
    }
    return position;
}

// The order decides when several states hold at once: a dead microbe gets the removal hint even if
// it never grew or has low health. The sucker hint is never chosen here; it comes only through
// desiredTutorial.
MicrobeMarker::TutorialId MicrobeMarker::ChooseTutorial() const {
    const Microbe* m = microbe_.get();
    if (!m) return TutorialId::None;
    if (!m->hasHatched()) return TutorialId::HatchTutorial;
    if (m->isDead()) return TutorialId::DeadTutorial;
    if (m->growthProgress() <= 0) return TutorialId::BabyTutorial;
    if (m->health() < maxHealthForHealthWarning) return TutorialId::HealthTutorial;
    return TutorialId::None;
}

// Answers whether the hint may still be shown and, if so, uses up one showing and saves it at
// once. Without a screen or its data the answer is no, and nothing is counted.
bool MicrobeMarker::TakeTutorialCount(TutorialId id) {
    MicroscopeScreen* screen = screen_.get();
    if (!screen || !screen->microscopeData) return false;
    MicroscopeData& data = *screen->microscopeData;
    int32_t* count = nullptr;
    switch (id) {
        case TutorialId::HatchTutorial:
            count = &data.hatchTutorialCount;
            break;
        case TutorialId::DeadTutorial:
            count = &data.deadTutorialCount;
            break;
        case TutorialId::BabyTutorial:
            count = &data.babyTutorialCount;
            break;
        case TutorialId::HealthTutorial:
            count = &data.unhealthyTutorialCount;
            break;
        case TutorialId::MicrobeSuckerTutorial:
            count = &data.microbeSuckerTutorialCount;
            break;
        case TutorialId::None:
            return false;
    }
    if (*count >= MicroscopeScreen::maxTutorialCount) return false;
    ++*count;
    screen->SaveMicroscopeData();
    return true;
}

void MicrobeMarker::ShowTutorial(TutorialId id) {
    // Update() asks for the hint every frame; this makes one spell of the same hint cost a single
    // count.
    if (id == lastShownTutorial) return;
    // The sucker hint points at the other target, every other hint at a microbe.
    const bool hasTarget = id == TutorialId::MicrobeSuckerTutorial ? alternateTarget_.get() != nullptr
                                                                   : microbe_.get() != nullptr;
    if (!hasTarget || id == TutorialId::None)
        engine::Log::Error(std::string("No text set for tutorial ") + TutorialName(id));
    else if (TakeTutorialCount(id))
        ShowText(TutorialText(id));
    else
        ScaleOutCanvas();
    // Noted even when the limit kept the hint from showing; otherwise the limit would be checked
    // again each frame.
    lastTutorialTime = engine::DateTime::Now();
    lastShownTutorial = id;
}

// A hidden bubble starts from almost nothing and grows; one that is shrinking turns round at the
// size it has. The result tells only whether the words changed, so it is false for a bubble
// reopened with the same text.
bool MicrobeMarker::ShowText(const std::string& text) {
    ui::Text* message = textMessage.get();
    if (!message) return false;
    if (!message->gameObject().activeSelf()) {
        message->transform().setLocalScale({0.01f, 0.01f, 0.01f});
        message->gameObject().SetActive(true);
        scalingInCanvas = true;
    } else if (scalingOutCanvas) {
        scalingInCanvas = true;
    }
    scalingOutCanvas = false;
    if (message->text() == text) return false;
    message->setText(text);
    return true;
}

void MicrobeMarker::HideText() {
    if (const ui::Text* message = textMessage.get()) engine::Log::Error("HIDING " + message->text());
    ScaleOutCanvas();
}

// Only sets the flags. Update() does the shrinking and switches the bubble off at the end, so a
// bubble that is already hidden needs no flag.
void MicrobeMarker::ScaleOutCanvas() {
    scalingInCanvas = false;
    if (BubbleShown()) scalingOutCanvas = true;
}

// Hides everything at once without shrinking; the flags are cleared so that Update() doesn't go on
// scaling a hidden bubble.
void MicrobeMarker::HideAll() {
    scalingInCanvas = scalingOutCanvas = false;
    if (ui::Text* message = textMessage.get()) message->gameObject().SetActive(false);
    if (engine::GameObject* highlight = highlightObject.get()) highlight->SetActive(false);
    if (engine::CircleCollider2D* touch = touchCollider.get()) touch->gameObject().SetActive(false);
}

void MicrobeMarker::ShowHighlightAndTouch(bool showHighlight, bool showTouch) {
    UpdateParticleSystemColors(false);
    if (engine::GameObject* highlight = highlightObject.get();
        highlight && highlight->activeSelf() != showHighlight)
        highlight->SetActive(showHighlight);
    if (engine::CircleCollider2D* touch = touchCollider.get();
        touch && touch->gameObject().activeSelf() != showTouch)
        touch->gameObject().SetActive(showTouch);
}

// The rings change colour only when the microbe dies or comes back, or when forced. With no
// microbe they keep the colour they had.
void MicrobeMarker::UpdateParticleSystemColors(bool force) {
    const Microbe* m = microbe_.get();
    if (!m) return;
    if (m->isDead() == particlesSetForDead && !force) return;
    particlesSetForDead = m->isDead();
    if (engine::SpriteRenderer* rings = ringsSystem.get())
        rings->color = particlesSetForDead ? deadColor : aliveColor;
}

void MicrobeMarker::UpdateMicrobeMarkerRadius() {
    Microbe* m = microbe_.get();
    engine::Collider2D* target = m ? nullptr : alternateTarget_.get();
    if ((!m && !target) || !HasVisibleObject()) return;
    // Measuring the whole body is saved for when the microbe has grown; the radius test lets the
    // first measurement through. Another target is measured every time.
    if (m && m->NumberOfGrowthCycles() == lastNumGrowthCycles && targetWorldRadius > 0) return;
    engine::Vector2 half(0.0f);
    if (m) {
        const engine::Bounds bounds = m->GetFullBounds();
        half = {bounds.extents.x, bounds.extents.y};
    } else {
        half = target->bounds().size() * 0.5f;
    }
    // The larger half-size counts, so the circle covers the longer side. Half-sizes of 30 and 20
    // give a radius of 30, if that is above the minimum, and so a scale of 66: the diameter and a
    // tenth more.
    targetWorldRadius = std::max(minWorldRadius, std::max(half.x, half.y));
    if (m) lastNumGrowthCycles = m->NumberOfGrowthCycles();
    // The ring and the glow are drawn one world unit across at scale 1.
    const float size = 2.2f * targetWorldRadius;
    if (engine::CircleCollider2D* touch = touchCollider.get())
        touch->transform().setLocalScale({size, size, 1});
    if (engine::GameObject* highlight = highlightObject.get())
        highlight->transform().setLocalScale({size, size, 1});
}

// Works in fractions of the screen. The hint goes above its target, past the target's radius, and
// is held inside the screen: with these half-sizes its middle stays between 0.31 and 0.69 across
// and 0.07 and 0.82 up, so a target at 0.9 across has its hint at 0.69.
void MicrobeMarker::PlaceText() {
    ui::Text* message = textMessage.get();
    MicroscopeScreen* screen = screen_.get();
    if (!message || !message->gameObject().activeSelf() || !screen || !screen->microscopeCamera) return;
    const engine::Vector3 at = screen->microscopeCamera->WorldToScreenPoint(
        transform().position() + engine::Vector3(0, targetWorldRadius + 12, 0));
    const float w = std::max(1.0f, float(engine::Screen::width())),
                h = std::max(1.0f, float(engine::Screen::height()));
    // Room for the longest hint on two lines, kept on the screen.
    const engine::Vector2 half(0.3f, 0.06f);
    engine::Vector2 fraction(std::clamp(at.x / w, half.x + 0.01f, 0.99f - half.x),
                             std::clamp(at.y / h, half.y + 0.01f, 0.88f - half.y));
    // Another hint shown over the dish (two targets near the top edge keep theirs on one line)
    // keeps its place: this one goes below its target, and further down until the two stand apart;
    // kept at the foot of the screen (two targets near the bottom edge, or off the view), it goes
    // up from there instead.
    const auto meetsAnother = [&](engine::Vector2 f) {
        // Tests two boxes for overlap; edges that only touch don't count. Only active, non-empty
        // texts directly under the container are looked at, at the anchors they were last given.
        ui::RectTransform* container = screen->tutorialsContainer.get();
        if (!container) return false;
        for (ui::Text* other : container->gameObject().GetComponentsInChildren<ui::Text>(false)) {
            if (other == message || other->text().empty() ||
                other->transform().parent() != &container->transform())
                continue;
            const ui::RectTransform& o = ui::RectTransform::Of(other->gameObject());
            if (f.x - half.x < o.anchorMax().x && o.anchorMin().x < f.x + half.x &&
                f.y - half.y < o.anchorMax().y && o.anchorMin().y < f.y + half.y)
                return true;
        }
        return false;
    };
    if (meetsAnother(fraction)) {
        const engine::Vector3 below = screen->microscopeCamera->WorldToScreenPoint(
            transform().position() - engine::Vector3(0, targetWorldRadius + 12, 0));
        // A step of a hint's height and a little room between the two.
        const float lowest = half.y + 0.01f, highest = 0.88f - half.y, step = 2 * half.y + 0.01f;
        // Steps of 0.13 go down first: from 0.30 to 0.17, where it stops, since 0.04 would be
        // under the lowest place. Only if the hint still meets another does it climb again. Both
        // loops are bounded, so with no free place the hint ends up overlapping.
        fraction.y = std::clamp(below.y / h, lowest, highest);
        while (meetsAnother(fraction) && fraction.y - step >= lowest) fraction.y -= step;
        while (meetsAnother(fraction) && fraction.y + step <= highest) fraction.y += step;
    }
    ui::RectTransform& rect = ui::RectTransform::Of(message->gameObject());
    rect.setAnchorMin(fraction - half);
    rect.setAnchorMax(fraction + half);
}

bool MicrobeMarker::HandleTouchDown(TouchHandler::TouchInfo& touch) {
    if (Microbe* m = microbe_.get()) return m->HandleTouchDown(touch);
    return false;
}

void MicrobeMarker::HandleSingleTap(TouchHandler::TouchInfo& touch) {
    if (Microbe* m = microbe_.get()) m->HandleSingleTap(touch);
}

// The screen is found first because the bubble is built in its container. Without a screen or
// container there is no bubble, and the text methods do nothing.
void MicrobeMarker::Awake() {
    screen_ = GetComponentInParent<MicroscopeScreen>(true);
    lastTutorialTime = engine::DateTime::Now();
    if (engine::CircleCollider2D* touch = touchCollider.get()) {
        TouchHandler* handler = touch->GetComponent<TouchHandler>();
        // A handler already on the touch area is kept, so its other listeners stay.
        if (!handler) handler = &touch->gameObject().AddComponent<TouchHandler>();
        handler->touchType = TouchHandler::TouchType::PlaygroundItem;
        handler->AddListener(*this);
    }
    if (MicroscopeScreen* screen = screen_.get())
        if (ui::RectTransform* container = screen->tutorialsContainer.get()) {
            // The bubble spans 0.6 by 0.12 of its parent, the same size PlaceText() gives it
            // later.
            auto& bubble = ui::Child(container->gameObject(), "MicrobeHint", {0.2f, 0.44f}, {0.8f, 0.56f});
            textMessage = &ui::AddLabel(bubble, "", {.size = 22, .color = engine::Color::white()});
        }
    // Comes last so that the new bubble starts hidden too.
    HideAll();
}

void MicrobeMarker::Update() {
    if (MicrobeExists() || AlternateTargetExists()) {
        const Microbe* m = MicrobeExists() ? microbe_.get() : nullptr;
        // A hint asked for from outside goes before the one the microbe's state suggests.
        const TutorialId id = desiredTutorial != TutorialId::None ? desiredTutorial : ChooseTutorial();
        if (id != TutorialId::None) {
            // With no hint due, the hatch and removal hints go at once, since what they ask for is
            // done; the others stay for their minimum time so that they can be read.
            ShowTutorial(id);
        } else if (lastShownTutorial == TutorialId::HatchTutorial ||
                   lastShownTutorial == TutorialId::DeadTutorial ||
                   (engine::DateTime::Now() - lastTutorialTime).TotalSeconds() > minTutorialTime) {
            ScaleOutCanvas();
            lastShownTutorial = TutorialId::None;
        }
        // The ring is for living, hatched microbes with low health, and the touch area for dead
        // ones, so the two never show together. Another target gets neither.
        ShowHighlightAndTouch(m && m->hasHatched() && m->health() < maxHealthForHealthWarning && !m->isDead(),
                              m && m->isDead());
        // The microbe came back while the marker was shrinking away: it finishes and shows again
        // at full size, its parts hidden until they are asked for.
        if (scalingAllOut && ScaleObject(transform(), false)) {
            HideAll();
            transform().setLocalScale({1, 1, 1});
            scalingAllOut = false;
        }
    } else {
        scalingAllOut = true;
        if (ScaleObject(transform(), false)) {
            scalingAllOut = false;
            if (MicrobeExists()) {
                HideAll();
            } else {
                engine::Destroy(gameObject());
                // The marker is on its way out, so the moving and placing below are skipped.
                return;
            }
        }
    }
    if (engine::Transform* bubble = Bubble()) {
        if (scalingOutCanvas) {
            if (ScaleObject(*bubble, false)) {
                // Bubble() is the text's own transform, so the text is known to exist here.
                textMessage->gameObject().SetActive(false);
                scalingOutCanvas = false;
            }
        } else if (scalingInCanvas && ScaleObject(*bubble, true)) {
            scalingInCanvas = false;
        }
    }
    if (HasVisibleObject() && (alternateTarget_ || (microbe_ && !microbe_->segments.empty()))) {
        const engine::Vector3 target = DesiredPosition();
        // A marker that has just appeared jumps to its target; gliding there from its old place
        // would sweep it over the dish. After that it follows smoothly.
        if (!updatedPositionLastFrame) {
            transform().setPosition(target);
        } else {
            const float t = std::min(1.0f, engine::Time::deltaTime() * moveSpeed);
            transform().setPosition(transform().position() + (target - transform().position()) * t);
        }
    }
    // Read on the next frame, so it is set only after the move above has used the old value.
    updatedPositionLastFrame = HasVisibleObject();
    // The radius goes first because PlaceText() uses it to clear the target.
    UpdateMicrobeMarkerRadius();
    PlaceText();
}

// The bubble hangs under the screen's container and not under the marker, so it wouldn't go with
// it. The listener is taken off so that the handler doesn't keep a marker that is gone.
void MicrobeMarker::OnDestroy() {
    if (ui::Text* message = textMessage.get()) engine::Destroy(message->gameObject());
    if (engine::CircleCollider2D* touch = touchCollider.get())
        if (TouchHandler* handler = touch->GetComponent<TouchHandler>()) handler->RemoveListener(*this);
}
