#include "link/operations.h"

#include "link/version_masks.h"

#include <algorithm>
#include <array>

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

std::uint8_t merged_contrast(std::uint8_t table_byte, std::uint8_t pager_byte)
{
    return static_cast<std::uint8_t>((table_byte & 0xF0) | (pager_byte & 0x0F));
}

std::string version_text(std::uint8_t version_x10)
{
    const int whole = version_x10 / 10;
    return (whole == 0 ? std::string() : std::to_string(whole)) + "." + std::to_string(version_x10 % 10);
}

std::string firmware_message(std::span<const std::uint8_t, 4> record)
{
    if (!version_record_valid(record))
        return std::string(msg_old_version);
    return std::string(msg_version_is) + version_text(record[0]);
}

PagerOperations::PagerOperations(UsbLink& link, Operator& op, ProgramState& state, std::string_view interface_kind,
                                 OperationHooks hooks)
    : link_(link), op_(op), state_(state), interface_kind_(interface_kind), hooks_(std::move(hooks))
{
}

bool PagerOperations::fail()
{
    state_.transfer_failed = true;
    return false;
}

bool PagerOperations::lpt_unavailable()
{
    op_.message(msg_lpt_unavailable, Icon::Critical);
    return fail();
}

void PagerOperations::let_events_run()
{
    link_.wait_ms(0);
}

void PagerOperations::start_progress(int maximum, int position, BarColour colour, std::string_view text)
{
    op_.progress_maximum(maximum);
    op_.progress_position(position);
    op_.progress_colour(colour);
    op_.status(text);
    let_events_run();
}

std::span<const std::uint8_t> PagerOperations::received(int strt, int stp) const
{
    const auto& buffer = link_.read_buffer();
    return std::span<const std::uint8_t>(buffer).subspan(static_cast<std::size_t>(strt),
                                                         static_cast<std::size_t>(stp - strt + 1));
}

bool PagerOperations::tbl_readall(PagerTable& table, int strt, int stp)
{
    return is_usb() ? usb_readall(table, strt, stp) : lpt_unavailable();
}

bool PagerOperations::tbl_writeall(PagerTable& wri_tbl, int strt, int stp)
{
    return is_usb() ? usb_writeall(wri_tbl, strt, stp) : lpt_unavailable();
}

bool PagerOperations::verify(const PagerTable& tbl, int strt, int stp)
{
    return is_usb() ? usb_verify(tbl, strt, stp) : lpt_unavailable();
}

bool PagerOperations::check_pager_password()
{
    if (!state_.restricted() || !state_.access.read_password_on)
        return true;
    const int last = mem::rw_password.last();
    if (!link_.usb_read_range(mem::rw_password.at, last))
        return fail();
    const std::string expected = pager_password_text(received(mem::rw_password.at, last).first<rw_password_size>());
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

bool PagerOperations::usb_readall(PagerTable& table, int strt, int stp)
{
    if (!check_pager_password())
        return false;
    start_progress(stp - 32, strt, BarColour::Read, status_reading);
    state_.transfer_failed = false;

    const int model_last = mem::model_text.last();
    if (!link_.usb_read_range(mem::model_text.at, model_last))
        return fail();
    switch (check_model_text(received(mem::model_text.at, model_last))) {
    case ModelVerdict::Empty:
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

    if (!link_.usb_read_range(strt, stp))
        return fail();
    // The received cells over the table's own outside the range (every caller reads the
    // whole memory, so nothing of the old table is left in practice).
    PagerTable image = table;
    const auto bytes = received(strt, stp);
    std::copy(bytes.begin(), bytes.end(), image.cells().begin() + strt);
    if (!prompt_checksum_ok(image)) {
        // Not a failed transfer: the bytes came, but they are not a pager's image.
        op_.message(msg_checksum_error, Icon::None);
        return false;
    }
    op_.message(msg_read_success, Icon::None);
    table = image;
    if (hooks_.refresh_after_read)
        hooks_.refresh_after_read(table);
    return true;
}

bool PagerOperations::usb_writeall(PagerTable& wri_tbl, int strt, int stp)
{
    start_progress(stp - 16, strt, BarColour::Write, status_writing);

    if (state_.restricted()) {
        state_.transfer_failed = false;
        const int model_last = mem::model_text.last();
        if (!link_.usb_read_range(mem::model_text.at, model_last))
            return fail();
        switch (check_model_text(received(mem::model_text.at, model_last))) {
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
    }

    if (!check_pager_password())
        return false;

    if (state_.restricted()) {
        if (!link_.usb_read_range(mem::contrast.at, mem::contrast.at))
            return fail();
        if (!state_.contrast_changed) {
            wri_tbl[mem::contrast] = merged_contrast(wri_tbl[mem::contrast], link_.read_buffer()[mem::contrast.at]);
            state_.loaded_contrast = wri_tbl[mem::contrast] & 0x0F;
            if (hooks_.init_ctl)
                hooks_.init_ctl(wri_tbl);
            let_events_run();
        }
    }

    const int record_last = mem::version_record.last();
    if (!link_.usb_read_range(mem::version_record.at, record_last))
        return fail();
    const auto record = received(mem::version_record.at, record_last);
    std::copy(record.begin(), record.end(), wri_tbl.cells().begin() + mem::version_record.at);

    prompt_checksum(wri_tbl);
    wri_tbl[mem::write_marker] = 1;

    state_.transfer_failed = !link_.usb_write_range(wri_tbl, strt, stp);
    return !state_.transfer_failed;
}

bool PagerOperations::usb_verify(const PagerTable& tbl, int strt, int stp)
{
    start_progress(stp - 16, strt, BarColour::Read, status_verifying);
    // The verify that follows a write does not ask for the password again.
    if (state_.pager_action == action_verify && !check_pager_password())
        return false;
    if (!link_.usb_read_range(strt, stp))
        return fail();
    const auto bytes = received(strt, stp);
    if (!std::equal(bytes.begin(), bytes.end(), tbl.cells().begin() + strt)) {
        op_.message(msg_verify_error, Icon::None);
        return fail();
    }
    op_.message(msg_verify_success, Icon::None);
    return true;
}

bool PagerOperations::refuse_write_in_modify_mode()
{
    if (!state_.modify_mode || state_.restricted())
        return false;
    op_.message(msg_modify_mode_write, Icon::Exclamation);
    return true;
}

bool PagerOperations::write_and_verify(PagerTable& table)
{
    tbl_writeall(table, 0, tbl_last);
    if (!state_.transfer_failed)
        verify(table, 0, tbl_last);
    return !state_.transfer_failed;
}

PagerOperations::SeriesStep PagerOperations::write_next_pager(PagerTable& table, CapcodeState& capcodes)
{
    SeriesStep step;
    step.programmed = write_and_verify(table);
    if (step.programmed && state_.auto_increase) {
        step.increase = set_capcode(table, capcodes, 0);
        if (!step.increase->ok())
            op_.message(step.increase->message, step.increase->icon);
    }
    op_.progress_position(0);
    op_.status("");
    return step;
}

std::optional<std::string> PagerOperations::check_firmware()
{
    if (!is_usb()) {
        lpt_unavailable();
        return std::nullopt;
    }
    const int last = mem::version_record.last();
    if (!link_.usb_read_range(mem::version_record.at, last)) {
        fail();
        return std::nullopt;
    }
    std::string text = firmware_message(received(mem::version_record.at, last).first<version_record_size>());
    op_.message(text, Icon::None);
    return text;
}

}  // namespace rt593
