/*
 * Runs one microbe from egg to death or departure around its stored record, microbeData. The
 * record comes from CreateNewMicrobe or LoadFromMicrobeData, and Start makes a new one if neither
 * has run. Update then takes the health decay, leaving, target, food and growth in that order, and
 * stops at once when a step has destroyed the microbe. Growth progress sets the scale target and
 * the flagella's length, while health and progress together set the force the flagella push with.
 * Changes to the record are written out through SaveMicrobe, which needs the enclosing
 * MicroscopeScreen.
 */
#include "activities/microscope/microbe.h"

#include <algorithm>
#include <cmath>

#include "activities/microscope/flagellum.h"
#include "activities/microscope/microbe_egg.h"
#include "activities/microscope/microbe_food.h"
#include "activities/microscope/microbe_marker.h"
#include "activities/microscope/microbe_segment.h"
#include "activities/microscope/microscope_screen.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/microscope_files.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"

namespace {

double SecondsSince(const engine::DateTime& start) {
    return (engine::DateTime::Now() - start).TotalSeconds();
}

}  // namespace

float FloatRange::RandomValueInRange() const {
    return engine::Random::Range(min, max);
}

// ---- Record

void Microbe::setHasHatched(bool value) {
    if (!microbeData) return;
    microbeData->hasHatched = value;
    SaveMicrobe();
}

void Microbe::setIsDead(bool value) {
    if (!microbeData) return;
    MicroscopeScreen* screen = microscopeScreen();
    // While the screen has deaths disabled, a true value is stored as false, so the microbe stays
    // alive.
    microbeData->isDead = value && !(screen && screen->DisableDeaths());
    SaveMicrobe();
}

double Microbe::age() const {
    return microbeData ? SecondsSince(microbeData->dateOfBirth) : 0;
}

int Microbe::NumberOfGrowthCycles() const {
    // Only whole cycles count: at 10 cycles per unit, a progress of 0.25 gives 2. Both the scale
    // target and the flagella's length move in these steps.
    return int(std::floor(growthProgress() * float(growthCyclesFor1GrowthProgress)));
}

MicroscopeScreen* Microbe::microscopeScreen() const {
    // The search up the parents is repeated until it finds a screen, then the result is kept.
    if (!screen_) screen_ = GetComponentInParent<MicroscopeScreen>(true);
    return screen_.get();
}

// ---- Creation and loading

void Microbe::CreateNewMicrobe(const MicrobeData* data) {
    // Given a record, this takes a copy of it; otherwise it rolls a life span, a growth speed and
    // a colour. Either way the microbe starts unborn, with growth paused until BeginBirth.
    if (hasInitialized) engine::Log::Error("Already initialized microbe in CreateNewMicrobe");
    if (data) {
        microbeData = *data;
    } else {
        MicrobeData made = MicrobeData::New();
        made.microbeType = prefabMicrobeTypeString;
        made.lifeSpan = lifeSpanRange.RandomValueInRange();
        made.growthSpeed = growthSpeedRange.RandomValueInRange();
        // Fills the colour list the pick below draws from; with an empty list there would be no
        // valid index.
        SetupLightColors();
        made.dateOfBirth = engine::DateTime::MaxValue();
        made.bodyColor = colors[size_t(engine::Random::Range(0, int(colors.size())))];
        microbeData = made;
    }
    hasInitialized = true;
    GrowthPaused = true;
    // The latest possible date stands for "not born yet" and also replaces the date of a record
    // passed in. BeginBirth sets the real one.
    microbeData->dateOfBirth = engine::DateTime::MaxValue();
    setTargetObject(nullptr);
    // Takes the size at once, so that the microbe does not appear at the template's scale and then
    // slide to its own.
    UpdateScaleTarget(true);
    UpdateHealth(true);
}

