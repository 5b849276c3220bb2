// Turning a finished write, verify or series step into a line of the programming log:
// the board, the first capcode, the table file and the SHA-256 of its 4096 bytes, the
// pager's firmware and how the step ended, in the words the person was told.
#pragma once

#include "link/operations.h"
#include "link/operator.h"
#include "production/programming_log.h"

#include <functional>
#include <string>

namespace rt593 {

// Passes everything on to the operator it wraps and remembers the last message or
// question, so the log can say how a step ended.
class MessageTap final : public Operator {
public:
    explicit MessageTap(Operator& inner) : inner_(inner) {}

    void message(std::string_view text, Icon icon) override;
    bool ask_yes_no(std::string_view text, Icon icon) override;
    std::optional<std::string> ask_password(std::string_view prompt, std::string_view title) override
    {
        return inner_.ask_password(prompt, title);
    }
    void progress_maximum(int maximum) override { inner_.progress_maximum(maximum); }
    void progress_position(int position) override { inner_.progress_position(position); }
    void progress_colour(BarColour colour) override { inner_.progress_colour(colour); }
    void status(std::string_view text) override { inner_.status(text); }

    // The last message, or the last question with the answer it got, on one line.
    const std::string& last() const { return last_; }

private:
    Operator& inner_;
    std::string last_;
};

// The first capcode of a table as its box shows it.
std::string first_capcode_text(const PagerTable& table);
// "2.3" for a valid version record, "old version" for one that is not.
std::string firmware_text(std::span<const std::uint8_t, 4> record);

// The log record of a step. `time` is filled in now.
LogRecord step_record(const PagerStep& step, std::string port, std::string file, std::string message,
                      std::string note = {});

// Writes a record for each step the operations report. Nothing is written without a log.
class StepLogger {
public:
    // `port` names the board when a step ends (the link's location, or a board's name).
    StepLogger(ProgrammingLog* log, const MessageTap& tap, std::function<std::string()> port);

    void set_log(ProgrammingLog* log) { log_ = log; }
    // The table file's name for the records that follow.
    void set_file(std::string name) { file_ = std::move(name); }
    // A note for a step's record, asked when the step ends.
    void set_note(std::function<std::string(const PagerStep&)> note) { note_ = std::move(note); }

    void operator()(const PagerStep& step);
    // Whether the last step's record was kept in the registry (true without one).
    bool recorded() const { return recorded_; }

private:
    ProgrammingLog* log_;
    const MessageTap& tap_;
    std::function<std::string()> port_;
    std::string file_;
    std::function<std::string(const PagerStep&)> note_;
    bool recorded_ = true;
};

}  // namespace rt593
