/*
 * Turns a LogRecord into one JSON or CSV line of the programming log, reads a JSON line back, and
 * makes and parses the log's timestamps. JSON is written by hand so that fields always come in
 * string_fields order, with firmware just before outcome; reading goes through QJsonDocument. Both
 * directions walk string_fields, so a key added there is both written and required on reading. CSV
 * fields are quoted where needed and guarded against spreadsheet formulas.
 */
#include "production/log_record.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdio>

namespace rt593 {

namespace {

// A file name with bytes that are not UTF-8 would make the whole line unreadable JSON.
std::string valid_utf8(std::string_view text)
{
    // QString replaces invalid byte sequences with U+FFFD, so the result is always valid UTF-8.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

void add_string(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (const char ch : valid_utf8(text)) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

struct Field {
    const char* key;
    // A pointer to a string member, so one table drives both writing and reading.
    std::string LogRecord::*member;
};
// The order in which every line carries its fields (firmware and note apart).
constexpr std::array<Field, 8> string_fields{{
    {"time", &LogRecord::time},
    {"port", &LogRecord::port},
    {"operation", &LogRecord::operation},
    {"first_capcode", &LogRecord::first_capcode},
    {"file", &LogRecord::file},
    {"sha256", &LogRecord::sha256},
    {"outcome", &LogRecord::outcome},
    {"message", &LogRecord::message},
}};

}  // namespace

std::string to_json_line(const LogRecord& r)
{
    std::string out = "{";
    auto key = [&](const char* name) {
        // out holds only "{" before the first key, so no comma leads the object.
        if (out.size() > 1)
            out.push_back(',');
        add_string(out, name);
        out.push_back(':');
    };
    for (const Field& f : string_fields) {
        // Firmware is optional and so has no entry in string_fields; when absent it is written as
        // JSON null.
        if (std::string_view(f.key) == "outcome") {
            // The firmware sits with the pager's facts, before how the step ended.
            key("firmware");
            if (r.firmware)
                add_string(out, *r.firmware);
            else
                out += "null";
        }
        key(f.key);
        add_string(out, r.*(f.member));
    }
    // An empty note is left out; from_json_line reads a missing note back as empty.
    if (!r.note.empty()) {
        key("note");
        add_string(out, r.note);
    }
    out.push_back('}');
    return out;
}

std::optional<LogRecord> from_json_line(std::string_view line)
{
    QJsonParseError error{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(line.data(), static_cast<qsizetype>(line.size())), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    LogRecord r;
    for (const Field& f : string_fields) {
        const QJsonValue v = o.value(QLatin1String(f.key));
        // Every string field is required: a line that lacks one, or holds a number there, is
        // rejected whole.
        if (!v.isString())
            return std::nullopt;
        r.*(f.member) = v.toString().toStdString();
    }
    // A null or missing firmware stays nullopt.
    if (const QJsonValue fw = o.value(QLatin1String("firmware")); fw.isString())
        r.firmware = fw.toString().toStdString();
    r.note = o.value(QLatin1String("note")).toString().toStdString();
    return r;
}

std::string csv_field(std::string_view text)
{
    // A file name such as "=HYPERLINK(...).tbl" would run as a formula when the log is
    // opened in a spreadsheet: a leading quote mark keeps such a field text.
    const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    // Text without a separator, quote or line break goes out unquoted.
    if (!formula && text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    // Inner quotes are doubled: a"b becomes "a""b", and =SUM(A1) becomes "'=SUM(A1)".
    std::string out = formula ? "\"'" : "\"";
    for (const char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string csv_header()
{
    // Must name the same columns in the same order as to_csv_line.
    return "time,port,operation,first_capcode,file,sha256,firmware,outcome,message,note";
}

std::string to_csv_line(const LogRecord& r)
{
    // An absent firmware gives an empty column.
    const std::string_view fields[] = {r.time,    r.port,   r.operation, r.first_capcode, r.file,
                                       r.sha256,  r.firmware ? std::string_view(*r.firmware) : std::string_view(),
                                       r.outcome, r.message, r.note};
    std::string out;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0)
            out.push_back(',');
        out += csv_field(fields[i]);
    }
    return out;
}

std::string log_time_now()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Re-expressed at a fixed offset from UTC, the time carries that offset in its ISO text.
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
}

std::optional<std::int64_t> parse_log_time(std::string_view text)
{
    const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    // Ten characters is a bare date (YYYY-MM-DD), taken as local midnight.
    if (t.size() == 10) {
        const QDate day = QDate::fromString(t, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
    }
    // Anything else must be a full ISO date-time; the result is in milliseconds since 1970, as
    // CapcodeRegistry::list takes.
    const QDateTime when = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!when.isValid())
        return std::nullopt;
    return when.toMSecsSinceEpoch();
}

}  // namespace rt593
