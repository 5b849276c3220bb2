// Reading, writing and verifying a whole pager through the programmer board, with the
// checks that keep a user from programming the wrong pager or taking in garbage: the
// model text, the pager's own read/write password and, after a read, the prompt checksum.
// Before a write the image is prepared: a restricted user keeps the pager's contrast,
// every user keeps the pager's version record, and the checksum and byte 992 are set.
//
// The programming window and the command line both drive these same functions over a
// ProgrammerLink, whichever board it is; what they need from the person goes through
// Operator, what they need from the main window through OperationHooks.
#pragma once

#include "link/clock.h"
#include "link/link_messages.h"
#include "link/operator.h"
#include "link/program_state.h"
#include "link/programmer_link.h"
#include "settings/capcodes.h"
#include "settings/outcome.h"
#include "table/memory_map.h"
#include "table/model_text.h"
#include "table/pager_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt593 {

// Messages and texts of the operations, exactly as the user sees them.
inline constexpr std::string_view msg_modify_mode_write = "Modify Mode can not write! Please check!";
inline constexpr std::string_view password_prompt = "Please input password !";
inline constexpr std::string_view password_title = "verify password";
inline constexpr std::string_view msg_password_error = "Read Password error in the pager!";
inline constexpr std::string_view msg_data_empty = "The program data is empty ! ";
inline constexpr std::string_view msg_not_rt593 = "This pager is not RT593 !";
inline constexpr std::string_view msg_version_error = "The programmed version is error !";
inline constexpr std::string_view overwrite_question_tail = "\r\nAre you sure overwrite it?";
inline constexpr std::string_view msg_checksum_error = "CheckSum Error!";
inline constexpr std::string_view msg_read_success = "Read success!";
inline constexpr std::string_view msg_version_is = "The version is ";
inline constexpr std::string_view msg_old_version = "The version is old version !";
inline constexpr std::string_view status_reading = "Reading Now.......";
inline constexpr std::string_view status_verifying = "Verifying Now.....";
inline constexpr std::string_view auto_capcode_caption = " 1st capcode : ";

// Six password bytes that spell this mean the pager has no password.
inline constexpr std::string_view no_password_text = "731946";
inline constexpr int rw_password_size = mem::rw_password.length;

// Names of the steps the programming log records.
inline constexpr std::string_view step_write = "write";    // a write and its verify
inline constexpr std::string_view step_verify = "verify";  // a verify on its own
inline constexpr std::string_view step_series = "series";  // one pager of a series

// One finished write, verify or series step.
struct PagerStep {
    std::string_view operation;  // step_write, step_verify or step_series
    const PagerTable& table;     // the 4096 bytes written or compared
    bool ok = false;
    // The pager's version record: as the write read it from the pager, or, after a verify
    // that agreed, the table's own. Unknown when the step ended before either.
    std::optional<std::array<std::uint8_t, 4>> version_record;
};

// What the operations need from the main window. Unset hooks are skipped.
struct OperationHooks {
    // After a successful read has replaced the table: select the band, refill every
    // control and the capcode lengths, all with `filling_controls` set.
    std::function<void(PagerTable&)> refresh_after_read;
    // After a restricted write has put the pager's contrast into the table: refill every
    // control. Filling the contrast slider writes the level it shows back into the table.
    std::function<void(PagerTable&)> init_ctl;
    // After every write (with its verify), verify and series step: the programming log.
    std::function<void(const PagerStep&)> step_done;
};

// The six password bytes as text; "731946" (no password) when one is outside 32..127.
std::string pager_password_text(std::span<const std::uint8_t, rw_password_size> bytes);

// The contrast merge of a restricted write: the table's high nibble, the pager's level.
std::uint8_t merged_contrast(std::uint8_t table_byte, std::uint8_t pager_byte);

// What every write does to the image before it is sent: the pager's own version record,
// the prompt checksum and byte 992 set to 1.
void prepare_write_image(PagerTable& wri_tbl, std::span<const std::uint8_t, 4> pager_version_record);

// Whether `pager` holds exactly `file` as a write prepares it (with or without a restricted
// user's contrast merge): then every cell in which the two differ is one a write sets.
bool holds_as_written(const PagerTable& file, const PagerTable& pager);

// Check Firmware's text for a version record: "The version is 2.3" (".0" pattern,
// so 5 shows as ".5") or "The version is old version !".
std::string firmware_message(std::span<const std::uint8_t, 4> record);
// v / 10 with one decimal and no leading zero below 1: 23 -> "2.3", 5 -> ".5".
std::string version_text(std::uint8_t version_x10);

class PagerOperations {
public:
    PagerOperations(ProgrammerLink& link, Operator& op, ProgramState& state, OperationHooks hooks = {});

    // Read, write and verify of the programming window; every caller passes 0 and 4095.
    // Each returns true when it ended with its success message; `transfer_failed`
    // follows its own rules (a checksum error, for one, leaves it false).
    bool tbl_readall(PagerTable& table, int strt, int stp);
    bool tbl_writeall(PagerTable& wri_tbl, int strt, int stp);
    bool verify(const PagerTable& tbl, int strt, int stp);

    // Asks for the pager's own password when the user level and the action call for it.
    // False (with `transfer_failed` set) when it could not be read or the entry was wrong.
    bool check_pager_password();

    // The window's refusal of a write: level 0 in Modify mode. Shows the message and
    // returns true when the write must not start; nothing has been read or sent then.
    bool refuse_write_in_modify_mode();

    // A write of the whole table followed, when it went well, by a verify: what the
    // programming window does for a plain write and for each Write click. The step is
    // reported under `operation`.
    bool write_and_verify(PagerTable& table, std::string_view operation = step_write);
    // The Verfy command: the whole table compared with the pager, and the step reported.
    bool verify_pager(const PagerTable& tbl);
    // One Write click of the auto-increase mode: the write and verify, then the first
    // capcode goes up by one; the board is left in its resting state. The result tells
    // whether the pager was programmed; the capcode outcome (a refusal at the limit has
    // been shown) is in `increase`.
    struct SeriesStep {
        bool programmed = false;
        std::optional<Outcome> increase;  // set when an increase was tried
    };
    SeriesStep write_next_pager(PagerTable& table, CapcodeState& capcodes);

    // Check Firmware: reads the version record and shows what it says. nullopt when the
    // board was not there or the record could not be read.
    std::optional<std::string> check_firmware();

    ProgramState& state() { return state_; }
    ProgrammerLink& link() { return link_; }

private:
    bool fail();  // sets transfer_failed, returns false
    void let_events_run();
    void start_progress(int maximum, int position, BarColour colour, std::string_view text);
    // Reads the model text (as long as the link's traits say) and judges it; nullopt
    // (with `transfer_failed` set) when it could not be read.
    std::optional<ModelVerdict> read_model_verdict();
    bool model_accepted_for_read(ModelVerdict verdict);
    bool model_accepted_for_write(ModelVerdict verdict);
    bool keep_pager_contrast(PagerTable& wri_tbl);
    void report_step(std::string_view operation, const PagerTable& table, bool ok);

    ProgrammerLink& link_;
    Operator& op_;
    ProgramState& state_;
    OperationHooks hooks_;
    // What the last write read from the pager's version record.
    std::optional<std::array<std::uint8_t, 4>> pager_version_record_;
};

}  // namespace rt593
