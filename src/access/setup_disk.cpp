/*
 * SetupDisk makes a setup disk in two phases. `create` checks the inputs, fills a copy of the
 * bytes drawn at construction, writes them as the new password file and hands over to
 * `create_disk`. `create_disk` checks the sources and destination, asks before deleting, clears
 * the destination, copies the installer and the password file into it, and replaces the machine's
 * own password file last. Each step that can fail runs inside `until_done`, which reports an empty
 * string as success and reruns the step for as long as the operator answers Retry. Progress is
 * reported at 20, 50, 75 and 100.
 */
#include "access/setup_disk.h"

#include "access/destination_guard.h"
#include "access/file_copy.h"
#include "access/folder_clear.h"
#include "files/atomic_file.h"
#include "files/regular_file.h"
#include "files/save_target.h"

#include <system_error>
#include <utility>

namespace rt593 {

namespace fs = std::filesystem;

namespace {

// Runs `step` until it succeeds or the person answers Cancel to its failure.
template <class Step>
bool until_done(SetupOperator& op, Step step)
{
    // There is no retry limit: the loop ends only on success or on a Cancel answer to `ask_retry`.
    for (;;) {
        const std::string failure = step();
        if (failure.empty())
            return true;
        if (!op.ask_retry(failure))
            return false;
    }
}

// Reduces the WriteResult to its error text so that it fits `until_done`; the text is empty when
// the copy succeeded.
std::string copy(const fs::path& from, const fs::path& to, fs::perms mode)
{
    return copy_file_atomically(from, to, mode).error;
}

}  // namespace

// `places_` is declared before `destination_`, so `destination_` is built from the moved-into
// member, not from the moved-from argument.
SetupDisk::SetupDisk(FilePlaces places, const RandomSource& random)
    : places_(std::move(places)), destination_(places_.setup_folder()), buffer_(new_password_file_buffer(random))
{
}

SetupDisk::SetupDisk(const fs::path& program_folder, const RandomSource& random)
    : SetupDisk(decide_places({program_folder, true, {}, {}}), random)
{
}

std::string SetupDisk::destination_text() const
{
    // Appending an empty path adds the closing separator, so "/home/u/data" is shown as
    // "/home/u/data/".
    return (destination_ / "").string();
}

void SetupDisk::prepare_destination() const
{
    std::error_code ec;
    // symlink_status makes a dangling link count as existing, so nothing is created over it; an
    // empty setup folder is skipped.
    if (!places_.setup_folder().empty() && !fs::exists(fs::symlink_status(places_.setup_folder(), ec)))
        fs::create_directory(places_.setup_folder(), ec);
}

bool SetupDisk::replaces_machine_file() const
{
    // A program that is not installed always replaces the file; an installed one does so only when
    // `save_target_problem` finds nothing in the way.
    return !places_.installed() || !save_target_problem(places_.password_file());
}

std::string SetupDisk::check_ready() const
{
    // The sources first: a disk without its installer or password file is no disk, and
    // nothing may be deleted for it.
    const FileBytes installer = read_regular_file(places_.installer, 1);
    if (!installer.ok())
        return installer.error;
    if (installer.bytes.empty())
        return places_.installer.string() + " is empty; it is not the installer";
    // Reading one byte past the expected size makes a file that is too long fail the size test,
    // just as a short one does.
    const FileBytes made = read_regular_file(places_.new_password_file(), password_file_size + 1);
    if (!made.ok())
        return made.error;
    if (made.bytes.size() != password_file_size)
        return places_.new_password_file().string() + " is not a password file of " + std::to_string(password_file_size)
               + " bytes";

    if (std::string refusal = refuse_to_clear(destination_, places_); !refusal.empty())
        return refusal;
    std::error_code ec;
    // create_directory returns false without an error when the folder already exists, so only a
    // set `ec` is reported.
    if (!fs::exists(fs::symlink_status(destination_, ec)) && !fs::create_directory(destination_, ec) && ec)
        return "cannot create " + destination_.string() + ": " + ec.message();
    for (const std::string_view name : {installer_disk_name, password_file_name}) {
        if (auto problem = save_target_problem(destination_ / name))
            return *problem;
    }
    if (replaces_machine_file()) {
        if (auto problem = save_target_problem(places_.password_file()))
            return *problem;
    }
    return {};
}

std::string SetupDisk::delete_question() const
{
    std::string q = std::string(delete_question_prefix) + destination_text();
    const std::vector<std::string> names = folder_entries(destination_);
    if (names.empty()) {
        q += "\nThe folder is empty.";
    } else {
        q += "\nIt holds:";
        for (const std::string& name : names)
            q += "\n  " + name;
    }
    if (replaces_machine_file())
        q += "\nThen this machine's own " + places_.password_file().string()
             + " is replaced by the new one: from the next start, the restricted password of this disk"
               " replaces the one in use here.";
    else
        q += "\nThis machine's own " + places_.password_file().string()
             + " stays as it is (only an administrator may replace it).";
    return q;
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
    // Any level other than 2 is written as level 1.
    fill_password_file(bytes, {request.user_level == 2 ? 2 : 1, request.need_board, request.read_password_on,
                               check.bit_delay_us, check.password});
    const fs::path new_file = places_.new_password_file();
    if (!until_done(op, [&] {
            // An empty path means the places found nowhere to write, and their reason becomes the
            // failure shown at each retry.
            if (new_file.empty())
                return places_.problem;
            return write_file_atomically(new_file, bytes, new_password_file_mode).error;
        }))
        return {SetupOutcome::Result::NotWritten};
    return {create_disk(op)};
}

SetupOutcome::Result SetupDisk::create_disk(SetupOperator& op)
{
    using Result = SetupOutcome::Result;
    op.disk_started();
    if (!until_done(op, [&] { return check_ready(); }))
        return Result::Unready;
    if (!op.ask_ok_cancel(delete_question()))
        return Result::Declined;

    op.progress(20);
    const fs::path folder = destination_;
    bool cancelled = false;
    // A refusal or a failed folder creation goes back to `until_done`. A Cancel inside
    // `clear_folder` returns success here, so the person is not asked again, and is reported
    // through `cancelled` instead.
    const bool cleared = until_done(op, [&]() -> std::string {
        if (std::string refusal = refuse_to_clear(folder, places_); !refusal.empty())
            return refusal;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(folder, ec)) && !fs::create_directory(folder, ec) && ec)
            return "cannot create " + folder.string() + ": " + ec.message();
        // Each single deletion that fails is put to the person through the same Retry and Cancel
        // question.
        cancelled = !clear_folder(folder, [&](const std::string& failure) { return op.ask_retry(failure); });
        return {};
    });
    if (!cleared || cancelled)
        return Result::Stopped;

    op.progress(50);
    const fs::path new_file = places_.new_password_file();
    // A Cancel after the folder has been cleared leaves it emptied or partly filled; nothing is
    // restored.
    if (!until_done(op, [&] { return copy(places_.installer, folder / installer_disk_name, installer_mode); }))
        return Result::Stopped;

    op.progress(75);
    if (!until_done(op, [&] { return copy(new_file, folder / password_file_name, password_file_mode); }))
        return Result::Stopped;
    // Last, so that the program keeps its old password until the disk is complete.
    if (replaces_machine_file()
        && !until_done(op, [&] { return copy(new_file, places_.password_file(), password_file_mode); }))
        return Result::Stopped;

    op.progress(100);
    op.message(disk_done_message, Icon::None);
    return Result::Done;
}

}  // namespace rt593
