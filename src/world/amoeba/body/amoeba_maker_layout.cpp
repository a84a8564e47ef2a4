// The body layout, the objects and joints made from it, and the eyes.

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/shell/managers/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"

namespace {

// Returns the zero vector for a zero length, so coinciding points yield no direction instead of
// NaN.
engine::Vector3 Normalised(const engine::Vector3& v) {
    const float l = glm::length(v);
    return l > 0 ? v / l : engine::Vector3(0.0f);
}

// Steps round the ring. The list must not be empty; with a single element the result is that same
// element.
template <class List, class It>
It NextWrapping(List& list, It it) {
    ++it;
    return it == list.end() ? list.begin() : it;
}

// From the first element it goes through end() to the last, so here too the list needs at least
// one element.
template <class List, class It>
It PreviousWrapping(List& list, It it) {
    if (it == list.begin()) it = list.end();
    return --it;
}

engine::Color ToColor(const Float4& c) {
    return {c.x, c.y, c.z, c.w};
}

}  // namespace

// Finds the midpoint between this anchor and the next and expresses it in the local space of each.
// Dividing by the diameter fits because the objects are scaled to 2 * radius. Anchors at x = 0 and
// 4 with radius 1 give +1 and -1. The radii used must not be 0.
void AmoebaAnchorInfo::GetAnchorPositions(engine::Vector3& localCurPos, engine::Vector3& localNextPos,
                                          float overrideCurRadius, float overrideNextRadius) const {
    // The last anchor of the chain has no successor and gets zero positions.
    if (!nextInfo) {
        localCurPos = localNextPos = engine::Vector3(0.0f);
        return;
    }
    // A negative override means the anchor's own radius; zero and above are taken as given.
    const float curRadius = overrideCurRadius >= 0 ? overrideCurRadius : radius;
    const float nextRadius = overrideNextRadius >= 0 ? overrideNextRadius : nextInfo->radius;
    const engine::Vector3 middle = (position + nextInfo->position) / 2.0f;
    localCurPos = (middle - position) / (2 * curRadius);
    localNextPos = (middle - nextInfo->position) / (2 * nextRadius);
}

// One radius serves all body spheres and depends on their number, so _numberOfSpheres has to be up
// to date and genetics set before the call.
float AmoebaMaker::SphereRadius() const {
    return genetics->SphereRadiusForNumberOfSpheres(_numberOfSpheres);
}

// ---- Sphere records

void AmoebaMaker::CreateAmoebaSpheresInfo() {
    // Builds the records in ring order, one for each position of the layout, then lets
    // LayoutAmoebaSphereInfo set head, tail, radius and scale.
    std::vector<engine::Vector3> positions;
    structure->CalculateSpherePositions(positions, _numberOfSpheres);
    // Starts from the earliest date so that the latest date among the records wins. An old value
    // would otherwise hide the saved ones.
    lastCreationDate = engine::DateTime::MinValue();
    const bool matching = matchAmoebaSphereState && !matchAmoebaSphereState->amoebaSphereStates.empty();
    for (const engine::Vector3& position : positions) {
        // The list's size serves as the index, so the list has to be empty on entry for k to start
        // at 0 and match the saved states.
        const size_t k = amoebaSpheresInfo.size();
        auto info = std::make_shared<AmoebaSphereInfo>();
        info->order = float(k);
        info->name = "AmoebaSphere" + std::to_string(k);
        info->position = position;
        amoebaSpheresInfo.push_back(info);
        // Saved states are matched by place in the ring. When there are fewer of them than
        // spheres, the remaining records are drawn at random.
        if (matching && k < matchAmoebaSphereState->amoebaSphereStates.size()) {
            MatchAmoebaSphereInfo(*info, matchAmoebaSphereState->amoebaSphereStates[k]);
        } else {
            RandomizeAmoebaSphereInfo(*info);
            // A fresh record gives its appendage the sphere's own date, so it is due without
            // delay.
            info->appendageCreationDate = info->creationDate;
        }
        UpdateLastCreationDate(info->creationDate);
    }
    // A mismatch is logged and not corrected; the layout below then takes the actual number of
    // records as the count.
    if (int(amoebaSpheresInfo.size()) != _numberOfSpheres)
        engine::Log::Info("ERROR: Did not add correct number of spheres, added " +
                          std::to_string(amoebaSpheresInfo.size()) + ", expected " +
                          std::to_string(_numberOfSpheres));
    LayoutAmoebaSphereInfo();
}

void AmoebaMaker::RandomizeAmoebaSphereInfo(AmoebaSphereInfo& info) {
    const GeneticsValues& genes = genetics->geneticsRawValues;
    // The number tested is the current _numberOfSpheres. A lone body takes the default genes, so
    // its look does not depend on the draw.
    if (_numberOfSpheres != 1) {
        info.growthDistRadiusFrac = genetics->ObtainRandomAppendageStretch();
        info.growthScale = genetics->ObtainRandomAppendageScaleFactor();
        info.maxGrowthDepth = genetics->ObtainRandomAppendageDepth();
    } else {
        info.growthDistRadiusFrac = genes.defaultAppendageStretch;
        info.growthScale = genes.defaultAppendageScaleFactor;
        info.maxGrowthDepth = genes.defaultAppendageDepth;
    }
    // Without a controller the sphere gets no growths, whatever the draw for grower says.
    info.cannotGrow = amoebaController() == nullptr;
    // The gene is a probability: at 0.3, about three spheres in ten become growers.
    info.grower = engine::Random::value() < genes.appendageProbability;
    info.creationDate = Now();
}

