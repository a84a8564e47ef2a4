// Every amoeba record goes through its typed pair at its path, in the stream format the files use.

#include <gtest/gtest.h>

#include "amoeba_record_values.h"
#include "engine/storage/document.h"
#include "storage_fixture.h"

namespace {

using engine::DateTime;
using engine::Guid;

// The seventeen bytes each record file in the table below must start with, byte for byte. The
// length matters too: the size check before the comparison uses the same 17, so the two must
// change together.
const std::vector<uint8_t> kHeader = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// One amoeba with every record given known contents. The guid initialiser runs before the
// constructor body, which is why the body can copy guid into the snapshot and exposure records.
// Guids are random on each run, so tests compare loaded ones with the Sample they saved, not with
// literals.
struct Sample : AmoebaRecordValues {
    Guid guid = Guid::NewGuid();

    Sample() {
        DateTime when(2021, 6, 1, 10, 0, 0, 0, engine::DateTimeKind::Local);
        genetics.gender = Gender::Male;
        genetics.bodyAspectRatio = 1.7f;
        genetics.numberOfEyes = 2;
        genetics.defaultAppendageDepth = 3;
        genetics.random5 = 0.5f;
        genetics.bodyColor = Float4(0.1f, 0.2f, 0.3f, 1);
        genetics.eyePupilColor = Float4(0, 0, 1, 1);
        // geneticEntries can only be reached once the optional holds a value, so emplace has to
        // come first.
        genetics.amoebaStateValues.emplace();
        // These entries are filled by position, so reordering the struct's fields would silently
        // shift the values. The last one, 0.7f for "moo", is what the round trip reads back as
        // negativeSensitivity.
        genetics.amoebaStateValues->geneticEntries["moo"] = {1, "", 0.8f, 0.05f, 0, 0.6f, 0.7f};
        genetics.amoebaStateValues->geneticEntries["hun"] = {1, "", 0.1f, 0, 0.2f, 0.5f, 0.5f};
        traits.name = "Blob";
        traits.dateOfBirth = when;
        // The two points differ in the sign of both x and handle.y, so a load that swapped them
        // would show up as -0.138f at index 1.
        structure.bodyBezierPoints = {BezierPoint({0.5f, 0, 0}, {0, -0.138f, 0}),
                                      BezierPoint({-0.5f, 0, 0}, {0, 0.138f, 0})};
        family.parentGUIDs = {Guid::NewGuid(), Guid::NewGuid()};
        family.childGUIDs = {Guid::NewGuid()};
        exploration.exploredItems = {Guid::NewGuid()};
        // Each sphere can be told apart by its index: 0 is the head, 1 the grower and 2 the tail,
        // and position.x equals i. A sphere restored in the wrong place therefore fails a flag or
        // position check.
        for (int i = 0; i < 3; ++i) {
            AmoebaSphereState s;
            s.position = Float3(static_cast<float>(i), 1, 0);
            s.rotation = Float4(0, 0, 0, 1);
            s.scale = Float3(1, 1, 1);
            s.naturalTargetScale = 1.5f;
            s.maxGrowthDepth = i;
            s.grower = i == 1;
            s.isHead = i == 0;
            s.isTail = i == 2;
            s.creationDate = when;
            s.appendageCreationDate = when;
            body.amoebaSphereStates.push_back(s);
        }
        AmoebaAnchorState anchor;
        anchor.position = Float3(0, 0, 0);
        anchor.creationDate = when;
        body.amoebaAnchorStates.push_back(anchor);
        AmoebaSkillEntry pong;
        pong.id = "pong";
        pong.learningFactor = 0.5;
        pong.currentValue = 0.2f;
        pong.lastExperience = when;
        skills.skills["pong"] = pong;
        // "moo" and "hun" are also the keys used in the genetic entries. Both survive a load,
        // whereas a key such as "xyz" is dropped, so a new key added here would have to be one
        // that loading keeps.
        states.rawValues = {{"moo", 0.9f}, {"hun", 0.2f}};
        states.realWorldMass = 12;
        states.lastActiveTime = when;
        snapshots.amoebaGUID = guid;
        SingleSnapshot shot;
        shot.snapshotGUID = Guid::NewGuid();
        shot.originalFileName = "amoebasnapshot-" + shot.snapshotGUID.ToString() + ".png";
        shot.snapshotDate = when;
        snapshots.snapshots = {shot};
        active.amoebaGUID = guid;
        // Also filled by position: the second value comes back as sku and the third, 2, as count.
        active.itemExposureEntries = {{1, "item_redball", 2, when, 0.25f}};
        // Only the guid is set, so this record goes through the save with no exposure entries
        // added.
        inactive.amoebaGUID = guid;
    }

