/*
 * Looks after two sets of birds: those the feeder owns and those that hold a feeding place. Owned
 * birds are picked through the config string, made when the feeder stands in an enclosure and sent
 * off when it goes on the bar. A bird registers for a place, whose angle comes from where the bird
 * is, then asks for coordinates as it flies; when it reports its prepare position, its neighbours
 * are pushed apart. Places store offsets from the flower's centre scaled by feedingRadius, so the
 * radius has to be measured before birds register.
 */
#include "activities/toys/wildlife/hummingbird_feeder_item.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <glm/glm.hpp>

#include "activities/toys/wildlife/hummingbird_item.h"
#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/flying_playground_item.h"

using engine::Vector3;

namespace {

constexpr float degToRad = 0.017453292f;

// Accepts a text that is a whole number from end to end: "1" gives 1, while "1a", an empty text or
// a number too large for int gives nothing. "-1" does parse, so the caller checks the range.
std::optional<int> ParseIndex(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

// ---- A feeding place

float HummingBirdFeederItem::BirdData::FeedingAngleFromDirection(Vector3 d) {
    // The direction points from the bird to the flower, so -d points to the bird's side. acos
    // gives 0 to 180 for both sides; a bird on the right has d.x < 0 and is turned into 360 -
    // angle. Direction (1, 0, 0), a bird on the left, gives 90, and (-1, 0, 0) gives 270. The
    // direction must have length 1; the clamp keeps rounding from pushing acos out of its range.
    const Vector3 up(0, 1, 0);
    const float angle = std::acos(std::clamp(glm::dot(up, -d), -1.0f, 1.0f)) / degToRad;
    return glm::dot(glm::cross(up, d), Vector3(0, 0, 1)) > 0 ? 360 - angle : angle;
}

void HummingBirdFeederItem::BirdData::RecalcAllFromBird() {
    HummingBirdItem* owner = bird.get();
    if (!owner || !feeder) return;
    Vector3 direction = feeder->FeedingPoint() - owner->transform().position();
    direction.z = 0;
    // Nearer than about 0.32 units the direction means little, and at zero length normalize would
    // divide by zero, so the bird is taken to be on the left, at angle 90.
    if (glm::dot(direction, direction) < 0.1f)
        direction = Vector3(1, 0, 0);
    else
        direction = glm::normalize(direction);
    feedingDirection = direction;
    feedingAngle = FeedingAngleFromDirection(direction);
    RecalcPositionsFromFeedingDirection();
}

// The inverse of FeedingAngleFromDirection: 90 gives (1, 0, 0) again. Used when a place is moved
// by its angle and not by its bird.
void HummingBirdFeederItem::BirdData::RecalcAllFromFeedingAngle() {
    const float a = feedingAngle * degToRad;
    feedingDirection = Vector3(std::sin(a), -std::cos(a), 0);
    RecalcPositionsFromFeedingDirection();
}

// Both points lie on the bird's side of the flower, hence the minus. With radius 2 and the default
// ranges, the beak point is 1.2 to 1.6 from the centre and the prepare point 20 to 30. The
// distances are drawn anew at each call.
void HummingBirdFeederItem::BirdData::RecalcPositionsFromFeedingDirection() {
    const float radius = feeder ? feeder->feedingRadius : 1;
    const FloatRange beakMul = feeder ? feeder->beakPositionRadiusMul : FloatRange(0.6f, 0.8f);
    const FloatRange prepareMul = feeder ? feeder->preparePositionRadiusMul : FloatRange(10, 15);
    relativeBeakPosition = -feedingDirection * (radius * WildlifeRandom::InRange(beakMul));
    relativePreparePosition = -feedingDirection * (radius * WildlifeRandom::InRange(prepareMul));
}

// ---- The feeder

void HummingBirdFeederItem::Awake() {
    PlaygroundItem::Awake();
    // Kept because MovePositionOnBar sets the flower's z to 0 on the bar and needs this value to
    // put it back.
    if (engine::Transform* own = flower.get()) flowerZPosition = own->localPosition().z;
    // Six places always fit around the flower.
    if (minAngleBetweenBirds * maxBirdsAtOnce > 360) minAngleBetweenBirds = 60;
}

// The radius in world units, from the x scale alone; abs covers a mirrored feeder. Without a
// collider the last value stays, 1 at first.
void HummingBirdFeederItem::UpdateFeedingRadius() {
    if (engine::CircleCollider2D* circle = feedingCollider.get())
        feedingRadius = circle->radius() * std::abs(circle->transform().lossyScale().x);
}

Vector3 HummingBirdFeederItem::FeedingPoint() const {
    engine::CircleCollider2D* circle = feedingCollider.get();
    if (!circle) return GetFeedingCenterPosition();
    const engine::Vector2 offset = circle->offset();
    return circle->transform().TransformPoint(Vector3(offset.x, offset.y, 0));
}

Vector3 HummingBirdFeederItem::GetFeedingCenterPosition() const {
    engine::Transform* own = flower.get();
    return own ? own->position() : transform().position();
}

void HummingBirdFeederItem::Start() {
    PlaygroundItem::Start();
    UpdateFeedingRadius();
    SetDraggable(true, true, false, true);
    if (StandsInEnclosure()) CreateAllBirdsIfRequired();
}

// Knowing an enclosure is not enough: its transform must also be among the feeder's ancestors.
bool HummingBirdFeederItem::StandsInEnclosure() {
    Enclosure* home = enclosure();
    if (!home || IsOnBar() || !amoebaPlayground()) return false;
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (t == &home->transform()) return true;
    return false;
}

void HummingBirdFeederItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    UpdateFeedingRadius();
}

void HummingBirdFeederItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    UpdateFeedingRadius();
}

