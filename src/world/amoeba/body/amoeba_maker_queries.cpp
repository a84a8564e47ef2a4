// The read side of the amoeba maker: sizes, real-world texts, names, age and gender, bounds and
// centres, overlaps and distances, parents and children.

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/shell/constants/global_strings.h"
#include "engine/core/number_format.h"
#include "engine/physics/physics2d.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_family.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/scene/amoeba_master.h"

namespace {

// Rounds to a whole number before formatting, so the text has thousands separators and no
// decimals. With the unit "g", 1234.6 becomes "1,235 g", or "1,235" when includeUnits is false;
// the space belongs to the unit part and disappears with it.
std::string RoundedText(float value, const char* unit, bool includeUnits) {
    const auto rounded = int64_t(std::nearbyint(double(value)));  // halves to even
    const std::string units =
        includeUnits ? engine::StringFormat(" {0}", std::string_view(unit)) : std::string();
    return engine::StringFormat("{0:#,##0}{1}", rounded, std::string_view(units));
}

}  // namespace

// Looks the component up on every call and adds one if the object has none, so callers here use
// the result without a null check. A plain query such as HasBounds can therefore change the game
// object.
AmoebaMeshWrapper* AmoebaMaker::meshWrapper() {
    AmoebaMeshWrapper* own = GetComponent<AmoebaMeshWrapper>();
    if (!own) own = &gameObject().AddComponent<AmoebaMeshWrapper>();
    _meshWrapper = own;
    return own;
}

void AmoebaMaker::setMeshWrapper(AmoebaMeshWrapper* wrapper) {
    _meshWrapper = wrapper;
}

// The flag is stored even when there is no stateDynamics; in that case no states are touched by
// this call.
void AmoebaMaker::setFreezeStates(bool freeze) {
    _freezeStates = freeze;
    if (!stateDynamics) return;
    if (freeze)
        stateDynamics->FreezeAllStates();
    else
        stateDynamics->UnfreezeAllStates();
}

// Treats the body as a rectangle with a half circle at each end: the shorter side is the circle
// diameter and the rest of the longer side is the straight part. For 2 by 5 this gives 2 * 3 + pi
// * 4 / 4, about 9.14. The order of the arguments does not matter, and equal sides give a plain
// circle.
float AmoebaMaker::AreaFromWidthAndLength(float width, float length) {
    const float m = std::min(width, length), big = std::max(width, length);
    return m * (big - m) + pi * m * m / 4;
}

// The stored area is derived from width and length, so both setters recompute it. Writing
// _amoebaWidth directly would leave _amoebaArea stale.
void AmoebaMaker::setAmoebaWidth(float width) {
    _amoebaWidth = width;
    _amoebaArea = AreaFromWidthAndLength(_amoebaWidth, _amoebaLength);
}

void AmoebaMaker::setAmoebaLength(float length) {
    _amoebaLength = length;
    _amoebaArea = AreaFromWidthAndLength(_amoebaWidth, _amoebaLength);
}

// Asks for the component directly instead of through meshWrapper(), so checking readiness never
// adds a wrapper; a missing one simply means not ready.
bool AmoebaMaker::ReadyToDisplay() {
    AmoebaMeshWrapper* wrapper = GetComponent<AmoebaMeshWrapper>();
    return wrapper && wrapper->HasMesh();
}

bool AmoebaMaker::HasBounds() {
    return meshWrapper()->HasMesh();
}

bool AmoebaMaker::HasChildren() const {
    return family && !family->familyRawValues.childGUIDs.empty();
}

// Averages the world positions of the anchors that still resolve. Empty references are left out of
// both sum and count, so they don't pull the result towards the origin. With no anchors the result
// is the zero vector, which a caller can't tell from a real centre at the origin.
engine::Vector3 AmoebaMaker::AnchorCenter() const {
    engine::Vector3 sum(0.0f);
    int count = 0;
    for (const auto& ref : anchorSpheres)
        if (AmoebaAnchor* anchor = ref.get()) {
            sum += anchor->transform().position();
            ++count;
        }
    return count > 0 ? sum / float(count) : engine::Vector3(0.0f);
}

// Falls back to 1, the neutral factor, so sizes multiplied by it stay unchanged when there is no
// stateDynamics.
float AmoebaMaker::StateAdjustSphereScale() const {
    return stateDynamics ? stateDynamics->stateAdjustSphereScale : 1.0f;
}

