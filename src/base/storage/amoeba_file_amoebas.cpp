// The amoeba's records, its group's, the account-valid mark and the playground items' states.

#include "base/storage/amoeba_file.h"

using engine::Guid;

// doNotUpdateServer turns any requested priority into Never, so High becomes Never.
// SaveAmoebaRecord and SaveAmoebaTraits spell out the same rule themselves, so a change here has
// to be made there too.
UploadPriority AmoebaFile::AmoebaPriority(const AmoebaRecords& amoeba, UploadPriority priority) {
    return amoeba.doNotUpdateServer ? UploadPriority::Never : priority;
}

// Runs the single-record saves one after another and drops their results, so one that fails or has
// a null record does not stop the rest, and the caller does not learn of it.
void AmoebaFile::SaveAmoeba(const AmoebaRecords& amoeba, bool fullSave, UploadPriority priority) {
    if (amoeba.doNotSerialize) return;
    // Genetics, traits, structure and family are written just on a full save; a partial save
    // leaves their files as they are on disk.
    if (fullSave) {
        SaveAmoebaGenetics(amoeba, priority);
        SaveAmoebaTraits(amoeba, priority);
        SaveAmoebaStructure(amoeba, priority);
        SaveAmoebaFamily(amoeba, priority);
    }
    SaveAmoebaExplorationInfo(amoeba, priority);
    SaveAmoebaSphereState(amoeba, priority);
    SaveAmoebaSkills(amoeba, priority);
    SaveAmoebaStateValues(amoeba, priority);
    SaveAmoebaSnapshotsData(amoeba, priority);
    SaveAmoebaActiveExposure(amoeba, priority);
    SaveAmoebaInactiveExposure(amoeba, priority);
}

namespace {

// Common path of the single-record saves. False can mean that the amoeba is marked doNotSerialize,
// that the record pointer is null, or that SaveObjectToDisk returned false. doNotUpdateServer does
// not stop the local write, it lowers the priority to Never.
template <class T>
bool SaveAmoebaRecord(const AmoebaFile::AmoebaRecords& amoeba, const T* record, std::string_view file,
                      UploadPriority priority) {
    if (amoeba.doNotSerialize || !record) return false;
    return AmoebaFile::SaveObjectToDisk(*record, AmoebaFile::amoebasDirectory, amoeba.guid, file,
                                        amoeba.doNotUpdateServer ? UploadPriority::Never : priority);
}

}  // namespace

bool AmoebaFile::SaveAmoebaGenetics(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.genetics, geneticsFile, p);
}

// Does not go through SaveAmoebaRecord, because the caller can override each of the two marks
// here. A null traits pointer still gives false, whatever the overrides say.
bool AmoebaFile::SaveAmoebaTraits(const AmoebaRecords& a, UploadPriority p, bool ignoreDoNotSerialize,
                                  bool ignoreDoNotUpdateServer) {
    if ((a.doNotSerialize && !ignoreDoNotSerialize) || !a.traits) return false;
    // With doNotUpdateServer set and p High this gives Never; with ignoreDoNotUpdateServer also
    // true the condition is false and High stays.
    UploadPriority priority = a.doNotUpdateServer && !ignoreDoNotUpdateServer ? UploadPriority::Never : p;
    return SaveObjectToDisk(*a.traits, amoebasDirectory, a.guid, traitsFile, priority);
}

bool AmoebaFile::SaveAmoebaStructure(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.structure, structureFile, p);
}
bool AmoebaFile::SaveAmoebaFamily(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.family, familyFile, p);
}
bool AmoebaFile::SaveAmoebaExplorationInfo(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.explorationInfo, explorationFile, p);
}
bool AmoebaFile::SaveAmoebaSphereState(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.body, sphereStateFile, p);
}
bool AmoebaFile::SaveAmoebaSkills(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.skills, skillsFile, p);
}
bool AmoebaFile::SaveAmoebaStateValues(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.states, statesFile, p);
}
bool AmoebaFile::SaveAmoebaSnapshotsData(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.snapshots, snapshotsFile, p);
}
// For snapshots held apart from an AmoebaRecords: the folder comes from the data's own amoebaGUID,
// so an empty one is refused. No marks are looked at, and the priority is passed on as given.
bool AmoebaFile::SaveAmoebaSnapshotsData(const SnapshotsData& data, UploadPriority priority) {
    if (data.amoebaGUID.IsEmpty()) return false;
    return SaveObjectToDisk(data, amoebasDirectory, data.amoebaGUID, snapshotsFile, priority);
}
bool AmoebaFile::SaveAmoebaActiveExposure(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.activeExposure, activeExposureFile, p);
}
bool AmoebaFile::SaveAmoebaInactiveExposure(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.inactiveExposure, inactiveExposureFile, p);
}

