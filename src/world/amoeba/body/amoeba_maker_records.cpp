// The amoeba's saved records as the maker writes and reads them: the body state, the whole
// amoeba and the explored items.

#include "base/records/single_owned_item_instance.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/body_links.h"
#include "world/amoeba/life/amoeba_family.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_skills.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/scene/amoeba_exposure.h"

namespace {

// Moves the amoeba's saved state between its live components and the records that AmoebaFile
// stores. Loading trims the saved body to what the maker accepts and takes the sphere and anchor
// counts from it. Saving goes the other way: a fresh body state is built from the live spheres and
// anchors, bundled with pointers to the other parts' values and handed to AmoebaFile. The explored
// items live in explorationInfo, and a change to them is saved at once at low priority. The
// doNotSerialize flag stops each save here, but not the changes in memory.
Float4 ToFloat4(const engine::Quaternion& q) {
    // The record keeps w last, while the quaternion's constructor takes it first: the identity,
    // built as {1, 0, 0, 0}, is stored as (0, 0, 0, 1).
    return Float4(q.x, q.y, q.z, q.w);
}

}  // namespace

void AmoebaMaker::LoadAmoebaSphereState() {
    matchAmoebaSphereState = AmoebaFile::LoadAmoebaSphereState(guid);
    if (!matchAmoebaSphereState) return;
    auto& state = *matchAmoebaSphereState;
    // Every saved amoeba has at least one sphere and one anchor: a record without them is as
    // good as missing.
    if (state.amoebaSphereStates.empty() || state.amoebaAnchorStates.empty()) {
        engine::Log::Error("The saved body of amoeba " + guid.ToString() +
                           " has no sphere or no anchor; it is rebuilt as one sphere with one anchor");
        // After the reset the maker holds no saved body, and both counts keep the values they had
        // before the call.
        matchAmoebaSphereState.reset();
        return;
    }
    if (state.amoebaSphereStates.size() > size_t(absoluteMaxNumberOfSpheres)) {
        engine::Log::Error("The saved body of amoeba " + guid.ToString() + " has " +
                           std::to_string(state.amoebaSphereStates.size()) + " spheres; the first " +
                           std::to_string(absoluteMaxNumberOfSpheres) + " are kept");
        // Cuts from the end, so the spheres saved first survive; the anchors are not trimmed along
        // with them.
        state.amoebaSphereStates.resize(size_t(absoluteMaxNumberOfSpheres));
    }
    // Must follow the check for empty lists: resize(1) can then only shorten a list, never invent
    // a default sphere or anchor.
    if (forceAsTadpole) {
        state.amoebaSphereStates.resize(1);
        state.amoebaAnchorStates.resize(1);
    }
    // Taken after all trimming, so the counts match the entries that are left.
    _numberOfSpheres = int(state.amoebaSphereStates.size());
    _numberOfAnchors = int(state.amoebaAnchorStates.size());
}

CombinedAmoebaSphereState AmoebaMaker::BuildSphereState() const {
    CombinedAmoebaSphereState state;
    for (AmoebaSphere* sphere : GetAmoebaSpheres()) {
        AmoebaFile::AmoebaSphereState entry;
        const engine::Transform& t = sphere->transform();
        // Places are stored relative to the transform's parent, so moving that parent does not
        // change the record.
        entry.position = t.localPosition();
        entry.rotation = ToFloat4(t.localRotation());
        entry.scale = t.localScale();
        entry.naturalTargetScale = sphere->naturalTargetScale();
        entry.growthDistRadiusFrac = sphere->growthDistRadiusFrac;
        entry.growthScale = sphere->growthScale;
        entry.maxGrowthDepth = sphere->maxGrowthDepth;
        entry.grower = sphere->grower;
        entry.cannotGrow = sphere->cannotGrow;
        entry.appendageCreationDate = sphere->appendageCreationDate;
        entry.isHead = sphere->isHead();
        entry.isTail = sphere->isTail();
        entry.creationDate = sphere->creationDate;
        state.amoebaSphereStates.push_back(entry);
    }
    for (AmoebaAnchor* anchor : GetAmoebaAnchors()) {
        AmoebaFile::AmoebaAnchorState entry;
        const engine::Transform& t = anchor->transform();
        entry.position = t.localPosition();
        entry.rotation = ToFloat4(t.localRotation());
        entry.scale = t.localScale();
        entry.creationDate = anchor->creationDate;
        state.amoebaAnchorStates.push_back(entry);
    }
    return state;
}