void Microbe::LoadFromMicrobeData(const MicrobeData& data) {
    if (hasInitialized) {
        engine::Log::Error("Already initialized microbe in LoadFromMicrobeData");
        return;
    }
    microbeData = data;
    hasInitialized = true;
    auto entries = OrderedEntriesFromConfigString(data.configString, ';', '=');
    std::vector<Flagellum*> remaining = gameObject().GetComponentsInChildren<Flagellum>(true);
    for (const auto& [key, value] : entries) {
        if (remaining.empty()) break;
        // An entry goes to the first flagellum that accepts its key, and that flagellum is then
        // taken off the list, so none is configured twice. The loop must end after the erase,
        // which makes the iterator invalid. An entry that nobody accepts is passed over.
        for (auto it = remaining.begin(); it != remaining.end(); ++it) {
            if ((*it)->ParseConfigString(key, value)) {
                remaining.erase(it);
                break;
            }
        }
    }
    UpdateScaleTarget(true);
    UpdateHealth(true);
}

// Rebuilds the text from the flagella's present values, stores it in the record and saves;
// LoadFromMicrobeData reads the same text back.
std::string Microbe::CreateConfigString() {
    std::string builder;
    AppendConfigString(builder);
    if (microbeData) microbeData->configString = builder;
    SaveMicrobe();
    return builder;
}

void Microbe::AppendConfigString(std::string& builder) {
    // The version goes in front of whatever the builder holds already, with a ';' only if there is
    // something to separate. The flagella add their own separators through AppendToConfigString.
    builder.insert(0, "v=" + std::to_string(configStringVersion) + (builder.empty() ? "" : ";"));
    for (Flagellum* flagellum : gameObject().GetComponentsInChildren<Flagellum>(true))
        flagellum->AppendConfigString(builder);
}