    // The bundle points into this Sample, so keep the Sample in a named variable for as long as
    // the bundle is used. Marks such as doNotSerialize belong to the returned copy and leave the
    // Sample unchanged.
    AmoebaFile::AmoebaRecords Records() const { return Bundle(guid); }
};

// Adds path and stream inspection to the storage fixture. The helpers read the raw file through
// the document parser, not through the typed loads, so class and member names are checked
// independently of the code that turns them back into records.
class AmoebaRecords : public StorageTest {
protected:
    std::string AmoebaFolder(const Guid& guid) const { return Root() + "/amoebas/" + guid.ToString() + "/"; }
    // Lists the root object's member names in stream order by walking memberCount entries from the
    // class's firstMember. A stream that fails to parse gives an empty list, which then fails the
    // caller's comparison. Use the views before calling this or RootClass again, since both refill
    // bytes and doc.
    std::vector<std::string_view> MemberNames(const std::string& path) const {
        bytes = Read(path);
        std::vector<std::string_view> names;
        if (!doc.Parse(bytes)) return names;
        const auto& info = doc.classOf(doc.object(doc.root()));
        for (uint32_t i = 0; i < info.memberCount; ++i)
            names.push_back(doc.members()[info.firstMember + i].name);
        return names;
    }
    // An unparsable file gives an empty view, which matches none of the expected class names.
    std::string_view RootClass(const std::string& path) const {
        bytes = Read(path);
        if (!doc.Parse(bytes)) return {};
        return doc.ClassName(doc.object(doc.root()));
    }
    // Kept in the fixture, not in the helpers, so the bytes and parsed document are still there
    // after a helper returns its views. They are mutable because those helpers are const.
    mutable std::vector<uint8_t> bytes;
    mutable engine::nrbf::Document doc;
};

// Passing true writes all eleven files, including the four that a partial save skips. The loads
// follow the save with no Settle between them, so a load must already see what was just saved.
TEST_F(AmoebaRecords, AWholeAmoebaRoundTripsThroughItsElevenFiles) {
    Sample s;
    AmoebaFile::SaveAmoeba(s.Records(), true, UploadPriority::Low);

    auto genetics = AmoebaFile::LoadAmoebaGenetics(s.guid);
    ASSERT_TRUE(genetics);
    EXPECT_EQ(genetics->gender, Gender::Male);
    // Exact float equality is intended: the value must come back with the same bits, not merely
    // close.
    EXPECT_EQ(genetics->bodyAspectRatio, 1.7f);
    EXPECT_EQ(genetics->random5, 0.5f);
    EXPECT_EQ(genetics->bodyColor.z, 0.3f);
    ASSERT_TRUE(genetics->amoebaStateValues);
    EXPECT_EQ(genetics->amoebaStateValues->geneticEntries.at("moo").negativeSensitivity, 0.7f);

    auto traits = AmoebaFile::LoadAmoebaTraits(s.guid);
    ASSERT_TRUE(traits);
    EXPECT_EQ(traits->name, "Blob");
    EXPECT_EQ(traits->dateOfBirth, s.traits.dateOfBirth);
    // Kind is checked separately, so losing Local is caught even if equality does not take the
    // kind into account.
    EXPECT_EQ(traits->dateOfBirth.Kind(), engine::DateTimeKind::Local);

    auto structure = AmoebaFile::LoadAmoebaStructure(s.guid);
    ASSERT_TRUE(structure);
    ASSERT_EQ(structure->bodyBezierPoints.size(), 2u);
    EXPECT_EQ(structure->bodyBezierPoints[1].handle.y, 0.138f);

    auto family = AmoebaFile::LoadAmoebaFamily(s.guid);
    ASSERT_TRUE(family);
    EXPECT_EQ(family->parentGUIDs, s.family.parentGUIDs);
    EXPECT_EQ(family->childGUIDs, s.family.childGUIDs);

    auto exploration = AmoebaFile::LoadAmoebaExplorationInfo(s.guid);
    ASSERT_TRUE(exploration);
    EXPECT_EQ(exploration->exploredItems, s.exploration.exploredItems);

    auto body = AmoebaFile::LoadAmoebaSphereState(s.guid);
    ASSERT_TRUE(body);
    ASSERT_EQ(body->amoebaSphereStates.size(), 3u);
    EXPECT_TRUE(body->amoebaSphereStates[0].isHead);
    EXPECT_TRUE(body->amoebaSphereStates[2].isTail);
    EXPECT_TRUE(body->amoebaSphereStates[1].grower);
    EXPECT_EQ(body->amoebaSphereStates[2].position.x, 2);
    EXPECT_EQ(body->amoebaSphereStates[1].rotation.w, 1);
    EXPECT_EQ(body->amoebaSphereStates[1].creationDate, s.body.amoebaSphereStates[1].creationDate);
    ASSERT_EQ(body->amoebaAnchorStates.size(), 1u);

    auto skills = AmoebaFile::LoadAmoebaSkills(s.guid);
    ASSERT_TRUE(skills);
    EXPECT_EQ(skills->skills.at("pong").learningFactor, 0.5);

    auto states = AmoebaFile::LoadAmoebaStateValues(s.guid);
    ASSERT_TRUE(states);
    EXPECT_EQ(states->rawValues, s.states.rawValues);
    EXPECT_EQ(states->realWorldMass, 12);

    auto snapshots = AmoebaFile::LoadAmoebaSnapshotsData(s.guid);
    ASSERT_TRUE(snapshots);
    ASSERT_EQ(snapshots->snapshots.size(), 1u);
    EXPECT_EQ(snapshots->snapshots[0].originalFileName, s.snapshots.snapshots[0].originalFileName);

    auto active = AmoebaFile::LoadAmoebaActiveExposure(s.guid);
    ASSERT_TRUE(active);
    ASSERT_EQ(active->itemExposureEntries.size(), 1u);
    EXPECT_EQ(active->itemExposureEntries[0].sku, "item_redball");
    EXPECT_EQ(active->itemExposureEntries[0].count, 2);
    auto inactive = AmoebaFile::LoadAmoebaInactiveExposure(s.guid);
    ASSERT_TRUE(inactive);
    EXPECT_EQ(inactive->amoebaGUID, s.guid);
}

// Saves an amoeba, a group and the account mark first, so that all the paths in the table exist.
// Member lists are compared as whole vectors, so a renamed, added, missing or reordered member
// fails.
TEST_F(AmoebaRecords, EachFileIsOneStreamOfItsClassWithMembersInOrder) {
    Sample s;
    AmoebaFile::SaveAmoeba(s.Records(), true, UploadPriority::Low);
    AmoebaGroupValues group;
    group.groupGUID = Guid::NewGuid();
    group.amoebaGUIDs = {s.guid};
    ASSERT_TRUE(AmoebaFile::SaveAmoebaGroup(group, UploadPriority::High));
    ASSERT_TRUE(AmoebaFile::MarkCurrentAccountDirectoryAsValid());

    struct Case {
        std::string path;
        std::string_view className;
        std::vector<std::string_view> members;
    };
    std::string folder = AmoebaFolder(s.guid);
    std::vector<Case> cases = {
        {folder + "spherestate.dat",
         "AmoebaFile+CombinedAmoebaSphereState",
         {"versionCode", "amoebaSphereStates", "amoebaAnchorStates"}},
        {folder + "traits.dat",
         "AmoebaTraits+TraitsValues",
         {"versionCode", "name", "dateOfBirth", "realWorldMass"}},
        {folder + "family.dat", "AmoebaFamily+FamilyValues", {"versionCode", "parentGUIDs", "childGUIDs"}},
        {folder + "exploration.dat", "AmoebaMaker+AmoebaExplorationInfo", {"versionCode", "exploredItems"}},
        {folder + "structure.dat", "AmoebaStructure+StructureValues", {"versionCode", "bodyBezierPoints"}},
        {folder + "skills.dat", "AmoebaSkills+AmoebaSkillsInfo", {"versionCode", "skills"}},
        {folder + "states.dat",
         "AmoebaStateDynamics+AmoebaStateValues",
         {"versionCode", "rawValues", "realWorldMass", "realWorldLength", "lastActiveTime"}},
        {folder + "amoebasnapshots.dat",
         "AmoebaSnapshots+SnapshotsData",
         {"versionCode", "amoebaGUID", "snapshots"}},
        {folder + "exposureactive.dat",
         "AmoebaExposure+AmoebaExposureData",
         {"versionCode", "amoebaGUID", "itemExposureEntries"}},
        {folder + "exposureinactive.dat",
         "AmoebaExposure+AmoebaExposureData",
         {"versionCode", "amoebaGUID", "itemExposureEntries"}},
        {Root() + "/groups/" + group.groupGUID.ToString() + "/group.dat",
         "AmoebaGroup+AmoebaGroupValues",
         {"versionCode", "amoebaGUIDs", "groupGUID", "groupName", "creationDate"}},
        {Root() + "/userinfo/accountvalid.dat",
         "AmoebaFile+AccountValidInfo",
         {"versionCode", "validAccount"}},
    };
    for (const Case& c : cases) {
        auto file = Read(c.path);
        // This must stop the test, because std::equal would read past the end of a shorter file
        // and back() needs at least one byte.
        ASSERT_GE(file.size(), 17u) << c.path;
        EXPECT_TRUE(std::equal(kHeader.begin(), kHeader.end(), file.begin())) << c.path;
        EXPECT_EQ(file.back(), 0x0B) << c.path;
        EXPECT_EQ(RootClass(c.path), c.className) << c.path;
        EXPECT_EQ(MemberNames(c.path), c.members) << c.path;
    }

    // Genetics is checked by size and a few positions instead of a full list. With 34 names the
    // last index is 33, and the size assertion protects the lookups at 1 and 31. RootClass comes
    // last because it reparses the document these views came from.
    auto genetics = MemberNames(folder + "genetics.dat");
    ASSERT_EQ(genetics.size(), 34u);
    EXPECT_EQ(genetics.front(), "versionCode");
    EXPECT_EQ(genetics[1], "gender");
    EXPECT_EQ(genetics[31], "bodyColor");
    EXPECT_EQ(genetics.back(), "amoebaStateValues");
    EXPECT_EQ(RootClass(folder + "genetics.dat"), "AmoebaGenetics+GeneticsValues");

    // The nested classes carry their outer+inner names too.
    auto all = Read(folder + "spherestate.dat");
    // A plain byte search through the whole file: it shows that the name occurs somewhere, not
    // which object uses it.
    for (std::string_view name :
         {"AmoebaFile+AmoebaSphereState", "AmoebaFile+AmoebaAnchorState", "Float3", "Float4"})
        EXPECT_NE(std::search(all.begin(), all.end(), name.begin(), name.end()), all.end()) << name;
    // Despite its name, this holds the bytes of genetics.dat.
    auto sphere = Read(folder + "genetics.dat");
    for (std::string_view name : {"AmoebaGenetics+Gender", "AmoebaStateDynamics+AmoebaStateGeneticValues",
                                  "AmoebaStateDynamics+AmoebaStateGeneticEntry"})
        EXPECT_NE(std::search(sphere.begin(), sphere.end(), name.begin(), name.end()), sphere.end()) << name;
}

TEST_F(AmoebaRecords, ASaveQueuesEveryFileInOrderWithItsPriority) {
    Sample s;
    AmoebaFile::SaveAmoeba(s.Records(), true, UploadPriority::Low);
    std::vector<std::string> files;
    for (const auto& entry : Queued()) {
        files.push_back(entry.fileName);
        EXPECT_EQ(entry.baseDirectory, "amoebas");
        EXPECT_EQ(entry.guidDirectory, s.guid.ToString());
        EXPECT_EQ(entry.priority, UploadPriority::Low);
        EXPECT_TRUE(entry.update);
        EXPECT_TRUE(entry.groupName.empty());
        EXPECT_EQ(entry.brickId, 0);
    }
    // The order is part of the expectation, so rearranging the saves inside SaveAmoeba fails here.
    // Counting from zero, states.dat is entry 7, the one whose class is checked next.
    EXPECT_EQ(files, (std::vector<std::string>{"genetics.dat", "traits.dat", "structure.dat", "family.dat",
                                               "exploration.dat", "spherestate.dat", "skills.dat",
                                               "states.dat", "amoebasnapshots.dat", "exposureactive.dat",
                                               "exposureinactive.dat"}));
    EXPECT_EQ(Queued()[7].objectClass, "AmoebaStateDynamics+AmoebaStateValues");
    EXPECT_TRUE(log.entries().empty());
}

// Covers the two marks separately. doNotUpdateServer still writes all eleven files but replaces
// the requested High with Never. doNotSerialize makes SaveAmoeba write and queue nothing, yet a
// direct traits save with both trailing flags true still succeeds and is queued at High.
TEST_F(AmoebaRecords, AmoebaMarksDecideWhatIsWrittenAndQueued) {
    Sample s;
    AmoebaFile::AmoebaRecords records = s.Records();
    records.doNotUpdateServer = true;
    AmoebaFile::SaveAmoeba(records, true, UploadPriority::High);
    Settle();
    EXPECT_EQ(engine::Files::ListFiles(AmoebaFolder(s.guid), "*.dat").size(), 11u);
    ASSERT_EQ(Queued().size(), 11u);  // handed on as Never, which the upload queue drops
    for (const auto& entry : Queued()) EXPECT_EQ(entry.priority, UploadPriority::Never) << entry.fileName;
    // Emptied so that the later count of one covers only the second bundle. That count also proves
    // SaveAmoeba queued nothing for it.
    queue->entries.clear();

    Sample display;
    AmoebaFile::AmoebaRecords copy = display.Records();
    copy.doNotSerialize = true;
    AmoebaFile::SaveAmoeba(copy, true, UploadPriority::High);
    Settle();
    EXPECT_FALSE(engine::Files::DirectoryExists(AmoebaFolder(display.guid)));
    EXPECT_TRUE(AmoebaFile::SaveAmoebaTraits(copy, UploadPriority::High, true, true));
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].fileName, "traits.dat");
    EXPECT_EQ(Queued()[0].priority, UploadPriority::High);
}

