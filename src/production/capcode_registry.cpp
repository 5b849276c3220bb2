/*
 * Registry helpers that need no database. They read a location string into an engine and a target,
 * hide a URL's password for display, and open the matching backend. They also read a record's
 * first capcode as a number and build claim holder names, refusal texts and the default station
 * name. Anything that is not a PostgreSQL URL is taken as an SQLite file.
 */
#include "production/capcode_registry.h"

#include <QString>
#include <QSysInfo>
#include <QUuid>

#include <charconv>

namespace rt593 {

std::optional<RegistryLocation> parse_registry_location(const std::string& text, std::string& error)
{
    // The URL is kept whole, password included, as the connection target; only texts shown to the
    // user pass it through without_password.
    if (text.starts_with("postgresql://") || text.starts_with("postgres://"))
        return RegistryLocation{RegistryLocation::Engine::Postgresql, text};
    // 7 is the length of "sqlite:"; a plain path is taken as it stands.
    std::string file = text.starts_with("sqlite:") ? text.substr(7) : text;
    if (file.empty()) {
        error = "the registry names no file (sqlite:PATH or postgresql://...)";
        return std::nullopt;
    }
    if (file.find("://") != std::string::npos) {
        error = "the registry " + without_password(text) + " is neither sqlite:PATH nor postgresql://...";
        return std::nullopt;
    }
    return RegistryLocation{RegistryLocation::Engine::Sqlite, file};
}

std::string without_password(const std::string& url)
{
    const auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const auto authority = scheme + 3;
    const auto end = url.find_first_of("/?#", authority);
    const auto at = url.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at == std::string::npos || at < authority)
        return url;
    const auto colon = url.find(':', authority);
    // No colon before the '@' means a user without a password, shown unchanged.
    if (colon == std::string::npos || colon > at)
        return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

std::unique_ptr<CapcodeRegistry> open_registry(const RegistryLocation& location)
{
    return location.engine == RegistryLocation::Engine::Postgresql ? open_postgresql_registry(location.target)
                                                                   : open_sqlite_registry(location.target);
}

std::optional<std::uint64_t> registry_capcode(const LogRecord& record)
{
    const std::string& s = record.first_capcode;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Rejects empty text, a sign, spaces, a value too big for 64 bits and trailing characters such
    // as "123a".
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return v;
}

bool programs_capcode(const LogRecord& record)
{
    return record.outcome == outcome_ok && (record.operation == "write" || record.operation == "series")
        && registry_capcode(record).has_value();
}

std::string new_claim_holder(const std::string& station)
{
    // The random UUID tells apart runs on the same station, so a run releases only its own claims.
    return station + ":" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::string claim_refusal(const Claim& claim)
{
    const bool programmed = claim.outcome == Claim::Outcome::Programmed;
    // Gives "programmed on STATION (PORT) at TIME" or "being written on STATION (PORT) since
    // TIME".
    return (programmed ? "programmed on " : "being written on ") + claim.station + " (" + claim.port
        + (programmed ? ") at " : ") since ") + claim.time;
}

std::string default_station_name()
{
    const std::string name = QSysInfo::machineHostName().toStdString();
    return name.empty() ? std::string("station") : name;
}

}  // namespace rt593
