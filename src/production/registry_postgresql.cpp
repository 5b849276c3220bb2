// The registry in a PostgreSQL database, for several stations on one order. A claim is
// one INSERT ... ON CONFLICT, so the database decides between two stations that claim
// one capcode at the same moment.
#include "production/capcode_registry.h"
#include "production/registry_sql.h"

#include <libpq-fe.h>

#include <limits>
#include <memory>
#include <mutex>

namespace rt593 {

namespace {

using namespace registry_sql;

// The database's clock, so that stations whose clocks differ agree on when a claim ends.
constexpr std::string_view now_ms = "(extract(epoch from clock_timestamp()) * 1000)::bigint";

// Deleter for Result, so every PGresult is cleared however the scope ends, including when run
// throws.
struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Parameters as text; std::nullopt is SQL NULL.
using Params = std::vector<std::optional<std::string>>;

class PostgresqlRegistry final : public CapcodeRegistry {
public:
    // shown_ holds without_password(url) and starts every error message; only PQconnectdb is given
    // the url as passed in.
    explicit PostgresqlRegistry(const std::string& url) : shown_(without_password(url))
    {
        conn_ = PQconnectdb(url.c_str());
        // PQconnectdb returns null only when it cannot allocate, hence the out-of-memory text; a
        // connection that failed must still be freed with PQfinish.
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            const std::string why = conn_ ? one_line(PQerrorMessage(conn_)) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw RegistryError(shown_ + ": the registry cannot be reached: " + why);
        }
        // The server's notices ("relation already exists, skipping") are not for the
        // person at the station.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        // A throwing constructor runs no destructor, so the connection is closed here before the
        // error goes on.
        try {
            create_tables();
        } catch (const RegistryError&) {
            PQfinish(conn_);
            conn_ = nullptr;
            throw;
        }
    }
    ~PostgresqlRegistry() override { PQfinish(conn_); }

    std::string where() const override { return shown_; }

    // The mutex keeps threads off the one connection at the same time; the transaction makes the
    // step row and any capcode row from insert_step land together or not at all.
    void add(const RegistryEntry& entry) override
    {
        const std::lock_guard lock(mutex_);
        Transaction t(*this);
        insert_step(entry);
        t.commit();
    }

    Claim claim(std::uint64_t capcode, const std::string& holder, const std::string& station, const std::string& port,
                const std::string& time, std::chrono::seconds timeout) override
    {
        const std::lock_guard lock(mutex_);
        for (;;) {
            // The insert takes a free capcode; on conflict it overwrites the row only when it is a
            // claim whose expires_ms has passed on the database clock, so a live claim or a
            // programmed capcode is left alone and RETURNING gives no row. The timeout goes in as
            // milliseconds: 30 s gives expires_ms = now + 30000.
            const Result r = run("INSERT INTO capcodes(capcode, state, holder, station, port, time, expires_ms)"
                                 " VALUES($1, 'claimed', $2, $3, $4, $5, "
                                     + std::string(now_ms) + " + $6)"
                                 " ON CONFLICT(capcode) DO UPDATE SET state = 'claimed', holder = excluded.holder,"
                                 " station = excluded.station, port = excluded.port, time = excluded.time,"
                                 " expires_ms = excluded.expires_ms"
                                 " WHERE capcodes.state = 'claimed' AND capcodes.expires_ms < "
                                     + std::string(now_ms) + " RETURNING capcode",
                                 {std::to_string(capcode), holder, station, port, time,
                                  std::to_string(static_cast<std::int64_t>(timeout.count()) * 1000)});
            if (PQntuples(r.get()) > 0)
                return {};
            const Result q = run("SELECT state, station, port, time FROM capcodes WHERE capcode = $1",
                                 {std::to_string(capcode)});
            // Neither statement runs in a transaction, so the holder can release the row between
            // them.
            if (PQntuples(q.get()) == 0)
                continue;  // released meanwhile: try again
            Claim c;
            // Any state but programmed is a live claim, by whatever holder.
            c.outcome = text(q, 0, 0) == state_programmed ? Claim::Outcome::Programmed
                                                          : Claim::Outcome::ClaimedElsewhere;
            c.station = text(q, 0, 1);
            c.port = text(q, 0, 2);
            c.time = text(q, 0, 3);
            return c;
        }
    }

