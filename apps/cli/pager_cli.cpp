// The pager commands of rt593-cli: read, write (one pager or a series), verify, firmware
// and ports. Each starts as the program does: the start-up password, then the board
// search; the operations are the ones the programming window runs.
#include "cli_common.h"
#include "cli_text.h"
#include "cli_registry.h"
#include "pager_boards.h"
#include "pager_session.h"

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
    "  --log FILE           the programming log (JSON Lines) that every write, verify and\n"
    "                       series step is added to (default: programming_log in\n"
    "                       rt593.conf, else ~/.local/share/rt593/programming-log.jsonl)\n"
    "Access (as at the program's start):\n"
    "  the start-up password comes from RT593_PASSWORD or is asked without echo\n"
    "  --passfile FILE      the password file (default: pager.dat beside the program)\n"
    "  --pager-password PW  the pager's own password when it is asked for; prefer\n"
    "                       RT593_PAGER_PASSWORD, since other users can see arguments\n"
    "  --yes                answer Yes to every question (otherwise a terminal asks,\n"
    "                       and a run without one answers No)\n"
    "Exit status: 0 on success, 1 on a failed or refused operation, 2 on a bad command line.\n";

const std::string read_help = std::string(
    "Usage: rt593-cli [OPTIONS] read -o OUT.tbl\n"
    "Reads the whole pager into OUT.tbl. The file is written only after a complete read\n"
    "whose prompt checksum is right.\n\n") + std::string(common_help);

const std::string write_help = std::string(
    "Usage: rt593-cli [OPTIONS] write FILE.tbl [--series N [--no-wait]]\n"
    "Writes FILE.tbl into the pager and verifies it. With --series, programs N pagers one\n"
    "after another, each with the first capcode one higher; between pagers it waits for\n"
    "Enter on a terminal (not with --no-wait). A series stops at the first failure.\n\n"
    "Several boards at once: give --port once for each board (or --simulate[=IMAGE] once\n"
    "for each simulated board) with --series N. Every board writes and verifies its own\n"
    "pager at the same time, and each pager gets the next first capcode in order. A pager\n"
    "that fails gives its capcode to the next pager (the log says so); the capcode limit\n"
    "(2031615 Short, 4291000000 Long) holds for the whole series. One line per board\n"
    "shows its progress. Between pagers each board waits for Enter on a terminal (not\n"
    "with --no-wait; then a board whose pager failed stops). Questions (an empty pager to\n"
    "overwrite, the pager's password) are asked one board at a time, named by its port.\n"
    "Ctrl+C stops the series: pagers being written finish, and the summary lists the\n"
    "capcodes programmed and those that were not.\n\n") + std::string(common_help);

const std::string verify_help = std::string(
    "Usage: rt593-cli [OPTIONS] verify FILE.tbl\n"
    "Compares the pager with FILE.tbl.\n\n") + std::string(common_help);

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
    if (o.board_count() > 1 && !(command == "write" && args.has("--series")))
        return usage_error(command, "several boards at once are for write --series N");
    return exit_ok;
}

bool open_session(PagerSession& session, const PagerOptions& o, const AccessSettings& access)
{
    if (!session.open(o, access))
        return false;
    return session.find_board();
}

int run_read(const Args& args)
{
    PagerSession session;
    PagerOptions o;
    if (const int rc = start(o, args, "read"); rc != exit_ok)
        return rc;
    const auto output = args.value("--output");
    if (!output)
        return usage_error("read", "read needs -o OUT.tbl");
    if (!o.positional.empty())
        return usage_error("read", "unexpected argument " + o.positional.front());
    const auto access = authenticate(o);
    if (!access)
        return exit_failed;
    if (!open_session(session, o, *access))
        return exit_failed;

    session.state().pager_action = action_read;
    PagerTable table = build_factory_table();
    const bool ok = session.ops().tbl_readall(table, 0, tbl_last);
    session.release_board();
    if (!ok)
        return exit_failed;
    return save_table(*output, table) ? exit_ok : exit_failed;
}

std::optional<int> series_count(const std::string& text)
{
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
    return static_cast<bool>(std::getline(std::cin, line)) && line != "q" && line != "Q";
}

int run_series(PagerSession& session, PagerTable& table, int count, bool no_wait)
{
    auto& state = session.state();
    state.auto_increase = true;
    CapcodeState capcodes;
    read_CapLen(table, capcodes);
    read_dftaddr(table, capcodes);
    const bool wait = !no_wait && ::isatty(STDIN_FILENO);
    for (int pager = 1; pager <= count; ++pager) {
        if (pager > 1 && wait && !wait_for_next_pager(pager, count)) {
            std::cerr << "Series stopped after " << pager - 1 << " of " << count << " pagers.\n";
            return exit_failed;
        }
        const std::string capcode = capcodes.box[0];
        std::cerr << auto_capcode_caption << capcode << '\n';
        // A board that is looked for before each Write is looked for again (it has said
        // so when it is gone).
        if (!session.link().board_for_operation()) {
            std::cerr << "Series stopped: no board for pager " << pager << " of " << count << ".\n";
            return exit_failed;
        }
        const auto step = session.ops().write_next_pager(table, capcodes);
        if (!step.programmed) {
            std::cerr << "Series stopped: pager " << pager << " of " << count << " (capcode " << capcode
                      << ") was not programmed.\n";
            return exit_failed;
        }
        std::cout << "pager " << pager << ": capcode " << capcode << '\n' << std::flush;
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
    if (o.positional.size() != 1)
        return usage_error("write", "write needs one table file");
    const bool no_wait = args.has("--no-wait");
    std::optional<int> count;
    if (const auto series = args.value("--series")) {
        count = series_count(*series);
        if (!count)
            return usage_error("write", "--series needs a number of pagers, 1 or more");
    } else if (no_wait) {
        return usage_error("write", "--no-wait belongs to --series");
    }
    const auto access = authenticate(o);
    if (!access)
        return exit_failed;
    PagerTable table;
    if (!load_table(o.positional.front(), table))
        return exit_failed;
    if (o.board_count() > 1)
        return run_series_on_boards(o, *access, table, *count, no_wait);
    if (!open_session(session, o, *access))
        return exit_failed;
    session.set_table_file(table_file_name(o.positional.front()));

    session.state().pager_action = action_write;
    int rc = exit_ok;
    if (count)
        rc = run_series(session, table, *count, no_wait);
    else
        rc = session.ops().write_and_verify(table) ? exit_ok : exit_failed;
    session.release_board();
    return rc;
}

int run_verify(const Args& args)
{
    PagerSession session;
    PagerOptions o;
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

    session.op().results_to_stdout(std::string(msg_version_is));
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
    return found ? exit_ok : exit_failed;
}

const RegisterCommand read_command{{"read", "read the pager into a table file", run_read, read_help,
                                    board_options() + OptionList{value({"-o", "--output"})}}};
const RegisterCommand write_command{{"write", "write a table file into the pager (or a series of pagers) and verify",
                                     run_write, write_help,
                                     board_options() + OptionList{value({"--series"}), flag({"--no-wait"})}}};
const RegisterCommand verify_command{{"verify", "compare the pager with a table file", run_verify, verify_help,
                                      board_options()}};
const RegisterCommand firmware_command{{"firmware", "show the pager's firmware version", run_firmware, firmware_help,
                                        board_options()}};
const RegisterCommand ports_command{{"ports", "list the candidate ports and the one where the board answers", run_ports,
                                     ports_help, board_options()}};

}  // namespace

}  // namespace rt593::cli
