// Everything a pager operation reads or sets besides the table: what the menu command
// asked for, the outcome flags, the access settings of the start-up password and the
// contrast bookkeeping. One lives as long as the main window (or one command-line run),
// inside its AppState in the window; nothing is kept in globals and nothing copies it.
#pragma once

#include "files/startup_password.h"

namespace rt593 {

// What the menu command asked for.
inline constexpr int action_read = 0;
inline constexpr int action_write = 1;
inline constexpr int action_verify = 2;

struct ProgramState {
    int pager_action = action_read;  // 0 read, 1 write, 2 verify
    bool transfer_failed = false;    // any failed or refused step
    bool auto_increase = false;      // "1st Capcode Auto Increase"
    AccessSettings access;           // user level and flags from the start-up password
    bool contrast_changed = false;   // the user moved the contrast slider
    int loaded_contrast = 0;         // the level last loaded into the slider
    bool modify_mode = false;        // the main window's Modify mode is selected

    bool restricted() const { return access.user_level != 0; }
};

}  // namespace rt593
