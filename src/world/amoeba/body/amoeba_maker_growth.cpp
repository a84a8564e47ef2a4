// Growth on the device clock: the tables, the due dates, the per-frame growth step, the
// catch-up at genesis and one growth step.

#include <algorithm>
#include <cmath>

#include "base/shell/screens/on_screen_notifications.h"
#include "base/ui/helpers/random_number.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_family.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_playground_link.h"

namespace {

using Spans = AmoebaMaker::SecondSpans;

// The two factors of the fourth step are single-precision values widened to double.
constexpr double stepFourSlow = double(0.09f), stepFourFast = double(0.075f);

}  // namespace

// Entry i is the time in seconds that the step from i to i + 1 spheres takes, since
// SecondsToTargetNumberOfSpheres sums the entries from start up to target - 1. The first three are
// zero because a body of one to three spheres waits for a single step, the one at index 3. The
// fourteen entries end with the step from 13 to 14 spheres.
const AmoebaMaker::GrowthTable AmoebaMaker::fastCreationTimes0 = {0,
                                                                  0,
                                                                  0,
                                                                  Spans::FirstFastTime,
                                                                  Spans::FastTime,
                                                                  Spans::FastTime,
                                                                  Spans::FastTime,
                                                                  Spans::FastTime,
                                                                  Spans::FastTime,
                                                                  Spans::FastTime,
                                                                  Spans::FastTime,
                                                                  Spans::FastTime,
                                                                  Spans::FastTime,
                                                                  Spans::FastTime};
// A plain copy, so the blend between the two tables gives the same time whatever the size of the
// growth rate. It has to stay below fastCreationTimes0: statics in one source file are initialised
// in the order of their definitions, and the copy reads the finished table.
const AmoebaMaker::GrowthTable AmoebaMaker::fastCreationTimes1 = AmoebaMaker::fastCreationTimes0;
// Times at a growth rate of 0. Together with creationTimes1 it spans a line on which the rate
// picks a point: the step from 5 to 6 spheres takes 12 hours at rate 0, 11 at 0.5 and 10 at 1.
const AmoebaMaker::GrowthTable AmoebaMaker::creationTimes0 = {0,
                                                              0,
                                                              0,
                                                              2 * Spans::OneMinute,
                                                              Spans::OneMinute* stepFourSlow,
                                                              12 * Spans::OneHour,
                                                              28 * Spans::OneHour,
                                                              50 * Spans::OneHour,
                                                              50 * Spans::OneHour,
                                                              78 * Spans::OneHour,
                                                              78 * Spans::OneHour,
                                                              78 * Spans::OneHour,
                                                              78 * Spans::OneHour,
                                                              78 * Spans::OneHour};
// Times at a growth rate of 1. No entry is longer than its counterpart in creationTimes0, which is
// what makes a higher rate mean faster growth; keep that relation when changing either table.
const AmoebaMaker::GrowthTable AmoebaMaker::creationTimes1 = {0,
                                                              0,
                                                              0,
                                                              Spans::OneMinute,
                                                              Spans::OneMinute* stepFourFast,
                                                              10 * Spans::OneHour,
                                                              24 * Spans::OneHour,
                                                              42 * Spans::OneHour,
                                                              42 * Spans::OneHour,
                                                              66 * Spans::OneHour,
                                                              66 * Spans::OneHour,
                                                              66 * Spans::OneHour,
                                                              66 * Spans::OneHour,
                                                              66 * Spans::OneHour};
// Used at rate 0 for an amoeba with parents. It differs from creationTimes0 in three places: the
// first real step takes 78 hours instead of two minutes, and the steps at index 5 and 6 take 28
// and 50 hours instead of 12 and 28.
const AmoebaMaker::GrowthTable AmoebaMaker::creationTimes0Child = {0,
                                                                   0,
                                                                   0,
                                                                   78 * Spans::OneHour,
                                                                   Spans::OneMinute* stepFourSlow,
                                                                   28 * Spans::OneHour,
                                                                   50 * Spans::OneHour,
                                                                   50 * Spans::OneHour,
                                                                   50 * Spans::OneHour,
                                                                   78 * Spans::OneHour,
                                                                   78 * Spans::OneHour,
                                                                   78 * Spans::OneHour,
                                                                   78 * Spans::OneHour,
                                                                   78 * Spans::OneHour};