// Restores what was drawn at random or dated. Position and radius are not taken from the saved
// state, and for a body of several spheres the layout sets the head and tail flags afresh
// afterwards.
void AmoebaMaker::MatchAmoebaSphereInfo(AmoebaSphereInfo& info, const AmoebaFile::AmoebaSphereState& saved) {
    info.growthDistRadiusFrac = saved.growthDistRadiusFrac;
    info.growthScale = saved.growthScale;
    info.maxGrowthDepth = saved.maxGrowthDepth;
    info.cannotGrow = saved.cannotGrow;
    info.grower = saved.grower;
    info.isHead = saved.isHead;
    info.isTail = saved.isTail;
    info.creationDate = saved.creationDate;
    info.appendageCreationDate = saved.appendageCreationDate;
}

// Turns raw positions into the final body: evens out the ring, marks head and tail, moves the head
// to height 0 and scales until the closest neighbours have the wanted spacing. It appends labels
// to the names, so a caller that runs it again has to reset them first.
void AmoebaMaker::LayoutAmoebaSphereInfo() {
    // The list is the authority on the count. This has to precede SphereRadius, which reads the
    // number.
    _numberOfSpheres = int(amoebaSpheresInfo.size());
    if (amoebaSpheresInfo.empty()) return;
    const float r = SphereRadius();
    if (amoebaSpheresInfo.size() == 1) {
        AmoebaSphereInfo& only = *amoebaSpheresInfo.front();
        only.position = engine::Vector3(0.0f);
        only.radius = r;
        // A lone sphere is both ends of the body, and its length and width are simply its
        // diameter.
        only.isHead = only.isTail = true;
        only.name += " (Head/Tail)";
        setAmoebaLength(2 * r);
        setAmoebaWidth(2 * r);
        return;
    }
    // Moving one sphere shifts the midpoint its neighbours aim for, so a single pass leaves them
    // uneven; repeating it brings the ring closer to balance.
    for (int pass = 0; pass < 3; ++pass) CenterBodySpheres();

    // Head and tail: the tail is the first record with the smallest x, the head the first record.
    std::shared_ptr<AmoebaSphereInfo> tailInfo = amoebaSpheresInfo.front();
    int tailIndex = 0, index = 0;
    for (auto& info : amoebaSpheresInfo) {
        // Clears the marks of an earlier layout, as the tail may move to another sphere when the
        // body grows.
        info->isHead = info->isTail = false;
        // The strict comparison keeps the first of several spheres with the same x.
        if (info->position.x < tailInfo->position.x) {
            tailInfo = info;
            tailIndex = index;
        }
        ++index;
    }
    tailInfo->isTail = true;
    tailInfo->name += " (Tail)";
    AmoebaSphereInfo& headInfo = *amoebaSpheresInfo.front();
    headInfo.isHead = true;
    // Set on the record, so CreateAmoebaSphereObjects passes it on and the head grows no
    // appendages.
    headInfo.cannotGrow = true;
    headInfo.name += " (Head)";

    // Smallest distance between neighbours, with the link from the last sphere to the first
    // included.
    float d = std::numeric_limits<float>::infinity();
    for (auto it = amoebaSpheresInfo.begin(); it != amoebaSpheresInfo.end(); ++it) {
        auto next = NextWrapping(amoebaSpheresInfo, it);
        d = std::min(d, glm::length((*next)->position - (*it)->position));
    }
    // The scale below makes the closest pair 2 * (r + r * s) apart. With r = 1, s = 0.5 and d =
    // 1.5 the target is 3, so the positions are doubled.
    const float s = genetics->RelativeSphereSpacing();
    // Copied before the loop, because the head is the first record to be shifted and its own y
    // becomes 0 straight away.
    const float y0 = headInfo.position.y;
    // Coinciding neighbours give no scale to go by: the layout keeps its size.
    const float f = d > 0 && std::isfinite(d) ? 2 * (r + r * s) / d : 1.0f;
    const int count = int(amoebaSpheresInfo.size());
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    int k = 0;
    for (auto& info : amoebaSpheresInfo) {
        info->radius = r;
        info->position.y -= y0;
        info->position *= f;
        info->rotation = engine::Quaternion(1, 0, 0, 0);
        // Steps are counted along the side of the ring the sphere is on. With 6 spheres and the
        // tail at index 3, index 1 is 1 from the head and 2 from the tail; index 4 goes on round
        // the end and is 6 - 4 = 2 from the head and 1 from the tail.
        if (k < tailIndex) {
            info->numberOfSpheresToHead = k;
            info->numberOfSpheresToTail = tailIndex - k;
        } else {
            info->numberOfSpheresToHead = count - k;
            info->numberOfSpheresToTail = k - tailIndex;
        }
        minX = std::min(minX, info->position.x);
        maxX = std::max(maxX, info->position.x);
        minY = std::min(minY, info->position.y);
        maxY = std::max(maxY, info->position.y);
        ++k;
    }
    // The extents run between sphere centres, so one radius is added at either end. Path finding
    // below uses the width, which is why it comes last.
    setAmoebaWidth(2 * r + (maxY - minY));
    setAmoebaLength(2 * r + (maxX - minX));
    if (PathFinder* finder = pathFinder())
        finder->padding = _amoebaWidth * 0.5f * expandPathFindingPaddingFactor;
}

