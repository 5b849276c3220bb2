/*
 * Runs the pager operations (read, write, verify, series programming, firmware check) over
 * whichever ProgrammerLink is in use, adding the model, password, contrast and version-record
 * checks around the link's range transfers. Each operation sets ProgramState::transfer_failed
 * through `fail()` and callers such as `write_and_verify` read that flag back to decide the next
 * step. The link's LinkTraits decide the order of checks for reads and whether the contrast byte
 * is read at all. Results reach the window only through the Operator calls and the optional hooks,
 * and `report_step` hands each finished step to `step_done`.
 */
#include "link/operations.h"

#include "link/version_masks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace rt593 {

namespace {

bool printable_byte(std::uint8_t b)
{
    return b >= 32 && b <= 127;
}

std::string with_overwrite_question(std::string_view text)
{
    return std::string(text) + std::string(overwrite_question_tail);
}

}  // namespace

// Any byte outside 32..127 makes the whole field count as no password, returning no_password_text
// at once; otherwise the bytes become the characters unchanged.
std::string pager_password_text(std::span<const std::uint8_t, rw_password_size> bytes)
{
    std::string text;
    for (const std::uint8_t b : bytes) {
        if (!printable_byte(b))
            return std::string(no_password_text);
        text.push_back(static_cast<char>(b));
    }
    return text;
}

// High nibble from the table, low nibble from the pager: table 0xA3 and pager 0x57 give 0xA7.
std::uint8_t merged_contrast(std::uint8_t table_byte, std::uint8_t pager_byte)
{
    return static_cast<std::uint8_t>((table_byte & 0xF0) | (pager_byte & 0x0F));
}

// The pager's own version record goes into the image before the checksum is computed, and the
// write marker is set to 1 only after `prompt_checksum`.
void prepare_write_image(PagerTable& wri_tbl, std::span<const std::uint8_t, 4> pager_version_record)
{
    std::copy(pager_version_record.begin(), pager_version_record.end(),
              wri_tbl.cells().begin() + mem::version_record.at);
    prompt_checksum(wri_tbl);
    wri_tbl[mem::write_marker.at] = 1;
}

// Rebuilds what `tbl_writeall` would have written from this file and the pager's own version
// record. A second comparison takes the pager's low contrast nibble, as `keep_pager_contrast`
// merges it in.
bool holds_as_written(const PagerTable& file, const PagerTable& pager)
{
    std::array<std::uint8_t, version_record_size> record{};
    std::copy_n(pager.cells().begin() + mem::version_record.at, record.size(), record.begin());
    PagerTable prepared = file;
    prepare_write_image(prepared, record);
    if (prepared == pager)
        return true;
    prepared[mem::contrast.at] = merged_contrast(prepared[mem::contrast.at], pager[mem::contrast.at]);
    return prepared == pager;
}

// The value holds tenths: 25 gives "2.5", 123 gives "12.3", and 7 gives ".7" because a zero whole
// part is left out.
std::string version_text(std::uint8_t version_x10)
{
    const int whole = version_x10 / 10;
    return (whole == 0 ? std::string() : std::to_string(whole)) + "." + std::to_string(version_x10 % 10);
}

// A record that fails `version_record_valid` is reported as msg_old_version instead of a number.
std::string firmware_message(std::span<const std::uint8_t, 4> record)
{
    if (!version_record_valid(record))
        return std::string(msg_old_version);
    return std::string(msg_version_is) + version_text(record[0]);
}

PagerOperations::PagerOperations(ProgrammerLink& link, Operator& op, ProgramState& state, OperationHooks hooks)
    : link_(link), op_(op), state_(state), hooks_(std::move(hooks))
{
}

// Returns false so that callers can end with `return fail();` and still mark the transfer as
// failed.
bool PagerOperations::fail()
{
    state_.transfer_failed = true;
    return false;
}

// A zero wait lets the window process its pending events, so the status and bar changes show up.
void PagerOperations::let_events_run()
{
    link_.clock().wait_ms(0);
}

void PagerOperations::start_progress(int maximum, int position, BarColour colour, std::string_view text)
{
    op_.progress_maximum(maximum);
    op_.progress_position(position);
    op_.progress_colour(colour);
    op_.status(text);
    let_events_run();
}

// Reads traits.model_text_length bytes at the model text; a failed read marks the transfer failed
// and gives no verdict, which callers treat as a refusal.
std::optional<ModelVerdict> PagerOperations::read_model_verdict()
{
    const LinkTraits& traits = link_.traits();
    std::vector<std::uint8_t> text(static_cast<std::size_t>(traits.model_text_length));
    if (!link_.read_cells(mem::model_text.at, text)) {
        fail();
        return std::nullopt;
    }
    return check_model_text(text, traits.model_version_tested);
}