// Splits text into pairs in the order their keys first appear. "a=1;b=2;a=3;c" gives a=3 and b=2:
// a repeated key keeps its first place and takes the last value, and a piece without exactly one
// pair separator is dropped.
std::vector<std::pair<std::string, std::string>> Microbe::OrderedEntriesFromConfigString(
    const std::string& text, char itemSeparator, char pairSeparator) {
    std::vector<std::pair<std::string, std::string>> entries;
    size_t start = 0;
    // The comparison includes the end of the text, which is a valid start for substr and yields an
    // empty piece. After the last piece, start is one past the end and the loop stops, for empty
    // text too.
    while (start <= text.size()) {
        size_t end = text.find(itemSeparator, start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const size_t first = piece.find(pairSeparator);
        if (first == std::string::npos || piece.find(pairSeparator, first + 1) != std::string::npos) continue;
        std::string key = piece.substr(0, first), value = piece.substr(first + 1);
        auto same =
            std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
        if (same != entries.end())
            same->second = value;
        else
            entries.emplace_back(std::move(key), std::move(value));
    }
    return entries;
}

std::map<std::string, std::string> Microbe::DictionaryFromConfigString(const std::string& text,
                                                                       char itemSeparator,
                                                                       char pairSeparator) {
    // For callers that look values up by key; the order of the text is lost here.
    std::map<std::string, std::string> map;
    for (auto& [key, value] : OrderedEntriesFromConfigString(text, itemSeparator, pairSeparator))
        map[key] = value;
    return map;
}

void Microbe::AppendToConfigString(std::string& builder, const std::string& text) {
    if (!builder.empty()) builder += ";";
    builder += text;
}

void Microbe::AppendToConfigString(std::string& builder, const std::map<std::string, std::string>& entries) {
    for (const auto& [key, value] : entries) AppendToConfigString(builder, key + "=" + value);
}

// Makes 19 colours: white, three for each of the two single tints, six for the mixed pair and
// three for each equal pair. No component is below 0.7, so all are pale. Clearing first keeps a
// second call from doubling the list.
void Microbe::SetupLightColors() {
    colors.clear();
    colors.push_back(engine::Color::white());
    DoOneComponent(0.7f);
    DoOneComponent(0.85f);
    DoTwoComponents(0.85f, 0.7f);
    DoTwoComponents(0.85f, 0.85f);
    DoTwoComponents(0.7f, 0.7f);
}

void Microbe::DoOneComponent(float comp) {
    colors.emplace_back(comp, 1, 1, 1);
    colors.emplace_back(1, comp, 1, 1);
    colors.emplace_back(1, 1, comp, 1);
}

void Microbe::DoTwoComponents(float comp1, float comp2) {
    const auto pairs = [&](float a, float b) {
        colors.emplace_back(a, b, 1, 1);
        colors.emplace_back(a, 1, b, 1);
        colors.emplace_back(1, a, b, 1);
    };
    pairs(comp1, comp2);
    // With equal components the swapped round would add the same three colours again and make them
    // twice as likely to be picked.
    if (comp1 != comp2) pairs(comp2, comp1);
}

// The stored health is the health at the stored lastFoodTime: a save brings the decay up to now
// and stamps that moment, so that the next opening counts the time away from it, once.
void Microbe::SaveMicrobe() {
    MicroscopeScreen* screen = microscopeScreen();
    if (!microbeData || !screen) return;
    // Before the first UpdateHealth, lastFoodTime still marks the start of time not yet counted,
    // and stamping it with MinValue would lose that. While leaving, UpdateHealth does nothing, so
    // the time is not stamped either.
    if (lastUpdateHealth != engine::DateTime::MinValue() && !isLeaving) {
        // False, because a save has no need to have the whole colony's health worked out again.
        UpdateHealth(false);
        microbeData->lastFoodTime = lastUpdateHealth;
    }
    MicroscopeFiles::SaveMicroscopeMicrobe(screen->microscopeGUID, *microbeData);
}

// Ends the egg stage: the touch handler no longer finds an egg to pop, age counts from now and
// growth may run. The second save is needed because setHasHatched saved before the birth date was
// set.
void Microbe::BeginBirth() {
    setHasHatched(true);
    containingEgg = nullptr;
    if (microbeData) microbeData->dateOfBirth = engine::DateTime::Now();
    GrowthPaused = false;
    SaveMicrobe();
}

bool Microbe::EatFood(MicrobeSegment* segment, MicrobeFood* food) {
    if (!canEat()) return false;
    if (food) food->StartBeingEaten(segment);
    const float old = microbeData->health;
    // Health cannot pass maxHealth, and growth below is paid from what was really gained, not from
    // what the food offered.
    microbeData->health = std::clamp(old + eatFoodHealthDelta, 0.0f, maxHealth);
    // The first meal starts growth at a fixed value. Later ones add the health gained, at most 1,
    // times the factor and growthSpeed: a rise from 2 to 2.5 adds 0.5 × factor × speed, and a meal
    // at full health adds nothing.
    if (microbeData->growthProgress <= 0)
        microbeData->growthProgress = 0.1001f;
    else
        microbeData->growthProgress += std::clamp(microbeData->health - old, 0.0f, 1.0f) *
                                       eatFoodHealthGrowthFactor * microbeData->growthSpeed;
    microbeData->lastFoodTime = engine::DateTime::Now();
    if (MicroscopeScreen* screen = microscopeScreen()) screen->RecalculateColonyHealth();
    SaveMicrobe();
    return true;
}

// Health falls by one unit per two days from the last meal. The record's health is what it was
// at the last meal (or at birth), so the loss is counted once from lastFoodTime: the time since
// the colony's last visit lies inside that span already.
void Microbe::UpdateHealth(bool recalculateColonyHealth) {
    if (isLeaving || !microbeData) return;
    // Restarts the countdown in Update, whoever asked for this update.
    updateHealthRemain = updateHealthDuration;
    const bool first = lastUpdateHealth == engine::DateTime::MinValue();
    // The first call counts from the stored lastFoodTime and so takes in the time the microbe was
    // not loaded. Later calls count from the previous one, so no stretch is charged twice.
    const engine::DateTime start = first ? microbeData->lastFoodTime : lastUpdateHealth;
    // A clock that was set back would give negative seconds and add health; it costs nothing
    // instead.
    const double seconds = std::max(0.0, SecondsSince(start));
    microbeData->health -= float(seconds / healthReductionForFoodMax);
    microbeData->health = std::clamp(microbeData->health, 0.0f, maxHealth);
    lastUpdateHealth = engine::DateTime::Now();
    if (recalculateColonyHealth)
        if (MicroscopeScreen* screen = microscopeScreen()) screen->RecalculateColonyHealth();
}

void Microbe::UpdateScaleTarget(bool doImmediateScale) {
    // Growth raises the target by enlargeAmount per whole cycle until the maximum. Without
    // doImmediateScale only the target moves, and StepGrowth brings the body there over the next
    // frames.
    scaleTarget_ = std::min(newBornScale + enlargeAmount * float(NumberOfGrowthCycles()), maxScaleTarget());
    // ScaleSegments multiplies, so it is given the ratio: from 0.5 to a target of 0.8 the factor
    // is 1.6. A total of 0 has no such ratio and is left alone.
    if (doImmediateScale && totalScale > 0) ScaleSegments(scaleTarget() / totalScale, transform().position());
}

void Microbe::ScaleSegments(float scaleBy, std::optional<engine::Vector3> repositionAround) {
    totalScale *= scaleBy;
    for (const auto& ref : segments)
        if (MicrobeSegment* segment = ref.get()) segment->ScaleSegments(scaleBy, repositionAround);
}

void Microbe::DoImmediateDeath() {
    MicroscopeScreen* screen = microscopeScreen();
    if (screen) {
        // Taken off the screen first, so that the colony's health is worked out without this
        // microbe. OnDestroy calls RemoveMicrobe again for the same microbe, so that call has to
        // bear being repeated.
        screen->RemoveMicrobe(*this);
        screen->RecalculateColonyHealth();
        if (microbeData)
            AmoebaFile::DeleteMicroscopeMicrobe(screen->microscopeGUID, microbeData->microbeGuid);
    }
    engine::Destroy(gameObject());
}

void Microbe::PlayRandomPopClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    engine::AudioSource* source = audioSource.get();
    if (clips.empty() || !source) return;
    const auto& clip = clips[size_t(engine::Random::Range(0, int(clips.size())))];
    if (!clip) return;
    source->setClip(clip);
    source->Play();
}

