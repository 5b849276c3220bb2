// The one seam between the pager operations and a programmer board. The operations, the
// programming window, the connection monitor and the command line hold only this; the
// serial board (UsbLink) and the parallel-port board (LptLink) implement it.
//
// Where the two boards make the operations take different steps, the link says so through
// its LinkTraits, or does the step itself (a board that needs no search before an
// operation answers true at once; one without a resting state parks as a no-op). Which
// board a run talks to is decided once, where the program starts.
#pragma once

#include "files/startup_password.h"
#include "table/pager_table.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

class Clock;

enum class InterfaceKind { Usb, Lpt };

// "USB" or "LPT", for the window caption and the About box.
constexpr std::string_view interface_name(InterfaceKind kind)
{
    return kind == InterfaceKind::Lpt ? "LPT" : "USB";
}

// How a read checks the model text it reads first.
enum class ReadModelCheck {
    // At every user level, once the progress bar is set up: an empty pager, another model
    // and a bad version are refused.
    Full,
    // Only for restricted users, before the progress bar: another model is refused; an
    // empty memory is read like any other.
    RestrictedModelOnly,
};

struct LinkTraits {
    // Characters of the model text read from 2016 on: twelve, or the six of "RT593 ".
    int model_text_length = 12;
    // The version digits of the model text are tested (refused on a read, asked about on
    // a restricted write).
    bool model_version_tested = true;
    ReadModelCheck read_model_check = ReadModelCheck::Full;
    // A read lands straight in the table, which is put back from a copy when the read or
    // its checksum fails; otherwise it lands in a buffer that is copied into the table
    // only after the checksum passed.
    bool reads_into_table = false;
    // A restricted write reads the pager's contrast byte only when it will be merged
    // (the user did not move the slider); otherwise it is read in any case.
    bool contrast_read_only_when_used = false;
    // The main window's status line shows the board's connection, and the board search
    // drives Timer1; otherwise Timer1 runs from the first second of start-up.
    bool watches_connection = true;
};

// One port the last board search looked at, for `rt593-cli ports`.
struct SearchReport {
    std::string port;         // "/dev/ttyUSB0", "0x378 (/dev/parport0)"
    std::string description;  // what the system calls it; may be empty
    bool named_by_user = false;
    bool answered = false;
    std::string verdict;      // "board answers", "no answer", a reason it could not be used
};

class ProgrammerLink {
public:
    virtual ~ProgrammerLink() = default;

    virtual InterfaceKind kind() const = 0;
    virtual const LinkTraits& traits() const = 0;

    // Start-up, once the password has set the access settings: the board takes what it
    // needs of them (the parallel-port bus delay) and calibrates its delays.
    virtual void prepare(const AccessSettings& access) { (void)access; }

    // `connect_board`: looks for the board. At start-up (`starting_up`) a search that
    // finds nothing says so; the serial board's silent search of the connection monitor
    // passes false.
    virtual bool connect_board(bool starting_up) = 0;
    // Before the programming window's work and Check Firmware: true when the board is
    // there to be used. The serial board is guarded by the connection monitor and is not
    // looked for here; the parallel-port board is searched again (and says when it fails).
    virtual bool board_for_operation() = 0;
    // Where the board was found ("sim:", "/dev/ttyUSB0", "0x378 (/dev/parport0)"); empty
    // when none is known.
    virtual std::string board_location() const = 0;
    // What each port of the last search did.
    virtual std::vector<SearchReport> last_search_report() const = 0;
    // Why no board can be reached on this machine (no port, no permission), when that is
    // known; empty otherwise.
    virtual std::string problem() const { return {}; }

    // The small reads of the checks (password, model text, contrast, version record):
    // pager cells strt..strt+out.size()-1 into `out`. On failure the link has shown its
    // message.
    virtual bool read_cells(int strt, std::span<std::uint8_t> out) = 0;
    // A whole read: pager cells strt..stp into the same cells of `image`, moving the
    // progress bar. On failure the message has been shown and `image` may hold part of it.
    virtual bool read_range(PagerTable& image, int strt, int stp) = 0;
    // Cells strt..stp of `wri_tbl` into the pager, moving the progress bar.
    virtual bool write_range(const PagerTable& wri_tbl, int strt, int stp) = 0;
    // Compares pager cells strt..stp with `tbl` and shows the verdict ("Verify Error!" or
    // "Verify Success!"); true when all agree.
    virtual bool verify_range(const PagerTable& tbl, int strt, int stp) = 0;

    // The board's resting state between operations (after a transfer or a Write click,
    // when the programming window closes); nothing for a board without one.
    virtual void park() = 0;
    // One tick of the main window's Timer1.
    virtual void tick() = 0;
    // The exit command, just before the program ends.
    virtual void release() = 0;

    // The link's clock: waits in the GUI let window events run.
    virtual Clock& clock() = 0;
};

}  // namespace rt593