bool PagerOperations::model_accepted_for_read(ModelVerdict verdict)
{
    // A board that checks only the model code reads an empty memory like any other.
    const bool full = link_.traits().read_model_check == ReadModelCheck::Full;
    // A wrong model or a bad version stops every read; only an empty memory depends on the board's
    // kind of check.
    switch (verdict) {
    case ModelVerdict::Empty:
        if (!full)
            return true;
        op_.message(msg_data_empty, Icon::None);
        return fail();
    case ModelVerdict::WrongModel:
        op_.message(msg_not_rt593, Icon::None);
        return fail();
    case ModelVerdict::BadVersion:
        op_.message(msg_version_error, Icon::None);
        return fail();
    case ModelVerdict::Accepted:
        break;
    }
    return true;
}

// Unlike a read, an empty memory or a bad version is only a question: answering yes lets the write
// overwrite it, while a wrong model is always refused.
bool PagerOperations::model_accepted_for_write(ModelVerdict verdict)
{
    switch (verdict) {
    case ModelVerdict::Empty:
        if (!op_.ask_yes_no(with_overwrite_question(msg_data_empty), Icon::Exclamation))
            return fail();
        break;
    case ModelVerdict::WrongModel:
        op_.message(msg_not_rt593, Icon::None);
        return fail();
    case ModelVerdict::BadVersion:
        if (!op_.ask_yes_no(with_overwrite_question(msg_version_error), Icon::Exclamation))
            return fail();
        break;
    case ModelVerdict::Accepted:
        break;
    }
    return true;
}

// Only a restricted session with the read password switched on checks anything; a pager whose
// stored password is not printable has none and passes.
bool PagerOperations::check_pager_password()
{
    if (!state_.restricted() || !state_.access.read_password_on)
        return true;
    std::array<std::uint8_t, rw_password_size> bytes{};
    if (!link_.read_cells(mem::rw_password.at, bytes))
        return fail();
    const std::string expected = pager_password_text(bytes);
    if (expected == no_password_text)
        return true;
    // Cancel counts as an empty entry, which never matches six printable characters.
    const std::optional<std::string> entry = op_.ask_password(password_prompt, password_title);
    if (entry.value_or(std::string()) != expected) {
        op_.message(msg_password_error, Icon::Exclamation);
        return fail();
    }
    return true;
}

// The password comes first. A board without the full model check tests the model only in a
// restricted session and before the bar starts, while a board with the full check always tests it
// after the bar starts. transfer_failed is cleared again before each stage.
bool PagerOperations::tbl_readall(PagerTable& table, int strt, int stp)
{
    const LinkTraits& traits = link_.traits();
    const bool full_model_check = traits.read_model_check == ReadModelCheck::Full;
    if (!check_pager_password())
        return false;
    if (!full_model_check && state_.restricted()) {
        state_.transfer_failed = false;
        const auto verdict = read_model_verdict();
        if (!verdict || !model_accepted_for_read(*verdict))
            return false;
    }
    start_progress(stp - 32, strt, BarColour::Read, status_reading);
    state_.transfer_failed = false;
    if (full_model_check) {
        const auto verdict = read_model_verdict();
        if (!verdict || !model_accepted_for_read(*verdict))
            return false;
    }

    // The received cells go over the table's own outside the range (every caller reads
    // the whole memory, so nothing of the old table is left in practice). A board that
    // reads straight into the table has it put back when the read is not a pager's image.
    const PagerTable before = table;
    PagerTable buffer = table;
    PagerTable& image = traits.reads_into_table ? table : buffer;
    // On a failed transfer the table gets its earlier contents back, so a board that reads
    // straight into it leaves no partial image.
    if (!link_.read_range(image, strt, stp)) {
        table = before;
        return fail();
    }
    if (!prompt_checksum_ok(image)) {
        // Not a failed transfer: the bytes came, but they are not a pager's image.
        table = before;
        op_.message(msg_checksum_error, Icon::None);
        return false;
    }
    // The bus is parked before the success message is shown.
    link_.park();
    op_.message(msg_read_success, Icon::None);
    // Only the separate buffer needs copying; a board that reads into the table has already filled
    // it.
    if (&image != &table)
        table = image;
    if (hooks_.refresh_after_read)
        hooks_.refresh_after_read(table);
    return true;
}

// A restricted write keeps the contrast level the pager already has, unless the user
// moved the slider.
bool PagerOperations::keep_pager_contrast(PagerTable& wri_tbl)
{
    // `used` means the pager's contrast is kept. When the slider moved and the board reads the
    // byte only when it is kept, no read takes place; otherwise it is read even if it is then left
    // unused.
    const bool used = !state_.contrast_changed;
    if (!used && link_.traits().contrast_read_only_when_used)
        return true;
    std::array<std::uint8_t, 1> pager{};
    if (!link_.read_cells(mem::contrast.at, pager))
        return fail();
    if (used) {
        wri_tbl[mem::contrast.at] = merged_contrast(wri_tbl[mem::contrast.at], pager[0]);
        // The kept level is recorded and the controls refreshed from the merged image, so the
        // window shows the pager's contrast.
        state_.loaded_contrast = wri_tbl[mem::contrast.at] & 0x0F;
        if (hooks_.init_ctl)
            hooks_.init_ctl(wri_tbl);
        let_events_run();
    }
    return true;
}