void Microbe::CreateMicrobeMarkerIfRequired() {
    // Update asks on each frame that gets this far, so a marker the screen could not give yet is
    // requested again.
    if (microbeMarker) return;
    if (MicroscopeScreen* screen = microscopeScreen()) microbeMarker = screen->CreateMicrobeMarker(*this);
}

// ---- Body

void Microbe::AddSegment(MicrobeSegment& segment) {
    // Takes one segment into the microbe's books, including those that flagella grow later: head,
    // total mass and allSegments. A second head is logged but still replaces the first.
    if (segment.isHead) {
        if (head) engine::Log::Error("Microbe already has a head: " + gameObject().name());
        head = &segment;
    }
    if (engine::Rigidbody2D* body = segment.rb()) setMicrobeMass(microbeMass_ + body->mass());
    allSegments.emplace_back(&segment);
    engine::CircleCollider2D* circle = segment.circleCollider();
    // The outline and the segments belong to the same body and overlap, so collisions between them
    // would push the microbe apart.
    if (AmoebaMeshWrapper* wrapper = meshWrapper.get(); wrapper && circle)
        if (engine::PolygonCollider2D* outline = wrapper->MainBodyCollider())
            engine::Physics2D::IgnoreCollision(*outline, *circle, true);
    // StartLeaving opened the rim only for the segments that existed then. One that grows during
    // the departure needs the same, or it would hold the microbe inside.
    if (isLeaving && circle)
        if (MicroscopeScreen* screen = microscopeScreen())
            for (const auto& rim : screen->boundaryColliders)
                if (engine::Collider2D* collider = rim.get())
                    engine::Physics2D::IgnoreCollision(*collider, *circle, true);
    if (onSegmentAdded) onSegmentAdded(*this, segment);
}