// Collects pointers into the live components rather than copies, so the result is valid only while
// those components and the given body exist. A missing component leaves its pointer as the
// record's default.
AmoebaFile::AmoebaRecords AmoebaMaker::Records(const CombinedAmoebaSphereState* body) const {
    AmoebaFile::AmoebaRecords records;
    records.guid = guid;
    records.doNotSerialize = doNotSerialize;
    records.doNotUpdateServer = doNotUpdateServer;
    if (genetics) records.genetics = &genetics->geneticsRawValues;
    if (traits) records.traits = &traits->traitsRawValues;
    if (structure) records.structure = &structure->structureRawValues;
    if (family) records.family = &family->familyRawValues;
    records.explorationInfo = explorationInfo.get();
    records.body = body;
    if (amoebaSkills) records.skills = &amoebaSkills->amoebaSkillsInfo;
    if (stateDynamics) records.states = &stateDynamics->amoebaStateValues;
    return records;
}

void AmoebaMaker::SaveSphereState(UploadPriority uploadPriority) {
    if (doNotSerialize) return;
    // A named local, because the records only point to it: it has to outlive the save call.
    const CombinedAmoebaSphereState body = BuildSphereState();
    AmoebaFile::SaveAmoebaSphereState(Records(&body), uploadPriority);
}

void AmoebaMaker::SaveAmoeba(bool fullSave, UploadPriority uploadPriority) {
    if (doNotSerialize) return;
    const CombinedAmoebaSphereState body = BuildSphereState();
    AmoebaFile::AmoebaRecords records = Records(&body);
    if (amoebaSnapshots) records.snapshots = amoebaSnapshots->Data();
    if (AmoebaExposure* exposure = amoebaExposure()) {
        records.activeExposure = &exposure->activeExposureData;
        records.inactiveExposure = &exposure->inactiveExposureData;
    }
    AmoebaFile::SaveAmoeba(records, fullSave, uploadPriority);
}

void AmoebaMaker::SaveExplorationInfo(UploadPriority uploadPriority) {
    if (doNotSerialize) return;
    // Passes no body, which spares walking the spheres and anchors for a change that touches only
    // the explored items.
    AmoebaFile::SaveAmoebaExplorationInfo(Records(nullptr), uploadPriority);
}

void AmoebaMaker::AddExploredItem(const SingleOwnedItemInstance* ownedInstance) {
    if (!ownedInstance || !explorationInfo) return;
    auto& explored = explorationInfo->exploredItems;
    // Keeps each guid at most once and avoids a save when nothing is new.
    if (std::find(explored.begin(), explored.end(), ownedInstance->guid) != explored.end()) return;
    explored.push_back(ownedInstance->guid);
    SaveExplorationInfo(UploadPriority::Low);
}

bool AmoebaMaker::HasExploredItem(const SingleOwnedItemInstance* ownedInstance) const {
    if (!ownedInstance || !explorationInfo) return false;
    const auto& explored = explorationInfo->exploredItems;
    return std::find(explored.begin(), explored.end(), ownedInstance->guid) != explored.end();
}

void AmoebaMaker::RemoveNonExistantExploredPlaygroundItems() {
    EnclosureLink* own = enclosureLink();
    // Without an enclosure the list stays as it is; an enclosure with no placed items empties it.
    if (!own || !explorationInfo) return;
    const std::vector<engine::Guid> placed = own->GetPlaygroundItemGUIDs();
    auto& explored = explorationInfo->exploredItems;
    const size_t before = explored.size();
    // The index advances only past a kept item, since erasing shifts the rest down. With A, B, C
    // where only A is placed, B goes at index 1, C moves to 1 and is tested next.
    for (size_t i = 0; i < explored.size();) {
        if (std::find(placed.begin(), placed.end(), explored[i]) == placed.end())
            explored.erase(explored.begin() + long(i));
        else
            ++i;
    }
    if (explored.size() != before) SaveExplorationInfo(UploadPriority::Low);
}

// The kind of change and the item are ignored: the whole list is compared again each time.
void AmoebaMaker::EnclosureChanged(EnclosureChangeListener::ChangeType, PlaygroundItem*) {
    RemoveNonExistantExploredPlaygroundItems();
}
