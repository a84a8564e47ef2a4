// The store's writes of records on SQLite and PostgreSQL alike: a group of any size and holding any
// text comes back unchanged, and a group for a player that is not there is refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "backend/backend_store.h"
#include "backend/sql_database.h"

namespace {

using backend::BackendStore;
using backend::SqlDatabase;
using backend::StoredRecord;

// Texts that a quoting or an array's encoding could get wrong.
const std::vector<std::string> kHostileTexts = {
    "",
    " ",
    "  spaces before and after  ",
    "\"",
    "\\",
    "\\\"",
    "\"\\",
    "end\\",
    "{",
    "}",
    "{}",
    "{\"a\",\"b\"}",
    ",",
    "a,b",
    "NULL",
    "null",
    "'",
    "';--",
    "$1",
    "a\tb\nc\rd",
    "\x01\x02\x1f\x7f",
    "Zo\xc3\xab \xe2\x9c\x93 \xf0\x9f\xa6\xa0",
    "\\N",
    "{\"type\":\"S\",\"moo\":\"say \\\"hi\\\" \\\\ {x,y}\"}",
};

std::unique_ptr<BackendStore> OpenStore(const std::string& address) {
    std::string error;
    auto database = SqlDatabase::Open(address, error);
    EXPECT_TRUE(database) << error;
    // EXPECT_TRUE records a failure but does not leave the function, so this return keeps a null
    // database from being moved into a store. The caller stops on the null result.
    if (!database) return nullptr;
    auto store = std::make_unique<BackendStore>(std::move(database));
    EXPECT_TRUE(store->Migrate(error)) << error;
    return store;
}

class StoreWrites : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Only the SQLite branch sets `path_`; its being empty later tells `TearDown` that there
        // is no file to delete.
        if (GetParam() == "postgres") {
            const char* postgres = std::getenv("ZINDELO_TEST_POSTGRES");
            if (!postgres) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
            address_ = postgres;
        } else {
            path_ = (std::filesystem::temp_directory_path() /
                     ("zindelo-store-writes-" + std::to_string(::getpid()) + ".sqlite"))
                        .string();
            // The name holds no counter, so the tests of one process use the same file one after
            // another. Removing it first gives each an empty database.
            RemoveFile();
            address_ = path_;
        }
        store_ = OpenStore(address_);
        ASSERT_TRUE(store_);
    }
    void TearDown() override {
        // The store is released before its files are deleted, so the database is no longer open.
        // After a skipped set-up the pointer is null and the reset does nothing.
        store_.reset();
        if (!path_.empty()) RemoveFile();
    }
    void RemoveFile() {
        // SQLite may keep "-wal" and "-shm" files beside the database; removing one that does not
        // exist is not an error.
        for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + end);
    }
    std::string address_, path_;
    std::unique_ptr<BackendStore> store_;
};