engine::Bounds Microbe::GetFullBounds() const {
    engine::Bounds bounds;
    bool first = true;
    const auto add = [&](const MicrobeSegment* segment) {
        if (!segment) return;
        const engine::Vector3 c = segment->transform().position();
        const float r = segment->CurrentWorldRadius();
        const engine::Bounds circle{c, engine::Vector3(r, r, 0)};
        // The first circle becomes the box itself. Adding it to a default box would stretch the
        // result to wherever that box lies.
        if (first) {
            bounds = circle;
            first = false;
        } else {
            bounds.Encapsulate(circle.min());
            bounds.Encapsulate(circle.max());
        }
    };
    // This segment may come up again in allSegments, which does no harm, since a circle already
    // inside leaves the box as it is. Without segments the default box is returned.
    if (!segments.empty()) add(segments.front().get());
    for (const auto& ref : allSegments) add(ref.get());
    return bounds;
}

void Microbe::AddChildWrapper(AmoebaMeshWrapper& wrapper) {
    engine::Ref<AmoebaMeshWrapper> ref(&wrapper);
    // A wrapper is listed once, however often it is added.
    if (std::find(childWrappers.begin(), childWrappers.end(), ref) == childWrappers.end())
        childWrappers.push_back(ref);
}

void Microbe::RemoveChildWrapper(AmoebaMeshWrapper& wrapper) {
    std::erase(childWrappers, engine::Ref<AmoebaMeshWrapper>(&wrapper));
}

void Microbe::setMicrobeMass(float mass) {
    microbeMass_ = mass;
    // The root is kept beside the mass and must change with it, so set the mass here and not in
    // the field. A negative mass gives 0, not NaN.
    microbeSqrRootMass_ = mass < 0 ? 0 : std::sqrt(mass);
}

// ---- Swimming

MicrobeFood* Microbe::targetObject() const {
    // A leaving microbe has no food target, so that nothing draws it away from the point beyond
    // the rim.
    return isLeaving ? nullptr : targetObject_.get();
}

void Microbe::setTargetObject(MicrobeFood* food) {
    targetObject_ = food;
}

engine::Vector2 Microbe::HeadPosition() const {
    if (const MicrobeSegment* h = head.get()) return engine::Vector2(h->transform().position());
    return engine::Vector2(transform().position());
}

void Microbe::NewTarget(bool onlyUpdateFood, bool immediate) {
    (void)immediate;
    // With onlyUpdateFood the microbe just looks for food and keeps its present point if there is
    // none. Otherwise it takes food in range or, failing that, a new random point. While leaving,
    // the target set by StartLeaving must stay.
    if (isLeaving || (onlyUpdateFood && targetObject())) return;
    if (canEat())
        if (MicroscopeScreen* screen = microscopeScreen())
            if (MicrobeFood* food =
                    screen->GetFoodInRange(engine::Vector3(HeadPosition(), 0), seekFoodDistance))
                setTargetObject(food);
    if (onlyUpdateFood) {
        // The timer restarts only if food was found; a search without result must not put off the
        // next change of course.
        if (targetObject()) newTargetRemain = newTargetDuration.RandomValueInRange();
        return;
    }
    newTargetRemain = newTargetDuration.RandomValueInRange();
    if (targetObject()) return;
    // At least a third of the radius away from the centre, so that targets do not crowd in the
    // middle.
    const float distance = engine::Random::Range(targetMaxRadius / 3, targetMaxRadius);
    // An infinite last angle means there was none yet, and any direction will do. After that the
    // new angle stays within half the arc either side of the last, which makes the path wander and
    // not jump.
    float angle = std::isinf(lastTargetAngle)
                      ? engine::Random::Range(0.0f, 360.0f)
                      : engine::Random::Range(lastTargetAngle - newTargetAngleArc / 2,
                                              lastTargetAngle + newTargetAngleArc / 2);
    if (angle < 0) angle += 360;
    if (angle > 360) angle -= 360;
    lastTargetAngle = angle;
    const float radians = glm::radians(angle);
    // Angle 0 points up and angles run anticlockwise: 90 degrees at distance 10 lands 10 to the
    // left of the centre.
    setTarget(targetCenter + distance * engine::Vector2(-std::sin(radians), std::cos(radians)));
}

void Microbe::ResetTargetParameters() {
    MicroscopeScreen* screen = microscopeScreen();
    if (!screen) {
        engine::Log::Error("ResetTargetParameters called without a MicroscopeScreen");
        return;
    }
    targetMaxRadius = screen->movementTargetRadius;
    targetCenter = screen->worldCenter;
}