// Slides each sphere along the line between its neighbours to the middle and keeps its distance
// from that line. With neighbours at (0, 0) and (4, 0), a sphere at (1, 2) moves to (2, 2).
// Positions change in place, so each sphere already sees its predecessor's new one.
void AmoebaMaker::CenterBodySpheres() {
    // With two spheres both neighbours are the same one, which leaves no line to centre on.
    if (amoebaSpheresInfo.size() < 3) return;
    for (auto it = amoebaSpheresInfo.begin(); it != amoebaSpheresInfo.end(); ++it) {
        const engine::Vector3 prev = (*PreviousWrapping(amoebaSpheresInfo, it))->position;
        const engine::Vector3 next = (*NextWrapping(amoebaSpheresInfo, it))->position;
        const engine::Vector3 c = next - prev;
        const float length = glm::length(c);
        // Neighbours at the same point give no direction, so the sphere stays.
        if (length <= 0) continue;
        const engine::Vector3 u = c / length;
        // The cross product with -z turns u by a quarter within the plane: (1, 0) becomes (0, 1).
        const engine::Vector3 p = glm::cross(u, engine::Vector3(0, 0, -1));
        (*it)->position = prev + u * (length / 2) + p * glm::dot((*it)->position - prev, p);
    }
}

// Sets starting places for play: the layout is shrunk or stretched by distanceScale, turned to the
// given axes and put round the centre. The layout positions themselves stay untouched, because the
// joint lengths are worked out from them.
void AmoebaMaker::LayoutAroundCenterPoint(const engine::Vector3& centerPoint, float distanceScale,
                                          const engine::Vector3& axisRight, const engine::Vector3& axisUp) {
    auto place = [&](auto& info) {
        const engine::Vector3 q = info->position * distanceScale;
        info->initialPositionDuringGameplay = centerPoint + axisRight * q.x + axisUp * q.y;
        info->useInitialPositionDuringGameplay = true;
    };
    for (auto& info : amoebaSpheresInfo) place(info);
    for (auto& info : amoebaAnchorsInfo) place(info);
}

// ---- Anchor records

