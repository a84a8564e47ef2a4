#include <libpq-fe.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/sql_database.h"

namespace backend {

namespace {

// Every statement costs a round trip to the database and back, which a request's thread waits
// for. Inside a transaction the statements whose answer is only "done" (no rows asked for) are
// therefore not sent one by one: they wait, and go in one pipeline with the next statement that
// reads rows, or with the COMMIT. A failure among them is the failure of that statement or of the
// COMMIT, and the transaction is lost as it would be anyway (PostgreSQL ends a transaction at its
// first failed statement). A transaction's BEGIN, and a SET LOCAL after it, wait the same way; a
// transaction ended before anything of its own was sent is none at all.
class PostgresDatabase : public SqlDatabase {
public:
    explicit PostgresDatabase(PGconn* connection) : connection_(connection) {}
    ~PostgresDatabase() override { PQfinish(connection_); }

    using SqlDatabase::Exec;
    std::string kind() const override { return "postgresql"; }
    bool lastFailureRetryable() const override { return retryable_; }
    bool inTransaction() const override {
        return !waiting_.empty() || PQtransactionStatus(connection_) != PQTRANS_IDLE;
    }

    bool Exec(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows,
              std::string& error) override {
        retryable_ = false;
        bool plain = params.empty() && !rows;
        bool inBlock = !waiting_.empty() || PQtransactionStatus(connection_) == PQTRANS_INTRANS;
        if (plain && (sql == "BEGIN" ? !inTransaction() : inBlock && sql.rfind("SET LOCAL ", 0) == 0)) {
            waiting_.push_back({sql, {}, {}});
            return true;
        }
        if (plain && sql == "ROLLBACK") {
            waiting_.clear();
            if (PQtransactionStatus(connection_) == PQTRANS_IDLE) return true;
            return Finish(PQexec(connection_, sql.c_str()), nullptr, error);
        }
        if (plain && sql == "COMMIT") {
            // The transaction has not begun on the database: there is nothing to commit.
            if (!waiting_.empty() && waiting_.front().sql == "BEGIN" &&
                std::all_of(waiting_.begin(), waiting_.end(),
                            [](const Waiting& w) { return w.name.empty(); })) {
                waiting_.clear();
                return true;
            }
            if (waiting_.empty()) return Finish(PQexec(connection_, sql.c_str()), nullptr, error);
            waiting_.push_back({sql, {}, {}});
            return SendWaiting(nullptr, error);
        }
        if (plain) {
            // The tables' creation, savepoints: after what waits, on their own.
            if (!waiting_.empty() && !SendWaiting(nullptr, error)) return false;
            return Finish(PQexec(connection_, sql.c_str()), nullptr, error);
        }
        // Statements are prepared once on the connection and kept: PostgreSQL then parses and
        // plans each of the store's few statements once, not at every request.
        auto found = prepared_.find(sql);
        if (found == prepared_.end()) {
            std::string name = "s" + std::to_string(prepared_.size());
            PGresult* made = PQprepare(connection_, name.c_str(), sql.c_str(), 0, nullptr);
            if (PQresultStatus(made) != PGRES_COMMAND_OK) {
                waiting_.clear();
                return Finish(made, rows, error);
            }
            PQclear(made);
            found = prepared_.emplace(sql, name).first;
        }
        Waiting statement{sql, found->second, {}};
        for (const SqlValue& value : params) {
            if (std::holds_alternative<int64_t>(value))
                statement.values.emplace_back(std::to_string(std::get<int64_t>(value)));
            else if (std::holds_alternative<std::string>(value))
                statement.values.emplace_back(std::get<std::string>(value));
            else
                statement.values.emplace_back(std::nullopt);
        }
        waiting_.push_back(std::move(statement));
        if (inBlock && !rows) return true;
        return SendWaiting(rows, error);
    }

private:
    struct Waiting {
        std::string sql;
        std::string name;  // of the prepared statement; empty for a text sent as it is
        std::vector<std::optional<std::string>> values;
    };