// With false as the second argument, four of the eleven files are skipped, leaving seven.
TEST_F(AmoebaRecords, APartialSaveLeavesTheIdentityFilesAlone) {
    Sample s;
    AmoebaFile::SaveAmoeba(s.Records(), false, UploadPriority::Low);
    for (const char* file : {"genetics.dat", "traits.dat", "structure.dat", "family.dat"})
        EXPECT_FALSE(OnDisk(AmoebaFolder(s.guid) + file)) << file;
    EXPECT_EQ(engine::Files::ListFiles(AmoebaFolder(s.guid), "*.dat").size(), 7u);
}

// This overload takes no bundle, so the folder comes from the record's own amoebaGUID. While that
// is still the default the save returns false and creates no amoebas folder; once it is set, the
// same data saves and loads.
TEST_F(AmoebaRecords, TheSnapshotListFormSavesUnderItsOwnGuid) {
    SnapshotsData data;
    EXPECT_FALSE(AmoebaFile::SaveAmoebaSnapshotsData(data, UploadPriority::Low));
    Settle();
    EXPECT_FALSE(engine::Files::DirectoryExists(Root() + "/amoebas"));
    data.amoebaGUID = Guid::NewGuid();
    EXPECT_TRUE(AmoebaFile::SaveAmoebaSnapshotsData(data, UploadPriority::Low));
    EXPECT_TRUE(AmoebaFile::LoadAmoebaSnapshotsData(data.amoebaGUID));
}

