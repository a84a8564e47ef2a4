/*
 * Chooses a bird for a nest, stores the choice in the config string and creates the bird while the
 * nest stands in the enclosure; moving the nest onto the bar sends the bird away. Bird and sprite
 * share one config string, so a change parses all pairs, sets one and writes them all back. Apart
 * from that, TransferFromEggNest hands over a lamp and a light, which Update puts out after a
 * delay.
 */
#include "world/care/bird_nest_item.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "world/enclosure/enclosure.h"

using engine::Vector3;

namespace {
// The whole text must be a number: "2" gives 2, "2x" and an empty text give nothing. The range is
// left to the caller.
std::optional<int> ParseIndex(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
}  // namespace

// Null both when the bird's object is gone and when it has no NestBird, so callers test the
// result.
NestBird* BirdNestItem::Bird() const {
    engine::GameObject* object = bird.get();
    return object ? object->GetComponent<NestBird>() : nullptr;
}

float BirdNestItem::Radius() const {
    engine::CircleCollider2D* circle = mainCollider.get();
    return circle ? circle->radius() * circle->transform().lossyScale().x : 0.0f;
}

void BirdNestItem::Start() {
    PlaygroundItem::Start();
    SetDraggable(true, true, false, true);
    if (StandsInEnclosure()) CreateBirdIfRequired();
}

// Having an enclosure is not enough: the nest must also hang somewhere below it in the transform
// tree and not be on the bar.
bool BirdNestItem::StandsInEnclosure() {
    Enclosure* home = enclosure();
    if (!home || IsOnBar()) return false;
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (t == &home->transform()) return true;
    return false;
}

void BirdNestItem::OwnedInstanceInitialized() {
    PlaygroundItem::OwnedInstanceInitialized();
    ProcessConfigString();
}

void BirdNestItem::ProcessConfigString() {
    if (!ownedInstance) {
        engine::Log::Error("BirdNestItem.ProcessConfigString called with null ownedInstance");
        return;
    }
    if (GetConfigStringValue(&ownedInstance->ConfigString(), spriteKey) == spriteAlt)
        UseAlternateNestSprite();
}

// The index must lie within birdPrefabs, which the caller ensures. If nothing is instantiated, the
// reference stays empty and a later call can try again.
void BirdNestItem::CreateBird(int index) {
    Enclosure* home = enclosure();
    engine::GameObject* made =
        engine::Templates::Instantiate(birdPrefabs[size_t(index)], home ? &home->transform() : nullptr);
    if (!made) return;
    bird = engine::Ref<engine::GameObject>(made);
    made->SetActive(true);
    if (NestBird* living = Bird()) living->SetBirdNest(this);
}

void BirdNestItem::CreateBirdIfRequired() {
    if (NestBird* living = Bird()) {
        living->SetBirdNest(this);
        return;
    }
    const int count = int(birdPrefabs.size());
    if (count == 0) {
        engine::Log::Error("BirdNestItem has no bird templates; the nest stays without a bird");
        return;
    }
    const std::string* configString = ownedInstance ? &ownedInstance->ConfigString() : nullptr;
    ConfigDictionary pairs = ParseConfigString(configString);
    // With three templates a saved "2" is used, while "3" or "x" falls through to a new random
    // pick that replaces it.
    if (const std::optional<std::string>* value = pairs.Find(birdKey); value && *value)
        if (std::optional<int> index = ParseIndex(**value); index && *index >= 0 && *index < count) {
            CreateBird(*index);
            return;
        }
    // The pick is saved before the bird is made, so the next load brings the same bird. Without an
    // owned instance nothing is remembered.
    const int index = engine::Random::Range(0, count);
    pairs.Set(birdKey, std::to_string(index));
    if (ownedInstance)
        ownedInstance->ModifyConfigStringWithPriority(CreateConfigString(pairs), UploadPriority::Medium);
    CreateBird(index);
}

void BirdNestItem::UseAlternateNestSprite() {
    // The flag lets the pair be written and the sprite swapped only once, however often this is
    // called.
    if (usingAlternateSprite) return;
    usingAlternateSprite = true;
    // The pair joins the others, so the nest's bird survives loads.
    if (ownedInstance) {
        ConfigDictionary pairs = ParseConfigString(&ownedInstance->ConfigString());
        pairs.Set(spriteKey, spriteAlt);
        ownedInstance->ModifyConfigStringWithPriority(CreateConfigString(pairs), UploadPriority::Medium);
    }
    if (engine::SpriteRenderer* renderer = nestRenderer.get()) renderer->sprite = alternateNestSprite;
}

// Either pointer may be null. What is given moves under this nest, and the delay that Update
// counts down starts now.
void BirdNestItem::TransferFromEggNest(engine::GameObject* lamp, engine::ParticleSystem* lightSystem,
                                       Clip lampOffClip) {
    eggNestLamp = engine::Ref<engine::GameObject>(lamp);
    eggNestLightSystem = engine::Ref<engine::ParticleSystem>(lightSystem);
    eggNestLampOffClip = std::move(lampOffClip);
    if (lamp) lamp->transform().SetParent(&transform(), true);
    if (lightSystem) lightSystem->transform().SetParent(&transform(), true);
    scalingOutLamp = true;
    scaleOutLampDelayRemain = scaleOutLampDelayDuration;
}

void BirdNestItem::Update() {
    PlaygroundItem::Update();
    if (!scalingOutLamp) return;
    const float dt = engine::Time::deltaTime();
    scaleOutLampDelayRemain -= dt;
    if (scaleOutLampDelayRemain > 0) return;
    // Once the light is inactive this test fails, so the clip plays a single time although the
    // code below runs on each frame.
    if (engine::ParticleSystem* light = eggNestLightSystem.get(); light && light->gameObject().activeSelf()) {
        light->gameObject().SetActive(false);
        PlayAudioClip(eggNestLampOffClip, -1);
    }
    engine::GameObject* lamp = eggNestLamp.get();
    if (!lamp) {
        scalingOutLamp = false;
        return;
    }
    const Vector3 scale = lamp->transform().localScale();
    // The cap on dt keeps t at 15 / 30 = 0.5 or less, so a long frame at most halves the scale and
    // cannot carry it past zero.
    const float t = std::min(dt, 1.0f / 30.0f) * scaleOutLampSpeed;
    const Vector3 next = scale + (Vector3(0.0f) - scale) * t;
    lamp->transform().setLocalScale(next);
    // The scale only approaches zero, so a threshold ends it: an even scale stops at about 0.018,
    // where 3 * 0.018 * 0.018 is just under 0.001.
    if (next.x * next.x + next.y * next.y + next.z * next.z < 0.001f) {
        scalingOutLamp = false;
        lamp->SetActive(false);
    }
}

void BirdNestItem::MovePositionOnBar(bool onBar) {
    PlaygroundItem::MovePositionOnBar(onBar);
    if (onBar) {
        if (NestBird* living = Bird()) living->StartExitAndDie();
        // The reference is dropped at once, without waiting for the exit to finish, so a nest
        // taken off the bar again finds no bird and creates one.
        bird.reset();
    } else if (!Bird()) {
        CreateBirdIfRequired();
    }
}

void BirdNestItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    if (NestBird* living = Bird()) living->NestTapped();
}
