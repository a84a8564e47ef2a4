#include <sqlite3.h>

#include <map>

#include "backend/sql_database.h"

namespace backend {

namespace {

class SqliteDatabase : public SqlDatabase {
public:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    ~SqliteDatabase() override {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    using SqlDatabase::Exec;
    std::string kind() const override { return "sqlite"; }
    bool lastFailureRetryable() const override { return retryable_; }

    bool Exec(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows,
              std::string& error) override {
        retryable_ = false;
        if (params.empty() && !rows) {
            char* message = nullptr;
            if (int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message); code != SQLITE_OK) {
                retryable_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
                error = message ? message : "SQLite failed";
                sqlite3_free(message);
                return false;
            }
            return true;
        }
        // Statements are prepared once and kept: the store runs the same few again and again.
        sqlite3_stmt*& statement = statements_[sql];
        if (!statement && sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            statements_.erase(sql);
            return false;
        }
        for (size_t i = 0; i < params.size(); ++i) {
            std::string name = "$" + std::to_string(i + 1);
            int index = sqlite3_bind_parameter_index(statement, name.c_str());
            if (index == 0) continue;
            const SqlValue& value = params[i];
            if (std::holds_alternative<int64_t>(value))
                sqlite3_bind_int64(statement, index, std::get<int64_t>(value));
            else if (std::holds_alternative<std::string>(value)) {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            } else
                sqlite3_bind_null(statement, index);
        }
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            if (!rows) continue;
            SqlRow row;
            int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back();
                    continue;
                }
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
            }
            rows->push_back(std::move(row));
        }
        bool ok = step == SQLITE_DONE;
        if (!ok) {
            error = sqlite3_errmsg(db_);
            retryable_ = step == SQLITE_BUSY || step == SQLITE_LOCKED;
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return ok;
    }

private:
    sqlite3* db_;
    bool retryable_ = false;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlDatabase> SqlDatabase::OpenSqlite(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "SQLite could not open " + path;
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    auto database = std::make_unique<SqliteDatabase>(db);
    if (!database->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", error))
        return nullptr;
    return database;
}

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& address, std::string& error) {
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return OpenPostgres(address, error);
    return OpenSqlite(address, error);
}

}  // namespace backend