// ---- Real-world texts

std::string AmoebaMaker::GetRealWorldMassString(float mass, bool includeUnits) {
    return RoundedText(mass, realWorldMassUnits, includeUnits);
}

std::string AmoebaMaker::GetRealWorldDistanceString(float distance, bool includeUnits) {
    return RoundedText(distance, realWorldDistanceUnits, includeUnits);
}

// Converts from game units first and then formats. GetRealWorldMassString expects a value that is
// already in real-world units, so choosing the wrong one of the two skips or repeats the
// conversion.
std::string AmoebaMaker::GameToRealWorldMassString(float mass, bool includeUnits) {
    return GetRealWorldMassString(GameToRealWorldMass(mass), includeUnits);
}

std::string AmoebaMaker::GameToRealWorldDistanceString(float distance, bool includeUnits) {
    return GetRealWorldDistanceString(GameToRealWorldDistance(distance), includeUnits);
}

// Without stateDynamics this yields 0, so the text built from it reads as a zero mass and not as
// an empty string.
float AmoebaMaker::GetRealWorldMass() const {
    return stateDynamics ? stateDynamics->realWorldMass() : 0.0f;
}

float AmoebaMaker::GetRealWorldLength() const {
    return stateDynamics ? stateDynamics->realWorldLength() : 0.0f;
}

std::string AmoebaMaker::GetAmoebaRealWorldMassString(bool includeUnits) const {
    return GetRealWorldMassString(GetRealWorldMass(), includeUnits);
}

std::string AmoebaMaker::GetRealWorldLengthString(bool includeUnits) const {
    return GetRealWorldDistanceString(GetRealWorldLength(), includeUnits);
}

// Works from the state values loaded for the GUID, so no live maker is needed. Unlike the member
// version, it returns an empty string when there is nothing to load.
std::string AmoebaMaker::GetAmoebaRealWorldMassString(const engine::Guid& amoebaGUID, bool includeUnits) {
    auto states = AmoebaFile::LoadAmoebaStateValues(amoebaGUID);
    return states ? GetRealWorldMassString(states->realWorldMass, includeUnits) : std::string();
}

std::string AmoebaMaker::GetRealWorldLengthString(const engine::Guid& amoebaGUID, bool includeUnits) {
    auto states = AmoebaFile::LoadAmoebaStateValues(amoebaGUID);
    return states ? GetRealWorldDistanceString(states->realWorldLength, includeUnits) : std::string();
}

// ---- Gender, names, age

Gender AmoebaMaker::GetGender() const {
    // Requires genetics to be set, as does GetGenderString.
    return genetics->GetGender();
}

std::string AmoebaMaker::GetGenderString(bool capitalized) const {
    return genetics->GetGenderString(capitalized);
}

std::string AmoebaMaker::GetGenderString(const engine::Guid& amoebaGUID, bool capitalized) {
    auto values = AmoebaFile::LoadAmoebaGenetics(amoebaGUID);
    return values ? AmoebaGenetics::GetGenderString(*values, capitalized) : std::string();
}

// Uses "Amoeba" both when no traits load and when the loaded name is empty, so the result is never
// blank before the possessive step.
std::string AmoebaMaker::GetNameOfAmoeba(const engine::Guid& amoebaGUID, bool possessive) {
    auto traitsValues = AmoebaFile::LoadAmoebaTraits(amoebaGUID);
    std::string name =
        traitsValues && !traitsValues->name.empty() ? traitsValues->name : std::string("Amoeba");
    return possessive ? GlobalStrings::MakePossessive(name) : name;
}

std::vector<engine::Guid> AmoebaMaker::ListOfAmoebasWithTraits(const std::vector<engine::Guid>& guids) {
    std::vector<engine::Guid> withTraits;
    for (const engine::Guid& id : guids)
        if (AmoebaFile::LoadAmoebaTraits(id)) withTraits.push_back(id);
    return withTraits;
}