// The rate 1 partner of creationTimes0Child, with the same three steps lengthened: 66, 24 and 42
// hours against one minute, 10 and 24 hours in creationTimes1.
const AmoebaMaker::GrowthTable AmoebaMaker::creationTimes1Child = {0,
                                                                   0,
                                                                   0,
                                                                   66 * Spans::OneHour,
                                                                   Spans::OneMinute* stepFourFast,
                                                                   24 * Spans::OneHour,
                                                                   42 * Spans::OneHour,
                                                                   42 * Spans::OneHour,
                                                                   42 * Spans::OneHour,
                                                                   66 * Spans::OneHour,
                                                                   66 * Spans::OneHour,
                                                                   66 * Spans::OneHour,
                                                                   66 * Spans::OneHour,
                                                                   66 * Spans::OneHour};

// A missing family counts the same as an empty parent list, so both end up with the ordinary
// tables and not the child ones.
bool AmoebaMaker::HasParents() const {
    return family && !family->familyRawValues.parentGUIDs.empty();
}

// Sums the steps from start up to, but not including, target. A start at or past the target gives
// 0. For example, going from 4 to 6 spheres adds the entries at index 4 and 5.
double AmoebaMaker::SecondsToTargetNumberOfSpheres(int start, int target) const {
    // Two and three spheres are not stops of their own. Without this, a target of 2 or 3 would add
    // up zero entries alone and be due at once; raised to 4, the sum takes in index 3 and its two
    // minutes.
    if (target == 2 || target == 3) target = 4;
    // Without genetics the rate is 0, which selects the first table of the ordinary or child pair
    // unblended.
    const float r = genetics ? genetics->geneticsRawValues.naturalGrowthRate : 0.0f;
    // The sign of the rate acts as a switch: below zero it selects the fast tables, and the size
    // is taken apart from the sign further down. The temporary flag has the same effect until the
    // body reaches its current maximum.
    const bool fast = r < 0 || (temporaryFastGrower && _numberOfSpheres < currentMaxNumberOfSpheres);
    const GrowthTable& t0 = fast ? fastCreationTimes0 : HasParents() ? creationTimes0Child : creationTimes0;
    const GrowthTable& t1 = fast ? fastCreationTimes1 : HasParents() ? creationTimes1Child : creationTimes1;
    // The sum stops at the shorter table, so steps past its last entry add no time. A target of 20
    // is read as 14.
    const int end = std::min({int(t0.size()), int(t1.size()), target});
    const double rate = std::abs(double(r));
    double seconds = 0;
    // Linear blend for each step. At rate 0.25, index 5 gives 12 + 0.25 * (10 - 12) = 11.5 hours.
    // The rate is not limited to 1 here, so a larger one carries on along the same line.
    for (int i = std::max(start, 0); i < end; ++i)
        seconds += t0[size_t(i)] + rate * (t1[size_t(i)] - t0[size_t(i)]);
    return seconds;
}

// Turns negative when the stored date lies ahead of the device clock.
double AmoebaMaker::SecondsSinceLastCreationDate() const {
    return (Now() - lastCreationDate).TotalSeconds();
}

// Answers just for steps that can come next from the present body, and gives MaxValue, meaning no
// due date, for the rest. Callers compare the result with the clock, so a step without a date is
// simply never due.
engine::DateTime AmoebaMaker::GetCreationDate(int start, int target, engine::DateTime from) const {
    bool answered = false;
    if (target <= currentMaxNumberOfSpheres) {
        // A body of one to three spheres accepts a start of 1 to 3 and a target up to 4, because
        // these share one step. A body of six accepts (6, 7) but not (6, 8) or (5, 6).
        if (_numberOfSpheres >= 1 && _numberOfSpheres <= 3)
            answered = start >= 1 && start <= 3 && target < 5;
        else
            answered = start == _numberOfSpheres && target == start + 1;
    }
    if (!answered) return engine::DateTime::MaxValue();
    // Rounded to whole seconds, so the conversion to an integer in the check below drops no
    // fraction.
    const double seconds = std::nearbyint(SecondsToTargetNumberOfSpheres(start, target));
    // The room left is found by subtracting from MaxTicks. Adding the span to the date first could
    // overflow before the comparison was made.
    if (from.Ticks() > engine::DateTime::MaxTicks - int64_t(seconds) * engine::TimeSpan::TicksPerSecond)
        return engine::DateTime::MaxValue();
    return from + engine::TimeSpan::FromSeconds(seconds);
}