    // Sends what waits, the last of it with `rows`: alone when it is one statement, else in one
    // pipeline. The first failure is the answer; the statements after it were not run.
    bool SendWaiting(std::vector<SqlRow>* rows, std::string& error) {
        std::vector<Waiting> batch = std::move(waiting_);
        waiting_.clear();
        if (batch.size() == 1 || PQenterPipelineMode(connection_) != 1) {
            for (size_t i = 0; i < batch.size(); ++i)
                if (!Finish(RunNow(batch[i]), i + 1 == batch.size() ? rows : nullptr, error)) return false;
            return true;
        }
        bool sent = true;
        for (const Waiting& statement : batch) sent = sent && Queue(statement);
        sent = sent && PQpipelineSync(connection_);
        PGresult* answer = nullptr;  // the first failure, else the last statement's result
        for (size_t i = 0; sent && i < batch.size(); ++i) {
            PGresult* result = PQgetResult(connection_);
            // Each statement's results end with a null.
            while (PGresult* more = result ? PQgetResult(connection_) : nullptr) PQclear(more);
            if (!result) break;
            ExecStatusType status = PQresultStatus(result);
            bool failed = status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
            if (!answer && (failed || i + 1 == batch.size())) {
                answer = result;
                continue;
            }
            PQclear(result);
        }
        while (PGresult* end = sent ? PQgetResult(connection_) : nullptr) {
            bool synced = PQresultStatus(end) == PGRES_PIPELINE_SYNC;
            PQclear(end);
            if (synced) break;
        }
        PQexitPipelineMode(connection_);
        return Finish(answer, rows, error);
    }

    // Runs the statement now; its result.
    PGresult* RunNow(const Waiting& statement) {
        if (statement.name.empty()) return PQexec(connection_, statement.sql.c_str());
        std::vector<const char*> values = Values(statement);
        return PQexecPrepared(connection_, statement.name.c_str(), static_cast<int>(values.size()),
                              values.data(), nullptr, nullptr, 0);
    }
    // Puts the statement into the pipeline; false when it could not be sent.
    bool Queue(const Waiting& statement) {
        if (statement.name.empty())
            return PQsendQueryParams(connection_, statement.sql.c_str(), 0, nullptr, nullptr, nullptr,
                                     nullptr, 0) == 1;
        std::vector<const char*> values = Values(statement);
        return PQsendQueryPrepared(connection_, statement.name.c_str(), static_cast<int>(values.size()),
                                   values.data(), nullptr, nullptr, 0) == 1;
    }
    static std::vector<const char*> Values(const Waiting& statement) {
        std::vector<const char*> values;
        for (const auto& value : statement.values) values.push_back(value ? value->c_str() : nullptr);
        return values;
    }

    // Reads the statement's rows into `rows` and clears the result; false with `error` when the
    // statement failed.
    bool Finish(PGresult* result, std::vector<SqlRow>* rows, std::string& error) {
        ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok) {
            // 40001: serialization failure, 40P01: deadlock detected.
            const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
            retryable_ = state && (std::string(state) == "40001" || std::string(state) == "40P01");
            error = result ? PQresultErrorMessage(result) : "";
            if (error.empty()) error = PQerrorMessage(connection_);
        } else if (rows && status == PGRES_TUPLES_OK) {
            int count = PQntuples(result), columns = PQnfields(result);
            for (int r = 0; r < count; ++r) {
                SqlRow row;
                for (int c = 0; c < columns; ++c) {
                    if (PQgetisnull(result, r, c))
                        row.emplace_back();
                    else
                        row.emplace_back(std::string(PQgetvalue(result, r, c),
                                                     static_cast<size_t>(PQgetlength(result, r, c))));
                }
                rows->push_back(std::move(row));
            }
        }
        PQclear(result);
        return ok;
    }

    PGconn* connection_;
    bool retryable_ = false;
    std::map<std::string, std::string> prepared_;  // statement text -> its name
    std::vector<Waiting> waiting_;                 // not sent yet, oldest first
};

}  // namespace

std::unique_ptr<SqlDatabase> SqlDatabase::OpenPostgres(const std::string& address, std::string& error) {
    PGconn* connection = PQconnectdb(address.c_str());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        error = connection ? PQerrorMessage(connection) : "PostgreSQL: out of memory";
        PQfinish(connection);
        return nullptr;
    }
    auto database = std::make_unique<PostgresDatabase>(connection);
    // Notices (a table that already exists) are not errors of the game.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return database;
}

}  // namespace backend
