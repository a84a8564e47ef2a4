// Transactions over one SQL connection as the store uses them, on SQLite and PostgreSQL alike: a
// transaction reads its own writes and others see them once it has committed; a write that fails
// takes the whole transaction with it, however far the transaction went on after it; a
// transaction that did nothing commits or rolls back as nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/sql_database.h"

namespace {

using backend::SqlDatabase;
using backend::SqlRow;

std::string TempDatabase() {
    auto path = std::filesystem::temp_directory_path() /
                ("zindelo-transactions-" + std::to_string(::getpid()) + ".sqlite");
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + end);
    return path.string();
}

std::string EmptyPostgresDatabase(const std::string& address) {
    std::string error;
    auto admin = SqlDatabase::OpenPostgres(address, error);
    EXPECT_TRUE(admin) << error;
    std::string name = "zindelo_transactions_" + std::to_string(::getpid());
    EXPECT_TRUE(admin->Exec("DROP DATABASE IF EXISTS " + name, error)) << error;
    EXPECT_TRUE(admin->Exec("CREATE DATABASE " + name, error)) << error;
    return address.substr(0, address.rfind('/') + 1) + name;
}

std::vector<std::string> Names(SqlDatabase& database) {
    std::vector<SqlRow> rows;
    std::string error;
    EXPECT_TRUE(database.Exec("SELECT name FROM things WHERE kind = $1 ORDER BY name", {std::string("t")},
                              &rows, error))
        << error;
    std::vector<std::string> names;
    for (const SqlRow& row : rows) names.push_back(row[0].value_or(""));
    return names;
}

bool Insert(SqlDatabase& database, const std::string& name, std::string& error) {
    return database.Exec("INSERT INTO things (name, kind) VALUES ($1, $2)", {name, std::string("t")}, nullptr,
                         error);
}

void Transactions(const std::string& address) {
    std::string error;
    auto one = SqlDatabase::Open(address, error);
    ASSERT_TRUE(one) << error;
    auto other = SqlDatabase::Open(address, error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(one->Exec("CREATE TABLE things (name TEXT PRIMARY KEY, kind TEXT NOT NULL)", error)) << error;

    // Its own writes, read inside the transaction; the other connection sees them after the commit.
    ASSERT_TRUE(one->Exec("BEGIN", error)) << error;
    EXPECT_TRUE(one->inTransaction());
    ASSERT_TRUE(Insert(*one, "a", error)) << error;
    ASSERT_TRUE(Insert(*one, "b", error)) << error;
    EXPECT_EQ(Names(*one), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(one->Exec("COMMIT", error)) << error;
    EXPECT_FALSE(one->inTransaction());
    EXPECT_EQ(Names(*other), (std::vector<std::string>{"a", "b"}));

    // A duplicate key in the middle: the failure is told by the write or, at the latest, by the
    // commit, and nothing of the transaction stays.
    ASSERT_TRUE(one->Exec("BEGIN", error)) << error;
    bool ok = Insert(*one, "c", error);
    ok = ok && Insert(*one, "a", error);
    ok = ok && Insert(*one, "d", error);
    ok = ok && one->Exec("COMMIT", error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    one->Exec("ROLLBACK", error);
    EXPECT_FALSE(one->inTransaction());
    EXPECT_EQ(Names(*other), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Names(*one), (std::vector<std::string>{"a", "b"}));

    // Transactions that did nothing.
    for (const char* end : {"COMMIT", "ROLLBACK"}) {
        ASSERT_TRUE(one->Exec("BEGIN", error)) << error;
        EXPECT_TRUE(one->Exec(end, error)) << end << ": " << error;
        EXPECT_FALSE(one->inTransaction()) << end;
    }

    // A write outside a transaction is there at once, and the connection goes on after a failed one.
    EXPECT_FALSE(Insert(*one, "b", error));
    ASSERT_TRUE(Insert(*one, "e", error)) << error;
    EXPECT_EQ(Names(*other), (std::vector<std::string>{"a", "b", "e"}));
}

TEST(SqlTransactions, SqliteReadOwnWritesAndFailWhole) {
    std::string path = TempDatabase();
    Transactions(path);
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
}

TEST(SqlTransactions, PostgresReadOwnWritesAndFailWhole) {
    const char* address = std::getenv("ZINDELO_TEST_POSTGRES");
    if (!address) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
    Transactions(EmptyPostgresDatabase(address));
}

}  // namespace