void AmoebaMaker::CreateAmoebaAnchorsInfo() {
    // Bounds of the sphere centres. The first record sets all four, so the zeros apply just to an
    // empty body.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (auto& info : amoebaSpheresInfo) {
        const engine::Vector3& p = info->position;
        minX = first ? p.x : std::min(minX, p.x);
        maxX = first ? p.x : std::max(maxX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    const float length = maxX - minX;
    const float r = SphereRadius();
    // The anchor takes a share of the free space inside the ring, no less than the minimum and no
    // more than a sphere's radius. With length 10, height 6, r = 1 and a share of 0.5, (6 - 2) *
    // 0.5 = 2 is cut to 1. A lone sphere gives a negative share, so the minimum applies.
    const float a = std::min(
        r, std::max(minAmoebaAnchorRadius, (std::min(length, maxY - minY) - 2 * r) * amoebaAnchorRadiusFrac));
    const int n = _numberOfAnchors;
    // A single anchor sits in the middle; the branch below also avoids dividing by n - 1 = 0.
    float x = minX + length / 2, step = 0;
    if (n > 1) {
        // Several anchors spread evenly about the middle. With x from -5 to 5, a spacing gene of
        // 0.4 and two anchors, the spread is 4 and they stand at -2 and 2.
        const float spread = length * genetics->geneticsRawValues.anchorSpacing;
        x = minX + length / 2 - spread / 2;
        step = spread / float(n - 1);
    }
    // Existing records are moved first and x runs on into the loop below, so kept and added
    // anchors share one even row.
    for (auto& info : amoebaAnchorsInfo) {
        info->position = engine::Vector3(x, 0, 0);
        info->radius = a;
        info->rotation = engine::Quaternion(1, 0, 0, 0);
        x += step;
    }
    // Adds just what is missing, so repeated calls during a growth step do not create more
    // anchors.
    while (int(amoebaAnchorsInfo.size()) < n) {
        auto info = std::make_shared<AmoebaAnchorInfo>();
        info->name = "Anchor" + std::to_string(amoebaAnchorsInfo.size());
        info->position = engine::Vector3(x, 0, 0);
        info->radius = a;
        info->creationDate = Now();
        amoebaAnchorsInfo.push_back(info);
        x += step;
    }
    for (auto it = amoebaAnchorsInfo.begin(); it != amoebaAnchorsInfo.end(); ++it) {
        // The anchors form an open chain, unlike the ring of spheres, so the last one has no next.
        auto next = std::next(it);
        (*it)->nextInfo = next == amoebaAnchorsInfo.end() ? nullptr : *next;
    }
    // Saved states supply creation dates alone, matched by place; anchors beyond the saved ones
    // keep theirs.
    if (matchAmoebaSphereState && !matchAmoebaSphereState->amoebaAnchorStates.empty()) {
        size_t k = 0;
        for (auto& info : amoebaAnchorsInfo) {
            if (k >= matchAmoebaSphereState->amoebaAnchorStates.size()) break;
            info->creationDate = matchAmoebaSphereState->amoebaAnchorStates[k++].creationDate;
        }
    }
}

// ---- Joint records

void AmoebaMaker::CreateAmoebaSphereDistanceJointsInfo() {
    // Works out one link from each sphere to the next round the ring. Both ends are set in from
    // the centres towards each other by a share of the radius. For centres at 0 and 3, radius 1
    // and a share of 0.5, the ends are at 0.5 and 2.5, the distance is 2 and the local points are
    // 0.25 and -0.25.
    for (auto it = amoebaSpheresInfo.begin(); it != amoebaSpheresInfo.end(); ++it) {
        AmoebaSphereInfo& info = **it;
        const AmoebaSphereInfo& next = **NextWrapping(amoebaSpheresInfo, it);
        const engine::Vector3 u = Normalised(next.position - info.position);
        const engine::Vector3 a = info.position + u * info.radius * distanceJointInsetFrac;
        const engine::Vector3 b = next.position - u * next.radius * distanceJointInsetFrac;
        info.distanceJointDistance = glm::length(b - a);
        info.selfDistanceAnchorPosition =
            info.radius > 0 ? (a - info.position) / (2 * info.radius) : engine::Vector3(0.0f);
        info.connectedDistanceAnchorPosition =
            next.radius > 0 ? (b - next.position) / (2 * next.radius) : engine::Vector3(0.0f);
    }
}

void AmoebaMaker::CreateAmoebaAnchorFixedJointsInfo() {
    // The first anchor has nobody to be fixed to in a body with a single anchor.
    if (amoebaAnchorsInfo.size() < 2) return;
    for (auto& info : amoebaAnchorsInfo) {
        if (!info->nextInfo) continue;
        info->fixedJointFrequency = anchorFixedJointFrequency;
        info->fixedJointDampingRatio = anchorFixedJointDampingRatio;
        info->GetAnchorPositions(info->selfFixedAnchorPosition, info->connectedFixedAnchorPosition, -1, -1);
    }
}

void AmoebaMaker::CreateAnchorToSphereSpringJointsInfo() {
    // Ties each sphere to its nearest anchor. This is worked out anew at each growth step, since
    // anchors and spheres move and a new anchor may now be closer.
    for (auto& sphereInfo : amoebaSpheresInfo) {
        // An existing joint record is kept because it also holds the spring, which
        // CreateAnchorToSphereSpringJoints reuses.
        if (!sphereInfo->anchorToSphereJoint)
            sphereInfo->anchorToSphereJoint = std::make_shared<AmoebaAnchorToSphereJointInfo>();
        AmoebaAnchorToSphereJointInfo& joint = *sphereInfo->anchorToSphereJoint;
        joint.frequency = genetics->AnchorToBodySphereSpringFrequencyForNumberOfSpheres(_numberOfSpheres);
        joint.dampingRatio = bodySpringJointDampingRatio;
        std::shared_ptr<AmoebaAnchorInfo> nearest;
        float best = std::numeric_limits<float>::infinity();
        for (auto& anchorInfo : amoebaAnchorsInfo) {
            const engine::Vector3 d = sphereInfo->position - anchorInfo->position;
            const float dd = glm::dot(d, d);
            // Squared distances are enough for comparing. On a tie the earlier anchor stays.
            if (!nearest || dd < best) {
                nearest = anchorInfo;
                best = dd;
            }
        }
        // Stays null when there are no anchors, and the spring is then skipped when joints are
        // made.
        joint.owningAnchor = nearest;
        if (!nearest) continue;
        const engine::Vector3 u = Normalised(sphereInfo->position - nearest->position);
        // The spring runs from the anchor's edge to the near edge of the sphere. An anchor at 0
        // with radius 0.5 and a sphere at 4 with radius 1 give ends at 0.5 and 3, so a rest length
        // of 2.5. In local units the ends lie half a unit from the centres.
        const engine::Vector3 a = nearest->position + u * nearest->radius;
        const engine::Vector3 b = sphereInfo->position - u * sphereInfo->radius;
        // A lone sphere is held right on its anchor.
        joint.distance = _numberOfSpheres == 1 ? 0.0f : glm::length(a - b);
        joint.amoebaAnchorAnchorPosition =
            nearest->radius > 0 ? (a - nearest->position) / (2 * nearest->radius) : engine::Vector3(0.0f);
        joint.amoebaSphereAnchorPosition = sphereInfo->radius > 0
                                               ? (b - sphereInfo->position) / (2 * sphereInfo->radius)
                                               : engine::Vector3(0.0f);
    }
}

// ---- Objects and joints

void AmoebaMaker::CreateAmoebaSphereObjects(bool positionOnlyIfGameplayPositionProvided) {
    // Brings the sphere objects in line with their records: missing ones are made, existing ones
    // updated. The list is emptied first because the loop adds every sphere again in ring order,
    // including new ones in the middle.
    bodySpheres.clear();
    const engine::Quaternion turn =
        engine::QuaternionAngleAxis(initialRotationAngle, engine::Vector3(0, 0, 1));
    AmoebaSphere* firstSphere = nullptr;
    const size_t recordCount = amoebaSpheresInfo.size();
    for (auto it = amoebaSpheresInfo.begin(); it != amoebaSpheresInfo.end(); ++it) {
        AmoebaSphereInfo& info = **it;
        const bool isFirst = it == amoebaSpheresInfo.begin();
        if (!info.amoebaSphere) {
            engine::GameObject* go = engine::Templates::Instantiate(amoebaSpherePrefab, &transform());
            // A failed instantiation leaves the record without an object, which is why the later
            // loops test for null.
            if (!go) continue;
            // A negative override leaves the prefab's own value, and each of the two limits is
            // tested separately.
            if (overrideMinBezierPoints >= 0 || overrideMaxBezierPoints >= 0)
                for (AmoebaMeshWrapper* wrapper : go->GetComponentsInChildren<AmoebaMeshWrapper>(true)) {
                    if (overrideMinBezierPoints >= 0) wrapper->minBezierPoints = overrideMinBezierPoints;
                    if (overrideMaxBezierPoints >= 0) wrapper->maxBezierPoints = overrideMaxBezierPoints;
                }
            info.rb = go->GetComponent<engine::Rigidbody2D>();
            info.amoebaSphere = go->GetComponent<AmoebaSphere>();
            // The sound components sit on the front sphere alone. The following spheres are linked
            // to its shared objects through CopyAmoebaObjects, so the front one has to be handled
            // first.
            if (isFirst) {
                SoundPlayer& player = go->AddComponent<SoundPlayer>();
                player.setNumAudioSources(numAudioSources);
                soundPlayer = &player;
                amoebaSounds = &go->AddComponent<AmoebaSounds>();
            }
        }
        AmoebaSphere* sphere = info.amoebaSphere.get();
        if (!sphere) continue;
        sphere->amoebaSphereCreationInfo = *it;
        if (isFirst)
            firstSphere = sphere;
        else if (firstSphere)
            sphere->CopyAmoebaObjects(*firstSphere);
        sphere->gameObject().setName(info.name);
        bodySpheres.emplace_back(sphere);
        sphere->numberOfSpheresToHead = info.numberOfSpheresToHead;
        sphere->numberOfSpheresToTail = info.numberOfSpheresToTail;
        sphere->grower = info.grower;
        sphere->cannotGrow = info.cannotGrow;
        sphere->creationDate = info.creationDate;
        sphere->appendageCreationDate = info.appendageCreationDate;
        sphere->setIsHead(info.isHead);
        sphere->setIsTail(info.isTail);
        if (sphere->isHead())
            if (PathFinder* finder = pathFinder(); finder && firstSphere)
                finder->setOriginObject(&firstSphere->gameObject());
        // A lone sphere must be able to grow whatever its record drew. The record itself is left
        // as it was.
        if (recordCount == 1) {
            sphere->grower = true;
            sphere->cannotGrow = false;
        }
        sphere->growthDistRadiusFrac = info.growthDistRadiusFrac;
        sphere->growthScale = info.growthScale;
        sphere->maxGrowthDepth = info.maxGrowthDepth;
        // The scale is a diameter. The targets are set to the same value as the new size, so the
        // sphere settles at the radius of the current count.
        sphere->currentTargetScale = 2 * info.radius;
        sphere->setNaturalTargetScale(2 * info.radius);
        engine::Transform& t = sphere->transform();
        t.SetParent(&transform(), true);
        // Three cases: at genesis the layout position is used; in play a flagged record goes to
        // its starting position; in play an unflagged one is left where physics has taken it.
        if (!(positionOnlyIfGameplayPositionProvided && !info.useInitialPositionDuringGameplay)) {
            const bool g = positionOnlyIfGameplayPositionProvided && info.useInitialPositionDuringGameplay;
            t.setLocalPosition(g ? info.initialPositionDuringGameplay : info.position);
            t.setLocalRotation(g ? info.initialRotationDuringGameplay : info.rotation);
            // The multiplier changes just the starting size in play, while the target scale above
            // stays at the full diameter.
            t.setLocalScale(
                engine::Vector3(2 * info.radius * (g ? info.initialScaleMultiplierDuringGameplay : 1.0f)));
        }
        t.setLocalPosition(turn * t.localPosition());
        t.setLocalRotation(turn * t.localRotation());
        // The flag counts for one placing. Left set, it would throw the sphere back to its old
        // starting place at the next step.
        info.useInitialPositionDuringGameplay = false;
        sphere->SetGrowthMinAndMaxFrequenciesRecursive(genetics->MinimumAppendageFrequency(),
                                                       genetics->MaximumAppendageFrequency());
        // Side growths should point out of the body. The mean of the directions to both neighbours
        // gives the axis, and the sign of the cross product picks the left side of the way from
        // prev to next. For neighbours at (0, 0) and (4, 0) and a sphere at (2, 2), the mean is
        // (0, -1), which is turned to (0, 1). A sphere dented below that line also gets (0, 1).
        engine::Vector3 direction(-1, 0, 0);
        if (recordCount > 1) {
            const engine::Vector3 next = (*NextWrapping(amoebaSpheresInfo, it))->position;
            const engine::Vector3 prev = (*PreviousWrapping(amoebaSpheresInfo, it))->position;
            direction =
                Normalised((Normalised(next - info.position) + Normalised(prev - info.position)) / 2.0f);
            if (glm::cross(next - prev, direction).z < 0) direction = -direction;
        }
        sphere->SetSideGrowthDirection(direction);
        // Appendages whose date still lies ahead are not created here.
        if (growInitialGrowthsImmediately && sphere->appendageCreationDate <= Now()) {
            sphere->growInitialGrowthsImmediately = true;
            sphere->CreateGrowthIfPossible();
        }
    }
    // The ring links.
    for (auto it = amoebaSpheresInfo.begin(); it != amoebaSpheresInfo.end(); ++it) {
        AmoebaSphere* sphere = (*it)->amoebaSphere.get();
        if (!sphere) continue;
        // Done in a second pass because a neighbour later in the ring has no object yet during the
        // first. New spheres also change the neighbours of old ones, so all links are set again.
        sphere->previousBodySphere = (*PreviousWrapping(amoebaSpheresInfo, it))->amoebaSphere;
        sphere->nextBodySphere = (*NextWrapping(amoebaSpheresInfo, it))->amoebaSphere;
    }
}

void AmoebaMaker::CreateAmoebaSphereDistanceJoints() {
    // A single sphere would be joined to itself.
    if (amoebaSpheresInfo.size() < 2) return;
    for (auto it = amoebaSpheresInfo.begin(); it != amoebaSpheresInfo.end(); ++it) {
        AmoebaSphereInfo& info = **it;
        AmoebaSphere* sphere = info.amoebaSphere.get();
        if (!sphere) continue;
        // The joint component is kept across growth steps and given new settings, so repeated
        // calls do not stack joints.
        engine::DistanceJoint2D* joint = info.distanceJointToNextSphere.get();
        if (!joint) {
            joint = &sphere->gameObject().AddComponent<engine::DistanceJoint2D>();
            info.distanceJointToNextSphere = joint;
        }
        joint->setEnableCollision(false);
        // Both automatic settings are turned off before the values are set, or the engine would
        // work out its own distance and connected anchor.
        joint->setAutoConfigureDistance(false);
        joint->setAutoConfigureConnectedAnchor(false);
        // Set every time: when a sphere is inserted, the one before it must let go of its former
        // neighbour and hold the new one.
        joint->setConnectedBody((*NextWrapping(amoebaSpheresInfo, it))->rb.get());
        joint->setDistance(info.distanceJointDistance);
        joint->setAnchor(engine::Vector2(info.selfDistanceAnchorPosition));
        joint->setConnectedAnchor(engine::Vector2(info.connectedDistanceAnchorPosition));
    }
}

void AmoebaMaker::CreateAmoebaAnchorObjects(bool positionOnlyIfGameplayPositionProvided) {
    const engine::Quaternion turn =
        engine::QuaternionAngleAxis(initialRotationAngle, engine::Vector3(0, 0, 1));
    // The spheres have to be made before the anchors, which take the shared objects from the front
    // one.
    AmoebaSphere* firstSphere =
        amoebaSpheresInfo.empty() ? nullptr : amoebaSpheresInfo.front()->amoebaSphere.get();
    AmoebaAnchor* lastExisting = nullptr;
    for (auto& infoPtr : amoebaAnchorsInfo) {
        AmoebaAnchorInfo& info = *infoPtr;
        if (!info.amoebaAnchor) {
            engine::GameObject* go = engine::Templates::Instantiate(amoebaAnchorPrefab, &transform());
            if (!go) continue;
            AmoebaAnchor* anchor = go->GetComponent<AmoebaAnchor>();
            if (!anchor) anchor = &go->AddComponent<AmoebaAnchor>();
            // Added when the object is made and not on updates, since this list, unlike
            // bodySpheres, is not emptied first.
            anchorSpheres.emplace_back(anchor);
            anchor->creationDate = info.creationDate;
            info.amoebaAnchor = anchor;
            info.rb = go->GetComponent<engine::Rigidbody2D>();
            if (lastExisting) go->transform().setRotation(lastExisting->transform().rotation());
        } else {
            lastExisting = info.amoebaAnchor.get();
        }
        AmoebaAnchor* anchor = info.amoebaAnchor.get();
        if (!anchor) continue;
        anchor->amoebaAnchorCreationInfo = infoPtr;
        if (firstSphere) anchor->CopyAmoebaObjects(*firstSphere);
        anchor->gameObject().setName(info.name);
        engine::Transform& t = anchor->transform();
        // The same rule as for the spheres: layout position at genesis, starting position for
        // flagged records in play, and no change otherwise.
        if (!(positionOnlyIfGameplayPositionProvided && !info.useInitialPositionDuringGameplay)) {
            const bool g = positionOnlyIfGameplayPositionProvided && info.useInitialPositionDuringGameplay;
            t.SetParent(&transform(), true);
            t.setLocalPosition(g ? info.initialPositionDuringGameplay : info.position);
            t.setLocalRotation(g ? info.initialRotationDuringGameplay : info.rotation);
            t.setLocalScale(engine::Vector3(2 * info.radius));
        }
        t.setLocalPosition(turn * t.localPosition());
        t.setLocalRotation(turn * t.localRotation());
        info.useInitialPositionDuringGameplay = false;
        // The target scales follow the record's radius, which can change with each growth step.
        if (AmoebaSphere* own = anchor->sphere()) {
            own->currentTargetScale = 2 * info.radius;
            own->setNaturalTargetScale(2 * info.radius);
        }
    }
}

void AmoebaMaker::CreateAmoebaAnchorFixedJoints() {
    if (amoebaAnchorsInfo.size() < 2) return;
    for (auto& infoPtr : amoebaAnchorsInfo) {
        AmoebaAnchorInfo& info = *infoPtr;
        AmoebaAnchor* anchor = info.amoebaAnchor.get();
        // The last anchor is skipped, so n anchors get n - 1 joints.
        if (!info.nextInfo || !anchor) continue;
        engine::FixedJoint2D* joint = info.fixedJointToNextAnchor.get();
        if (!joint) {
            joint = &anchor->gameObject().AddComponent<engine::FixedJoint2D>();
            info.fixedJointToNextAnchor = joint;
        }
        joint->setAutoConfigureConnectedAnchor(false);
        joint->setDampingRatio(info.fixedJointDampingRatio);
        joint->setFrequency(info.fixedJointFrequency);
        joint->setConnectedBody(info.nextInfo->rb.get());
        joint->setAnchor(engine::Vector2(info.selfFixedAnchorPosition));
        joint->setConnectedAnchor(engine::Vector2(info.connectedFixedAnchorPosition));
        // The wanted points are also stored on the anchor before the scaling below is started, as
        // it works towards them.
        anchor->desiredFixedJointSelfAnchorPosition = engine::Vector2(info.selfFixedAnchorPosition);
        anchor->desiredFixedJointConnectedAnchorPosition = engine::Vector2(info.connectedFixedAnchorPosition);
        anchor->fixedJointToNextAnchor = joint;
        // Set by a growth step in play for the joints that reach a new anchor. It is cleared here
        // so the easing starts once.
        if (info.scaleFixedJointPositions) {
            anchor->BeginScalingFixedJointToDesiredPositions();
            info.scaleFixedJointPositions = false;
        }
    }
}

// Rebuilds the ties between anchors and spheres. The anchors forget their springs first, and
// AddConnectedAmoebaSphere enters them again, so a sphere that changed anchor is not left with the
// old one.
void AmoebaMaker::CreateAnchorToSphereSpringJoints() {
    for (auto& anchorInfo : amoebaAnchorsInfo)
        if (AmoebaAnchor* anchor = anchorInfo->amoebaAnchor.get()) anchor->ClearSpringJoints();
    for (auto& sphereInfo : amoebaSpheresInfo) {
        AmoebaSphere* sphere = sphereInfo->amoebaSphere.get();
        AmoebaAnchorToSphereJointInfo* jointInfo = sphereInfo->anchorToSphereJoint.get();
        if (!sphere || !jointInfo || !jointInfo->owningAnchor) continue;
        AmoebaAnchor* anchor = jointInfo->owningAnchor->amoebaAnchor.get();
        if (!anchor) continue;
        sphere->anchorScript = anchor;
        engine::SpringJoint2D* spring = jointInfo->springJoint.get();
        // A spring is a component of its anchor's object and cannot move to another. When the
        // nearest anchor has changed, the old spring is destroyed and a new one made on the right
        // object.
        if (spring && &spring->gameObject() != &anchor->gameObject()) {
            engine::Destroy(*spring);
            spring = nullptr;
        }
        if (!spring) {
            spring = &anchor->gameObject().AddComponent<engine::SpringJoint2D>();
            jointInfo->springJoint = spring;
        }
        // A lone sphere lies over its anchor at rest length 0; collision between the two would
        // push them apart against the spring.
        spring->setEnableCollision(_numberOfSpheres > 1);
        spring->setAutoConfigureDistance(false);
        spring->setAutoConfigureConnectedAnchor(false);
        spring->setDistance(jointInfo->distance);
        spring->setFrequency(jointInfo->frequency);
        spring->setDampingRatio(jointInfo->dampingRatio);
        spring->setConnectedBody(sphereInfo->rb.get());
        spring->setAnchor(engine::Vector2(jointInfo->amoebaAnchorAnchorPosition));
        spring->setConnectedAnchor(engine::Vector2(jointInfo->amoebaSphereAnchorPosition));
        anchor->AddConnectedAmoebaSphere(*sphere, *spring);
    }
}

// ---- Eyes

void AmoebaMaker::CreateAmoebaEyesInfo() {
    const GeneticsValues& genes = genetics->geneticsRawValues;
    // Without eyes in the genes the existing records are left alone.
    const int n = genes.numberOfEyes;
    if (n < 1) return;
    const float x = genetics->EyeXPositionForNumberOfSpheres(_numberOfSpheres);
    // The eyes form a column at one x, each a separation below the one before. A top of 0.3 and a
    // separation of 0.6 put two eyes at 0.3 and -0.3.
    float y = genetics->TopEyeYPosition();
    const float s = genetics->EyeSeparation();
    auto it = amoebaEyesInfo.begin();
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<AmoebaEyeInfo> info;
        // Existing records are filled again in order, so their eye objects live on; new ones are
        // added when these run out. Resetting the iterator to the end keeps the next round adding.
        if (it != amoebaEyesInfo.end()) {
            info = *it++;
        } else {
            info = std::make_shared<AmoebaEyeInfo>();
            amoebaEyesInfo.push_back(info);
            it = amoebaEyesInfo.end();
        }
        info->pupilRadius = genes.eyePupilRadius;
        info->minEyeOpenDuration = genetics->MinEyeOpenDuration();
        info->maxEyeOpenDuration = genetics->MaxEyeOpenDuration();
        info->pupilColor = ToColor(genes.eyePupilColor);
        info->eyelidDarknessFactor = genes.eyelidDarknessFactor;
        info->radius = genetics->EyeRadius();
        // The depth is written afresh on each call. It has to be, because CreateAmoebaEyeObjects
        // divides the z of this same record by the head's scale. The step per eye keeps the eyes
        // at different depths.
        info->position = engine::Vector3(x, y, shiftEyeObjectZ + shiftEyeObjectAdditionalZ * float(i));
        // The first half counts as left, rounded down: one of two, one of three, none for a single
        // eye.
        info->isLeftEye = i < n / 2;
        y -= s;
    }
}

