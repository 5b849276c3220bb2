// "Create Setup Disks": a new password file for a restricted user, written as
// "pager1.dat" in the user's folder (beside the program when it may be written), then,
// once every source and the destination are known to serve, the destination folder
// emptied and given the installer and that password file, and last this machine's own
// "pager.dat" replaced by it. The window and rt593-cli both run this; the person is
// reached through SetupOperator.
#pragma once

#include "access/setup_operator.h"
#include "files/file_places.h"
#include "files/password_file.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rt593 {

// The installer supplied with the program (where file_places.h says), and its name on
// the disk. On this platform
// it is a shell script that installs the program's Debian package and the disk's
// "pager.dat"; a Windows name would only mislead.
inline constexpr std::string_view installer_source_name = installer_file_name;
inline constexpr std::string_view installer_disk_name = "setup.sh";

inline constexpr std::string_view delete_question_prefix = "This will delete all files on the ";
inline constexpr std::string_view disk_done_message = "Disks have been copied successfully.";

// Permission bits of what a creation writes. "pager.dat" must be readable by every user
// of the program and writable by its owner only, so that a restricted user cannot put a
// password file of his own in its place; "pager1.dat" is a working copy for the creator.
inline constexpr std::filesystem::perms password_file_mode = std::filesystem::perms(0644);
inline constexpr std::filesystem::perms new_password_file_mode = std::filesystem::perms(0600);
inline constexpr std::filesystem::perms installer_mode = std::filesystem::perms(0755);

// What the window's boxes hold.
struct SetupRequest {
    std::string password;  // as typed; checked and upper-cased by the creation
    std::string delay = "000030";
    int user_level = 1;  // 1 or 2
    bool need_board = false;
    bool read_password_on = true;
};

struct SetupOutcome {
    enum class Result {
        Refused,     // an input check failed; `focus` names the box
        NotWritten,  // "pager1.dat" could not be written and the person cancelled
        Declined,    // Cancel at the deletion question: nothing deleted or copied
        Unready,     // a source or the destination failed its check and the person
                     // cancelled: nothing deleted or copied
        Stopped,     // Cancel after a failure: what was done so far stays
        Done,
    };
    Result result = Result::Done;
    SetupInputCheck::Focus focus = SetupInputCheck::Focus::None;
};

// One opening of the window: the filler and key bytes are drawn once, here, so every
// creation made through one SetupDisk with the same inputs writes the same file.
class SetupDisk {
public:
    explicit SetupDisk(FilePlaces places, const RandomSource& random = system_random());
    // A program whose files all lie beside it in `program_folder`.
    explicit SetupDisk(const std::filesystem::path& program_folder, const RandomSource& random = system_random());

    const FilePlaces& places() const { return places_; }
    // Where the disk is made: the default setup-disk folder ("data") until another is
    // chosen.
    const std::filesystem::path& destination() const { return destination_; }
    void choose_destination(std::filesystem::path folder) { destination_ = std::move(folder); }
    // The destination as the window lists it, with a closing "/".
    std::string destination_text() const;
    // Creates the default destination folder when it does not exist yet (the window does
    // this when it opens); a failure shows up when the disk is made.
    void prepare_destination() const;
    // Empty when the disk can be made: the installer and "pager1.dat" can be read, the
    // destination may be emptied and written, and this machine's "pager.dat" can be
    // replaced (or, for an installed program, the reason it stays). Else the reason.
    std::string check_ready() const;
    // The question asked before anything is deleted: the destination, what it holds,
    // and what happens to this machine's "pager.dat".
    std::string delete_question() const;

    // The checks, "pager1.dat", then `create_disk`.
    SetupOutcome create(const SetupRequest& request, SetupOperator& op);
    // The question, the clearing, the copies, the program's own "pager.dat" last.
    SetupOutcome::Result create_disk(SetupOperator& op);

    // Whether this machine's "pager.dat" is replaced at the end; for an installed
    // program whose system folder the user may not write it is left alone (and said).
    bool replaces_machine_file() const;

private:
    FilePlaces places_;
    std::filesystem::path destination_;
    PasswordFileBytes buffer_;
};

}  // namespace rt593