std::string AmoebaMaker::GetNamesOfAmoebas(const std::vector<engine::Guid>* guids, int& namesInList,
                                           bool possessive) {
    // Set before the null check so that the caller gets a valid count on the early return too.
    namesInList = 0;
    if (!guids) return {};
    std::vector<std::string> names;
    // GUIDs without traits are dropped first, so the "Amoeba" fallback can appear here only for
    // traits with an empty name. Order and duplicates are kept. The names are fetched without the
    // possessive because it is applied once, to the joined text.
    for (const engine::Guid& id : ListOfAmoebasWithTraits(*guids))
        names.push_back(GetNameOfAmoeba(id, false));
    namesInList = int(names.size());
    return ConcatenatedNames(names, possessive);
}

// Reads names from live makers and skips unnamed ones, whereas the GUID version counts them under
// the fallback name. namesInList matches the names actually joined, not the size of the input.
std::string AmoebaMaker::GetNamesOfAmoebas(const std::vector<AmoebaMaker*>& amoebas, int& namesInList) {
    std::vector<std::string> names;
    for (AmoebaMaker* amoeba : amoebas)
        if (amoeba && amoeba->traits && !amoeba->traits->traitsRawValues.name.empty())
            names.push_back(amoeba->traits->traitsRawValues.name);
    namesInList = int(names.size());
    return ConcatenatedNames(names, false);
}

std::string AmoebaMaker::ConcatenatedNames(const std::vector<std::string>& names, bool possessive) {
    std::string text;
    const size_t n = names.size();
    for (size_t i = 0; i < n; ++i) {
        // The last name is joined with " & " and the ones between with ", ". Three names A, B, C
        // give "A, B & C", two give "A & B", and a single name gets no separator because i is 0.
        if (i > 0 && i == n - 1)
            text += " & ";
        else if (!text.empty() && i != n - 1)
            text += ", ";
        text += names[i];
    }
    return possessive ? GlobalStrings::MakePossessive(text) : text;
}

std::string AmoebaMaker::GetAgeString() const {
    return traits->GetAgeString();
}

std::string AmoebaMaker::GetAgeString(const engine::Guid& amoebaGUID, std::optional<engine::DateTime> onDate,
                                      bool useBirthString) {
    auto values = AmoebaFile::LoadAmoebaTraits(amoebaGUID);
    return values ? AmoebaTraits::GetAgeString(*values, onDate, useBirthString) : std::string();
}

// MinValue stands for an unknown birth date, so check for it before doing arithmetic with the
// result.
engine::DateTime AmoebaMaker::GetDateOfBirth(const engine::Guid& amoebaGUID) {
    auto values = AmoebaFile::LoadAmoebaTraits(amoebaGUID);
    return values ? values->dateOfBirth : engine::DateTime::MinValue();
}

AmoebaMaker::InfoLines AmoebaMaker::InfoStrings() {
    // The lambda holds a raw this pointer, so the maker must still exist whenever the lambda runs.
    // The texts are built from the maker's state at that moment.
    return InfoLines([this] {
        return std::vector<std::string>{
            "Age: " + GetAgeString(), "Weight: " + GetAmoebaRealWorldMassString(true),
            "Length: " + GetRealWorldLengthString(true), "Gender: " + GetGenderString(true)};
    });
}

AmoebaMaker::InfoLines AmoebaMaker::InfoStrings(const GeneticsValues& geneticsValues,
                                                const TraitsValues& traitsValues,
                                                const AmoebaStateValues& states) {
    // Captures copies of all three value sets, so the lambda stays valid after the caller's
    // arguments are gone and shows the values as they were passed.
    return InfoLines([geneticsValues, traitsValues, states] {
        return std::vector<std::string>{
            "Age: " + AmoebaTraits::GetAgeString(traitsValues, std::nullopt, false),
            "Weight: " + AmoebaStateDynamics::GetAmoebaRealWorldMassString(states, true),
            "Length: " + AmoebaStateDynamics::GetRealWorldLengthString(states, true),
            "Gender: " + AmoebaGenetics::GetGenderString(geneticsValues, true)};
    });
}

// ---- Bounds, centres and placement

engine::Bounds AmoebaMaker::GetAmoebaBounds() {
    return meshWrapper()->GetShapeBounds(false);
}

engine::Bounds AmoebaMaker::GetAmoebaAndClothesBounds() {
    engine::Bounds bounds = GetAmoebaBounds();
    for (ClothesAccessory* item : ClothesAccessoryItems())
        if (item->HasBounds()) {
            // Adding the two opposite corners is enough to make the box enclose the whole item.
            // Items without bounds are skipped and leave the body box as it is.
            const engine::Bounds b = item->Bounds();
            bounds.Encapsulate(b.min());
            bounds.Encapsulate(b.max());
        }
    return bounds;
}