void AmoebaMaker::CreateAmoebaEyeObjects() {
    // Without an eye prefab the amoeba simply has no eye objects.
    if (!engine::Templates::Has(eyePrefab)) return;
    // The front record is the head, and the eyes hang from its object, so the spheres must exist
    // by now.
    AmoebaSphere* head = amoebaSpheresInfo.empty() ? nullptr : amoebaSpheresInfo.front()->amoebaSphere.get();
    for (auto& infoPtr : amoebaEyesInfo) {
        AmoebaEyeInfo& info = *infoPtr;
        bool isNew = false;
        if (!info.eyeScript) {
            engine::GameObject* go = engine::Templates::Instantiate(eyePrefab);
            if (!go) continue;
            EyeScript* eye = go->GetComponent<EyeScript>();
            if (!eye) eye = &go->AddComponent<EyeScript>();
            info.eyeScript = eye;
            amoebaEyes.emplace_back(eye);
            isNew = true;
        }
        EyeScript* eye = info.eyeScript.get();
        if (!eye) continue;
        if (head) eye->CopyAmoebaObjects(*head);
        eye->doNotBlink = doNotBlink;
        eye->noEyelidStates = noEyelidStates;
        eye->isLeftEye = info.isLeftEye;
        eye->minOpenDuration = info.minEyeOpenDuration;
        eye->maxOpenDuration = info.maxEyeOpenDuration;
        eye->pupilColor = info.pupilColor;
        eye->pupilRadius = info.pupilRadius;
        eye->eyelidDarknessFactor = info.eyelidDarknessFactor;
        eye->baseEyelidColor = ToColor(genetics->geneticsRawValues.bodyColor);
        if (head) {
            eye->transform().SetParent(&head->transform(), true);
            const float headScaleZ = head->transform().lossyScale().z;
            // The position is local to the head, whose scale would multiply it. Dividing first
            // keeps the depth offset the same for any head size; a scale of 0 is left out of the
            // division.
            if (headScaleZ != 0) info.position.z /= headScaleZ;
        }
        const float targetScale = 2 * info.radius;
        // A new eye is put in place at once. An existing one glides there, since its place and
        // size change with the number of spheres and a jump would show.
        if (isNew) {
            eye->transform().setLocalScale(engine::Vector3(targetScale));
            eye->transform().setLocalPosition(info.position);
        } else {
            eye->BeginAnimateToPositionAndScale(info.position, targetScale);
        }
    }
}
