// Writes a seed corpus for the record reader's fuzzer: one stream of each record type, filled.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/storage/nrbf.h"
#include "fuzz_records.h"

namespace {

void Write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = folder + "/" + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    constexpr std::string_view library = "Fuzz, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    FuzzAll all;
    all.text = "hello";
    all.guid = engine::Guid(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
    all.kind = FuzzKind::B;
    all.leaf.text = "leaf";
    all.leaf.children = {FuzzLeaf{"child", {}}};
    all.maybe = FuzzLeaf{"maybe", {}};
    all.words = {"a", "b"};
    all.guids = {all.guid, engine::Guid()};
    all.colours = {Float4(1, 0, 0, 1)};
    all.kinds = {FuzzKind::A, FuzzKind::B};
    all.nested = {{1, 2}, {}};
    all.points = {Float2(1, 2)};
    all.dates = {engine::DateTime::FromTicks(630822816000000000, engine::DateTimeKind::Utc)};
    all.weights = {{"moo", 0.5f}};
    all.leaves = {{"x", FuzzLeaf{"y", {}}}};
    Write(folder, "all", engine::nrbf::Encode(all, library));

    GeneticsValues genetics;
    genetics.amoebaStateValues.emplace();
    genetics.amoebaStateValues->geneticEntries["moo"] = {};
    Write(folder, "genetics", engine::nrbf::Encode(genetics, library));

    CombinedAmoebaSphereState body;
    body.amoebaSphereStates.resize(3);
    body.amoebaAnchorStates.resize(1);
    Write(folder, "spherestate", engine::nrbf::Encode(body, library));

    AmoebaSkillsInfo skills;
    skills.skills["pong"].id = "pong";
    Write(folder, "skills", engine::nrbf::Encode(skills, library));

    SnapshotsData snapshots;
    snapshots.snapshots.resize(2);
    Write(folder, "snapshots", engine::nrbf::Encode(snapshots, library));

    StructureValues structure;
    structure.bodyBezierPoints.resize(8);
    Write(folder, "structure", engine::nrbf::Encode(structure, library));

    Write(folder, "list", engine::nrbf::Encode(std::vector<int32_t>{7, 9}, library));
    return 0;
}