// Fills birdTypes with one kind per owned bird, read under keys such as birdtype0 and birdtype1. A
// missing, unreadable or out-of-range kind is drawn at random and written back, so the next call
// finds it.
void HummingBirdFeederItem::SelectBirds() {
    birdTypes.clear();
    const int count = int(hummingBirdPrefabs.size());
    ConfigDictionary pairs = ParseConfigString(ownedInstance ? &ownedInstance->ConfigString() : nullptr);
    bool written = false;
    for (int i = 0; i < hummingBirdsPerFeeder; ++i) {
        const std::string key = birdKey + std::to_string(i);
        int kind = -1;
        if (const std::optional<std::string>* value = pairs.Find(key); value && *value)
            if (std::optional<int> index = ParseIndex(**value); index && *index >= 0 && *index < count)
                kind = *index;
        if (kind < 0) {
            // With no templates, 0 is a filler; CreateAllBirdsIfRequired returns before using it
            // as an index.
            kind = count > 0 ? WildlifeRandom::Range(0, count) : 0;
            pairs.Set(key, std::to_string(kind));
            written = true;
        }
        birdTypes.push_back(kind);
    }
    if (written && ownedInstance)
        ownedInstance->ModifyConfigStringWithPriority(CreateConfigString(pairs), UploadPriority::Medium);
}

void HummingBirdFeederItem::CreateAllBirdsIfRequired() {
    // Must come first, as the loop below indexes birdTypes up to hummingBirdsPerFeeder.
    SelectBirds();
    if (hummingBirdPrefabs.empty()) {
        engine::Log::Error("HummingBirdFeederItem has no hummingbird templates; the feeder brings no birds");
        return;
    }
    // Birds that no longer exist are dropped first, so that the size counts living ones and the
    // loop makes just the number lacking.
    std::erase_if(birds, [](const engine::Ref<HummingBirdItem>& ref) { return !ref.get(); });
    Enclosure* home = enclosure();
    for (int i = int(birds.size()); i < hummingBirdsPerFeeder; ++i) {
        const std::string& name = hummingBirdPrefabs[size_t(birdTypes[size_t(i)])];
        engine::GameObject* made = engine::Templates::Instantiate(name, home ? &home->transform() : nullptr);
        HummingBirdItem* bird = made ? made->GetComponent<HummingBirdItem>() : nullptr;
        if (!bird) {
            engine::Log::Error("Could not make a hummingbird from template " + name);
            if (made) engine::Destroy(*made);
            continue;
        }
        // The bird's Start and Update read this to tell an owned bird, which begins with a pause,
        // from a stray.
        bird->owningFeeder = this;
        birds.emplace_back(bird);
    }
}

void HummingBirdFeederItem::MovePositionOnBar(bool onBar) {
    PlaygroundItem::MovePositionOnBar(onBar);
    if (engine::Transform* own = flower.get()) {
        Vector3 at = own->localPosition();
        at.z = onBar ? 0 : flowerZPosition;
        own->setLocalPosition(at);
    }
    if (onBar) {
        // The birds fly out and destroy themselves. The list is emptied at once, so taking the
        // feeder off the bar makes new birds even while the old ones are still leaving.
        for (const auto& ref : birds)
            if (HummingBirdItem* bird = ref.get();
                bird && bird->CurrentState() != HummingBirdItem::BirdState::ExitAndDie)
                bird->StartExitAndDie();
        birds.clear();
    } else {
        CreateAllBirdsIfRequired();
    }
}

void HummingBirdFeederItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    AmoebaPlayground* playground = amoebaPlayground();
    if (!playground) return;
    FlyingPlaygroundItemManager* flyers =
        playground->gameObject().GetComponentInChildren<FlyingPlaygroundItemManager>(true);
    if (!flyers) return;
    std::vector<HummingBirdItem*> existingHummingBirds;
    flyers->GetAllFlyingItems(existingHummingBirds);
    // Birds beyond the free places are refused by RegisterBirdForFeeding and choose something else
    // to do.
    for (HummingBirdItem* bird : existingHummingBirds) bird->StartUsingFeeder(*this);
}