TEST_P(StoreWrites, RecordGroupsOfAnySizeComeBackUnchanged) {
    // The tuple holds references into the record, so it must not outlive it. With the data
    // included, two records tie only when they are equal in all four fields.
    auto key = [](const StoredRecord& r) { return std::tie(r.directory, r.guid, r.file, r.data); };
    // There are 24 hostile texts: 1 and 2 use the first few, 30 goes round the list once and
    // starts again, 500 goes round it many times.
    for (size_t count : {size_t{1}, size_t{2}, size_t{30}, size_t{500}}) {
        // A new player for each size, so the counts below are not mixed with the records of the
        // previous round.
        std::string player = store_->CreatePlayer("Ann", 1000);
        ASSERT_FALSE(player.empty()) << store_->lastError();
        // Each record has a hostile text in each column, in turn; its key is made unique by a suffix.
        std::vector<StoredRecord> records;
        for (size_t i = 0; i < count; ++i) {
            const std::string& text = kHostileTexts[i % kHostileTexts.size()];
            const std::string& other = kHostileTexts[(i + 7) % kHostileTexts.size()];
            // The first 24 records differ by their texts alone; from then on the index is
            // appended. Records 0 and 24 both take the empty text, with `end\` as the other: their
            // guids become "" and "24", their files `end\` and `end\24`. The directory takes a
            // hostile text only at every fourth index and is "amoebas" otherwise.
            std::string unique = i < kHostileTexts.size() ? std::string() : std::to_string(i);
            records.push_back({i % 4 == 0 ? text : "amoebas", text + unique, other + unique, other + text});
        }
        // Both sides are sorted by the same comparison in C++, so the check does not depend on the
        // order in which either database returns text.
        std::sort(records.begin(), records.end(),
                  [&](const StoredRecord& a, const StoredRecord& b) { return key(a) < key(b); });
        ASSERT_TRUE(store_->PutRecords(BackendStore::RecordsToPut(player, records, 2000)))
            << count << ": " << store_->lastError();

        std::vector<StoredRecord> read;
        std::vector<std::string> directories;
        for (const StoredRecord& record : records) directories.push_back(record.directory);
        // `std::unique` drops only neighbouring duplicates, hence the sort. A directory listed
        // twice would have its records read twice and spoil the count.
        std::sort(directories.begin(), directories.end());
        directories.erase(std::unique(directories.begin(), directories.end()), directories.end());
        for (const std::string& directory : directories) {
            // One call per directory has to bring back all its records, as no second page is asked
            // for.
            auto page = store_->RecordsPage(player, directory, "", "", 1000);
            ASSERT_TRUE(page) << store_->lastError();
            read.insert(read.end(), page->begin(), page->end());
        }
        std::sort(read.begin(), read.end(),
                  [&](const StoredRecord& a, const StoredRecord& b) { return key(a) < key(b); });
        // Must stop the test on a mismatch, because the loop below indexes both lists up to
        // `count`.
        ASSERT_EQ(read.size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(read[i].directory, records[i].directory) << count << " records, #" << i;
            EXPECT_EQ(read[i].guid, records[i].guid) << count << " records, #" << i;
            EXPECT_EQ(read[i].file, records[i].file) << count << " records, #" << i;
            EXPECT_EQ(read[i].data, records[i].data) << count << " records, #" << i;
        }
        // A failed count becomes -1, which can never equal the expected number.
        EXPECT_EQ(store_->RecordCount(player).value_or(-1), static_cast<int64_t>(count));

        // Written again, the same keys keep one row each and take the new data.
        for (StoredRecord& record : records) record.data = "again " + record.data;
        ASSERT_TRUE(store_->PutRecords(BackendStore::RecordsToPut(player, records, 3000)))
            << store_->lastError();
        EXPECT_EQ(store_->RecordCount(player).value_or(-1), static_cast<int64_t>(count));
        auto page = store_->RecordsPage(player, records[0].directory, "", "", 1000);
        ASSERT_TRUE(page && !page->empty());
        // `rfind` with position 0 can match only at the start, so this is a test for the prefix.
        EXPECT_EQ(page->front().data.rfind("again ", 0), 0u) << page->front().data;
    }
}

TEST_P(StoreWrites, RecordsOfAPlayerThatIsNotThereAreRefused) {
    std::vector<StoredRecord> records = {{"amoebas", "g1", "states", "{}"},
                                         {"amoebas", "g2", "states", "{}"}};
    EXPECT_FALSE(store_->PutRecords(BackendStore::RecordsToPut("nobody", records, 2000)));
    EXPECT_FALSE(store_->lastError().empty());
    // Zero rather than -1: the count itself succeeded, and neither of the two records was stored.
    EXPECT_EQ(store_->RecordCount("nobody").value_or(-1), 0);
}

// `SetUp` compares the parameter with "postgres"; any other value would run on SQLite.
INSTANTIATE_TEST_SUITE_P(Sqlite, StoreWrites, ::testing::Values("sqlite"));
INSTANTIATE_TEST_SUITE_P(Postgres, StoreWrites, ::testing::Values("postgres"));

}  // namespace
