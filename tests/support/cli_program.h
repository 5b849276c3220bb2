// rt593-cli as the tests run it: the program built beside the tests, started without a
// shell, with none of the program's secrets or port lists inherited from whoever runs
// the tests (a developer may have them set), so that each test sees only what it names.
#pragma once

#include "support/run_program.h"

#include <filesystem>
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

// `env` entries are NAME=VALUE; `program` is rt593-cli or a copy of it.
inline ProgramRun run_cli(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                          const std::filesystem::path& program = cli_program())
{
    return run_program(program, args, env, cli_secrets());
}

}  // namespace rt593::test
