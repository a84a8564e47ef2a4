// Record save and load: a genetics record and a body of ten spheres, as bytes (encode/decode)
// and as files through AmoebaFile (atomic write, read and bind); a full amoeba save as the
// calling thread pays for it, against the same save written out before the call returns; the
// largest honest amoeba loaded, against a hostile record refused; item config strings parsed at
// three sizes, ten times apart.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "amoeba_record_values.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/background_writer.h"
#include "engine/core/files.h"
#include "nrbf_test_util.h"
#include "world/playground/playground_item.h"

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

// A data folder, an account and the upload queue every save is entered in.
struct DataFolder {
    DataFolder() {
        path = (std::filesystem::temp_directory_path() / "zindelo-storage-bench").string();
        std::filesystem::create_directories(path);
        engine::Files::SetDataFolder(path);
        account.userId = "0";
        account.loginType = LoginType::Facebook;
    }
    ~DataFolder() {
        AmoebaFile::FlushPendingSaves();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
    AccountManager account;
    RemoteUpdateManager uploads;
};

// Every record of one amoeba, as large as an honest one gets: fifty spheres, a thousand
// explored items.
struct FullAmoeba : AmoebaRecordValues {
    FullAmoeba() {
        genetics = Genetics();
        traits.name = "Pip";
        structure.bodyBezierPoints.resize(8);
        family.parentGUIDs = {engine::Guid::NewGuid(), engine::Guid::NewGuid()};
        for (int i = 0; i < 1000; ++i) exploration.exploredItems.push_back(engine::Guid::NewGuid());
        body.amoebaSphereStates.resize(50);
        body.amoebaAnchorStates.resize(49);
        for (const char* skill : {"pong", "fetch", "swim"}) skills.skills[skill].id = skill;
        for (const char* key : {"moo", "hun", "str", "bor", "int", "cur", "phy", "fri", "cre", "drt"})
            states.rawValues[key] = 0.5f;
        snapshots.snapshots.resize(10);
        active.itemExposureEntries.resize(20);
        inactive.itemExposureEntries.resize(20);
        records = Bundle(engine::Guid::NewGuid());
    }
    void LoadAll() const {
        const engine::Guid& g = records.guid;
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaGenetics(g));
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaTraits(g));
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaStructure(g));
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaFamily(g));
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaExplorationInfo(g));
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaSphereState(g));
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaSkills(g));
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaStateValues(g));
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaSnapshotsData(g));
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaActiveExposure(g));
        benchmark::DoNotOptimize(AmoebaFile::LoadAmoebaInactiveExposure(g));
    }
    AmoebaFile::AmoebaRecords records;
};

// The family record of the slow-input shape: its parent list holds `references` references to one
// GUID object that carries a thousand members before its own (a million: about 5 MB).
std::vector<uint8_t> HostileFamily(int32_t references) {
    nrbf_test::StreamBuilder s;
    s.Library(2, AmoebaFile::recordLibraryName);
    s.Class(1, FamilyValues::RecordClassName, {{"parentGUIDs"}}, 2).Reference(3);
    s.ObjectArray(3, references);
    for (int32_t i = 0; i < references; ++i) s.Reference(4);
    std::vector<nrbf_test::StreamBuilder::Member> members;
    for (int i = 0; i < 1000; ++i) members.push_back({"decoy" + std::to_string(i), 0, 2});
    members.push_back({"_a", 0, 8});
    members.push_back({"_b", 0, 7});
    members.push_back({"_c", 0, 7});
    for (const char* name : {"_d", "_e", "_f", "_g", "_h", "_i", "_j", "_k"}) members.push_back({name, 0, 2});
    s.Class(4, "System.Guid", members);
    for (int i = 0; i < 1000; ++i) s.Byte(0);
    s.I32(1).Byte(2).Byte(0).Byte(3).Byte(0);
    for (int i = 0; i < 8; ++i) s.Byte(uint8_t(i));
    return s.End();
}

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

