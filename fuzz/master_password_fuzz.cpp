// The settings file "rt593.conf" of any content, read as the program reads it at
// start-up (the master password and the other settings); and the stored hash form on its
// own, which must read back what it wrote.
#include "files/master_password.h"
#include "files/program_settings.h"
#include "fuzz_support.h"

#include <string_view>

using namespace rt593;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::put_file(fuzz::scratch_folder() / settings_file_name, {data, size});
    const MasterPasswordSetting setting = load_master_password(fuzz::scratch_folder());
    if (!setting.error.empty())
        fuzz::require(setting.password.is_disabled(), "a broken setting did not disable the master password");
    load_program_settings(fuzz::scratch_folder());

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto parsed = MasterPassword::from_encoded(text)) {
        const auto again = MasterPassword::from_encoded(parsed->encoded());
        fuzz::require(again && again->encoded() == parsed->encoded(), "the stored form does not read back");
    }
    return 0;
}