// Picks a random moment after the sphere's own date for its appendage. Low sphere numbers draw
// evenly from a short range; later ones draw from a bell curve scaled to the time until the next
// sphere.
engine::DateTime AmoebaMaker::GetAppendageCreationDate(engine::DateTime sphereCreationDate,
                                                       int sphereNumber) const {
    auto& random = engine::Random::Shared();
    double delay;
    if (sphereNumber <= growAppendageQuicklyForSpheres) {
        delay = random.Range(minGrowAppendageQuickly, maxGrowAppendageQuickly);
    } else {
        // Raising the span to the minimum delay keeps the lower bound of the clamp below from
        // exceeding the upper one, which std::clamp requires. Past the end of the tables the span
        // would be 0, and the delay then comes out as exactly the minimum.
        const float span = std::max(float(SecondsToTargetNumberOfSpheres(sphereNumber, sphereNumber + 1)),
                                    minimumDelayUntilGrowth);
        const float draw = RandomNumber::RandomGaussian(delayUntilAppendageGrowthFrac * span,
                                                        delayUntilAppendageGrowthStdDevFrac * span);
        // A Gaussian draw has no bounds, so it is held between the minimum delay and the arrival
        // of the next sphere.
        delay = std::clamp(draw, minimumDelayUntilGrowth, span);
    }
    const int64_t ms = int64_t(delay * 1000.0);
    return sphereCreationDate + engine::TimeSpan::FromMilliseconds(double(ms));
}

// Keeps the latest creation date seen. A stored date ahead of the clock, as after the clock was
// set back, is pulled to now first; otherwise it would beat each new date and push the next growth
// step out.
void AmoebaMaker::UpdateLastCreationDate(engine::DateTime newCreationDate) {
    const engine::DateTime now = Now();
    if (lastCreationDate > now) lastCreationDate = now;
    if (newCreationDate > lastCreationDate) lastCreationDate = newCreationDate;
}

// Turns a date into seconds since epochTicks, at ten million ticks to the second, so that
// UpdateGrow can compare due times as plain doubles.
double AmoebaMaker::GetUnixSeconds(engine::DateTime date) {
    return double(date.Ticks() - epochTicks) / 10'000'000.0;
}

// Runs one growth step when its due time has passed. The count and clock checks come first because
// they end the call on most frames, before the controller is looked up.
void AmoebaMaker::UpdateGrow() {
    if (cannotGrow || _numberOfSpheres >= currentMaxNumberOfSpheres) return;
    const double now = GetUnixSeconds(Now());
    if (!(nextAnchorSphereIncrease < now)) return;
    AmoebaController* controller = amoebaController();
    if (!controller || !controller->CanGrowInCurrentState()) return;
    // Up to three spheres the body jumps straight to numberOfSpheresAfterOneSphere; were that 4, a
    // single sphere would gain 3. Larger bodies gain one at a time.
    const int by = _numberOfSpheres <= 3 ? numberOfSpheresAfterOneSphere - _numberOfSpheres : 1;
    // The second anchor comes with the step that takes the body past three spheres.
    const int anchors = _numberOfAnchors < 2 && _numberOfSpheres + by > 3 ? 1 : 0;
    // A refusal is an ordinary outcome, for instance while a lone sphere pulls in its growths.
    // Setting the due time to now makes the step try again as soon as the clock has moved on.
    if (!IncreaseNumberOfSpheresAndAnchors(by, anchors, true)) {
        nextAnchorSphereIncrease = now;
        return;
    }
    // Counts from lastCreationDate, which the step has just set to the date of the new spheres. At
    // the maximum count GetCreationDate returns MaxValue, which puts the due time out of reach.
    nextAnchorSphereIncrease =
        GetUnixSeconds(GetCreationDate(_numberOfSpheres, _numberOfSpheres + 1, lastCreationDate));
}

