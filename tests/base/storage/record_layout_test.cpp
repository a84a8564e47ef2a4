// The layout of every amoeba record file is pinned: a small fixed value of each record class,
// saved through the storage layer, gives exactly the bytes kept in fixtures/<class>.hex. Any change
// of a class name, a member's name, type or place (also in a nested record such as the sphere
// state) or of how a value is written fails here, since old files and the server hold that layout.
//
// After an intended change of a record, run the test once with ZINDELO_UPDATE_RECORD_FIXTURES=1 to
// write the new bytes, and review the difference.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "amoeba_record_values.h"
#include "storage_fixture.h"

namespace {

using engine::DateTime;
using engine::Guid;

// Puts n in hex into the last twelve digits, so FixedGuid(10) ends in 00000000000a. The text is 36
// characters plus the ending zero and fits the buffer, and it is always well formed, so the parsed
// value can be used without a check.
Guid FixedGuid(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "00112233-4455-6677-8899-%012x", n);
    return *Guid::Parse(text);
}

// Differs just in the day of June 2021, so day has to stay within 1 to 30. The dates are local
// ones, and StorageTest::SetUp sets the local offset to zero, which keeps the machine's time zone
// out of the pinned bytes. Build these values inside a test, after SetUp has run.
DateTime FixedDate(int day) {
    return DateTime(2021, 6, day, 10, 30, 15, 250, engine::DateTimeKind::Local);
}

// Writes two lower-case digits a byte, 32 bytes to a line, so that a changed record gives a
// readable line difference. The bytes 10 and 255 become "0a ff" and a line break. Empty input
// gives an empty string.
std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
        // A line break follows the 32nd byte of a line and also the last byte, so the text ends in
        // exactly one break even when the count is a multiple of 32.
        out += (i % 32 == 31 || i + 1 == bytes.size()) ? '\n' : ' ';
    }
    return out;
}

