// Every stream of the record reader fuzzer's corpus is read again here, under the test build's
// sanitizers: a stream that once crashed, hung or failed to write back the same bytes stays mended.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "fuzz_check.h"

namespace {

TEST(NrbfCorpus, EveryStreamReadsAndWritesBackTheSameBytes) {
    std::vector<std::string> streams = engine::Files::ListFiles(NRBF_CORPUS_DIR, "*");
    ASSERT_FALSE(streams.empty()) << "the corpus is missing: " << NRBF_CORPUS_DIR;
    size_t read = 0;
    for (const std::string& path : streams) {
        auto bytes = engine::Files::ReadAllBytes(path);
        ASSERT_TRUE(bytes) << path;
        EXPECT_EQ(nrbf_fuzz::CheckStream(*bytes), "") << engine::Files::FileName(path);
        ++read;
    }
    EXPECT_EQ(read, streams.size());
}

// The seeds each hold one stored record class: all of them must read as what they are.
TEST(NrbfCorpus, TheSeedsCoverEveryStoredRecordClass) {
    auto readsAs = []<class T>(const std::string& name, T*) {
        auto bytes = engine::Files::ReadAllBytes(std::string(NRBF_CORPUS_DIR) + "/" + name);
        T record{};
        return bytes && engine::nrbf::Decode(*bytes, record).ok();
    };
    EXPECT_TRUE(readsAs("genetics", static_cast<GeneticsValues*>(nullptr)));
    EXPECT_TRUE(readsAs("traits", static_cast<TraitsValues*>(nullptr)));
    EXPECT_TRUE(readsAs("structure", static_cast<StructureValues*>(nullptr)));
    EXPECT_TRUE(readsAs("family", static_cast<FamilyValues*>(nullptr)));
    EXPECT_TRUE(readsAs("exploration", static_cast<AmoebaExplorationInfo*>(nullptr)));
    EXPECT_TRUE(readsAs("spherestate", static_cast<CombinedAmoebaSphereState*>(nullptr)));
    EXPECT_TRUE(readsAs("skills", static_cast<AmoebaSkillsInfo*>(nullptr)));
    EXPECT_TRUE(readsAs("states", static_cast<AmoebaStateValues*>(nullptr)));
    EXPECT_TRUE(readsAs("snapshots", static_cast<SnapshotsData*>(nullptr)));
    EXPECT_TRUE(readsAs("exposure", static_cast<AmoebaExposureData*>(nullptr)));
    EXPECT_TRUE(readsAs("group", static_cast<AmoebaGroupValues*>(nullptr)));
    EXPECT_TRUE(readsAs("accountvalid", static_cast<AccountValidInfo*>(nullptr)));
}

}  // namespace
