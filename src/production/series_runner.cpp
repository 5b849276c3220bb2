/*
 * Programs a series of pagers in parallel across several boards, each on its own QThread, with
 * every first capcode drawn from one shared CapcodeAllocator. series_start reads the table's first
 * capcode and the top of its increase, and the constructor builds the allocator from them. run
 * starts one run_board per board, waits for all of them, then gathers the tallies. Each board loop
 * takes a grant, claims it in the registry when there is one, stores it with set_first_capcode,
 * writes and verifies through PagerOperations, and logs each step through StepLogger. The mismatch
 * text, registry error and skipped list are shared between threads and guarded by mismatch_mutex_;
 * stop() acts only through the allocator.
 */
#include "production/series_runner.h"

#include "link/operations.h"
#include "production/step_log.h"

#include <QThread>

#include <algorithm>

#include <exception>
#include <memory>

namespace rt593 {

// Builds a fresh CapcodeState from the table alone, so the start depends only on the table's
// bytes. `last` is where last_increase ends from `first`, and `limit` is long_capcode_max or
// short_capcode_limit depending on first_of_long.
std::optional<SeriesStart> series_start(const PagerTable& table, std::string& error)
{
    CapcodeState st;
    read_CapLen(table, st);
    read_dftaddr(table, st);
    const auto v = capcode_box_value(st.box[0]);
    // Zero and negative values are refused just like text, so a series never starts below capcode
    // 1.
    if (!v || *v < 1) {
        error = std::string(msg_not_numeric);
        return std::nullopt;
    }
    const auto first = static_cast<std::uint64_t>(*v);
    return SeriesStart{first, last_increase(st, 0, first), first_of_long(st, 0) ? long_capcode_max : short_capcode_limit};
}

bool set_first_capcode(PagerTable& table, CapcodeState& capcodes, std::uint64_t capcode)
{
    // A table whose own first capcode cannot be increased is still written as it is.
    if (first_capcode_in(table) == capcode)
        return true;
    // The refusal comes before anything is written, so on false both the table and `capcodes` keep
    // what they held.
    if (!capcode_storable(capcodes, 0, static_cast<std::int64_t>(capcode)))
        return false;
    capcodes.box[0] = std::to_string(capcode);
    txt_to_tbl(table, capcodes, 0);
    // Reading the address back after txt_to_tbl brings `capcodes` in line with the bytes just
    // stored, before set_frame runs.
    read_dftaddr(table, capcodes);
    set_frame(table, capcodes);
    return true;
}

std::optional<std::uint64_t> first_capcode_in(const PagerTable& table)
{
    // Goes through first_capcode_text, which parses the table itself, so the answer reflects the
    // image's bytes and not any CapcodeState a caller holds.
    const auto v = capcode_box_value(first_capcode_text(table));
    if (!v || *v < 1)
        return std::nullopt;
    return static_cast<std::uint64_t>(*v);
}

SeriesRunner::SeriesRunner(SeriesPlan plan, std::vector<SeriesBoard> boards, ProgrammingLog* log, SeriesHooks hooks)
    : plan_(std::move(plan)), boards_(std::move(boards)), log_(log), hooks_(std::move(hooks))
{
    // When the start cannot be read, allocator_ stays null and error_ keeps the message; run then
    // returns at once with that error and no boards.
    if (const auto start = series_start(plan_.table, error_)) {
        allocator_ = std::make_unique<CapcodeAllocator>(start->first, start->last, plan_.count);
        limit_ = start->limit;
    }
    // Without a log the holder is made from an empty station name.
    holder_ = new_claim_holder(log_ ? log_->station() : std::string());
}

void SeriesRunner::stop()
{
    if (allocator_)
        allocator_->stop();
}

bool SeriesRunner::stopped() const
{
    // A runner whose series never started has no allocator and reads as not stopped.
    return allocator_ && allocator_->stopped();
}

void SeriesRunner::report(int board, BoardReport r)
{
    if (hooks_.report)
        hooks_.report(board, r);
}

SeriesResult SeriesRunner::run()
{
    SeriesResult result;
    result.count = plan_.count;
    result.error = error_;
    if (!allocator_)
        return result;
    // Sized before any thread starts, so the reference each thread holds to result.boards[i] is
    // never moved by a reallocation.
    result.boards.resize(boards_.size());
    // QThreads, not bare threads: a serial port watches its device through the event
    // dispatcher of the QThread it was made on.
    std::vector<std::unique_ptr<QThread>> threads;
    for (std::size_t i = 0; i < boards_.size(); ++i) {
        result.boards[i].name = boards_[i].name;
        threads.emplace_back(QThread::create([this, i, &result] { run_board(static_cast<int>(i), result.boards[i]); }));
        threads.back()->start();
    }
    // Every thread is joined before the allocator summary and the shared fields are read, which is
    // why those reads below take no lock.
    for (auto& t : threads)
        t->wait();
    result.capcodes = allocator_->summary();
    if (result.capcodes.limit_reached)
        result.limit_message = increase_limit_message(0, limit_);
    result.capcode_mismatch = capcode_mismatch_;
    result.registry_error = registry_error_;
    result.skipped = skipped_;
    // Boards append refusals in whatever order they meet them; the result lists them by capcode,
    // for example 12, 15, 40.
    std::sort(result.skipped.begin(), result.skipped.end(),
              [](const auto& a, const auto& b) { return a.capcode < b.capcode; });
    return result;
}

void SeriesRunner::run_board(int index, SeriesResult::Board& tally)
{
    const SeriesBoard& board = boards_[static_cast<std::size_t>(index)];
    SteadyClock clock;
    MessageTap tap(*board.op);
    std::string error;
    std::shared_ptr<ProgrammerLink> link;
    // A throwing connect is treated like a failed one, and the exception text becomes the NotFound
    // reason.
    try {
        link = board.connect(clock, tap, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!link) {
        report(index, {BoardReport::Kind::NotFound, 0, error, std::nullopt});
        return;
    }
    if (!link->connect_board(true)) {
        // tap.last() is the last thing the link told the operator, used as the reason the board
        // took no part.
        report(index, {BoardReport::Kind::NotFound, 0, tap.last(), std::nullopt});
        return;
    }
    link->park();
    tally.found = true;
    report(index, {BoardReport::Kind::Found, 0, {}, std::nullopt});

    ProgramState state;
    state.access = plan_.access;
    state.contrast_changed = plan_.contrast_changed;
    state.pager_action = action_write;
    StepLogger logger(log_, tap, [&board] { return board.name; });
    logger.set_file(plan_.file_name);
    std::optional<CapcodeAllocator::Grant> grant;
    // Reads `grant` by reference, so the note always describes the grant current when the step
    // ends. For example, a grant that failed before on sim:2 whose step fails again while the
    // series runs gives "capcode again: its pager on sim:2 failed; its capcode goes to the next
    // pager".
    logger.set_note([&](const PagerStep& step) -> std::string {
        std::string note;
        if (grant && grant->failed_on)
            note = "capcode again: its pager on " + *grant->failed_on + " failed";
        if (!step.ok) {
            if (!note.empty())
                note += "; ";
            note += allocator_->stopped() ? "not programmed: the series was stopped"
                                          : "its capcode goes to the next pager";
        }
        return note;
    });
    // Whether the image just written held another capcode than the one handed out.
    bool wrong_capcode = false;
    // Sets wrong_capcode, which is ANDed into the write result, so a pager whose verify passed
    // still counts as failed. Only the first mismatch across all boards is kept.
    const auto capcode_differs = [&](const std::string& text) {
        wrong_capcode = true;
        // Stopped first, so that the log's note does not promise the capcode to anyone.
        allocator_->stop();
        tap.message(text, Icon::Exclamation);
        const std::lock_guard lock(mismatch_mutex_);
        if (capcode_mismatch_.empty())
            capcode_mismatch_ = board.name + ": " + text;
    };
    CapcodeRegistry* const registry = log_ ? log_->registry() : nullptr;
    // Without its registry a station would hand out capcodes nobody else knows of: it stops
    // before the next pager.
    const auto registry_lost = [&](const std::string& text) {
        allocator_->stop();
        tap.message(text, Icon::Exclamation);
        const std::lock_guard lock(mismatch_mutex_);
        if (registry_error_.empty())
            registry_error_ = board.name + ": " + text;
    };
    // Read under the mutex because any board's thread may set registry_error_.
    const auto registry_failed = [&] {
        const std::lock_guard lock(mismatch_mutex_);
        return !registry_error_.empty();
    };
    OperationHooks hooks;
    hooks.step_done = [&](const PagerStep& step) {
        // The verify compares bytes with the image; this makes sure the image was the
        // right one, before the log calls the pager programmed.
        const auto held = first_capcode_in(step.table);
        // A missing capcode (nullopt) also counts as a mismatch. The step is then logged as
        // failed, with the same table and version record.
        if (step.ok && grant && held != grant->capcode) {
            capcode_differs("the pager was written with capcode "
                            + (held ? std::to_string(*held) : std::string("(none)")) + ", not "
                            + std::to_string(grant->capcode) + " as it was given; the series stops");
            logger(PagerStep{step.operation, step.table, false, step.version_record});
            return;
        }
        logger(step);
    };
    PagerOperations ops(*link, tap, state, std::move(hooks));

    CapcodeState capcodes;
    // The capcode state is read once from the plan's table and copied for each pager, so nothing
    // one pager changes carries over to the next.
    read_CapLen(plan_.table, capcodes);
    read_dftaddr(plan_.table, capcodes);

    std::string ended = "done";
    // False while the pager on the board is still unwritten (its capcode was held elsewhere).
    bool ask_for_pager = false;
    for (;;) {
        // This is false on the first pass and after a refused claim, because the pager on the
        // board is still unwritten, so the person is not asked for another.
        if (ask_for_pager && hooks_.next_pager) {
            // When the allocator has nothing more to give, the board ends without asking the
            // person, and `ended` stays "done".
            if (!allocator_->may_have_more())
                break;
            if (!hooks_.next_pager(index)) {
                ended = allocator_->stopped() ? "the series was stopped" : "no further pager";
                break;
            }
        }
        grant = allocator_->take();
        if (!grant)
            break;
        ask_for_pager = true;
        if (registry) {
            Claim claim;
            try {
                claim = registry->claim(grant->capcode, holder_, log_->station(), board.name, log_time_now(),
                                        plan_.claim_timeout);
            } catch (const RegistryError& e) {
                // The claim could not even be made, so the capcode is reported as skipped and
                // registry_lost stops the allocator for every board.
                allocator_->skipped(grant->capcode);
                registry_lost(std::string(e.what()) + "; the series stops before the next pager");
                ended = "the registry cannot be reached";
                break;
            }
            // The capcode is held by someone else. Nothing was written, so the board goes straight
            // to the next capcode with the same pager.
            if (claim.outcome != Claim::Outcome::Claimed) {
                allocator_->skipped(grant->capcode);
                std::string reason = claim_refusal(claim);
                {
                    const std::lock_guard lock(mismatch_mutex_);
                    skipped_.push_back({grant->capcode, reason});
                }
                report(index, {BoardReport::Kind::Skipped, grant->capcode, std::move(reason), std::nullopt});
                ask_for_pager = false;
                continue;
            }
        }
        PagerTable table = plan_.table;
        CapcodeState st = capcodes;
        report(index, {BoardReport::Kind::Writing, grant->capcode, {}, grant->failed_on});
        bool ok = false;
        // Cleared per pager, so a mismatch on an earlier pager cannot fail this one.
        wrong_capcode = false;
        // The second test reads the stored bytes back instead of trusting the return value. In
        // either failure case nothing is written, `ok` stays false, and the pager takes the
        // failure path below.
        if (!set_first_capcode(table, st, grant->capcode) || first_capcode_in(table) != grant->capcode) {
            capcode_differs("capcode " + std::to_string(grant->capcode)
                            + " cannot be stored in the table; the pager was not written and the series stops");
        } else {
            try {
                ok = ops.write_and_verify(table, step_series) && !wrong_capcode;
            } catch (const std::exception& e) {
                tap.message(std::string("the pager could not be programmed: ") + e.what(), Icon::Exclamation);
            }
        }
        link->park();
        // Taken right after the write, because the next logged step would replace it.
        const bool recorded = logger.recorded();
        if (ok) {
            allocator_->programmed(grant->capcode);
            ++tally.programmed;
            report(index, {BoardReport::Kind::Programmed, grant->capcode, tap.last(), std::nullopt});
            // The pager counts as programmed, but a record the registry did not keep ends the
            // board.
            if (registry && !recorded) {
                registry_lost("the registry did not keep the record of capcode " + std::to_string(grant->capcode)
                              + ", programmed on " + board.name + "; the series stops before the next pager");
                ended = "the registry cannot be reached";
                break;
            }
            continue;
        }
        if (registry) {
            try {
                // The claim is released so that the capcode may be claimed again.
                registry->release(grant->capcode, holder_);
            } catch (const RegistryError& e) {
                // The claim ends with its time-out instead.
                registry_lost(std::string(e.what()) + "; the series stops before the next pager");
            }
            // The message is skipped when the release already reported a registry error, so only
            // one reason is recorded.
            if (!recorded && !registry_failed())
                registry_lost("the registry did not keep the record of the failed pager with capcode "
                              + std::to_string(grant->capcode) + "; the series stops before the next pager");
        }
        allocator_->failed(grant->capcode, board.name);
        ++tally.failed;
        report(index, {BoardReport::Kind::Failed, grant->capcode, tap.last(), std::nullopt});
        if (registry_failed()) {
            ended = "the registry cannot be reached";
            break;
        }
        // An empty board location is taken to mean the board is no longer there.
        if (link->board_location().empty()) {
            ended = "the board is gone";
            break;
        }
        if (!hooks_.next_pager) {
            // Nobody puts another pager on: the same one would only fail again.
            ended = "its pager failed";
            break;
        }
    }
    // Turns a normal end into a stop when the allocator was stopped meanwhile.
    if (allocator_->stopped() && ended == "done")
        ended = "the series was stopped";
    link->release();
    report(index, {BoardReport::Kind::Ended, 0, ended, std::nullopt});
}

}  // namespace rt593
