// A "pager.dat" for tests that start the programs: a level-1 user whose start-up password
// is "1A2345" (typed in any letter case).
#pragma once

#include "files/password_file.h"

#include <cstdint>
#include <filesystem>

namespace rt593::test {

inline constexpr const char* test_startup_password = "1A2345";

struct TestPasswordFile {
    bool read_password_on = false;  // the pager's own password is asked
    std::uint32_t bit_delay_us = 30;
};

inline bool write_test_password_file(const std::filesystem::path& path, TestPasswordFile options = {})
{
    PasswordFileFields fields;
    fields.user_level = 1;
    fields.read_password_on = options.read_password_on;
    fields.bit_delay_us = options.bit_delay_us;
    fields.password = test_startup_password;
    PasswordFileBytes buffer = new_password_file_buffer();
    fill_password_file(buffer, fields);
    return write_password_file(path, buffer).ok;
}

}  // namespace rt593::test
