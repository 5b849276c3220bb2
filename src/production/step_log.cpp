/*
 * Builds programming-log records from finished pager steps and tracks whether each one was kept in
 * the registry. MessageTap forwards everything to the Operator it wraps, keeping the last message
 * or answered question as one line. StepLogger puts that line, together with the board name from
 * its port callback, the file name and an optional note, into step_record and appends the result
 * to every log output.
 */
#include "production/step_log.h"

#include "files/sha256.h"
#include "link/version_masks.h"
#include "settings/capcodes.h"

#include <exception>

namespace rt593 {

namespace {

// A CR LF pair counts as one break. Each run of breaks becomes a single space, and none is added
// at the start. For example, "a\r\nb\n\nc" becomes "a b c".
std::string one_line(std::string_view text)
{
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        const bool line_break = text[i] == '\n' || text[i] == '\r';
        if (!line_break)
            s.push_back(text[i]);
        else if (!s.empty() && s.back() != ' ')
            s.push_back(' ');
    }
    return s;
}

}  // namespace

void MessageTap::message(std::string_view text, Icon icon)
{
    last_ = one_line(text);
    inner_.message(text, icon);
}

bool MessageTap::ask_yes_no(std::string_view text, Icon icon)
{
    const bool yes = inner_.ask_yes_no(text, icon);
    // The answer follows the question, for example "Overwrite? Yes".
    last_ = one_line(text) + (yes ? " Yes" : " No");
    return yes;
}

std::string first_capcode_text(const PagerTable& table)
{
    CapcodeState st;
    read_CapLen(table, st);
    read_dftaddr(table, st);
    return st.box[0];
}

std::string firmware_text(std::span<const std::uint8_t, 4> record)
{
    // A record failing version_record_valid is named "old version" rather than given a number.
    return version_record_valid(record) ? version_text(record[0]) : "old version";
}

LogRecord step_record(const PagerStep& step, std::string port, std::string file, std::string message,
                      std::string note)
{
    LogRecord r;
    r.time = log_time_now();
    r.port = std::move(port);
    r.operation = std::string(step.operation);
    r.first_capcode = first_capcode_text(step.table);
    r.file = std::move(file);
    r.sha256 = sha256_hex(step.table.bytes());
    if (step.version_record)
        r.firmware = firmware_text(*step.version_record);
    r.outcome = std::string(step.ok ? outcome_ok : outcome_failed);
    r.message = std::move(message);
    r.note = std::move(note);
    return r;
}

StepLogger::StepLogger(ProgrammingLog* log, const MessageTap& tap, std::function<std::string()> port)
    : log_(log), tap_(tap), port_(std::move(port))
{
}

void StepLogger::operator()(const PagerStep& step)
{
    // Set first, so that without a log every step counts as recorded.
    recorded_ = true;
    if (!log_)
        return;
    // The pager has been written (or not) whatever happens here: nothing of the log may
    // end the operation.
    try {
        // Only the registry's record counts: a JSON Lines file that cannot be written
        // never stops the programming.
        recorded_ = log_->append_to_each(step_record(step, port_ ? port_() : std::string(), file_, tap_.last(),
                                                     note_ ? note_(step) : std::string()))
                        .registry;
    } catch (const std::exception& e) {
        // A step whose record threw counts as recorded only when no registry is in use.
        recorded_ = log_->registry() == nullptr;
        log_->tell_failure(log_->file().string() + ": the record could not be made: " + e.what());
    }
}

}  // namespace rt593