    // Deletes only this holder's own claim; a programmed row or another holder's claim stays, and
    // a capcode not held changes nothing.
    void release(std::uint64_t capcode, const std::string& holder) override
    {
        const std::lock_guard lock(mutex_);
        run("DELETE FROM capcodes WHERE capcode = $1 AND holder = $2 AND state = 'claimed'",
            {std::to_string(capcode), holder});
    }

    // Only successful write and series steps count as programming the capcode, oldest first by id.
    std::vector<RegistryEntry> find(std::uint64_t capcode) override
    {
        const std::lock_guard lock(mutex_);
        return rows(run("SELECT " + std::string(step_columns)
                            + " FROM steps WHERE capcode = $1 AND outcome = 'ok'"
                              " AND operation IN ('write', 'series') ORDER BY id",
                        {std::to_string(capcode)}));
    }

    std::vector<RegistryEntry> list(std::optional<std::int64_t> since) override
    {
        const std::lock_guard lock(mutex_);
        // Without since, the lowest int64 lets every row through; a step whose time could not be
        // parsed has time_ms 0 and shows only for a since at or before 1970.
        return rows(run("SELECT " + std::string(step_columns) + " FROM steps WHERE time_ms >= $1 ORDER BY id",
                        {std::to_string(since.value_or(std::numeric_limits<std::int64_t>::min()))}));
    }

    bool take_over(const std::string& key, const std::vector<RegistryEntry>& entries) override
    {
        const std::lock_guard lock(mutex_);
        Transaction t(*this);
        // The key and the entries commit together: a key already present returns false and the
        // destructor rolls back, and a failure part way leaves no key, so a later take_over can
        // try again.
        const Result r = run("INSERT INTO taken_over(key) VALUES($1) ON CONFLICT(key) DO NOTHING RETURNING key", {key});
        if (PQntuples(r.get()) == 0)
            return false;
        for (const auto& e : entries)
            insert_step(e);
        t.commit();
        return true;
    }

private:
    void create_tables()
    {
        // Two stations that start on a new database at once would both create the tables
        // (CREATE ... IF NOT EXISTS is not safe against that): one waits for the other.
        Transaction t(*this);
        // A transaction-scoped advisory lock on a fixed key that every station uses; COMMIT or
        // ROLLBACK releases it, so a second station runs the CREATEs only after the first has
        // committed.
        run("SELECT pg_advisory_xact_lock(593)", {});
        run("CREATE TABLE IF NOT EXISTS steps("
            "id BIGSERIAL PRIMARY KEY, station TEXT NOT NULL, time TEXT NOT NULL, time_ms BIGINT NOT NULL,"
            " port TEXT NOT NULL, operation TEXT NOT NULL, first_capcode TEXT NOT NULL, capcode BIGINT,"
            " file TEXT NOT NULL, sha256 TEXT NOT NULL, firmware TEXT, outcome TEXT NOT NULL,"
            " message TEXT NOT NULL, note TEXT NOT NULL)",
            {});
        run("CREATE INDEX IF NOT EXISTS steps_capcode ON steps(capcode)", {});
        run("CREATE INDEX IF NOT EXISTS steps_time ON steps(time_ms)", {});
        run("CREATE TABLE IF NOT EXISTS capcodes("
            "capcode BIGINT PRIMARY KEY, state TEXT NOT NULL, holder TEXT NOT NULL, station TEXT NOT NULL,"
            " port TEXT NOT NULL, time TEXT NOT NULL, expires_ms BIGINT NOT NULL)",
            {});
        run("CREATE TABLE IF NOT EXISTS taken_over(key TEXT PRIMARY KEY)", {});
        t.commit();
    }