// Grows the body at once by what fell due while it was not running, and tells whether it grew.
// Unlike UpdateGrow it places the objects at their final layout positions.
bool AmoebaMaker::CatchUpGrowth() {
    const engine::DateTime now = Now();
    int t = _numberOfSpheres;
    // The start stays at the present count while the target moves. From one sphere the targets 2,
    // 3 and 4 share one date, so t runs from 1 to 4 together. From four spheres on, a target two
    // steps ahead has no date, so the loop adds at most one.
    while (t < currentMaxNumberOfSpheres && GetCreationDate(_numberOfSpheres, t + 1, lastCreationDate) < now)
        ++t;
    if (t <= _numberOfSpheres) return false;
    increaseSpheresToImmediately = std::min(t, currentMaxNumberOfSpheres);
    // The growth step refuses a lone sphere that still has growths and merely starts to contract
    // them. There is no time to wait for that here, so they are removed at once beforehand.
    if (_numberOfSpheres == 1 && !amoebaSpheresInfo.empty())
        if (AmoebaSphere* only = amoebaSpheresInfo.front()->amoebaSphere.get())
            only->ImmediateDestroyGrowths();
    // Wants two anchors from the threshold on and one below it, less those present. The lower
    // bound of 0 keeps a body with more anchors as it is.
    const int anchors = std::max(
        0, (increaseSpheresToImmediately >= numberOfSpheresForTwoAnchors ? 2 : 1) - _numberOfAnchors);
    const bool grew =
        IncreaseNumberOfSpheresAndAnchors(increaseSpheresToImmediately - _numberOfSpheres, anchors, false);
    // The field holds the target during the call alone; -1 marks that no catch-up is running, and
    // it is restored whether or not the step succeeded.
    increaseSpheresToImmediately = -1;
    return grew;
}

// Records whose anchor object does not exist yet are left out of the mean. With no anchor at all
// the result is the zero vector, which also avoids dividing by 0.
engine::Vector3 AmoebaMaker::AverageAnchorLocalPosition() const {
    engine::Vector3 sum(0.0f);
    int count = 0;
    for (const auto& info : amoebaAnchorsInfo)
        if (AmoebaAnchor* anchor = info->amoebaAnchor.get()) {
            sum += anchor->transform().localPosition();
            ++count;
        }
    return count > 0 ? sum / float(count) : engine::Vector3(0.0f);
}

void AmoebaMaker::DropCoins(int count) {
    // The growth step may pass a negative count after its deduction, which counts as no coins.
    if (count <= 0) return;
    engine::Log::Info("Adding coins: " + std::to_string(count));
    TransientItemsLink* pool = transientItemsLink();
    if (!pool) return;
    for (int i = 0; i < count; ++i) pool->DropNewCoin();
}

