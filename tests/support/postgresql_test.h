// The PostgreSQL the tests may use: .ci/run starts one and names it in
// RT593_TEST_POSTGRESQL_URL. Each test gets a schema of its own, so that tests running at
// the same time do not see each other's rows.
#pragma once

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

namespace rt593::test {

inline constexpr const char* postgresql_url_variable = "RT593_TEST_POSTGRESQL_URL";
inline constexpr const char* postgresql_skip_reason =
    "no PostgreSQL for the tests: RT593_TEST_POSTGRESQL_URL is not set (.ci/run starts one)";

// The URL of an empty schema named after `name`, or nullopt without a server (or when the
// schema cannot be made: `error` says why).
inline std::optional<std::string> postgresql_test_url(std::string name, std::string& error)
{
    const char* base = std::getenv(postgresql_url_variable);
    if (!base || !*base) {
        error = postgresql_skip_reason;
        return std::nullopt;
    }
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    name = "t_" + name + "_" + std::to_string(::getpid());
    PGconn* conn = PQconnectdb(base);
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
        PQfinish(conn);
        return std::nullopt;
    }
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    // The name is made of letters, digits and _ above: it cannot change the statement.
    PGresult* r = PQexec(conn, ("DROP SCHEMA IF EXISTS " + name + " CASCADE; CREATE SCHEMA " + name).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        error = PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
    if (!ok)
        return std::nullopt;
    const std::string url(base);
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + name;
}

}  // namespace rt593::test
