// The two passwords the pager keeps: the 4-digit manual-write password and the
// 6-character read/write password.
#pragma once

#include "settings/frequency_numeric.h"
#include "settings/outcome.h"
#include "table/pager_table.h"

#include <string>
#include <string_view>

namespace rt593 {

// Manual-write password `txtPass`: one decimal digit per byte of mem::manual_password,
// the last byte the first digit.
inline constexpr std::string_view manual_password_label = "Password(4 Dec)";
inline constexpr std::string_view manual_password_tooltip = "The password may be required for writed or manual writed.";
inline constexpr int manual_password_max_length = 4;
inline constexpr std::string_view msg_password_range = "Please insert a number between 0000 to 9999";

// Read/write password `txtPass1`: the six characters of mem::rw_password, shown masked with "*"
// except for the value that means the pager has no password.
inline constexpr std::string_view rw_password_label = "R/W Password";
inline constexpr std::string_view rw_password_tooltip = "The password may be required for reading pager.";
inline constexpr int rw_password_length = 6;
inline constexpr char rw_password_mask = '*';
inline constexpr std::string_view rw_password_none = "731946";
inline constexpr std::string_view msg_rw_password_length = "Please input 6 Charcter!";
// The pager asks for its password only when all six bytes lie between 32 and 127; with
// any other byte it has no password at all. 127 (DEL) would count but cannot be typed
// into the box that asks for it, so a password holds 32..126 only.
inline constexpr unsigned char rw_password_first_char = 32;
inline constexpr unsigned char rw_password_last_char = 126;
inline constexpr std::string_view msg_rw_password_characters =
    "The R/W Password may hold only printable ASCII characters: letters A-Z and a-z, digits, the space "
    "and ! \" # $ % & ' ( ) * + , - . / : ; < = > ? @ [ \\ ] ^ _ ` { | } ~. With any other character "
    "the pager would ask for no password at all.";

// The manual-write password after a key release, with the box's text `text`.
// Empty text: nothing happens (Unchanged). Not numeric: "Please insert a decimal
// numeric!". Below 0, longer than 4 characters or above 9999: "Please insert a number
// between 0000 to 9999". Both refusals carry the warning icon; the box then shows
// `read_pass` again and takes the focus back. Otherwise the digits are stored
// right-aligned and missing leading digits become 0.
// Numeric texts that are not plain digits ("+12", "1.5", "1e3") have no digits to
// store and are refused as not numeric.
Outcome store_pass(PagerTable& t, std::string_view text);

// The stored manual-write password: the decimal texts of bytes 879, 878, 877, 876.
std::string read_pass(const PagerTable& t);

// The read/write password when its box loses the focus (text as UTF-8). Six characters
// are stored as they are, trailing spaces included; any other length is refused with
// "Please input 6 Charcter!" (no icon), and a character outside printable ASCII with
// msg_rw_password_characters, which does not repeat the character: it is part of a
// secret. In every case the box then shows `read_pass1` again.
Outcome store_pass1(PagerTable& t, std::string_view text);

struct RwPasswordView {
    std::string text;  // the six stored characters, UTF-8
    bool masked = true;  // shown as "******" unless the pager has no password
    // What a reader of the screen sees.
    std::string shown() const;
};
RwPasswordView read_pass1(const PagerTable& t);

}  // namespace rt593