std::optional<GeneticsValues> AmoebaFile::LoadAmoebaGenetics(const Guid& amoeba) {
    auto genetics = LoadObjectFromDisk<GeneticsValues>(amoebasDirectory, amoeba, geneticsFile);
    // Sanitize gets the guid the file was asked for and runs before the values leave this
    // function; an absent record skips it.
    if (genetics) genetics->Sanitize(amoeba);
    return genetics;
}
std::optional<TraitsValues> AmoebaFile::LoadAmoebaTraits(const Guid& amoeba) {
    return LoadObjectFromDisk<TraitsValues>(amoebasDirectory, amoeba, traitsFile);
}
std::optional<StructureValues> AmoebaFile::LoadAmoebaStructure(const Guid& amoeba) {
    return LoadObjectFromDisk<StructureValues>(amoebasDirectory, amoeba, structureFile);
}
std::optional<FamilyValues> AmoebaFile::LoadAmoebaFamily(const Guid& amoeba) {
    return LoadObjectFromDisk<FamilyValues>(amoebasDirectory, amoeba, familyFile);
}
std::optional<AmoebaExplorationInfo> AmoebaFile::LoadAmoebaExplorationInfo(const Guid& amoeba) {
    return LoadObjectFromDisk<AmoebaExplorationInfo>(amoebasDirectory, amoeba, explorationFile);
}
std::optional<CombinedAmoebaSphereState> AmoebaFile::LoadAmoebaSphereState(const Guid& amoeba) {
    return LoadObjectFromDisk<CombinedAmoebaSphereState>(amoebasDirectory, amoeba, sphereStateFile);
}
std::optional<AmoebaSkillsInfo> AmoebaFile::LoadAmoebaSkills(const Guid& amoeba) {
    return LoadObjectFromDisk<AmoebaSkillsInfo>(amoebasDirectory, amoeba, skillsFile);
}
std::optional<AmoebaStateValues> AmoebaFile::LoadAmoebaStateValues(const Guid& amoeba) {
    auto values = LoadObjectFromDisk<AmoebaStateValues>(amoebasDirectory, amoeba, statesFile);
    if (values) values->Sanitize();
    return values;
}
std::optional<SnapshotsData> AmoebaFile::LoadAmoebaSnapshotsData(const Guid& amoeba) {
    return LoadObjectFromDisk<SnapshotsData>(amoebasDirectory, amoeba, snapshotsFile);
}
// Active and inactive exposure share one record type and differ just by file name, so mixing up
// the two names would compile without complaint.
std::optional<AmoebaExposureData> AmoebaFile::LoadAmoebaActiveExposure(const Guid& amoeba) {
    return LoadObjectFromDisk<AmoebaExposureData>(amoebasDirectory, amoeba, activeExposureFile);
}
std::optional<AmoebaExposureData> AmoebaFile::LoadAmoebaInactiveExposure(const Guid& amoeba) {
    return LoadObjectFromDisk<AmoebaExposureData>(amoebasDirectory, amoeba, inactiveExposureFile);
}

bool AmoebaFile::SaveAmoebaGroup(const AmoebaGroupValues& group, UploadPriority priority) {
    return SaveObjectToDisk(group, amoebaGroupsDirectory, group.groupGUID, groupFile, priority);
}
std::optional<AmoebaGroupValues> AmoebaFile::LoadAmoebaGroup(const Guid& group) {
    return LoadObjectFromDisk<AmoebaGroupValues>(amoebaGroupsDirectory, group, groupFile);
}

// Can be called repeatedly: once the mark loads, it is not written again.
// HasValidOrExistingAccountDirectory looks just at whether the file exists.
bool AmoebaFile::MarkCurrentAccountDirectoryAsValid() {
    // The mark is read before it is written, as every record is: a damaged one is set aside and
    // logged, and one that cannot be read is kept as it is (its save refused).
    if (LoadUserInfoRecord<AccountValidInfo>(accountValidFile)) return true;
    return SaveUserInfoRecord(AccountValidInfo{}, accountValidFile, UploadPriority::Never);
}

// One registry for the whole process, built on the first call. It is handed out as a mutable
// reference, so what is added through it is there for later LoadPlaygroundItemState calls.
engine::nrbf::RecordRegistry& AmoebaFile::ItemStateRecords() {
    static engine::nrbf::RecordRegistry registry;
    return registry;
}

// The state's type is not fixed at compile time, so the result is a std::any and the caller must
// cast it to the stored type.
std::optional<std::any> AmoebaFile::LoadPlaygroundItemState(const Guid& item) {
    return LoadObjectFromDisk(itemStateDirectory, item.ToString(), itemStateFile, ItemStateRecords());
}
