// The program-wide state of the main window: the one PagerTable and the flags that the
// window's handlers set and test around operations.
#pragma once

#include "table/pager_table.h"

#include <QString>

#include <cstdint>

namespace rt593 {

inline constexpr const char* interface_usb = "USB";
inline constexpr const char* interface_lpt = "LPT";

struct AccessLevel {
    int user_level = 0;  // 0 full use; 1 and 2 restricted
    bool need_board = false;
    bool read_password_on = false;
    std::uint32_t bit_delay_us = 0;
};

struct AppState {
    QString interface_kind = interface_usb;
    QString app_folder;   // folder of the program: "pager.dat", "default.tbl"
    QString table_path;   // target of Save
    PagerTable table;
    AccessLevel access;

    bool filling_controls = false;
    bool entry_rejected = false;
    bool quiet_file_op = false;
    bool starting_up = false;
    int pager_action = 0;  // 0 read, 1 write, 2 verify
    bool transfer_failed = false;
    bool auto_increase = false;
    bool contrast_changed = false;
    int loaded_contrast = 0;
    bool capcode_in_gap = false;
};

}  // namespace rt593