bool PagerOperations::tbl_writeall(PagerTable& wri_tbl, int strt, int stp)
{
    // Cleared first so that a write stopped early reports no version record from an earlier pager.
    pager_version_record_.reset();
    start_progress(stp - 16, strt, BarColour::Write, status_writing);

    if (state_.restricted()) {
        state_.transfer_failed = false;
        const auto verdict = read_model_verdict();
        if (!verdict || !model_accepted_for_write(*verdict))
            return false;
    }
    if (!check_pager_password())
        return false;
    if (state_.restricted() && !keep_pager_contrast(wri_tbl))
        return false;

    // The pager's current version record is kept for `report_step` and written back into the
    // image, so the write does not replace it.
    std::array<std::uint8_t, version_record_size> record{};
    if (!link_.read_cells(mem::version_record.at, record))
        return fail();
    pager_version_record_ = record;
    prepare_write_image(wri_tbl, record);
    state_.transfer_failed = false;

    state_.transfer_failed = !link_.write_range(wri_tbl, strt, stp);
    return !state_.transfer_failed;
}

bool PagerOperations::verify(const PagerTable& tbl, int strt, int stp)
{
    start_progress(stp - 16, strt, BarColour::Read, status_verifying);
    // The verify that follows a write does not ask for the password again.
    if (state_.pager_action == action_verify && !check_pager_password())
        return false;
    // A false result from the link marks the transfer failed; the link has already shown the
    // verdict.
    state_.transfer_failed = !link_.verify_range(tbl, strt, stp);
    return !state_.transfer_failed;
}

bool PagerOperations::refuse_write_in_modify_mode()
{
    // Refusal, with its message, happens only in modify mode outside a restricted session; the
    // caller goes on when this returns false.
    if (!state_.modify_mode || state_.restricted())
        return false;
    op_.message(msg_modify_mode_write, Icon::Exclamation);
    return true;
}

bool PagerOperations::write_and_verify(PagerTable& table, std::string_view operation)
{
    // The whole memory is written, and verified only when the write succeeded; the step is
    // reported with the final outcome either way.
    tbl_writeall(table, 0, tbl_last);
    if (!state_.transfer_failed)
        verify(table, 0, tbl_last);
    report_step(operation, table, !state_.transfer_failed);
    return !state_.transfer_failed;
}

bool PagerOperations::verify_pager(const PagerTable& tbl)
{
    // Cleared so that a failed verify reports no record, while a successful one takes it from the
    // table in `report_step`.
    pager_version_record_.reset();
    const bool ok = verify(tbl, 0, tbl_last);
    report_step(step_verify, tbl, ok);
    return ok;
}

void PagerOperations::report_step(std::string_view operation, const PagerTable& table, bool ok)
{
    if (!hooks_.step_done)
        return;
    PagerStep step{operation, table, ok, pager_version_record_};
    // A successful verify reports the version record held in the verified table instead of one
    // read during a write.
    if (operation == step_verify && ok) {
        std::array<std::uint8_t, version_record_size> record{};
        std::copy_n(table.cells().begin() + mem::version_record.at, record.size(), record.begin());
        step.version_record = record;
    }
    hooks_.step_done(step);
}

PagerOperations::SeriesStep PagerOperations::write_next_pager(PagerTable& table, CapcodeState& capcodes)
{
    SeriesStep step;
    step.programmed = write_and_verify(table, step_series);
    // The capcode is stepped only after a pager was programmed and verified; a failed increase is
    // shown but does not undo the programming.
    if (step.programmed && state_.auto_increase) {
        step.increase = set_capcode(table, capcodes, 0);
        if (!step.increase->ok())
            op_.message(step.increase->message, step.increase->icon);
    }
    // The bar and status are reset and the bus parked whatever the outcome, ready for the next
    // pager.
    op_.progress_position(0);
    op_.status("");
    link_.park();
    return step;
}

std::optional<std::string> PagerOperations::check_firmware()
{
    // A board that is looked for before each operation and is not found has said so;
    // the program goes on (the table being edited is kept).
    if (!link_.board_for_operation())
        return std::nullopt;
    state_.transfer_failed = false;
    std::array<std::uint8_t, version_record_size> record{};
    // A failed read marks the transfer failed and shows nothing; the link's own error message is
    // all the user sees.
    if (!link_.read_cells(mem::version_record.at, record)) {
        fail();
        return std::nullopt;
    }
    std::string text = firmware_message(record);
    op_.message(text, Icon::None);
    return text;
}

}  // namespace rt593