void Microbe::SetTargetParameters(engine::Vector2 center, float radius, bool calculateNewTarget) {
    targetCenter = center;
    targetMaxRadius = radius;
    // Without this the old target stays in force, even if it lies outside the new circle, until
    // StepTarget picks the next.
    if (calculateNewTarget) NewTarget(false, true);
}

float Microbe::SqrDistanceToTarget() const {
    const engine::Vector2 d = HeadPosition() - target_;
    return glm::dot(d, d);
}

// Both h and g run up to 1 and are multiplied, so a weak microbe or a young one pushes less. With
// limits 0.2 and 1, and h and g both 0.5, the result is 0.2 + 0.8 × 0.25 = 0.4. At health 0 the
// minimum is left.
float Microbe::ForwardForceMultiplier() const {
    const float h =
        std::clamp(health(), 0.0f, healthForMaxHealthForceMultiplier) / healthForMaxHealthForceMultiplier;
    const float progress = growthProgress();
    const float g =
        progress >= weakGrowthProgressMax
            ? 1.0f
            : weakGrowthProgressMinMul + (1 - weakGrowthProgressMinMul) * progress / weakGrowthProgressMax;
    return minHealthForceMultiplier + (maxHealthForceMultiplier - minHealthForceMultiplier) * g * h;
}

float Microbe::TurnForceMultiplier() const {
    return std::clamp(healthForceMultiplierForTurningFactor * ForwardForceMultiplier(), 0.0f, 1.0f);
}

void Microbe::EnsureInside(engine::Vector2 center, float radius) {
    for (const auto& ref : allSegments)
        if (MicrobeSegment* segment = ref.get()) {
            const engine::Vector2 d = engine::Vector2(segment->transform().position()) - center;
            // The test is on segment centres, without their radii. One outside is enough to move
            // the whole microbe, after which the remaining checks would be pointless.
            if (glm::dot(d, d) > radius * radius) {
                CenterMicrobe(center);
                return;
            }
        }
}

void Microbe::CenterMicrobe(engine::Vector2 center) {
    if (segments.empty()) return;
    // The centre is the mean of the main body's segments, but the shift goes to allSegments, so
    // flagella move along and the joints are not stretched. A mean of (3, 4) and a centre of (0,
    // 0) move all by (-3, -4).
    engine::Vector2 mean(0.0f);
    int count = 0;
    for (const auto& ref : segments)
        if (MicrobeSegment* segment = ref.get()) {
            mean += engine::Vector2(segment->transform().position());
            ++count;
        }
    if (count == 0) return;
    mean /= float(count);
    const engine::Vector2 shift = center - mean;
    for (const auto& ref : allSegments)
        if (MicrobeSegment* segment = ref.get()) {
            engine::Vector3 p = segment->transform().position();
            segment->transform().setPosition({p.x + shift.x, p.y + shift.y, p.z});
        }
    engine::Physics2D::SyncTransforms();
}

void Microbe::ApplyForceToSegments(engine::Vector2 force, bool mainBodySegmentsOnly) {
    // Each body gets the full force, so the total push grows with the number of segments.
    for (const auto& ref : mainBodySegmentsOnly ? segments : allSegments)
        if (MicrobeSegment* segment = ref.get())
            if (engine::Rigidbody2D* body = segment->rb()) body->AddForce(force);
}

// ---- Touch

bool Microbe::HandleTouchDown(TouchHandler::TouchInfo&) {
    // Inside an egg, a touch pops the egg instead of reaching the microbe.
    if (MicrobeEgg* egg = containingEgg.get()) {
        egg->PopEgg();
        return true;
    }
    return false;
}

bool Microbe::HandleLongPress(TouchHandler::TouchInfo&) {
    return false;
}

void Microbe::HandleSingleTap(TouchHandler::TouchInfo&) {
    if (isDead()) StartScaleOutForDeath();
}