// Each sphere counts equally, whatever its size, so the average can differ from the centre of the
// mesh bounds. With no live spheres it is the zero vector.
engine::Vector3 AmoebaMaker::GetSphereAveragePosition() const {
    engine::Vector3 sum(0.0f);
    int count = 0;
    for (const auto& ref : bodySpheres)
        if (AmoebaSphere* sphere = ref.get()) {
            sum += sphere->transform().position();
            ++count;
        }
    return count > 0 ? sum / float(count) : engine::Vector3(0.0f);
}

engine::Vector3 AmoebaMaker::GetAmoebaWorldCenterPosition(bool usingSphereCenter) {
    if (usingSphereCenter) return GetSphereAveragePosition();
    const engine::Vector3 c = GetAmoebaBounds().center;
    // Takes x and y from the bounds but z from the transform, so the point stays at the maker's
    // own depth. The sphere path above returns the averaged z instead.
    return {c.x, c.y, transform().position().z};
}

engine::Vector3 AmoebaMaker::GetAnchorWorldCenter() const {
    return AnchorCenter();
}

void AmoebaMaker::CenterAmoebaAtWorldPosition(const engine::Vector3& center, bool updateZPosition,
                                              bool usingSphereCenter) {
    const engine::Vector3 current = usingSphereCenter ? GetSphereAveragePosition() : GetAmoebaBounds().center;
    const engine::Vector3 root = transform().position();
    // Moves the root so that the measured centre, not the root itself, lands on the target. With
    // the root at (1, 0), the current centre at (3, 1) and a target of (10, 5), the offset is (2,
    // 1) and the root goes to (8, 4).
    engine::Vector3 placed = center - (current - root);
    // Keeps the old depth unless the caller asks for a new one.
    if (!updateZPosition) placed.z = root.z;
    transform().setPosition(placed);
    // Hands the new position to the physics side at once, so collider queries made right after the
    // move don't work with the old place.
    engine::Physics2D::SyncTransforms();
}

void AmoebaMaker::ScaleAmoebaAndRetainPosition(const engine::Vector3& localScale) {
    // The centre must be read before the scale changes. Scaling works around the root, so an
    // off-centre body would shift: with the root at x 0 and the centre at x 2, doubling the scale
    // puts the centre at 4, and recentring then moves the root to -2.
    const engine::Vector3 centre = GetAmoebaWorldCenterPosition(false);
    transform().setLocalScale(localScale);
    CenterAmoebaAtWorldPosition(centre, false, false);
}

// Drops entries whose sphere no longer resolves, so the result can be shorter than
// amoebaSpheresInfo and its indexes need not match.
std::vector<AmoebaSphere*> AmoebaMaker::GetAmoebaSpheres() const {
    std::vector<AmoebaSphere*> spheres;
    for (const auto& info : amoebaSpheresInfo)
        if (AmoebaSphere* sphere = info->amoebaSphere.get()) spheres.push_back(sphere);
    return spheres;
}

std::vector<AmoebaAnchor*> AmoebaMaker::GetAmoebaAnchors() const {
    std::vector<AmoebaAnchor*> anchors;
    for (const auto& info : amoebaAnchorsInfo)
        if (AmoebaAnchor* anchor = info->amoebaAnchor.get()) anchors.push_back(anchor);
    return anchors;
}

void AmoebaMaker::StraightenSideGrowths() {
    for (AmoebaSphere* sphere : GetAmoebaSpheres()) sphere->StraightenSideGrowths(true);
}

// ---- Tests and distances

bool AmoebaMaker::HasAmoebaOverlap(const engine::Collider2D& collider) {
    // The controller supplies the layers to test against; without one the answer is false,
    // whatever the collider touches.
    AmoebaController* controller = amoebaController();
    if (!controller) return false;
    // Both the filter and the result list are members reused between calls, so each test replaces
    // the previous mask and writes its hits to the shared list.
    contactFilter.SetLayerMask(unsigned(controller->AllLayers()));
    return collider.OverlapCollider(contactFilter, overlapAmoebaResults) > 0;
}

