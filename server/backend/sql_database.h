#pragma once
// One SQL connection, as the backend's store uses it: statements with the numbered parameters
// $1, $2, ... (every value bound, never pasted into the text), rows read back as texts, and
// transactions. Two kinds: SQLite (a file) and PostgreSQL (an address "postgresql://...").

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace backend {

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;
    // False with `error` set when the statement fails; `rows` (when given) gets the result.
    virtual bool Exec(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows,
                      std::string& error) = 0;
    virtual std::string kind() const = 0;
    // Whether the last failed statement failed only for the moment (a deadlock, a serialization
    // failure, a busy database), so that its transaction may be tried again.
    virtual bool lastFailureRetryable() const = 0;
    // Whether a transaction is open on the connection (a failed statement may have ended it).
    virtual bool inTransaction() const = 0;

    bool Exec(const std::string& sql, std::string& error) { return Exec(sql, {}, nullptr, error); }

    // "postgresql://..." or "postgres://..." opens PostgreSQL, anything else is a SQLite file.
    static std::unique_ptr<SqlDatabase> Open(const std::string& address, std::string& error);
    static std::unique_ptr<SqlDatabase> OpenSqlite(const std::string& path, std::string& error);
    static std::unique_ptr<SqlDatabase> OpenPostgres(const std::string& address, std::string& error);
};

}  // namespace backend
