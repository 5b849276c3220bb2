// rt593-cli as the tests run it: the program built beside the tests, started without a
// shell, with none of the program's secrets or port lists inherited from whoever runs
// the tests (a developer may have them set), so that each test sees only what it names.
#pragma once

#include "support/run_program.h"

#include <algorithm>
#include <filesystem>
#include <stdlib.h>
#include <system_error>
#include <string>
#include <vector>

namespace rt593::test {

inline std::filesystem::path cli_program()
{
    return std::filesystem::path(RT593_BIN_DIR) / "rt593-cli";
}

// The variables a run never inherits; a test gives the ones it needs in `env`.
inline const std::vector<std::string>& cli_secrets()
{
    static const std::vector<std::string> names = {
        "RT593_PASSWORD",      "RT593_PAGER_PASSWORD", "RT593_MASTER_PASSWORD", "RT593_NEW_MASTER_PASSWORD",
        "RT593_USER_PASSWORD", "RT593_SERIAL_PORTS",
    };
    return names;
}

// A data folder of its own for one run: its default capcode registry starts empty, so
// that one test's pagers are not held against another's (a single write of a capcode
// already in the registry asks first).
inline std::string fresh_data_home()
{
    const std::filesystem::path runs = std::filesystem::path(RT593_TEST_DATA_HOME) / "runs";
    std::error_code ec;
    std::filesystem::create_directories(runs, ec);
    std::string pattern = (runs / "XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string(RT593_TEST_DATA_HOME);
}

// `env` entries are NAME=VALUE; `program` is rt593-cli or a copy of it. Without
// XDG_DATA_HOME in `env`, the run gets a fresh data folder.
inline ProgramRun run_cli(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                          const std::filesystem::path& program = cli_program())
{
    std::vector<std::string> all = env;
    if (std::none_of(env.begin(), env.end(), [](const std::string& e) { return e.starts_with("XDG_DATA_HOME="); }))
        all.push_back("XDG_DATA_HOME=" + fresh_data_home());
    return run_program(program, args, all, cli_secrets());
}

}  // namespace rt593::test