void Microbe::StartScaleOutForDeath() {
    // Further taps during the shrinking must not play the sound again. StepGrowth does the
    // shrinking and ends with DoImmediateDeath.
    if (scaleOutForDeath) return;
    scaleOutForDeath = true;
    if (MicroscopeScreen* screen = microscopeScreen()) screen->PlayScaleOutDeadMicrobeAudio();
}

// ---- Steps

void Microbe::Awake() {
    ResetTargetParameters();
    meshWrapper = GetComponent<AmoebaMeshWrapper>();
    // Flagella add their segments from their own Start, after this, so the list holds the main
    // body alone; allSegments is the one that also takes in the later ones.
    for (MicrobeSegment* segment : gameObject().GetComponentsInChildren<MicrobeSegment>(true))
        segments.emplace_back(segment);
    audioSource = GetComponent<engine::AudioSource>();
    GrowthPaused = false;
    TouchHandler* handler = GetComponent<TouchHandler>();
    if (!handler) {
        engine::Log::Error("No TouchHandler found on microbe " + prefabMicrobeTypeString);
        handler = &gameObject().AddComponent<TouchHandler>();
        handler->touchType = TouchHandler::TouchType::PlaygroundItem;
    }
    touchHandler = handler;
    handler->AddListener(*this);
    if (MicroscopeScreen* screen = microscopeScreen())
        screen->AddMicrobe(*this);
    else
        engine::Log::Error("Microbe created without a MicroscopeScreen");
}

void Microbe::Start() {
    updateHealthRemain = 1;
    // The record has to exist before SetMaterial, which reads the body colour.
    if (!hasInitialized) CreateNewMicrobe(nullptr);
    SetMaterial();
    NewTarget(false, true);
}

// The outline's own copy of its material, in the body colour the microbe had when it was made.
void Microbe::SetMaterial() {
    if (materialInstance) return;
    AmoebaMeshWrapper* wrapper = meshWrapper.get();
    engine::MeshRenderer* renderer = wrapper ? wrapper->meshRenderer.get() : nullptr;
    if (!renderer) renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    // Colouring the shared material itself would tint every renderer that uses it.
    const std::shared_ptr<engine::Material> shared = renderer->sharedMaterial();
    materialInstance =
        shared ? std::make_shared<engine::Material>(*shared) : engine::Material::Create("Unlit/Color");
    materialInstance->setColor(bodyColor());
    renderer->setSharedMaterial(materialInstance);
}

void Microbe::Update() {
    updateHealthRemain -= engine::Time::deltaTime();
    if (updateHealthRemain <= 0) UpdateHealth(false);
    // False means that the microbe has been destroyed, so nothing more may be done with it this
    // frame. The same holds for StepGrowth below.
    if (!StepLeaving()) return;
    StepTarget();
    CreateMicrobeMarkerIfRequired();
    CheckFoodTarget();
    if (!StepGrowth()) return;
    if (!GrowthPaused) UpdateScaleTarget(false);
}

bool Microbe::StepLeaving() {
    MicroscopeScreen* screen = microscopeScreen();
    if (!screen || !microbeData) return true;
    // A microbe leaves when its growth has reached its life span, provided it is hatched, alive
    // and healthy enough. A hungry one stays until it has been fed.
    if (!screen->IsLoading() && !isLeaving && health() >= leaveMinHealth &&
        microbeData->growthProgress >= microbeData->lifeSpan && !isDead() && hasHatched())
        StartLeaving();
    if (!isLeaving) return true;
    for (const auto& ref : allSegments)
        if (MicrobeSegment* segment = ref.get()) {
            const engine::Vector2 d = engine::Vector2(segment->transform().position()) - screen->worldCenter;
            // The microbe is gone once all its segments are past the rim by 10 units and their own
            // radius: for a world radius of 100 and a segment radius of 3, beyond 113.
            const float limit = screen->worldRadius + 10 + segment->CurrentWorldRadius();
            if (glm::dot(d, d) < limit * limit) return true;
        }
    // The screen hears of the departure while the microbe still exists; the next call deletes its
    // stored record and the object.
    screen->MicrobeHasLeft(*this);
    DoImmediateDeath();
    return false;
}

