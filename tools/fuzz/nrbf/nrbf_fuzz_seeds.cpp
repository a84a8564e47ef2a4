// Writes the seed corpus of the record reader's fuzzer: one filled stream of each record class the
// game stores, the record with a field of every kind, and a list. The corpus in the repository
// (tools/fuzz/nrbf/corpus) began as these; fuzzing adds to it.

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_check.h"

namespace {

// Writes the bytes in binary mode, so that no line ending is translated, and replaces a file of
// the same name. The folder must exist already, as fopen creates none.
void Write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = folder + "/" + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Encodes with the same library name as the round trip check, so seeds take the form that the
// check itself writes.
template <class T>
void Seed(const std::string& folder, const std::string& name, const T& record) {
    Write(folder, name, engine::nrbf::Encode(record, nrbf_fuzz::library));
}

}  // namespace

// Needs the corpus folder as its argument and returns 2 without it. The file names are fixed, so a
// second run overwrites the earlier seeds.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const engine::Guid guid(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
    // A fixed moment instead of the current time, so the seeds don't depend on when they are made.
    const engine::DateTime date = engine::DateTime::FromTicks(630822816000000000, engine::DateTimeKind::Utc);

    FuzzAll all;
    all.text = "hello";
    all.guid = guid;
    all.when = date;
    // B is stored as 5, which differs from the default A = 0.
    all.kind = FuzzKind::B;
    all.leaf.text = "leaf";
    // A leaf inside a leaf, so the stream holds a nested record of the same class.
    all.leaf.children = {FuzzLeaf{"child", {}}};
    // Filled, so that the optional record is present in the stream.
    all.maybe = FuzzLeaf{"maybe", {}};
    all.words = {"a", "b"};
    all.guids = {all.guid, engine::Guid()};
    all.colours = {Float4(1, 0, 0, 1)};
    all.kinds = {FuzzKind::A, FuzzKind::B};
    // One filled and one empty inner list, to cover both lengths.
    all.nested = {{1, 2}, {}};
    all.points = {Float2(1, 2)};
    all.dates = {date};
    all.weights = {{"moo", 0.5f}};
    all.leaves = {{"x", FuzzLeaf{"y", {}}}};
    Seed(folder, "all", all);

    GeneticsValues genetics;
    // The optional part must exist before the next line reaches into it.
    genetics.amoebaStateValues.emplace();
    // Indexing adds the key with a default entry.
    genetics.amoebaStateValues->geneticEntries["moo"] = {};
    Seed(folder, "genetics", genetics);

    TraitsValues traits;
    traits.name = "Pip";
    traits.dateOfBirth = date;
    Seed(folder, "traits", traits);

    StructureValues structure;
    structure.bodyBezierPoints.resize(8);
    Seed(folder, "structure", structure);

    FamilyValues family;
    family.parentGUIDs = {guid, guid};
    family.childGUIDs = {engine::Guid()};
    Seed(folder, "family", family);

    AmoebaExplorationInfo exploration;
    exploration.exploredItems = {guid};
    Seed(folder, "exploration", exploration);

    CombinedAmoebaSphereState body;
    body.amoebaSphereStates.resize(3);
    body.amoebaAnchorStates.resize(1);
    Seed(folder, "spherestate", body);

    AmoebaSkillsInfo skills;
    skills.skills["pong"].id = "pong";
    Seed(folder, "skills", skills);

    AmoebaStateValues states;
    states.rawValues = {{"hun", 0.25f}, {"moo", 0.75f}};
    states.lastActiveTime = date;
    Seed(folder, "states", states);

    SnapshotsData snapshots;
    snapshots.snapshots.resize(2);
    Seed(folder, "snapshots", snapshots);

    AmoebaExposureData exposure;
    exposure.amoebaGUID = guid;
    exposure.itemExposureEntries.resize(2);
    Seed(folder, "exposure", exposure);

    AmoebaGroupValues group;
    group.amoebaGUIDs = {guid};
    group.groupName = "Pond";
    Seed(folder, "group", group);

    // Every field keeps its default.
    Seed(folder, "accountvalid", AccountValidInfo{});
    // Matches the plain list of int32_t that CheckStream also tries to read.
    Seed(folder, "list", std::vector<int32_t>{7, 9});
    return 0;
}