// Carries out a whole growth step: refusals first, then rewards and behaviours, sphere records,
// anchor records, and last the objects and joints. It returns false before any reward or change of
// count, so a caller can repeat a refused step without paying out twice.
bool AmoebaMaker::IncreaseNumberOfSpheresAndAnchors(int by, int anchorsBy, bool positionDuringGameplay) {
    if (cannotGrow) return false;
    if (by > 0 && _numberOfSpheres == 1 && !amoebaSpheresInfo.empty()) {
        AmoebaSphere* only = amoebaSpheresInfo.front()->amoebaSphere.get();
        if (only && only->HasGrowths()) {
            // Stops fresh growths while the old ones contract. The flag on the object is
            // temporary: CreateAmoebaSphereObjects overwrites it from the record once a later
            // attempt goes through.
            only->cannotGrow = true;
            only->ContractAndDestroyGrowths();
            return false;
        }
    }
    BehaviorManager* behaviors = behaviorManager();
    // A behaviour that ends by itself is waited for; the others are ended below.
    if (behaviors && behaviors->HasActiveSelfEndedBehavior()) return false;

    SendCountEvent("AmoebaGrowthEvent", _numberOfSpheres + by);
    // The first jump pays 8 coins less. At 5 coins a sphere, going from 1 to 4 would give 5 * 3 -
    // 8 = 7.
    DropCoins(numberOfCoinsPerSphere * by - (_numberOfSpheres <= 3 ? 8 : 0));
    if (auto* playground = GetComponentInParent<AmoebaPlaygroundLink>(true))
        playground->ShowNotificationAbout(OnScreenNotifications::NotificationID::AmoebaGrowthSpurt, this, "");
    if (stateDynamics) stateDynamics->AddStateUnits(growAwardUnits, 1, 1);
    if (behaviors) {
        // The blank behaviour is started after the others have ended, so it holds the amoeba for
        // the given duration while the body changes.
        behaviors->EndActiveBehaviors();
        behaviors->StartBlankBehavior(false, blankBehaviorDurationWhenGrowing);
    }

    if (by > 0 && !amoebaSpheresInfo.empty()) {
        // Keeps the old count, because LayoutAmoebaSphereInfo rewrites _numberOfSpheres from the
        // list before the last uses of s0.
        const int s0 = _numberOfSpheres;
        engine::Vector3 c(0.0f), up(0, 1, 0), right(1, 0, 0);
        if (s0 == 1) {
            // Records where the lone sphere lies and which way it is turned, so the larger body
            // can unfold from that spot and not jump to the layout's origin.
            c = AverageAnchorLocalPosition();
            if (AmoebaSphere* only = amoebaSpheresInfo.front()->amoebaSphere.get()) {
                const engine::Transform& t = only->transform();
                // Takes the difference of two transformed points to get a direction without the
                // position, then divides by its length to remove the scale. A zero scale falls
                // back to the untransformed axis.
                auto axis = [&](engine::Vector3 local) {
                    const engine::Vector3 d = t.TransformPoint(local) - t.position();
                    const float l = glm::length(d);
                    return l > 0 ? d / l : local;
                };
                up = axis(engine::Vector3(0, 1, 0));
                right = axis(engine::Vector3(1, 0, 0));
            }
        }
        std::vector<engine::Vector3> positions;
        structure->CalculateSpherePositions(positions, s0 + by);
        const float m = s0 == 1 ? growthSphereScaleForOneSphere : 1.0f;
        // New records are gathered first and inserted after the loop, so each draw picks among the
        // old spheres. The stored iterators rely on a container that keeps them valid across
        // insertion, as std::list does.
        std::vector<AddAfterInfo> additions;
        const engine::DateTime now = Now();
        for (int i = 0; i < by; ++i) {
            const int count = int(amoebaSpheresInfo.size());
            auto node = amoebaSpheresInfo.begin();
            std::advance(node, engine::Random::Range(0, count));
            auto next = std::next(node);
            const bool isLast = next == amoebaSpheresInfo.end();
            // The body is a closed ring, so the neighbour after the last sphere is the first.
            if (isLast) next = amoebaSpheresInfo.begin();
            auto info = std::make_shared<AmoebaSphereInfo>();
            // Between orders 2 and 3 the new sphere gets 2.5. After a last sphere of order 5 it
            // gets 6 on the first pass, or 7 on the second.
            info->order = isLast ? (*node)->order + 1 + float(i) : ((*node)->order + (*next)->order) / 2;
            info->name = "AmoebaSphere" + engine::StringFormat("{0}", info->order);
            // _numberOfSpheres still holds the old count here, so spheres added to a lone one
            // receive the default appendage genes.
            RandomizeAmoebaSphereInfo(*info);
            info->creationDate = now;
            info->appendageCreationDate = GetAppendageCreationDate(info->creationDate, s0 + i + 1);
            engine::Vector3 a = (*node)->position, b = (*next)->position;
            // Live objects have drifted from their layout position, so their present place is
            // preferred and the record is the fallback.
            if (AmoebaSphere* sa = (*node)->amoebaSphere.get()) a = sa->transform().localPosition();
            if (AmoebaSphere* sb = (*next)->amoebaSphere.get()) b = sb->transform().localPosition();
            // The new sphere starts midway between its neighbours. The flag lets
            // CreateAmoebaSphereObjects place this record while it leaves unflagged ones where
            // they are in play.
            info->initialPositionDuringGameplay = (a + b) / 2.0f;
            info->useInitialPositionDuringGameplay = true;
            info->initialScaleMultiplierDuringGameplay = m;
            additions.emplace_back(node, info);
        }
        for (AddAfterInfo& addition : additions) {
            // Inserting behind a node leaves the front record in front, which keeps the head the
            // same sphere. Two additions to one gap end up in reverse order.
            amoebaSpheresInfo.insert(std::next(addition.afterNode), addition.info);
            UpdateLastCreationDate(addition.info->creationDate);
        }
        size_t k = 0;
        // Every record moves to its slot in the layout for the new count. The name is rebuilt
        // because LayoutAmoebaSphereInfo appends head and tail labels, which would otherwise pile
        // up with each step.
        for (auto& info : amoebaSpheresInfo) {
            if (k < positions.size()) info->position = positions[k];
            info->name = "AmoebaSphere" + engine::StringFormat("{0}", info->order);
            ++k;
        }
        LayoutAmoebaSphereInfo();
        if (s0 == 1) {
            const engine::Vector3 f = amoebaSpheresInfo.front()->position;
            // Chosen so that the front sphere lands exactly on c. With its layout position at (3,
            // 0) and a scale of 0.5, the centre lies 1.5 to the left, and the placing adds the 1.5
            // back.
            const engine::Vector3 centre = c - (right * f.x + up * f.y) * growFromOneSpherePositionScale;
            LayoutAroundCenterPoint(centre, growFromOneSpherePositionScale, right, up);
        }
    }

    if (anchorsBy > 0 && !amoebaAnchorsInfo.empty()) {
        // Raised before the records are laid out, since CreateAmoebaAnchorsInfo spaces the anchors
        // by this count.
        _numberOfAnchors += anchorsBy;
        std::shared_ptr<AmoebaAnchorInfo> last = amoebaAnchorsInfo.back();
        // Measured before the new anchors have objects. Old and new anchors all start from this
        // one point.
        const engine::Vector3 a = AverageAnchorLocalPosition();
        if (AmoebaAnchor* lastAnchor = last->amoebaAnchor.get()) {
            const engine::Quaternion rotation = lastAnchor->transform().rotation();
            for (auto& info : amoebaAnchorsInfo)
                if (AmoebaAnchor* anchor = info->amoebaAnchor.get())
                    anchor->transform().setRotation(rotation);
        }
        for (int i = 0; i < anchorsBy; ++i) {
            auto info = std::make_shared<AmoebaAnchorInfo>();
            info->name = "Anchor" + std::to_string(amoebaAnchorsInfo.size());
            info->scaleFixedJointPositions = positionDuringGameplay;
            info->creationDate = Now();
            amoebaAnchorsInfo.push_back(info);
        }
        // The joint that reaches the first new anchor belongs to the anchor that was last until
        // now, so that record needs the flag as well.
        last->scaleFixedJointPositions = positionDuringGameplay;
        CreateAmoebaAnchorsInfo();
        for (auto& info : amoebaAnchorsInfo) {
            info->useInitialPositionDuringGameplay = true;
            info->initialPositionDuringGameplay = a;
            if (AmoebaAnchor* anchor = info->amoebaAnchor.get()) anchor->transform().setLocalPosition(a);
        }
    }

    // The order matters: records before the objects that read them, and objects before the joints,
    // which need the bodies at both ends. The anchor records come before the springs, which look
    // for the nearest anchor.
    CreateAmoebaSphereDistanceJointsInfo();
    CreateAmoebaAnchorsInfo();
    CreateAmoebaAnchorFixedJointsInfo();
    CreateAmoebaEyesInfo();
    CreateAnchorToSphereSpringJointsInfo();
    CreateAmoebaSphereObjects(positionDuringGameplay);
    CreateAmoebaSphereDistanceJoints();
    CreateAmoebaAnchorObjects(positionDuringGameplay);
    CreateAmoebaAnchorFixedJoints();
    CreateAmoebaEyeObjects();
    CreateAnchorToSphereSpringJoints();

    // Speed from before the step would otherwise carry over into bodies that have been moved and
    // joined anew.
    for (auto& info : amoebaAnchorsInfo)
        if (AmoebaAnchor* anchor = info->amoebaAnchor.get()) anchor->ClearVelocities();
    for (auto& info : amoebaSpheresInfo)
        if (AmoebaSphere* sphere = info->amoebaSphere.get()) sphere->ClearVelocities();
    if (!doNotSerialize) SaveSphereState(UploadPriority::High);
    return true;
}