// Tests against the main body collider, and a point counts as outside when there is no such
// collider.
bool AmoebaMaker::PointInsideAmoeba(engine::Vector2 point) {
    engine::Collider2D* mainBody = meshWrapper()->MainBodyCollider();
    return mainBody && mainBody->OverlapPoint(point);
}

// Measured in the x-y plane from the centre of the bounds to the object's position; depth is
// ignored. Comparing squared distances avoids the square root that DistToObject takes.
float AmoebaMaker::DistSqrToObject(const engine::GameObject& obj) {
    const engine::Vector2 d =
        engine::Vector2(GetAmoebaWorldCenterPosition(false)) - engine::Vector2(obj.transform().position());
    return glm::dot(d, d);
}

float AmoebaMaker::DistToObject(const engine::GameObject& obj) {
    return std::sqrt(DistSqrToObject(obj));
}

// Distances run to sphere centres, not to their edges, so a point inside a sphere still gives a
// value above zero unless it is exactly at the centre. With no live spheres the result is
// infinity, which keeps such an amoeba from winning a nearest search.
float AmoebaMaker::ClosestDistanceSqr(engine::Vector2 pos) const {
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ref : bodySpheres)
        if (AmoebaSphere* sphere = ref.get()) {
            const engine::Vector2 d = engine::Vector2(sphere->transform().position()) - pos;
            best = std::min(best, glm::dot(d, d));
        }
    return best;
}

// Signed angle in degrees from direction to the body axis, in the x-y plane and positive
// counterclockwise, between -180 and 180. For direction (1, 0) and an axis of (0, 1), cross is 1
// and dot is 0, giving 90.
float AmoebaMaker::BodyAxisAngle(const engine::Vector3& direction) {
    engine::Vector3 axis(0.0f);
    AmoebaController* controller = amoebaController();
    AmoebaSphere* headSphere = controller ? controller->head.get() : nullptr;
    AmoebaSphere* tailSphere = controller ? controller->tail.get() : nullptr;
    // A tail-to-head axis needs two separate ends. With fewer than two spheres, or an end missing,
    // the head's forward direction is used, and without a controller the x axis.
    if (bodySpheres.size() < 2 || !headSphere || !tailSphere)
        axis = controller ? controller->HeadUnitForward() : engine::Vector3(1, 0, 0);
    else
        axis = headSphere->transform().position() - tailSphere->transform().position();
    const float cross = direction.x * axis.y - direction.y * axis.x;
    const float dot = direction.x * axis.x + direction.y * axis.y;
    // Neither vector has to be normalized, since atan2 depends only on the ratio and signs of its
    // arguments.
    return std::atan2(cross, dot) * 180.0f / pi;
}

// ---- Family

void AmoebaMaker::GetParents(std::vector<AmoebaMaker*>& parents) {
    // Clears the caller's list before any early return, so old entries never survive a call that
    // finds nothing.
    parents.clear();
    if (!family || family->familyRawValues.parentGUIDs.empty()) return;
    // Looks through the controllers the master currently lists, so a parent known by GUID but not
    // listed there is left out. The result may be shorter than parentGUIDs. Entries that are null
    // or hold no AmoebaMaker are passed over.
    if (AmoebaMaster* master = amoebaMaster())
        for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers)
            if (auto* candidate = info ? dynamic_cast<AmoebaMaker*>(info->amoebaMaker) : nullptr)
                if (family->IsAmoebaParent(*candidate)) parents.push_back(candidate);
}

// Same search as GetParents, matched with IsAmoebaChild. HasChildren can be true while this list
// is empty, because it checks the stored GUIDs and not the listed makers.
void AmoebaMaker::GetChildren(std::vector<AmoebaMaker*>& children) {
    children.clear();
    if (!family || family->familyRawValues.childGUIDs.empty()) return;
    if (AmoebaMaster* master = amoebaMaster())
        for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers)
            if (auto* candidate = info ? dynamic_cast<AmoebaMaker*>(info->amoebaMaker) : nullptr)
                if (family->IsAmoebaChild(*candidate)) children.push_back(candidate);
}

float AmoebaMaker::MassAdjustFromFullness(float hunger, float pudginess) const {
    // Passes at least one sphere, so a count of 0 before the body is built is treated as 1.
    return AmoebaAnchor::GetRealWorldMassAdjustFromFullness(std::max(_numberOfSpheres, 1), hunger, pudginess);
}
