// The pager commands of rt593-cli: read, write (one pager or a series), verify, firmware
// and ports. Each starts as the program does: the start-up password, then the board
// search; the operations are the ones the programming window runs.
#include "cli_common.h"
#include "cli_text.h"
#include "cli_registry.h"
#include "interruptible_write.h"
#include "pager_boards.h"
#include "pager_session.h"
#include "table_diff.h"
#include "capcode_claims.h"

#include "files/save_target.h"
#include "files/table_file.h"
#include "settings/capcodes.h"
#include "table/factory.h"

#include <iostream>
#include <unistd.h>

namespace rt593::cli {

namespace {

constexpr std::string_view common_help =
    "Board:\n"
    "  --interface usb|lpt  the serial board (default) or the parallel-port board\n"
    "  --port PATH          the serial board's port; tried before every other port\n"
    "  --lpt DEVICE         the parallel-port board's port (/dev/parportN); searched\n"
    "                       before 0x378, 0x278 and 0x3BC\n"
    "  --simulate[=IMAGE]   use the built-in simulated board; IMAGE is factory (default),\n"
    "                       erased, or a 4096-byte table file\n"
    "  --trace FILE         write a timestamped hex log of every serial frame to FILE\n"
    "                       (the pager's own password bytes show as **)\n"
    "  --bus-trace FILE     write the parallel-port board's clock and data lines to FILE\n"
    "                       as a Value Change Dump (open it in PulseView or GTKWave)\n"
    "  --fixed-read-pause   wait 300 ms after each read request before looking for the\n"
    "                       reply (for a board that needs it; also fixed_read_pause = yes\n"
    "                       in rt593.conf). Otherwise a read takes the reply as soon as\n"
    "                       it is complete.\n"
    "  --paged-read         the parallel-port board reads page by page, each page with\n"
    "                       its own address phase (also paged_read = yes in rt593.conf);\n"
    "                       otherwise it reads the memory in one pass\n"
    "  --fixed-write-pause  the parallel-port board pauses 10 ms after each page written\n"
    "                       (also fixed_write_pause = yes in rt593.conf); otherwise it\n"
    "                       goes on as soon as the memory has stored the page\n"
    "  --registry URL       the capcode registry every write, verify and series step is\n"
    "                       added to: sqlite:PATH, or postgresql://USER@HOST/DB for\n"
    "                       several stations (default: registry in rt593.conf, else\n"
    "                       ~/.local/share/rt593/capcode-registry.sqlite)\n"
    "  --log FILE           also add every step to FILE as JSON Lines (default:\n"
    "                       programming_log in rt593.conf, else no file)\n"
    "Access (as at the program's start):\n"
    "  the start-up password comes from RT593_PASSWORD or is asked without echo\n"
    "  --passfile FILE      the password file (default: the pager.dat the programs read)\n"
    "  --pager-password PW  the pager's own password when it is asked for; prefer\n"
    "                       RT593_PAGER_PASSWORD, since other users can see arguments\n"
    "  --yes                answer Yes to every question (otherwise a terminal asks,\n"
    "                       and a run without one answers No)\n"
    "Exit status: 0 on success, 1 on a failed or refused operation, 2 on a bad command line.\n";

const std::string read_help = std::string(
    "Usage: rt593-cli [OPTIONS] read -o OUT.tbl\n"
    "Reads the whole pager into OUT.tbl. The file is written only after a complete read\n"
    "whose prompt checksum is right. Whether OUT.tbl can be written (its folder exists and\n"
    "takes new files; it is not a folder or a read-only file) is checked before the board\n"
    "is searched.\n\n") + std::string(common_help);

const std::string write_help = std::string(
    "Usage: rt593-cli [OPTIONS] write FILE.tbl [--save-written OUT.tbl] [--contrast-changed]\n"
    "                                 [--series N [--no-wait]]\n"
    "Writes FILE.tbl into the pager and verifies it. With --series, programs N pagers one\n"
    "after another, each with the first capcode one higher; between pagers it waits for\n"
    "Enter on a terminal (not with --no-wait). A series stops at the first failure.\n\n"
    "A write sets a few cells of its own before it sends the table: the pager's own\n"
    "version record, the prompt checksum, cell 992 = 1 and, for a restricted user, the\n"
    "pager's contrast level (below). FILE.tbl itself is not changed, so a later\n"
    "'verify FILE.tbl' finds those cells different; verify the saved image instead:\n"
    "  --save-written OUT.tbl  (also -o OUT.tbl) after a write that verified, save exactly\n"
    "                       the image the pager now holds. Whether OUT.tbl can be written\n"
    "                       is checked before anything is sent. Not with --series.\n"
    "  --contrast-changed   write FILE.tbl's screen contrast level, as when the contrast\n"
    "                       slider was moved in the window. Without it a restricted user's\n"
    "                       write keeps the level the pager already has: it was set for\n"
    "                       that pager's display, and a table made from another pager or a\n"
    "                       file should not change it unasked. A user of full rights always\n"
    "                       writes the file's level.\n\n"
    "Several boards at once: give --port once for each board (or --simulate[=IMAGE] once\n"
    "for each simulated board) with --series N. Every board writes and verifies its own\n"
    "pager at the same time, and each pager gets the next first capcode in order. A pager\n"
    "that fails gives its capcode to the next pager (the log says so); the capcode limit\n"
    "holds for the whole series (a Short series ends at 2031614, since 2031615 lies in the\n"
    "gap where nothing is stored; a Long one at 4291000000), and every pager is checked to\n"
    "hold the capcode it was given. One line per board\n"
    "shows its progress. Between pagers each board waits for Enter on a terminal (not\n"
    "with --no-wait; then a board whose pager failed stops). Questions (an empty pager to\n"
    "overwrite, the pager's password) are asked one board at a time, named by its port.\n"
    "Before a pager is written its capcode is claimed in the registry, so that two\n"
    "stations (or two runs) never program one capcode: a capcode a verified pager holds,\n"
    "or another series is writing, is skipped and the summary says why; a failed pager's\n"
    "claim is given back, and the claim of a station that was killed ends after\n"
    "--claim-timeout SECONDS (default 600). A single write of a capcode a pager already\n"
    "holds asks first (--yes answers Yes). Without its registry a station stops before\n"
    "the next pager.\n"
    "Ctrl+C stops the series: pagers being written finish, and the summary lists the\n"
    "capcodes programmed and those that were not. The exit status is 0 only when every\n"
    "pager was programmed and none failed on the way.\n\n") + std::string(common_help);

const std::string verify_help = std::string(
    "Usage: rt593-cli [OPTIONS] verify FILE.tbl\n"
    "Compares the pager with FILE.tbl. When they differ (\"Verify Error!\"), the pager is\n"
    "read once more and every difference is listed on stdout by control and caption (or\n"
    "cell), as 'diff FILE.tbl PAGER.tbl' would, file value first. When they are exactly the\n"
    "cells a write sets itself (the pager's version record, the prompt checksum, cell 992,\n"
    "a restricted user's contrast), it says so: the pager holds FILE.tbl as written, and\n"
    "'write --save-written' keeps the image to verify against. The exit status stays 1.\n\n")
    + std::string(common_help);

const std::string firmware_help = std::string(
    "Usage: rt593-cli [OPTIONS] firmware\n"
    "Reads the pager's firmware version record and prints what it says.\n\n") + std::string(common_help);

const std::string ports_help = std::string(
    "Usage: rt593-cli [OPTIONS] ports\n"
    "Lists the candidate ports of the board search and says which one answers.\n\n") + std::string(common_help);

// Reads the board options into `o`; exit_ok or the usage error's status.
int start(PagerOptions& o, const Args& args, std::string_view command)
{
    o = pager_options(args);
    if (!o.error.empty())
        return usage_error(command, o.error);
    // Several boards at once are accepted only for write with --series present; every other
    // command, and a write without --series, stops here with the usage status, so callers may
    // count on one board otherwise.
    if (o.board_count() > 1 && !(command == "write" && args.has("--series")))
        return usage_error(command, "several boards at once are for write --series N");
    return exit_ok;
}

// Work whose result would be lost at the end does not start when the file it ends in
// cannot be written.
bool output_can_be_saved(const std::string& path)
{
    // Called before the password is asked and before any board search, so a bad output path costs
    // the person nothing but the command line.
    if (const auto problem = save_target_problem(path)) {
        print_error(*problem + "; nothing was read or written");
        return false;
    }
    return true;
}

// A verify found the pager different from the file: the pager is read again and each
// difference listed, with a word when they are the cells a write sets itself.
void list_differences(PagerSession& session, const PagerTable& file, const std::string& file_name)
{
    // Progress is set up by hand here because read_range is called directly on the link rather
    // than through the operations.
    Operator& op = session.op();
    op.progress_maximum(tbl_last - 32);
    op.progress_position(0);
    op.status(status_reading);
    // The comparison copy starts as the file's table, not an empty one, and read_range then fills
    // cells 0 to tbl_last from the pager.
    PagerTable pager = file;
    if (!session.link().read_range(pager, 0, tbl_last)) {
        print_error("the pager could not be read again to list the differences");
        return;
    }
    session.op().end_progress();
    std::cout << "The pager differs from " << file_name << " (file -> pager):\n";
    // table_differences gets the file first and the pager second, which gives the "file -> pager"
    // order the heading announces.
    for (const std::string& line : table_differences(file, pager))
        std::cout << "  " << line << '\n';
    // holds_as_written decides whether every difference is one of the cells a write sets itself;
    // the note is printed only then, and the verify still fails.
    if (holds_as_written(file, pager))
        std::cout << "These are exactly the cells a write sets itself (the pager's version record, the prompt\n"
                     "checksum, cell 992 and a restricted user's contrast level): the pager holds "
                  << file_name
                  << "\nas it was written. To verify against what was written, save it with\n"
                     "'rt593-cli write --save-written OUT.tbl' (or read the pager with 'read -o OUT.tbl').\n";
    std::cout << std::flush;
}

bool open_session(PagerSession& session, const PagerOptions& o, const AccessSettings& access)
{
    // open builds the operator, logs, trace and link; find_board then runs the search, records
    // where the board answered and parks the link, so a failure in either stops the command.
    if (!session.open(o, access))
        return false;
    return session.find_board();
}

int run_read(const Args& args)
{
    PagerSession session;
    PagerOptions o;
    // Board options come first, so a usage error (status 2) is reported before any password
    // prompt.
    if (const int rc = start(o, args, "read"); rc != exit_ok)
        return rc;
    const auto output = args.value("--output");
    if (!output)
        return usage_error("read", "read needs -o OUT.tbl");
    if (!o.positional.empty())
        return usage_error("read", "unexpected argument " + o.positional.front());
    // The output is checked before authenticate, so an unwritable OUT.tbl never reaches the board
    // search, as the read help promises.
    if (!output_can_be_saved(*output))
        return exit_failed;
    const auto access = authenticate(o);
    if (!access)
        return exit_failed;
    if (!open_session(session, o, *access))
        return exit_failed;

    session.state().pager_action = action_read;
    // The read fills a factory table, so cells the pager does not return keep factory values
    // rather than garbage.
    PagerTable table = build_factory_table();
    const bool ok = session.ops().tbl_readall(table, 0, tbl_last);
    // The board is released before the file is saved; a failed save still leaves the board free
    // and gives exit_failed.
    session.release_board();
    if (!ok)
        return exit_failed;
    // The file is written only after tbl_readall succeeded; a failed or partial read leaves
    // OUT.tbl untouched.
    return save_table(*output, table) ? exit_ok : exit_failed;
}

std::optional<int> series_count(const std::string& text)
{
    // Text that number() cannot read, zero and negatives all give nullopt; for example "3" gives
    // 3, "0" or "x" gives nothing.
    const auto n = number(text);
    if (!n || *n < 1)
        return std::nullopt;
    return n;
}

// Waits for the next pager; false when the person ends the series instead.
bool wait_for_next_pager(int number, int count)
{
    std::cerr << "Put pager " << number << " of " << count << " on the board and press Enter (q to stop): "
              << std::flush;
    std::string line;
    // End of input and "q" or "Q" stop the series; any other line, including an empty one, goes on
    // to the next pager.
    return static_cast<bool>(std::getline(std::cin, line)) && line != "q" && line != "Q";
}

int run_series(PagerSession& session, InterruptibleWrite& guard, PagerTable& table, int count, bool no_wait,
               std::chrono::seconds claim_timeout)
{
    // The claims object ties the registry to this session; each pager claims its capcode before it
    // is written and gives it back on failure.
    SingleBoardClaims claims(session, claim_timeout);
    auto& state = session.state();
    // auto_increase makes each successful step move the table's first capcode on by one for the
    // next pager.
    state.auto_increase = true;
    CapcodeState capcodes;
    // The capcode length and first capcode are read from the table once; write_next_pager keeps
    // capcodes current after that.
    read_CapLen(table, capcodes);
    read_dftaddr(table, capcodes);
    // The pause between pagers needs stdin to be a terminal; piped input never blocks here even
    // without --no-wait.
    const bool wait = !no_wait && ::isatty(STDIN_FILENO);
    for (int pager = 1; pager <= count; ++pager) {
        // Ctrl+C is checked only between pagers; a pager already being written is finished inside
        // the guarded step below.
        if (guard.interrupted()) {
            std::cerr << "Series stopped after " << pager - 1 << " of " << count << " pagers (Ctrl+C).\n";
            return exit_failed;
        }
        // The first pager is written without waiting, since the person started the command with it
        // on the board.
        if (pager > 1 && wait && !wait_for_next_pager(pager, count)) {
            std::cerr << "Series stopped after " << pager - 1 << " of " << count << " pagers.\n";
            return exit_failed;
        }
        // claim_next skips capcodes the registry says are taken and updates table and capcodes;
        // false means no capcode could be claimed and the series ends.
        if (!claims.claim_next(table, capcodes)) {
            std::cerr << "Series stopped after " << pager - 1 << " of " << count << " pagers.\n";
            return exit_failed;
        }
        // The capcode is copied here, before the write, because the step may already move capcodes
        // to the next one.
        const std::string capcode = capcodes.box[0];
        std::cerr << auto_capcode_caption << capcode << '\n';
        // A board that is looked for before each Write is looked for again (it has said
        // so when it is gone).
        if (!session.link().board_for_operation()) {
            // The claim is given back on every stop before a pager is programmed, so another
            // station may use that capcode.
            claims.release();
            std::cerr << "Series stopped: no board for pager " << pager << " of " << count << ".\n";
            return exit_failed;
        }
        const auto step = [&] {
            // The Pager object marks this table as being written for the guard's Ctrl+C handling,
            // and its scope ends with the step.
            const InterruptibleWrite::Pager writing(guard, step_series, table);
            return session.ops().write_next_pager(table, capcodes);
        }();
        // Only a programmed step keeps its claim; a failed one releases it and ends the whole
        // series.
        if (!step.programmed) {
            claims.release();
            std::cerr << "Series stopped: pager " << pager << " of " << count << " (capcode " << capcode
                      << ") was not programmed.\n";
            return exit_failed;
        }
        std::cout << "pager " << pager << ": capcode " << capcode << '\n' << std::flush;
        if (!session.step_recorded()) {
            // Another station could take this capcode once the claim ends.
            std::cerr << "Series stopped: the registry did not keep the record of capcode " << capcode << ".\n";
            return exit_failed;
        }
        // A failed increase matters only while pagers remain; after the last pager the series ends
        // with exit_ok.
        if (pager < count && step.increase && !step.increase->ok()) {
            // The next pager would get the same capcode again.
            std::cerr << "Series stopped after " << pager << " of " << count << " pagers.\n";
            return exit_failed;
        }
    }
    return exit_ok;
}

int run_write(const Args& args)
{
    PagerSession session;
    PagerOptions o;
    if (const int rc = start(o, args, "write"); rc != exit_ok)
        return rc;
    // --save-written and its short form -o land under one name, as registered in write_command.
    const auto output = args.value("--save-written");
    o.contrast_changed = args.has("--contrast-changed");
    if (o.positional.size() != 1)
        return usage_error("write", "write needs one table file");
    const bool no_wait = args.has("--no-wait");
    std::optional<int> count;
    if (const auto series = args.value("--series")) {
        count = series_count(*series);
        if (!count)
            return usage_error("write", "--series needs a number of pagers, 1 or more");
        // --save-written is refused with --series, since each pager of a series gets a different
        // image.
        if (output)
            return usage_error("write", "--save-written keeps the image of one pager; a series writes a different one to each");
    } else if (no_wait) {
        return usage_error("write", "--no-wait belongs to --series");
    }
    if (const auto timeout = args.value("--claim-timeout")) {
        const auto seconds = number(*timeout);
        // A missing number, 0 or a negative value is refused; for example "--claim-timeout 30"
        // gives 30 seconds, "0" gives a usage error.
        if (!seconds || *seconds < 1)
            return usage_error("write", "--claim-timeout needs a number of seconds, 1 or more");
        o.claim_timeout = std::chrono::seconds(*seconds);
    }
    // The output path is checked before the password and before the table file is loaded, so
    // nothing is sent when it could not be saved.
    if (output && !output_can_be_saved(*output))
        return exit_failed;
    const auto access = authenticate(o);
    if (!access)
        return exit_failed;
    // The table is loaded only after authentication succeeded; a load failure ends the command
    // before any board is opened.
    PagerTable table;
    if (!load_table(o.positional.front(), table))
        return exit_failed;
    // Reaching here with several boards means start() saw --series, so count holds a value and
    // *count is valid.
    if (o.board_count() > 1)
        return run_series_on_boards(o, *access, table, *count, no_wait);
    if (!open_session(session, o, *access))
        return exit_failed;
    // The table file's name goes to the session so the step log and interruption records name it.
    session.set_table_file(table_file_name(o.positional.front()));

    session.state().pager_action = action_write;
    session.state().contrast_changed = o.contrast_changed;
    InterruptibleWrite guard(session);
    int rc = exit_ok;
    if (count) {
        rc = run_series(session, guard, table, *count, no_wait, o.claim_timeout);
    } else if (!confirm_capcode_reuse(session, table)) {
        rc = exit_failed;
    } else {
        {
            const InterruptibleWrite::Pager writing(guard, step_write, table);
            rc = session.ops().write_and_verify(table) ? exit_ok : exit_failed;
        }
        if (guard.interrupted())
            std::cerr << "Interrupted by Ctrl+C after the pager was finished.\n";
    }
    // The board is released on every path out of the write or series before the image is saved.
    session.release_board();
    // The table now holds what the write sent and the verify found in the pager.
    if (rc == exit_ok && output && !save_table(*output, table))
        rc = exit_failed;
    return rc;
}

int run_verify(const Args& args)
{
    PagerSession session;
    PagerOptions o;
    // Verify takes only board options; a table file is its one positional argument.
    if (const int rc = start(o, args, "verify"); rc != exit_ok)
        return rc;
    if (o.positional.size() != 1)
        return usage_error("verify", "verify needs one table file");
    const auto access = authenticate(o);
    if (!access)
        return exit_failed;
    PagerTable table;
    if (!load_table(o.positional.front(), table))
        return exit_failed;
    if (!open_session(session, o, *access))
        return exit_failed;
    session.set_table_file(table_file_name(o.positional.front()));

    session.state().pager_action = action_verify;
    const bool ok = session.ops().verify_pager(table);
    // The differences are listed only when the last message was the verify error; a read or link
    // failure prints no list.
    if (!ok && session.tap().last() == msg_verify_error)
        list_differences(session, table, o.positional.front());
    // The board is released after list_differences, which needs it for the second read.
    session.release_board();
    return ok ? exit_ok : exit_failed;
}

int run_firmware(const Args& args)
{
    PagerSession session;
    PagerOptions o;
    if (const int rc = start(o, args, "firmware"); rc != exit_ok)
        return rc;
    if (!o.positional.empty())
        return usage_error("firmware", "unexpected argument " + o.positional.front());
    const auto access = authenticate(o);
    if (!access)
        return exit_failed;
    if (!open_session(session, o, *access))
        return exit_failed;

    // The version message's prefix is passed to the operator, whose message() sends text beginning
    // with its result prefix to stdout and all other text to stderr.
    session.op().results_to_stdout(std::string(msg_version_is));
    // check_firmware gives a value only when the version record was read; an empty result is the
    // failure status.
    const bool ok = session.ops().check_firmware().has_value();
    session.release_board();
    return ok ? exit_ok : exit_failed;
}

int run_ports(const Args& args)
{
    PagerSession session;
    PagerOptions o;
    if (const int rc = start(o, args, "ports"); rc != exit_ok)
        return rc;
    if (!o.positional.empty())
        return usage_error("ports", "unexpected argument " + o.positional.front());
    const auto access = authenticate(o);
    if (!access)
        return exit_failed;
    // Only open is called, not find_board, because this command runs its own search and reports
    // each port.
    if (!session.open(o, *access))
        return exit_failed;

    auto& link = session.link();
    // As at start-up: a search that finds nothing says so, and says what keeps a port
    // out of reach when that is known.
    const bool found = link.connect_board(true);
    const auto report = link.last_search_report();
    if (report.empty())
        std::cout << "no candidate ports\n";
    for (const auto& r : report)
        std::cout << r.port << "  " << (r.description.empty() ? "-" : r.description)
                  << (r.named_by_user ? "  (named)" : "") << "  " << r.verdict << '\n';
    session.release_board();
    // Exit 0 means a board answered on some port; the list is printed either way.
    return found ? exit_ok : exit_failed;
}

// Each RegisterCommand is a namespace-scope object, so the commands are registered during static
// initialisation, before main parses the command line.
const RegisterCommand read_command{{"read", "read the pager into a table file", run_read, read_help,
                                    board_options() + OptionList{value({"-o", "--output"})}}};
// write takes the board options plus its own; --save-written and -o are two spellings of one
// value.
const RegisterCommand write_command{{"write", "write a table file into the pager (or a series of pagers) and verify",
                                     run_write, write_help,
                                     board_options() + OptionList{value({"--series"}), flag({"--no-wait"}),
                                                                  value({"--save-written", "-o"}),
                                                                  flag({"--contrast-changed"}),
                                                                  value({"--claim-timeout"})}}};
const RegisterCommand verify_command{{"verify", "compare the pager with a table file", run_verify, verify_help,
                                      board_options()}};
const RegisterCommand firmware_command{{"firmware", "show the pager's firmware version", run_firmware, firmware_help,
                                        board_options()}};
const RegisterCommand ports_command{{"ports", "list the candidate ports and the one where the board answers", run_ports,
                                     ports_help, board_options()}};

}  // namespace

}  // namespace rt593::cli