// Reads back what ToHex writes by pairing up digits and passing over everything else, so spaces
// and either kind of line ending make no difference. "0a ff" gives 10 and 255. Capital letters are
// not taken as digits, and a single digit left at the end is dropped.
std::vector<uint8_t> FromHex(const std::string& text) {
    std::vector<uint8_t> bytes;
    // Holds the first digit of a pair until the second arrives; -1 means that none is waiting.
    int high = -1;
    for (char c : text) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

// One value of every record class, each field given a value of its own.
struct FixedAmoeba : AmoebaRecordValues {
    // Kept apart from the amoeba's bundle, since a group is saved by a call of its own into its
    // own folder.
    AmoebaGroupValues group;

    FixedAmoeba() {
        GeneticsValues& g = genetics;
        g.gender = Gender::Male;
        // The place in this list decides the value, so moving, adding or removing an entry changes
        // the pinned genetics bytes even if the record's layout is the same.
        float* floats[] = {&g.bodyAspectRatio,
                           &g.anchorSpacing,
                           &g.naturalGrowthRate,
                           &g.speedMultiplier,
                           &g.relativeSphereScale,
                           &g.lumberingMovementsFactor,
                           &g.eyeScale,
                           &g.eyeBlinkRate,
                           &g.eyePupilRadius,
                           &g.relativeEyeSeparation,
                           &g.eyelidDarknessFactor,
                           &g.relativeEyeToNoseDistance,
                           &g.undulationFactor,
                           &g.bodyStiffness,
                           &g.appendageProbability,
                           &g.defaultAppendageStretch,
                           &g.defaultAppendageScaleFactor,
                           &g.appendageRigidity,
                           &g.headPointiness,
                           &g.tailPointiness,
                           &g.pudginess,
                           &g.overeater,
                           &g.random1,
                           &g.random2,
                           &g.random3,
                           &g.random4,
                           &g.random5};
        // Gives 0.5 to bodyAspectRatio, 0.75 to anchorSpacing and so on up to 7.0 for random5, the
        // 27th. No two are equal, so two swapped members show in the bytes, and steps of a quarter
        // are exact in a float.
        for (size_t i = 0; i < std::size(floats); ++i) *floats[i] = 0.5f + static_cast<float>(i) * 0.25f;
        g.numberOfEyes = 3;
        g.defaultAppendageDepth = 4;
        g.bodyColor = Float4(0.125f, 0.25f, 0.375f, 1);
        g.eyePupilColor = Float4(0.5f, 0.625f, 0.75f, 0.875f);
        // Must be filled before the entry is added on the next line. The nested record test also
        // reads through this value.
        g.amoebaStateValues.emplace();
        g.amoebaStateValues->geneticEntries["moo"] = {1, "", 0.8f, 0.05f, 0.1f, 0.6f, 0.7f};

        traits.name = "Blob";
        traits.dateOfBirth = FixedDate(1);
        traits.realWorldMass = 12.5f;

        structure.bodyBezierPoints = {BezierPoint({0.5f, 0, 0.25f}, {0, -0.125f, 0}),
                                      BezierPoint({-0.5f, 0.75f, 0}, {0.0625f, 0.125f, 0})};
        family.parentGUIDs = {FixedGuid(1), FixedGuid(2)};
        family.childGUIDs = {FixedGuid(3)};
        exploration.exploredItems = {FixedGuid(4)};

        AmoebaSphereState sphere;
        sphere.position = Float3(1, 2, 3);
        sphere.rotation = Float4(0.5f, 0.25f, 0.125f, 0.75f);
        sphere.scale = Float3(1.5f, 2.5f, 3.5f);
        sphere.naturalTargetScale = 1.25f;
        sphere.growthDistRadiusFrac = 0.375f;
        sphere.growthScale = 0.625f;
        sphere.maxGrowthDepth = 5;
        // The two growth flags get opposite values, as do isHead and isTail below, so that
        // exchanging the two of a pair changes the bytes.
        sphere.grower = true;
        sphere.cannotGrow = false;
        sphere.appendageCreationDate = FixedDate(2);
        sphere.isHead = true;
        sphere.isTail = false;
        sphere.creationDate = FixedDate(3);
        // One sphere is enough to pin the nested layout, and the nested record test takes it by
        // index 0, so the list must not become empty.
        body.amoebaSphereStates = {sphere};
        AmoebaAnchorState anchor;
        anchor.position = Float3(4, 5, 6);
        anchor.rotation = Float4(0, 0, 0.5f, 0.875f);
        anchor.scale = Float3(0.5f, 0.5f, 0.25f);
        anchor.creationDate = FixedDate(4);
        body.amoebaAnchorStates = {anchor};

        AmoebaSkillEntry pong;
        pong.id = "pong";
        pong.isSimpleSkill = true;
        double* doubles[] = {&pong.forgetSeparation, &pong.forgetSessions,  &pong.expertDuration,
                             &pong.startingValue,    &pong.learningFactor,  &pong.forgetFactor,
                             &pong.overshoot,        &pong.totalExperience, &pong.forgetValue};
        // The same scheme as for the genetics: 1.5 for forgetSeparation up to 9.5 for forgetValue,
        // with the order of the list deciding the values.
        for (size_t i = 0; i < std::size(doubles); ++i) *doubles[i] = 1.5 + static_cast<double>(i);
        pong.lastExperience = FixedDate(5);
        pong.firstExperience = FixedDate(6);
        pong.currentValue = 0.2f;
        // The nested record test looks the entry up under this key, so the two have to change
        // together.
        skills.skills["pong"] = pong;

        states.rawValues = {{"moo", 0.875f}};
        states.realWorldMass = 12;
        states.realWorldLength = 34;
        states.lastActiveTime = FixedDate(7);

        // The same guid that Records() hands to the bundle, as in the exposure data and the group
        // below.
        snapshots.amoebaGUID = FixedGuid(10);
        SingleSnapshot shot;
        shot.uploadId = "u1";
        shot.snapshotGUID = FixedGuid(5);
        shot.originalFileName = "amoebasnapshot-5.png";
        shot.snapshotDate = FixedDate(8);
        snapshots.snapshots = {shot};

        active.amoebaGUID = FixedGuid(10);
        active.itemExposureEntries = {{1, "item_redball", 2, FixedDate(9), 0.25f}};
        inactive.amoebaGUID = FixedGuid(10);

        group.amoebaGUIDs = {FixedGuid(10)};
        group.groupGUID = FixedGuid(11);
        group.groupName = "pond";
        group.creationDate = FixedDate(10);
    }

    // The guid here also names the folder the test reads from, so a change has to be made in both
    // places.
    AmoebaFile::AmoebaRecords Records() const { return Bundle(FixedGuid(10)); }
};

class RecordLayout : public StorageTest {
protected:
    // Compares the bytes with the kept fixture, after writing that fixture first if an update is
    // asked for. The fatal checks leave just this helper, so one missing fixture does not stop the
    // caller from going through the remaining records.
    void ExpectPinned(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string fixture = std::string(ZINDELO_STORAGE_FIXTURES) + "/" + name + ".hex";
        // Read returns no bytes for a file that does not exist. Checking this before the update
        // step keeps a failed save from being written out as an empty fixture.
        ASSERT_FALSE(bytes.empty()) << name;
        // Being set is what counts, not the value: setting the variable to 0 rewrites the fixtures
        // too.
        if (std::getenv("ZINDELO_UPDATE_RECORD_FIXTURES")) {
            ASSERT_TRUE(engine::Files::WriteAllText(fixture, ToHex(bytes))) << fixture;
        }
        // The update run reads the file back as well, so it still fails if the written text does
        // not give the same bytes.
        auto kept = engine::Files::ReadAllText(fixture);
        ASSERT_TRUE(kept) << "missing fixture " << fixture;
        // The kept text goes through FromHex and ToHex again, so its spacing does not matter, and
        // a failure prints both sides as lines of hex and not as raw bytes.
        EXPECT_EQ(ToHex(bytes), ToHex(FromHex(*kept))) << name;
    }
};

TEST_F(RecordLayout, EveryRecordFileHoldsThePinnedBytes) {
    FixedAmoeba amoeba;
    AmoebaFile::SaveAmoeba(amoeba.Records(), true, UploadPriority::Never);
    ASSERT_TRUE(AmoebaFile::SaveAmoebaGroup(amoeba.group, UploadPriority::Never));
    // Writes the accountvalid.dat that the last case reads; none of the other saves here is relied
    // on for it.
    ASSERT_TRUE(AmoebaFile::MarkCurrentAccountDirectoryAsValid());
    const std::string folder = Root() + "/amoebas/" + FixedGuid(10).ToString() + "/";

    struct Case {
        const char* fixture;
        std::string path;
    };
    const Case cases[] = {
        {"genetics_values", folder + "genetics.dat"},
        {"traits_values", folder + "traits.dat"},
        {"structure_values", folder + "structure.dat"},
        {"family_values", folder + "family.dat"},
        {"amoeba_exploration_info", folder + "exploration.dat"},
        {"combined_amoeba_sphere_state", folder + "spherestate.dat"},
        {"amoeba_skills_info", folder + "skills.dat"},
        {"amoeba_state_values", folder + "states.dat"},
        {"snapshots_data", folder + "amoebasnapshots.dat"},
        {"amoeba_exposure_data", folder + "exposureactive.dat"},
        {"amoeba_group_values", Root() + "/groups/" + FixedGuid(11).ToString() + "/group.dat"},
        {"account_valid_info", Root() + "/userinfo/accountvalid.dat"},
    };
    // Read lets pending saves land first, so no separate Settle is needed after the saves above.
    for (const Case& c : cases) ExpectPinned(c.fixture, Read(c.path));
}

// The records nested in those files, each on its own as the root of a stream.
TEST_F(RecordLayout, EveryNestedRecordHoldsThePinnedBytes) {
    FixedAmoeba amoeba;
    // Encodes in memory with the storage layer's library name, without going through a file. It is
    // generic because the records below are of unrelated types.
    auto encode = [](const auto& record) {
        return engine::nrbf::Encode(record, AmoebaFile::recordLibraryName);
    };
    ExpectPinned("amoeba_sphere_state", encode(amoeba.body.amoebaSphereStates[0]));
    ExpectPinned("amoeba_anchor_state", encode(amoeba.body.amoebaAnchorStates[0]));
    ExpectPinned("bezier_point", encode(amoeba.structure.bodyBezierPoints[0]));
    ExpectPinned("amoeba_skill_entry", encode(amoeba.skills.skills.at("pong")));
    ExpectPinned("amoeba_state_genetic_values", encode(*amoeba.genetics.amoebaStateValues));
    ExpectPinned("amoeba_state_genetic_entry",
                 encode(amoeba.genetics.amoebaStateValues->geneticEntries.at("moo")));
    ExpectPinned("single_snapshot", encode(amoeba.snapshots.snapshots[0]));
    ExpectPinned("item_exposure_entry", encode(amoeba.active.itemExposureEntries[0]));
}

}  // namespace
