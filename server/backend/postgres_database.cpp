#include <libpq-fe.h>

#include <map>
#include <string>

#include "backend/sql_database.h"

namespace backend {

namespace {

class PostgresDatabase : public SqlDatabase {
public:
    explicit PostgresDatabase(PGconn* connection) : connection_(connection) {}
    ~PostgresDatabase() override { PQfinish(connection_); }

    using SqlDatabase::Exec;
    std::string kind() const override { return "postgresql"; }
    bool lastFailureRetryable() const override { return retryable_; }
    bool inTransaction() const override { return PQtransactionStatus(connection_) != PQTRANS_IDLE; }

    bool Exec(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows,
              std::string& error) override {
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            if (std::holds_alternative<int64_t>(params[i]))
                texts[i] = std::to_string(std::get<int64_t>(params[i]));
            else if (std::holds_alternative<std::string>(params[i]))
                texts[i] = std::get<std::string>(params[i]);
            else
                continue;
            values[i] = texts[i].c_str();
        }
        PGresult* result = nullptr;
        if (params.empty() && !rows) {
            result = PQexec(connection_, sql.c_str());
        } else {
            // Statements are prepared once on the connection and kept: PostgreSQL then parses
            // and plans each of the store's few statements once, not at every request.
            auto found = prepared_.find(sql);
            if (found == prepared_.end()) {
                std::string name = "s" + std::to_string(prepared_.size());
                PGresult* made = PQprepare(connection_, name.c_str(), sql.c_str(), 0, nullptr);
                bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
                if (ok) found = prepared_.emplace(sql, name).first;
                if (!ok) {
                    result = made;
                } else {
                    PQclear(made);
                }
            }
            if (!result)
                result = PQexecPrepared(connection_, found->second.c_str(), static_cast<int>(params.size()),
                                        values.data(), nullptr, nullptr, 0);
        }
        ExecStatusType status = PQresultStatus(result);
        bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        retryable_ = false;
        if (!ok) {
            // 40001: serialization failure, 40P01: deadlock detected.
            const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            retryable_ = state && (std::string(state) == "40001" || std::string(state) == "40P01");
            error = PQresultErrorMessage(result);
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

private:
    PGconn* connection_;
    bool retryable_ = false;
    std::map<std::string, std::string> prepared_;  // statement text -> its name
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
