// Record save and load: a genetics record and a body of ten spheres, as bytes (encode/decode)
// and as files through AmoebaFile (atomic write, read and bind).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/files.h"
#include "online/account_manager.h"
#include "storage/amoeba_file.h"

namespace {

GeneticsValues Genetics() {
    GeneticsValues g;
    g.gender = Gender::Male;
    g.bodyAspectRatio = 1.8f;
    g.numberOfEyes = 2;
    g.bodyColor = Float4(0.2f, 0.4f, 0.6f, 1);
    g.eyePupilColor = Float4(0, 0, 0, 1);
    g.amoebaStateValues.emplace();
    for (const char* key : {"moo", "hun", "str", "bor", "int", "cur", "phy", "fri", "cre", "drt"})
        g.amoebaStateValues->geneticEntries[key] = {1, "", 0.5f, 0.1f, 0.1f, 0.6f, 0.6f};
    return g;
}

CombinedAmoebaSphereState Body() {
    CombinedAmoebaSphereState body;
    for (int i = 0; i < 10; ++i) {
        AmoebaSphereState s;
        s.position = Float3(static_cast<float>(i), 0.5f, 0);
        s.rotation = Float4(0, 0, 0, 1);
        s.scale = Float3(1, 1, 1);
        s.isHead = i == 0;
        s.isTail = i == 9;
        s.creationDate = engine::DateTime::FromTicks(637000000000000000 + i);
        body.amoebaSphereStates.push_back(s);
    }
    body.amoebaAnchorStates.resize(2);
    return body;
}

template <class T>
void Encode(benchmark::State& state, const T& record) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::nrbf::Encode(record, AmoebaFile::recordLibraryName));
}

template <class T>
void Decode(benchmark::State& state, const T& record) {
    auto bytes = engine::nrbf::Encode(record, AmoebaFile::recordLibraryName);
    for (auto _ : state) {
        T out;
        benchmark::DoNotOptimize(engine::nrbf::Decode(bytes, out));
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

struct DataFolder {
    DataFolder() {
        path = (std::filesystem::temp_directory_path() / "zindelo-storage-bench").string();
        std::filesystem::create_directories(path);
        engine::Files::SetDataFolder(path);
        account.userId = "0";
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
    AccountManager account;
};

void BM_GeneticsEncode(benchmark::State& state) {
    Encode(state, Genetics());
}
void BM_GeneticsDecode(benchmark::State& state) {
    Decode(state, Genetics());
}
void BM_SphereStateEncode(benchmark::State& state) {
    Encode(state, Body());
}
void BM_SphereStateDecode(benchmark::State& state) {
    Decode(state, Body());
}

void BM_GeneticsSaveFile(benchmark::State& state) {
    DataFolder folder;
    GeneticsValues g = Genetics();
    AmoebaFile::AmoebaRecords amoeba;
    amoeba.guid = engine::Guid::NewGuid();
    amoeba.genetics = &g;
    for (auto _ : state)
        benchmark::DoNotOptimize(AmoebaFile::SaveAmoebaGenetics(amoeba, UploadPriority::Never));
}

void BM_GeneticsLoadFile(benchmark::State& state) {
    DataFolder folder;
    GeneticsValues g = Genetics();
    AmoebaFile::AmoebaRecords amoeba;
    amoeba.guid = engine::Guid::NewGuid();
    amoeba.genetics = &g;
    AmoebaFile::SaveAmoebaGenetics(amoeba, UploadPriority::Never);
    for (auto _ : state) benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaGenetics(amoeba.guid));
}

void BM_SphereStateSaveFile(benchmark::State& state) {
    DataFolder folder;
    CombinedAmoebaSphereState body = Body();
    AmoebaFile::AmoebaRecords amoeba;
    amoeba.guid = engine::Guid::NewGuid();
    amoeba.body = &body;
    for (auto _ : state)
        benchmark::DoNotOptimize(AmoebaFile::SaveAmoebaSphereState(amoeba, UploadPriority::Never));
}

void BM_SphereStateLoadFile(benchmark::State& state) {
    DataFolder folder;
    CombinedAmoebaSphereState body = Body();
    AmoebaFile::AmoebaRecords amoeba;
    amoeba.guid = engine::Guid::NewGuid();
    amoeba.body = &body;
    AmoebaFile::SaveAmoebaSphereState(amoeba, UploadPriority::Never);
    for (auto _ : state) benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaSphereState(amoeba.guid));
}

}  // namespace

BENCHMARK(BM_GeneticsEncode);
BENCHMARK(BM_GeneticsDecode);
BENCHMARK(BM_SphereStateEncode);
BENCHMARK(BM_SphereStateDecode);
BENCHMARK(BM_GeneticsSaveFile);
BENCHMARK(BM_GeneticsLoadFile);
BENCHMARK(BM_SphereStateSaveFile);
BENCHMARK(BM_SphereStateLoadFile);