bool HummingBirdFeederItem::HandleTouchDown(TouchInfo& info) {
    PlaygroundItem::HandleTouchDown(info);
    return true;
}

int HummingBirdFeederItem::PlaceOf(const HummingBirdItem& bird) const {
    for (size_t i = 0; i < birdData.size(); ++i)
        if (birdData[i].bird.get() == &bird) return int(i);
    return -1;
}

// Does not look for an earlier place of the same bird, so callers unregister it first. A full
// feeder returns false and changes nothing.
bool HummingBirdFeederItem::RegisterBirdForFeeding(HummingBirdItem& bird) {
    if (int(birdData.size()) >= maxBirdsAtOnce) return false;
    BirdData place;
    place.bird = &bird;
    place.feeder = this;
    place.RecalcAllFromBird();
    // The places in order of their feeding angles, equal angles in the order they came. The list
    // holds its six places from the start and is sorted in place, so that the birds' coming and
    // going allocates nothing.
    birdData.reserve(size_t(maxBirdsAtOnce));
    birdData.push_back(place);
    // Sorts the whole list and not just the newcomer, because places may have been given new
    // angles since the last registration. The strict < leaves equal angles in order of arrival.
    for (size_t i = 1; i < birdData.size(); ++i)
        for (size_t j = i; j > 0 && birdData[j].feedingAngle < birdData[j - 1].feedingAngle; --j)
            std::swap(birdData[j], birdData[j - 1]);
    return true;
}

void HummingBirdFeederItem::UnregisterBirdForFeeding(HummingBirdItem& bird) {
    std::erase_if(birdData, [&bird](const BirdData& place) { return place.bird.get() == &bird; });
}

void HummingBirdFeederItem::RecalcInfoForBird(HummingBirdItem& bird) {
    if (int i = PlaceOf(bird); i >= 0) birdData[size_t(i)].RecalcAllFromBird();
}

// The bird keeps its angle and the neighbours give way, counter-clockwise first, then clockwise.
// With a minimum of 60, a bird at 90 and others at 100 and 120: the first needs 60 and moves to
// 150, the next needs 120 and moves to 210. On the other side the gap back to 210 is 240, so
// nothing more moves.
bool HummingBirdFeederItem::ReachedPreparePosition(HummingBirdItem& bird) {
    const int i = PlaceOf(bird);
    if (i < 0) return false;
    const int n = int(birdData.size());
    const float a = birdData[size_t(i)].feedingAngle;
    for (int side = 0; side < 2; ++side) {
        const bool counterClockwise = side == 0;
        float b = 0;
        for (int j = 1; j < n; ++j) {
            // The extra + n is needed because % keeps the sign in C++: for i = 0, j = 1, n = 3 it
            // turns -1 into 2.
            BirdData& neighbour = birdData[size_t(counterClockwise ? (i + j) % n : ((i - j) % n + n) % n)];
            float gap = counterClockwise ? neighbour.feedingAngle - a : a - neighbour.feedingAngle;
            // Carries the gap across the top of the circle: from 350 to 20 it is -330, which
            // becomes 30.
            if (gap < 0) gap += 360;
            const float c = b + minAngleBetweenBirds;
            if (gap >= c) break;
            // Halving what is left keeps b under a full circle: from 300, a step of 60 would reach
            // 360, so b becomes 330.
            b = c < 360 ? c : (b + 360) / 2;
            float moved = counterClockwise ? a + b : a - b;
            if (moved > 360) moved -= 360;
            if (moved < 0) moved += 360;
            neighbour.feedingAngle = moved;
            neighbour.RecalcAllFromFeedingAngle();
        }
    }
    return true;
}

// Adds the stored offsets to the flower's present centre, so the points follow a feeder that
// moves. Without a place it returns false and leaves the outputs untouched.
bool HummingBirdFeederItem::GetFeedingCoordinates(HummingBirdItem& bird, Vector3& preparePosition,
                                                  Vector3& beakPosition, Vector3& feedDirection) const {
    const int i = PlaceOf(bird);
    if (i < 0) return false;
    const BirdData& place = birdData[size_t(i)];
    const Vector3 centre = GetFeedingCenterPosition();
    preparePosition = centre + place.relativePreparePosition;
    beakPosition = centre + place.relativeBeakPosition;
    feedDirection = place.feedingDirection;
    return true;
}

bool HummingBirdFeederItem::GetFeedingAngle(HummingBirdItem& bird, float& feedingAngle) const {
    const int i = PlaceOf(bird);
    if (i < 0) return false;
    feedingAngle = birdData[size_t(i)].feedingAngle;
    return true;
}