// The bytes copied into states.dat are a well-formed stream with a different root class. The load
// must return nothing, log nothing and leave the file byte for byte as it was.
TEST_F(AmoebaRecords, ATypedLoadOfAnotherClassGivesNothingAndLeavesTheFile) {
    Sample s;
    AmoebaFile::SaveAmoebaGenetics(s.Records(), UploadPriority::Low);
    auto genetics = Read(AmoebaFolder(s.guid) + "genetics.dat");
    ASSERT_TRUE(engine::Files::WriteAllBytes(AmoebaFolder(s.guid) + "states.dat", genetics));
    EXPECT_FALSE(AmoebaFile::LoadAmoebaStateValues(s.guid));
    EXPECT_EQ(Read(AmoebaFolder(s.guid) + "states.dat"), genetics);
    EXPECT_TRUE(log.entries().empty());
}

// Loading drops the key "xyz", leaving the two from the Sample, and replaces a default
// lastActiveTime. The clock is fixed in 2022 before the save and load, so the year shows that the
// replacement came from it and not from the Sample's 2021 date.
TEST_F(AmoebaRecords, LoadedStatesAreSanitised) {
    Sample s;
    s.states.rawValues["xyz"] = 3;
    s.states.lastActiveTime = DateTime();
    engine::DateTime::SetDeviceClock(std::make_shared<engine::ManualDeviceClock>(
        DateTime(2022, 1, 2, 3, 4, 5, 0, engine::DateTimeKind::Utc)));
    AmoebaFile::SaveAmoebaStateValues(s.Records(), UploadPriority::Low);
    auto states = AmoebaFile::LoadAmoebaStateValues(s.guid);
    ASSERT_TRUE(states);
    EXPECT_FALSE(states->rawValues.contains("xyz"));
    EXPECT_EQ(states->rawValues.size(), 2u);
    EXPECT_EQ(states->lastActiveTime.Year(), 2022);
}

// A guid with no files is an ordinary case: the load gives an empty result and adds no log entry.
TEST_F(AmoebaRecords, AMissingFileGivesNothingSilently) {
    EXPECT_FALSE(AmoebaFile::LoadAmoebaGenetics(Guid::NewGuid()));
    EXPECT_FALSE(AmoebaFile::LoadAmoebaGroup(Guid::NewGuid()));
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
