#include "access/setup_disk.h"

#include "access/destination_guard.h"
#include "access/file_copy.h"
#include "access/folder_clear.h"
#include "files/atomic_file.h"

#include <system_error>
#include <utility>

namespace rt593 {

namespace fs = std::filesystem;

namespace {

// Runs `step` until it succeeds or the person answers Cancel to its failure.
template <class Step>
bool until_done(SetupOperator& op, Step step)
{
    for (;;) {
        const std::string failure = step();
        if (failure.empty())
            return true;
        if (!op.ask_retry(failure))
            return false;
    }
}

std::string copy(const fs::path& from, const fs::path& to, fs::perms mode)
{
    return copy_file_atomically(from, to, mode).error;
}

}  // namespace

SetupDisk::SetupDisk(fs::path program_folder, const RandomSource& random)
    : program_folder_(std::move(program_folder)), buffer_(new_password_file_buffer(random))
{
}

fs::path SetupDisk::destination() const
{
    return setup_destination(program_folder_);
}

std::string SetupDisk::destination_text() const
{
    return (destination() / "").string();
}

void SetupDisk::prepare_destination() const
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(destination(), ec)))
        fs::create_directory(destination(), ec);
}

SetupOutcome SetupDisk::create(const SetupRequest& request, SetupOperator& op)
{
    const SetupInputCheck check = check_setup_inputs(request.password, request.delay);
    if (!check.ok()) {
        op.message(check.message, Icon::Exclamation);
        return {SetupOutcome::Result::Refused, check.focus};
    }
    // Every creation starts from the bytes drawn at the opening, so the other level's
    // password field holds filler, never the password of an earlier creation.
    PasswordFileBytes bytes = buffer_;
    fill_password_file(bytes, {request.user_level == 2 ? 2 : 1, request.need_board, request.read_password_on,
                               check.bit_delay_us, check.password});
    const fs::path new_file = program_folder_ / new_password_file_name;
    if (!until_done(op, [&] { return write_file_atomically(new_file, bytes, new_password_file_mode).error; }))
        return {SetupOutcome::Result::NotWritten};
    return {create_disk(op)};
}

SetupOutcome::Result SetupDisk::create_disk(SetupOperator& op)
{
    using Result = SetupOutcome::Result;
    op.disk_started();
    if (!op.ask_ok_cancel(std::string(delete_question_prefix) + destination_text()))
        return Result::Declined;

    op.progress(20);
    const fs::path folder = destination();
    bool cancelled = false;
    const bool cleared = until_done(op, [&]() -> std::string {
        if (std::string refusal = refuse_to_clear(folder, program_folder_); !refusal.empty())
            return refusal;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(folder, ec)) && !fs::create_directory(folder, ec) && ec)
            return "cannot create " + folder.string() + ": " + ec.message();
        cancelled = !clear_folder(folder, [&](const std::string& failure) { return op.ask_retry(failure); });
        return {};
    });
    if (!cleared || cancelled)
        return Result::Stopped;

    op.progress(50);
    const fs::path new_file = program_folder_ / new_password_file_name;
    if (!until_done(op, [&] {
            return copy(program_folder_ / installer_source_name, folder / installer_disk_name, installer_mode);
        }))
        return Result::Stopped;

    op.progress(75);
    if (!until_done(op, [&] { return copy(new_file, folder / password_file_name, password_file_mode); }))
        return Result::Stopped;
    // Last, so that the program keeps its old password until the disk is complete.
    if (!until_done(op, [&] { return copy(new_file, program_folder_ / password_file_name, password_file_mode); }))
        return Result::Stopped;

    op.progress(100);
    op.message(disk_done_message, Icon::None);
    return Result::Done;
}

}  // namespace rt593