    class Transaction {
    public:
        // BEGIN here and ROLLBACK in the destructor unless commit ran, so any exception in between
        // undoes the work.
        explicit Transaction(PostgresqlRegistry& r) : r_(r) { r_.run("BEGIN", {}); }
        ~Transaction()
        {
            // PQexec is called directly rather than run, so a failing ROLLBACK cannot throw out of
            // a destructor.
            if (!done_)
                PQclear(PQexec(r_.conn_, "ROLLBACK"));
        }
        void commit()
        {
            // done_ is set only after COMMIT succeeded; a failing COMMIT throws and the destructor
            // still sends ROLLBACK.
            r_.run("COMMIT", {});
            done_ = true;
        }

    private:
        PostgresqlRegistry& r_;
        bool done_ = false;
    };

    // Server messages end in a newline and may span lines: "could not connect\n\tdetail\n" becomes
    // "could not connect  detail".
    static std::string one_line(std::string s)
    {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
            s.pop_back();
        for (char& c : s)
            if (c == '\n' || c == '\t')
                c = ' ';
        return s;
    }

    Result run(const std::string& sql, const Params& params)
    {
        std::vector<const char*> values;
        for (const auto& p : params)
            values.push_back(p ? p->c_str() : nullptr);
        Result r(PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                              nullptr, 0));
        // A null result means libpq ran out of memory; it is handled as a failed command.
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw RegistryError(shown_ + ": the registry cannot be written: " + one_line(PQerrorMessage(conn_)));
        return r;
    }

    static std::string text(const Result& r, int row, int col)
    {
        return std::string(PQgetvalue(r.get(), row, col), static_cast<std::size_t>(PQgetlength(r.get(), row, col)));
    }

    void insert_step(const RegistryEntry& e)
    {
        const LogRecord& r = e.record;
        // With no capcode from registry_capcode the steps row gets NULL, so find never returns it.
        const auto capcode = registry_capcode(r);
        run("INSERT INTO steps(station, time, time_ms, port, operation, first_capcode, capcode, file, sha256,"
            " firmware, outcome, message, note) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13)",
            {e.station, r.time, std::to_string(time_ms(r)), r.port, r.operation, r.first_capcode,
             capcode ? std::optional(std::to_string(*capcode)) : std::nullopt, r.file, r.sha256, r.firmware,
             r.outcome, r.message, r.note});
        // Only records for which programs_capcode holds mark the capcode programmed; the upsert
        // replaces any claim, and since claim and release touch only claimed rows, the row stays
        // programmed.
        if (!programs_capcode(r))
            return;
        run("INSERT INTO capcodes(capcode, state, holder, station, port, time, expires_ms)"
            " VALUES($1, 'programmed', '', $2, $3, $4, 0)"
            " ON CONFLICT(capcode) DO UPDATE SET state = 'programmed', holder = '',"
            " station = excluded.station, port = excluded.port, time = excluded.time, expires_ms = 0",
            {std::to_string(*capcode), e.station, r.port, r.time});
    }

    // Columns are read by position in step_columns order, station first; a NULL firmware stays
    // nullopt.
    static std::vector<RegistryEntry> rows(const Result& r)
    {
        std::vector<RegistryEntry> out;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            RegistryEntry e;
            e.station = text(r, i, 0);
            LogRecord& rec = e.record;
            rec.time = text(r, i, 1);
            rec.port = text(r, i, 2);
            rec.operation = text(r, i, 3);
            rec.first_capcode = text(r, i, 4);
            rec.file = text(r, i, 5);
            rec.sha256 = text(r, i, 6);
            if (!PQgetisnull(r.get(), i, 7))
                rec.firmware = text(r, i, 7);
            rec.outcome = text(r, i, 8);
            rec.message = text(r, i, 9);
            rec.note = text(r, i, 10);
            out.push_back(std::move(e));
        }
        return out;
    }

    std::string shown_;
    PGconn* conn_ = nullptr;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<CapcodeRegistry> open_postgresql_registry(const std::string& url)
{
    return std::make_unique<PostgresqlRegistry>(url);
}

}  // namespace rt593
