// The registry in an SQLite file: the default, for one station (or several processes of
// one station). Writers wait for each other through SQLite's own locking.
#include "production/capcode_registry.h"
#include "production/log_append.h"
#include "production/registry_sql.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>

namespace rt593 {

namespace {

using namespace registry_sql;

// Long enough for another process's transaction of a few rows, short enough that a
// station stuck on a lock says so.
constexpr int busy_timeout_ms = 15000;

// Owns one prepared statement and finalizes it on every path, including when a later bind or step
// throws; copying is deleted so it is never finalized twice.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
            throw RegistryError(std::string("the registry cannot be read: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const std::string& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be a temporary that is
        // gone before step. Parameter indexes start at 1.
        check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int i, std::int64_t v)
    {
        check(sqlite3_bind_int64(stmt_, i, v));
        return *this;
    }
    Statement& bind_null(int i)
    {
        check(sqlite3_bind_null(stmt_, i));
        return *this;
    }
    // True while there is a row.
    bool step()
    {
        // SQLITE_BUSY after the busy timeout, a constraint failure or any other error throws.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw RegistryError(std::string("the registry cannot be written: ") + sqlite3_errmsg(db_));
    }
    std::string text(int col) const
    {
        // sqlite3_column_text comes before sqlite3_column_bytes so the length is that of the text
        // form; a NULL column gives a null pointer and so an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    // rows asks this before text on the same column, as SQLite leaves the type undefined once a
    // value has been converted.
    bool is_null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            throw RegistryError(std::string("the registry cannot be written: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// SQLite's clock in milliseconds since 1970 (it has no sub-second unixepoch() before 3.42).
constexpr std::string_view now_ms = "CAST((julianday('now') - 2440587.5) * 86400000.0 AS INTEGER)";

class SqliteRegistry final : public CapcodeRegistry {
public:
    explicit SqliteRegistry(std::string file) : file_(std::move(file))
    {
        // Made with mode 0600 like the log it replaces (SQLite's own files take the
        // database's mode); a link or anything but a regular file is refused.
        if (const std::string error = append_line(file_, ""); !error.empty())
            throw RegistryError(error + ": the registry cannot be opened");
        // FULLMUTEX serialises use of the handle inside SQLite too; on an error the handle may
        // still be set and must be closed, and it is null only when memory ran out.
        if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr)
            != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw RegistryError(file_ + ": the registry cannot be opened: " + why);
        }
        // Each statement waits up to 15 s for another process's lock before failing with
        // SQLITE_BUSY.
        sqlite3_busy_timeout(db_, busy_timeout_ms);
        try {
            // WAL: readers (registry list) never wait for a station that is writing.
            exec("PRAGMA journal_mode=WAL");
            // In WAL mode NORMAL syncs at checkpoints rather than at every commit: a committed row
            // survives a program crash but may be lost at a power failure.
            exec("PRAGMA synchronous=NORMAL");
            exec("CREATE TABLE IF NOT EXISTS steps("
                 "id INTEGER PRIMARY KEY, station TEXT NOT NULL, time TEXT NOT NULL, time_ms INTEGER NOT NULL,"
                 " port TEXT NOT NULL, operation TEXT NOT NULL, first_capcode TEXT NOT NULL, capcode INTEGER,"
                 " file TEXT NOT NULL, sha256 TEXT NOT NULL, firmware TEXT, outcome TEXT NOT NULL,"
                 " message TEXT NOT NULL, note TEXT NOT NULL)");
            exec("CREATE INDEX IF NOT EXISTS steps_capcode ON steps(capcode)");
            exec("CREATE INDEX IF NOT EXISTS steps_time ON steps(time_ms)");
            exec("CREATE TABLE IF NOT EXISTS capcodes("
                 "capcode INTEGER PRIMARY KEY, state TEXT NOT NULL, holder TEXT NOT NULL, station TEXT NOT NULL,"
                 " port TEXT NOT NULL, time TEXT NOT NULL, expires_ms INTEGER NOT NULL)");
            exec("CREATE TABLE IF NOT EXISTS taken_over(key TEXT PRIMARY KEY)");
        } catch (const RegistryError& e) {
            sqlite3_close(db_);
            throw RegistryError(file_ + ": " + e.what());
        }
    }
    ~SqliteRegistry() override { sqlite3_close(db_); }

    std::string where() const override { return file_; }

    // The mutex serialises this process's threads on the handle; the IMMEDIATE transaction
    // serialises against other processes and commits the step row and any capcode row together.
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
            {
                // Inserts a free capcode or overwrites a claim whose expires_ms has passed on
                // SQLite's clock; a live claim or a programmed row is left and RETURNING yields
                // nothing. The timeout goes in as milliseconds, 30 s giving now + 30000.
                Statement s(db_, "INSERT INTO capcodes(capcode, state, holder, station, port, time, expires_ms)"
                                 " VALUES(?1, 'claimed', ?2, ?3, ?4, ?5, "
                                     + std::string(now_ms) + " + ?6)"
                                 " ON CONFLICT(capcode) DO UPDATE SET state = 'claimed', holder = excluded.holder,"
                                 " station = excluded.station, port = excluded.port, time = excluded.time,"
                                 " expires_ms = excluded.expires_ms"
                                 " WHERE capcodes.state = 'claimed' AND capcodes.expires_ms < "
                                     + std::string(now_ms) + " RETURNING capcode");
                s.bind(1, static_cast<std::int64_t>(capcode)).bind(2, holder).bind(3, station).bind(4, port);
                s.bind(5, time).bind(6, static_cast<std::int64_t>(timeout.count()) * 1000);
                // The first step makes the change and returns its row; stepping on to SQLITE_DONE
                // finishes the statement, and the block's end finalizes it, before the SELECT.
                const bool claimed = s.step();
                while (s.step()) {
                }
                if (claimed)
                    return {};
            }
            Statement q(db_, "SELECT state, station, port, time FROM capcodes WHERE capcode = ?1");
            q.bind(1, static_cast<std::int64_t>(capcode));
            // Neither statement is in a transaction, so the holder may release the row between
            // them; the loop then tries the insert again.
            if (!q.step())
                continue;  // released meanwhile: try again
            Claim c;
            c.outcome = q.text(0) == state_programmed ? Claim::Outcome::Programmed : Claim::Outcome::ClaimedElsewhere;
            c.station = q.text(1);
            c.port = q.text(2);
            c.time = q.text(3);
            return c;
        }
    }

    // Removes only this holder's own claim; programmed rows and other holders' claims stay, and a
    // capcode not held changes nothing.
    void release(std::uint64_t capcode, const std::string& holder) override
    {
        const std::lock_guard lock(mutex_);
        Statement s(db_, "DELETE FROM capcodes WHERE capcode = ?1 AND holder = ?2 AND state = 'claimed'");
        s.bind(1, static_cast<std::int64_t>(capcode)).bind(2, holder);
        s.step();
    }

    std::vector<RegistryEntry> find(std::uint64_t capcode) override
    {
        const std::lock_guard lock(mutex_);
        // Successful write and series steps only, oldest first, as the record of this capcode
        // being programmed.
        Statement s(db_, "SELECT " + std::string(step_columns)
                             + " FROM steps WHERE capcode = ?1 AND outcome = 'ok'"
                               " AND operation IN ('write', 'series') ORDER BY id");
        s.bind(1, static_cast<std::int64_t>(capcode));
        return rows(s);
    }

    std::vector<RegistryEntry> list(std::optional<std::int64_t> since) override
    {
        const std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT " + std::string(step_columns) + " FROM steps WHERE time_ms >= ?1 ORDER BY id");
        // No since means the lowest int64, so every row qualifies; unparsed times are stored as 0.
        s.bind(1, since.value_or(std::numeric_limits<std::int64_t>::min()));
        return rows(s);
    }

    bool take_over(const std::string& key, const std::vector<RegistryEntry>& entries) override
    {
        const std::lock_guard lock(mutex_);
        Transaction t(*this);
        Statement s(db_, "INSERT INTO taken_over(key) VALUES(?1) ON CONFLICT(key) DO NOTHING RETURNING key");
        s.bind(1, key);
        // No row back means the key was taken over before: nothing is added and the destructor
        // rolls back.
        if (!s.step())
            return false;
        // Stepped to the end so the statement finishes before the entries are inserted in the same
        // transaction.
        while (s.step()) {
        }
        for (const auto& e : entries)
            insert_step(e);
        t.commit();
        return true;
    }

private:
    class Transaction {
    public:
        // IMMEDIATE takes the write lock at BEGIN, waiting out the busy timeout if another process
        // holds it, so the transaction cannot fail later for want of the lock.
        explicit Transaction(SqliteRegistry& r) : r_(r) { r_.exec("BEGIN IMMEDIATE"); }
        ~Transaction()
        {
            // sqlite3_exec is called directly so a failing ROLLBACK never throws out of the
            // destructor.
            if (!done_)
                sqlite3_exec(r_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void commit()
        {
            // A throwing COMMIT leaves done_ false, and the destructor rolls back.
            r_.exec("COMMIT");
            done_ = true;
        }

    private:
        SqliteRegistry& r_;
        bool done_ = false;
    };

    void exec(const std::string& sql)
    {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            // sqlite3_exec's own message is preferred and must be freed with sqlite3_free; freeing
            // a null pointer does nothing.
            const std::string why = msg ? msg : sqlite3_errmsg(db_);
            sqlite3_free(msg);
            throw RegistryError("the registry cannot be written: " + why);
        }
    }

    void insert_step(const RegistryEntry& e)
    {
        const LogRecord& r = e.record;
        const auto capcode = registry_capcode(r);
        // The thirteen placeholders follow the column list; time_ms is 0 when the record's time
        // cannot be parsed, and a record without a capcode gets NULL, so find never returns it.
        Statement s(db_, "INSERT INTO steps(station, time, time_ms, port, operation, first_capcode, capcode, file,"
                         " sha256, firmware, outcome, message, note)"
                         " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
        s.bind(1, e.station).bind(2, r.time).bind(3, time_ms(r)).bind(4, r.port).bind(5, r.operation);
        s.bind(6, r.first_capcode);
        if (capcode)
            s.bind(7, static_cast<std::int64_t>(*capcode));
        else
            s.bind_null(7);
        s.bind(8, r.file).bind(9, r.sha256);
        if (r.firmware)
            s.bind(10, *r.firmware);
        else
            s.bind_null(10);
        s.bind(11, r.outcome).bind(12, r.message).bind(13, r.note);
        s.step();
        // Only records for which programs_capcode holds mark the capcode programmed; the upsert
        // clears holder and expires_ms and replaces any claim, so claim and release, which touch
        // only claimed rows, leave it alone from then on.
        if (!programs_capcode(r))
            return;
        Statement p(db_, "INSERT INTO capcodes(capcode, state, holder, station, port, time, expires_ms)"
                         " VALUES(?1, 'programmed', '', ?2, ?3, ?4, 0)"
                         " ON CONFLICT(capcode) DO UPDATE SET state = 'programmed', holder = '',"
                         " station = excluded.station, port = excluded.port, time = excluded.time, expires_ms = 0");
        p.bind(1, static_cast<std::int64_t>(*capcode)).bind(2, e.station).bind(3, r.port).bind(4, r.time);
        p.step();
    }

    // Reads columns by position in step_columns order; a NULL firmware stays nullopt.
    static std::vector<RegistryEntry> rows(Statement& s)
    {
        std::vector<RegistryEntry> out;
        while (s.step()) {
            RegistryEntry e;
            e.station = s.text(0);
            LogRecord& r = e.record;
            r.time = s.text(1);
            r.port = s.text(2);
            r.operation = s.text(3);
            r.first_capcode = s.text(4);
            r.file = s.text(5);
            r.sha256 = s.text(6);
            if (!s.is_null(7))
                r.firmware = s.text(7);
            r.outcome = s.text(8);
            r.message = s.text(9);
            r.note = s.text(10);
            out.push_back(std::move(e));
        }
        return out;
    }

    std::string file_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<CapcodeRegistry> open_sqlite_registry(const std::string& file)
{
    return std::make_unique<SqliteRegistry>(file);
}

}  // namespace rt593
