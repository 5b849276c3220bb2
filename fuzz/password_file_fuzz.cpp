// Password files of any content: the decoder must never crash, and what it accepts must
// survive being written again with the same key bytes. The window's setup input checks
// get the same bytes as a password and a delay text.
#include "files/password_file.h"
#include "fuzz_support.h"

#include <string_view>

using namespace rt593;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const PasswordFileContents c = decode_password_file({data, size});
    if (c.valid) {
        fuzz::require(c.user_level == 1 || c.user_level == 2, "a valid file names another level");
        fuzz::require(c.password.size() == static_cast<std::size_t>(password_digits), "password length");
        PasswordFileBytes bytes{};
        std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
        fill_password_file(bytes, {c.user_level, c.need_board, c.read_password_on, c.bit_delay_us, c.password});
        const PasswordFileContents again = decode_password_file(bytes);
        fuzz::require(again.valid && again.password == c.password && again.user_level == c.user_level
                          && again.need_board == c.need_board && again.read_password_on == c.read_password_on
                          && again.bit_delay_us == c.bit_delay_us,
                      "a decoded file does not encode to the same contents");
    }

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = text.find('\n');
    const SetupInputCheck check =
        check_setup_inputs(text.substr(0, split), split == std::string_view::npos ? "" : text.substr(split + 1));
    if (check.ok()) {
        fuzz::require(check.bit_delay_us >= min_write_delay_us && check.bit_delay_us <= max_write_delay_us,
                      "an accepted delay is out of range");
        fuzz::require(check.password.size() == static_cast<std::size_t>(password_digits),
                      "an accepted password has another length");
    }
    return 0;
}
