#include <sqlite3.h>

#include <strings.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "backend/sql_database.h"

namespace backend {

namespace {

// What the connections of this process to one database file share. The writer lock: SQLite takes
// one writer at a time, and a writer that waits here wakes the moment the other is done, where
// SQLite's own waiting for a busy file would poll. The checkpoints: the write-ahead log is copied
// into the file by a thread of its own a few times a second, without stopping writers, instead of
// by the writer whose commit fills it while every other writer waits.
class SharedFile {
public:
    explicit SharedFile(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &checkpoints_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(checkpoints_);
            checkpoints_ = nullptr;
            return;
        }
        thread_ = std::thread([this] { Checkpoints(); });
    }
    ~SharedFile() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        sqlite3_close(checkpoints_);
    }
    std::mutex writer;
    bool checkpointing() const { return checkpoints_ != nullptr; }

private:
    void Checkpoints() {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping_; }))
            sqlite3_wal_checkpoint_v2(checkpoints_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    sqlite3* checkpoints_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

std::shared_ptr<SharedFile> Shared(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<SharedFile>> files;
    std::error_code ignored;
    std::string key = std::filesystem::weakly_canonical(path, ignored).string();
    std::lock_guard lock(mutex);
    std::shared_ptr<SharedFile> found = files[key].lock();
    if (!found) {
        found = std::make_shared<SharedFile>(path);
        files[key] = found;
    }
    return found;
}

bool StartsWith(const std::string& sql, const char* word) {
    size_t length = std::strlen(word);
    return sql.size() >= length && strncasecmp(sql.c_str(), word, length) == 0;
}

bool IsTransactionControl(const std::string& sql) {
    return sql.find(';') == std::string::npos &&
           (StartsWith(sql, "BEGIN") || StartsWith(sql, "COMMIT") || StartsWith(sql, "ROLLBACK") ||
            StartsWith(sql, "SAVEPOINT") || StartsWith(sql, "RELEASE"));
}

class SqliteDatabase : public SqlDatabase {
public:
    SqliteDatabase(sqlite3* db, std::shared_ptr<SharedFile> file)
        : db_(db), file_(std::move(file)), writing_(file_->writer, std::defer_lock) {}
    ~SqliteDatabase() override {
        for (auto& [sql, prepared] : statements_) sqlite3_finalize(prepared.statement);
        sqlite3_close(db_);
    }

    using SqlDatabase::Exec;
    std::string kind() const override { return "sqlite"; }
    bool lastFailureRetryable() const override { return retryable_; }
    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }

    bool Exec(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows,
              std::string& error) override {
        // A transaction holds the writer lock from its start to its end; a write outside one holds
        // it for its statement.
        bool ends = StartsWith(sql, "COMMIT") || StartsWith(sql, "ROLLBACK");
        std::unique_lock<std::mutex> statementLock(file_->writer, std::defer_lock);
        if (StartsWith(sql, "BEGIN")) {
            if (!writing_.owns_lock()) writing_.lock();
        } else if (!writing_.owns_lock() && !ends && !StartsWith(sql, "SELECT")) {
            statementLock.lock();
        }
        bool ok = Run(sql, params, rows, error);
        if (StartsWith(sql, "BEGIN") && !ok && writing_.owns_lock()) writing_.unlock();
        if (ends && writing_.owns_lock() && sqlite3_get_autocommit(db_)) writing_.unlock();
        return ok;
    }

private:
    bool Run(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows,
             std::string& error) {
        retryable_ = false;
        // The statements that open and close transactions and savepoints come with every write:
        // they are kept prepared too. Others without parameters (the tables' creation, several
        // statements in one text) run once.
        if (params.empty() && !rows && !IsTransactionControl(sql)) {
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
        Prepared& prepared = statements_[sql];
        if (!prepared.statement) {
            if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &prepared.statement, nullptr) != SQLITE_OK) {
                error = sqlite3_errmsg(db_);
                statements_.erase(sql);
                return false;
            }
            // SQLite numbers the parameters in the order they first appear; $n is found by name
            // once, not at every run (a group upload has over a hundred).
            int count = sqlite3_bind_parameter_count(prepared.statement);
            for (int index = 1; index <= count; ++index) {
                const char* name = sqlite3_bind_parameter_name(prepared.statement, index);
                if (!name || name[0] != '$') continue;
                size_t number = std::strtoul(name + 1, nullptr, 10);
                if (number == 0) continue;
                if (prepared.indexOf.size() < number) prepared.indexOf.resize(number, 0);
                prepared.indexOf[number - 1] = index;
            }
        }
        sqlite3_stmt* statement = prepared.statement;
        // The texts are bound where they lie, not copied: `params` outlives the statement's run,
        // whose bindings are cleared before this returns.
        for (size_t i = 0; i < params.size(); ++i) {
            int index = i < prepared.indexOf.size() ? prepared.indexOf[i] : 0;
            if (index == 0) continue;
            const SqlValue& value = params[i];
            if (std::holds_alternative<int64_t>(value))
                sqlite3_bind_int64(statement, index, std::get<int64_t>(value));
            else if (std::holds_alternative<std::string>(value)) {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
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

    sqlite3* db_;
    std::shared_ptr<SharedFile> file_;
    std::unique_lock<std::mutex> writing_;
    bool retryable_ = false;
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        std::vector<int> indexOf;  // the SQLite index of $1, $2, ... (0: not in the statement)
    };
    std::unordered_map<std::string, Prepared> statements_;
};

}  // namespace

std::unique_ptr<SqlDatabase> SqlDatabase::OpenSqlite(const std::string& path, std::string& error) {
    // SQLite counts every allocation it makes under one lock of the whole process, for figures
    // nothing here reads; without them its writes take that lock no more. (Once SQLite has begun,
    // as in a process that used it before, the call changes nothing and fails harmlessly.)
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
    // A store file that is there but holds nothing was emptied or cut short: opened, it would be
    // made anew with none of its players. (A new store is made where no file is; one just begun
    // holds its pages in the write-ahead log until they are copied over.)
    auto bytes = [](const std::string& file) {
        std::error_code unknown;
        const uintmax_t size = std::filesystem::file_size(file, unknown);
        return unknown ? uintmax_t(0) : size;
    };
    std::error_code unknown;
    if (std::filesystem::is_regular_file(path, unknown) && bytes(path) == 0 && bytes(path + "-wal") == 0) {
        error = "The store " + path +
                " is an empty file: it was emptied or cut short, and is not made anew; move it away to begin "
                "a new store";
        return nullptr;
    }
    sqlite3* db = nullptr;
    // A connection serves one thread at a time (the store hands it from one to the next under a
    // lock of its own), so SQLite need not lock it again at every call.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "SQLite could not open " + path;
        sqlite3_close(db);
        return nullptr;
    }
    // While another connection writes, try again every tenth of a millisecond for at most five
    // seconds: SQLite's own busy timeout sleeps up to 100 ms between tries, which under many
    // short writes makes every request wait far longer than the writes take.
    sqlite3_busy_handler(
        db,
        [](void*, int tries) {
            if (tries >= 50000) return 0;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            return 1;
        },
        nullptr);
    auto file = Shared(path);
    bool checkpointing = file->checkpointing();
    auto database = std::make_unique<SqliteDatabase>(db, std::move(file));
    if (!database->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", error))
        return nullptr;
    if (checkpointing && !database->Exec("PRAGMA wal_autocheckpoint=0", error)) return nullptr;
    return database;
}

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& address, std::string& error) {
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return OpenPostgres(address, error);
    return OpenSqlite(address, error);
}

}  // namespace backend