// The caller must have checked that there is a screen. From here on health no longer falls and the
// target stays fixed.
void Microbe::StartLeaving() {
    MicroscopeScreen* screen = microscopeScreen();
    setTargetObject(nullptr);
    engine::Vector2 d = HeadPosition() - screen->worldCenter;
    // A head right at the centre has no direction, and normalising a zero vector would give NaN,
    // so it goes to the right.
    if (glm::dot(d, d) < 0.001f) d = {1, 0};
    d = glm::normalize(d);
    // Twice the radius puts the target well outside: a head at (3, 4) from the centre and a radius
    // of 100 give (120, 160).
    setTarget(screen->worldCenter + d * 2.0f * screen->worldRadius);
    engine::PolygonCollider2D* outline = meshWrapper ? meshWrapper->MainBodyCollider() : nullptr;
    for (const auto& rim : screen->boundaryColliders) {
        engine::Collider2D* collider = rim.get();
        if (!collider) continue;
        if (outline) engine::Physics2D::IgnoreCollision(*collider, *outline, true);
        for (const auto& ref : allSegments)
            if (MicrobeSegment* segment = ref.get())
                if (engine::CircleCollider2D* circle = segment->circleCollider())
                    engine::Physics2D::IgnoreCollision(*collider, *circle, true);
    }
    isLeaving = true;
}

bool Microbe::StepGrowth() {
    if (segments.empty()) return true;
    const float goal = scaleTarget();
    // The exact comparison works because growth that overshoots is set to the goal itself below.
    if (totalScale == goal) return true;
    const float step =
        engine::Time::fixedDeltaTime() * (scaleOutForDeath ? scaleOutForDeathSpeed : scaleSpeed);
    // The step is a fraction of the present size: 0.5 with a step of 0.02 becomes 0.51. Only
    // growth is cut at the goal; a shrink that falls just below it is made good by the next
    // frame's growth.
    float scaled = totalScale < goal ? totalScale * (1 + step) : totalScale * (1 - step);
    if (scaleOutForDeath) {
        scaled = std::max(scaled, 0.0f);
    } else if (scaled > scaleTarget()) {
        scaled = scaleTarget();
    }
    if (totalScale > 0)
        for (const auto& ref : segments)
            if (MicrobeSegment* segment = ref.get()) segment->ScaleSegments(scaled / totalScale);
    totalScale = scaled;
    // Shrinking by fractions does not reach 0 in small steps, so anything under 0.01 counts as
    // vanished.
    if (scaleOutForDeath && scaled < 0.01f) {
        DoImmediateDeath();
        return false;
    }
    engine::Physics2D::SyncTransforms();
    return true;
}

void Microbe::StepTarget() {
    newTargetRemain -= engine::Time::deltaTime();
    // A new target is due when the time is up or when a point, not food, has been reached.
    // Otherwise a microbe without food looks for some on the way.
    if (newTargetRemain < 0)
        NewTarget(false, false);
    else if (!targetObject() && SqrDistanceToTarget() < distSqrToTarget)
        NewTarget(false, false);
    else if (!targetObject())
        NewTarget(true, false);
}

void Microbe::CheckFoodTarget() {
    MicrobeFood* food = targetObject();
    if (!food) {
        if (targetObject_.get() == nullptr) targetObject_ = nullptr;
        return;
    }
    const engine::Vector2 d = engine::Vector2(food->transform().position()) - HeadPosition();
    // Food that was switched off or has drifted beyond endSeekFoodDistance is given up, and a new
    // target is chosen at once so that the microbe does not head for it any longer.
    if (!food->gameObject().activeInHierarchy() ||
        glm::dot(d, d) > endSeekFoodDistance * endSeekFoodDistance) {
        setTargetObject(nullptr);
        NewTarget(false, false);
    }
}

void Microbe::OnDestroy() {
    if (TouchHandler* handler = touchHandler.get()) handler->RemoveListener(*this);
    // Uses the stored screen and does not search the parents while objects are being destroyed.
    if (MicroscopeScreen* screen = screen_.get()) screen->RemoveMicrobe(*this);
}
