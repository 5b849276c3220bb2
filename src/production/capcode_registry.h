// The registry of programmed pagers, shared by every programming station that names the
// same database: each write, verify and series step as the programming log holds it, with
// the station it ran on, and the claims a series makes on first capcodes before it writes
// them. Two stations never get one capcode, because a claim is a single insert that the
// database itself refuses when another station holds the capcode.
//
// Every call may throw RegistryError: a station that cannot reach its database must stop
// rather than program pagers nobody knows about.
#pragma once

#include "production/log_record.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt593 {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The default registry's file, beside the default programming log.
inline constexpr std::string_view registry_file_name = "capcode-registry.sqlite";

struct RegistryEntry {
    std::string station;
    LogRecord record;
};

struct Claim {
    enum class Outcome {
        Claimed,          // the capcode is this station's until it is programmed or released
        Programmed,       // a pager that verified holds it already
        ClaimedElsewhere  // another series is writing it now
    };
    Outcome outcome = Outcome::Claimed;
    // Who holds it when it was not claimed: the station, its board and since when.
    std::string station;
    std::string port;
    std::string time;
};

class CapcodeRegistry {
public:
    virtual ~CapcodeRegistry() = default;

    // The name the registry is shown under: the file, or the URL without its password.
    virtual std::string where() const = 0;

    // Adds a step. A write or series step that verified makes its first capcode
    // programmed (and ends the claim on it).
    virtual void add(const RegistryEntry& entry) = 0;
    // Claims `capcode` for a pager about to be written. A claim nobody programs or
    // releases within `timeout` (a station that was killed) is free again after it.
    // `holder` tells this run's claims from those of another run on the same station.
    virtual Claim claim(std::uint64_t capcode, const std::string& holder, const std::string& station,
                        const std::string& port, const std::string& time, std::chrono::seconds timeout) = 0;
    // Gives up a claim of `holder` (its pager failed).
    virtual void release(std::uint64_t capcode, const std::string& holder) = 0;
    // The verified writes that put `capcode` into a pager, oldest first.
    virtual std::vector<RegistryEntry> find(std::uint64_t capcode) = 0;
    // Every step from `since` (milliseconds since 1970) on, oldest first.
    virtual std::vector<RegistryEntry> list(std::optional<std::int64_t> since) = 0;
    // Adds `entries` in one transaction unless something was taken over under `key`
    // before; true when they were added now.
    virtual bool take_over(const std::string& key, const std::vector<RegistryEntry>& entries) = 0;
};

// A registry location: "sqlite:PATH", "postgresql://..." or "postgres://...", or a plain
// path (an SQLite file).
struct RegistryLocation {
    enum class Engine { Sqlite, Postgresql };
    Engine engine = Engine::Sqlite;
    std::string target;  // the file, or the connection URL as given
};
std::optional<RegistryLocation> parse_registry_location(const std::string& text, std::string& error);
// The URL as it may be shown: a password in it is replaced by "***".
std::string without_password(const std::string& url);

// Opens (and creates the tables of) a registry; throws RegistryError.
std::unique_ptr<CapcodeRegistry> open_registry(const RegistryLocation& location);
std::unique_ptr<CapcodeRegistry> open_sqlite_registry(const std::string& file);
std::unique_ptr<CapcodeRegistry> open_postgresql_registry(const std::string& url);

// The capcode a step's record is kept under: its first capcode as a number.
std::optional<std::uint64_t> registry_capcode(const LogRecord& record);
// Whether a step put its first capcode into a pager that verified.
bool programs_capcode(const LogRecord& record);

// A name for one run's claims, unique among every station's runs.
std::string new_claim_holder(const std::string& station);
// Why a capcode was not claimed: "programmed on STATION (PORT) at TIME".
std::string claim_refusal(const Claim& claim);

// This computer's name, as stations are told apart by default.
std::string default_station_name();

}  // namespace rt593