// A full amoeba save (eleven files) as the calling thread pays for it: encoding, the upload queue
// entries and handing the bytes over. The writes land between iterations, untimed.
void BM_AmoebaFullSaveCallerCost(benchmark::State& state) {
    DataFolder folder;
    FullAmoeba amoeba;
    for (auto _ : state) {
        AmoebaFile::SaveAmoeba(amoeba.records, true, UploadPriority::Low);
        state.PauseTiming();
        AmoebaFile::FlushPendingSaves();
        state.ResumeTiming();
    }
}

// The same save when the caller waits until all eleven files are on the disk, as every save did
// before saves left the frame.
void BM_AmoebaFullSaveSynchronous(benchmark::State& state) {
    DataFolder folder;
    FullAmoeba amoeba;
    for (auto _ : state) {
        AmoebaFile::SaveAmoeba(amoeba.records, true, UploadPriority::Low);
        AmoebaFile::FlushPendingSaves();
    }
}

// The eleven files of the largest honest amoeba, loaded.
void BM_LargestAmoebaLoad(benchmark::State& state) {
    DataFolder folder;
    FullAmoeba amoeba;
    AmoebaFile::SaveAmoeba(amoeba.records, true, UploadPriority::Never);
    AmoebaFile::FlushPendingSaves();
    for (auto _ : state) amoeba.LoadAll();
}

// The hostile family record refused through the same load (read, parse, bind until the work
// budget runs out, move aside). The file is put back between iterations, untimed.
void BM_HostileFamilyRefused(benchmark::State& state) {
    DataFolder folder;
    const std::vector<uint8_t> hostile = HostileFamily(static_cast<int32_t>(state.range(0)));
    const engine::Guid guid = engine::Guid::NewGuid();
    const std::string amoebaFolder = AmoebaFile::CurrentRoot() + "/amoebas/" + guid.ToString();
    const std::string path = amoebaFolder + "/family.dat";
    engine::Log::SetStderr(false);  // the refusals are warnings and errors, which the switch keeps
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& aside : engine::Files::ListFiles(amoebaFolder, "family.dat.corrupt-*"))
            engine::Files::DeleteFile(aside);
        engine::Files::WriteAllBytes(path, hostile);
        state.ResumeTiming();
        if (AmoebaFile::LoadAmoebaFamily(guid)) state.SkipWithError("the hostile record was not refused");
    }
    engine::Log::SetStderr(true);
    state.counters["bytes"] = static_cast<double>(hostile.size());
}

// Item config strings of about `bytes` characters: pairs with no "=" (each logged until the
// string's tenth), or distinct keys.
std::string BadPieces(size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "brokenpiece" + std::to_string(text.size()) + ";";
    return text;
}

std::string DistinctKeys(size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "key" + std::to_string(i) + "=" + std::to_string(i) + ";";
    text.pop_back();
    return text;
}

template <std::string (*Make)(size_t)>
void BM_ParseConfigString(benchmark::State& state) {
    const std::string text = Make(static_cast<size_t>(state.range(0)) * 1024);
    engine::Log::SetStderr(false);
    for (auto _ : state) benchmark::DoNotOptimize(PlaygroundItem::ParseConfigString(&text));
    engine::Log::SetStderr(true);
    state.counters["bytes"] = static_cast<double>(text.size());
}

}  // namespace

BENCHMARK(BM_ParseConfigString<BadPieces>)
    ->Name("BM_ParseConfigStringBadPieces")
    ->Arg(4)
    ->Arg(40)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseConfigString<DistinctKeys>)
    ->Name("BM_ParseConfigStringDistinctKeys")
    ->Arg(4)
    ->Arg(40)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmoebaFullSaveCallerCost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmoebaFullSaveSynchronous)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestAmoebaLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileFamilyRefused)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneticsEncode);
BENCHMARK(BM_GeneticsDecode);
BENCHMARK(BM_SphereStateEncode);
BENCHMARK(BM_SphereStateDecode);
BENCHMARK(BM_GeneticsSaveFile);
BENCHMARK(BM_GeneticsLoadFile);
BENCHMARK(BM_SphereStateSaveFile);
BENCHMARK(BM_SphereStateLoadFile);
